// Attribute edits that would carry a figure beyond the drawing's reach are refused, whichever way
// they come: a value typed in the property bar (a shadow offset, the curve tension), the records of
// the attribute sheet, a style scheme applied or made the layer's default. A refused edit leaves the
// layer as it was and records no step; what is taken still reads back, so the drawing opens again.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

#include "RectAndLineTest.h"
#include "attributes/dialogs/AttrSheets.h"
#include "editor/model/GeometryLimits.h"
#include "editor/shapes/lines/DrawCurve.h"
#include "editor/shell/schemes/StyleSchemes.h"
#include "editor/view/ObjectPropertyEdit.h"
#include "editor/view/SheetCommands.h"

using Gdiplus::PointF;

namespace {

// Each test walks a table of edits over one layer: it selects figures, notes their stored records
// and the number of undo steps, makes the edit through one entry point and compares. A refusal
// must leave records and steps equal, while an edit that is taken adds exactly one step. The layer
// is not rebuilt between cases, so taken edits pile up and the notes are made afresh for each
// case. After every edit all figures must still store records that load again.
constexpr float kBeyond = 1e30f;  // far beyond the drawing's reach
constexpr float kFar = 6e8f;       // just beyond it (2^29 is some 5.37e8)
constexpr float kNear = 5e8f;      // just within it

class EditsWithinReachTest : public RectAndLineTest {
protected:
    void SetUp() override {
        // The base must run first, because it provides the layer that the curve is built on.
        RectAndLineTest::SetUp();
        curve = new CDrawCurve(layer);
        for (PointF p : {PointF(10, 200), PointF(60, 260), PointF(120, 210), PointF(180, 280)}) curve->AddPoint(p);
        // The path is worked out once all four points are in, before the layer takes the curve.
        curve->RecalcPath();
        layer->AddObjects({curve}, "创建图元");
    }
    // Only differences of this count matter; the tests compare it with a value taken just before
    // the edit, whatever the setup has recorded.
    size_t Steps() const {
        std::list<std::string> names;
        layer->GetUndoNames(names);
        return names.size();
    }
    // Indices follow the layer's order: 0 the rectangle, 1 the line, 2 the curve. An empty list
    // leaves nothing selected, which is how a case addresses the layer's own attributes.
    void Select(std::initializer_list<int> members) {
        layer->ClearSelection();
        for (int i : members) layer->AddToSelection(At(i));
    }
    // The stored records of every figure of the layer, in order.
    std::vector<std::vector<uint8_t>> Records() const {
        // Comparing whole records catches a side effect on any stored field of any figure, not
        // just on the value being edited.
        std::vector<std::vector<uint8_t>> all;
        for (CDrawObj* f : layer->m_lstMembers) all.push_back(RecordOf(*f));
        return all;
    }
    // Every figure of the layer stores a record that loads again.
    void ExpectAllReadBack() const {
        for (CDrawObj* f : layer->m_lstMembers) EXPECT_TRUE(GeometryLimits::ReadsBack(*f)) << f->m_nObjectKind;
    }

    // Set by SetUp. The tests reach the curve as At(2), looked up again after an edit, instead of
    // relying on this pointer.
    CDrawCurve* curve = nullptr;
};

}  // namespace

TEST_F(EditsWithinReachTest, PropertyValuesThatCarryAFigureBeyondReachAreRefused) {
    struct Case {
        int member;  // 0 the rectangle, 2 the curve
        const char* name;
        float value;
        PropertyEdit result;
    };
    // The refusals come first, on figures still as set up. The taken ones then add up: the
    // rectangle already has an X offset of 5e8 when Y is set to -5e8, and both together must still
    // be within reach.
    const Case cases[] = {
        {0, "阴影偏移X", kBeyond, PropertyEdit::beyondReach},
        {0, "阴影偏移Y", -kBeyond, PropertyEdit::beyondReach},
        {0, "阴影偏移X", kFar, PropertyEdit::beyondReach},
        {0, "阴影偏移Y", -kFar, PropertyEdit::beyondReach},
        {2, "阴影偏移Y", kBeyond, PropertyEdit::beyondReach},
        {2, "曲线拉紧", 1e9f, PropertyEdit::beyondReach},
        {2, "曲线拉紧", kBeyond, PropertyEdit::beyondReach},
        {0, "阴影偏移X", kNear, PropertyEdit::changed},
        {0, "阴影偏移Y", -kNear, PropertyEdit::changed},
        {2, "曲线拉紧", 2.0f, PropertyEdit::changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.value);
        Select({c.member});
        CDrawObj* figure = At(c.member);
        const auto before = Records();
        const size_t steps = Steps();
        EXPECT_EQ(ApplyObjectProperty(*layer, c.name, c.value), c.result);
        if (c.result == PropertyEdit::beyondReach) {
            EXPECT_EQ(Records(), before);
            EXPECT_EQ(Steps(), steps);
            // A refused edit must leave the very same object in the layer and in the selection,
            // not an equal copy, or pointers held elsewhere would go stale.
            EXPECT_EQ(At(c.member), figure);
            EXPECT_EQ(layer->m_lstSelection.front(), figure);
        } else {
            EXPECT_EQ(Steps(), steps + 1);
            PropertyValue now;
            // Looked up again by index, since the earlier pointer is only promised to survive a
            // refusal.
            ASSERT_EQ(At(c.member)->GetPropertyValue(c.name, now), 1);
            // An exact match: a value within reach is stored as typed, not clamped.
            EXPECT_EQ(now, PropertyValue(c.value));
        }
        ExpectAllReadBack();
    }
}

TEST_F(EditsWithinReachTest, SheetRecordsBeyondReachAreRefused) {
    struct Case {
        const char* what;
        std::initializer_list<int> selected;
        SheetCommands::RecordGroup group;
        // Chooses between the two ways of applying the records; both must refuse.
        bool viaSetters;
        std::function<void(CObjectSheetRecords&)> change;
        bool taken;
    };
    // Covers one figure, several figures and, with nothing selected, the layer's own attributes.
    const Case cases[] = {
        {"one figure, shadow X", {0}, SheetCommands::kAllRecords, false,
         [](CObjectSheetRecords& r) { r.m_ShadowStruct.SetXOffsert(kBeyond); }, false},
        {"one figure by its setters, shadow Y", {0}, SheetCommands::kAllRecords, true,
         [](CObjectSheetRecords& r) { r.m_ShadowStruct.SetYOffsert(-kFar); }, false},
        {"one figure, line width", {1}, SheetCommands::kAllRecords, false,
         [](CObjectSheetRecords& r) { r.m_LineStruct.SetLineWidth(kBeyond); }, false},
        {"two figures, shadow page", {0, 1}, SheetCommands::kShadowRecord, false,
         [](CObjectSheetRecords& r) { r.m_ShadowStruct.SetXOffsert(kBeyond); }, false},
        {"the layer's own shadow", {}, SheetCommands::kAllRecords, false,
         [](CObjectSheetRecords& r) { r.m_ShadowStruct.SetYOffsert(kBeyond); }, false},
        {"the layer's own line width", {}, SheetCommands::kAllRecords, true,
         [](CObjectSheetRecords& r) { r.m_LineStruct.SetLineWidth(kBeyond); }, false},
        {"one figure, shadow within", {0}, SheetCommands::kAllRecords, false,
         [](CObjectSheetRecords& r) { r.m_ShadowStruct.SetXOffsert(kNear); }, true},
        {"two figures, shadow within", {0, 1}, SheetCommands::kShadowRecord, false,
         [](CObjectSheetRecords& r) { r.m_ShadowStruct.SetXOffsert(-kNear); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selected);
        // Only a single selected figure supplies starting records; with two figures or none, the
        // records keep their default state.
        CDrawObj* source = c.selected.size() == 1 ? At(*c.selected.begin()) : nullptr;
        CObjectSheetRecords r;
        if (source) {
            // Filling all four records from the figure leaves the one field set by the case as the
            // only difference, so a refusal can be put down to that field.
            r.m_FillStruct = source->m_fill;
            r.m_ShadowStruct = source->m_shadow;
            r.m_LineStruct = source->m_line;
            r.m_TextStruct = source->m_text;
        }
        c.change(r);
        const auto before = Records();
        const size_t steps = Steps();
        // Records() covers the figures only, so the layer's own shadow and line are written out
        // separately. Both archives use the same order, shadow then line, or their bytes could not
        // be compared.
        CArchive layerBefore;
        layer->m_shadow.Edit().Serialize(layerBefore);
        layer->m_line.Edit().Serialize(layerBefore);
        EXPECT_EQ(SheetCommands::ApplySheetRecords(*layer, r, c.viaSetters, c.group), c.taken);
        CArchive layerAfter;
        layer->m_shadow.Edit().Serialize(layerAfter);
        layer->m_line.Edit().Serialize(layerAfter);
        if (!c.taken) {
            EXPECT_EQ(Records(), before);
            EXPECT_EQ(Steps(), steps);
            EXPECT_EQ(layerAfter.GetBuffer(), layerBefore.GetBuffer());
        } else {
            EXPECT_EQ(Steps(), steps + 1);
            // A taken edit must show in the stored records; a step that changed nothing would not
            // be enough.
            EXPECT_NE(Records(), before);
        }
        ExpectAllReadBack();
        // Checked after taken edits as well, since the layer's own attributes must stay in range
        // whichever way the case went.
        EXPECT_TRUE(GeometryLimits::InRange(layer->m_shadow) && GeometryLimits::InRange(layer->m_line));
    }
}

TEST_F(EditsWithinReachTest, SchemesBeyondReachAreNeitherAppliedNorMadeTheDefault) {
    StyleSchemeLists lists;
    ShadowStruct far;
    far.SetShadowStyle(2);
    far.SetXOffsert(kBeyond);
    // Copied from the refused scheme and changed in the offset alone, so the style cannot be what
    // decides between them.
    ShadowStruct near = far;
    near.SetXOffsert(kNear);
    LineStruct wide;
    wide.SetLineWidth(kBeyond);
    lists.m_arrShadow = {far, near};
    lists.m_arrLine = {wide};
    struct Case {
        int kind, index;
        bool taken;
    };
    const Case cases[] = {{kSchemeShadow, 0, false}, {kSchemeLine, 0, false}, {kSchemeShadow, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.index);
        // Every scheme is tried on the rectangle alone and on the rectangle with the curve, so a
        // refusal for a group must leave both figures untouched.
        for (std::initializer_list<int> selected : {std::initializer_list<int>{0}, {0, 2}}) {
            Select(selected);
            const auto before = Records();
            const size_t steps = Steps();
            // Starts at the opposite of the expected answer: false where a refusal must raise it,
            // true where success must clear it.
            bool beyondReach = c.taken;  // the call must set it
            EXPECT_EQ(lists.ApplyScheme(*layer, c.kind, c.index, &beyondReach), c.taken);
            EXPECT_EQ(beyondReach, !c.taken);
            EXPECT_EQ(Steps(), c.taken ? steps + 1 : steps);
            if (!c.taken) EXPECT_EQ(Records(), before);
            ExpectAllReadBack();
        }
        // With nothing selected, the default is judged by the layer's own attributes alone.
        layer->ClearSelection();
        CArchive layerBefore;
        layer->m_shadow.Edit().Serialize(layerBefore);
        layer->m_line.Edit().Serialize(layerBefore);
        bool beyondReach = c.taken;  // the call must set it
        EXPECT_EQ(lists.SetDefaultScheme(*layer, c.kind, c.index, &beyondReach), c.taken);
        EXPECT_EQ(beyondReach, !c.taken);
        CArchive layerAfter;
        layer->m_shadow.Edit().Serialize(layerAfter);
        layer->m_line.Edit().Serialize(layerAfter);
        // Works both ways: a refusal leaves the bytes equal, and the taken scheme must make them
        // differ.
        EXPECT_EQ(layerAfter.GetBuffer() == layerBefore.GetBuffer(), !c.taken);
        EXPECT_TRUE(GeometryLimits::InRange(layer->m_shadow) && GeometryLimits::InRange(layer->m_line));
    }
}
