/*
 * Runs a string along the frame of a rounded rectangle and lets a corner handle set the rounding.
 * RecalcPath builds the guide from m_rcBound and the corner sizes and lays the text out along it;
 * Draw and DrawShadow use these stored paths under the world matrix, with no reference frame in
 * between. A change of bounds or corners therefore reaches the drawn text only through another
 * RecalcPath. Outline tests, snapping and DrawOutlineOnly build the frame afresh from the current
 * values.
 */
#include "editor/shapes/text/DrawRoundText.h"

#include <algorithm>
#include <cmath>

#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/closed/BoxFigure.h"
#include "editor/shapes/lines/DrawBracket.h"
#include "editor/shapes/text/TextOnPath.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace BoxFigure;

namespace {

// Evaluated for its side effect during static initialization, which makes the kind known to the
// factory.
const bool registered = ObjectKindFactory::Register<CDrawRoundText>(CDrawRoundText::kKind);

constexpr Gdiplus::ARGB kCornerHandleYellow = 0xFFFFFF80;
constexpr int kMoveCursor = 7;

}  // namespace

CDrawRoundText::CDrawRoundText(CDrawObj* owner) : CDrawObj(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_RoundText";
    m_text.Edit().SetTextString(kDefaultText);
    m_text.Edit().SetTextFontSize(kDefaultFontSize);
    // Reads the text record, so it has to follow the two settings above.
    TextOnPath::InitFont(m_logFont.Edit(), m_text);
}

CDrawRoundText::~CDrawRoundText() = default;

// --- record -----------------------------------------------------------------------------------------

void CDrawRoundText::Serialize(CArchive& ar) {
    CDrawObj::Serialize(ar);
    // The call order is the file format in both directions. Here the corner sizes stand between
    // the marker line and the outline flag. The paths are not stored and have to be rebuilt with
    // RecalcPath after loading.
    TextOnPath::ExchangeInt(ar, m_bMarkerLine);
    SerializeCorners(ar, m_fCornerWidth, m_fCornerHeight);
    TextOnPath::ExchangeInt(ar, m_bOutline);
    TextOnPath::ExchangeInt(ar, m_bUpright);
    TextOnPath::ExchangeInRange(ar, m_fGlyphRotation);
    TextOnPath::ExchangeInRange(ar, m_fSpacing);
    TextOnPath::Exchange3D(ar, *this);
}

CDrawObj* CDrawRoundText::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawRoundText>(owner, copyGuid);
    CopyCommonTo(*copy, copyGuid);
    copy->m_fCornerWidth = m_fCornerWidth;
    copy->m_fCornerHeight = m_fCornerHeight;
    // Each object owns its paths, so they are duplicated; a path that does not exist yet stays
    // null.
    if (m_pGuidePath) copy->m_pGuidePath = std::make_unique<GraphicsPath>(*m_pGuidePath);
    if (m_pTextPath) copy->m_pTextPath = std::make_unique<GraphicsPath>(*m_pTextPath);
    TextOnPath::CopyTextSettings(*this, *copy);
    copy->m_bUpright = m_bUpright;
    copy->m_fGlyphRotation = m_fGlyphRotation;
    copy->m_fSpacing = m_fSpacing;
    copy->m_bMarkerLine = m_bMarkerLine;
    return copy;
}

void CDrawRoundText::SetBoundRect(const RectF& rc) {
    CDrawObj::SetBoundRect(rc);
    // Setting the rectangle discards the corner sizes, so a caller that wants its own corners must
    // assign them after this call.
    m_fCornerWidth = m_fCornerHeight = kDefaultCorner;
}

// --- guide and text -----------------------------------------------------------------------------------

std::unique_ptr<GraphicsPath> CDrawRoundText::BuildGuide(bool whole) const {
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    // The whole variant serves outline points, hit tests and snapping and takes a normalized
    // rectangle. The other variant serves text layout and drawing and passes m_rcBound as it is.
    if (whole) AddRoundRectWhole(*path, Normalized(m_rcBound), m_fCornerWidth, m_fCornerHeight);
    else AddRoundRect(*path, m_rcBound, m_fCornerWidth, m_fCornerHeight);
    return path;
}

int CDrawRoundText::RecalcPath() {
    // The guide is stored unmerged even with the outline setting on; Draw merges its own copies.
    // The font is refreshed before the layout because the layout measures with it.
    m_pGuidePath = BuildGuide(false);
    TextOnPath::RefreshFont(m_logFont, m_text);
    m_pTextPath = TextOnPath::Layout(*m_pGuidePath, *m_logFont,
                                     {m_bUpright, m_fGlyphRotation, m_fSpacing, m_bMarkerLine}, GetText());
    return 1;
}

std::vector<PointF> CDrawRoundText::GetOutlinePoints() const {
    return FlatPoints(*BuildGuide(true), m_matTransform, kPointsFlatness);
}

// --- handles ------------------------------------------------------------------------------------------

int CDrawRoundText::GetHandleCount(int /*mode*/) const { return kCornerHandle; }

PointF CDrawRoundText::GetHandle(int n, int mode) const {
    if (n != kCornerHandle) return CDrawObj::GetHandle(n, mode);
    // The position is worked out from the bounds and corner sizes at each call, so there is no
    // stored point to keep in step.
    return CornerHandlePoint(*this, m_fCornerWidth, m_fCornerHeight);
}

CursorSlot CDrawRoundText::GetHandleCursor(int n, int mode) const {
    if (n == kCornerHandle) return CursorSlot::Table(kMoveCursor);
    return CDrawObj::GetHandleCursor(n, mode);
}

int CDrawRoundText::MoveHandleTo(int n, const PointF& pt, int mode) {
    // The answer is kept from the drag itself, and RecalcBounds runs afterwards even when the drag
    // was refused.
    const int answer =
        n == kCornerHandle ? (DragCornerHandle(*this, pt, m_fCornerWidth, m_fCornerHeight) ? 1 : 0)
                           : CDrawObj::MoveHandleTo(n, pt, mode);
    RecalcBounds();
    return answer;
}

void CDrawRoundText::DrawTracker(CDC* dc, int mode) {
    DrawBoundFrame(dc);
    CDrawBracket::DrawTrackerGuides(this, dc, mode);
    // Outside modes 0 to 3 the frame and guides are still drawn, but no handles.
    if (!dc || !dc->GetSafeHdc() || mode < 0 || mode > 3) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    auto outline = ShapePasses::StylePen(ShapePasses::kSolidStyle, ShapePasses::kHandleOutline, 0);
    Gdiplus::SolidBrush gold{Gdiplus::Color(ShapePasses::kCentreGold)};
    Gdiplus::SolidBrush orange{Gdiplus::Color(ShapePasses::kRotateOrange)};
    Gdiplus::SolidBrush green{Gdiplus::Color(ShapePasses::kFrameGreen)};
    Gdiplus::SolidBrush yellow{Gdiplus::Color(kCornerHandleYellow)};
    for (int i = 1; i <= kCornerHandle; ++i) {
        const RectF rc = GetHandleRect(i, mode);
        // Handles 9 and 10 are round, gold for the first and orange for the second; the others are
        // squares, with the corner handle in yellow.
        if (i == 9 || i == 10) {
            g.FillEllipse(i == 9 ? &gold : &orange, rc);
            if (outline) g.DrawEllipse(outline.get(), rc);
        } else {
            g.FillRectangle(i == kCornerHandle ? &yellow : &green, rc);
            if (outline) g.DrawRectangle(outline.get(), rc);
        }
    }
    g.EndContainer(state);
}

// --- hit tests ------------------------------------------------------------------------------------------

int CDrawRoundText::HitTest(const PointF& pt, int mode) const {
    if (mode != 0) {
        // Handles are tried in rising order, so the lower number wins where two overlap.
        for (int n = 1; n <= GetHandleCount(mode); ++n)
            if (GetHandleRect(n, mode).Contains(pt)) return n;
        return 0;
    }
    if (!m_pTextPath) return 0;
    // Tests the stored text path, so a click on the frame between glyphs is not a hit here;
    // HitTestOutline covers the frame.
    return OnOutline(*this, *m_pTextPath, pt) ? 1 : 0;
}

int CDrawRoundText::HitTestOutline(const PointF& pt, int /*mode*/) const {
    std::unique_ptr<GraphicsPath> frame = BuildGuide(true);
    // The frame is taken to world coordinates because pt is not transformed back.
    frame->Transform(&m_matTransform);
    const Gdiplus::Pen pen(Gdiplus::Color(ShapePasses::kHandleOutline), OutlineReach(*this));
    if (!frame->IsOutlineVisible(pt, &pen)) return 0;
    // GetNearestOutlinePoint may move the point it is given, so it works on a copy. Both tests
    // must succeed: the pen must touch the point and a snap position must exist.
    PointF onOutline = pt;
    return GetNearestOutlinePoint(onOutline) ? 1 : 0;
}

int CDrawRoundText::GetNearestOutlinePoint(PointF& pt) const {
    const RectF r = Normalized(m_rcBound);
    // The sides are cut to whole units: a left edge of 10.6 with width 20 gives x = 10 and right =
    // 30.
    const float x = std::trunc(r.X), y = std::trunc(r.Y);
    const float right = std::trunc(r.X + r.Width), bottom = std::trunc(r.Y + r.Height);
    float a = std::trunc(m_fCornerWidth * 0.5f), b = std::trunc(m_fCornerHeight * 0.5f);
    // Keeps the two corners of a side from overlapping. With corner width 30 on a body 20 wide, a
    // starts at 15 and becomes 10, so both ends of that side meet in the middle.
    if (2 * a >= r.Width) a = std::trunc(r.Width * 0.5f);
    if (2 * b >= r.Height) b = std::trunc(r.Height * 0.5f);
    const float reach = OutlineReach(*this);
    // Every other segment of the flattened frame, crossed by the way from the point to the centre.
    const std::vector<PointF> frame = FlatPoints(*BuildGuide(true), m_matTransform, kNearestFlatness);
    // A hit on the sides has already updated pt, so the end points are tried only when this fails.
    if (SnapToSides(*this, frame, pt, WorldRotateCenter(*this), reach)) return 1;
    // Else the ends of the straight sides, within reach below and right of them.
    PointF ends[8] = {{x, y + b},         {x, bottom - b}, {x + a, bottom}, {right - a, bottom},
                      {right, bottom - b}, {right, y + b},  {right - a, y},  {x + a, y}};
    // The ends were computed in the body frame and must reach world coordinates before they are
    // compared with pt.
    m_matTransform.TransformPoints(ends, 8);
    return SnapToCorner(std::vector<PointF>(ends, ends + 8), pt, reach) ? 1 : 0;
}

// --- properties -----------------------------------------------------------------------------------------

int CDrawRoundText::GetPropertyValue(const std::string& name, PropertyValue& value) const {
    if (CDrawObj::GetPropertyValue(name, value)) return 1;
    // Copies keep the members out of the helper's reach in this const method.
    int upright = m_bUpright, marker = m_bMarkerLine;
    float rotation = m_fGlyphRotation, spacing = m_fSpacing;
    return TextOnPath::GetProperty(*this, {upright, rotation, spacing, marker}, name, value);
}

int CDrawRoundText::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    bool rebuild = false;
    const int own =
        TextOnPath::SetProperty(*this, {m_bUpright, m_fGlyphRotation, m_fSpacing, m_bMarkerLine}, name, value, rebuild);
    // Negative means the name is not a text setting, and the common properties take over. Any
    // other answer is final.
    if (own < 0) return CDrawObj::SetPropertyValue(name, value);
    if (rebuild) RecalcPath();
    return own;
}

// --- drawing ----------------------------------------------------------------------------------------

void CDrawRoundText::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pGuidePath || !m_pTextPath) return;
    {
        ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        // WindingModeOutline rewrites a path in place, so it works on a copy; the stored path
        // keeps its curves for later draws and hit tests.
        GraphicsPath text(*m_pTextPath);
        if (m_bOutline) text.WindingModeOutline(nullptr, TextOnPath::kOutlineFlatness);
        // Painted before the text so that the glyphs cover the line.
        if (m_bMarkerLine) {
            GraphicsPath guide(*m_pGuidePath);
            if (m_bOutline) guide.WindingModeOutline(nullptr, TextOnPath::kOutlineFlatness);
            DrawPathPen(g, &guide);
        }
        FillPath(g, &text, m_fill);
        DrawOutline(g, &text, m_line);
    }
    // Runs after the inner block has ended the world frame.
    DrawHandleMarks(g);
}

void CDrawRoundText::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    g->MultiplyTransform(&m_matShadow);
    // Built from the current bounds, so the outline follows a drag even while the stored guide is
    // older, and no stored path is needed.
    DrawPathPen(g, BuildGuide(false).get());
}

void CDrawRoundText::DrawShadow(Gdiplus::Graphics* g) {
    // The shadow pass needs both a laid-out text and a positive shadow style.
    if (!g || !m_pTextPath || m_shadow->GetShadowStyle() <= 0) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform,
                                  PointF(m_shadow->GetXOffsert(), m_shadow->GetYOffsert()));
    GraphicsPath text(*m_pTextPath);
    if (m_bOutline) text.WindingModeOutline(nullptr, TextOnPath::kOutlineFlatness);
    // One copy at the shadow offsets is drawn whatever the stored 3-D style; only CDrawPathText
    // branches on it.
    DrawShadowFill(g, &text, m_shadow);
}
