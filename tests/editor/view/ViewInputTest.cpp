#include "ViewTestUtil.h"

#include <wx/event.h>

#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawBezier.h"
#include "editor/shapes/lines/DrawLinkLine.h"
#include "editor/shapes/text/DrawDimension.h"
#include "editor/view/DrawTool.h"
#include "editor/view/StencilDrag.h"
#include "editor/view/ToolCommands.h"
#include "editor/view/ViewCommandTable.h"
#include "editor/view/ViewCommands.h"

namespace {

struct SnapCase {
    float x, y;
    float sx, sy;
};

TEST_F(ViewTest, SnapToGridTruncatesTowardZeroInClientPixels) {
    const SnapCase cases[] = {
        {10.7f, 7.2f, 8, 4}, {10, 7, 8, 4}, {-3, -5, 0, -4}, {-4.9f, -8.1f, -4, -8},
        {0, 0, 0, 0},        {3.99f, 4, 0, 4}, {-0.5f, 0.5f, 0, 0}, {1001, -1001, 1000, -1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const Gdiplus::PointF p = m_view->SnapToGrid(Gdiplus::PointF(c.x, c.y));
        EXPECT_FLOAT_EQ(p.X, c.sx);
        EXPECT_FLOAT_EQ(p.Y, c.sy);
    }
    // The same at another zoom and scroll position: the snap works in client pixels.
    m_view->ZoomToPoint(CPoint(30, 30), 3.0f);
    EXPECT_FLOAT_EQ(m_view->SnapToGrid(Gdiplus::PointF(-3, -5)).Y, -4.0f);
    m_view->SetSnapToGrid(false);
    EXPECT_FLOAT_EQ(m_view->SnapToGrid(Gdiplus::PointF(-3.5f, -5)).X, -3.5f);
}

// A tool that records what reaches it.
class RecordingTool : public CDrawTool {
public:
    explicit RecordingTool(CCanvas* layer) : CDrawTool(0, layer) {}
    void OnLButtonDown(IToolView* view, unsigned flags, const Gdiplus::PointF& p) override {
        downs.push_back(p);
        lastView = view;
    }
    void OnMouseMove(IToolView*, unsigned, const Gdiplus::PointF& p) override { moves.push_back(p); }
    void OnKeyNudge(IToolView*, unsigned key) override { nudges.push_back(key); }
    std::vector<Gdiplus::PointF> downs, moves;
    std::vector<unsigned> nudges;
    IToolView* lastView = nullptr;
};

TEST_F(ViewTest, PressesReachTheToolSnappedAndOnlyInAnActiveView) {
    auto tool = std::make_unique<RecordingTool>(Layer());
    RecordingTool* t = tool.get();
    m_view->SetTool(std::move(tool));
    m_view->OnLButtonDown(kMouseLeftButton, CPoint(10, 7));
    EXPECT_TRUE(t->downs.empty());  // inactive
    m_view->OnActivateView(true, m_view, m_view);
    m_view->OnLButtonDown(kMouseLeftButton, CPoint(10, 7));
    ASSERT_EQ(t->downs.size(), 1u);
    EXPECT_FLOAT_EQ(t->downs[0].X, 8.0f);
    EXPECT_FLOAT_EQ(t->downs[0].Y, 4.0f);
    EXPECT_EQ(t->lastView, static_cast<IToolView*>(m_view));
    // No move had brought the pointer to the press: the tool heard of one there first.
    ASSERT_EQ(t->moves.size(), 1u);
    EXPECT_FLOAT_EQ(t->moves[0].X, 8.0f);
    m_view->OnMouseMove(0, CPoint(13, 13));
    ASSERT_EQ(t->moves.size(), 2u);
    EXPECT_FLOAT_EQ(t->moves[1].X, 12.0f);
}

TEST_F(ViewTest, ArrowKeysNudgeOnlyASelection) {
    auto tool = std::make_unique<RecordingTool>(Layer());
    RecordingTool* t = tool.get();
    m_view->SetTool(std::move(tool));
    EXPECT_TRUE(m_view->OnKeyDown(WXK_LEFT));
    EXPECT_TRUE(t->nudges.empty());
    Layer()->AddToSelection(AddRect(0, 0, 10, 10));
    m_view->OnKeyDown(WXK_LEFT);
    m_view->OnKeyDown(WXK_DOWN);
    EXPECT_EQ(t->nudges, (std::vector<unsigned>{kVkLeft, kVkDown}));
}

TEST_F(ViewTest, DeleteKeyDeletesTheSelectionAsOneStep) {
    TestRect* r = AddRect(0, 0, 10, 10);
    AddRect(20, 0, 10, 10);
    Layer()->AddToSelection(r);
    m_doc->Modify(false);
    EXPECT_TRUE(m_view->OnKeyDown(WXK_DELETE));
    EXPECT_EQ(Layer()->m_lstMembers.size(), 1u);
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "删除图形");
    EXPECT_TRUE(m_doc->IsModified());
}

// --- command table and routing ---------------------------------------------------------------------

TEST(ViewCommandTable, HasTheEntriesOfEveryKind) {
    using namespace ViewCommandTable;
    int counts[5] = {};
    for (const Entry& e : Entries()) ++counts[int(e.kind)];
    EXPECT_EQ(Entries().size(), 233u);
    EXPECT_EQ(counts[int(Kind::Command)], 115);
    EXPECT_EQ(counts[int(Kind::UpdateUi)], 83);
    EXPECT_EQ(counts[int(Kind::ComboSelect)], 11);
    EXPECT_EQ(counts[int(Kind::Registered)], 5);
    EXPECT_EQ(counts[int(Kind::Window)], 19);
    for (const ToolCommandEntry& t : ToolCommandTable()) {
        ASSERT_NE(FindCommand(t.command), nullptr);
        EXPECT_EQ(FindCommand(t.command)->state, State::Built);
        EXPECT_TRUE(HasUpdateHandler(t.command));
    }
    EXPECT_EQ(FindCommand(ViewCmd::Cmd(33053))->first, ViewCmd::Cmd(33050));  // the spacing range
    EXPECT_EQ(FindCommand(12345), nullptr);
}

// How the view answers an update event: enabled, checked.
struct UiState {
    bool setEnabled, enabled, setChecked, checked;
};
UiState Update(wxEvtHandler& view, int id) {
    wxUpdateUIEvent ev(id);
    view.ProcessEvent(ev);
    return {ev.GetSetEnabled(), ev.GetEnabled(), ev.GetSetChecked(), ev.GetChecked()};
}

TEST_F(ViewTest, UpdateHandlersEnableBuiltCommandsAndDisableThoseToCome) {
    using namespace ViewCmd;
    const UiState tool = Update(*m_view, kToolRect);
    EXPECT_TRUE(tool.setEnabled && tool.enabled);
    EXPECT_TRUE(tool.setChecked);
    for (int id : std::initializer_list<int>{kBringToFront, kGroup, kAlignLeft, Cmd(33055), kEditCopy, kOleInsertNew}) {
        const UiState s = Update(*m_view, id);
        EXPECT_TRUE(s.setEnabled && !s.enabled) << id;
    }
    for (int id : std::initializer_list<int>{kLock, kUnlock, kEditPasteSpecial, kArrowFirst + 3}) {  // accepted, no effect
        EXPECT_FALSE(Update(*m_view, id).setEnabled) << id;
    }
    for (int id : std::initializer_list<int>{kCurveFinish, kFilePrint, kZoom, kRotateAngle, kNudgeDistance, kEditPaste, kTextSettings,
                   kSaveFigure, kPaperColor, kRulerUnit, kLayerProperties, kFileSavePicture, kFileInsertPicture}) {  // built, without an update rule: enabled
        const UiState s = Update(*m_view, id);
        EXPECT_TRUE(!s.setEnabled || s.enabled) << id;
    }
    // Edit rules: nothing selected, nothing to undo.
    EXPECT_FALSE(Update(*m_view, kEditClear).enabled);
    EXPECT_FALSE(Update(*m_view, kEditUndo).enabled);
    EXPECT_FALSE(Update(*m_view, kEditSelectAll).enabled);
    Layer()->AddToSelection(AddRect(0, 0, 10, 10));
    EXPECT_TRUE(Update(*m_view, kEditClear).enabled);
    EXPECT_TRUE(Update(*m_view, kEditUndo).enabled);
    EXPECT_TRUE(Update(*m_view, kEditSelectAll).enabled);
    EXPECT_FALSE(Update(*m_view, kEditRedo).enabled);
    // View options are checked by their flags.
    EXPECT_TRUE(Update(*m_view, kGrid).checked);
    wxCommandEvent toggle(wxEVT_MENU, kGrid);
    m_view->ProcessEvent(toggle);
    EXPECT_FALSE(m_view->IsGridShown());
    EXPECT_FALSE(Update(*m_view, kGrid).checked);
}

TEST_F(ViewTest, ToolCommandsSetTheLayersEditMode) {
    for (int id : std::initializer_list<int>{ViewCmd::kToolCurve, ViewCmd::kToolBezier, ViewCmd::kToolAdjust, ViewCmd::kToolRect}) {
        wxCommandEvent cmd(wxEVT_MENU, id);
        m_view->ProcessEvent(cmd);
        EXPECT_EQ(Layer()->m_nEditMode, FindToolCommand(id)->editMode) << id;
    }
    EXPECT_EQ(Layer()->m_nEditMode, 1);
    // A tool whose figures cannot be made is not taken up: the edit mode stays.
    const auto previous = ObjectKindFactory::GetCreator(43);
    ObjectKindFactory::Register(43, nullptr);
    wxCommandEvent dimension(wxEVT_MENU, ViewCmd::kToolDimension);
    m_view->ProcessEvent(dimension);
    EXPECT_EQ(Layer()->m_nEditMode, 1);
    ObjectKindFactory::Register(43, previous);
    // The connected-lines tool works in edit mode 0.
    wxCommandEvent lines(wxEVT_MENU, ViewCmd::kToolLines);
    m_view->ProcessEvent(lines);
    EXPECT_EQ(Layer()->m_nEditMode, 0);
}

TEST_F(ViewTest, UndoAndRedoReplayAndMarkTheDocumentModified) {
    AddRect(0, 0, 10, 10);
    m_doc->Modify(false);
    wxCommandEvent undo(wxEVT_MENU, ViewCmd::kEditUndo);
    m_view->ProcessEvent(undo);
    EXPECT_TRUE(Layer()->m_lstMembers.empty());
    EXPECT_TRUE(m_doc->IsModified());
    wxCommandEvent redo(wxEVT_MENU, ViewCmd::kEditRedo);
    m_view->ProcessEvent(redo);
    EXPECT_EQ(Layer()->m_lstMembers.size(), 1u);
}

// Undo and redo through the view: the tool brings a connector end left off its figure onto the
// figure's outline, and the selection is the layer's top figure, whichever figure the step changed.
TEST_F(ViewTest, UndoAndRedoBringConnectorsOntoTheirFiguresAndSelectTheTopFigure) {
    const auto rect = [&](Gdiplus::RectF box) {
        auto* r = new CDrawRect(Layer());
        r->CreateRect(box);
        r->RecalcBounds();
        Layer()->AddObjects({r}, "x");
        return r->m_guid;
    };
    const GUID left = rect(Gdiplus::RectF(0, 0, 100, 80));
    const GUID right = rect(Gdiplus::RectF(300, 200, 100, 80));
    auto* link = new CDrawLinkLine(Layer());
    CDrawLinkLine::AppendRoute(link->m_arrSegments, Gdiplus::PointF(100, 40), Gdiplus::PointF(300, 240),
                               CDrawLinkLine::kRunHorizontal, CDrawLinkLine::kRunHorizontal);
    link->RecalcPath();
    link->SetStartFigure(left);
    link->SetEndFigure(right);
    Layer()->AddObjects({link}, "x");
    const GUID id = link->m_guid;
    // The right rectangle 200 lower, its connector left where it was (as no tool moved it).
    std::unique_ptr<CDrawObj> lower(Layer()->FindByGuid(right)->Clone(Layer(), 1));
    lower->MoveBy(0, 200);
    Layer()->AddObjects({lower.release()}, "调整位置");
    const auto end = [&] { return dynamic_cast<CDrawLinkLine*>(Layer()->FindByGuid(id))->GetEndPoint(); };
    const auto top = [&] { return CObjList{Layer()->m_lstMembers.back()}; };
    ASSERT_EQ(Layer()->m_lstMembers.back()->m_guid, id);

    wxCommandEvent undo(wxEVT_MENU, ViewCmd::kEditUndo);
    m_view->ProcessEvent(undo);
    EXPECT_FLOAT_EQ(end().X, 300);
    EXPECT_FLOAT_EQ(end().Y, 240);
    EXPECT_EQ(Layer()->m_lstSelection, top());
    wxCommandEvent redo(wxEVT_MENU, ViewCmd::kEditRedo);
    m_view->ProcessEvent(redo);
    EXPECT_NEAR(end().X, 300, 1e-3);
    EXPECT_NEAR(end().Y, 400, 1e-3);  // onto the rectangle's top-left corner, the nearest point
    EXPECT_EQ(Layer()->m_lstSelection, top());
    // The drop-down: two steps back (the move and the connector), then both again.
    EXPECT_EQ(m_view->UndoRedoSteps(ViewCmd::kEditUndo, 2), 2);
    EXPECT_EQ(Layer()->m_lstSelection, top());
    EXPECT_EQ(Layer()->m_lstSelection.front()->m_guid, right);
    EXPECT_EQ(m_view->UndoRedoSteps(ViewCmd::kEditRedo, 2), 2);
    EXPECT_EQ(Layer()->m_lstSelection, top());
    EXPECT_NEAR(end().Y, 400, 1e-3);
}

// --- autosave ---------------------------------------------------------------------------------------

TEST(Autosave, WritesOnlyWhenModifiedAndNeverNests) {
    CAutosave autosave;
    int writes = 0, nested = 0;
    EXPECT_FALSE(autosave.Tick(false, false, [&] { ++writes; }));
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(autosave.Tick(true, false, [&] {
        ++writes;
        EXPECT_TRUE(autosave.IsSaving());
        // A tick dispatched while the write runs starts no second write.
        if (autosave.Tick(true, false, [&] { ++nested; })) ++nested;
    }));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(autosave.IsSaving());
    // Nor does one while the document's last copy is still being written.
    EXPECT_FALSE(autosave.Tick(true, true, [&] { ++writes; }));
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(autosave.Tick(true, false, [&] { ++writes; }));  // the next tick writes again
    EXPECT_EQ(writes, 2);
}

TEST_F(ViewTest, AutosaveTickWritesTheRecoveryCopyOnlyOfAModifiedDrawing) {
    m_doc->Modify(false);
    EXPECT_FALSE(m_view->OnAutosaveTimer());
    EXPECT_FALSE(std::filesystem::exists(m_services.m_storePath));
    AddRect(0, 0, 10, 10);
    m_doc->Modify(true);
    EXPECT_TRUE(m_view->OnAutosaveTimer());
    CDrawDoc::FinishBackups();
    EXPECT_TRUE(std::filesystem::exists(m_services.m_storePath));
    EXPECT_FALSE(m_view->GetAutosave().IsSaving());
    EXPECT_EQ(CAutosave::kIntervalMs, 6000);
    EXPECT_EQ(CAutosave::kTimerId, 2024);
}

// The copy is written off the window's thread; ticks that come while it is written hand over nothing,
// and the first tick after it writes what changed meanwhile.
TEST_F(ViewTest, AutosaveTickWhileTheCopyIsWrittenStartsNoSecondWrite) {
    AddRect(0, 0, 10, 10);
    m_doc->Modify(true);
    m_doc->StoreDrawing();  // storing rebuilds the layer's bounds after an edit: start from rebuilt ones
    const std::vector<uint8_t> first = m_doc->StoreDrawing();
    {
        // The writer finds the store held: its write of the copy runs until the lock goes.
        const auto held = CRecoveryWriter::Get().LockStore();
        EXPECT_TRUE(m_view->OnAutosaveTimer());
        EXPECT_TRUE(m_doc->IsBackupRunning());
        AddRect(20, 20, 10, 10);
        EXPECT_FALSE(m_view->OnAutosaveTimer());
        EXPECT_FALSE(m_view->OnAutosaveTimer());
    }
    CDrawDoc::FinishBackups();
    EXPECT_FALSE(m_doc->IsBackupRunning());
    const auto content = [&] {
        CDrawDoc::FinishBackups();
        auto root = Stg::Storage::OpenFile(m_services.m_storePath, Stg::Read);
        auto entry = root ? root->OpenStorage(m_doc->GetRecoveryEntryName(), Stg::Read | Stg::ShareExclusive) : nullptr;
        auto stream = entry ? entry->OpenStream("FileContent", Stg::Read | Stg::ShareExclusive) : nullptr;
        const std::string bytes = stream ? stream->ReadAll() : std::string();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(content(), first);  // the copy of the first tick, and no later one
    m_doc->StoreDrawing();
    EXPECT_TRUE(m_view->OnAutosaveTimer());
    EXPECT_EQ(content(), m_doc->StoreDrawing());
}

// A figure squashed (nearly) flat across y keeps its world bounds within the drawing's reach wherever
// its own rectangle lies along y: a nudge of a thousand units moves that rectangle by a thousand
// millions there, beyond the reach. The edit is not taken, for the figure or for a group holding it,
// and the drawing saved afterwards opens again as it was.
TEST_F(ViewTest, ANudgeThatWouldCarryAFlatFiguresOwnRectangleBeyondReachIsNotTaken) {
    const auto flat = [](CDrawObj* owner, float x) {
        TestRect* r = MakeRect(owner, x, 5, 20, 20);
        r->m_matTransform = Gdiplus::Matrix(1, 0, 0, 1e-6f, 0, 30);
        return r;
    };
    CDrawObj* figure = flat(Layer(), 0);
    auto* group = new CDrawCombo(Layer());
    group->AddMember(flat(group, 100));
    group->AddMember(MakeRect(group, 100, 60, 20, 20));
    Layer()->AddObjects({figure, group}, "x");
    m_doc->Modify(false);
    const std::string path = Path("flat.vec");
    ASSERT_TRUE(m_doc->OnSaveDocument(wxString::FromUTF8(path)));
    const std::vector<uint8_t> saved = ReadBytes(path);
    ASSERT_GT(saved.size(), CDrawDoc::kHeaderSize);
    m_view->SetNudgeStepText("1000");
    for (CDrawObj* selected : std::initializer_list<CDrawObj*>{figure, group}) {
        SCOPED_TRACE(selected == figure ? "the figure" : "a group holding it");
        Layer()->ClearSelection();
        Layer()->AddToSelection(selected);
        const size_t steps = Layer()->m_lstUndoTitles.size();
        EXPECT_TRUE(m_view->OnKeyDown(WXK_DOWN));
        EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps);
        EXPECT_FALSE(m_doc->IsModified());
    }
    // Saved again, the drawing opens as it was.
    ASSERT_TRUE(m_doc->OnSaveDocument(wxString::FromUTF8(path)));
    EXPECT_EQ(ReadBytes(path), saved);
    auto reopened = NewDoc();
    m_services.m_messages.clear();
    ASSERT_TRUE(reopened->OnOpenDocument(wxString::FromUTF8(path)));
    EXPECT_TRUE(m_services.m_messages.empty());
    EXPECT_EQ(reopened->StoreDrawing(), saved);
    // A nudge that keeps within reach is taken.
    m_view->SetNudgeStepText("10");
    EXPECT_TRUE(m_view->OnKeyDown(WXK_DOWN));
    EXPECT_TRUE(m_doc->IsModified());
}

// A stencil whose figures lie beyond the drawing's reach (an empty group whose matrix carries its own
// rectangle some 1.9e11 units out, by which the drop would place it) is refused as the pointer brings
// it in: the user is told once, nothing is picked up, and the drag ends, so that the pointer coming
// back does not try again.
TEST_F(ViewTest, AStencilPlacedBeyondReachIsRefusedOnceAsItIsDraggedIn) {
    class Source : public IStencilDragSource {
    public:
        bool IsElementDragging() const override { return dragging; }
        const std::vector<uint8_t>& GetFigureData() const override { return data; }
        void EndElementDrag() override { dragging = false; }
        bool dragging = true;
        std::vector<uint8_t> data;
    } source;
    CDrawCombo figures;
    auto* empty = new CDrawCombo(&figures);
    empty->SetBoundRect(Gdiplus::RectF(400, 400, 10, 10));
    empty->m_matTransform.Scale(4.7e8f, 4.7e8f);
    figures.AddMember(empty);
    figures.AddMember(MakeRect(&figures, 0, 0, 20, 20));
    source.data = CDrawDoc::StoreFigureData(figures);
    IStencilDragSource::SetCurrent(&source);
    m_view->OnActivateView(true, m_view, m_view);
    m_services.m_messages.clear();
    for (int pass = 0; pass < 2; ++pass) {
        m_view->OnMouseLeave();
        m_view->OnMouseMove(kMouseLeftButton, CPoint(200, 150));
    }
    IStencilDragSource::SetCurrent(nullptr);
    EXPECT_EQ(m_services.m_messages, std::vector<std::string>{CDrawDoc::kMsgDropBeyondReach});
    EXPECT_FALSE(source.dragging);
    EXPECT_FALSE(m_view->IsStencilDragIn());
    EXPECT_EQ(m_view->GetTool()->m_pWorking->GetMemberCount(), 0);
    m_view->OnLButtonUp(0, CPoint(200, 150));
    EXPECT_TRUE(Layer()->m_lstMembers.empty());
    EXPECT_TRUE(Layer()->m_lstUndoTitles.empty());
}

// A tick writes a copy only when the drawing changed since the last copy was written: with nothing
// changed the ticks hand over nothing and the store stays byte for byte; an edit makes the next tick
// write, once.
TEST_F(ViewTest, AutosaveTicksWriteACopyOnlyAfterTheDrawingChanged) {
    TestRect* r = AddRect(0, 0, 10, 10);
    m_doc->Modify(true);
    EXPECT_TRUE(m_view->OnAutosaveTimer());
    CDrawDoc::FinishBackups();
    const std::vector<uint8_t> store = ReadBytes(m_services.m_storePath);
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_FALSE(m_view->OnAutosaveTimer());
        CDrawDoc::FinishBackups();
    }
    EXPECT_EQ(ReadBytes(m_services.m_storePath), store);
    Layer()->AddToSelection(r);
    EXPECT_TRUE(m_view->OnKeyDown(WXK_RIGHT));
    EXPECT_TRUE(m_view->OnAutosaveTimer());
    EXPECT_FALSE(m_view->OnAutosaveTimer());
    CDrawDoc::FinishBackups();
    auto root = Stg::Storage::OpenFile(m_services.m_storePath, Stg::Read);
    ASSERT_TRUE(root);
    auto entry = root->OpenStorage(m_doc->GetRecoveryEntryName(), Stg::Read | Stg::ShareExclusive);
    ASSERT_TRUE(entry);
    const std::string content = entry->OpenStream("FileContent", Stg::Read | Stg::ShareExclusive)->ReadAll();
    const std::vector<uint8_t> now = m_doc->StoreDrawing();
    EXPECT_EQ(content, std::string(now.begin(), now.end()));
}

// Edits made through the view mark the drawing modified, so that closing asks and the autosave keeps
// a copy: the arrow keys, the shadow's move command, the node commands, the current layer's move and
// the wheel over a measure among them.
TEST_F(ViewTest, EditsThroughTheViewMarkTheDrawingModified) {
    const auto command = [this](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        m_view->ProcessEvent(event);
    };
    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"an arrow key nudges the selection",
         [&] {
             Layer()->AddToSelection(AddRect(0, 0, 10, 10));
             m_view->OnKeyDown(WXK_LEFT);
         }},
        {"the shadow moves by its command",
         [&] {
             Layer()->AddToSelection(AddRect(0, 0, 10, 10));
             command(ViewCmd::kShadowUp);
         }},
        {"a node of a path becomes smooth",
         [&] {
             auto* path = new CDrawBezier(Layer());
             path->AddNode(Gdiplus::Point(0, 0), Gdiplus::Point(0, 0), Gdiplus::Point(10, 0), 0);
             path->AddNode(Gdiplus::Point(40, 20), Gdiplus::Point(30, 20), Gdiplus::Point(50, 20), 0);
             path->AddNode(Gdiplus::Point(80, 0), Gdiplus::Point(70, 0), Gdiplus::Point(80, 0), 0);
             path->m_nCurrentNode = 1;
             Layer()->AddObjects({path}, "x");
             Layer()->AddToSelection(path);
             command(ViewCmd::kNodeSmooth);
         }},
        {"the current layer moves up by its key",
         [&] {
             m_doc->AddLayer();
             m_doc->Modify(false);
             command(ViewCmd::kMoveLayerHotKey);
         }},
        {"the wheel cycles a measure's unit",
         [&] {
             auto* d = new CDrawDimension(Layer());
             d->SetPoints(0, 0, 0, 0);
             d->SetEndPoint(1000, 0);
             d->CalcLayout(500, 40);
             Layer()->AddObjects({d}, "");
             Layer()->AddToSelection(d);
             m_view->OnMouseWheel(-120, 120, 3);
         }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        Layer()->ClearSelection();
        m_doc->Modify(false);
        const std::vector<uint8_t> before = m_doc->StoreDrawing();
        e.edit();
        ASSERT_NE(m_doc->StoreDrawing(), before) << "the edit changes nothing";
        EXPECT_TRUE(m_doc->IsModified());
    }
}

}  // namespace

namespace {

TEST_F(ViewTest, ContextPopupFollowsTheGestureAndTheSelection) {
    struct Case {
        int selectMode, shape, selectedKind, popup;
    };
    const Case cases[] = {
        {CDrawTool::kCreate, 13, 0, 1},  {CDrawTool::kCreate, 30, 0, 1}, {CDrawTool::kCreate, 21, 0, 10},
        {CDrawTool::kCreate, 9, 0, 0},   {CDrawTool::kIdle, 0, 0, 0},    {CDrawTool::kIdle, 0, 15, 2},
        {CDrawTool::kIdle, 0, 34, 3},    {CDrawTool::kIdle, 0, 36, 3},   {CDrawTool::kIdle, 0, 4, 0},
        {CDrawTool::kCreate, 13, 15, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selectMode << " " << c.shape << " " << c.selectedKind);
        Layer()->ClearSelection();
        if (c.selectedKind) {
            TestRect* r = AddRect(0, 0, 10, 10);
            r->m_nObjectKind = c.selectedKind;
            Layer()->AddToSelection(r);
        }
        CDrawTool::c_selectMode = c.selectMode;
        CDrawTool::c_drawShape = c.shape;
        EXPECT_EQ(m_view->ChooseContextPopup(), c.popup);
    }
    CDrawTool::c_selectMode = CDrawTool::kIdle;
    CDrawTool::c_drawShape = 0;
}

}  // namespace
