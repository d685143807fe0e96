#pragma once
// The messages of the attribute dialogs.
//
// Registered messages carry edited records back to the program: a sheet sends one while it handles
// OK or Apply, and the receiver reads the sheet's public records through GetSheet(). Private
// messages go from the dialogs' own controls to their page. Every message is a CAttrMessageEvent
// with the two numbers the message defines (wParam, lParam); where another system passes a window
// handle, the event names the sending window (GetSheet()). A message is either sent (the receiver
// has handled it when SendAttrMessage returns) or posted (queued; it arrives from the event loop).
// A handler that takes a message sets its result to 1 (SetResult), as every page does.
#include <cstdint>
#include <string>

#include <wx/event.h>
#include <wx/window.h>

class CAttrMessageEvent : public wxEvent {
public:
    CAttrMessageEvent(wxEventType type = wxEVT_NULL, intptr_t wParam = 0, intptr_t lParam = 0)
        : wxEvent(wxID_ANY, type), m_wParam(wParam), m_lParam(lParam) {}
    wxEvent* Clone() const override { return new CAttrMessageEvent(*this); }

    intptr_t GetWParam() const { return m_wParam; }
    intptr_t GetLParam() const { return m_lParam; }
    // The sheet (or fill chooser) that sent a registered message or a fill-source notice.
    wxWindow* GetSheet() const { return m_sheet; }
    void SetSheet(wxWindow* sheet) { m_sheet = sheet; }
    // A value that does not fit a whole number (the custom line width).
    double GetValue() const { return m_value; }
    void SetValue(double v) { m_value = v; }
    long GetResult() const { return m_result; }
    void SetResult(long r) { m_result = r; }

private:
    intptr_t m_wParam;
    intptr_t m_lParam;
    wxWindow* m_sheet = nullptr;
    double m_value = 0;
    long m_result = 0;
};

// Registered messages (sheet -> view or style-scheme panel).
wxDECLARE_EXPORTED_EVENT(, OBJECTM_RESET_FILLATTR, CAttrMessageEvent);
wxDECLARE_EXPORTED_EVENT(, OBJECTM_RESET_SHADOWATTR, CAttrMessageEvent);
wxDECLARE_EXPORTED_EVENT(, OBJECTM_RESET_LINEATTR, CAttrMessageEvent);
wxDECLARE_EXPORTED_EVENT(, OBJECTM_RESET_TEXTATTR, CAttrMessageEvent);
wxDECLARE_EXPORTED_EVENT(, OBJECTM_SHEMEFILLATTR, CAttrMessageEvent);
wxDECLARE_EXPORTED_EVENT(, OBJECTM_SHEMETEXTTUREATTR, CAttrMessageEvent);
wxDECLARE_EXPORTED_EVENT(, OBJECTM_SHEMECUSTOMATTR, CAttrMessageEvent);
wxDECLARE_EXPORTED_EVENT(, OBJECTM_SHEMELINEATTR, CAttrMessageEvent);
wxDECLARE_EXPORTED_EVENT(, OBJECTM_SHEMESHADOWATTR, CAttrMessageEvent);

// Private messages (controls and fill chooser -> page).
wxDECLARE_EXPORTED_EVENT(, WM_ATTR_WIDTHCHOSEN, CAttrMessageEvent);   // w: width (whole), value: width, l: unit
wxDECLARE_EXPORTED_EVENT(, WM_ATTR_DELETESTOP, CAttrMessageEvent);    // w: stop removed (posted)
wxDECLARE_EXPORTED_EVENT(, WM_ATTR_CHANGESTOP, CAttrMessageEvent);    // w: position x 1000, l: stop
wxDECLARE_EXPORTED_EVENT(, WM_ATTR_ROTANGLE, CAttrMessageEvent);      // w: angle 0..359
wxDECLARE_EXPORTED_EVENT(, WM_ATTR_WELLFOCUS, CAttrMessageEvent);     // w: highlighted cell
wxDECLARE_EXPORTED_EVENT(, WM_ATTR_WELLCHOSEN, CAttrMessageEvent);    // w: chosen cell
wxDECLARE_EXPORTED_EVENT(, WM_ATTR_WELLCANCEL, CAttrMessageEvent);    // w: cell restored
wxDECLARE_EXPORTED_EVENT(, WM_ATTR_FILLSOURCE, CAttrMessageEvent);    // sheet: chooser, l: its page
wxDECLARE_EXPORTED_EVENT(, WM_ATTR_TEXTCHANGED, CAttrMessageEvent);
wxDECLARE_EXPORTED_EVENT(, WM_ATTR_CENTERCHOSEN, CAttrMessageEvent);  // w, l: centre in percent

// The registered name of a registered message ("ResetFillAttr" ...), empty for other types; and
// the message registered under a name (wxEVT_NULL when none is).
std::string RegisteredAttrMessageName(wxEventType type);
wxEventType RegisteredAttrMessage(const std::string& name);

// Send: the receiver's handlers run now; the result is what the handler set (0 when unhandled).
long SendAttrMessage(wxEvtHandler* to, wxEventType type, intptr_t wParam, intptr_t lParam,
                     wxWindow* sheet = nullptr, double value = 0);
// Post: queued to the receiver, handled from the event loop.
void PostAttrMessage(wxEvtHandler* to, wxEventType type, intptr_t wParam, intptr_t lParam,
                     wxWindow* sheet = nullptr);

// What a control asks of the window around it. The controls' logic talks only to this, so it runs
// in tests without a window; the control's window implements it.
class IControlHost {
public:
    virtual ~IControlHost() = default;
    // A message to the receiver of the control's messages (its parent, or a well's owner).
    virtual long Send(wxEventType type, intptr_t wParam, intptr_t lParam, double value = 0) = 0;
    virtual void Post(wxEventType type, intptr_t wParam, intptr_t lParam) = 0;
    virtual void Capture() = 0;
    virtual void Release() = 0;
    virtual bool HasCapture() const = 0;
    virtual void TakeFocus() = 0;
    virtual void Invalidate() = 0;
    // Repaint only a part of the client area.
    virtual void InvalidateRect(const wxRect& rc) { Invalidate(); }
    // The horizontal-resize cursor (true) or the class cursor.
    virtual void SetSizeCursor(bool size) = 0;
};
