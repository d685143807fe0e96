// The stencil libraries in the running editor: the template library bar (tree, notes, per-level
// commands, protection, rename), the name dialog's checks, and the user's road: a library and a
// template made, two figures dropped on a stencil list as a new element, and the element dragged
// from the list into another drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "../ShellFrameFixture.h"
#include "editor/model/DrawComboSel.h"
#include "editor/shell/frame/DrawApp.h"
#include "editor/shell/stencils/DrawStencilBar.h"
#include "editor/shell/stencils/NewNameDlg.h"
#include "editor/shell/stencils/StencilBar.h"
#include "editor/shell/stencils/StorageTreeWnd.h"
#include "editor/view/DrawTool.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/StencilDrag.h"
#include "editor/view/ToolView.h"

namespace {

class StencilLibraryGuiTest : public ShellFrameTest {
protected:
    void SetUp() override {
        ShellFrameTest::SetUp();
        m_savedAsk = CDrawStencilBar::s_askName;
        // The name dialog answers with the next prepared name; it records what it was opened with.
        CDrawStencilBar::s_askName = [this](CNewNameDlg& dialog) {
            m_offered.push_back({dialog.m_strName, dialog.m_strNote});
            if (m_answers.empty()) return false;
            dialog.m_strName = m_answers.front();
            dialog.m_strNote = "note of " + m_answers.front();
            m_answers.erase(m_answers.begin());
            return true;
        };
    }
    void TearDown() override {
        CDrawStencilBar::s_askName = m_savedAsk;
        ShellFrameTest::TearDown();
        TheStencilLibrary().Close();
    }
    CDrawStencilBar* Bar() {
        return dynamic_cast<CDrawStencilBar*>(m_frame->GetPanelGroup()->GetPanel(CDrawStencilBar::kPaneName));
    }
    CStorageTreeWnd* Tree() { return Bar()->GetTree(); }
    wxTreeItemId Item(const std::vector<std::string>& path) {
        wxTreeItemId at = Tree()->GetRootItem();
        for (const std::string& name : path) {
            wxTreeItemIdValue cookie;
            wxTreeItemId child = Tree()->GetFirstChild(at, cookie);
            while (child.IsOk() && Tree()->GetItemText(child).utf8_string() != name) child = Tree()->GetNextChild(at, cookie);
            if (!child.IsOk()) return child;
            at = child;
        }
        return at;
    }
    std::vector<std::string> ChildTexts(const wxTreeItemId& item) {
        std::vector<std::string> out;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = Tree()->GetFirstChild(item, cookie); c.IsOk(); c = Tree()->GetNextChild(item, cookie))
            out.push_back(Tree()->GetItemText(c).utf8_string());
        return out;
    }
    void Click(const wxTreeItemId& item) {
        Tree()->EnsureVisible(item);
        Settle();
        wxRect rect;
        ASSERT_TRUE(Tree()->GetBoundingRect(item, rect, true));
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetPosition(rect.GetPosition() + wxPoint(3, rect.height / 2));
            event.SetEventObject(Tree());
            Tree()->ProcessWindowEvent(event);
        }
        Settle();
    }
    void Run(const std::vector<std::string>& path, int command) {
        Tree()->SelectItem(Item(path));
        Bar()->RunCommand(command);
        Settle();
    }
    std::vector<std::string> Messages() const { return m_services->messages; }

    std::function<bool(CNewNameDlg&)> m_savedAsk;
    std::vector<std::string> m_answers;
    std::vector<std::pair<std::string, std::string>> m_offered;
};

TEST_F(StencilLibraryGuiTest, FirstStartShowsBothLibrariesAndTheClickedItemsNote) {
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(m_frame->GetPanelGroup()->GetCaption(CDrawStencilBar::kPaneName), wxString::FromUTF8("模版库"));
    // Its toggle in the view menu's bars and panels.
    EXPECT_NE(m_frame->GetMenuBar()->FindMenuItem(wxString::FromUTF8("视图(&V)"), wxString::FromUTF8("数据库模版")), wxNOT_FOUND);
    EXPECT_EQ(Tree()->GetItemText(Tree()->GetRootItem()), "DrawManger");
    EXPECT_EQ(ChildTexts(Tree()->GetRootItem()), (std::vector<std::string>{"DrawType", "NetResource"}));
    EXPECT_TRUE(std::filesystem::exists(CDrawApp::StencilLibraryPath()));
    // Each click shows the note of the item clicked, whatever was selected before.
    const struct {
        std::vector<std::string> path;
        const char* note;
    } clicks[] = {{{"NetResource"}, StencilLibraryStore::kRemoteNote},
                  {{"DrawType"}, StencilLibraryStore::kLocalNote},
                  {{}, CDrawStencilBar::kTopNote},
                  {{"NetResource"}, StencilLibraryStore::kRemoteNote}};
    for (const auto& c : clicks) {
        Click(Item(c.path));
        EXPECT_EQ(Bar()->GetNoteText().utf8_string(), c.note);
    }
    SaveShot(m_frame, "stencil-library-bar.png");
}

TEST_F(StencilLibraryGuiTest, NewDeleteAndRenameByLevelWithTheProvidedLibraryProtected) {
    // Nothing is made in the provided library.
    Run({"NetResource"}, CDrawStencilBar::kCmdNewType);
    EXPECT_TRUE(m_offered.empty());
    EXPECT_TRUE(ChildTexts(Item({"NetResource"})).empty());
    // A library asks for a template name; the top item for a library.
    m_answers = {"Tpl", "Tpl", "Lib"};
    Run({"DrawType"}, CDrawStencilBar::kCmdNewType);
    Run({"DrawType"}, CDrawStencilBar::kCmdNewType);
    Run({}, CDrawStencilBar::kCmdNewType);
    ASSERT_EQ(m_offered.size(), 3u);
    EXPECT_EQ(m_offered[0], (std::pair<std::string, std::string>{"NewDrawStencil", "Note For this Stencil"}));
    EXPECT_EQ(m_offered[2], (std::pair<std::string, std::string>{"NewDrawType", "Note For this Typel"}));
    EXPECT_EQ(ChildTexts(Item({"DrawType"})), (std::vector<std::string>{"Tpl", "Tpl_1"}));
    EXPECT_EQ(ChildTexts(Tree()->GetRootItem()), (std::vector<std::string>{"DrawType", "NetResource", "Lib"}));
    EXPECT_TRUE(TheStencilLibrary().Exists({"DrawType", "Tpl_1"}));
    // A template: nothing for "新建类型" below it (the store has no level there for the tree).
    m_offered.clear();
    Run({"DrawType", "Tpl"}, CDrawStencilBar::kCmdNewType);
    EXPECT_TRUE(m_offered.empty());

    // Rename opens with the current name and note; a taken name changes nothing and says so.
    m_answers = {"Tpl"};
    Run({"DrawType", "Tpl_1"}, CDrawStencilBar::kCmdRename);
    ASSERT_EQ(m_offered.size(), 1u);
    EXPECT_EQ(m_offered[0], (std::pair<std::string, std::string>{"Tpl_1", "note of Tpl"}));
    EXPECT_EQ(Messages().back(), CDrawStencilBar::kMsgRenameFailed);
    EXPECT_TRUE(Item({"DrawType", "Tpl_1"}).IsOk());
    std::string note;
    TheStencilLibrary().ReadNote({"DrawType", "Tpl_1"}, note);
    EXPECT_EQ(note, "note of Tpl");  // the failed rename wrote no note
    m_answers = {"Renamed"};
    Run({"DrawType", "Tpl_1"}, CDrawStencilBar::kCmdRename);
    EXPECT_TRUE(Item({"DrawType", "Renamed"}).IsOk());
    EXPECT_TRUE(TheStencilLibrary().Exists({"DrawType", "Renamed"}));

    // Delete: the provided library stays; its templates go; the local library goes whole, unasked.
    std::string made;
    ASSERT_TRUE(TheStencilLibrary().CreateUnique({"NetResource"}, "Shared", made));
    Bar()->FillTree();
    m_offered.clear();
    Run({"NetResource"}, CDrawStencilBar::kCmdDelete);
    EXPECT_TRUE(Item({"NetResource"}).IsOk());
    Run({"NetResource", "Shared"}, CDrawStencilBar::kCmdDelete);
    EXPECT_FALSE(Item({"NetResource", "Shared"}).IsOk());
    EXPECT_FALSE(TheStencilLibrary().Exists({"NetResource", "Shared"}));
    Run({"DrawType"}, CDrawStencilBar::kCmdDelete);
    EXPECT_FALSE(Item({"DrawType"}).IsOk());
    EXPECT_FALSE(TheStencilLibrary().Exists({"DrawType"}));
    EXPECT_TRUE(m_offered.empty());
    // Only Bar's rename message was shown.
    EXPECT_EQ(Messages(), (std::vector<std::string>{CDrawStencilBar::kMsgRenameFailed}));
}

TEST_F(StencilLibraryGuiTest, TheNameDialogRefusesNamesTheStoreCannotTake) {
    CNewNameDlg dialog(m_frame);
    EXPECT_EQ(dialog.GetTitle(), wxString::FromUTF8("输入名称与注释"));
    dialog.m_strName = "New Icon";
    dialog.m_strNote = "New Icon Shape_Mark";
    dialog.TransferDataToWindow();
    EXPECT_EQ(dialog.GetNameCtrl()->GetValue(), "New Icon");
    for (const char* bad : {"", "a:b", "0123456789012345678901234567890123"}) {
        dialog.GetNameCtrl()->ChangeValue(wxString::FromUTF8(bad));
        EXPECT_FALSE(dialog.TransferDataFromWindow()) << bad;
        EXPECT_EQ(dialog.m_strName, "New Icon");
    }
    EXPECT_EQ(Messages().size(), 3u);
    dialog.GetNameCtrl()->ChangeValue(wxString::FromUTF8("好名字"));
    EXPECT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ(dialog.m_strName, "好名字");
}

TEST_F(StencilLibraryGuiTest, TemplatesDragToAnotherLibraryWithTheirStorage) {
    m_answers = {"Moved"};
    Run({"DrawType"}, CDrawStencilBar::kCmdNewType);
    CStorageTreeWnd* tree = Tree();
    tree->SetLastPressTime(0);
    ASSERT_TRUE(tree->BeginDrag(Item({"DrawType", "Moved"}), 1000));
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(Item({"NetResource"}), rect, true));
    tree->DragTo(rect.GetPosition() + wxPoint(30, rect.height / 2));
    EXPECT_EQ(tree->GetDropItem(), Item({"NetResource"}));
    EXPECT_TRUE(tree->Drop());
    EXPECT_TRUE(Item({"NetResource", "Moved"}).IsOk());
    EXPECT_FALSE(Item({"DrawType", "Moved"}).IsOk());
    EXPECT_TRUE(TheStencilLibrary().Exists({"NetResource", "Moved"}));
    EXPECT_FALSE(TheStencilLibrary().Exists({"DrawType", "Moved"}));
    // Resting on a collapsed item during a drag expands it.
    tree->Collapse(Item({"NetResource"}));
    Settle();
    ASSERT_TRUE(tree->GetBoundingRect(Item({"NetResource"}), rect, true));
    tree->SetLastPressTime(0);
    ASSERT_TRUE(tree->BeginDrag(Item({"DrawType"}), 1000));
    tree->DragTo(rect.GetPosition() + wxPoint(30, rect.height / 2));
    tree->OnHoverTick();
    EXPECT_TRUE(tree->IsExpanded(Item({"NetResource"})));
    EXPECT_FALSE(tree->Drop());
    // A drag that starts within 60 ms of the press is ignored; a library does not move.
    tree->SetLastPressTime(1000);
    EXPECT_FALSE(tree->BeginDrag(Item({"NetResource", "Moved"}), 1030));
    tree->SetLastPressTime(0);
    ASSERT_TRUE(tree->BeginDrag(Item({"DrawType"}), 1000));
    tree->DragTo(rect.GetPosition() + wxPoint(30, rect.height / 2));
    EXPECT_FALSE(tree->Drop());
    EXPECT_TRUE(TheStencilLibrary().Exists({"DrawType"}));
}

class StencilRoadTest : public StencilLibraryGuiTest {
protected:
    // A drawing with two rectangles, both selected (one selection group).
    CDrawView* DrawingWithTwoFigures() { return AddTwoSelectedFigures(Open()); }
    // Two rectangles added to the view's current layer, both selected; the view repainted.
    CDrawView* AddTwoSelectedFigures(CDrawView* view) {
        CCanvas* layer = view->GetCurrentLayer();
        for (auto [x, colour] : {std::pair{-150.0f, 0xFF2060D0u}, {20.0f, 0xFFD02020u}}) {
            TestRect* r = MakeRect(layer, x, -50, 120, 100);
            r->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(colour));
            layer->AddObject(r);
            layer->AddToSelection(r);
        }
        view->InvalidateAll(true);
        Settle();
        return view;
    }
    void Activate(CDrawView* view) {
        wxAuiNotebook* book = Book();
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            if (book->GetPage(i) == view->GetFrame()) book->SetSelection(i);
        Settle();
    }
    static wxPoint ScreenCentre(wxWindow* w) { return w->ClientToScreen(wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2)); }
    // Where the figures of the layer are.
    static std::vector<Gdiplus::RectF> Places(CCanvas* layer) {
        std::vector<Gdiplus::RectF> out;
        for (CDrawObj* obj : layer->m_lstMembers) out.push_back(obj->GetWorldBounds());
        return out;
    }
    static std::set<GUID> Guids(CCanvas* layer) {
        std::set<GUID> out;
        for (CDrawObj* obj : layer->m_lstMembers) {
            out.insert(obj->m_guid);
            if (auto* group = dynamic_cast<CDrawCombo*>(obj))
                for (CDrawObj* m : group->m_lstMembers) out.insert(m->m_guid);
        }
        return out;
    }
};

TEST_F(StencilRoadTest, ALibraryTemplateAndElementMadeByHandAndDraggedIntoAnotherDrawing) {
    // The user makes a library and a template in it.
    m_answers = {"Lib", "Tpl"};
    Run({}, CDrawStencilBar::kCmdNewType);
    Run({"Lib"}, CDrawStencilBar::kCmdNewType);
    ASSERT_TRUE(Item({"Lib", "Tpl"}).IsOk());

    CDrawView* source = DrawingWithTwoFigures();
    // Opening the template: its frame gets one panel for the type made for it.
    CChildFrame* editing = OpenTemplateChild(*m_manager, "Lib", "Tpl");
    ASSERT_NE(editing, nullptr);
    ASSERT_EQ(editing->GetStencilBars().size(), 1u);
    CStencilBar* panel = editing->GetStencilBars().front();
    EXPECT_EQ(panel->GetCaption(), StencilLibraryStore::kNewTypeName);
    EXPECT_EQ(m_frame->GetAuiManager().GetPane(panel).caption, wxString::FromUTF8(StencilLibraryStore::kNewTypeName));
    CStencilList* list = panel->GetList();
    EXPECT_EQ(list->GetCount(), 0);
    // Opening it again brings the same frame forward.
    EXPECT_EQ(OpenTemplateChild(*m_manager, "Lib", "Tpl"), editing);

    // The selection of the source drawing is dragged out of its view and dropped on the list.
    Activate(source);
    ASSERT_EQ(m_manager->GetCurrentView(), source);
    CRect left(-150, -50, -30, 50);  // the left figure, in client pixels
    source->DocToClient(left);
    left.NormalizeRect();
    const CPoint inside((left.left + left.right) / 2, (left.top + left.bottom) / 2);
    CDrawDoc* sourceDoc = source->GetDrawDoc();
    const std::vector<Gdiplus::RectF> placed = Places(source->GetCurrentLayer());
    const size_t steps = source->GetCurrentLayer()->m_lstUndoTitles.size();
    source->OnLButtonDown(kMouseLeftButton, inside);
    ASSERT_EQ(CDrawTool::c_selectMode, CDrawTool::kMove);
    source->OnMouseMove(kMouseLeftButton, CPoint(inside.x - 20, inside.y));
    source->OnMouseMove(kMouseLeftButton, CPoint(-30, inside.y));  // out of the view, button held
    // The pointer has left the view, as the window system tells it (whatever window the real pointer
    // happens to stand over, which depends on the screen's size).
    source->OnMouseLeave();
    EXPECT_TRUE(source->IsDragOut());
    m_answers = {"Two"};
    m_offered.clear();
    list->Release(ScreenCentre(list));
    ASSERT_EQ(m_offered.size(), 1u);
    EXPECT_EQ(m_offered[0], (std::pair<std::string, std::string>{"New Icon", "New Icon Shape_Mark"}));
    // The view's move has ended, without moving the figures, and the element is listed with its icon.
    EXPECT_FALSE(source->IsDragOut());
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_EQ(Places(source->GetCurrentLayer()), placed);
    EXPECT_EQ(source->GetCurrentLayer()->m_lstUndoTitles.size(), steps);
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetItemText(0), "Two");
    const IconPixels& icon = list->GetItemImage(0);
    EXPECT_EQ(icon.At(0, 0), 0xFFFFFFFFu);  // the margin
    EXPECT_EQ(icon.At(10, 25), 0xFF2060D0u);  // the left figure
    EXPECT_EQ(icon.At(40, 25), 0xFFD02020u);  // the right one
    const StoragePath element{"Lib", "Tpl", StencilLibraryStore::kNewTypeName, "Two"};
    std::vector<uint8_t> drawCmd;
    ASSERT_TRUE(TheStencilLibrary().ReadStream(element, "DrawCmd", drawCmd));
    ASSERT_TRUE(TheStencilLibrary().ReadStream(element, "Icon", drawCmd) && drawCmd.size() == 10462u);

    // Another drawing: the element is pressed in the list and dragged into its view.
    CDrawView* target = Open();
    ASSERT_EQ(m_manager->GetCurrentView(), target);
    CCanvas* layer = target->GetCurrentLayer();
    ASSERT_EQ(layer->m_lstMembers.size(), 0u);
    const wxRect cell = list->GetItemRect(0);
    list->Press(cell.GetPosition() + wxPoint(cell.width / 2, 20));
    EXPECT_TRUE(list->IsElementDragging());
    const wxPoint drop = ScreenCentre(target->GetWindow());
    list->DragAt(drop - wxPoint(40, 0));
    EXPECT_TRUE(target->IsStencilDragIn());
    list->DragAt(drop);
    list->Release(drop);
    target->OnMouseLeave();  // the pointer goes back to the list
    EXPECT_FALSE(list->IsElementDragging());
    ASSERT_EQ(layer->m_lstMembers.size(), 1u);
    auto* inserted = dynamic_cast<CDrawCombo*>(layer->m_lstMembers.front());
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->GetMemberCount(), 2);
    std::list<std::string> titles;
    layer->GetUndoNames(titles);
    EXPECT_EQ(titles, std::list<std::string>{"添加图形"});
    // Centred where it was dropped.
    CPoint centre(drop.x - target->GetWindow()->GetScreenPosition().x, drop.y - target->GetWindow()->GetScreenPosition().y);
    target->ClientToDoc(centre);
    const Gdiplus::RectF bounds = inserted->GetWorldBounds();
    EXPECT_NEAR(bounds.X + bounds.Width / 2, centre.x, 4.0f);  // within the 4-pixel grid snap
    EXPECT_NEAR(bounds.Y + bounds.Height / 2, centre.y, 4.0f);
    SaveShot(m_frame, "stencil-element-dropped.png");

    // Dragged into the source drawing itself, the element gets fresh GUIDs.
    Activate(source);
    const std::set<GUID> before = Guids(source->GetCurrentLayer());
    list->Press(cell.GetPosition() + wxPoint(cell.width / 2, 20));
    list->DragAt(ScreenCentre(source->GetWindow()));
    list->Release(ScreenCentre(source->GetWindow()));
    source->OnMouseLeave();
    const std::set<GUID> after = Guids(source->GetCurrentLayer());
    EXPECT_EQ(after.size(), before.size() + 3);  // a group and its two figures, all new
    EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
    EXPECT_EQ(sourceDoc, source->GetDrawDoc());

    // An element dragged into a view and brought back over the list is given up there.
    Activate(target);
    list->Press(cell.GetPosition() + wxPoint(cell.width / 2, 20));
    list->DragAt(ScreenCentre(target->GetWindow()));
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kMove);
    list->DragAt(ScreenCentre(list));
    list->Release(ScreenCentre(list));
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_EQ(layer->m_lstMembers.size(), 1u);

    // Reloading the list finds the element again; double-clicking renames it (a taken name fails).
    list->LoadFromLibrary();
    ASSERT_EQ(list->GetCount(), 1);
    m_answers = {"Pair"};
    m_offered.clear();
    list->RenameElement(cell.GetPosition() + wxPoint(cell.width / 2, 20));
    ASSERT_EQ(m_offered.size(), 1u);
    EXPECT_EQ(m_offered[0], (std::pair<std::string, std::string>{"Two", "note of Two"}));
    EXPECT_EQ(list->GetItemText(0), "Pair");
    // The empty area renames the type: the panel's caption follows.
    m_answers = {"Shapes"};
    list->RenameElement(wxPoint(list->GetClientSize().x - 2, list->GetClientSize().y - 2));
    EXPECT_EQ(panel->GetCaption(), "Shapes");
    EXPECT_EQ(m_frame->GetAuiManager().GetPane(panel).caption, "Shapes");
    EXPECT_TRUE(TheStencilLibrary().Exists({"Lib", "Tpl", "Shapes", "Pair"}));
}

// The selection dragged by the real pointer out of its view and let go over a stencil list: the
// view, which holds the pointer through the move, hands the selection to the list, which makes an
// element of it; the figures stay where they were and no step is recorded.
TEST_F(StencilRoadTest, ASelectionDraggedOntoAListByThePointerBecomesAnElementAndStaysWhereItWas) {
    KeepPointer keep;
    StencilLibraryStore& store = TheStencilLibrary();
    std::string made;
    ASSERT_TRUE(store.CreateUnique({"DrawType"}, "T", made));
    ASSERT_TRUE(store.CreateUnique({"DrawType", "T"}, "Kind", made));
    CChildFrame* frame = OpenTemplateChild(*m_manager, "DrawType", "T");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetStencilBars().size(), 1u);
    CStencilList* list = frame->GetStencilBars().front()->GetList();
    Settle();
    ASSERT_TRUE(list->IsShownOnScreen());
    // Two figures in the template's own drawing, both selected.
    auto* view = dynamic_cast<CDrawView*>(m_manager->GetCurrentView());
    ASSERT_NE(view, nullptr);
    AddTwoSelectedFigures(view);
    CCanvas* layer = view->GetCurrentLayer();
    const std::vector<Gdiplus::RectF> placed = Places(layer);
    const size_t steps = layer->m_lstUndoTitles.size();
    CRect left(-150, -50, -30, 50);
    view->DocToClient(left);
    left.NormalizeRect();
    wxWindow* window = view->GetWindow();
    const wxPoint from = window->ClientToScreen(wxPoint((left.left + left.right) / 2, (left.top + left.bottom) / 2));
    const wxPoint to = ScreenCentre(list);
    m_answers = {"Dropped"};
    m_offered.clear();
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    Settle();
    sim.MouseDown();
    Settle();
    for (int i = 1; i <= 8; ++i) {
        sim.MouseMove(from + (to - from) * i / 8);
        Settle();
    }
    EXPECT_TRUE(view->IsDragOut());
    sim.MouseUp();
    Settle();
    ASSERT_EQ(m_offered.size(), 1u) << "the list was asked to make an element";
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetItemText(0), "Dropped");
    EXPECT_EQ(Places(layer), placed) << "the figures stay where they were";
    EXPECT_EQ(layer->m_lstUndoTitles.size(), steps);
    EXPECT_EQ(CDrawTool::c_selectMode, CDrawTool::kIdle);
    EXPECT_FALSE(view->IsDragOut());
    EXPECT_FALSE(window->HasCapture());
    EXPECT_EQ(view->GetTool()->m_pWorking->GetMemberCount(), 0);
}

// While a view picks up an element dragged from the list (reading its figures in), the list shows the
// busy cursor: the list holds the pointer, and the window system shows the holder's own cursor over
// the other windows. Afterwards the list shows its cursor of before again. (The element here lies
// beyond the drawing's reach, and the view says so while it picks it up: the message notes the cursor.)
TEST_F(StencilRoadTest, TheListShowsTheBusyCursorWhileAViewPicksItsElementUp) {
    StencilLibraryStore& store = TheStencilLibrary();
    std::string made;
    ASSERT_TRUE(store.CreateUnique({"DrawType"}, "T", made));
    ASSERT_TRUE(store.CreateUnique({"DrawType", "T"}, "Kind", made));
    CDrawCombo figures;
    auto* far = new CDrawCombo(&figures);
    far->SetBoundRect(Gdiplus::RectF(400, 400, 10, 10));
    far->m_matTransform.Scale(4.7e8f, 4.7e8f);
    figures.AddMember(far);
    const std::vector<uint8_t> icon = StencilIcon::WriteIconFile(IconPixels{50, 50, std::vector<uint32_t>(2500, 0xFF00FF00u)});
    ASSERT_TRUE(store.CreateElement({"DrawType", "T", "Kind"}, "far", "", CDrawDoc::StoreFigureData(figures), icon, made));
    CDrawView* view = Open();
    CChildFrame* frame = OpenTemplateChild(*m_manager, "DrawType", "T");
    ASSERT_NE(frame, nullptr);
    CStencilList* list = frame->GetStencilBars().front()->GetList();
    ASSERT_EQ(list->GetCount(), 1);
    Activate(view);
    class Noting : public QuietServices {
    public:
        explicit Noting(std::function<void()> note) : QuietServices(""), m_note(std::move(note)) {}
        void ShowMessage(const std::string& text) override {
            QuietServices::ShowMessage(text);
            m_note();
        }
        std::function<void()> m_note;
    };
    std::vector<bool> busyCursor;
    Noting noting([&] { busyCursor.push_back(list->GetCursor().IsSameAs(*wxHOURGLASS_CURSOR) && wxIsBusy()); });
    IDocServices* previous = SetDocServices(&noting);
    const wxRect cell = list->GetItemRect(0);
    list->Press(cell.GetPosition() + wxPoint(cell.width / 2, 20));
    const wxCursor before = list->GetCursor();
    view->OnMouseLeave();  // the pointer comes from the list
    list->DragAt(ScreenCentre(view->GetWindow()));
    list->Release(ScreenCentre(view->GetWindow()));
    SetDocServices(previous);
    EXPECT_EQ(noting.messages, std::vector<std::string>{CDrawDoc::kMsgDropBeyondReach});
    EXPECT_EQ(busyCursor, std::vector<bool>{true});
    EXPECT_TRUE(list->GetCursor().IsSameAs(before));
    EXPECT_TRUE(view->GetCurrentLayer()->m_lstMembers.empty());
}

// A large element pressed in the list is read in the program's pauses, and the reading goes on while
// the pointer rests: no further input comes, and the program's own event loop runs until the element
// is read whole (each pause that leaves the reading unfinished asks for the next; without that the
// program would sleep after the first pause until some input came).
TEST_F(StencilRoadTest, ALargeElementPressedIsReadWholeWhileThePointerRests) {
    StencilLibraryStore& store = TheStencilLibrary();
    std::string made;
    ASSERT_TRUE(store.CreateUnique({"DrawType"}, "T", made));
    ASSERT_TRUE(store.CreateUnique({"DrawType", "T"}, "Kind", made));
    // Rectangles for three times the figure data from which an element is read in pauses: many a
    // pause's reading.
    size_t each = 0;
    {
        CDrawCombo one, none;
        one.AddMember(MakeRect(&one, 0, 0, 6, 6));
        one.RecalcPath();
        each = CDrawDoc::StoreFigureData(one).size() - CDrawDoc::StoreFigureData(none).size();
    }
    const size_t count = 3 * CStencilElementRead::kLargeBytes / each;
    CDrawCombo figures;
    for (size_t i = 0; i < count; ++i) figures.AddMember(MakeRect(&figures, float(i % 100) * 10, float(i / 100) * 10, 6, 6));
    figures.RecalcPath();
    const std::vector<uint8_t> icon = StencilIcon::WriteIconFile(IconPixels{50, 50, std::vector<uint32_t>(2500, 0xFF00FF00u)});
    ASSERT_TRUE(store.CreateElement({"DrawType", "T", "Kind"}, "large", "", CDrawDoc::StoreFigureData(figures), icon, made));
    Open();
    CChildFrame* frame = OpenTemplateChild(*m_manager, "DrawType", "T");
    ASSERT_NE(frame, nullptr);
    CStencilList* list = frame->GetStencilBars().front()->GetList();
    ASSERT_EQ(list->GetCount(), 1);
    Settle();

    // Each pause of the program that leaves the reading unfinished asks for the next pause at once
    // (what else happens in the program may bring pauses too, the slower). Looked at after the
    // reading's own handling of the pause: bound before it (the handlers bound last run first).
    CStencilElementRead* read = nullptr;
    size_t unfinished = 0, askingMore = 0;
    const auto pause = [&](wxIdleEvent& event) {
        event.Skip();
        if (!read || read->Reader().IsOver()) return;
        ++unfinished;
        if (event.MoreRequested()) ++askingMore;
    };
    wxTheApp->Bind(wxEVT_IDLE, pause);
    struct Unbinding {
        std::function<void()> undo;
        ~Unbinding() { undo(); }
    } const unbindPause{[&] { wxTheApp->Unbind(wxEVT_IDLE, pause); }};
    const wxRect cell = list->GetItemRect(0);
    list->Press(cell.GetPosition() + wxPoint(cell.width / 2, 20));
    read = list->GetElementRead();
    ASSERT_NE(read, nullptr);
    ASSERT_FALSE(read->Reader().IsOver());
    // The program's loop, as it runs between the user's inputs: it ends once the element is read
    // (looked at after every pause), or after a minute of nothing.
    wxGUIEventLoop loop;
    bool gaveUp = false;
    const auto whole = [&](wxIdleEvent& event) {
        event.Skip();
        if (read->Reader().IsOver() && loop.IsRunning()) loop.Exit();
    };
    m_frame->Bind(wxEVT_IDLE, whole);
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        gaveUp = true;
        loop.Exit();
    });
    watchdog.StartOnce(60000);
    loop.Run();
    watchdog.Stop();
    m_frame->Unbind(wxEVT_IDLE, whole);
    EXPECT_FALSE(gaveUp) << "the reading stopped while the pointer rested: " << read->Reader().FiguresRead() << " of "
                         << count << " figures read";
    EXPECT_GT(unfinished, 0u) << "(the element was read in one pause)";
    EXPECT_EQ(askingMore, unfinished) << "pauses that left the reading unfinished without asking for the next";
    EXPECT_TRUE(read->Reader().IsOver());
    EXPECT_EQ(read->Reader().GetOutcome(), CFigureDataReader::Outcome::Read);
    EXPECT_EQ(read->Reader().FiguresRead(), count);
    list->EndElementDrag();
}

TEST_F(StencilRoadTest, ATypeListsOnlyElementsWithAnIcon) {
    StencilLibraryStore& store = TheStencilLibrary();
    std::string made;
    ASSERT_TRUE(store.CreateUnique({"DrawType"}, "T", made));
    ASSERT_TRUE(store.CreateUnique({"DrawType", "T"}, "Kind", made));
    const std::vector<uint8_t> icon = StencilIcon::WriteIconFile(IconPixels{50, 50, std::vector<uint32_t>(2500, 0xFF00FF00u)});
    ASSERT_TRUE(store.CreateElement({"DrawType", "T", "Kind"}, "one", "", {1}, icon, made));
    ASSERT_TRUE(store.CreateUnique({"DrawType", "T", "Kind"}, "no icon", made));
    ASSERT_TRUE(store.CreateElement({"DrawType", "T", "Kind"}, "three", "", {1}, icon, made));
    CChildFrame* frame = OpenTemplateChild(*m_manager, "DrawType", "T");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetStencilBars().size(), 1u);
    CStencilList* list = frame->GetStencilBars().front()->GetList();
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItemText(0), "one");
    EXPECT_EQ(list->GetItemText(1), "three");
    EXPECT_EQ(list->GetItemImage(1).At(25, 25), 0xFF00FF00u);
    // "建立新的模版" adds a type and its panel; the first is "新建立的模版", then "-2".
    for (int i = 0; i < 2; ++i) Command(kCmdNewTemplateType);
    ASSERT_EQ(frame->GetStencilBars().size(), 3u);
    EXPECT_EQ(frame->GetStencilBars()[1]->GetCaption(), StencilLibraryStore::kNewTypeName);
    EXPECT_EQ(frame->GetStencilBars()[2]->GetCaption(), std::string(StencilLibraryStore::kNewTypeName) + "-2");
    // Closing the frame takes its panels away.
    const wxString pane = frame->GetStencilBars()[0]->GetName();
    m_manager->CloseDocuments(true);
    Settle();
    EXPECT_FALSE(m_frame->GetAuiManager().GetPane(pane).IsOk());
    // With no template being edited the command says so.
    Command(kCmdNewTemplateType);
    EXPECT_EQ(Messages().back(), CChildFrame::kMsgNoTemplate);
}

}  // namespace
