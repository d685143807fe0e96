// The style schemes without a window: the scheme file's bytes, its round trip, files that cannot be
// read and are left alone, applying a scheme as one undo step and making it the layer's default.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <memory>

#include "../../view/RectAndLineTest.h"
#include "editor/shell/schemes/StyleSchemes.h"
#include "platform/GdiplusImage.h"

using Gdiplus::Color;

namespace {

// Adds one helper to the shared figure fixture: Steps copies the layer's undo names, so a test can
// count them or compare the whole list before and after a call. The newest step is at the front.
class StyleSchemesTest : public RectAndLineTest {
protected:
    std::list<std::string> Steps() const {
        std::list<std::string> names;
        layer->GetUndoNames(names);
        return names;
    }
};

BrushStruct Brush(int kind, Gdiplus::ARGB fore) {
    BrushStruct b;
    b.SetFillType(kind);
    b.SetFillColor(Color(fore));
    return b;
}

// Spells out the file's little-endian integers by hand: 2 gives 02 00 00 00, and -1 gives four FF
// bytes.
std::vector<uint8_t> Le32(int32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// The expected record comes from the brush's own Serialize, so the layout test pins what stands
// around the records and their size, not the fields inside them.
std::vector<uint8_t> RecordBytes(BrushStruct b) {
    CArchive ar;
    b.Serialize(ar);
    return ar.GetBuffer();
}

// Lists with every kind, a texture with a picture among them.
StyleSchemeLists FullLists() {
    // Later tests rely on these exact values and counts (2 brushes, 2 textures, 1 custom, 1 line,
    // 2 shadows). A change here has to be followed in their indices and expectations.
    StyleSchemeLists lists;
    lists.m_arrBrush = {Brush(1, 0xFFFF0000), Brush(20, 0xFF00FF00)};
    TextureStruct texture;
    Gdiplus::Bitmap picture(6, 4);
    // Red rises with x to 5 * 40 = 200 and blue with y to 3 * 60 = 180. Both fit a byte, so each
    // of the 24 pixels has its own colour and a swapped row or column would change the bytes.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) picture.SetPixel(x, y, Color(0xFF000000 | uint32_t(x * 40) << 16 | uint32_t(y * 60)));
    texture.SetBitmap(&picture);
    texture.SetTextureStyle(3);
    texture.SetTrans(128);
    // The second texture has no picture, so the round trip also covers a record without one.
    lists.m_arrTexture = {texture, TextureStruct()};
    CustomStruct custom;
    custom.SetStyle(2);
    custom.SetFillType(58);
    lists.m_arrCustom = {custom};
    LineStruct line;
    line.SetLineStyle(3);
    line.SetLineWidth(2.5f);
    line.SetLineEndArrowStyle(5);
    lists.m_arrLine = {line};
    ShadowStruct shadow;
    shadow.SetShadowStyle(2);
    shadow.SetShadowType(0);
    shadow.SetRotAngle(45);
    // Two shadows, because the apply test uses index 1.
    lists.m_arrShadow = {shadow, shadow};
    return lists;
}

}  // namespace

TEST(StyleSchemeLists, TwoBrushSchemesMakeTagCountsAndRecords) {
    StyleSchemeLists lists;
    lists.m_arrBrush = {Brush(1, 0xFFFF0000), Brush(7, 0x800000FF)};
    // The tag is stored as an archive string: one length byte, 18, then the 18 characters, which
    // puts the first count at offset 19.
    std::vector<uint8_t> expected = {18};
    for (char c : std::string("STYLE_SCHEME_KORVO")) expected.push_back(uint8_t(c));
    auto append = [&](const std::vector<uint8_t>& more) { expected.insert(expected.end(), more.begin(), more.end()); };
    append(Le32(2));
    append(RecordBytes(lists.m_arrBrush[0]));
    append(RecordBytes(lists.m_arrBrush[1]));
    // The four kinds without schemes still write their counts, as zeros.
    for (int i = 0; i < 4; ++i) append(Le32(0));
    EXPECT_EQ(lists.Store(), expected);
    // 19 bytes of tag, 4 of brush count, two 24-byte brush records and 16 of empty counts make 87.
    // The literal 24 catches a change in the record size, which the comparison above would let
    // pass.
    EXPECT_EQ(expected.size(), 19u + 4 + 2 * 24 + 16);
}

TEST(StyleSchemeLists, RoundTripKeepsEveryByteAndTheOrder) {
    const std::vector<uint8_t> bytes = FullLists().Store();
    StyleSchemeLists back;
    ASSERT_TRUE(back.Load(bytes));
    // Storing again and comparing bytes also covers the fields that have no check of their own
    // below.
    EXPECT_EQ(back.Store(), bytes);
    const int counts[] = {2, 2, 1, 1, 2};
    for (int kind = 0; kind < kSchemeKindCount; ++kind) EXPECT_EQ(back.Count(kind), counts[kind]) << kind;
    EXPECT_EQ(back.m_arrBrush[1].GetFillType(), 20);
    ASSERT_NE(back.m_arrTexture[0].PeekBitmap(), nullptr);
    EXPECT_EQ(back.m_arrTexture[0].GetTrans(), 128);
    EXPECT_EQ(back.m_arrTexture[1].PeekBitmap(), nullptr);
}

TEST(StyleSchemeLists, TagOnlyFileNegativeCountAndOtherTag) {
    StyleSchemeLists empty;
    const std::vector<uint8_t> zeros = empty.Store();
    StyleSchemeLists a;
    EXPECT_TRUE(a.Load(zeros));
    for (int kind = 0; kind < kSchemeKindCount; ++kind) EXPECT_EQ(a.Count(kind), 0);

    // A negative brush count reads as none, the next count is read on.
    StyleSchemeLists withLine;
    withLine.m_arrLine.resize(1);
    std::vector<uint8_t> bytes = withLine.Store();
    const std::vector<uint8_t> minusOne = Le32(-1);
    // Offset 19 is the brush count, just after the length byte and the tag. It was 0 with no
    // records behind it, so the later counts keep their places.
    std::copy(minusOne.begin(), minusOne.end(), bytes.begin() + 19);
    StyleSchemeLists b;
    EXPECT_TRUE(b.Load(bytes));
    EXPECT_EQ(b.Count(kSchemeBrush), 0);
    EXPECT_EQ(b.Count(kSchemeLine), 1);

    std::vector<uint8_t> other = zeros;
    other[1] = 's';  // the tag compares case-sensitively
    StyleSchemeLists c;
    EXPECT_FALSE(c.Load(other));
}

TEST(StyleSchemeLists, RemoveKeepsTheOthersInOrder) {
    StyleSchemeLists lists;
    lists.m_arrBrush = {Brush(1, 0xFF000001), Brush(1, 0xFF000002), Brush(1, 0xFF000003)};
    // Refused calls come first: kind 5 is one past the last kind, and -1 and 3 lie outside the
    // indices 0 to 2. The size check further down shows that they removed nothing.
    EXPECT_FALSE(lists.RemoveScheme(5, 0));
    EXPECT_FALSE(lists.RemoveScheme(0, -1));
    EXPECT_FALSE(lists.RemoveScheme(0, 3));
    EXPECT_TRUE(lists.RemoveScheme(0, 1));
    ASSERT_EQ(lists.m_arrBrush.size(), 2u);
    EXPECT_EQ(lists.m_arrBrush[0].GetFillColor().GetValue(), 0xFF000001u);
    EXPECT_EQ(lists.m_arrBrush[1].GetFillColor().GetValue(), 0xFF000003u);
}

TEST_F(StyleSchemesTest, SaveMakesTheFolderAndLoadsBack) {
    const std::string path = Path("made/StyleScheme/Scheme.style");
    StyleSchemeFile file(path);
    EXPECT_EQ(file.LoadFile(), StyleSchemeFile::LoadResult::Missing);
    // Assigns only the base part, the lists, so the file object keeps its own path and load state.
    static_cast<StyleSchemeLists&>(file) = FullLists();
    // Missing does not block saving as Damaged does. Neither folder level exists yet, so SaveFile
    // has to make both.
    ASSERT_TRUE(file.SaveFile());
    EXPECT_EQ(ReadBytes(path), FullLists().Store());
    // Nothing left beside it.
    int entries = 0;
    // A temporary file left by the save would make this count 2.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) (void)e, ++entries;
    EXPECT_EQ(entries, 1);
    StyleSchemeFile again(path);
    EXPECT_EQ(again.LoadFile(), StyleSchemeFile::LoadResult::Loaded);
    EXPECT_EQ(again.Store(), ReadBytes(path));
}

TEST_F(StyleSchemesTest, UnreadableFilesAreNeverWrittenOver) {
    const std::vector<uint8_t> good = FullLists().Store();
    // The cut at 60 falls inside the second brush record, which runs from 47 to 71, so the tag and
    // the count still read well and only the records run short.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 60);
    std::vector<uint8_t> otherTag = good;
    otherTag[5] = 'X';
    for (const auto& damaged : {truncated, otherTag, std::vector<uint8_t>{1, 2, 3}}) {
        const std::string path = Path("Scheme.style");
        WriteBytes(path, damaged);
        StyleSchemeFile file(path);
        EXPECT_EQ(file.LoadFile(), StyleSchemeFile::LoadResult::Damaged);
        EXPECT_TRUE(file.IsLoadFailed());
        // The lists now differ from the file, yet the save must still be refused because of the
        // failed load.
        file.m_arrBrush.push_back(Brush(1, 0xFF123456));
        EXPECT_FALSE(file.SaveFile());
        EXPECT_EQ(ReadBytes(path), damaged);
    }
}

TEST_F(StyleSchemesTest, ApplyIsOneUndoStepOnTheSelection) {
    StyleSchemeLists lists = FullLists();
    EXPECT_FALSE(lists.ApplyScheme(*layer, kSchemeBrush, 0));  // nothing selected
    layer->AddToSelection(rect);
    const size_t before = Steps().size();
    EXPECT_FALSE(lists.ApplyScheme(*layer, kSchemeBrush, 2));  // no such scheme
    // A refused apply must not leave an empty undo step behind.
    EXPECT_EQ(Steps().size(), before);

    struct Case {
        int kind, index, fillSource;
    };
    // fillSource is the fill type expected on the figure: 0 brush, 1 texture, 2 custom. The -9
    // marks line and shadow, for which the fill is not checked.
    const Case cases[] = {{kSchemeBrush, 1, 0}, {kSchemeTexture, 0, 1}, {kSchemeCustom, 0, 2}, {kSchemeLine, 0, -9},
                          {kSchemeShadow, 1, -9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const size_t steps = Steps().size();
        ASSERT_TRUE(lists.ApplyScheme(*layer, c.kind, c.index));
        EXPECT_EQ(Steps().size(), steps + 1);
        EXPECT_EQ(Steps().front(), "属性调整");
        CDrawObj* figure = layer->m_lstSelection.front();
        if (c.fillSource != -9) EXPECT_EQ(figure->m_fill->GetFillType(), c.fillSource);
        if (c.kind == kSchemeBrush) EXPECT_EQ(figure->m_fill->m_Brush.GetFillType(), 20);
        if (c.kind == kSchemeTexture) EXPECT_NE(figure->m_fill->m_Texture.PeekBitmap(), nullptr);
        if (c.kind == kSchemeLine) EXPECT_EQ(figure->m_line->GetLineStyle(), 3);
        if (c.kind == kSchemeShadow) EXPECT_EQ(figure->m_shadow->GetShadowStyle(), 2);
    }
    // Each step undoes on its own: after five undos the figure is as painted.
    for (int i = 0; i < 5; ++i) layer->Undo();
    EXPECT_EQ(At(0)->m_fill->m_Brush.GetFillColor().GetValue(), ShapeTest::kRed);
    EXPECT_EQ(At(0)->m_line->GetLineStyle(), rect->m_line->GetLineStyle());
}

TEST_F(StyleSchemesTest, SetAsDefaultChangesOnlyTheLayersRecords) {
    StyleSchemeLists lists = FullLists();
    layer->AddToSelection(rect);
    const std::list<std::string> steps = Steps();
    // The figure is selected on purpose: its bytes are compared at the end to show that setting a
    // default does not touch the selection.
    const std::vector<uint8_t> figureBefore = RecordOf(*At(0));
    const bool modified = doc->IsModified();
    ASSERT_TRUE(lists.SetDefaultScheme(*layer, kSchemeBrush, 1));
    EXPECT_EQ(layer->m_fill->GetFillType(), 0);
    EXPECT_EQ(layer->m_fill->m_Brush.GetFillType(), 20);
    ASSERT_TRUE(lists.SetDefaultScheme(*layer, kSchemeCustom, 0));
    // Setting a fill scheme also switches the layer's fill type, here from 0 to 2.
    EXPECT_EQ(layer->m_fill->GetFillType(), 2);
    EXPECT_EQ(layer->m_fill->m_Custom.GetFillType(), 58);
    ASSERT_TRUE(lists.SetDefaultScheme(*layer, kSchemeLine, 0));
    EXPECT_EQ(layer->m_line->GetLineStyle(), 3);
    ASSERT_TRUE(lists.SetDefaultScheme(*layer, kSchemeShadow, 0));
    EXPECT_EQ(layer->m_shadow->GetShadowStyle(), 2);
    // FullLists has a single line scheme, so index 1 is one past the end.
    EXPECT_FALSE(lists.SetDefaultScheme(*layer, kSchemeLine, 1));
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(RecordOf(*At(0)), figureBefore);
    EXPECT_EQ(doc->IsModified(), modified);
}

TEST_F(StyleSchemesTest, SaveFailsWhereNoFolderCanBeMade) {
    // A plain file stands where the path needs a folder, so the folder cannot be made.
    WriteBytes(Path("file"), {1});
    StyleSchemeFile file(Path("file/StyleScheme/Scheme.style"));
    // Missing, not Damaged, so the refusal below comes from the folder and not from the guard on
    // failed loads.
    EXPECT_EQ(file.LoadFile(), StyleSchemeFile::LoadResult::Missing);
    EXPECT_FALSE(file.SaveFile());
    EXPECT_EQ(ReadBytes(Path("file")), std::vector<uint8_t>{1});
}
