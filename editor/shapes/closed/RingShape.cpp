/*
 * Handles figures made of two boxes, m_rcBound outside and m_rcInner inside, each filled with the
 * same kind of curve by AddFigure. Both boxes are kept in the figure's own frame and may have
 * negative sizes, so bounds and guides normalise them first, and pointer positions are
 * inverse-transformed before they are compared or stored. Moving or resizing the outer box carries
 * the inner one along, while an inner handle changes m_rcInner alone. Paths are built anew from
 * the two boxes for each pass, so an edit shows without a rebuild.
 */
#include "editor/shapes/closed/RingShape.h"

#include <cmath>

#include "editor/model/GeometryLimits.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/closed/BoxFigure.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace BoxFigure;

namespace {

constexpr int kCentreCursor = 12;  // cursor-table slots
constexpr int kRotateCursor = 11;

// GDI+ takes the smaller left and the larger right edge, so boxes with negative sizes must be
// normalised before they come here.
RectF Union(const RectF& a, const RectF& b) {
    RectF u;
    RectF::Union(u, a, b);
    return u;
}

// Box handle k (1 to 8, clockwise from the top left) of 'r' moved to p.
void EditBox(RectF& r, int k, const PointF& p) {
    // The side opposite the handle stays where it is. The size is changed before the origin
    // because it needs the old origin: Y = 10, Height = 20 and p.Y = 4 give Height 26 and Y 4,
    // with the bottom still at 30.
    switch (k) {
    case 2:
        r.Height += r.Y - p.Y;
        r.Y = p.Y;
        break;
    case 3:
        r.Width = p.X - r.X;
        r.Height += r.Y - p.Y;
        r.Y = p.Y;
        break;
    case 4: r.Width = p.X - r.X; break;
    case 5:
        r.Width = p.X - r.X;
        r.Height = p.Y - r.Y;
        break;
    case 6: r.Height = p.Y - r.Y; break;
    case 7:
        r.Width += r.X - p.X;
        r.X = p.X;
        r.Height = p.Y - r.Y;
        break;
    case 8:
        r.Width += r.X - p.X;
        r.X = p.X;
        break;
    // Handle 1, and also any number outside 2 to 8.
    default:
        r.Width += r.X - p.X;
        r.Height += r.Y - p.Y;
        r.X = p.X;
        r.Y = p.Y;
        break;
    }
}

}  // namespace

CDrawRingShape::CDrawRingShape(CDrawObj* owner) : CDrawShape(owner) {}

CDrawRingShape::~CDrawRingShape() = default;

void CDrawRingShape::SetBoundRect(const RectF& rc) {
    CDrawShape::SetBoundRect(rc);
    m_rcInner = rc;
}

// The four floats are the x, y, width and height of the inner box, not margins. Null leaves the
// box as it is.
void CDrawRingShape::SetInnerInsets(const float* inner) {
    if (inner) m_rcInner = RectF(inner[0], inner[1], inner[2], inner[3]);
}

int CDrawRingShape::InnerInsetsChanged(const float* inner) {
    if (!inner) return 0;
    const RectF r(inner[0], inner[1], inner[2], inner[3]);
    if (r.X == m_rcInner.X && r.Y == m_rcInner.Y && r.Width == m_rcInner.Width && r.Height == m_rcInner.Height)
        return 0;
    m_rcInner = r;
    return 1;
}

// Under the alternate fill mode the area covered by both figures stays empty, which makes the
// ring. The outline-only pass asks for merged = false, so it gets both curves even while
// m_bOutline is set.
std::unique_ptr<GraphicsPath> CDrawRingShape::BuildRingPath(bool merged) const {
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    AddFigure(*path, m_rcBound);
    AddFigure(*path, m_rcInner);
    if (merged && m_bOutline) path->WindingModeOutline(nullptr, kOutlineFlatness);
    return path;
}

// --- bounds --------------------------------------------------------------------------------------------

RectF CDrawRingShape::GetWorldBounds() const {
    // The inner box is included because its handles can pull it outside the outer one.
    return TransformRectBounds(Union(Normalized(m_rcBound), Normalized(m_rcInner)), nullptr, m_matTransform);
}

RectF CDrawRingShape::GetShadowBounds() const {
    // Everything in the figure's own frame first, then one pass through the matrices.
    RectF rc = Union(Normalized(m_rcBound), Normalized(m_rcInner));
    if (m_shadow->GetShadowStyle() > 0) rc = Union(rc, Normalized(m_rcShadow));
    return TransformRectBounds(rc, &m_matShadow, m_matTransform);
}

// --- handles -------------------------------------------------------------------------------------------

int CDrawRingShape::GetHandleCount(int mode) const {
    return mode == 1 || mode == 3 ? CDrawShape::GetHandleCount(mode) : InnerHandleBase() + 7;
}

PointF CDrawRingShape::GetHandle(int n, int mode) const {
    if (mode == 1 || mode == 3 || n == 9 || n == 10) return CDrawShape::GetHandle(n, mode);
    const bool inner = n > 9;
    // Inner handles count from the base: with a base of 11, handle 13 is box handle 3 of
    // m_rcInner. A number that matches no box handle falls back to handle 1.
    const int k = inner ? n - InnerHandleBase() + 1 : n;
    PointF p;
    if (!BoxHandlePoint(m_rcReference, k, p)) BoxHandlePoint(m_rcReference, 1, p);
    p = MapPointBetweenRects(p, m_rcReference, inner ? m_rcInner : m_rcBound);
    TransformPoint(p);
    return p;
}

CursorSlot CDrawRingShape::GetHandleCursor(int n, int mode) const {
    const int base = InnerHandleBase();
    if (n < 1 || n > base + 7) n = 1;
    if (n == 9) return CursorSlot::Table(kCentreCursor);
    if (n == 10) return CursorSlot::Table(kRotateCursor);
    const int k = n >= base ? n - base + 1 : n;
    if (mode == 3 && k % 2 == 1) return CursorSlot::Table(kRotateCursor);
    return CDrawShape::GetHandleCursor(k, mode);
}

int CDrawRingShape::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (!m_bPlaced) {
        // The creation drag: from the press point to the pointer, the inner box 10 units inside.
        m_rcBound.Width = pt.X - m_rcBound.X;
        m_rcBound.Height = pt.Y - m_rcBound.Y;
        m_rcSaved = m_rcReference = m_rcBound;
        m_ptRotateCenter = PointF(m_rcReference.X + m_rcReference.Width * 0.5f,
                                  m_rcReference.Y + m_rcReference.Height * 0.5f);
        // A drag from (100, 100) to (160, 140) gives an inner box at (110, 110) of 40 x 20. A drag
        // under 20 units gives it a negative size, which the normalising users accept.
        m_rcInner = RectF(m_rcBound.X + kCreationMargin, m_rcBound.Y + kCreationMargin,
                          m_rcBound.Width - 2 * kCreationMargin, m_rcBound.Height - 2 * kCreationMargin);
        if (!m_bFillAdjusted) m_rcLayout = m_rcBound;
        OnCreationLayout();
        return 1;
    }
    if (n == 10) return CDrawShape::MoveHandleTo(n, pt, mode);
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    if (n == 9) {
        // The rotation centre is stored relative to m_rcReference, so the point is mapped out of
        // the current bounds.
        m_ptRotateCenter = MapPointBetweenRects(p, m_rcBound, m_rcReference);
        return RecalcPath();
    }
    if (n <= 9) {
        RectF r = m_rcBound;
        EditBox(r, n, p);
        return MoveTo(r);
    }
    RectF r = m_rcInner;
    EditBox(r, n - InnerHandleBase() + 1, p);
    const float inner[4] = {r.X, r.Y, r.Width, r.Height};
    return InnerInsetsChanged(inner);
}

int CDrawRingShape::MoveTo(const RectF& rc) {
    if (rc.Equals(m_rcBound)) return 0;
    // Adding the same differences to both boxes keeps the margins. With bounds 100 wide and an
    // inner box 80 wide at offset 10, widening to 120 makes the inner box 100 wide, still 10 from
    // each side. The old m_rcBound is needed here, so this comes before the base call.
    m_rcInner.X += rc.X - m_rcBound.X;
    m_rcInner.Y += rc.Y - m_rcBound.Y;
    m_rcInner.Width += rc.Width - m_rcBound.Width;
    m_rcInner.Height += rc.Height - m_rcBound.Height;
    return CDrawShape::MoveTo(rc);
}

void CDrawRingShape::MoveBy(double dx, double dy) {
    // m_rcInner lies in the figure's own frame, so the shift is turned back through the transform
    // first.
    PointF v{float(dx), float(dy)};
    if (InverseTransformVuvuva(v)) {
        m_rcInner.X += v.X;
        m_rcInner.Y += v.Y;
    }
    CDrawShape::MoveBy(dx, dy);
}

// --- connection points, hits -------------------------------------------------------------------------------

int CDrawRingShape::GetVertexCount(int /*mode*/) const { return 8; }

PointF CDrawRingShape::GetVertex(int n, int /*mode*/) const {
    static constexpr int kSideHandle[4] = {2, 4, 6, 8};  // top, right, bottom, left
    // Points 1 to 4 lie on the outer box and 5 to 8 on the inner one: n = 6 gives index 5 % 4 = 1,
    // handle 4, the inner right side. Other numbers use a top middle.
    const int k = n >= 1 && n <= 8 ? kSideHandle[(n - 1) % 4] : 2;
    PointF p;
    BoxHandlePoint(m_rcReference, k, p);
    p = MapPointBetweenRects(p, m_rcReference, n <= 4 ? m_rcBound : m_rcInner);
    TransformPoint(p);
    return p;
}

int CDrawRingShape::HitTest(const PointF& pt, int mode) const {
    if (mode != 0) return CDrawShape::HitTest(pt, mode);
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    // Either figure counts, so a click in the hole of the ring also hits.
    return InsideFigure(p, m_rcBound) || InsideFigure(p, m_rcInner) ? 1 : 0;
}

int CDrawRingShape::HitTestOutline(const PointF& pt, int /*mode*/) const {
    GraphicsPath path;
    AddWholeFigure(path, m_rcBound);
    AddWholeFigure(path, m_rcInner);
    if (!OnOutline(*this, path, pt)) return 0;
    PointF onOutline = pt;
    return GetNearestOutlinePoint(onOutline) ? 1 : 0;
}

int CDrawRingShape::HitTestVertex(PointF& pt) const {
    const int b = InnerHandleBase();
    // b + 1, b + 3, b + 5 and b + 7 are box handles 2, 4, 6 and 8 of the inner box.
    return SnapToHandles(*this, pt, {2, 4, 6, 8, b + 1, b + 3, b + 5, b + 7}, 2);
}

void CDrawRingShape::DrawHandleMarks(Gdiplus::Graphics* g) {
    const int b = InnerHandleBase();
    DrawMarksAt(*this, g, {2, 4, 6, 8, b + 1, b + 3, b + 5, b + 7}, 2);
}

// --- passes ------------------------------------------------------------------------------------------------

void CDrawRingShape::Draw(Gdiplus::Graphics* g) { DrawPasses(*this, g, BuildRingPath(true).get()); }

void CDrawRingShape::DrawShadow(Gdiplus::Graphics* g) {
    if (m_shadow->GetShadowStyle() <= 0) return;
    DrawShadowPass(*this, g, BuildRingPath(true).get());
}

RectF CDrawRingShape::GetGuideBounds() const {
    RectF area = SquareGuideArea(Normalized(GuideOuterBox()));
    // The guide line may run across the inner box, so that box belongs to the area too.
    RectF::Union(area, area, Normalized(m_rcInner));
    return area;
}

void CDrawRingShape::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g) return;
    {
        ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        g->MultiplyTransform(&m_matShadow);
        DrawPathPen(g, BuildRingPath(false).get());
    }
    // The ring guide, on the page.
    auto pen = GuidePen(GuideColor());
    if (!pen) return;
    const auto state = g->BeginContainer();
    const RectF o = Normalized(GuideOuterBox());
    const RectF i = Normalized(m_rcInner);
    // Sides are compared in whole units, so 60.9 x 60.2 counts as square. A square outer box gets
    // its falling diagonal, otherwise a square inner box its rising one; failing both, the line
    // runs at 45 degrees from the outer corner, which is why Width is used for x and y.
    if (std::trunc(o.Width) == std::trunc(o.Height))
        g->DrawLine(pen.get(), o.X, o.Y, o.X + o.Width, o.Y + o.Height);
    else if (std::trunc(i.Width) == std::trunc(i.Height))
        g->DrawLine(pen.get(), i.X, i.Y + i.Height, i.X + i.Width, i.Y);
    else
        g->DrawLine(pen.get(), o.X, o.Y, o.X + o.Width + kGuideReach, o.Y + o.Width + kGuideReach);
    g->EndContainer(state);
}

// --- copying and the record ------------------------------------------------------------------------------

void CDrawRingShape::CopyRingTo(CDrawRingShape& copy, int copyGuid) const {
    CopyShapeTo(copy, copyGuid);
    const float inner[4] = {m_rcInner.X, m_rcInner.Y, m_rcInner.Width, m_rcInner.Height};
    // A later SetBoundRect on the copy would set this inner box back to the full bounds.
    copy.SetInnerInsets(inner);
    copy.m_bOutline = m_bOutline;
}

void CDrawRingShape::SerializeOutline(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_bOutline);
        return;
    }
    int32_t outline = 0;
    ar >> outline;
    m_bOutline = outline;
}

void CDrawRingShape::SerializeInner(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_rcInner.X << m_rcInner.Y << m_rcInner.Width << m_rcInner.Height;
        return;
    }
    // The box is read into a local and checked, so m_rcInner takes only values that passed.
    RectF r;
    ar >> r.X >> r.Y >> r.Width >> r.Height;
    GeometryLimits::Require(GeometryLimits::InRange(r), "ring: the inner box");
    m_rcInner = r;
}
