/*
 * Builds and draws a bracket figure, and supplies its handles, connection points, snapping and
 * selection guides. Its own stored state is the tip, held relative to m_rcReference; TipInBounds
 * maps it into m_rcBound on demand, and CurvePath turns bounds and tip into the two curves.
 * RecalcPath caches that path for Draw, while the shadow and outline passes build a fresh one, so
 * a change of tip or bounds reaches Draw only after RecalcPath has run. The static box and guide
 * functions work on whatever CDrawObj they are given.
 */
#include "editor/shapes/lines/DrawBracket.h"

#include <algorithm>
#include <cmath>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "geometry/Vuvuva2D.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapePasses;

namespace {

// Initialising this constant performs the registration, so it happens during static initialisation
// without a call from elsewhere.
const bool registered = ObjectKindFactory::Register<CDrawBracket>(CDrawBracket::kKind);

constexpr int kTipHandle = 11;
constexpr float kTipOffset = 5.0f;        // the creating drag lays the tip out this far right of the bounds
constexpr float kGuideReach = 20.0f;      // the 45-degree guide runs this far beyond the square
constexpr double kNearestReach = 1000.0;  // the box figures' nearest point lies within this
constexpr Gdiplus::ARGB kTipYellow = 0xFFFFFF80;

// Takes the rectangle by value, so the caller's m_rcBound keeps a negative width or height left by
// a drag up or to the left.
RectF Normal(RectF r) {
    NormalizeRectF(r);
    return r;
}

}  // namespace

CDrawBracket::CDrawBracket(CDrawObj* owner) : CDrawShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_Bracket";
}

CDrawBracket::~CDrawBracket() = default;

void CDrawBracket::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_ptTip.X << m_ptTip.Y;
        return;
    }
    // The tip is read into a local and reaches the member only after the range check.
    PointF tip;
    ar >> tip.X >> tip.Y;
    GeometryLimits::Require(GeometryLimits::InRange(tip), "bracket: the tip");
    m_ptTip = tip;
}

CDrawObj* CDrawBracket::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawBracket>(owner, copyGuid);
    CopyCommonTo(*copy, copyGuid);
    copy->m_ptTip = m_ptTip;
    copy->m_bOutline = m_bOutline;
    // Comes last because CurvePath reads the tip copied above.
    copy->RecalcPath();
    return copy;
}

PointF CDrawBracket::TipInBounds() const { return MapPointBetweenRects(m_ptTip, m_rcReference, m_rcBound); }

// The tip is taken from m_rcBound whatever rectangle is passed, so a caller must pass m_rcBound
// for curves and tip to agree.
std::unique_ptr<GraphicsPath> CDrawBracket::CurvePath(const RectF& bounds) const {
    const RectF r = Normal(bounds);
    const float x = r.X, y = r.Y, w = r.Width, h = r.Height;
    const PointF s = TipInBounds();
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    // Both curves use (x, s.Y) as the control point next to the tip, so each reaches it along a
    // horizontal tangent. With bounds 0, 0, 40, 100 and the tip at (45, 50), the first curve runs
    // through (0,0), (40,0), (0,50), (45,50) and the second mirrors it down to (0,100).
    path->AddBezier(x, y, x + w, y, x, s.Y, s.X, s.Y);
    path->AddBezier(s.X, s.Y, x, s.Y, x + w, y + h, x, y + h);
    return path;
}

int CDrawBracket::RecalcPath() {
    TakePath(CurvePath(m_rcBound));
    // While m_bFillAdjusted is set, m_rcLayout keeps its value through a rebuild.
    if (!m_bFillAdjusted) m_rcLayout = m_rcBound;
    return 1;
}

RectF CDrawBracket::GetWorldBounds() const { return TransformRectBounds(Normal(m_rcBound), nullptr, m_matTransform); }

RectF CDrawBracket::GetShadowBounds() const {
    std::unique_ptr<GraphicsPath> path = CurvePath(m_rcBound);
    // The shadow matrix goes first and the world matrix second; the order matters, and
    // DrawOutlineOnly composes them the same way.
    path->Transform(&m_matShadow);
    path->Transform(&m_matTransform);
    RectF b;
    path->GetBounds(&b);
    const float e = 0.5f * m_fHandleSize;
    return RectF(b.X - e, b.Y - e, b.Width + 2 * e, b.Height + 2 * e);
}

int CDrawBracket::GetHandleCount(int mode) const { return CDrawObj::GetHandleCount(mode) + 1; }

// The tip goes from the reference frame to the bounds and then to the world; MoveHandleTo takes
// the same two steps backwards.
PointF CDrawBracket::GetHandle(int n, int mode) const {
    if (n != kTipHandle) return CDrawObj::GetHandle(n, mode);
    PointF p = TipInBounds();
    TransformPoint(p);
    return p;
}

int CDrawBracket::GetVertexCount(int /*mode*/) const { return 9; }

// Vertex 9 stands for handle 11, so box handles 9 and 10 are not connection points. Numbers
// outside 1 to 9 give (0,0).
PointF CDrawBracket::GetVertex(int n, int mode) const {
    if (n >= 1 && n <= 8) return CDrawObj::GetHandle(n, mode);
    if (n == 9) return GetHandle(kTipHandle, mode);
    return PointF(0, 0);
}

CursorSlot CDrawBracket::GetHandleCursor(int n, int mode) const {
    if (n >= 1 && n <= 10) return CDrawObj::GetHandleCursor(n, mode);
    if (n >= 11 && n <= 13) return CursorSlot::Table(12);
    return CursorSlot::Sys(CursorSlot::System::Cross);
}

int CDrawBracket::MoveHandleTo(int n, const PointF& pt, int mode) {
    // Until the figure is placed, handle number and mode are ignored and everything follows the
    // pointer. From a corner at (10,10) with the pointer at (110,60) the bounds become 100 x 50,
    // the centre (60,35) and the tip (115,35). Reference and bounds are equal here, so the tip
    // needs no mapping.
    if (!m_bPlaced) {
        m_rcBound.Width = pt.X - m_rcBound.X;
        m_rcBound.Height = pt.Y - m_rcBound.Y;
        m_rcSaved = m_rcBound;
        m_rcReference = m_rcBound;
        const RectF& r = m_rcReference;
        m_ptRotateCenter = PointF(r.X + r.Width / 2, r.Y + r.Height / 2);
        m_ptRotateHandle = PointF(m_ptRotateCenter.X, r.Y - 2.5f * m_fHandleSize);
        m_ptTip = PointF(r.X + r.Width + kTipOffset, m_ptRotateCenter.Y);
        return 1;
    }
    if (n != kTipHandle) return CDrawObj::MoveHandleTo(n, pt, mode);
    PointF p = pt;
    // When the point cannot be taken back into the object frame, the tip stays as it was.
    if (!InverseTransformPoint(p)) return 0;
    const RectF& b = m_rcBound;
    // The limits are exclusive. For bounds 0, 0, 60, 120 the tip may go to x between 0 and 90 and
    // y between 20 and 100; a pointer outside leaves the tip at its last accepted place.
    const bool inBand = b.X < p.X && p.X < b.X + b.Width + 0.5f * b.Width && b.Y + b.Height / 6 < p.Y &&
                        p.Y < b.Y + b.Height - b.Height / 6;
    if (inBand) m_ptTip = MapPointBetweenRects(p, m_rcBound, m_rcReference);
    return 0;
}

int CDrawBracket::GetNearestOutlinePoint(PointF& pt) const { return NearestBoxPoint(*this, pt); }

int CDrawBracket::NearestBoxPoint(const CDrawObj& obj, PointF& pt) {
    const RectF r = Normal(obj.m_rcBound);
    // The first corner is repeated at the end so that side i is always corners i to i + 1, the
    // closing side included.
    PointF corners[5] = {{r.X, r.Y}, {r.X, r.Y + r.Height}, {r.X + r.Width, r.Y + r.Height}, {r.X + r.Width, r.Y}, {r.X, r.Y}};
    for (PointF& c : corners) obj.TransformPoint(c);
    // The rotation centre is kept in the reference frame like the tip, so it needs the same
    // mapping before the world matrix.
    PointF centre = MapPointBetweenRects(obj.m_ptRotateCenter, obj.m_rcReference, obj.m_rcBound);
    obj.TransformPoint(centre);
    // Both loops share this limit and compare strictly, so on a tie the earlier candidate, a side
    // crossing before a corner, is kept.
    double best = kNearestReach;
    std::optional<PointF> answer;
    for (int i = 0; i < 4; ++i) {
        const std::optional<PointF> x = obj.SegmentsIntersect(corners[i], corners[i + 1], pt, centre);
        if (!x) continue;
        const double d = PointDistance(x->X, x->Y, pt.X, pt.Y);
        if (d < best) {
            best = d;
            answer = *x;
        }
    }
    for (int i = 0; i < 4; ++i) {
        // Truncation favours corners: one 4.9 away counts as 4 and beats a crossing 4.5 away.
        const double d = std::trunc(PointDistance(corners[i].X, corners[i].Y, pt.X, pt.Y));
        if (d < best) {
            best = d;
            answer = corners[i];
        }
    }
    if (!answer) return 0;
    pt = *answer;
    return 1;
}

void CDrawBracket::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    // The passes get a clone, so the cached path stays as RecalcPath built it.
    std::unique_ptr<GraphicsPath> path(m_pPath->Clone());
    FillPath(g, path.get(), m_fill);
    DrawOutline(g, path.get(), m_line);
    DrawText(g, path.get(), m_text);
}

void CDrawBracket::DrawShadow(Gdiplus::Graphics* g) {
    if (!g || m_shadow->GetShadowStyle() <= 0) return;
    const PointF offset(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform, offset);
    std::unique_ptr<GraphicsPath> path = CurvePath(m_rcBound);
    if (m_bOutline) path->WindingModeOutline(nullptr, 0.25f);
    DrawShadowFill(g, path.get(), m_shadow);
}

void CDrawBracket::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g) return;
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    // GDI+ prepends by default, so points pass through the shadow matrix before the world matrix
    // already set on the graphics.
    g->MultiplyTransform(&m_matShadow);
    DrawPathPen(g, CurvePath(m_rcBound).get());
}

void CDrawBracket::DrawTracker(CDC* dc, int mode) {
    DrawTrackerGuides(this, dc, mode);
    DrawBoundFrame(dc);
    // A mode outside 0 to 3 still gets the guides and the frame, but no handle boxes.
    if (!dc || !dc->GetSafeHdc() || mode < 0 || mode > 3) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    DrawHandleBoxes(g, *this, mode, [](int n) { return BoxHandleLook(n, n == kTipHandle ? kTipYellow : kFrameGreen); });
    g.EndContainer(state);
}

RectF CDrawBracket::TrackerGuideBounds(const CDrawObj& obj) {
    const RectF r = Normal(obj.m_rcBound);
    // The 45-degree guide drops as far as it runs across, so the height is also measured from the
    // width: a 100 x 40 box gives 120 x 120, a 100 x 300 box 120 x 300.
    const RectF square(r.X, r.Y, std::max(r.Width, r.Width + kGuideReach), std::max(r.Height, r.Width + kGuideReach));
    return TransformRectBounds(square, nullptr, obj.m_matTransform);
}

void CDrawBracket::DrawTrackerGuides(CDrawObj* obj, CDC* dc, int mode) {
    if (!obj || !dc || !dc->GetSafeHdc()) return;
    const RectF r = Normal(obj->m_rcBound);
    const float x = r.X, y = r.Y, w = r.Width, h = r.Height;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.MultiplyTransform(&obj->m_matTransform);
    const Gdiplus::Color line = obj->m_line->GetLineColor();
    // Sides are compared after truncation, so 100.2 by 100.9 counts as square.
    if (RazevoVari::TruncToInt(w) == RazevoVari::TruncToInt(h)) {
        auto pen = StylePen(8, Gdiplus::Color::MakeARGB(100, 200, line.GetG(), line.GetB()), 1.0f);
        if (pen) g.DrawLine(pen.get(), x, y + h, x + w, y);
    }
    if (mode != 1 && mode != 3) {
        // The guide colours derive from the figure's line colour with one channel fixed and alpha
        // 100, so they stay translucent over the figure.
        auto pen = StylePen(8, Gdiplus::Color::MakeARGB(100, line.GetR(), line.GetG(), 0), 1.0f);
        if (pen) {
            pen->SetLineJoin(Gdiplus::LineJoinRound);
            g.DrawLine(pen.get(), x, y, x + w + kGuideReach, y + w + kGuideReach);
        }
    }
    g.EndContainer(state);
}
