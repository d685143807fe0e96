// The view's sheet and figure-file commands without a window: the records a sheet shows and takes
// back, the exported fill, the ".vsc" figure file and the paper colour.
#include <gtest/gtest.h>

#include <filesystem>

#include "RectAndLineTest.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawPencil.h"
#include "editor/view/SheetCommands.h"
#include "platform/Archive.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace SheetCommands;

namespace {

// Calls the sheet and figure-file functions directly on a layer that holds a rectangle as member 0
// and a line as member 1, with line widths 3 and 2. What is selected decides the target: nothing
// means the layer itself, one figure means that figure, and two form a selection group. The tests
// therefore build the selection first, make the call, and then compare figures and undo titles
// with values taken before it. Figures are looked up again by position after an edit instead of
// through the old pointers.
class SheetCommandsTest : public RectAndLineTest {
protected:
    // The count includes the steps the fixture made while adding its figures, so tests compare it
    // with a count taken earlier, never with a fixed number.
    size_t Steps() const {
        std::list<std::string> names;
        layer->GetUndoNames(names);
        return names.size();
    }
    // The newest title is at the front of the list; an empty list gives an empty string, since
    // front() needs at least one element.
    std::string LastStep() const {
        std::list<std::string> names;
        layer->GetUndoNames(names);
        return names.empty() ? std::string() : names.front();
    }
};

// Writes each call down as its kind and number, so one vector comparison checks which record was
// exported, how often and in what order.
struct Sink : IFillSchemeSink {
    std::vector<std::string> got;
    void AddBrush(const BrushStruct& b) override { got.push_back("brush " + std::to_string(b.GetFillType())); }
    void AddTexture(const TextureStruct& t) override { got.push_back("texture " + std::to_string(t.GetTextureStyle())); }
    void AddCustom(const CustomStruct& c) override { got.push_back("custom " + std::to_string(c.GetFillType())); }
};

}  // namespace

TEST_F(SheetCommandsTest, CommandsOpenTheirPage) {
    struct Case {
        int command, page;
        SheetOpen::Preset preset;
    };
    // Commands 32907 and 32989 share a page and differ only in the preset, so both fields have to
    // be checked.
    const Case cases[] = {{32905, kTextPage, SheetOpen::Text},   {32906, kLinePage, SheetOpen::Line},
                          {32907, kPatternPage, SheetOpen::Brush}, {32989, kPatternPage, SheetOpen::None},
                          {32914, kPicPage, SheetOpen::None},    {32990, kPicPage, SheetOpen::None}};
    for (const Case& c : cases) {
        // A fresh result for each command keeps a value from the previous case from passing as
        // this one's.
        SheetOpen open;
        ASSERT_TRUE(SheetForCommand(c.command, open)) << c.command;
        EXPECT_EQ(open.page, c.page);
        EXPECT_EQ(open.preset, c.preset);
    }
    SheetOpen open;
    EXPECT_FALSE(SheetForCommand(32866, open));
}

TEST_F(SheetCommandsTest, RecordSourceIsLayerOneFigureOrNone) {
    EXPECT_EQ(RecordSource(*layer), layer);
    layer->AddToSelection(rect);
    EXPECT_EQ(RecordSource(*layer), rect);
    layer->AddToSelection(line);
    EXPECT_EQ(RecordSource(*layer), nullptr);  // three or two selected: the sheet's defaults
}

TEST_F(SheetCommandsTest, RecordsForOneFigureAreOneUndoStep) {
    layer->AddToSelection(rect);
    const std::vector<uint8_t> before = RecordOf(*rect);
    const size_t steps = Steps();
    CObjectSheetRecords r;
    // Starting from the figure's own records means only the fields set below differ from what it
    // already has.
    r.m_FillStruct = rect->m_fill;
    r.m_ShadowStruct = rect->m_shadow;
    r.m_TextStruct = rect->m_text;
    r.m_LineStruct = rect->m_line;
    r.m_LineStruct.SetLineWidth(7);
    r.m_FillStruct.SetFillType(2);
    r.m_FillStruct.m_Custom.SetFillType(60);
    r.m_ShadowStruct.SetShadowStyle(3);
    r.m_TextStruct.SetTextString("Hi");
    // Both ways of applying the records must give the same figure, title and step count, so the
    // second round starts again from the undone state.
    for (bool viaSetters : {false, true}) {
        ApplySheetRecords(*layer, r, viaSetters);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(LastStep(), "线条属性");
        CDrawObj* now = At(0);
        EXPECT_EQ(now->m_guid, rect->m_guid);
        EXPECT_FLOAT_EQ(now->m_line->GetLineWidth(), 7.0f);
        EXPECT_EQ(now->m_fill->GetFillType(), 2);
        EXPECT_EQ(now->m_shadow->GetShadowStyle(), 3);
        EXPECT_EQ(now->m_text->GetTextString(), "Hi");
        EXPECT_EQ(layer->m_lstSelection.front(), now);  // the changed figure stays selected
        layer->Undo();
        EXPECT_EQ(RecordOf(*At(0)), before);
        // Whatever the undo left selected is dropped first; a second selected figure would make a
        // group, and the next round would no longer edit one figure.
        layer->ClearSelection();
        layer->AddToSelection(At(0));
        rect = static_cast<CDrawRect*>(At(0));
    }
}

TEST_F(SheetCommandsTest, RecordsForASelectionGroupChangeEveryFigureInOneStep) {
    layer->AddToSelection(rect);
    layer->AddToSelection(line);
    const size_t steps = Steps();
    CObjectSheetRecords r;  // the sheet's defaults, as with several selected
    r.m_LineStruct.SetLineWidth(5);
    ApplySheetRecords(*layer, r, false);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastStep(), "线条属性  多个图形");
    EXPECT_FLOAT_EQ(At(0)->m_line->GetLineWidth(), 5.0f);
    EXPECT_FLOAT_EQ(At(1)->m_line->GetLineWidth(), 5.0f);
    // A single undo brings both widths back, 5 to 3 and 5 to 2, which shows that the two changes
    // share one step.
    layer->Undo();
    EXPECT_FLOAT_EQ(At(0)->m_line->GetLineWidth(), 3.0f);
    EXPECT_FLOAT_EQ(At(1)->m_line->GetLineWidth(), 2.0f);
}

TEST_F(SheetCommandsTest, SeveralFiguresGetOnlyTheRecordGroupTheSheetSent) {
    layer->AddToSelection(rect);
    layer->AddToSelection(line);
    // Set directly on the figure and not in the sheet's records, so the line-only apply below can
    // be seen to leave it at 2.
    rect->m_fill.Edit().SetFillType(2);
    CObjectSheetRecords r;  // the sheet's defaults, as with several selected: only the line page changed
    r.m_LineStruct.SetLineWidth(5);
    ApplySheetRecords(*layer, r, false, kLineRecord);
    EXPECT_FLOAT_EQ(At(0)->m_line->GetLineWidth(), 5.0f);
    EXPECT_FLOAT_EQ(At(1)->m_line->GetLineWidth(), 5.0f);
    EXPECT_EQ(At(0)->m_fill->GetFillType(), 2);  // the rectangle keeps its own fill
    // The same records are sent again under the fill flag: the fill type goes from 2 to 1 while
    // the width stays 5.
    r.m_FillStruct.SetFillType(1);
    ApplySheetRecords(*layer, r, false, kFillRecord);
    EXPECT_EQ(At(0)->m_fill->GetFillType(), 1);
    EXPECT_FLOAT_EQ(At(0)->m_line->GetLineWidth(), 5.0f);
}

TEST_F(SheetCommandsTest, RecordsWithoutSelectionBecomeTheLayersOwn) {
    const size_t steps = Steps();
    CObjectSheetRecords r;
    r.m_LineStruct.SetLineWidth(9);
    ApplySheetRecords(*layer, r, true);
    // Changing the layer's own records adds no undo title, and the figures already drawn keep
    // their widths.
    EXPECT_EQ(Steps(), steps);
    EXPECT_FLOAT_EQ(layer->m_line->GetLineWidth(), 9.0f);
    EXPECT_FLOAT_EQ(At(0)->m_line->GetLineWidth(), 3.0f);
}

TEST_F(SheetCommandsTest, ExportFillBySource) {
    Sink sink;
    EXPECT_EQ(ExportFillSource(*layer), -1);  // nothing selected
    layer->AddToSelection(rect);
    const int sources[] = {-1, 0, 1, 2};
    for (int s : sources) {
        // The fill type picks the record to export: 0 the brush, 1 the texture, 2 the custom one.
        // All three are filled in every round, so the sink shows which was picked; -1 exports
        // nothing, leaving three entries from four rounds.
        rect->m_fill.Edit().SetFillType(s);
        rect->m_fill.Edit().m_Brush.SetFillType(7);
        rect->m_fill.Edit().m_Texture.SetTextureStyle(4);
        rect->m_fill.Edit().m_Custom.SetFillType(58);
        EXPECT_EQ(ExportFillSource(*layer), s);
        EXPECT_EQ(ExportFill(*layer, sink), s >= 0);
    }
    EXPECT_EQ(sink.got, (std::vector<std::string>{"brush 7", "texture 4", "custom 58"}));
    layer->AddToSelection(line);
    EXPECT_EQ(ExportFillSource(*layer), -1);  // a selection group
}

TEST_F(SheetCommandsTest, FigureFileOfTwoFiguresReadsBackEqual) {
    layer->AddToSelection(rect);
    layer->AddToSelection(line);
    const std::string path = Path("two.vsc");
    ASSERT_TRUE(WriteFigureFile(*layer, path));
    EXPECT_EQ(layer->GetMemberCount(), 2);  // still the layer's
    // Writing must not take the figures over: they stay members of the layer and still point to
    // it.
    EXPECT_EQ(rect->m_pCanvas, layer);

    CArchive ar(path, CArchive::load);
    // The leading string has to be read before the canvas, because Serialize carries on from the
    // archive's current position.
    EXPECT_EQ(ar.ReadString(), "ZEMBA_VUVUVA");
    CCanvas back;
    back.Serialize(ar);
    EXPECT_TRUE(ar.IsEnd());
    ASSERT_EQ(back.GetMemberCount(), 2);
    // Selection order: the selection group lists the top figure first.
    EXPECT_EQ(RecordOf(*back.GetMemberAt(0)), RecordOf(*line));
    EXPECT_EQ(RecordOf(*back.GetMemberAt(1)), RecordOf(*rect));

    // The document's own import reads it as figure data.
    auto group = doc->ImportVuvuvaFile(path, 100, 100, nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMemberCount(), 2);
}

TEST_F(SheetCommandsTest, SaveSelectionAsVscNamesAndFailures) {
    // Only a ".vsc" ending on the file name counts: the dot in the folder "x.d" and the leading
    // dot of ".hidden" are no extension, and an existing ".vsc" is not doubled.
    const std::pair<const char*, const char*> names[] = {
        {"/tmp/a", "/tmp/a.vsc"}, {"/tmp/a.vsc", "/tmp/a.vsc"}, {"/tmp/x.d/a", "/tmp/x.d/a.vsc"}, {"/tmp/.hidden", "/tmp/.hidden.vsc"}};
    for (auto [in, out] : names) EXPECT_EQ(FigureFileName(in), out);

    std::vector<std::string> messages;
    auto show = [&](const std::string& m) { messages.push_back(m); };
    int asked = 0;
    // The callback counts its calls and then accepts; the count stays 0 because an empty selection
    // is reported before a name is asked for.
    EXPECT_FALSE(SaveSelectionAsVsc(*layer, [&](std::string&) { return ++asked, true; }, show));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(messages, std::vector<std::string>{kMsgNothingSelected});

    layer->AddToSelection(rect);
    messages.clear();
    EXPECT_FALSE(SaveSelectionAsVsc(*layer, [](std::string&) { return false; }, show));  // cancelled
    EXPECT_TRUE(messages.empty());
    // The folder does not exist, so the name is accepted but the write fails, giving exactly one
    // message.
    EXPECT_FALSE(SaveSelectionAsVsc(*layer, [&](std::string& p) { p = Path("no/such/folder/f"); return true; }, show));
    EXPECT_EQ(messages, std::vector<std::string>{kMsgFigureWriteFailed});
    messages.clear();
    EXPECT_TRUE(SaveSelectionAsVsc(*layer, [&](std::string& p) { p = Path("one"); return true; }, show));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(std::filesystem::exists(Path("one.vsc")));
}

TEST_F(SheetCommandsTest, PaperColour) {
    EXPECT_FALSE(ChoosePaperColor(*doc, [](uint32_t&) { return false; }));
    EXPECT_EQ(doc->GetPaperColor(), 0xFFFFFFu);
    uint32_t shown = 0;
    // The callback gets the current colour by reference, so it is saved in shown before being
    // overwritten: 0xFFFFFF comes in and 0x0000FF goes out to the document.
    EXPECT_TRUE(ChoosePaperColor(*doc, [&](uint32_t& c) { shown = c; c = 0x0000FF; return true; }));
    EXPECT_EQ(shown, 0xFFFFFFu);
    EXPECT_EQ(doc->GetPaperColor(), 0x0000FFu);
}
