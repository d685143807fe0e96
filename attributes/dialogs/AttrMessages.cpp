/*
 * Defines the event types of the attribute dialogs and the two ways of delivering them.
 * SendAttrMessage runs the receiver's handlers at once and hands back their result, while
 * PostAttrMessage queues a copy for the event loop. A table of the registered types translates
 * between type and name in both directions.
 */
#include "attributes/dialogs/AttrMessages.h"

wxDEFINE_EVENT(OBJECTM_RESET_FILLATTR, CAttrMessageEvent);
wxDEFINE_EVENT(OBJECTM_RESET_SHADOWATTR, CAttrMessageEvent);
wxDEFINE_EVENT(OBJECTM_RESET_LINEATTR, CAttrMessageEvent);
wxDEFINE_EVENT(OBJECTM_RESET_TEXTATTR, CAttrMessageEvent);
wxDEFINE_EVENT(OBJECTM_SHEMEFILLATTR, CAttrMessageEvent);
wxDEFINE_EVENT(OBJECTM_SHEMETEXTTUREATTR, CAttrMessageEvent);
wxDEFINE_EVENT(OBJECTM_SHEMECUSTOMATTR, CAttrMessageEvent);
wxDEFINE_EVENT(OBJECTM_SHEMELINEATTR, CAttrMessageEvent);
wxDEFINE_EVENT(OBJECTM_SHEMESHADOWATTR, CAttrMessageEvent);

wxDEFINE_EVENT(WM_ATTR_WIDTHCHOSEN, CAttrMessageEvent);
wxDEFINE_EVENT(WM_ATTR_DELETESTOP, CAttrMessageEvent);
wxDEFINE_EVENT(WM_ATTR_CHANGESTOP, CAttrMessageEvent);
wxDEFINE_EVENT(WM_ATTR_ROTANGLE, CAttrMessageEvent);
wxDEFINE_EVENT(WM_ATTR_WELLFOCUS, CAttrMessageEvent);
wxDEFINE_EVENT(WM_ATTR_WELLCHOSEN, CAttrMessageEvent);
wxDEFINE_EVENT(WM_ATTR_WELLCANCEL, CAttrMessageEvent);
wxDEFINE_EVENT(WM_ATTR_FILLSOURCE, CAttrMessageEvent);
wxDEFINE_EVENT(WM_ATTR_TEXTCHANGED, CAttrMessageEvent);
wxDEFINE_EVENT(WM_ATTR_CENTERCHOSEN, CAttrMessageEvent);

namespace {

// Holds the tag's address, not its number: wxWidgets hands out event numbers at run time, so the
// lookups read the number through the pointer when called.
struct Registered {
    const wxEventTypeTag<CAttrMessageEvent>* type;
    const char* name;
};

const Registered kRegistered[] = {
    {&OBJECTM_RESET_FILLATTR, "ResetFillAttr"},     {&OBJECTM_RESET_SHADOWATTR, "ResetShadowAttr"},
    {&OBJECTM_RESET_LINEATTR, "ResetLineAttr"},     {&OBJECTM_RESET_TEXTATTR, "ResetTextAttr"},
    {&OBJECTM_SHEMEFILLATTR, "ShemeFillAttr"},      {&OBJECTM_SHEMETEXTTUREATTR, "ShemeTextureAttr"},
    {&OBJECTM_SHEMECUSTOMATTR, "ShemeCustomAttr"},  {&OBJECTM_SHEMELINEATTR, "ShemeLineAttr"},
    {&OBJECTM_SHEMESHADOWATTR, "ShemeShadowAttr"},
};

// The sheet also becomes the event object; a null sheet leaves that unset.
CAttrMessageEvent Make(wxEventType type, intptr_t wParam, intptr_t lParam, wxWindow* sheet, double value) {
    CAttrMessageEvent event(type, wParam, lParam);
    event.SetSheet(sheet);
    event.SetValue(value);
    if (sheet) event.SetEventObject(sheet);
    return event;
}

}  // namespace

// Private WM_ATTR types are not in the table and give an empty name.
std::string RegisteredAttrMessageName(wxEventType type) {
    for (const Registered& r : kRegistered)
        if (*r.type == type) return r.name;
    return {};
}

wxEventType RegisteredAttrMessage(const std::string& name) {
    for (const Registered& r : kRegistered)
        if (name == r.name) return *r.type;
    return wxEVT_NULL;
}

long SendAttrMessage(wxEvtHandler* to, wxEventType type, intptr_t wParam, intptr_t lParam, wxWindow* sheet,
                     double value) {
    if (!to) return 0;
    CAttrMessageEvent event = Make(type, wParam, lParam, sheet, value);
    // Exceptions thrown by a handler are caught inside SafelyProcessEvent. With no handler the
    // result stays 0.
    to->SafelyProcessEvent(event);
    return event.GetResult();
}

void PostAttrMessage(wxEvtHandler* to, wxEventType type, intptr_t wParam, intptr_t lParam, wxWindow* sheet) {
    if (!to) return;
    // QueueEvent takes ownership and deletes the event later, so it needs a heap copy. The sheet
    // must still exist at delivery.
    to->QueueEvent(Make(type, wParam, lParam, sheet, 0).Clone());
}
