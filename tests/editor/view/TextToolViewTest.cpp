// The text tool inside the drawing view: keys, characters, the Delete and undo commands and the end
// of the view reach it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <wx/defs.h>

#include "ViewTestUtil.h"
#include "editor/model/DrawDoc.h"
#include "editor/shapes/text/DrawText.h"
#include "editor/view/FormatCommands.h"
#include "editor/view/TextTool.h"
#include "editor/view/ViewCommands.h"

namespace {

class TextToolViewTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_view->OnActivateView(true, m_view, m_view);
        ASSERT_TRUE(m_view->SelectToolCommand(ViewCmd::kToolText));
        ASSERT_NE(m_view->GetTextTool(), nullptr);
    }
    void Click(int x, int y) {
        m_view->OnLButtonDown(kMouseLeftButton, CPoint(x, y));
        m_view->OnLButtonUp(0, CPoint(x, y));
    }
    void Type(const std::u16string& text) {
        for (char16_t c : text) EXPECT_TRUE(m_view->OnChar(int(c)));
    }
    std::u16string FirstLine() const {
        const auto* box = dynamic_cast<const CDrawText*>(Layer()->m_lstMembers.front());
        return box && !box->m_arrLines.empty() ? box->m_arrLines.front() : u"";
    }
};

}  // namespace

TEST_F(TextToolViewTest, KeysAndCharactersReachTheOpenEdit) {
    EXPECT_FALSE(m_view->OnChar('a'));  // no edit yet: not taken
    Click(300, 200);
    CDrawTextTool* tool = m_view->GetTextTool();
    ASSERT_TRUE(tool->IsEditing());
    Type(u"ab 中文");
    EXPECT_FALSE(m_view->OnChar(26));  // Ctrl+Z's character is left to the shortcuts
    EXPECT_TRUE(m_view->OnKeyDown(WXK_LEFT, 0));
    EXPECT_TRUE(m_view->OnKeyDown(WXK_BACK, kKeyControl));
    EXPECT_FALSE(m_view->OnKeyDown('Q', 0));
    EXPECT_EQ(tool->m_arrLines, std::vector<std::u16string>{u"ab 文"});
    // The Delete command deletes in the text while an edit is open.
    wxCommandEvent del(wxEVT_MENU, ViewCmd::kEditClear);
    m_view->ProcessEvent(del);
    EXPECT_EQ(tool->m_arrLines, std::vector<std::u16string>{u"ab "});
    EXPECT_TRUE(Layer()->m_lstMembers.empty());
}

TEST_F(TextToolViewTest, UndoCommitsTheOpenEditFirst) {
    Click(300, 200);
    Type(u"one");
    m_view->OnEditUndo();
    EXPECT_FALSE(m_view->GetTextTool()->IsEditing());
    EXPECT_TRUE(Layer()->m_lstMembers.empty());
    m_view->OnEditRedo();
    ASSERT_EQ(Layer()->m_lstMembers.size(), 1u);
    EXPECT_EQ(FirstLine(), u"one");
}

TEST_F(TextToolViewTest, AnotherToolOrTheViewsEndCommitsTheEdit) {
    Click(300, 200);
    Type(u"tool");
    ASSERT_TRUE(m_view->SelectToolCommand(ViewCmd::kToolSelect));
    ASSERT_EQ(Layer()->m_lstMembers.size(), 1u);
    EXPECT_EQ(FirstLine(), u"tool");
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "添加图形");

    ASSERT_TRUE(m_view->SelectToolCommand(ViewCmd::kToolText));
    Click(100, 100);
    Type(u"closing");
    m_view->FinishTextEdit();  // what closing the view does before the drawing is asked to save
    EXPECT_EQ(Layer()->m_lstMembers.size(), 2u);
    EXPECT_FALSE(m_view->GetTextTool()->IsEditing());
}

TEST_F(TextToolViewTest, PlainTextIsPastedAsATextBoxCentredOnThePoint) {
    ASSERT_TRUE(m_view->SelectToolCommand(ViewCmd::kToolSelect));
    EXPECT_FALSE(m_view->PasteTextObject(u"", Gdiplus::PointF(0, 0)));
    ASSERT_TRUE(m_view->PasteTextObject(u"first line\r\nsecond\n", Gdiplus::PointF(100, 50)));
    ASSERT_EQ(Layer()->m_lstMembers.size(), 1u);
    const auto* box = dynamic_cast<const CDrawText*>(Layer()->m_lstMembers.front());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_arrLines, (std::vector<std::u16string>{u"first line", u"second"}));
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "添加图形");  // the layer's title of every addition
    const Gdiplus::RectF r = box->GetPosition();
    EXPECT_NEAR(r.X + r.Width / 2, 100, 1.0f);
    EXPECT_NEAR(r.Y, 50 - box->m_pLineSizes[0].Height / 2, 1.0f);
}

TEST_F(TextToolViewTest, DroppedTextGoesIntoTheOpenEditOrBecomesABox) {
    EXPECT_TRUE(m_view->DropText(u"dropped", CPoint(200, 200)));
    EXPECT_EQ(FirstLine(), u"dropped");
    Click(300, 300);
    EXPECT_TRUE(m_view->DropText(u"a\nb", CPoint(0, 0)));
    EXPECT_EQ(m_view->GetTextTool()->m_arrLines, (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(Layer()->m_lstMembers.size(), 1u);
}

TEST_F(TextToolViewTest, SavingOrAutosavingNeverWritesTheEditedFigureHidden) {
    Click(300, 200);
    Type(u"keep");
    ASSERT_TRUE(m_view->SelectToolCommand(ViewCmd::kToolSelect));
    ASSERT_TRUE(m_view->SelectToolCommand(ViewCmd::kToolText));
    ASSERT_EQ(Layer()->m_lstMembers.size(), 1u);
    CDrawObj* box = Layer()->m_lstMembers.front();
    const Gdiplus::RectF r = box->GetPosition();
    CRect client(int(r.X), int(r.Y), int(r.X + r.Width), int(r.Y + r.Height));
    m_view->DocToClient(client);
    client.NormalizeRect();
    Click((client.left + client.right) / 2, (client.top + client.bottom) / 2);  // opens the box, hidden meanwhile
    ASSERT_TRUE(m_view->GetTextTool()->IsEditing());
    ASSERT_EQ(box->m_bVisible, 0);
    Type(u"!");

    // The recovery copy is written while the edit is open, the box in it shown as the edit would
    // commit it (TextEditCopyTest.cpp); the edit goes on, the box hidden in the drawing.
    m_doc->Modify(true);
    EXPECT_TRUE(m_view->OnAutosaveTimer());
    EXPECT_TRUE(m_view->GetTextTool()->IsEditing());
    EXPECT_EQ(box->m_bVisible, 0);

    // A save puts the edit into the drawing first.
    const std::string path = ::testing::TempDir() + "/text-edit-saved.vec";
    ASSERT_TRUE(m_doc->OnSaveDocument(wxString::FromUTF8(path)));
    EXPECT_FALSE(m_view->GetTextTool()->IsEditing());
    CDrawDoc reopened;
    std::string message;
    ASSERT_TRUE(reopened.LoadDrawingFile(path, message)) << message;
    ASSERT_EQ(reopened.GetCurrentLayer()->m_lstMembers.size(), 1u);
    const auto* saved = dynamic_cast<const CDrawText*>(reopened.GetCurrentLayer()->m_lstMembers.front());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_bVisible, 1);
    ASSERT_FALSE(saved->m_arrLines.empty());
    EXPECT_EQ(saved->m_arrLines.front().size(), 5u);  // "keep" with the "!" typed where the click put the caret
    EXPECT_NE(saved->m_arrLines.front().find(u'!'), std::u16string::npos);
    std::remove(path.c_str());
}

namespace {

// The format bar as the view reads it: one face and one size.
class FixedFormatControls : public FormatCommands::IFormatControls {
public:
    bool GetFontDesc(FormatCommands::FontDesc& font) override { font.face = face; return true; }
    bool GetFontSizeTwips(int& value) override { value = twips; return true; }
    int GetFontSizeTwipsLast() override { return twips; }
    void RebuildFontSizes(const std::string&, int) override {}
    bool GetColorByCommand(int, COLORREF&) override { return false; }
    std::string face = "Serif";
    int twips = 480;
};

}  // namespace

TEST_F(TextToolViewTest, FontCommandsGoToTheTextToolWhileItIsTheTool) {
    FixedFormatControls controls;
    FormatCommands::SetFormatControls(&controls);
    Click(300, 200);
    Type(u"abc");
    const size_t undoSteps = Layer()->m_lstUndoTitles.size();
    wxCommandEvent face(wxEVT_MENU, ViewCmd::Cmd(32831)), size(wxEVT_MENU, ViewCmd::Cmd(32832));
    m_view->ProcessEvent(face);
    m_view->ProcessEvent(size);
    CDrawTextTool* tool = m_view->GetTextTool();
    EXPECT_EQ(tool->m_font.face, "Serif");
    EXPECT_EQ(tool->m_font.points, 24);
    EXPECT_TRUE(tool->IsEditing());
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), undoSteps);  // the figures and the layer are left alone
    FormatCommands::SetFormatControls(nullptr);
}
