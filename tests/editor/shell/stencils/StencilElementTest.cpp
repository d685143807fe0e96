// Stencil icons and figures: the icon file's exact bytes, reading it back, the fit of an icon into
// its cell, a selection rendered at the icon's size, and the figure stored for a new element.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../../model/ModelTestShapes.h"
#include "../../view/QuietServices.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawComboSel.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/FigureDataReader.h"
#include "editor/shell/stencils/StencilElement.h"

namespace {

IconPixels Filled(int w, int h, uint32_t argb) { return IconPixels{w, h, std::vector<uint32_t>(size_t(w) * size_t(h), argb)}; }

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }

TEST(StencilIconTest, IconFileBytes) {
    // Red everywhere but a white top-left pixel (the top row is stored last).
    IconPixels image = Filled(50, 50, 0xFFFF0000u);
    image.argb[0] = 0xFFFFFFFFu;
    const std::vector<uint8_t> file = StencilIcon::WriteIconFile(image);
    const size_t colour = 50 * 4 * 50, mask = 8 * 50, block = 40 + colour + mask;
    ASSERT_EQ(file.size(), 6 + 16 + block);
    const std::vector<uint8_t> head(file.begin(), file.begin() + 22);
    const std::vector<uint8_t> expected = {0, 0, 1, 0, 1, 0,                              // reserved, type 1, one image
                                           50, 50, 0, 0, 1, 0, 32, 0,                     // 50 x 50, planes 1, 32 bits
                                           uint8_t(block), uint8_t(block >> 8), 0, 0,     // bytes in the image
                                           22, 0, 0, 0};                                  // offset of the image
    EXPECT_EQ(head, expected);
    // BITMAPINFOHEADER: size 40, width 50, height 100 (colour and mask), 1 plane, 32 bits, image size 0.
    EXPECT_EQ(U32(file, 22), 40u);
    EXPECT_EQ(U32(file, 26), 50u);
    EXPECT_EQ(U32(file, 30), 100u);
    EXPECT_EQ(U16(file, 34), 1u);
    EXPECT_EQ(U16(file, 36), 32u);
    EXPECT_EQ(U32(file, 38), 0u);
    EXPECT_EQ(U32(file, 42), 0u);
    const size_t rows = 62, masks = rows + colour;
    // Bottom row first: opaque red as B, G, R, A.
    EXPECT_EQ(U32(file, rows), 0xFFFF0000u);
    // The top row is the last colour row; its first pixel is white: colour 0, mask bit set.
    const size_t top = rows + 49 * 200;
    EXPECT_EQ(U32(file, top), 0u);
    EXPECT_EQ(U32(file, top + 4), 0xFFFF0000u);
    EXPECT_EQ(file[masks + 49 * 8], 0x80);
    EXPECT_EQ(file[masks], 0x00);
    for (size_t i = 1; i < 8; ++i) EXPECT_EQ(file[masks + 49 * 8 + i], 0) << i;  // padding included

    IconPixels back;
    ASSERT_TRUE(StencilIcon::ReadIconFile(file, back));
    ASSERT_EQ(back.width, 50);
    ASSERT_EQ(back.height, 50);
    EXPECT_EQ(back.At(0, 0), 0xFFFFFFFFu);  // transparent shows as white
    EXPECT_EQ(back.At(1, 0), 0xFFFF0000u);
    EXPECT_EQ(back.At(49, 49), 0xFFFF0000u);
}

TEST(StencilIconTest, BrokenIconFilesAreRefused) {
    const std::vector<uint8_t> good = StencilIcon::WriteIconFile(Filled(50, 50, 0xFF00FF00u));
    IconPixels out;
    for (size_t cut : {size_t(0), size_t(10), size_t(22), size_t(100), good.size() - 1}) {
        std::vector<uint8_t> broken(good.begin(), good.begin() + ptrdiff_t(cut));
        EXPECT_FALSE(StencilIcon::ReadIconFile(broken, out)) << cut;
    }
    std::vector<uint8_t> huge = good;
    huge[14] = 0xFF, huge[15] = 0xFF, huge[16] = 0xFF;  // more bytes claimed than there are
    EXPECT_FALSE(StencilIcon::ReadIconFile(huge, out));
}

TEST(StencilIconTest, IconsFitTheirCellOnTheLongAxis) {
    const struct {
        int w, h;
        float x, y, dw, dh;
    } cases[] = {{100, 50, 0, 12, 50, 25}, {50, 100, 12, 0, 25, 50}, {50, 50, 0, 0, 50, 50}, {25, 25, 0, 0, 50, 50}};
    for (const auto& c : cases) {
        const Gdiplus::RectF r = StencilIcon::FitRect(c.w, c.h);
        EXPECT_EQ(r.X, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.Y, c.y);
        EXPECT_EQ(r.Width, c.dw);
        EXPECT_EQ(r.Height, c.dh);
    }
    // 100 x 50: 12 white rows above, 25 of the image, 13 white below.
    const IconPixels wide = StencilIcon::FitIntoCell(Filled(100, 50, 0xFF0000FFu));
    ASSERT_EQ(wide.width, 50);
    for (int y : {0, 11, 37, 49}) EXPECT_EQ(wide.At(25, y), 0xFFFFFFFFu) << y;
    for (int y : {13, 24, 35}) EXPECT_EQ(wide.At(25, y), 0xFF0000FFu) << y;
    // 50 x 100: 12 white columns left, 13 right.
    const IconPixels tall = StencilIcon::FitIntoCell(Filled(50, 100, 0xFF0000FFu));
    for (int x : {0, 11, 37, 49}) EXPECT_EQ(tall.At(x, 25), 0xFFFFFFFFu) << x;
    for (int x : {13, 24, 35}) EXPECT_EQ(tall.At(x, 25), 0xFF0000FFu) << x;
}

class StencilFigureTest : public ::testing::Test {
protected:
    StencilFigureTest() { m_previous = SetDocServices(&m_services); }
    ~StencilFigureTest() override { SetDocServices(m_previous); }
    TestRect* Add(float x, float y, float w, float h, int tag, uint32_t colour = 0xFF2060D0u) {
        TestRect* r = MakeRect(&m_layer, x, y, w, h, tag);
        r->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(colour));
        m_layer.AddObject(r);
        return r;
    }
    // The stored figure read back as the view reads it, centred on (0, 0).
    std::unique_ptr<CDrawCombo> ReadBack(const std::vector<uint8_t>& bytes) {
        CDrawDoc doc;
        doc.OnNewDocument();
        return doc.ImportVuvuvaData(bytes, 0, 0, nullptr);
    }

    ScopedTestKind m_kind;
    QuietServices m_services{""};
    IDocServices* m_previous = nullptr;
    CCanvas m_layer;
};

TEST_F(StencilFigureTest, ASelectionIsRenderedAtTheIconsSizeWithAMargin) {
    // 200 x 100 units: drawn as 220 x 120 with the margin, stretched onto 50 x 50.
    const CObjList selection{Add(0, 0, 200, 100, 1, 0xFFFF0000u)};
    const IconPixels icon = StencilIcon::RenderObjects(selection, &m_layer);
    ASSERT_EQ(icon.width, 50);
    ASSERT_EQ(icon.height, 50);
    // 10 / 220 x 50 = 2.3 pixels of margin left and right, 10 / 120 x 50 = 4.2 above and below.
    for (auto [x, y] : {std::pair{1, 25}, {48, 25}, {25, 3}, {25, 46}}) EXPECT_EQ(icon.At(x, y), 0xFFFFFFFFu) << x << "," << y;
    for (auto [x, y] : {std::pair{3, 25}, {46, 25}, {25, 5}, {25, 44}, {25, 25}})
        EXPECT_EQ(icon.At(x, y), 0xFFFF0000u) << x << "," << y;
    // In the icon file the white margin is transparent.
    const std::vector<uint8_t> file = StencilIcon::WriteIconFile(icon);
    const size_t masks = 62 + 50 * 200;
    EXPECT_EQ(file[masks + 25 * 8] & 0x80, 0x80);  // column 0 of a middle row
    EXPECT_EQ(file[masks + 25 * 8 + 3] & 0x80, 0);  // column 24
}

TEST_F(StencilFigureTest, OnlyTheFirstEntryIsStored) {
    const CObjList selection{Add(0, 0, 40, 20, 1), Add(100, 0, 40, 20, 2)};
    const std::vector<uint8_t> bytes = StencilFigureBytes(selection, &m_layer);
    // "ZEMBA_VUVUVA" as an archive string, then the group record; no layer flags follow it.
    ASSERT_GT(bytes.size(), 13u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 13), std::string("\x0CZEMBA_VUVUVA"));
    std::unique_ptr<CDrawCombo> group = ReadBack(bytes);
    ASSERT_TRUE(group);
    EXPECT_EQ(Tags(group->m_lstMembers), std::vector<int>{1});
    EXPECT_TRUE(StencilFigureBytes({}, &m_layer).empty());
}

TEST_F(StencilFigureTest, ASelectionGroupGivesItsMembersTransformed) {
    TestRect* a = Add(0, 0, 40, 20, 1);
    TestRect* b = Add(100, 0, 40, 20, 2);
    m_layer.AddToSelection(a);
    m_layer.AddToSelection(b);
    ASSERT_EQ(m_layer.m_lstSelection.size(), 1u);
    auto* group = dynamic_cast<CDrawComboSel*>(m_layer.m_lstSelection.front());
    ASSERT_NE(group, nullptr);
    // The group is scaled by 2 about the origin: the members take the transform in the stored copy.
    group->m_matTransform.Scale(2, 2);
    const std::vector<uint8_t> bytes = StencilFigureBytes(m_layer.m_lstSelection, &m_layer);
    // The live selection is not changed.
    EXPECT_FALSE(group->m_matTransform.IsIdentity());
    EXPECT_EQ(a->GetWorldBounds().Width, 40.0f);
    std::unique_ptr<CDrawCombo> back = ReadBack(bytes);
    ASSERT_TRUE(back);
    std::vector<int> tags = Tags(back->m_lstMembers);  // in the selection group's order
    std::sort(tags.begin(), tags.end());
    ASSERT_EQ(tags, (std::vector<int>{1, 2}));
    for (CDrawObj* member : back->m_lstMembers) {
        const Gdiplus::RectF r = member->GetWorldBounds();
        EXPECT_FLOAT_EQ(r.Width, 80.0f);
        EXPECT_FLOAT_EQ(r.Height, 40.0f);
    }
    const auto bounds = [&](int tag) {
        for (CDrawObj* member : back->m_lstMembers)
            if (static_cast<TestRect*>(member)->m_nTag == tag) return member->GetWorldBounds();
        return Gdiplus::RectF();
    };
    const Gdiplus::RectF r1 = bounds(1), r2 = bounds(2);
    EXPECT_FLOAT_EQ(r2.X - r1.X, 200.0f);
}

}  // namespace

namespace {

// The figure of a new element stored on another thread (a selection of many plain figures) or here
// (the same with a group among them) is the figure StencilFigureBytes stores, byte for byte but the
// new group's own GUID; the selection stays as it is.
TEST_F(StencilFigureTest, TheFigureStoredMeanwhileIsTheFigureStoredAtOnce) {
    for (int i = 0; i < 5000; ++i) Add(float(i % 100) * 10, float(i / 100) * 10, 6, 6, i);
    const auto same = [](const std::vector<uint8_t>& a, const std::string& b) {
        // Read back, with the group's own GUID made alike, and stored again.
        const auto stored = [](std::vector<uint8_t> bytes) {
            CFigureDataReader reader(std::move(bytes));
            reader.Read(SIZE_MAX);
            std::unique_ptr<CDrawCombo> group = reader.TakeGroup();
            if (!group) return std::vector<uint8_t>();
            group->m_guid = GUID{};
            return CDrawDoc::StoreFigureData(*group);
        };
        const std::vector<uint8_t> x = stored(a), y = stored(std::vector<uint8_t>(b.begin(), b.end()));
        return !x.empty() && x == y;
    };
    for (const bool withGroup : {false, true}) {
        SCOPED_TRACE(withGroup ? "a group among them" : "plain figures");
        if (withGroup) {
            auto* group = new CDrawCombo(&m_layer);
            group->AddMember(MakeRect(group, 0, 0, 20, 20, 1));
            group->RecalcPath();
            m_layer.AddObject(group);
        }
        m_layer.SelectAll();
        ASSERT_EQ(m_layer.m_lstSelection.size(), 1u);
        CDrawObj* selection = m_layer.m_lstSelection.front();
        selection->m_matTransform.Translate(5, 7);
        const Gdiplus::RectF before = m_layer.m_lstMembers.front()->GetWorldBounds();
        EXPECT_TRUE(same(StencilFigureBytes(m_layer.m_lstSelection, &m_layer),
                         StencilFigureBytesLater(m_layer.m_lstSelection, &m_layer).get()));
        EXPECT_FLOAT_EQ(m_layer.m_lstMembers.front()->GetWorldBounds().X, before.X);
        EXPECT_FALSE(selection->m_matTransform.IsIdentity());
        m_layer.ClearSelection();
    }
    EXPECT_TRUE(StencilFigureBytesLater({}, &m_layer).get().empty());
}

}  // namespace
