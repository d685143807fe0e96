// The text tool on a fake view, with a measurer of fixed character widths: every character 10 units
// wide and 20 high.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "../model/DrawDocTestUtil.h"
#include "FakeToolView.h"
#include "editor/model/Canvas.h"
#include "editor/shapes/closed/DrawEllipse.h"
#include "editor/shapes/text/DrawText.h"
#include "editor/shapes/text/TextMeasure.h"
#include "editor/view/TextTool.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using Gdiplus::SizeF;
using Lines = std::vector<std::u16string>;

namespace {

SizeF FixedWidth(const std::u16string& line, const TextMeasure::Font&) { return SizeF(10.0f * float(line.size()), 20.0f); }

// Sends one UTF-16 unit per OnChar call without joining surrogate pairs, so test texts must keep
// to characters that fit in one unit.
void Type(CDrawTextTool& tool, const std::u16string& text) {
    for (char16_t c : text) tool.OnChar(char32_t(c));
}

// The front of the list is the step that Undo would take back next. With no steps the result is an
// empty string, so a comparison with a title fails instead of reading an empty list.
std::string FrontTitle(const CCanvas& layer) {
    std::list<std::string> names;
    layer.GetUndoNames(names);
    return names.empty() ? "" : names.front();
}

// Members are destroyed in reverse order, so the tool goes before the view, the layer and the
// measurer. That order matters because destroying the tool while an edit is open still commits the
// text into the layer.
class TextToolTest : public ::testing::Test {
protected:
    TextMeasure::ScopedMeasurer fixed{FixedWidth};
    CCanvas layer;
    FakeToolView view{&layer};
    std::unique_ptr<CDrawTextTool> tool = std::make_unique<CDrawTextTool>(4, &layer);
    Gesture gesture{view, *tool};

    // A text box of 'lines' committed at (50, 40) through the tool itself.
    CDrawText* TypedBox(const std::u16string& text) {
        // The first press opens the edit and the press far outside ends it. That second press
        // opens no new edit, so the caller starts with the tool idle and needs another click to
        // edit the box.
        gesture.Click(50, 40);
        Type(*tool, text);
        gesture.Click(500, 400);
        // Null if the newest member is not a text box, so callers assert on the result before
        // using it.
        return dynamic_cast<CDrawText*>(layer.m_lstMembers.back());
    }
};

}  // namespace

// Puts text and caret straight into the tool's fields, sends one key and compares all three fields
// afterwards. Rows can be added or reordered freely, since nothing carries over from the row
// before.
TEST_F(TextToolTest, TheKeyTableMovesAndEditsAtTheCaret) {
    // Lines and columns count from 0, and a column is the number of UTF-16 units before the caret.
    // In "ab", column 2 is therefore the end of the line.
    struct Case {
        Lines lines;
        int line, col;
        unsigned key;
        bool ctrl;
        Lines after;
        int afterLine, afterCol;
    };
    // With Ctrl the caret moves by runs of like characters. From the end of "abc def" it stops at
    // 4, before "def", then at 3, since the space is a run of its own, then at 0. A Chinese
    // character is a run by itself, so Ctrl+Right in "中文x" moves only to 1, while the two commas
    // of ",, a" are passed together.
    const Case cases[] = {
        // word runs of "abc def"
        {{u"abc def"}, 0, 7, kVkLeft, true, {u"abc def"}, 0, 4},
        {{u"abc def"}, 0, 4, kVkLeft, true, {u"abc def"}, 0, 3},
        {{u"abc def"}, 0, 3, kVkLeft, true, {u"abc def"}, 0, 0},
        {{u"abc def"}, 0, 0, kVkRight, true, {u"abc def"}, 0, 3},
        {{u",, a"}, 0, 0, kVkRight, true, {u",, a"}, 0, 2},
        {{u"中文x"}, 0, 0, kVkRight, true, {u"中文x"}, 0, 1},
        {{u"abc def"}, 0, 7, kVkBack, true, {u"abc "}, 0, 4},
        {{u"abc def"}, 0, 0, kVkDelete, true, {u" def"}, 0, 0},
        {{u"中文x"}, 0, 0, kVkDelete, true, {u"文x"}, 0, 0},
        // joins
        {{u"ab", u"cd"}, 1, 0, kVkBack, false, {u"abcd"}, 0, 2},
        {{u"ab", u"cd"}, 0, 2, kVkDelete, false, {u"abcd"}, 0, 2},
        {{u"ab", u"cd"}, 0, 0, kVkBack, false, {u"ab", u"cd"}, 0, 0},
        {{u"ab", u"cd"}, 1, 2, kVkDelete, false, {u"ab", u"cd"}, 1, 2},
        // line breaks
        {{u"ab"}, 0, 2, kVkReturn, false, {u"ab", u""}, 1, 0},
        {{u"ab"}, 0, 0, kVkReturn, false, {u"", u"ab"}, 1, 0},
        {{u"abcd"}, 0, 1, kVkReturn, false, {u"a", u"bcd"}, 1, 0},
        // moves
        {{u"ab", u"cd"}, 1, 1, kVkHome, false, {u"ab", u"cd"}, 1, 0},
        {{u"ab", u"cd"}, 1, 1, kVkHome, true, {u"ab", u"cd"}, 0, 0},
        {{u"ab", u"cd"}, 0, 1, kVkEnd, false, {u"ab", u"cd"}, 0, 2},
        {{u"ab", u"cd"}, 0, 1, kVkEnd, true, {u"ab", u"cd"}, 1, 2},
        {{u"ab", u"cd"}, 1, 0, kVkLeft, false, {u"ab", u"cd"}, 0, 2},
        {{u"ab", u"cd"}, 0, 2, kVkRight, false, {u"ab", u"cd"}, 1, 0},
        {{u"ab", u"cd"}, 1, 2, kVkRight, false, {u"ab", u"cd"}, 1, 2},
        {{u"ab", u"cd"}, 0, 1, kVkDown, false, {u"ab", u"cd"}, 1, 1},
        {{u"ab", u"cd"}, 1, 1, kVkUp, false, {u"ab", u"cd"}, 0, 1},
        {{u"ab", u"cd"}, 0, 1, kVkUp, false, {u"ab", u"cd"}, 0, 1},
        {{u"ab", u"cd"}, 1, 1, kVkDown, false, {u"ab", u"cd"}, 1, 1},
    };
    // Keys act only on an open edit, so one is opened here and shared by all the rows.
    gesture.Click(0, 0);
    ASSERT_TRUE(tool->IsEditing());
    for (const Case& c : cases) {
        tool->m_arrLines = c.lines;
        tool->m_nCaretLine = c.line;
        tool->m_nCaretCol = c.col;
        // The key counts as taken even where it changes nothing, such as Backspace at the very
        // start or Down on the last line.
        EXPECT_TRUE(tool->OnKeyDown(c.key, c.ctrl));
        SCOPED_TRACE(testing::Message() << "key " << c.key << " ctrl " << c.ctrl << " at " << c.line << "," << c.col);
        EXPECT_EQ(tool->m_arrLines, c.after);
        EXPECT_EQ(tool->m_nCaretLine, c.afterLine);
        EXPECT_EQ(tool->m_nCaretCol, c.afterCol);
    }
    EXPECT_FALSE(tool->OnKeyDown('A', false));  // other keys become characters
}

// A carriage return with its line feed is one break, and either of them alone is a break too.
TEST_F(TextToolTest, PastedLineBreaksOfEveryKindBreakTheLine) {
    gesture.Click(0, 0);
    EXPECT_TRUE(tool->PasteText(u"a\r\nb"));
    EXPECT_EQ(tool->m_arrLines, (Lines{u"a", u"b"}));
    EXPECT_EQ(tool->m_nCaretLine, 1);
    EXPECT_EQ(tool->m_nCaretCol, 1);
    // The caret stands after "b". The carriage return starts a line for "c", and the line feed
    // after it leaves an empty last line holding the caret.
    EXPECT_TRUE(tool->PasteText(u"\rc\n"));
    EXPECT_EQ(tool->m_arrLines, (Lines{u"a", u"b", u"c", u""}));
    // The text ends at the null character: "xy" goes in, the "z" does not, and the result counts
    // the 2 characters inserted.
    EXPECT_EQ(tool->InsertText(u"xy\0z"), 2u);
    EXPECT_EQ(tool->m_arrLines.back(), u"xy");
}

// Characters, inserted text, pastes and Return must not open an edit by themselves. PasteText
// reports false, which tells the caller that the text was not taken.
TEST_F(TextToolTest, InputWithoutAnOpenEditIsIgnored) {
    tool->OnChar('x');
    EXPECT_EQ(tool->InsertText(u"yz"), 0u);
    EXPECT_FALSE(tool->PasteText(u"pasted"));
    tool->OnKeyDown(kVkReturn, false);
    EXPECT_TRUE(tool->m_arrLines.empty());
    EXPECT_FALSE(tool->IsEditing());
    EXPECT_TRUE(layer.m_lstMembers.empty());
}

TEST_F(TextToolTest, ANewTextIsOneStepAddingABox) {
    gesture.Click(50, 40);
    EXPECT_TRUE(view.caretTimer);
    // Taken before the toggle, so the comparison below shows that blinking the caret asks for a
    // repaint of its own.
    const int repaints = view.fullRepaints;
    tool->ToggleCaret();
    EXPECT_EQ(tool->m_bCaretOn, 1);
    EXPECT_GT(view.fullRepaints, repaints);

    Type(*tool, u"创建图元 text");
    gesture.Click(500, 400);
    EXPECT_FALSE(tool->IsEditing());
    EXPECT_FALSE(view.caretTimer);
    ASSERT_EQ(layer.m_lstMembers.size(), 1u);
    auto* box = dynamic_cast<CDrawText*>(layer.m_lstMembers.front());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_arrLines, Lines{u"创建图元 text"});
    EXPECT_TRUE(box->GetPosition().Equals(RectF(5, 30, 90, 20)));  // centred on the press, its middle there
    EXPECT_EQ(box->m_bVisible, 1);
    EXPECT_EQ(FrontTitle(layer), "添加图形");
    EXPECT_TRUE(layer.m_lstSelection.empty());

    // The press that ended the edit opened none; the next one does.
    gesture.Click(500, 400);
    EXPECT_TRUE(tool->IsEditing());

    // A single undo empties the layer, so adding the box and filling in its text are one step. The
    // call goes straight to the layer and the edit opened just before has no text in it.
    layer.Undo();
    EXPECT_TRUE(layer.m_lstMembers.empty());
}

// Committing an edit puts a new object in the old one's place under the same GUID. The old object
// is kept for undo, which is why the box pointer may still be used after the commit.
TEST_F(TextToolTest, AnEditReplacesTheBoxInPlaceAndUndoShowsTheOldText) {
    CDrawText* box = TypedBox(u"ab");
    ASSERT_NE(box, nullptr);
    const GUID guid = box->m_guid;

    // "ab" covers x from 40 to 60 and y from 30 to 50, so this press hits the box and opens it
    // instead of starting a new text.
    gesture.Click(50, 40);
    ASSERT_TRUE(tool->IsEditing());
    // The original is hidden while its text is open, so that it is not drawn beneath the text
    // being edited.
    EXPECT_EQ(box->m_bVisible, 0);
    EXPECT_EQ(tool->m_arrLines, Lines{u"ab"});
    // The press set the caret by its position in the text, so End is needed to make "c" land after
    // "ab".
    tool->OnKeyDown(kVkEnd, false);
    Type(*tool, u"c");
    gesture.Click(500, 400);

    ASSERT_EQ(layer.m_lstMembers.size(), 1u);
    auto* edited = dynamic_cast<CDrawText*>(layer.m_lstMembers.front());
    ASSERT_NE(edited, nullptr);
    EXPECT_NE(edited, box);
    EXPECT_EQ(edited->m_guid, guid);
    EXPECT_EQ(edited->m_arrLines, Lines{u"abc"});
    EXPECT_EQ(edited->m_bVisible, 1);
    EXPECT_EQ(FrontTitle(layer), "修改文本图形");
    EXPECT_EQ(tool->m_pEditedText, nullptr);
    EXPECT_EQ(tool->m_pTextCopy, nullptr);

    layer.Undo();
    ASSERT_EQ(layer.m_lstMembers.size(), 1u);
    // Undo brings back the very same object, not a copy of it, and it must be visible again
    // although it was hidden when the edit began.
    EXPECT_EQ(layer.m_lstMembers.front(), box);
    EXPECT_EQ(box->m_arrLines, Lines{u"ab"});
    EXPECT_EQ(box->m_bVisible, 1);
}

// Text inside a shape is split at line feeds and joined again on commit. Blank lines, including
// the one after a final line feed, must survive that round trip.
TEST_F(TextToolTest, AShapesTextKeepsItsBlankLines) {
    auto* ellipse = new CDrawEllipse(&layer);
    ellipse->SetBoundRect(RectF(0, 0, 200, 100));
    ellipse->RecalcPath();
    ellipse->SetTextString("a\n\nb\n");
    layer.AddObjects({ellipse}, "创建图元");

    gesture.Click(100, 50);
    ASSERT_TRUE(tool->IsEditing());
    EXPECT_EQ(tool->m_bShapeText, 1);
    EXPECT_EQ(ellipse->m_bVisible, 0);
    // Three line feeds give four lines, the last one empty. If it were dropped, the committed text
    // would lose its final line feed.
    EXPECT_EQ(tool->m_arrLines, (Lines{u"a", u"", u"b", u""}));
    // Sets the caret after the "b" directly, so the result does not depend on where the press put
    // it.
    tool->m_nCaretLine = 2;
    tool->m_nCaretCol = 1;
    Type(*tool, u"x");
    gesture.Click(700, 500);

    ASSERT_EQ(layer.m_lstMembers.size(), 1u);
    CDrawObj* copy = layer.m_lstMembers.front();
    EXPECT_NE(copy, ellipse);
    EXPECT_EQ(copy->m_guid, ellipse->m_guid);
    EXPECT_EQ(copy->GetText(), "a\n\nbx\n");
    EXPECT_EQ(copy->m_bVisible, 1);
    // The replaced ellipse is now held only for undo, yet it must be visible already, or undoing
    // would bring back a hidden shape.
    EXPECT_EQ(ellipse->m_bVisible, 1);
    EXPECT_EQ(FrontTitle(layer), "修改文本图形");
}

TEST_F(TextToolTest, TheEditedObjectIsShownAgainOnEveryEnd) {
    // These name the ways a round ends. The kEmptied here is separate from
    // CDrawTextTool::kEmptied, which is a state of the tool.
    enum End { kCommit, kEmptied, kToolDestroyed, kViewClosed };
    for (End end : {kCommit, kEmptied, kToolDestroyed, kViewClosed}) {
        SCOPED_TRACE(int(end));
        CCanvas canvas;
        FakeToolView v(&canvas);
        // Held by pointer so that two of the cases can destroy the tool in the middle of the
        // round.
        auto t = std::make_unique<CDrawTextTool>(4, &canvas);
        Gesture g(v, *t);
        g.Click(50, 40);
        Type(*t, u"ab");
        g.Click(500, 400);
        auto* box = dynamic_cast<CDrawText*>(canvas.m_lstMembers.front());
        ASSERT_NE(box, nullptr);
        // Counted before the box is reopened, so a dropped edit can be shown to have added no
        // step.
        const size_t steps = canvas.m_lstUndoTitles.size();

        g.Click(50, 40);
        ASSERT_EQ(box->m_bVisible, 0);
        switch (end) {
        case kCommit:
            Type(*t, u"c");
            g.Click(500, 400);
            EXPECT_EQ(FrontTitle(canvas), "修改文本图形");
            break;
        case kEmptied:
            // Home comes first because Delete removes what follows the caret; two presses then
            // clear "ab". The edit stays open in the emptied state until the press outside removes
            // the box.
            t->OnKeyDown(kVkHome, false);
            t->OnKeyDown(kVkDelete, false);
            t->OnKeyDown(kVkDelete, false);
            EXPECT_EQ(t->m_nEditState, CDrawTextTool::kEmptied);
            g.Click(500, 400);
            EXPECT_TRUE(canvas.m_lstMembers.empty());
            // Checks only that the title begins with these words; whatever follows them is left
            // open.
            EXPECT_EQ(FrontTitle(canvas).rfind("删除图形", 0), 0u) << FrontTitle(canvas);
            canvas.Undo();
            ASSERT_EQ(canvas.m_lstMembers.size(), 1u);
            EXPECT_EQ(canvas.m_lstMembers.front(), box);
            break;
        case kToolDestroyed:
            Type(*t, u"c");
            // Destroying the tool while the view still has its window commits the text and stops
            // the caret timer.
            t.reset();
            EXPECT_EQ(FrontTitle(canvas), "修改文本图形");
            EXPECT_FALSE(v.caretTimer);
            break;
        case kViewClosed:
            Type(*t, u"c");
            // Without a window the destructor gives the edit up: no step is added and the original
            // stays in the layer.
            v.window = false;
            t.reset();
            EXPECT_EQ(canvas.m_lstUndoTitles.size(), steps);  // dropped
            EXPECT_EQ(canvas.m_lstMembers.front(), box);
            break;
        }
        EXPECT_EQ(box->m_bVisible, 1);
        // The tool is already gone in the two cases that destroy it.
        if (t) {
            EXPECT_EQ(t->m_pEditedText, nullptr);
            EXPECT_EQ(t->m_pTextCopy, nullptr);
            EXPECT_FALSE(t->IsEditing());
        }
    }
}

// An emptied edit is not finished. Ctrl+Delete removes "ab" as one run, and the next character
// returns the tool to normal editing, so the commit adds a box with "z".
TEST_F(TextToolTest, TypingAfterAnEmptyingDeleteGoesOnAsAnEdit) {
    gesture.Click(50, 40);
    Type(*tool, u"ab");
    tool->OnKeyDown(kVkHome, false);
    tool->OnKeyDown(kVkDelete, true);
    EXPECT_EQ(tool->m_nEditState, CDrawTextTool::kEmptied);
    Type(*tool, u"z");
    EXPECT_EQ(tool->m_nEditState, CDrawTextTool::kEditing);
    gesture.Click(500, 400);
    ASSERT_EQ(layer.m_lstMembers.size(), 1u);
    EXPECT_EQ(dynamic_cast<CDrawText*>(layer.m_lstMembers.front())->m_arrLines, Lines{u"z"});
}

// A new text emptied again leaves neither an object nor an undo step, so Undo never meets a step
// that did nothing.
TEST_F(TextToolTest, AnEmptyNewTextAddsNothing) {
    gesture.Click(50, 40);
    Type(*tool, u"a");
    tool->OnKeyDown(kVkBack, false);
    gesture.Click(500, 400);
    EXPECT_TRUE(layer.m_lstMembers.empty());
    EXPECT_TRUE(layer.m_lstUndoTitles.empty());
}

// The caret goes after the character under the press, not to the nearest gap. At x = 31 the press
// is 1 unit into the first character, yet the column is 1; at 69 it is over the fourth, giving 4.
TEST_F(TextToolTest, APressInsideTheBoxMovesTheCaret) {
    gesture.Click(50, 40);
    Type(*tool, u"abcd");  // line (30, 30) to (70, 50)
    gesture.Click(31, 35);
    EXPECT_TRUE(tool->IsEditing());
    EXPECT_EQ(tool->m_nCaretCol, 1);  // over the first character: after it
    gesture.Click(69, 45);
    EXPECT_EQ(tool->m_nCaretCol, 4);
}

// Typed in Chinese, saved in a drawing file and opened again.
class TextToolFileTest : public DocTest {};

TEST_F(TextToolFileTest, ChineseTextIsSavedAndOpenedEqual) {
    auto doc = NewDoc();
    CCanvas* layer = doc->GetCurrentLayer();
    FakeToolView view(layer);
    {
        CDrawTextTool tool(4, layer);
        Gesture g(view, tool);
        g.Click(0, 0);
        Type(tool, u"创建图元 text");
        tool.OnKeyDown(kVkReturn, false);
        Type(tool, u"第二行");
        // Ends the edit while the tool still exists, so the box is in the layer before the block
        // closes.
        g.Click(600, 500);
    }
    ASSERT_EQ(layer->m_lstMembers.size(), 1u);
    const auto* box = dynamic_cast<CDrawText*>(layer->m_lstMembers.front());
    ASSERT_NE(box, nullptr);
    const std::string path = Path("text.vec");
    ASSERT_TRUE(doc->OnSaveDocument(path));

    auto loaded = std::make_unique<CDrawDoc>();
    ASSERT_TRUE(loaded->OnOpenDocument(path));
    ASSERT_EQ(loaded->GetCurrentLayer()->m_lstMembers.size(), 1u);
    const auto* back = dynamic_cast<CDrawText*>(loaded->GetCurrentLayer()->m_lstMembers.front());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_arrLines, (Lines{u"创建图元 text", u"第二行"}));
    EXPECT_EQ(back->m_guid, box->m_guid);
    const RectF a = box->GetPosition(), b = back->GetPosition();
    // Compares the horizontal centre and the top edge, within 1 unit, and leaves the box's width
    // unchecked.
    EXPECT_NEAR(a.X + a.Width / 2, b.X + b.Width / 2, 1.0f);
    EXPECT_NEAR(a.Y, b.Y, 1.0f);
}
