// The busy cursor of the waits of many figures, in the running editor, as the X server shows it at the
// pointer (kept over the drawing's window): shown from an edit of CBusyEdit::kManyFigures figures on
// until the window answers again, never for one figure fewer, never while a dialog waits for the
// user, and one cursor without gaps over a run of keys that waited, and the save after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "../FrameTest.h"
#include "QuietServices.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/stencils/DrawStencilBar.h"
#include "editor/shell/stencils/NewNameDlg.h"
#include "editor/shell/stencils/StencilBar.h"
#include "editor/shell/stencils/StencilElement.h"
#include "editor/shell/stencils/StencilLibraryStore.h"
#include "editor/view/BusyEdit.h"
#include "editor/view/DrawTool.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/StencilDrag.h"
#include "editor/view/ToolView.h"
#include "editor/view/ViewCommands.h"
#include "ShownCursor.h"  // (last: the X headers' names)

namespace {

// Quiet services that let the test look at the cursor when the program tells the user something.
class NotingServices : public QuietServices {
public:
    using QuietServices::QuietServices;
    void ShowMessage(const std::string& text) override {
        QuietServices::ShowMessage(text);
        if (onMessage) onMessage();
    }
    std::function<void()> onMessage;
};

// A stencil element held by the pointer, as a stencil list hands it to the view under the pointer.
class HeldElement : public IStencilDragSource {
public:
    bool IsElementDragging() const override { return dragging; }
    const std::vector<uint8_t>& GetFigureData() const override { return figure; }
    void EndElementDrag() override { dragging = false; }
    bool dragging = false;
    std::vector<uint8_t> figure;
};

// A rectangle that tells when it is copied (the copy a press on the selection takes to drag it).
class CopyNotingRect : public CDrawRect {
public:
    using CDrawRect::CDrawRect;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override {
        if (onCopy) onCopy();
        return CDrawRect::Clone(owner, copyGuid);
    }
    std::function<void()> onCopy;
};

class BusyCursorGui : public FrameTest<NotingServices> {
protected:
    BusyCursorGui() : FrameTest("busy") {}
    void SetUp() override {
        FrameTest::SetUp();
        OpenFrame(1200, 900);
        m_savedAsk = CDrawStencilBar::s_askName;
    }
    void TearDown() override {
        CDrawStencilBar::s_askName = m_savedAsk;
        IStencilDragSource::SetCurrent(nullptr);
        CloseFrame(/*destroy=*/true);
        FrameTest::TearDown();
        TheStencilLibrary().Close();
    }

    // What the test saw at a moment of a wait: whether the program said the busy cursor shows, and
    // whether the X server showed it at the pointer.
    struct Seen {
        std::string at;
        bool busy, shown;
    };
    void Note(const std::string& at) { m_seen.push_back({at, CBusyEdit::Shown(), m_cursor.Busy()}); }

    // A new drawing of 'count' rectangles of 6 x 6 in rows of 200, 10 units apart, all selected; its
    // window has the focus and the pointer.
    CDrawView* Drawing(size_t count) {
        wxDocument* doc = OpenStartupDrawing(*m_manager, wxString());
        Settle();
        m_view = doc ? dynamic_cast<CDrawView*>(doc->GetFirstView()) : nullptr;
        if (!m_view) return nullptr;
        m_window = m_view->GetWindow();
        CCanvas* layer = m_view->GetCurrentLayer();
        CObjList figures;
        for (size_t i = 0; i < count; ++i) figures.push_back(Rect(layer, i));
        layer->AddObjects(figures, "");
        m_view->UpdateScrollArea();
        layer->SelectAll();
        m_view->InvalidateAll(true);
        m_window->SetFocus();
        Settle();
        m_cursor.PointerTo(m_window);
        Settle();
        // Paints of the drawing's window while a wait is watched.
        m_window->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            if (m_watching) Note("the drawing's repaint");
            event.Skip();
        });
        return m_view;
    }
    static CDrawRect* Rect(CCanvas* layer, size_t i) {
        auto* r = new CDrawRect(layer);
        r->CreateRect(Gdiplus::RectF(float(i % 200) * 10, float(i / 200) * 10, 6, 6));
        r->RecalcPath();
        return r;
    }
    CCanvas* Layer() const { return m_view->GetCurrentLayer(); }
    // The client point of a document point.
    wxPoint Client(float x, float y) const {
        CRect rc{int(x), int(y), int(x), int(y)};
        m_view->DocToClient(rc);
        return wxPoint(rc.left, rc.top);
    }
    void Mouse(wxEventType type, wxPoint at, bool leftDown) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.m_leftDown = leftDown;
        event.SetEventObject(m_window);
        m_window->ProcessWindowEvent(event);
    }
    // Runs 'wait' with the moments of the wait noted; with m_watchPause, those of the program's next
    // pause too (where a wait of fewer figures may leave its repaint).
    void Watch(const std::function<void()>& wait) {
        m_watching = true;
        wait();
        if (m_watchPause) Settle();
        m_watching = false;
    }

    ShownCursor m_cursor;
    CDrawView* m_view = nullptr;
    wxWindow* m_window = nullptr;
    bool m_watching = false;
    bool m_watchPause = false;
    std::vector<Seen> m_seen;
    std::function<bool(CNewNameDlg&)> m_savedAsk;
};

// The waits of many figures, each with the figures at the threshold and one fewer. At the threshold
// the busy cursor shows at every moment of the wait the test looks at (the repaint that ends it, the
// writing of the file, the storing of a new stencil element), and never while the name dialog waits
// for the user; one figure fewer, never. After each the window answers with its own cursor.
TEST_F(BusyCursorGui, TheWaitsOfManyFiguresShowTheBusyCursorAndThoseOfFewerDoNot) {
    ASSERT_TRUE(m_cursor.Ready());
    struct Edit {
        const char* what;
        std::function<void(size_t)> run;  // makes the drawing of n figures and waits as the user does
        std::vector<std::string> moments;  // the moments it notes, in order
    };
    const std::string dialog = "the name dialog";
    const Edit edits[] = {
        {"an arrow key nudges the selection",
         [this](size_t n) {
             Drawing(n);
             Watch([this] {
                 wxKeyEvent key(wxEVT_KEY_DOWN);
                 key.m_keyCode = WXK_RIGHT;
                 key.SetEventObject(m_window);
                 m_window->ProcessWindowEvent(key);
             });
         },
         {"the drawing's repaint"}},
        {"the release of a moved selection",
         [this](size_t n) {
             Drawing(n);
             const wxPoint from = Client(3, 3), to = from + wxPoint(40, 30);
             Mouse(wxEVT_MOTION, from, false);
             Mouse(wxEVT_LEFT_DOWN, from, true);
             for (int i = 1; i <= 4; ++i) Mouse(wxEVT_MOTION, from + (to - from) * i / 4, true);
             Watch([&] { Mouse(wxEVT_LEFT_UP, to, false); });
         },
         {"the drawing's repaint"}},
        {"the release of a dropped stencil element",
         [this](size_t n) {
             // The element of n figures, picked up by an empty drawing as a stencil list hands it on.
             auto loose = std::make_unique<CCanvas>();
             for (size_t i = 0; i < n; ++i) loose->AppendMember(Rect(loose.get(), i));
             loose->SelectAll();
             HeldElement held;
             held.figure = StencilFigureBytes(loose->m_lstSelection, loose.get());
             loose.reset();
             held.dragging = true;
             IStencilDragSource::SetCurrent(&held);
             Drawing(0);
             m_view->OnMouseLeave();
             m_view->OnMouseMove(kMouseLeftButton, CPoint(300, 300));
             m_view->OnMouseMove(kMouseLeftButton, CPoint(320, 310));
             Watch([this] { m_view->OnLButtonUp(0, CPoint(320, 310)); });
             IStencilDragSource::SetCurrent(nullptr);
             EXPECT_EQ(CBusyEdit::FiguresIn(Layer()->m_lstMembers), n);
         },
         {"the drawing's repaint"}},
        {"a press on the selection, to drag it (onto a stencil panel)",
         [this](size_t n) {
             // The last figure tells when the press copies it, as it copies every selected one.
             Drawing(n - 1);
             auto* last = new CopyNotingRect(Layer());
             last->CreateRect(Gdiplus::RectF(0, -20, 6, 6));
             last->RecalcPath();
             last->onCopy = [this] { Note("the copy of the figures"); };
             Layer()->AddObjects({last}, "");
             Layer()->SelectAll();
             Settle();
             const wxPoint at = Client(3, 3);
             Mouse(wxEVT_MOTION, at, false);
             Watch([&] { Mouse(wxEVT_LEFT_DOWN, at, true); });
             EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kMove);
             Mouse(wxEVT_LEFT_UP, at, false);
             last->onCopy = nullptr;
         },
         {"the copy of the figures", "the drawing's repaint"}},
        {"Ctrl+S writes the drawing",
         [this](size_t n) {
             Drawing(n);
             // A file that cannot be written: the program says so while it saves.
             m_view->GetDocument()->SetFilename(wxString::FromUTF8((m_dir / "no such folder" / "a.vec").string()), false);
             m_view->GetDocument()->SetDocumentSaved(true);
             m_view->GetDocument()->Modify(true);
             m_services->onMessage = [this] { Note("the writing"); };
             Command(wxID_SAVE);
             m_services->onMessage = nullptr;
         },
         {"the writing"}},
        {"a selection dropped on a stencil panel",
         [this, dialog](size_t n) {
             std::string made;
             ASSERT_TRUE(TheStencilLibrary().CreateUnique({"DrawType"}, "T", made));
             ASSERT_TRUE(TheStencilLibrary().CreateUnique({"DrawType", "T"}, "Kind", made));
             CChildFrame* editing = OpenTemplateChild(*m_manager, "DrawType", "T");
             ASSERT_NE(editing, nullptr);
             CStencilList* list = editing->GetStencilBars().front()->GetList();
             list->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
                 if (m_watching) Note("the panel's repaint");
                 event.Skip();
             });
             CDrawStencilBar::s_askName = [this, dialog](CNewNameDlg&) {
                 Note(dialog);
                 return true;
             };
             Drawing(n);
             // Dragged by a figure out of the drawing's window and let go over the panel.
             const wxPoint from = Client(3, 3);
             const wxPoint over = m_window->ScreenToClient(list->ClientToScreen(wxPoint(list->GetClientSize().x / 2, list->GetClientSize().y / 2)));
             Mouse(wxEVT_MOTION, from, false);
             Mouse(wxEVT_LEFT_DOWN, from, true);
             Mouse(wxEVT_MOTION, from + wxPoint(10, 0), true);
             Mouse(wxEVT_MOTION, over, true);
             Watch([&] { Mouse(wxEVT_LEFT_UP, over, false); });
             EXPECT_EQ(list->GetCount(), 1);
         },
         {"the drawing's repaint", dialog, "the panel's repaint"}},
    };
    for (const Edit& edit : edits) {
        for (size_t n : {CBusyEdit::kManyFigures, CBusyEdit::kManyFigures - 1}) {
            SCOPED_TRACE(std::string(edit.what) + ", " + std::to_string(n) + " figures");
            m_seen.clear();
            const bool many = n >= CBusyEdit::kManyFigures;
            m_watchPause = !many;
            edit.run(n);
            m_watchPause = false;
            // Each moment once, in order (a repaint may come more than once: the same each time). A
            // wait of fewer figures may leave its repaints to the program's next pause, watched with
            // it: at least one of its moments, each of them one of the wait's.
            std::vector<std::string> moments;
            for (const Seen& seen : m_seen) {
                if (moments.empty() || moments.back() != seen.at) moments.push_back(seen.at);
                const bool expected = many && seen.at != dialog;
                EXPECT_EQ(seen.busy, expected) << seen.at;
                EXPECT_EQ(seen.shown, expected) << seen.at << " (the cursor at the pointer)";
            }
            if (many) {
                EXPECT_EQ(moments, edit.moments);
            } else {
                EXPECT_FALSE(moments.empty());
                for (const std::string& moment : moments)
                    EXPECT_NE(std::find(edit.moments.begin(), edit.moments.end(), moment), edit.moments.end()) << moment;
            }
            Settle();
            EXPECT_FALSE(CBusyEdit::Shown());
            EXPECT_FALSE(m_cursor.Busy());
            // The next edit on a drawing of its own, the template's frame closed too.
            for (wxDocument* doc : m_manager->GetDocumentsVector()) doc->Modify(false);
            m_manager->CloseDocuments(true);
            Settle();
            if (TheStencilLibrary().Exists({"DrawType", "T"})) TheStencilLibrary().Destroy({"DrawType", "T"});
        }
    }
}

// Keys given faster than their edits run wait in their order: three nudges of many selected figures
// and Ctrl+S, each key in before the first edit has ended. The busy cursor shows from the first nudge
// to the end of the save without going away between them (at the start of every later key it still
// shows), and the save is written; then the window answers with its own cursor.
TEST_F(BusyCursorGui, KeysThatWaitedKeepOneBusyCursorUpToTheSaveAfterThem) {
    ASSERT_TRUE(m_cursor.Ready());
    CDrawView* view = Drawing(CBusyEdit::kManyFigures);
    ASSERT_NE(view, nullptr);
    const std::string path = (m_dir / "many.vec").string();
    view->GetDocument()->SetFilename(wxString::FromUTF8(path), false);
    view->GetDocument()->SetDocumentSaved(true);
    view->GetDocument()->Modify(true);
    const float firstX = Layer()->m_lstMembers.front()->GetWorldBounds().X;
    m_window->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_RIGHT) Note("a nudge's key");
        event.Skip();
    });
    m_manager->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        Note("the save");
        event.Skip();
    }, wxID_SAVE);
    // The keys, all sent before the program reads any of them; then read by the program's event
    // loop, which knows what waits, as when it runs.
    wxUIActionSimulator sim;
    for (int i = 0; i < 3; ++i) sim.Char(WXK_RIGHT);
    sim.Char('s', wxMOD_CONTROL);
    const std::vector<Seen> before = m_seen;
    m_watching = true;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator running(&loop);
        Settle();
    }
    m_watching = false;
    ASSERT_TRUE(before.empty()) << "the keys were read as they were sent, not after one another";
    std::vector<std::string> keys;
    for (const Seen& seen : m_seen)
        if (seen.at != "the drawing's repaint") keys.push_back(seen.at);
    ASSERT_EQ(keys, (std::vector<std::string>{"a nudge's key", "a nudge's key", "a nudge's key", "the save"}));
    for (size_t i = 0; i < m_seen.size(); ++i) {
        SCOPED_TRACE(m_seen[i].at + " #" + std::to_string(i));
        // The first key finds the arrow; from then on the busy cursor shows throughout.
        const bool expected = i > 0;
        EXPECT_EQ(m_seen[i].busy, expected);
        EXPECT_EQ(m_seen[i].shown, expected) << "(the cursor at the pointer)";
    }
    EXPECT_EQ(Layer()->m_lstMembers.front()->GetWorldBounds().X, firstX + 3 * view->GetNudgeStep());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_FALSE(CBusyEdit::Shown());
    EXPECT_FALSE(m_cursor.Busy());
}

}  // namespace

