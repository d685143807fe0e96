// Seal text: the guide round the box, the glyph layout along it, the corner handle, the named
// properties, the record and the drawn glyphs.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../ShapeTestUtil.h"
#include "TextShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/GlyphPathCache.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/text/DrawRoundText.h"
#include "editor/shapes/text/TextOnPath.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;
using namespace TextShapeTest;

namespace {

// A seal of 'text' in 'box' with the test face, laid out.
std::unique_ptr<CDrawRoundText> Seal(CCanvas& layer, RectF box, const std::string& text, int size = 20) {
    auto s = std::make_unique<CDrawRoundText>(&layer);
    s->SetBoundRect(box);
    s->m_text.Edit().SetFontName(kFace);
    s->m_text.Edit().SetTextFontSize(size);
    s->m_text.Edit().SetTextString(text);
    s->RecalcPath();
    return s;
}

// The flattened guide lies on the ellipse inscribed in 'box'.
void ExpectOnEllipse(const GraphicsPath& guide, RectF box) {
    GraphicsPath flat(guide);
    flat.Flatten(nullptr, 0.05f);
    const double cx = box.X + box.Width / 2, cy = box.Y + box.Height / 2, rx = box.Width / 2, ry = box.Height / 2;
    for (const PointF& p : flat.Points()) {
        const double e = std::pow((p.X - cx) / rx, 2) + std::pow((p.Y - cy) / ry, 2);
        EXPECT_NEAR(e, 1.0, 0.01) << p.X << "," << p.Y;
    }
}

}  // namespace

TEST(DrawRoundText, ConstructedWithTheSealDefaults) {
    CCanvas layer;
    CDrawRoundText s(&layer);
    EXPECT_EQ(s.m_nObjectKind, 22);
    EXPECT_EQ(s.GetName(), "Shape_RoundText");
    EXPECT_EQ(s.GetText(), "测试印章图形");
    EXPECT_EQ(s.m_text->GetTextFontSize(), 40);
    EXPECT_EQ(s.m_logFont->lfHeight, -53);
    EXPECT_EQ(s.m_logFont->lfWeight, 400);
    EXPECT_EQ(s.m_logFont->lfQuality, 2);
    EXPECT_EQ(s.m_logFont->lfPitchAndFamily, 0x10);
    EXPECT_EQ(s.m_bUpright, 1);
    EXPECT_EQ(s.m_fGlyphRotation, 360.0f);
    EXPECT_EQ(s.m_bMarkerLine, 1);
    EXPECT_EQ(s.GetGuidePath(), nullptr);
    std::unique_ptr<CDrawObj> made = ObjectKindFactory::Create(22, &layer);
    EXPECT_NE(dynamic_cast<CDrawRoundText*>(made.get()), nullptr);
    // Nothing is drawn or hit before the first layout.
    Picture pic(20, 20);
    pic.Paint([&](Gdiplus::Graphics* g) { s.Draw(g); });
    EXPECT_EQ(s.HitTest(PointF(0, 0), 0), 0);
}

TEST(DrawRoundText, AFaceNameLongerThanTheFieldIsCutShort) {
    CCanvas layer;
    CDrawRoundText s(&layer);
    s.m_text.Edit().SetFontName(std::string(80, 'x'));
    s.RecalcPath();
    EXPECT_EQ(std::string(s.m_logFont->lfFaceName), std::string(31, 'x'));
    s.m_text.Edit().SetFontName(std::string(15, 'a') + "宋体宋体宋体");  // 15 + 18 bytes: the cut falls inside a character
    s.RecalcPath();
    EXPECT_EQ(std::string(s.m_logFont->lfFaceName), std::string(15, 'a') + "宋体宋体宋");
    EXPECT_EQ(TextOnPath::FontHeight(12), -16);
    EXPECT_EQ(TextOnPath::FontHeight(10), -13);  // 13.33 rounds down
    EXPECT_EQ(TextOnPath::FontHeight(11), -15);  // 14.67 rounds up
}

// A font size from a drawing file may be any int: a height beyond the int range is the nearest int
// height (of the same sign), never the negation of a wrapped value.
TEST(DrawRoundText, FontHeightsOfTheLargestSizesStayWithinTheIntRange) {
    EXPECT_EQ(TextOnPath::FontHeight(-1179010631), 1572014175);
    EXPECT_EQ(TextOnPath::FontHeight(1610612736), -INT_MAX);  // 96 / 72 of it is 2^31
    EXPECT_EQ(TextOnPath::FontHeight(INT_MAX), -INT_MAX);
    EXPECT_EQ(TextOnPath::FontHeight(INT_MIN), INT_MAX);
    EXPECT_EQ(TextOnPath::FontHeight(-1610612736), INT_MAX);
}

TEST(DrawRoundText, TheGuideIsTheRoundedBoxOrItsInscribedEllipse) {
    CCanvas layer;
    const RectF box(10, 20, 200, 100);
    auto s = Seal(layer, box, "");
    ASSERT_NE(s->GetGuidePath(), nullptr);
    ExpectNear(Bounds(*s->GetGuidePath()), box);
    ExpectNear(s->GetGuidePath()->Points().front(), PointF(10, 28));  // (left, top + 8), clockwise from there
    EXPECT_LT(s->GetGuidePath()->Points()[3].Y, 28);

    for (float corner : {200.0f, 1000.0f}) {
        s->m_fCornerWidth = corner;
        s->m_fCornerHeight = corner * 0.5f;
        s->RecalcPath();
        ExpectOnEllipse(*s->GetGuidePath(), box);
    }
    auto round = Seal(layer, RectF(0, 0, 120, 120), "");
    round->m_fCornerWidth = round->m_fCornerHeight = 120;
    round->RecalcPath();
    ExpectOnEllipse(*round->GetGuidePath(), RectF(0, 0, 120, 120));
    // A new bounds rectangle gives the default corner again.
    round->SetBoundRect(RectF(0, 0, 50, 50));
    EXPECT_EQ(round->m_fCornerWidth, 16.0f);
    EXPECT_EQ(round->m_fCornerHeight, 16.0f);
}

TEST(DrawRoundText, TheCornerHandleSetsTheCornerWithinTheBox) {
    CCanvas layer;
    auto s = Seal(layer, RectF(0, 0, 200, 100), "");
    EXPECT_EQ(s->GetHandleCount(1), 11);
    ExpectNear(s->GetHandle(11, 1), PointF(192, 92));
    EXPECT_EQ(s->GetHandleCursor(11, 1), CursorSlot::Table(7));
    struct Case {
        PointF to;
        float cw, ch;
    } cases[] = {
        {{150, 60}, 100, 80},   // inside: twice the distance from the bottom-right corner
        {{0, 0}, 200, 100},     // beyond the middle: held at the middle, the full ellipse
        {{300, 300}, 2, 2},     // beyond the corner: one unit inside it
    };
    for (const Case& c : cases) {
        s->MoveHandleTo(11, c.to, 1);
        EXPECT_FLOAT_EQ(s->m_fCornerWidth, c.cw);
        EXPECT_FLOAT_EQ(s->m_fCornerHeight, c.ch);
    }
    // The position is not clamped: the default corner on a narrow box lies outside it.
    auto narrow = Seal(layer, RectF(0, 0, 10, 10), "");
    ExpectNear(narrow->GetHandle(11, 1), PointF(2, 2));
}

TEST(DrawRoundText, GlyphsFollowTheGuideUntilItEndsOrAnAdvanceIsZero) {
    CCanvas layer;
    const RectF box(0, 0, 200, 100);
    auto many = Seal(layer, box, std::string(200, 'H'));
    auto more = Seal(layer, box, std::string(300, 'H'));
    const int placed = Figures(*many->GetTextPath());
    EXPECT_GT(placed, 5);
    EXPECT_LT(placed, 200);
    EXPECT_EQ(Figures(*more->GetTextPath()), placed) << "both are cut where the guide ends";

    auto one = Seal(layer, box, "H");
    EXPECT_EQ(Figures(*one->GetTextPath()), 1);
    // The first glyph stands on the guide's start, above the top-left corner, outside the box.
    EXPECT_LT(Bounds(*one->GetTextPath()).Y, 8);

    // A spacing that makes the advance exactly 0 places nothing.
    CGlyphPathCache cache;
    cache.SetFont(*many->m_logFont, 1);
    PointF pen(0, 0);
    cache.GetStringPath('H', 'H', pen, nullptr);
    ASSERT_GT(pen.X, 0);
    auto none = Seal(layer, box, "HH");
    EXPECT_EQ(none->SetPropertyValue("间距", -pen.X), 1);
    EXPECT_EQ(none->GetTextPath()->GetPointCount(), 0);
}

TEST(DrawRoundText, NamedProperties) {
    CCanvas layer;
    auto s = Seal(layer, RectF(0, 0, 200, 100), "HH");
    struct Case {
        const char* name;
        PropertyValue write;
        int answer;
        PropertyValue read;
    } cases[] = {
        {"翻转", 1, 1, 1},
        {"翻转", 0, 1, 0},
        {"间距", 2.5f, 1, 2.5f},
        {"旋转角度", 180.0f, 1, 180.0f},
        {"标志线", 0, 1, 0},
        {"三维样式", std::string("浮雕"), 1, 2},
        {"三维样式", std::string("立体"), 1, 2},  // an unknown text changes nothing, still answered
        {"深度", 12.9f, 1, 12.0f},
        {"间距", std::string("abc"), 0, 2.5f},    // cannot be converted: refused, unchanged
        {"文字", std::string("AB"), 1, std::string("AB")},
        {"轮廓", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s->SetPropertyValue(c.name, c.write), c.answer);
        PropertyValue v;
        EXPECT_EQ(s->GetPropertyValue(c.name, v), 1);
        EXPECT_EQ(v, c.read);
    }
    EXPECT_EQ(s->m_bUpright, 1);
    EXPECT_EQ(s->m_n3DStyle, 2);
    EXPECT_EQ(s->m_n3DDepth, 12);
    PropertyValue v;
    EXPECT_EQ(s->GetPropertyValue("投影方向", v), 0);
    EXPECT_EQ(s->SetPropertyValue("填充颜色", int(0x0000FF)), 1);  // CDrawObj's names pass through
}

TEST(DrawRoundText, ModeZeroHitsTheGlyphOutlineOnly) {
    CCanvas layer;
    auto s = Seal(layer, RectF(20, 80, 400, 300), "H", 100);
    s->m_line.Edit().SetLineWidth(0);
    const GraphicsPath& text = *s->GetTextPath();
    ASSERT_GT(text.GetPointCount(), 0);
    for (const PointF& p : text.Points()) EXPECT_EQ(s->HitTest(p, 0), 1);
    // Somewhere well inside a stem: inside the glyph, yet no hit.
    const RectF b = Bounds(text);
    const Gdiplus::Pen wide(Gdiplus::Color(kBlack), 8);
    bool foundDeep = false;
    for (float y = b.Y; y < b.Y + b.Height && !foundDeep; y += 1)
        for (float x = b.X; x < b.X + b.Width && !foundDeep; x += 1)
            if (text.IsVisible(x, y) && !text.IsOutlineVisible(x, y, &wide)) {
                foundDeep = true;
                EXPECT_EQ(s->HitTest(PointF(x, y), 0), 0);
            }
    EXPECT_TRUE(foundDeep);
    EXPECT_EQ(s->HitTest(PointF(220, 230), 0), 0);  // the empty middle of the seal
    // Other modes: the handles.
    EXPECT_EQ(s->HitTest(s->GetHandle(11, 1), 1), 11);
}

TEST(DrawRoundText, TheOutlineIsTheWholeUnitFrame) {
    CCanvas layer;
    auto s = Seal(layer, RectF(0.7f, 0.7f, 200, 100), "");
    s->m_ptRotateCenter = PointF(100, 50);
    s->m_line.Edit().SetLineWidth(1);
    for (const PointF& p : s->GetOutlinePoints()) {
        EXPECT_GE(p.X, -1e-3);
        EXPECT_LE(p.X, 200 + 1e-3);
    }
    PointF q(9, 1);  // just past the end of the top side's straight part
    EXPECT_EQ(s->GetNearestOutlinePoint(q), 1);
    EXPECT_NEAR(q.Y, 0, 1.0);
    EXPECT_EQ(s->HitTestOutline(PointF(9, 1), 0), 1);
    EXPECT_EQ(s->HitTestOutline(PointF(100, 50), 0), 0);
}

TEST(DrawRoundText, TheRecordIsFortyBytes) {
    CCanvas layer;
    CDrawRoundText s(&layer);
    s.SetBoundRect(RectF(0, 0, 100, 100));
    s.m_bMarkerLine = 0;
    s.m_fCornerWidth = 30;
    s.m_fCornerHeight = 20;
    s.m_bOutline = 1;
    s.m_bUpright = 0;
    s.m_fGlyphRotation = 90;
    s.m_fSpacing = -1.5f;
    s.m_n3DStyle = 3;
    s.m_n3DDepth = 7;
    s.m_nTextOption = 5;
    const std::vector<uint8_t> all = Stored(s);
    ASSERT_GT(all.size(), 40u);
    const std::vector<uint8_t> own(all.end() - 40, all.end());
    const std::vector<uint8_t> expected = {
        0, 0, 0, 0,           // marker line
        0, 0, 0xF0, 0x41,     // corner width 30
        0, 0, 0xA0, 0x41,     // corner height 20
        1, 0, 0, 0,           // outline
        0, 0, 0, 0,           // upright
        0, 0, 0xB4, 0x42,     // glyph rotation 90
        0, 0, 0xC0, 0xBF,     // spacing -1.5
        3, 0, 0, 0,           // 3-D style
        7, 0, 0, 0,           // depth
        5, 0, 0, 0,           // extra
    };
    EXPECT_EQ(own, expected);

    CArchive in(all);
    CDrawRoundText back(&layer);
    back.Serialize(in);
    EXPECT_TRUE(in.IsEnd());
    EXPECT_EQ(Stored(back), all);
    EXPECT_EQ(back.GetGuidePath(), nullptr) << "loading builds nothing";

    // A depth from a file is held to a sane range.
    std::vector<uint8_t> deep = all;
    deep[deep.size() - 8] = 0xFF;
    deep[deep.size() - 7] = 0xFF;
    deep[deep.size() - 6] = 0xFF;
    deep[deep.size() - 5] = 0x7F;
    CArchive in2(deep);
    CDrawRoundText clamped(&layer);
    clamped.Serialize(in2);
    EXPECT_EQ(clamped.m_n3DDepth, TextOnPath::kMaxDepth);
}

TEST(DrawRoundText, CloneCopiesEverySetting) {
    CCanvas layer;
    auto s = Seal(layer, RectF(0, 0, 200, 100), "HH");
    s->m_fCornerWidth = 40;
    s->m_bUpright = 0;
    s->m_fSpacing = 3;
    s->m_n3DDepth = 4;
    s->m_matShadow.Translate(3, 4);
    std::unique_ptr<CDrawObj> copy(s->Clone(&layer, 0));
    auto* c = dynamic_cast<CDrawRoundText*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_fCornerWidth, 40);
    EXPECT_EQ(c->m_bUpright, 0);
    EXPECT_EQ(c->m_fSpacing, 3);
    EXPECT_EQ(c->m_n3DDepth, 4);
    EXPECT_TRUE(c->m_matShadow.Equals(&s->m_matShadow));
    ASSERT_NE(c->GetTextPath(), nullptr);
    EXPECT_EQ(c->GetTextPath()->Points().size(), s->GetTextPath()->Points().size());
    EXPECT_NE(c->m_guid, s->m_guid);
}

TEST(DrawRoundText, UprightGlyphsStandOutsideTheGuideAndFlippedOnesInside) {
    CCanvas layer;
    const RectF box(20, 60, 300, 200);
    for (int flipped : {0, 1}) {
        SCOPED_TRACE(flipped);
        auto s = Seal(layer, box, std::string(12, 'H'), 24);
        s->SetPropertyValue("翻转", flipped);
        s->m_bMarkerLine = 0;
        Paint(*s, kRed, kRed, 0);
        Picture pic(340, 300);
        pic.Paint([&](Gdiplus::Graphics* g) { s->Draw(g); });
        // Ink along the top side, above it (outside) when upright, below it (inside) when flipped.
        int above = 0, below = 0;
        for (int x = 40; x < 300; ++x) {
            above += pic.InkInColumn(x, 30, 57);
            below += pic.InkInColumn(x, 63, 90);
        }
        if (flipped) {
            EXPECT_EQ(above, 0);
            EXPECT_GT(below, 100);
        } else {
            EXPECT_GT(above, 100);
            EXPECT_EQ(below, 0);
        }
        EXPECT_EQ(pic.At(170, 160), kWhite);  // the middle stays empty
    }
}

TEST(DrawRoundText, TheMarkerLineAndTheShadow) {
    CCanvas layer;
    auto s = Seal(layer, RectF(60, 60, 160, 160), "H", 24);
    Paint(*s, kRed, kRed, 0);
    Picture marker(260, 260);
    marker.Paint([&](Gdiplus::Graphics* g) { s->Draw(g); });
    auto rightSide = [](const Picture& p) { return p.InkInColumn(219, 100, 140) + p.InkInColumn(220, 100, 140) + p.InkInColumn(221, 100, 140); };
    EXPECT_GT(rightSide(marker), 0)
        << "the guide along the right side";
    s->m_bMarkerLine = 0;
    Picture plain(260, 260);
    plain.Paint([&](Gdiplus::Graphics* g) { s->Draw(g); });
    EXPECT_EQ(rightSide(plain), 0);

    BlackShadow(*s, 0, 40);
    const RectF b = Bounds(*s->GetTextPath());
    Picture shadow(260, 260);
    shadow.Paint([&](Gdiplus::Graphics* g) { s->DrawShadow(g); });
    int inked = 0;
    for (int x = int(b.X); x < int(b.X + b.Width); ++x) inked += shadow.InkInColumn(x, int(b.Y + 40), int(b.Y + b.Height + 40));
    EXPECT_GT(inked, 20);
    int original = 0;
    for (int x = int(b.X); x < int(b.X + b.Width); ++x) original += shadow.InkInColumn(x, int(b.Y) - 2, int(b.Y) + 4);
    EXPECT_EQ(original, 0);
}
