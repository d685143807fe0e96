/*
 * Checks the attribute records against their stored bytes, their copies and bad input. Small
 * builders join integers, floats and colours into the expected bytes; Store writes a record out to
 * compare with them, and LoadInto reads bytes into a record and returns how many were left unread.
 * The line, fill, shadow and text records hold a brush, a texture and a custom part, stored in
 * that order after their own fields, so a layout change in one part shows in each of them. The
 * custom part carries three lists, colours, positions and blend entries, whose lengths and
 * independence take up the later tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "attributes/records/AttributeRecords.h"
#include "tests/attributes/records/RecordsTestUtil.h"

using namespace records_test;
using Gdiplus::Color;

namespace {

// The stored form of each default record, written out field by field.
std::vector<uint8_t> DefaultBrushBytes() {
    return Cat({Int(0), Argb(0xC8000000), Argb(0xFFFFFFFF), Float(50), Float(50), Float(0)});
}
std::vector<uint8_t> DefaultTextureBytes() { return Cat({Int(0), Int(255), Int(1)}); }
std::vector<uint8_t> DefaultCustomBytes() {
    // Seven 4-byte fields take 28 bytes. Each list is then a count followed by its entries: 8
    // colours and 8 positions take 36 bytes each and 4 blend entries take 20, which makes 120.
    return Cat({Int(0), Int(0), Float(50), Float(50), Float(0), Argb(0xFF000000), Argb(0xFFFFFFFF),
                Int(8), Argb(0xFFFF0000), Argb(0xFFFFA500), Argb(0xFFFFFF00), Argb(0xFF008000), Argb(0xFF00FFFF),
                Argb(0xFF0000FF), Argb(0xFF800080), Argb(0xFFFF00FF),
                Int(8), Float(0), Float(0.15f), Float(0.30f), Float(0.45f), Float(0.60f), Float(0.75f), Float(0.80f),
                Float(1.0f),
                Int(4), Float(0), Float(0.5f), Float(0.8f), Float(1.0f)});
}
// 24 bytes of brush, 12 of texture and 120 of custom part make 156, the tail of a default line,
// fill or shadow record. A text record has a brush with other defaults and cannot use this.
std::vector<uint8_t> DefaultPaintBytes() { return Cat({DefaultBrushBytes(), DefaultTextureBytes(), DefaultCustomBytes()}); }

TEST(AttributeRecords, BrushDefaultsAndLayout) {
    BrushStruct b;
    EXPECT_EQ(b.GetFillType(), 0);
    EXPECT_EQ(b.GetFillColor().GetValue(), 0xC8000000u);
    EXPECT_EQ(b.GetPatternColor().GetValue(), 0xFFFFFFFFu);
    EXPECT_EQ(b.GetFillXCenter(), 50.f);
    EXPECT_EQ(b.GetFillYCenter(), 50.f);
    EXPECT_EQ(b.GetRotAngle(), 0.f);
    EXPECT_EQ(Store(b), DefaultBrushBytes());

    // Each field gets a value of its own, so two fields stored in the wrong order would show. The
    // defaults alone cannot tell the two centres apart, since both are 50.
    b.SetFillType(62);
    b.SetFillColor(0x11223344);
    b.SetPatternColor(0x55667788);
    b.SetFillXCenter(30);
    b.SetFillYCenter(70);
    b.SetRotAngle(-45.5f);
    EXPECT_EQ(Store(b), Cat({Int(62), Argb(0x11223344), Argb(0x55667788), Float(30), Float(70), Float(-45.5f)}));
}

// A brush that paints nothing turns solid when given a colour; a kind that paints is kept.
TEST(AttributeRecords, BrushTurnsSolidOnlyWhenItPaintsNothing) {
    const struct {
        int kind;
        bool paints;
        int after;
    } cases[] = {{0, false, 1}, {-1, false, 1}, {65, false, 1}, {1, true, 1}, {2, true, 2}, {53, true, 53}, {64, true, 64}};
    // SolidWhenBlank returns whether it changed the kind. Kinds 1 to 64 paint; 0, -1 and 65 lie
    // outside that range and become 1. The colour stays as it was in either case.
    for (const auto& c : cases) {
        BrushStruct b;
        b.SetFillType(c.kind);
        EXPECT_EQ(b.Paints(), c.paints) << c.kind;
        EXPECT_EQ(b.SolidWhenBlank(), !c.paints) << c.kind;
        EXPECT_EQ(b.GetFillType(), c.after) << c.kind;
        EXPECT_EQ(b.GetFillColor().GetValue(), 0xC8000000u) << c.kind;
    }
}

TEST(AttributeRecords, CustomDefaultsAndLayout) {
    CustomStruct c;
    EXPECT_EQ(c.GetStyle(), 0);
    EXPECT_EQ(c.GetFillType(), 0);
    EXPECT_EQ(c.GetFillXCenter(), 50.f);
    EXPECT_EQ(c.GetFillYCenter(), 50.f);
    EXPECT_EQ(c.GetRotAngle(), 0.f);
    EXPECT_EQ(c.GetFillColor().GetValue(), 0xFF000000u);
    EXPECT_EQ(c.GetPatternColor().GetValue(), 0xFFFFFFFFu);
    auto bytes = Store(c);
    EXPECT_EQ(bytes.size(), 120u);
    EXPECT_EQ(bytes, DefaultCustomBytes());

    // Loading replaces the arrays rather than appending to them: still 8, 8 and 4 entries.
    CustomStruct back;
    EXPECT_EQ(LoadInto(back, bytes), 0u);
    EXPECT_EQ(back.GetColorArray()->size(), 8u);
    EXPECT_EQ(*back.GetRealArray(), (CustomStruct::RealList{0, 0.15f, 0.30f, 0.45f, 0.60f, 0.75f, 0.80f, 1.0f}));
    EXPECT_EQ(*back.GetDcRealArray(), (CustomStruct::RealList{0, 0.5f, 0.8f, 1.0f}));
}

TEST(AttributeRecords, TextureWithoutPictureIsTwelveBytes) {
    TextureStruct t;
    EXPECT_EQ(t.GetTextureStyle(), 0);
    EXPECT_EQ(t.GetTrans(), 255);
    EXPECT_EQ(t.GetBitmap(), nullptr);
    EXPECT_EQ(Store(t), DefaultTextureBytes());
    t.SetTextureStyle(5);
    t.SetTrans(128);
    t.SetBitmap(nullptr);  // ignored
    EXPECT_EQ(t.GetBitmap(), nullptr);
    EXPECT_EQ(Store(t), Cat({Int(5), Int(128), Int(1)}));
}

TEST(AttributeRecords, LineDefaultsAndLayoutHaveNoColour) {
    LineStruct l;
    EXPECT_EQ(l.GetUsedType(), -1);
    EXPECT_EQ(l.GetLineColor().GetValue(), 0xFF000000u);
    EXPECT_EQ(l.GetLineStyle(), 1);
    EXPECT_EQ(l.GetLineWidth(), 1.f);
    EXPECT_EQ(l.GetLineStartArrowStyle(), 0);
    EXPECT_EQ(l.GetLineEndArrowStyle(), 0);
    EXPECT_EQ(l.GetLineStartArrowSize(), 1.f);
    EXPECT_EQ(l.GetLineEndArrowSize(), 1.f);
    EXPECT_EQ(l.GetDashCap(), 1);

    // The line colour set here is not among the expected bytes, so code that reloads a line has to
    // supply the colour itself. The record is 8 * 4 = 32 bytes of its own fields plus 156 of
    // paint, 188 in all.
    l.SetUsedType(2);
    l.SetLineColor(0x12345678);
    l.SetLineStyle(21);
    l.SetLineWidth(2.5f);
    l.SetLineStartArrowStyle(7);
    l.SetLineEndArrowStyle(42);
    l.SetLineStartArrowSize(3);
    l.SetLineEndArrowSize(6);
    l.SetDashCap(2);
    auto bytes = Store(l);
    EXPECT_EQ(bytes, Cat({Int(2), Int(21), Float(2.5f), Int(7), Int(42), Float(3), Float(6), Int(2), DefaultPaintBytes()}));

    LineStruct back;
    EXPECT_EQ(LoadInto(back, bytes), 0u);
    EXPECT_EQ(back.GetLineColor().GetValue(), 0xFF000000u);  // not stored, so untouched
    EXPECT_EQ(back.GetLineStyle(), 21);
    EXPECT_EQ(back.GetLineEndArrowSize(), 6.f);
    EXPECT_EQ(back.GetDashCap(), 2);
}

TEST(AttributeRecords, FillDefaultsAndLayout) {
    FillStruct f;
    EXPECT_EQ(f.GetFillType(), -1);
    EXPECT_EQ(Store(f), Cat({Int(-1), DefaultPaintBytes()}));
}

TEST(AttributeRecords, ShadowStoresTypeBeforeStyle) {
    ShadowStruct s;
    EXPECT_EQ(s.GetShadowStyle(), -1);
    EXPECT_EQ(s.GetShadowType(), -1);
    EXPECT_EQ(s.GetXOffsert(), 8.f);
    EXPECT_EQ(s.GetYOffsert(), 8.f);
    EXPECT_EQ(s.GetRotAngle(), 0.f);
    EXPECT_EQ(s.GetShadowZoom(), 100);

    s.SetShadowStyle(3);
    s.SetShadowType(1);
    s.SetXOffsert(-4);
    s.SetYOffsert(6);
    s.SetRotAngle(15);
    // A stored zoom beyond int, or not a number, reads as the nearest int, or 0.
    for (auto [zoom, read] : {std::pair{1e20f, 2147483520}, {-1e20f, -2147483520}, {NAN, 0}, {-99.9f, -99}}) {
        // 2147483520 is 2^31 - 128, the largest float below 2^31. The float 2^31 does not fit a
        // 32-bit int, and converting it would be undefined in C++.
        s.SetShadowZoom(zoom);
        EXPECT_EQ(s.GetShadowZoom(), read) << zoom;
    }
    s.SetShadowZoom(99.9f);
    EXPECT_EQ(s.GetShadowZoom(), 99);
    auto bytes = Store(s);
    EXPECT_EQ(bytes, Cat({Int(1), Int(3), Float(-4), Float(6), Float(15), Float(99.9f), DefaultPaintBytes()}));
    ShadowStruct back;
    LoadInto(back, bytes);
    EXPECT_EQ(back.GetShadowType(), 1);
    EXPECT_EQ(back.GetShadowStyle(), 3);
}

TEST(AttributeRecords, TextDefaultsAndLayout) {
    TextStruct t;
    EXPECT_EQ(t.GetUsedType(), 0);
    EXPECT_EQ(t.GetTextFontSize(), 12);
    EXPECT_EQ(t.GetFontName(), "宋体");
    EXPECT_EQ(t.GetTextUpper(), 0);
    EXPECT_EQ(t.GetTextString(), "");
    EXPECT_EQ(t.GetTextRtfString(), "");
    EXPECT_EQ(t.GetTextColor().GetValue(), 0xFF000000u);
    EXPECT_EQ(t.GetTextHorzSite(), 1);
    EXPECT_EQ(t.GetTextVertSite(), 1);
    EXPECT_EQ(t.GetTextBkFill(), 1);
    EXPECT_EQ(t.GetTextFrame(), 0);
    EXPECT_EQ(t.GetTextUpRight(), 0);
    EXPECT_EQ(t.GetTextUp(), 1);
    EXPECT_EQ(t.GetTextBlock(), 0);
    EXPECT_EQ(t.GetTextBlockColor().GetValue(), 0xFFE6E6E6u);
    EXPECT_EQ(t.GetTextRegular(), 1);
    EXPECT_EQ(t.GetTextBold() + t.GetTextItalic() + t.GetTextBoldItalic() + t.GetTextUnderLine() +
                  t.GetTextStrikeout(), 0);
    // A text record starts with a solid black brush, unlike a bare BrushStruct, which has kind 0
    // and colour 0xC8000000.
    EXPECT_EQ(t.m_Brush.GetFillType(), 1);
    EXPECT_EQ(t.m_Brush.GetFillColor().GetValue(), 0xFF000000u);

    t.SetTextString("A");
    // The face name goes out as GBK; the spare string is one zero byte.
    auto brush = Cat({Int(1), Argb(0xFF000000), Argb(0xFFFFFFFF), Float(50), Float(50), Float(0)});
    // A string is a length byte and then its characters. The face name is two characters of two
    // GBK bytes each, so its length is 4; an empty string is the single byte 0.
    auto expected = Cat({Int(0), Int(12), {4, 0xCB, 0xCE, 0xCC, 0xE5}, {0}, Int(0), {1, 'A'}, {0}, Argb(0xFF000000),
                         Int(1), Int(1), Int(1), Int(0), Int(0), Int(1), Int(0), Argb(0xFFE6E6E6), Int(1), Int(0),
                         Int(0), Int(0), Int(0), Int(0), brush, DefaultTextureBytes(), DefaultCustomBytes()});
    EXPECT_EQ(Store(t), expected);
}

TEST(AttributeRecords, TextFieldsRoundTripThroughTheSetterTable) {
    TextStruct t;
    TextStruct* asBase = &t;  // the text page calls the setters through the virtual table
    asBase->SetTextFontSize(30);
    asBase->SetFontName("黑体");
    asBase->SetTextString("第一行\n second");
    // A length of 300 does not fit one length byte, so this string goes through the longer length
    // form.
    asBase->SetRtfTextString(std::string(300, 'r'));  // a string longer than 254 bytes
    asBase->SetTextHorzSite(2);
    asBase->SetTextVertSite(0);
    asBase->SetTextUpRight(1);
    asBase->SetTextStrikeout(1);
    t.SetUsedType(2);
    TextStruct back;
    EXPECT_EQ(LoadInto(back, Store(t)), 0u);
    EXPECT_EQ(back.GetTextFontSize(), 30);
    EXPECT_EQ(back.GetFontName(), "黑体");
    EXPECT_EQ(back.GetTextString(), "第一行\n second");
    EXPECT_EQ(back.GetTextRtfString(), std::string(300, 'r'));
    EXPECT_EQ(back.GetTextHorzSite(), 2);
    EXPECT_EQ(back.GetTextVertSite(), 0);
    EXPECT_EQ(back.GetTextUpRight(), 1);
    EXPECT_EQ(back.GetTextStrikeout(), 1);
    EXPECT_EQ(back.GetUsedType(), 2);
}

// Every colour field of every record kind, set to a colour whose four bytes all differ, reads back
// unchanged from a fresh record.
constexpr uint32_t kOdd1 = 0x12345678, kOdd2 = 0x9ABCDEF0, kOdd3 = 0x0F1E2D3C;

// The added stop relies on the custom style still being 0. In style 1 AddColorNext sets the
// pattern colour instead, which would overwrite kOdd3 and leave 8 stops. The bytes of each colour
// differ so that a mix-up shows: kOdd1 with red and blue exchanged would read 0x12785634.
void SetPaint(BrushStruct& b, CustomStruct& c) {
    b.SetFillColor(kOdd1);
    b.SetPatternColor(kOdd2);
    c.SetFillColor(kOdd2);
    c.SetPatternColor(kOdd3);
    c.AddColorNext(kOdd1);
}
void CheckPaint(const BrushStruct& b, const CustomStruct& c) {
    EXPECT_EQ(b.GetFillColor().GetValue(), kOdd1);
    EXPECT_EQ(b.GetPatternColor().GetValue(), kOdd2);
    EXPECT_EQ(c.GetFillColor().GetValue(), kOdd2);
    EXPECT_EQ(c.GetPatternColor().GetValue(), kOdd3);
    ASSERT_EQ(c.GetColorArray()->size(), 9u);
    EXPECT_EQ(c.GetColorArray()->back().GetValue(), kOdd1);
}

// Works for record types that have m_Brush and m_Custom. The load goes into a fresh record whose
// default colours differ from the kOdd ones, so a field that the load skipped would show.
template <class T> void CheckCompositeColours() {
    T rec;
    SetPaint(rec.m_Brush, rec.m_Custom);
    T back;
    EXPECT_EQ(LoadInto(back, Store(rec)), 0u);
    CheckPaint(back.m_Brush, back.m_Custom);
}

TEST(AttributeRecords, ColoursSurviveStoreAndLoadInEveryRecord) {
    BrushStruct b;
    CustomStruct c;
    SetPaint(b, c);
    BrushStruct b2;
    CustomStruct c2;
    LoadInto(b2, Store(b));
    LoadInto(c2, Store(c));
    CheckPaint(b2, c2);

    CheckCompositeColours<LineStruct>();
    CheckCompositeColours<FillStruct>();
    CheckCompositeColours<ShadowStruct>();
    CheckCompositeColours<TextStruct>();

    TextStruct t;
    t.SetTextColor(kOdd3);
    t.SetTextBlockColor(kOdd1);
    TextStruct t2;
    LoadInto(t2, Store(t));
    EXPECT_EQ(t2.GetTextColor().GetValue(), kOdd3);
    EXPECT_EQ(t2.GetTextBlockColor().GetValue(), kOdd1);
}

TEST(AttributeRecords, CopiesAndClonesKeepEveryField) {
    CustomStruct c;
    c.SetFillXCenter(30);
    c.SetFillYCenter(70);
    // Style 0 makes AddColorPrev grow the list to 9 stops. The positions are respaced with it,
    // which is why they are compared with those of c and not with the defaults.
    c.SetStyle(0);
    c.AddColorPrev(kOdd1);
    c.SetFillType(63);

    CustomStruct assigned;
    assigned = c;
    CustomStruct copied(c);
    std::unique_ptr<CustomStruct> cloned(c.Clone());
    CustomStruct loaded;
    LoadInto(loaded, Store(c));
    for (const CustomStruct* r : {&assigned, &copied, cloned.get(), &loaded}) {
        EXPECT_EQ(r->GetFillXCenter(), 30.f);
        EXPECT_EQ(r->GetFillYCenter(), 70.f);
        EXPECT_EQ(r->GetFillType(), 63);
        EXPECT_EQ(r->GetColorArray()->size(), 9u);
        EXPECT_EQ(*r->GetRealArray(), *c.GetRealArray());
    }

    // Clones of the composites are whole, independent copies.
    LineStruct l;
    l.SetLineColor(kOdd2);
    l.m_Brush.SetFillType(17);
    // Clone returns a new object that the caller owns, hence the unique_ptr. The source is changed
    // afterwards, so a clone that shared its brush would read 3 instead of 17.
    std::unique_ptr<LineStruct> lc(l.Clone());
    l.m_Brush.SetFillType(3);
    EXPECT_EQ(lc->GetLineColor().GetValue(), kOdd2);
    EXPECT_EQ(lc->m_Brush.GetFillType(), 17);
    // The source is a temporary, gone at the end of this statement, so the clone must not refer to
    // anything it owned.
    std::unique_ptr<TextStruct> tc(TextStruct().Clone());
    EXPECT_EQ(tc->GetFontName(), "宋体");
    std::unique_ptr<ShadowStruct> sc(ShadowStruct().Clone());
    EXPECT_EQ(sc->GetShadowZoom(), 100);
    std::unique_ptr<FillStruct> fc(FillStruct().Clone());
    EXPECT_EQ(fc->GetFillType(), -1);
    std::unique_ptr<BrushStruct> bc(BrushStruct().Clone());
    EXPECT_EQ(bc->GetFillColor().GetValue(), 0xC8000000u);
}

// With 9 stops, position i is i / 9 and the last one is exactly 1: index 7 is at 7 / 9 = 0.778,
// index 8 at 1. Positions set before, such as 0.15, are lost when a stop is added.
TEST(CustomStops, AddColorRespacesEvenly) {
    CustomStruct c;
    c.AddColorNext(kOdd1);
    ASSERT_EQ(c.GetColorArray()->size(), 9u);
    ASSERT_EQ(c.GetRealArray()->size(), 9u);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ((*c.GetRealArray())[i], i / 9.0f) << i;
    EXPECT_EQ(c.GetRealArray()->back(), 1.0f);

    // Style 1 has just two colours: Next sets the pattern colour and Prev the fill colour, while
    // the lists stay at their defaults.
    CustomStruct two;
    two.SetStyle(1);
    two.AddColorNext(kOdd1);
    two.AddColorPrev(kOdd2);
    EXPECT_EQ(two.GetPatternColor().GetValue(), kOdd1);
    EXPECT_EQ(two.GetFillColor().GetValue(), kOdd2);
    EXPECT_EQ(two.GetColorArray()->size(), 8u);
    EXPECT_EQ(*two.GetRealArray(), *CustomStruct().GetRealArray());
}

TEST(CustomStops, DeleteAndMoveStops) {
    CustomStruct c;
    EXPECT_THROW(c.DeleteColor(8), std::invalid_argument);
    EXPECT_THROW(c.DeleteColor(-1), std::invalid_argument);
    // Index 1 held 0xFFFFA500 at 0.15. Deleting it takes out the colour and its position together,
    // so yellow at 0.30 moves down to index 1 and the lists stay paired.
    c.DeleteColor(1);
    EXPECT_EQ(c.GetColorArray()->size(), 7u);
    EXPECT_EQ((*c.GetColorArray())[1].GetValue(), 0xFFFFFF00u);
    EXPECT_EQ(*c.GetRealArray(), (CustomStruct::RealList{0, 0.30f, 0.45f, 0.60f, 0.75f, 0.80f, 1.0f}));  // not respaced

    c.ChangeColorPos(2, 0.5f);
    EXPECT_EQ((*c.GetRealArray())[2], 0.5f);
    EXPECT_THROW(c.ChangeColorPos(7, 0.5f), std::invalid_argument);

    // In style 2 DeleteColor does nothing whatever the index, so 100 does not throw.
    // ChangeColorPos works on the blend list, which has 4 entries, so 4 is the first index
    // refused, and the positions keep their 0.15.
    CustomStruct two;
    two.SetStyle(2);
    two.DeleteColor(3);  // nothing for the two-colour styles
    two.DeleteColor(100);
    EXPECT_EQ(two.GetColorArray()->size(), 8u);
    two.ChangeColorPos(1, 0.25f);
    EXPECT_EQ((*two.GetDcRealArray())[1], 0.25f);
    EXPECT_EQ((*two.GetRealArray())[1], 0.15f);
    EXPECT_THROW(two.ChangeColorPos(4, 0.5f), std::invalid_argument);
}

TEST(CustomStops, ArraysStayTheSameLength) {
    CustomStruct c;
    const CustomStruct::ColorList three{kOdd1, kOdd2, kOdd3};
    const CustomStruct::RealList threePos{0, 0.5f, 1};
    // A colour list that does not match the positions is refused, and so is the reverse.
    EXPECT_FALSE(c.CloneColorArray(&three));
    EXPECT_FALSE(c.CloneRealArray(&threePos));
    EXPECT_FALSE(c.SetColorStops(three, {0, 1}));
    EXPECT_EQ(c.GetColorArray()->size(), 8u);
    EXPECT_EQ(c.GetRealArray()->size(), 8u);

    // Replacing both lists in one call is how their common length changes. A list given alone is
    // accepted when it has the length of the other.
    EXPECT_TRUE(c.SetColorStops(three, threePos));
    EXPECT_EQ(c.GetColorArray()->size(), 3u);
    const CustomStruct::RealList moved{0, 0.2f, 1};
    EXPECT_TRUE(c.CloneRealArray(&moved));
    EXPECT_EQ(*c.GetRealArray(), moved);
    const CustomStruct::ColorList empty;
    EXPECT_TRUE(c.CloneColorArray(&empty));  // an empty source leaves the array as it is
    EXPECT_EQ(c.GetColorArray()->size(), 3u);
    const CustomStruct::RealList dc{0, 0.3f, 0.9f};
    EXPECT_TRUE(c.CloneDCRealArray(&dc));
    EXPECT_EQ(*c.GetDcRealArray(), dc);

    // Stored stop arrays of different lengths load as they came and are stored again byte for byte
    // (drawing takes such stops for no blend).
    auto record = Cat({Int(0), Int(54), Float(50), Float(50), Float(0), Argb(kOdd1), Argb(kOdd2), Int(3),
                       Argb(kOdd1), Argb(kOdd2), Argb(kOdd3), Int(2), Float(0), Float(1), Int(0)});
    // The extra integer shows where reading stops: the record ends after a blend count of 0, which
    // leaves 4 bytes. Loading does not apply the equal-length rule, so code that walks colours and
    // positions together has to compare their sizes first.
    auto bytes = Cat({record, Int(7)});
    CustomStruct loaded;
    EXPECT_EQ(LoadInto(loaded, bytes), 4u);
    EXPECT_EQ(loaded.GetColorArray()->size(), 3u);
    EXPECT_EQ(loaded.GetRealArray()->size(), 2u);
    EXPECT_TRUE(loaded.GetDcRealArray()->empty());  // a zero count reads no entries
    EXPECT_EQ(Store(loaded), record);
    CustomStruct copy(loaded);
    EXPECT_EQ(Store(copy), record);
    std::unique_ptr<CustomStruct> clone(loaded.Clone());
    EXPECT_EQ(*clone->GetColorArray(), *loaded.GetColorArray());
    EXPECT_EQ(*clone->GetRealArray(), *loaded.GetRealArray());
}

// Copies hold the same stops until one of them changes; a change reaches only the record changed,
// whichever list it touches. A clone fills each empty list with the default stops and keeps the others.
TEST(CustomStops, ChangesReachOnlyTheRecordChanged) {
    CustomStruct a;
    ASSERT_TRUE(a.SetColorStops({kOdd1, kOdd2, kOdd3}, {0, 0.5f, 1}));
    const CustomStruct::RealList dc{0, 0.3f, 0.9f};
    CustomStruct b(a), c(a), d(a);
    b.ChangeColorPos(1, 0.7f);
    c.SetStyle(1);
    // Style 1 sends this to the blend list: entry 2 goes from 0.8 to 0.6, and the positions stay
    // equal to those of a.
    c.ChangeColorPos(2, 0.6f);
    ASSERT_TRUE(d.CloneDCRealArray(&dc));
    d.DeleteColor(0);
    EXPECT_EQ(*a.GetRealArray(), (CustomStruct::RealList{0, 0.5f, 1}));
    EXPECT_EQ(*a.GetDcRealArray(), *CustomStruct().GetDcRealArray());
    EXPECT_EQ(a.GetColorArray()->size(), 3u);
    EXPECT_EQ(*b.GetRealArray(), (CustomStruct::RealList{0, 0.7f, 1}));
    EXPECT_EQ((*c.GetDcRealArray())[2], 0.6f);
    EXPECT_EQ(*c.GetRealArray(), *a.GetRealArray());
    EXPECT_EQ(*d.GetDcRealArray(), dc);
    EXPECT_EQ(*d.GetRealArray(), (CustomStruct::RealList{0.5f, 1}));

    // Colours and positions stored, no blend entries: the clone takes the default blend only.
    auto record = Cat({Int(0), Int(54), Float(50), Float(50), Float(0), Argb(kOdd1), Argb(kOdd2), Int(2),
                       Argb(kOdd1), Argb(kOdd2), Int(2), Float(0), Float(1), Int(0)});
    CustomStruct loaded;
    LoadInto(loaded, record);
    std::unique_ptr<CustomStruct> clone(loaded.Clone());
    EXPECT_EQ(*clone->GetColorArray(), *loaded.GetColorArray());
    EXPECT_EQ(*clone->GetRealArray(), (CustomStruct::RealList{0, 1}));
    EXPECT_EQ(*clone->GetDcRealArray(), *CustomStruct().GetDcRealArray());
    EXPECT_TRUE(loaded.GetDcRealArray()->empty());
}

// Cutting a record short anywhere raises the archive's error.
template <class T> void CheckEveryTruncation(T& full) {
    // Tries each shorter length from 0 up to one byte less than the whole, which is 188 loads for
    // a default line. Each load goes into a fresh record, so nothing carries over from the one
    // before. A field added as optional at the end of a record would fail here.
    auto bytes = Store(full);
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
        T rec;
        EXPECT_THROW(LoadInto(rec, cut), CArchiveException) << n << " of " << bytes.size();
    }
}

TEST(RecordInput, TruncatedRecordsAreRejected) {
    LineStruct l;
    CheckEveryTruncation(l);
    TextStruct t;
    t.SetTextString("截断");
    CheckEveryTruncation(t);
    ShadowStruct s;
    CheckEveryTruncation(s);
}

TEST(RecordInput, OversizedCountsAreRejected) {
    const auto head = Cat({Int(0), Int(54), Float(50), Float(50), Float(0), Argb(kOdd1), Argb(kOdd2)});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"colour count", Cat({head, Int(0x7FFFFFFF), Argb(kOdd1)})},
        {"colour count one too many", Cat({head, Int(2), Argb(kOdd1), Argb(kOdd2)})},
        {"position count", Cat({head, Int(1), Argb(kOdd1), Int(1 << 30), Float(0)})},
        {"two-colour count", Cat({head, Int(0), Int(0), Int(3), Float(0), Float(1)})},
    };
    for (const auto& c : cases) {
        CustomStruct rec;
        // ADD_FAILURE records the failure and goes on, so a load that returns normally is reported
        // and the size check still runs. Either cause is accepted: a count may be refused
        // outright, or the bytes may run out.
        try {
            LoadInto(rec, c.bytes);
            ADD_FAILURE() << c.what << " accepted";
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(e.m_cause == CArchiveException::badFormat || e.m_cause == CArchiveException::endOfFile)
                << c.what;
        }
        // In the position count case one colour has been read by the time the load fails. The
        // record must still come out with lists of equal length, not with 1 colour against 8
        // positions.
        EXPECT_EQ(rec.GetColorArray()->size(), rec.GetRealArray()->size()) << c.what;
    }
    // A huge colour count is refused before anything is read or allocated.
    CustomStruct rec;
    // 0x7FFFFFFF colours would take about 8 GB, and only 4 bytes follow the count. Unlike the
    // table above, this takes badFormat alone, because reaching the end of the data would mean
    // that reading had begun.
    CArchive ar(Cat({head, Int(0x7FFFFFFF), Argb(kOdd1)}));
    try {
        rec.Serialize(ar);
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badFormat);
    }
}

}  // namespace
