// Every popup menu of the editor opened by the real pointer on the smallest screen the tests use: the
// menu of the buttons that do not fit on each toolbar and the context menus of the tabs, the toolbars,
// the drawing, the panels (the recovery panel's list, the template library, the style schemes), the
// property bar and a stencil list. Each menu as it opens shows the check mark of every command whose
// update handler checks it (so such a command stands in it as a check item), and nothing of it makes
// the toolkit complain: no failed check, no logged warning or error, nothing written to stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/debug.h>
#include <wx/eventfilter.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/propgrid/manager.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "../recovery/RecoveryTestUtil.h"
#include "editor/shapes/lines/DrawBezier.h"
#include "editor/shell/bars/ObjPropertyBar.h"
#include "editor/shell/bars/PanelGroup.h"
#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeToolBars.h"
#include "editor/shell/frame/TabGroups.h"
#include "editor/shell/recovery/RestoreDataBar.h"
#include "editor/shell/schemes/StyleSchemeViewBar.h"
#include "editor/shell/stencils/DrawStencilBar.h"
#include "editor/shell/stencils/StencilBar.h"
#include "editor/shell/stencils/StencilLibraryStore.h"
#include "editor/shell/stencils/StorageTreeWnd.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/ViewCommands.h"

namespace {

// What the toolkit and the libraries under it complain of while this lives: its failed checks, warnings
// and errors logged through it, and whatever is written to stderr (GTK's and GLib's warnings go there).
class ToolkitComplaints {
public:
    ToolkitComplaints() {
        s_current = this;
        m_previousAssert = wxSetAssertHandler(&ToolkitComplaints::OnAssert);
        m_log = new Recorder(m_lines);
        m_previousLog = wxLog::SetActiveTarget(m_log);
        std::fflush(stderr);
        m_stderr = std::tmpfile();
        m_savedStderr = dup(2);
        if (m_stderr && m_savedStderr >= 0) dup2(fileno(m_stderr), 2);
    }
    ~ToolkitComplaints() { Stop(); }
    // Stops listening; every complaint heard, one a line.
    std::vector<std::string> Stop() {
        if (s_current != this) return m_lines;
        s_current = nullptr;
        wxSetAssertHandler(m_previousAssert);
        wxLog::SetActiveTarget(m_previousLog);
        delete m_log;
        std::fflush(stderr);
        if (m_savedStderr >= 0) {
            dup2(m_savedStderr, 2);
            close(m_savedStderr);
        }
        if (m_stderr) {
            std::rewind(m_stderr);
            char line[1024];
            while (std::fgets(line, sizeof line, m_stderr)) {
                std::string text(line);
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
                if (!text.empty()) m_lines.push_back("stderr: " + text);
            }
            std::fclose(m_stderr);
        }
        return m_lines;
    }

private:
    class Recorder : public wxLog {
    public:
        explicit Recorder(std::vector<std::string>& lines) : m_lines(lines) {}
    protected:
        void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override {
            if (level <= wxLOG_Warning) m_lines.push_back("logged: " + text.utf8_string());
        }
    private:
        std::vector<std::string>& m_lines;
    };
    static void OnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg) {
        if (s_current)
            s_current->m_lines.push_back("failed check: " + file.utf8_string() + "(" + std::to_string(line) + ") in " +
                                         func.utf8_string() + "(): " + cond.utf8_string() + " " + msg.utf8_string());
    }

    static inline ToolkitComplaints* s_current = nullptr;
    std::vector<std::string> m_lines;
    wxAssertHandler_t m_previousAssert = nullptr;
    wxLog* m_log = nullptr;
    wxLog* m_previousLog = nullptr;
    std::FILE* m_stderr = nullptr;
    int m_savedStderr = -1;
};

// One entry of a menu as it showed when it opened, with what its command's update handler says of it
// (asked again the way the menu asks it).
struct Shown {
    int id;
    std::string text;
    bool checkable, checked;
    bool setsCheck, wantsCheck;  // the update handler sets a check, and which
};

struct OpenedMenu {
    std::string what;  // the action that opened it
    std::vector<Shown> entries;
    const Shown* Find(int id) const {
        for (const Shown& e : entries)
            if (e.id == id) return &e;
        return nullptr;
    }
};

// Watches for popup menus opening: each one is read once it shows (after the update handlers the
// toolkit asks as it opens) and closed again by the Escape key from the X server, as a user closes it.
class MenuWatcher : public wxEventFilter, private wxTimer {
public:
    MenuWatcher() { wxEvtHandler::AddFilter(this); }
    ~MenuWatcher() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_MENU_OPEN && type != wxEVT_MENU_CLOSE) return Event_Skip;
        wxMenu* menu = static_cast<wxMenuEvent&>(event).GetMenu();
        if (!menu || menu->GetParent()) return Event_Skip;  // a submenu
        if (type == wxEVT_MENU_CLOSE) {
            if (menu == m_open) m_open = nullptr;
            return Event_Skip;
        }
        if (menu == m_open) return Event_Skip;  // the same opening, told to the next handler
        m_open = menu;
        StartOnce(1);  // read it in the menu's own loop, once the opening is handled
        return Event_Skip;
    }
    // The menus that opened since the last call, for 'action' (what opens them next).
    std::vector<OpenedMenu> Take(const std::string& action) {
        std::vector<OpenedMenu> taken;
        taken.swap(m_menus);
        m_action = action;
        return taken;
    }
    void Expect(const std::string& action) { m_action = action; }

private:
    void Notify() override {
        if (!m_open) return;
        OpenedMenu opened{m_action, {}};
        Read(*m_open, *m_open, opened.entries);
        m_menus.push_back(opened);
        // The menu holds the keyboard while it shows.
        if (std::system("xdotool key Escape") != 0) ADD_FAILURE() << "xdotool could not close the menu";
    }
    static void Read(wxMenu& top, wxMenu& menu, std::vector<Shown>& out) {
        for (wxMenuItem* item : menu.GetMenuItems()) {
            if (item->IsSeparator()) continue;
            if (item->IsSubMenu()) {
                Read(top, *item->GetSubMenu(), out);
                continue;
            }
            wxUpdateUIEvent ask(item->GetId());
            ask.SetEventObject(&top);
            wxWindow* window = top.GetWindow();
            wxEvtHandler* source = window ? window->GetEventHandler() : top.GetEventHandler();
            if (source) source->ProcessEvent(ask);
            out.push_back({item->GetId(), item->GetItemLabelText().utf8_string(), item->IsCheckable(),
                           item->IsCheckable() && item->IsChecked(), ask.GetSetChecked(), ask.GetChecked()});
        }
    }

    wxMenu* m_open = nullptr;
    std::string m_action;
    std::vector<OpenedMenu> m_menus;
};

class PopupMenusGuiTest : public RecoveryTest {
protected:
    void TearDown() override {
        RecoveryTest::TearDown();
        TheStencilLibrary().Close();
    }
    static void RealClick(const wxPoint& screen, int button) {
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        Settle();
        sim.MouseClick(button);
        Settle();
    }
    static wxPoint Middle(const wxRect& screen) { return screen.GetPosition() + wxPoint(screen.width / 2, screen.height / 2); }
    // The screen rectangle of a window's client point 'rect'.
    static wxRect OnScreen(wxWindow* window, const wxRect& rect) {
        return wxRect(window->ClientToScreen(rect.GetPosition()), rect.GetSize());
    }
    CToolBarSet& Bars() { return m_frame->GetCustomization().ToolBars(); }
};

// What is wrong with a menu as it showed: a command checked by its update handler that is no check
// item, or whose check mark is not what the handler says.
std::vector<std::string> CheckMarkFaults(const OpenedMenu& menu) {
    std::vector<std::string> faults;
    for (const Shown& e : menu.entries) {
        if (!e.setsCheck) continue;
        if (!e.checkable) faults.push_back(menu.what + ": \"" + e.text + "\" is checked by its command but no check item");
        else if (e.checked != e.wantsCheck)
            faults.push_back(menu.what + ": \"" + e.text + "\" shows " + (e.checked ? "a" : "no") + " check mark");
    }
    return faults;
}

TEST_F(PopupMenusGuiTest, EveryPopupMenuOpensWithoutComplaintsAndShowsTheCheckMarksOfItsCommands) {
    KeepPointer pointer;
    WriteStore({{"cccc3333-0000-0000-0000-0000000", {{"FileName", "计划.vec"}, {"SaveTime", "2026年12月14日-23:10"}},
                 ThreeLayerDrawing()}});
    // The screen of the tests, whole.
    OpenFrame(1280, 1024);
    ASSERT_TRUE(m_frame->OfferRecoveryData());
    wxDocument* doc = OpenStartupDrawing(*m_manager, wxString());
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CDrawView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    Settle();
    // One switch of the align and snap toolbar off, two on.
    Command(ViewCmd::kSnapToEdges);
    CCanvas* layer = view->GetCurrentLayer();
    CDrawRect* rect = AddRect(*layer, -100, -80, 120, 60);
    layer->AddToSelection(rect);
    view->GetWindow()->Refresh();
    Settle();

    ToolkitComplaints complaints;
    MenuWatcher watcher;
    std::vector<OpenedMenu> menus;
    // Opens what 'action' names by a click of 'button' at 'screen'; the menus that opened.
    const auto open = [&](const std::string& action, const wxPoint& screen, int button = wxMOUSE_BTN_RIGHT) {
        watcher.Expect(action);
        RealClick(screen, button);
        std::vector<OpenedMenu> opened = watcher.Take("");
        menus.insert(menus.end(), opened.begin(), opened.end());
        return opened;
    };

    // Each toolbar's menu of the buttons that do not fit: its button at the bar's far end.
    bool alignBarOverflows = false;
    for (const wxString& name : Bars().BarNames()) {
        CToolBar* bar = Bars().GetBar(name);
        ASSERT_NE(bar, nullptr);
        if (!bar->IsShownOnScreen()) continue;
        const int size = bar->GetArtProvider()->GetElementSize(wxAUI_TBART_OVERFLOW_SIZE);
        const wxSize client = bar->GetClientSize();
        const wxPoint button = bar->GetWindowStyle() & wxAUI_TB_VERTICAL ? wxPoint(client.x / 2, client.y - size / 2)
                                                                         : wxPoint(client.x - size / 2, client.y / 2);
        const std::vector<OpenedMenu> opened = open(name.utf8_string() + "'s overflow", bar->ClientToScreen(button),
                                                    wxMOUSE_BTN_LEFT);
        ASSERT_EQ(opened.size(), 1u) << name;
        // Every button that does not fit is there, a switch as a check item.
        for (size_t i = 0; i < bar->GetToolCount(); ++i) {
            const wxAuiToolBarItem* item = bar->FindToolByIndex(int(i));
            if (bar->GetToolFitsByIndex(int(i)) || (item->GetKind() != wxITEM_NORMAL && item->GetKind() != wxITEM_CHECK))
                continue;
            const Shown* entry = opened[0].Find(item->GetId());
            ASSERT_NE(entry, nullptr) << name << ": " << item->GetShortHelp().utf8_string() << " is missing";
            EXPECT_EQ(entry->checkable, item->GetKind() == wxITEM_CHECK) << name << ": " << entry->text;
        }
        if (name != "AlignSnapBar") continue;
        // On this screen the grid and the snaps stand in it, checked as they are.
        alignBarOverflows = true;
        const struct {
            int id;
            bool checked;
        } switches[] = {{ViewCmd::kGrid, true}, {ViewCmd::kSnapToGrid, true}, {ViewCmd::kSnapToEdges, false}};
        for (const auto& s : switches) {
            const Shown* entry = opened[0].Find(s.id);
            ASSERT_NE(entry, nullptr) << s.id;
            EXPECT_TRUE(entry->checkable) << entry->text;
            EXPECT_EQ(entry->checked, s.checked) << entry->text;
        }
    }
    EXPECT_TRUE(alignBarOverflows);

    // A right click on a button of each toolbar (not on a control, whose own menu is the toolkit's):
    // the menu of the bars.
    for (const wxString& name : Bars().BarNames()) {
        CToolBar* bar = Bars().GetBar(name);
        if (!bar->IsShownOnScreen()) continue;
        int button = wxID_NONE;
        for (size_t i = 0; i < bar->GetToolCount() && button == wxID_NONE; ++i) {
            const wxAuiToolBarItem* item = bar->FindToolByIndex(int(i));
            if (bar->GetToolFitsByIndex(int(i)) && (item->GetKind() == wxITEM_NORMAL || item->GetKind() == wxITEM_CHECK))
                button = item->GetId();
        }
        ASSERT_NE(button, wxID_NONE) << name;
        EXPECT_EQ(open(name.utf8_string() + "'s context menu", Middle(OnScreen(bar, bar->GetToolRect(button)))).size(), 1u)
            << name;
    }

    // The drawing's tab.
    wxAuiNotebook* book = m_frame->GetNotebook();
    const std::vector<wxAuiTabCtrl*> groups = TabGroupsOf(book);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(open("the drawing's tab", Middle(OnScreen(groups[0], groups[0]->GetPage(0).rect))).size(), 1u);

    // The drawing, with a rectangle selected and with a path whose node is smooth (its node types are
    // check items).
    wxWindow* drawing = view->GetWindow();
    const wxPoint inDrawing = drawing->ClientToScreen(wxPoint(drawing->GetClientSize().x / 2, drawing->GetClientSize().y / 2));
    EXPECT_EQ(open("the drawing with a rectangle selected", inDrawing).size(), 1u);
    auto* path = new CDrawBezier(layer);
    path->AddNode(Gdiplus::Point(0, 0), Gdiplus::Point(0, 0), Gdiplus::Point(10, 0), 0);
    path->AddNode(Gdiplus::Point(40, 20), Gdiplus::Point(30, 20), Gdiplus::Point(50, 20), 2);
    path->AddNode(Gdiplus::Point(80, 0), Gdiplus::Point(70, 0), Gdiplus::Point(80, 0), 0);
    path->m_nCurrentNode = 1;
    layer->AddObjects({path}, "x");
    layer->ClearSelection();
    layer->AddToSelection(path);
    const std::vector<OpenedMenu> nodeMenu = open("the drawing with a path selected", inDrawing);
    ASSERT_EQ(nodeMenu.size(), 1u);
    const Shown* smooth = nodeMenu[0].Find(ViewCmd::kNodeSmooth);
    ASSERT_NE(smooth, nullptr);
    EXPECT_TRUE(smooth->checked);

    // The recovery panel's row.
    wxAuiPaneInfo& recovery = m_frame->GetAuiManager().GetPane(CRestoreDataBar::kPaneName);
    ASSERT_TRUE(recovery.IsOk() && recovery.IsShown());
    CHtmlListCtrl* list = static_cast<CRestoreDataBar*>(recovery.window)->GetPage()->GetList();
    list->Logic().PlaceItems();
    EXPECT_EQ(open("the recovery panel's row", Middle(OnScreen(list, list->GetItemRect(0)))).size(), 1u);

    // The panels of the group, each on its tab: the template library's tree, the style schemes' list,
    // and the property bar (which has no context menu).
    CPanelGroup* group = m_frame->GetPanelGroup();
    ASSERT_NE(group, nullptr);
    group->ShowPanel(CDrawStencilBar::kPaneName, true, true);
    Settle();
    auto* library = dynamic_cast<CDrawStencilBar*>(group->GetPanel(CDrawStencilBar::kPaneName));
    ASSERT_NE(library, nullptr);
    CStorageTreeWnd* tree = library->GetTree();
    wxRect root;
    ASSERT_TRUE(tree->GetBoundingRect(tree->GetRootItem(), root, true));
    EXPECT_EQ(open("the template library", Middle(OnScreen(tree, root))).size(), 1u);
    group->ShowPanel(CStyleSchemeViewBar::kPaneName, true, true);
    Settle();
    auto* schemes = dynamic_cast<CStyleSchemeViewBar*>(group->GetPanel(CStyleSchemeViewBar::kPaneName));
    ASSERT_NE(schemes, nullptr);
    wxWindow* schemeList = schemes->GetList();
    EXPECT_EQ(open("the style schemes",
                   schemeList->ClientToScreen(wxPoint(schemeList->GetClientSize().x / 2, 10))).size(), 1u);
    group->ShowPanel("ObjProperty", true, true);
    Settle();
    auto* properties = dynamic_cast<CObjPropertyBar*>(group->GetPanel("ObjProperty"));
    ASSERT_NE(properties, nullptr);
    wxWindow* grid = properties->GetGrid()->GetGrid();
    EXPECT_TRUE(open("the property bar", grid->ClientToScreen(wxPoint(20, 30))).empty());

    // A stencil list, in the frame of a template being edited (no context menu either).
    StencilLibraryStore& store = TheStencilLibrary();
    std::string made;
    ASSERT_TRUE(store.CreateUnique({"DrawType"}, "T", made));
    ASSERT_TRUE(store.CreateUnique({"DrawType", "T"}, "Kind", made));
    CChildFrame* editing = OpenTemplateChild(*m_manager, "DrawType", "T");
    ASSERT_NE(editing, nullptr);
    ASSERT_EQ(editing->GetStencilBars().size(), 1u);
    CStencilList* stencils = editing->GetStencilBars().front()->GetList();
    Settle();
    ASSERT_TRUE(stencils->IsShownOnScreen());
    EXPECT_TRUE(open("a stencil list", stencils->ClientToScreen(wxPoint(20, 20))).empty());

    const std::vector<std::string> heard = complaints.Stop();
    for (const std::string& line : heard) ADD_FAILURE() << line;
    for (const OpenedMenu& menu : menus)
        for (const std::string& fault : CheckMarkFaults(menu)) ADD_FAILURE() << fault;
    // Enough menus were looked at: the five bars' twice, the tab's, the drawing's two, the panels' three.
    EXPECT_GE(menus.size(), 5u * 2 + 1 + 2 + 3);
}

}  // namespace
