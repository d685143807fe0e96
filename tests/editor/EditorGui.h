#pragma once
// Shared by the tests that drive the running editor: the real main frame with the document manager
// and template, a data folder of its own, commands sent as the menu sends them and mouse input as wx
// mouse events on the active drawing's window; and a driver for modal dialogs with a watchdog, so
// that a dialog left open ends the test instead of hanging it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>

#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/timer.h>

#include "FrameTest.h"
#include "GuiCapture.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/AppDocServices.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"

namespace {

class EditorGui : public FrameTest<CAppDocServices> {
protected:
    EditorGui() : FrameTest("editor") {}
    void SetUp() override {
        FrameTest::SetUp();
        OpenFrame(1200, 900);
    }
    void TearDown() override {
        CloseFrame(/*destroy=*/true);
        FrameTest::TearDown();
    }

    CDrawView* ActiveView() const { return dynamic_cast<CDrawView*>(m_manager->GetCurrentView()); }
    // A new drawing, active, with its window taking the mouse input.
    CDrawView* NewDrawing() {
        if (!m_manager->CreateDocument(wxString(), wxDOC_NEW)) return nullptr;
        Settle();
        CDrawView* view = ActiveView();
        m_window = view ? view->GetWindow() : nullptr;
        return m_window ? view : nullptr;
    }


    // Mouse input on the drawing's window, in its client pixels.
    void Mouse(wxEventType type, int x, int y, bool leftDown) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.m_leftDown = leftDown;
        event.SetEventObject(m_window);
        m_window->ProcessWindowEvent(event);
    }
    void Drag(int x0, int y0, int x1, int y1) {
        Mouse(wxEVT_LEFT_DOWN, x0, y0, true);
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps; ++i)
            Mouse(wxEVT_MOTION, x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps, true);
        Mouse(wxEVT_LEFT_UP, x1, y1, false);
        Settle();
    }
    void Click(int x, int y) {
        Mouse(wxEVT_MOTION, x, y, false);
        Mouse(wxEVT_LEFT_DOWN, x, y, true);
        Mouse(wxEVT_LEFT_UP, x, y, false);
        Settle();
    }
    void Key(int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(m_window);
        m_window->ProcessWindowEvent(event);
        Settle();
    }

    CCanvas* Layer() const { return dynamic_cast<CDrawDoc*>(ActiveView()->GetDocument())->GetCurrentLayer(); }
    // 'count' rectangles of 6 x 6, 10 units apart in rows of 'perRow', added to the current layer as one step.
    void AddRectangles(size_t count, size_t perRow) {
        CCanvas* layer = Layer();
        CObjList figures;
        for (size_t i = 0; i < count; ++i) {
            auto* r = new CDrawRect(layer);
            r->CreateRect(Gdiplus::RectF(float(i % perRow) * 10, float(i / perRow) * 10, 6, 6));
            r->RecalcPath();
            figures.push_back(r);
        }
        layer->AddObjects(figures, "");
    }
    // Client point of a document point in the active view.
    wxPoint ToClient(const Gdiplus::PointF& p) const {
        CRect rc(int(p.X), int(p.Y), int(p.X), int(p.Y));
        ActiveView()->DocToClient(rc);
        return wxPoint(rc.left, rc.top);
    }

    wxWindow* m_window = nullptr;
};

// A press of the left button at a client point of a control (a dialog's, a page's), as the mouse
// gives it: a move there, the button down, the button up.
inline void PressAt(wxWindow* control, wxPoint at) {
    for (wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.SetEventObject(control);
        control->ProcessWindowEvent(event);
    }
}

// Waits (on a timer, inside whatever modal loop runs) for a modal dialog of type T and hands it to
// 'drive', which should end it. A watchdog cancels every modal dialog still open after about 30
// seconds, so a test whose dialog does not close fails instead of hanging.
template <class T> class ModalDriver : public wxEvtHandler {
public:
    explicit ModalDriver(std::function<void(T&)> drive) : m_drive(std::move(drive)), m_timer(this) {
        Bind(wxEVT_TIMER, &ModalDriver::OnTick, this);
        m_timer.Start(kTickMs);
    }
    ~ModalDriver() override { m_timer.Stop(); }
    bool Driven() const { return m_bDriven; }
    bool TimedOut() const { return m_bTimedOut; }

private:
    static constexpr int kTickMs = 20;
    static constexpr int kWatchdogTicks = 1500;

    void OnTick(wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<T*>(w);
            if (!m_bDriven && dialog && dialog->IsModal()) {
                m_bDriven = true;
                m_drive(*dialog);
                return;
            }
        }
        if (++m_nTicks < kWatchdogTicks) return;
        m_bTimedOut = true;
        m_timer.Stop();
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    }

    std::function<void(T&)> m_drive;
    wxTimer m_timer;
    bool m_bDriven = false;
    bool m_bTimedOut = false;
    int m_nTicks = 0;
};

}  // namespace
