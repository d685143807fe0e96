/*
 * Draws, edits and measures a box with elliptical corners, building a new path from m_rcBound and
 * the two corner values whenever one is needed. The drawing passes use BuildOutline, while outline
 * points and outline hits use BuildWholeOutline, so the two can differ by fractions of a unit.
 * Handle 11 is treated here and the other handles go to CDrawShape; since no path is kept, a
 * changed corner value needs no rebuild.
 */
#include "editor/shapes/closed/DrawRoundRect.h"

#include <cmath>

#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/closed/BoxFigure.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace BoxFigure;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawRoundRect>(CDrawRoundRect::kKind);

constexpr Gdiplus::ARGB kCornerHandleYellow = 0xFFFFFF80;
constexpr int kCornerCursor = 7;

}  // namespace

CDrawRoundRect::CDrawRoundRect(CDrawObj* owner) : CDrawShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_RoundRectangle";
}

CDrawRoundRect::~CDrawRoundRect() = default;

void CDrawRoundRect::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    SerializeCorners(ar, m_fCornerWidth, m_fCornerHeight);
}

CDrawObj* CDrawRoundRect::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawRoundRect>(owner, copyGuid);
    CopyShapeTo(*copy, copyGuid);
    copy->m_fCornerWidth = m_fCornerWidth;
    copy->m_fCornerHeight = m_fCornerHeight;
    return copy;
}

// Each call puts the corners back to the default, so code that wants to keep a corner size has to
// set it again afterwards.
void CDrawRoundRect::SetBoundRect(const RectF& rc) {
    CDrawShape::SetBoundRect(rc);
    m_fCornerWidth = m_fCornerHeight = kDefaultCorner;
}

std::unique_ptr<GraphicsPath> CDrawRoundRect::BuildOutline() const {
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    AddRoundRect(*path, m_rcBound, m_fCornerWidth, m_fCornerHeight);
    return path;
}

std::unique_ptr<GraphicsPath> CDrawRoundRect::BuildWholeOutline() const {
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    AddRoundRectWhole(*path, Normalized(m_rcBound), m_fCornerWidth, m_fCornerHeight);
    return path;
}

// --- handles -----------------------------------------------------------------------------------------

int CDrawRoundRect::GetHandleCount(int /*mode*/) const { return kCornerHandle; }

PointF CDrawRoundRect::GetHandle(int n, int mode) const {
    if (n != kCornerHandle) return CDrawShape::GetHandle(n, mode);
    return CornerHandlePoint(*this, m_fCornerWidth, m_fCornerHeight);
}

CursorSlot CDrawRoundRect::GetHandleCursor(int n, int mode) const {
    if (n == kCornerHandle) return CursorSlot::Table(kCornerCursor);
    return CDrawShape::GetHandleCursor(n, mode);
}

void CDrawRoundRect::DrawTracker(CDC* dc, int mode) {
    // The base tracker has to be drawn first, because the yellow square is painted over its handle
    // 11. It also runs for modes outside 0 to 3, which the next check stops.
    CDrawShape::DrawTracker(dc, mode);
    if (!dc || !dc->GetSafeHdc() || mode < 0 || mode > 3) return;
    // Handle 11 over CDrawObj's green square, in light yellow.
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    const RectF rc = GetHandleRect(kCornerHandle, mode);
    Gdiplus::SolidBrush yellow{Gdiplus::Color(kCornerHandleYellow)};
    g.FillRectangle(&yellow, rc);
    if (auto outline = ShapePasses::StylePen(ShapePasses::kSolidStyle, ShapePasses::kHandleOutline, 0))
        g.DrawRectangle(outline.get(), rc);
    g.EndContainer(state);
}

int CDrawRoundRect::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (n != kCornerHandle) return CDrawShape::MoveHandleTo(n, pt, mode);
    return DragCornerHandle(*this, pt, m_fCornerWidth, m_fCornerHeight) ? 1 : 0;
}

// --- outline -----------------------------------------------------------------------------------------

std::vector<PointF> CDrawRoundRect::GetOutlinePoints() const {
    return FlatPoints(*BuildWholeOutline(), m_matTransform, kPointsFlatness);
}

int CDrawRoundRect::HitTestOutline(const PointF& pt, int /*mode*/) const {
    // A hit needs both answers: the point lies on the outline and a nearest outline point is
    // found. The search moves the point it is given, so it gets a copy.
    if (!OnOutline(*this, *BuildWholeOutline(), pt)) return 0;
    PointF onOutline = pt;
    return GetNearestOutlinePoint(onOutline);
}

int CDrawRoundRect::GetNearestOutlinePoint(PointF& pt) const {
    const RectF r = Normalized(m_rcBound);
    const float x = std::trunc(r.X), y = std::trunc(r.Y);
    const float right = std::trunc(r.X + r.Width), bottom = std::trunc(r.Y + r.Height);
    // a and b are the corner radii in whole units, limited to half a side. In a box 100 wide and
    // 50 high with corners 16 x 60, a is 8; b starts at 30, and as 2 * 30 >= 50 it becomes 25.
    float a = std::trunc(m_fCornerWidth * 0.5f), b = std::trunc(m_fCornerHeight * 0.5f);
    if (2 * a >= r.Width) a = std::trunc(r.Width * 0.5f);
    if (2 * b >= r.Height) b = std::trunc(r.Height * 0.5f);
    GraphicsPath sides;
    AddStraightSides(sides, x, y, right, bottom, a, b);
    const float reach = OutlineReach(*this);
    // Straight sides are tried first and end the search when they succeed; the flattened outline,
    // corners included, is used only when no side took the point.
    if (SnapToSides(*this, FlatPoints(sides, m_matTransform, kNearestFlatness), pt, WorldRotateCenter(*this), reach))
        return 1;
    return SnapToCorner(FlatPoints(*BuildWholeOutline(), m_matTransform, kNearestFlatness), pt, reach) ? 1 : 0;
}

int CDrawRoundRect::HitTestVertex(PointF& pt) const { return SnapToHandles(*this, pt, {2, 4, 6, 8}, 1); }

void CDrawRoundRect::DrawHandleMarks(Gdiplus::Graphics* g) { DrawMarksAt(*this, g, {2, 4, 6, 8}, 1); }

// --- passes ------------------------------------------------------------------------------------------

void CDrawRoundRect::Draw(Gdiplus::Graphics* g) { DrawPasses(*this, g, BuildOutline().get()); }

void CDrawRoundRect::DrawShadow(Gdiplus::Graphics* g) {
    if (m_shadow->GetShadowStyle() <= 0) return;
    // The temporary path lives until the call has returned, so the raw pointer stays valid
    // throughout the pass.
    DrawShadowPass(*this, g, BuildOutline().get());
}

RectF CDrawRoundRect::GetGuideBounds() const { return SquareGuideArea(Normalized(m_rcBound)); }

void CDrawRoundRect::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g) return;
    {
        ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        g->MultiplyTransform(&m_matShadow);
        DrawPathPen(g, BuildOutline().get());
    }
    DrawSquareGuide(g, Normalized(m_rcBound), m_line->GetLineColor());
}
