// The recovery copy while text is typed into a figure: the autosave tick writes it (the edit goes on
// as it was, its figure hidden in the drawing), with the edits made before the edit and the edited
// figure shown, holding the text typed so far: byte for byte what a save writes when the edit is
// committed at the tick's moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/defs.h>

#include "EveryKindDrawing.h"
#include "ViewTestUtil.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/DrawingSnapshot.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/text/DrawText.h"
#include "editor/view/TextTool.h"
#include "editor/view/ViewCommands.h"
#include "platform/CompoundStorage.h"
#include "platform/TextCodec.h"

namespace {

class TextEditCopyTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The editor's rectangles, not the stand-in of the document tests (which the fixture puts back).
        ObjectKindFactory::Register<CDrawRect>(CDrawRect::kKind);
        m_view->OnActivateView(true, m_view, m_view);
        for (int i = 0; i < 40; ++i) m_rects.push_back(AddDrawRect(float(20 + (i % 8) * 60), float(320 + (i / 8) * 40), 30, 20));
        // A rectangle holding two lines of text.
        m_labelled = AddDrawRect(100, 150, 160, 80);
        m_labelled->m_fill.Edit().SetFillType(0);
        m_labelled->m_fill.Edit().m_Brush.SetFillType(BrushStruct::kSolid);
        m_labelled->SetTextString("one\ntwo");
        // A text box typed with the text tool.
        ASSERT_TRUE(m_view->SelectToolCommand(ViewCmd::kToolText));
        Click(ToClient(400, 60));
        Type(u"box");
        ASSERT_TRUE(m_view->SelectToolCommand(ViewCmd::kToolSelect));
        m_box = dynamic_cast<CDrawText*>(Layer()->m_lstMembers.back());
        ASSERT_NE(m_box, nullptr);
        // The drawing saved: its copy is due only after a change.
        m_doc->Modify(false);
    }
    CDrawRect* AddDrawRect(float x, float y, float w, float h) {
        auto* r = new CDrawRect(Layer());
        r->CreateRect(Gdiplus::RectF(x, y, w, h));
        r->RecalcPath();
        Layer()->AddObject(r);
        return r;
    }
    void Click(CPoint p) {
        m_view->OnLButtonDown(kMouseLeftButton, p);
        m_view->OnLButtonUp(0, p);
    }
    void Type(const std::u16string& text) {
        for (char16_t c : text) EXPECT_TRUE(m_view->OnChar(int(c)));
    }
    CPoint MiddleOf(const CDrawObj* obj) const {
        const Gdiplus::RectF r = obj->GetPosition();
        return ToClient(int(r.X + r.Width / 2), int(r.Y + r.Height / 2));
    }
    // A nudge of one of the rectangles with the select tool: one undo step.
    void Nudge(CDrawObj* figure) {
        ASSERT_TRUE(m_view->SelectToolCommand(ViewCmd::kToolSelect));
        Layer()->ClearSelection();
        Layer()->AddToSelection(figure);
        EXPECT_TRUE(m_view->OnKeyDown(WXK_RIGHT, 0));
        Layer()->ClearSelection();
    }
    // The recovery entry's drawing file, once every write given is done.
    std::vector<uint8_t> EntryContent() {
        CDrawDoc::FinishBackups();
        auto root = Stg::Storage::OpenFile(m_services.m_storePath, Stg::Read);
        auto entry = root ? root->OpenStorage(m_doc->GetRecoveryEntryName(), Stg::Read | Stg::ShareExclusive) : nullptr;
        auto stream = entry ? entry->OpenStream("FileContent", Stg::Read | Stg::ShareExclusive) : nullptr;
        const std::string bytes = stream ? stream->ReadAll() : std::string();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    // A drawing file's figures, read back.
    std::unique_ptr<CDrawDoc> Load(const std::vector<uint8_t>& bytes) {
        const std::string path = Path("copy.vec");
        WriteBytes(path, bytes);
        auto doc = std::make_unique<CDrawDoc>();
        doc->OnNewDocument();
        std::string message;
        EXPECT_TRUE(doc->LoadDrawingFile(path, message)) << message;
        return doc;
    }
    static std::u16string TextOf(const CDrawObj* obj) {
        if (const auto* box = dynamic_cast<const CDrawText*>(obj)) {
            std::u16string text;
            for (const std::u16string& line : box->m_arrLines) text += (text.empty() ? u"" : u"\n") + line;
            return text;
        }
        return TextCodec::Utf8ToUtf16(obj->GetText());
    }

    std::vector<CDrawRect*> m_rects;
    CDrawRect* m_labelled = nullptr;
    CDrawText* m_box = nullptr;
};

// What the user sees of an open edit.
struct EditSeen {
    std::vector<std::u16string> lines;
    int caretLine, caretCol, state;
    const CDrawObj* hidden;
    int hiddenVisible;
    CObjList members;
    size_t steps;
    bool operator==(const EditSeen&) const = default;
};

EditSeen Seen(const CDrawTextTool& tool, const CCanvas& layer) {
    const CDrawObj* hidden = tool.m_pEditedText ? tool.m_pEditedText : tool.m_pEditedShape;
    return {tool.m_arrLines, tool.m_nCaretLine, tool.m_nCaretCol, tool.m_nEditState, hidden,
            hidden ? hidden->m_bVisible : -1, layer.m_lstMembers, layer.m_lstUndoTitles.size()};
}

}  // namespace

// A tick while text is typed into a new text box, a text box, a rectangle's text, and a text box
// emptied of its text: the copy is written, holding the nudge made before the edit and the figure the
// commit would make now, shown, with the text typed so far (a box emptied is left out, as its commit
// deletes it); the edit goes on as it was. Committed then, the drawing saves the copy's bytes.
TEST_F(TextEditCopyTest, ATickDuringATextEditWritesTheDrawingAsTheEditsCommitWouldLeaveIt) {
    struct Case {
        const char* name;
        std::function<CPoint()> at;           // where the text tool is clicked
        std::function<void(CDrawTextTool&)> edit;
        std::function<const CDrawObj*()> edited;  // the figure hidden by the edit (null: a new box)
        std::u16string text;                  // the edited figure's text in the copy (empty: left out)
    };
    const std::vector<Case> cases = {
        {"a new text box", [&] { return ToClient(600, 120); }, [&](CDrawTextTool&) { Type(u"新的 text"); },
         [] { return nullptr; }, u"新的 text"},
        {"a text box", [&] { return MiddleOf(m_box); },
         [&](CDrawTextTool&) {
             EXPECT_TRUE(m_view->OnKeyDown(WXK_END, 0));
             Type(u"ed");
             EXPECT_TRUE(m_view->OnKeyDown(WXK_RETURN, 0));
             Type(u"2");
         },
         [&] { return m_box; }, u"boxed\n2"},
        {"a rectangle's text", [&] { return MiddleOf(m_labelled); },
         [&](CDrawTextTool&) {
             EXPECT_TRUE(m_view->OnKeyDown(WXK_END, kKeyControl));
             Type(u" 3");
         },
         [&] { return m_labelled; }, u"one\ntwo 3"},
        {"a text box emptied", [&] { return MiddleOf(m_box); },
         [&](CDrawTextTool& tool) {
             EXPECT_TRUE(m_view->OnKeyDown(WXK_HOME, kKeyControl));
             for (int i = 0; i < 4 && tool.m_nEditState != CDrawTextTool::kEmptied; ++i)
                 EXPECT_TRUE(m_view->OnKeyDown(WXK_DELETE, kKeyControl));
             ASSERT_EQ(tool.m_nEditState, CDrawTextTool::kEmptied);
         },
         [&] { return m_box; }, u""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const GUID nudgedGuid = m_rects[i]->m_guid;
        const float unmoved = m_rects[i]->GetPosition().X;
        Nudge(m_rects[i]);
        const float moved = Layer()->FindByGuid(nudgedGuid)->GetPosition().X;
        EXPECT_NE(moved, unmoved);
        ASSERT_TRUE(m_view->SelectToolCommand(ViewCmd::kToolText));
        Click(c.at());
        CDrawTextTool* tool = m_view->GetTextTool();
        ASSERT_TRUE(tool && tool->IsEditing());
        c.edit(*tool);
        const CDrawObj* edited = c.edited();
        const GUID guid = edited ? edited->m_guid : GUID{};
        if (edited) {
            ASSERT_EQ(edited->m_bVisible, 0);
        }
        const EditSeen before = Seen(*tool, *Layer());

        EXPECT_TRUE(m_view->OnAutosaveTimer());
        const std::vector<uint8_t> copy = EntryContent();
        ASSERT_FALSE(copy.empty());
        // The drawing as the user sees it: the edit open as it was, its figure hidden, no step taken.
        ASSERT_EQ(m_view->GetTextTool(), tool);
        EXPECT_TRUE(Seen(*tool, *Layer()) == before);

        // The copy: the nudge, and the edited figure shown with the text typed so far.
        auto restored = Load(copy);
        const CObjList& figures = restored->GetCurrentLayer()->m_lstMembers;
        ASSERT_EQ(figures.size(), Layer()->m_lstMembers.size() + (edited ? 0 : 1) - (c.text.empty() ? 1 : 0));
        const auto nudged = std::find_if(figures.begin(), figures.end(), [&](const CDrawObj* f) { return f->m_guid == nudgedGuid; });
        ASSERT_NE(nudged, figures.end());
        EXPECT_EQ((*nudged)->GetPosition().X, moved);
        const auto found = std::find_if(figures.begin(), figures.end(), [&](const CDrawObj* f) {
            return edited ? f->m_guid == guid : f == figures.back();
        });
        if (c.text.empty()) {
            EXPECT_EQ(found, figures.end());
        } else {
            ASSERT_NE(found, figures.end());
            EXPECT_EQ((*found)->m_bVisible, 1);
            EXPECT_EQ(TextOf(*found), c.text);
        }

        // Committed now, the drawing saves what the copy holds.
        m_view->FinishTextEdit();
        EXPECT_EQ(copy, m_doc->StoreDrawing());
        if (edited == m_box) m_box = dynamic_cast<CDrawText*>(Layer()->FindByGuid(guid));
        if (edited == m_labelled) m_labelled = dynamic_cast<CDrawRect*>(Layer()->FindByGuid(guid));
    }
}

// Through a long edit: what is typed is a change of the drawing, so the next tick writes the copy
// with it; ticks with nothing typed meanwhile, or only the caret moved, write nothing more. Typing
// makes a drawing marked saved modified. The new text box keeps one GUID from copy to copy and in its
// commit.
TEST_F(TextEditCopyTest, EveryTickAfterTypingWritesTheTextTypedSoFar) {
    ASSERT_TRUE(m_view->SelectToolCommand(ViewCmd::kToolText));
    Click(ToClient(600, 120));
    ASSERT_TRUE(m_view->GetTextTool()->IsEditing());
    EXPECT_TRUE(m_view->OnAutosaveTimer());  // the drawing as the press left it (modified by it)
    std::vector<uint8_t> last = EntryContent();
    for (const std::u16string typed : {u"a", u"b", u"cd"}) {
        SCOPED_TRACE(TextCodec::Utf16ToUtf8(typed));
        EXPECT_FALSE(m_view->OnAutosaveTimer());
        m_doc->Modify(false);
        Type(typed);
        EXPECT_TRUE(m_view->OnAutosaveTimer());
        EXPECT_TRUE(m_doc->IsModified());
        const std::vector<uint8_t> copy = EntryContent();
        EXPECT_NE(copy, last);
        last = copy;
        EXPECT_FALSE(m_view->OnAutosaveTimer());
        EXPECT_TRUE(m_view->OnKeyDown(WXK_LEFT, 0));
        EXPECT_FALSE(m_view->OnAutosaveTimer());
        EXPECT_TRUE(m_view->OnKeyDown(WXK_END, 0));
    }
    EXPECT_EQ(EntryContent(), last);
    EXPECT_EQ(m_view->GetTextTool()->m_arrLines, std::vector<std::u16string>{u"abcd"});
    m_view->FinishTextEdit();
    EXPECT_EQ(last, m_doc->StoreDrawing());
}

namespace {

// A figure that tells on which thread it was deleted.
class WatchedRect : public CDrawRect {
public:
    WatchedRect(CDrawObj* owner, std::thread::id* deletedOn) : CDrawRect(owner), m_deletedOn(deletedOn) {}
    ~WatchedRect() override { *m_deletedOn = std::this_thread::get_id(); }

private:
    std::thread::id* m_deletedOn;
};

}  // namespace

// The figures a copy holds of its own (in place of a layer's figure, on its top) are stored in their
// places, and are deleted on the window's thread once the copy has ended, not by the writer's thread
// that drops it; a figure left out is not stored.
TEST_F(TextEditCopyTest, ACopysOwnFiguresAreStoredInPlaceAndDeletedOnTheWindowsThread) {
    CCanvas* layer = Layer();
    std::thread::id replacedOn, addedOn;
    std::vector<CDrawingSnapshot::Substitute> substitutes(3);
    // The labelled rectangle's new version, a figure on top, and the first rectangle left out.
    auto* version = new WatchedRect(layer, &replacedOn);
    version->CreateRect(Gdiplus::RectF(100, 150, 200, 90));
    version->m_guid = m_labelled->m_guid;
    version->RecalcPath();
    version->m_bPlaced = 1;
    substitutes[0] = {layer, m_labelled, std::unique_ptr<CDrawObj>(version)};
    auto* added = new WatchedRect(layer, &addedOn);
    added->CreateRect(Gdiplus::RectF(700, 700, 10, 10));
    added->RecalcPath();
    added->m_bPlaced = 1;
    const GUID addedGuid = added->m_guid;
    substitutes[1] = {layer, nullptr, std::unique_ptr<CDrawObj>(added)};
    substitutes[2] = {layer, m_rects[0], nullptr};
    std::shared_ptr<CDrawingSnapshot> snapshot = CDrawingSnapshot::Take(*m_doc, std::move(substitutes));

    CArchive ar;
    bool stored = false;
    std::thread writer([&, s = std::move(snapshot)]() mutable {
        stored = s->Store(ar);
        s.reset();
    });
    writer.join();
    ASSERT_TRUE(stored);
    EXPECT_EQ(replacedOn, std::thread::id());
    EXPECT_EQ(addedOn, std::thread::id());
    EXPECT_EQ(CDrawingSnapshot::KeptFigureCount(), 2u);
    CDrawingSnapshot::FreeKeptFigures();
    EXPECT_EQ(replacedOn, std::this_thread::get_id());
    EXPECT_EQ(addedOn, std::this_thread::get_id());

    // The same change made in the layer saves the same bytes.
    const std::vector<uint8_t> copy = ar.TakeBuffer();
    auto* replacement = new CDrawRect(layer);
    replacement->CreateRect(Gdiplus::RectF(100, 150, 200, 90));
    replacement->m_guid = m_labelled->m_guid;
    auto* top = new CDrawRect(layer);
    top->CreateRect(Gdiplus::RectF(700, 700, 10, 10));
    top->m_guid = addedGuid;
    layer->AddObjects({replacement, top}, "x");
    layer->DeleteObjectById(m_rects[0]->m_guid, 1);
    EXPECT_EQ(copy, m_doc->StoreDrawing());
}

// Text typed into a figure of every kind (the figure's own text; a text box's lines): the copy taken
// during the edit is what a save writes once the edit is committed.
TEST_F(TextEditCopyTest, TheTextOfAFigureOfEveryKindIsCopiedAsItsCommitWouldLeaveIt) {
    EveryKind::Draw(*m_view);
    m_view->SetSnapToGrid(false);  // the press where it is given
    const CObjList figures = Layer()->m_lstMembers;
    int opened = 0;
    for (const CDrawObj* figure : figures) {
        const GUID guid = figure->m_guid;
        SCOPED_TRACE(figure->GetName());
        ASSERT_TRUE(m_view->SelectToolCommand(ViewCmd::kToolText));
        CDrawTextTool* tool = m_view->GetTextTool();
        const CDrawObj* now = Layer()->FindByGuid(guid);
        // A press where the layer finds the figure opens its text.
        std::vector<Gdiplus::PointF> points = now->GetOutlinePoints();
        const Gdiplus::RectF b = now->GetWorldBounds();
        for (int i = 0; i <= 16; ++i)
            for (int j = 0; j <= 16; ++j) points.emplace_back(b.X + b.Width * float(i) / 16, b.Y + b.Height * float(j) / 16);
        const auto at = std::find_if(points.begin(), points.end(), [&](const Gdiplus::PointF& p) {
            return Layer()->HitTestObject(Gdiplus::PointF(std::lround(p.X), std::lround(p.Y))) == now;
        });
        if (at == points.end()) continue;  // (a symbol of a font not installed: nothing to press)
        Click(ToClient(int(std::lround(at->X)), int(std::lround(at->Y))));
        if (tool->m_pEditedShape != now && tool->m_pEditedText != now) {
            ADD_FAILURE() << "the press did not open the text of " << figure->GetName();
            m_view->FinishTextEdit();
            continue;
        }
        ++opened;
        Type(u"字x");
        m_doc->Modify(true);
        EXPECT_TRUE(m_view->OnAutosaveTimer());
        const std::vector<uint8_t> copy = EntryContent();
        EXPECT_EQ(now->m_bVisible, 0);
        m_view->FinishTextEdit();
        EXPECT_EQ(copy, m_doc->StoreDrawing());
    }
    EXPECT_GT(opened, 40);
    std::printf("texts opened: %d of %zu figures\n", opened, figures.size());
}
