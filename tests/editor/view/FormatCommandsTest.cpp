// The format bar's commands on a layer without a window: one undo step for every selected figure,
// the layer's own records when nothing is selected, the arrow table, the size rules, and the line
// width and colour as named properties.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RectAndLineTest.h"
#include "attributes/dialogs/ColorRules.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawPencil.h"
#include "editor/view/FormatCommands.h"
#include "editor/view/ObjectPropertyEdit.h"
#include "platform/Archive.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace FormatCommands;

namespace {

// Runs the format commands directly on the fixture's layer and its two figures, then reads the
// result from the figures, the undo titles and the selection. The usual path is to select, take
// each figure's record as bytes, apply a command, check it, undo once and compare the bytes again,
// so an undo that loses some other field of the record also fails. A command returns true when it
// made an undo step; with nothing selected it returns false and writes to the layer's own records.
// Figures are fetched again through At() after each command or undo instead of being held by
// pointer.
class FormatCommandsTest : public RectAndLineTest {
protected:
    // The newest step comes first, so the tests read front() as the title of the command just run
    // and size() as the step count.
    std::list<std::string> Steps() const {
        std::list<std::string> names;
        layer->GetUndoNames(names);
        return names;
    }
    // Adds to whatever is already selected, so clear the selection first when it may not be empty.
    // With both figures in, the selection list holds a single entry, the group around them, not
    // two.
    void SelectBoth() {
        layer->AddToSelection(At(0));
        layer->AddToSelection(At(1));
    }
};

}  // namespace

TEST_F(FormatCommandsTest, RecolouringTwoFiguresIsOneStepAndUndoRestoresBoth) {
    SelectBoth();
    // Taken after selecting, so the comparison at the end covers the colour command and its undo
    // alone.
    const std::vector<uint8_t> a = RecordOf(*At(0)), b = RecordOf(*At(1));
    const size_t steps = Steps().size();
    EXPECT_TRUE(ApplyLineColor(*layer, 0x000000FF));
    ASSERT_EQ(Steps().size(), steps + 1);
    EXPECT_EQ(Steps().front(), "线条颜色  多个图形");
    // A colour reference keeps red in the low byte, while the brush value keeps it in bits 16 to
    // 23. The same red is therefore 0x0000FF in the line colour and 0xFF0000 in the brush, once
    // the mask has dropped alpha. Both places must be updated.
    for (int i : {0, 1}) {
        EXPECT_EQ(ColorRefOf(At(i)->m_line->GetLineColor()), 0x000000FFu) << i;
        EXPECT_EQ(At(i)->m_line->m_Brush.GetFillColor().GetValue() & 0xFFFFFF, 0xFF0000u) << i;
    }
    // Still one selection group around the changed figures.
    ASSERT_EQ(layer->m_lstSelection.size(), 1u);
    EXPECT_EQ(layer->m_lstSelection.front()->m_nObjectKind, 3);
    layer->Undo();
    EXPECT_EQ(RecordOf(*At(0)), a);
    EXPECT_EQ(RecordOf(*At(1)), b);
}

TEST_F(FormatCommandsTest, EachCommandOnOneFigureIsOneStepWithItsTitle) {
    // run applies the command to the layer; changed then looks for the new value in a figure's
    // record.
    struct Case {
        const char* title;
        std::function<bool()> run;
        std::function<bool(const CDrawObj&)> changed;
    };
    // The rectangle is already 3 wide, and 32928 sets width 3, so the width row shows that
    // applying the present value still returns true and records a step.
    const Case cases[] = {
        {"字体", [&] { return ApplyFontName(*layer, {"WenQuanYi Micro Hei", 134, 2}); },
         [](const CDrawObj& o) { return o.GetFontName() == "WenQuanYi Micro Hei" && o.m_logFont->lfCharSet == 134; }},
        {"字体大小", [&] { return ApplyFontSize(*layer, 20); },
         [](const CDrawObj& o) { return o.m_text->GetTextFontSize() == 20; }},
        {"文本颜色", [&] { return ApplyTextColor(*layer, 0x00112233); },
         [](const CDrawObj& o) { return ColorRefOf(o.m_text->m_Brush.GetFillColor()) == 0x00112233u; }},
        {"线宽调整", [&] { return ApplyLineWidth(*layer, 32928); },
         [](const CDrawObj& o) { return o.m_line->GetLineWidth() == 3.0f; }},
        {"线条样式", [&] { return ApplyLineStyle(*layer, 32937); },
         [](const CDrawObj& o) { return o.m_line->GetLineStyle() == 2; }},
        {"箭头样式", [&] { return ApplyArrowStyle(*layer, 32950); },
         [](const CDrawObj& o) { return o.m_line->GetLineStartArrowStyle() == 1 && o.m_line->GetLineEndArrowStyle() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        layer->ClearSelection();
        layer->AddToSelection(At(0));
        // Each row undoes its own step before the next begins, so the rows do not build on one
        // another.
        const std::vector<uint8_t> before = RecordOf(*At(0));
        EXPECT_TRUE(c.run());
        EXPECT_EQ(Steps().front(), c.title);
        EXPECT_TRUE(c.changed(*At(0)));
        // A single selected figure is the selection entry itself, with no group around it, and
        // must still be so after the change.
        EXPECT_EQ(layer->m_lstSelection.front(), At(0));
        layer->Undo();
        EXPECT_EQ(RecordOf(*At(0)), before);
    }
}

// Every format bar setting on two figures: one step "<title>  多个图形" that changes both (a face name
// reaches the figures without the group's character set), the selection still one group, and the undo
// gives both back as they were.
TEST_F(FormatCommandsTest, EachCommandOnTwoFiguresIsOneStepThatChangesBoth) {
    struct Case {
        const char* title;
        std::function<bool()> run;
        std::function<bool(const CDrawObj&)> changed;
    };
    // Each value must differ from what both figures start with, because the loop asserts that
    // first. That is why the width row uses 32931, width 6, and not 32928, whose width 3 the
    // rectangle already has.
    const Case cases[] = {
        {"字体", [&] { return ApplyFontName(*layer, {"WenQuanYi Micro Hei", 134, 2}); },
         [](const CDrawObj& o) { return o.GetFontName() == "WenQuanYi Micro Hei"; }},
        {"字体大小", [&] { return ApplyFontSize(*layer, 20); },
         [](const CDrawObj& o) { return o.m_text->GetTextFontSize() == 20; }},
        {"文本颜色", [&] { return ApplyTextColor(*layer, 0x00112233); },
         [](const CDrawObj& o) { return ColorRefOf(o.m_text->m_Brush.GetFillColor()) == 0x00112233u; }},
        {"线条颜色", [&] { return ApplyLineColor(*layer, 0x00445566); },
         [](const CDrawObj& o) { return ColorRefOf(o.m_line->GetLineColor()) == 0x00445566u; }},
        {"填充颜色", [&] { return ApplyFillColor(*layer, 0x0000FF00); },  // both figures are filled
         [](const CDrawObj& o) { return o.m_fill->GetFillType() == 0 && (o.GetFillColorRef() & 0xFFFFFF) == 0x0000FF00u; }},
        {"线宽调整", [&] { return ApplyLineWidth(*layer, 32931); },
         [](const CDrawObj& o) { return o.m_line->GetLineWidth() == 6.0f; }},
        {"线条样式", [&] { return ApplyLineStyle(*layer, 32937); },
         [](const CDrawObj& o) { return o.m_line->GetLineStyle() == 2; }},
        {"箭头样式", [&] { return ApplyArrowStyle(*layer, 32956); },
         [](const CDrawObj& o) { return o.m_line->GetLineStartArrowStyle() == 3 && o.m_line->GetLineEndArrowStyle() == 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        layer->ClearSelection();
        SelectBoth();
        const std::vector<uint8_t> a = RecordOf(*At(0)), b = RecordOf(*At(1));
        // Without this check a row could pass on a value the figures had all along.
        ASSERT_FALSE(c.changed(*At(0)));
        ASSERT_FALSE(c.changed(*At(1)));
        // Counted after SelectBoth, so the one extra step expected below belongs to the command
        // and not to selecting.
        const size_t steps = Steps().size();
        EXPECT_TRUE(c.run());
        ASSERT_EQ(Steps().size(), steps + 1);
        EXPECT_EQ(Steps().front(), std::string(c.title) + "  多个图形");
        EXPECT_TRUE(c.changed(*At(0)));
        EXPECT_TRUE(c.changed(*At(1)));
        ASSERT_EQ(layer->m_lstSelection.size(), 1u);
        EXPECT_EQ(layer->m_lstSelection.front()->m_nObjectKind, 3);
        // One undo has to bring back both figures, since the pair was recorded as one step.
        layer->Undo();
        EXPECT_EQ(RecordOf(*At(0)), a);
        EXPECT_EQ(RecordOf(*At(1)), b);
    }
}

TEST_F(FormatCommandsTest, FillColourTurnsTheBrushOnOnlyForTheTargetsOwnRecord) {
    // With fill type -1 the figure does not use its own brush. The command must set both levels:
    // the fill type to 0 and, as the brush has no kind yet, the brush to 1.
    At(0)->m_fill.Edit().SetFillType(-1);
    At(0)->m_fill.Edit().m_Brush.SetFillType(0);  // a new figure's: no kind
    At(1)->m_fill.Edit().SetFillType(-1);
    layer->AddToSelection(At(0));
    ApplyFillColor(*layer, 0x0000FF00);
    EXPECT_EQ(At(0)->m_fill->GetFillType(), 0);
    EXPECT_EQ(At(0)->m_fill->m_Brush.GetFillType(), 1);  // solid, so the colour shows
    EXPECT_EQ(At(0)->GetFillColorRef() & 0xFFFFFF, 0x0000FF00u);
    EXPECT_EQ(Steps().front(), "填充颜色");
    // A hatch keeps its kind and takes the colour as its fore colour.
    At(0)->m_fill.Edit().m_Brush.SetFillType(20);
    ApplyFillColor(*layer, 0x00FF0000);
    EXPECT_EQ(At(0)->m_fill->m_Brush.GetFillType(), 20);
    EXPECT_EQ(At(0)->GetFillColorRef() & 0xFFFFFF, 0x00FF0000u);

    // On a multiple selection the members keep their fill source: only the group's own record changes.
    At(0)->m_fill.Edit().SetFillType(-1);
    // The first figure is still selected from the steps above.
    layer->ClearSelection();
    SelectBoth();
    ApplyFillColor(*layer, 0x000000FF);
    // Fill type and colour are separate here: the second figure stays at -1 and still receives the
    // new colour, checked two lines below.
    EXPECT_EQ(At(0)->m_fill->GetFillType(), -1);
    EXPECT_EQ(At(1)->m_fill->GetFillType(), -1);
    EXPECT_EQ(At(1)->GetFillColorRef() & 0xFFFFFF, 0x000000FFu);
    EXPECT_EQ(layer->m_lstSelection.front()->m_fill->GetFillType(), 0);
}

TEST_F(FormatCommandsTest, AnEmptySelectionChangesOnlyTheLayersDefaults) {
    // Both records are kept to show at the end that no default reached an existing figure.
    const std::vector<uint8_t> a = RecordOf(*At(0)), b = RecordOf(*At(1));
    const size_t steps = Steps().size();
    // Starts the layer away from 0, so the check for 0 below shows that the colour command
    // switched the layer's fill on.
    layer->m_fill.Edit().SetFillType(-1);
    // False here means that no step was recorded, not that nothing happened: the layer's line
    // colour does change.
    EXPECT_FALSE(ApplyLineColor(*layer, 0x00123456));
    EXPECT_FALSE(ApplyFillColor(*layer, 0x00654321));
    EXPECT_FALSE(ApplyLineWidth(*layer, 32931));
    EXPECT_FALSE(ApplyFontName(*layer, {"Sans", 134, 2}));
    EXPECT_FALSE(ApplyArrowStyle(*layer, 32962));
    EXPECT_EQ(Steps().size(), steps);
    EXPECT_EQ(ColorRefOf(layer->m_line->GetLineColor()), 0x00123456u);
    EXPECT_EQ(layer->GetFillColorRef() & 0xFFFFFF, 0x00654321u);
    EXPECT_EQ(layer->m_fill->GetFillType(), 0);
    EXPECT_FLOAT_EQ(layer->m_line->GetLineWidth(), 6.0f);
    EXPECT_EQ(layer->GetFontName(), "Sans");
    EXPECT_EQ(layer->m_logFont->lfCharSet, 0);  // the layer takes only the face name
    EXPECT_EQ(layer->m_line->GetLineEndArrowStyle(), 12);
    EXPECT_EQ(RecordOf(*At(0)), a);
    EXPECT_EQ(RecordOf(*At(1)), b);
}

TEST_F(FormatCommandsTest, TheArrowTableKeepsSizesAndLeavesUnnamedEnds) {
    // In the table -1 means that the command does not name that end, which then keeps its style.
    // For example, 32951 is {-1, 2}: from start 3 and end 5 it gives start 3 and end 2.
    const struct {
        int command, start, end;
    } rows[] = {{32947, 0, 0},   {32948, 1, -1},  {32949, -1, 1},  {32950, 1, 1},   {32951, -1, 2},  {32952, 2, -1},
                {32953, 2, 2},   {32954, -1, 3},  {32955, 3, -1},  {32956, 3, 3},   {32957, -1, 4},  {32958, 4, -1},
                {32959, 4, 4},   {32960, -1, 12}, {32961, 12, -1}, {32962, 12, 12}, {32963, -1, -1}};
    layer->AddToSelection(At(0));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.command);
        // Both ends are reset for every row, as the row before may have changed them. The two
        // sizes differ, so swapped ends would show as well.
        At(0)->m_line.Edit().SetLineStartArrowStyle(3);
        At(0)->m_line.Edit().SetLineEndArrowStyle(5);
        At(0)->m_line.Edit().SetLineStartArrowSize(1.5f);
        At(0)->m_line.Edit().SetLineEndArrowSize(2.5f);
        const size_t steps = Steps().size();
        EXPECT_TRUE(ApplyArrowStyle(*layer, r.command));  // 32963 changes nothing but is still a step
        EXPECT_EQ(Steps().size(), steps + 1);
        const LineStruct& l = At(0)->m_line;
        EXPECT_EQ(l.GetLineStartArrowStyle(), r.start < 0 ? 3 : r.start);
        EXPECT_EQ(l.GetLineEndArrowStyle(), r.end < 0 ? 5 : r.end);
        EXPECT_FLOAT_EQ(l.GetLineStartArrowSize(), 1.5f);
        EXPECT_FLOAT_EQ(l.GetLineEndArrowSize(), 2.5f);
    }
}

TEST_F(FormatCommandsTest, TheMoreEntriesOpenTheLineSheetAndChangeNothing) {
    layer->AddToSelection(At(0));
    const size_t steps = Steps().size();
    // Each command goes to all three functions while a figure is selected, so false here cannot be
    // the result of an empty selection.
    for (int command : {32934, 32946, 32964}) {
        EXPECT_TRUE(IsLineSheetCommand(command));
        EXPECT_FALSE(ApplyLineWidth(*layer, command));
        EXPECT_FALSE(ApplyLineStyle(*layer, command));
        EXPECT_FALSE(ApplyArrowStyle(*layer, command));
    }
    EXPECT_FALSE(IsLineSheetCommand(32933));
    EXPECT_EQ(Steps().size(), steps);
}

TEST_F(FormatCommandsTest, SizesOutsideTheRangeAreRefused) {
    // A point is 20 twips and the division drops the rest: 210 gives 10 points, 19 gives 0. The
    // upper limit is 32760 twips, or 1638 points; one more gives 0. SizeToKeep returns an accepted
    // size in its own twips, so 210 stays 210 and is not rounded to 200, and for a refused one it
    // returns the fallback, here 240.
    const struct {
        int twips, points, kept;
    } cases[] = {{-2, 0, 240}, {0, 0, 240}, {10, 0, 240}, {19, 0, 240}, {20, 1, 20},
                 {210, 10, 210}, {240, 12, 240}, {32760, 1638, 32760}, {32761, 0, 240}};
    for (const auto& c : cases) {
        EXPECT_EQ(PointSizeOfTwips(c.twips), c.points) << c.twips;
        EXPECT_EQ(SizeToKeep(c.twips, 240), c.kept) << c.twips;
    }
}

TEST_F(FormatCommandsTest, WidthAndStyleChecksFollowTheRecordOfTheSelection) {
    // Width 2 differs from the rectangle's 3, so 32928 going from false to true below shows that
    // the check moved from the layer to the selected figure.
    layer->m_line.Edit().SetLineWidth(2);
    EXPECT_EQ(IsLineWidthChecked(*layer, 32927), std::optional<bool>(true));  // nothing selected: the layer's
    EXPECT_EQ(IsLineWidthChecked(*layer, 32928), std::optional<bool>(false));
    layer->AddToSelection(At(0));                                              // width 3
    EXPECT_EQ(IsLineWidthChecked(*layer, 32928), std::optional<bool>(true));
    At(0)->m_line.Edit().SetLineStyle(4);
    EXPECT_EQ(IsLineStyleChecked(*layer, 32939), std::optional<bool>(true));
    // The second figure turns the selection into a group. The answer is then empty, which a caller
    // must keep apart from false.
    layer->AddToSelection(At(1));
    EXPECT_EQ(IsLineWidthChecked(*layer, 32928), std::nullopt);  // a selection group: left as it is
    EXPECT_EQ(IsLineStyleChecked(*layer, 32939), std::nullopt);
}

TEST_F(FormatCommandsTest, LineWidthAndColourAreNamedPropertiesOfOneStep) {
    PropertyValue v;
    // Returns 1 when the figure knows the name. The width comes as a float and the colour as an
    // int, and std::get throws if the stored type is another one.
    ASSERT_EQ(At(0)->GetPropertyValue("线条宽度", v), 1);
    EXPECT_FLOAT_EQ(std::get<float>(v), 3.0f);
    ASSERT_EQ(At(0)->GetPropertyValue("线条颜色", v), 1);
    EXPECT_EQ(std::get<int>(v), 0x00FF0000);  // blue as a colour reference
    EXPECT_EQ(At(0)->SetPropertyValue("线条宽度", PropertyValue(-1.0f)), 0);

    layer->AddToSelection(At(0));
    const std::vector<uint8_t> before = RecordOf(*At(0));
    ASSERT_EQ(ApplyObjectProperty(*layer, "线条宽度", PropertyValue(6.5f)), PropertyEdit::changed);
    // The cast selects the int alternative of PropertyValue, the type in which the colour was read
    // above.
    ASSERT_EQ(ApplyObjectProperty(*layer, "线条颜色", PropertyValue(int(0x000000FF))), PropertyEdit::changed);
    EXPECT_FLOAT_EQ(At(0)->m_line->GetLineWidth(), 6.5f);
    EXPECT_EQ(ColorRefOf(At(0)->m_line->GetLineColor()), 0x000000FFu);
    EXPECT_EQ(Steps().front(), "属性调整");
    // Two property edits made two steps, so it takes two undos to get back to the first record.
    layer->Undo();
    layer->Undo();
    EXPECT_EQ(RecordOf(*At(0)), before);
}

TEST_F(FormatCommandsTest, APropertyOnASelectionGroupChangesItsFiguresWithoutAddingAny) {
    SelectBoth();
    // Counted while the group exists, so a group that ended up among the layer's members would
    // raise the number.
    const int count = layer->GetMemberCount();
    ASSERT_EQ(ApplyObjectProperty(*layer, "线条宽度", PropertyValue(4.0f)), PropertyEdit::changed);
    EXPECT_EQ(layer->GetMemberCount(), count);
    EXPECT_FLOAT_EQ(At(0)->m_line->GetLineWidth(), 4.0f);
    EXPECT_FLOAT_EQ(At(1)->m_line->GetLineWidth(), 4.0f);
    EXPECT_EQ(Steps().front(), "属性调整  多个图形");
    // The figures had different widths, 3 and 2, and each must get its own back.
    layer->Undo();
    EXPECT_FLOAT_EQ(At(0)->m_line->GetLineWidth(), 3.0f);
    EXPECT_FLOAT_EQ(At(1)->m_line->GetLineWidth(), 2.0f);
}

TEST_F(FormatCommandsTest, APropertyEditRecordsAStepOnlyWhenTheFiguresTakeTheValueAndChange) {
    // The wrapper of the two figures has the layer's own width, 1, which neither figure has.
    SelectBoth();
    // Read from the group itself and checked against both figures, because the last row of the
    // table needs a width that the group has and the figures lack.
    const float wrapperWidth = layer->m_lstSelection.front()->m_line->GetLineWidth();
    ASSERT_NE(wrapperWidth, 3.0f);
    ASSERT_NE(wrapperWidth, 2.0f);
    layer->ClearSelection();
    // Reads the property back and accepts it only if 300 survived. Kept modulo 256 it becomes 300
    // - 256 = 44, so the edit counts as refused.
    const TookValue alphaAsGiven = [](const CDrawObj& f) {
        PropertyValue v;
        return f.GetPropertyValue("填充透明度", v) && v == PropertyValue(300.0f);
    };
    struct Case {
        const char* what;
        bool both;  // the two figures selected, else the rectangle (width 3)
        const char* name;
        PropertyValue value;
        TookValue took;
        PropertyEdit result;
    };
    // Whether something changed is judged by the figures, not by the group. Width 2 is already
    // right for one figure but not for the other, so it is a change; the group's own width is one
    // too, as neither figure has it.
    const Case cases[] = {
        {"its own width", false, "线条宽度", 3.0f, {}, PropertyEdit::unchanged},
        {"its own name", false, "图形名称", At(0)->GetName(), {}, PropertyEdit::unchanged},
        {"a picture that does not load", false, "文件", std::string("/nonexistent/picture.png"), {}, PropertyEdit::unchanged},
        {"a negative width", false, "线条宽度", -1.0f, {}, PropertyEdit::refused},
        {"a transparency kept modulo 256", false, "填充透明度", 300.0f, alphaAsGiven, PropertyEdit::refused},
        {"one figure's width", true, "线条宽度", 2.0f, {}, PropertyEdit::changed},
        {"the wrapper's width, neither figure's", true, "线条宽度", wrapperWidth, {}, PropertyEdit::changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer->ClearSelection();
        // Both branches of the conditional must have type void, as SelectBoth returns nothing;
        // hence the cast.
        c.both ? SelectBoth() : void(layer->AddToSelection(At(0)));
        const CDrawObj* entry = layer->m_lstSelection.front();
        const std::vector<uint8_t> a = RecordOf(*At(0)), b = RecordOf(*At(1));
        const size_t steps = Steps().size();
        EXPECT_EQ(ApplyObjectProperty(*layer, c.name, c.value, c.took), c.result);
        // This branch expects the title for several figures and a float value. A new row that ends
        // in changed must select both figures and set the line width, or these checks have to be
        // widened.
        if (c.result == PropertyEdit::changed) {
            ASSERT_EQ(Steps().size(), steps + 1);
            EXPECT_EQ(Steps().front(), "属性调整  多个图形");
            EXPECT_FLOAT_EQ(At(0)->m_line->GetLineWidth(), std::get<float>(c.value));
            EXPECT_FLOAT_EQ(At(1)->m_line->GetLineWidth(), std::get<float>(c.value));
            layer->Undo();
        } else {
            // An unchanged or refused edit leaves no step, and the selection entry is still the
            // very same object.
            EXPECT_EQ(Steps().size(), steps);
            EXPECT_EQ(layer->m_lstSelection.front(), entry);
        }
        // Holds for every row: after the undo of a changed edit, and without an undo for the
        // others.
        EXPECT_EQ(RecordOf(*At(0)), a);
        EXPECT_EQ(RecordOf(*At(1)), b);
    }
}
