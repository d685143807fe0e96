/*
 * Builds the closed outlines of two arrow figures and handles their creation, dragging, properties
 * and storage. While a figure is unplaced, MoveHandleTo stretches the bounds to the pointer and
 * calls BuildOutline directly. RecalcPath normalises m_rcBound, lays the outline out again and
 * marks the figure placed, after which the same method moves box or node handles. A node drag ends
 * in MoveTo, which leads back to RecalcPath. Points kept in the m_rcReference frame are first
 * mapped into m_rcBound and then transformed, so a drag has to undo those two steps in reverse
 * order.
 */
#include "editor/shapes/lines/DrawArrow.h"

#include <cmath>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapePasses;

namespace {

// Registration happens as a side effect of initialising these two constants, before any object of
// either kind can be requested through the factory by code that runs later.
const bool registeredArrow = ObjectKindFactory::Register<CDrawArrow>(CDrawArrow::kKind);
const bool registered4Way = ObjectKindFactory::Register<CDraw4WayArrow>(CDraw4WayArrow::kKind);

constexpr double kDegree = 3.141592653589793 / 180.0;
constexpr float kDefaultAngle = 45.0f;
constexpr CursorSlot kEndCursor = CursorSlot::Table(11);
constexpr CursorSlot kShaftCursor = CursorSlot::Table(3);

// Works on its own copy, so a caller can lay out a normalised rectangle while m_rcBound keeps its
// signed extents.
RectF Normal(RectF r) {
    NormalizeRectF(r);
    return r;
}

// An angle a stored value may bring outside (0, 90) is laid out as the default.
double UsableAngle(float degrees) {
    // Both limits are excluded, so 90 is laid out as 45 just as -10 is. The member keeps its
    // value; only the layout uses the substitute.
    return std::isfinite(degrees) && degrees > 0 && degrees < 90 ? degrees : kDefaultAngle;
}

// The crossing of the line from the tip t at 'degrees' (clockwise on the page) with the line through
// e1 and e2; 'fallback' when the two are parallel.
PointF HeadBase(PointF t, double degrees, PointF e1, PointF e2, PointF fallback) {
    const double dx = std::cos(degrees * kDegree), dy = std::sin(degrees * kDegree);
    const double ex = e2.X - e1.X, ey = e2.Y - e1.Y;
    // This is the cross product of the two directions, zero when they are parallel or when e1 and
    // e2 coincide, as on a rectangle without width. For t (0, 50), 45 degrees and the line from
    // (0, 100) to (200, 100), den is about -141.4 and s about 70.7, giving (50, 100).
    const double den = dx * ey - dy * ex;
    if (std::fabs(den) < 1e-10) return fallback;
    // The sign of s is not tested, so the crossing may lie behind the tip's direction; the cross
    // layout relies on this for its lower head.
    const double s = ((e1.X - t.X) * ey - (e1.Y - t.Y) * ex) / den;
    return PointF(float(t.X + s * dx), float(t.Y + s * dy));
}

// CloseFigure joins the last point to the first, so the lists passed in leave out a repeated start
// point. Their order is the order of the edges.
void AddOutline(GraphicsPath& path, std::initializer_list<PointF> points) {
    const std::vector<PointF> v(points);
    path.AddLines(v.data(), int(v.size()));
    path.CloseFigure();
}

void ReadPoint(CArchive& ar, PointF& p) { ar >> p.X >> p.Y; }
void WritePoint(CArchive& ar, const PointF& p) { ar << p.X << p.Y; }

}  // namespace

// Folds an angle into the open range 0 to 90: -30 gives 30 and 135 gives 45, while 180 comes down
// to 90 and yields nothing.
std::optional<float> ReduceArrowAngle(float v) {
    v = std::fabs(v);
    // For large values repeated subtraction would take very long, or make no progress once 90 is
    // below the float's precision, so the remainder is taken in one step.
    if (v > 90 * 4096.0f) v = std::fmod(v, 90.0f);
    while (v > 90) v -= 90;
    // Whole quarter turns arrive here as 90 from the loop but as 0 from fmod, hence both tests.
    if (v == 90 || v == 0) return std::nullopt;
    return v;
}

// --- shared part ---------------------------------------------------------------------------------------

CDrawBlockArrow::CDrawBlockArrow(CDrawObj* owner) : CDrawShape(owner) {}
CDrawBlockArrow::~CDrawBlockArrow() = default;

// Each layout begins with a new, empty path, so edges of the previous one cannot remain. Call it
// once per layout, before adding points.
GraphicsPath& CDrawBlockArrow::EmptyPath() {
    // A path of the figure's own: one a clone shares is left to it.
    m_pPath = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    return m_pPath.Edit();
}

float CDrawBlockArrow::ShaftInset(float handle, float origin, float refExtent, float size) {
    // A handle at 40 with origin 20 in a reference extent of 60 lies a third of the way in, so a
    // size of 120 gives an inset of 40. The absolute values make a reference frame dragged out
    // leftwards or upwards, with a negative extent, work the same way.
    float t = refExtent != 0 && std::isfinite(handle) ? std::fabs(handle - origin) * size / std::fabs(refExtent)
                                                       : size / 3;
    if (!std::isfinite(t) || t < 0) t = 0;
    // The inset is applied from two opposite edges, so more than half the size would make the
    // sides of the shaft cross.
    return std::min(t, size / 2);
}

int CDrawBlockArrow::GetHandleCount(int mode) const {
    return mode == 0 || mode == 1 ? CDrawObj::GetHandleCount(mode) : NodeCount();
}

PointF CDrawBlockArrow::GetNodeHandle(int n) const {
    PointF q;
    // The ends are computed from the reference rectangle by EndPoint, not read from the stored end
    // members, which serve as pivots.
    if (n >= 1 && n <= EndCount()) q = EndPoint(n);
    else if (n == NodeCount()) q = m_ptShaftHandle;
    else return PointF(0, 0);
    // The order matters: the mapping brings the point into the bounds, and the transform then
    // carries it from the object's frame to the page.
    PointF p = MapPointBetweenRects(q, m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

PointF CDrawBlockArrow::GetHandle(int n, int mode) const {
    return mode == 0 || mode == 1 ? CDrawObj::GetHandle(n, mode) : GetNodeHandle(n);
}

CursorSlot CDrawBlockArrow::GetHandleCursor(int n, int mode) const {
    if (mode == 0 || mode == 1) return CDrawObj::GetHandleCursor(n, mode);
    // An index outside the node range also gets the shaft cursor, since only the ends are tested
    // for.
    return n >= 1 && n <= EndCount() ? kEndCursor : kShaftCursor;
}

void CDrawBlockArrow::DrawTracker(CDC* dc, int mode) {
    if (mode != 2) {
        CDrawObj::DrawTracker(dc, mode);
        return;
    }
    DrawBoundFrame(dc);
    if (!dc || !dc->GetSafeHdc()) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    // The container confines the smoothing mode set below to this drawing; EndContainer restores
    // the earlier state.
    const auto state = g.BeginContainer();
    g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    auto outline = StylePen(kSolidStyle, kHandleOutline, 0);
    Gdiplus::SolidBrush gold{Gdiplus::Color(kCentreGold)};
    Gdiplus::SolidBrush green{Gdiplus::Color(kFrameGreen)};
    const float s = m_fHandleSize;
    for (int i = 1; i <= NodeCount(); ++i) {
        const PointF p = GetNodeHandle(i);
        // m_fHandleSize is half the side of the square, so a size of 3 draws a square 6 wide
        // centred on the handle.
        const RectF rc(p.X - s, p.Y - s, 2 * s, 2 * s);
        g.FillRectangle(i == NodeCount() ? &gold : &green, rc);
        if (outline) g.DrawRectangle(outline.get(), rc);
    }
    g.EndContainer(state);
}

void CDrawBlockArrow::DrawHandleMarks(Gdiplus::Graphics* g) {
    if (!g || !m_bShowMarks) return;
    std::vector<PointF> points;
    for (int i = 1; i <= NodeCount(); ++i) points.push_back(GetNodeHandle(i));
    DrawMarkCrosses(g, m_nSmoothingMode, points);
}

// The base class takes the new bounds first because RecalcPath lays out from m_rcBound. The answer
// is 1 whatever the two calls return.
int CDrawBlockArrow::MoveTo(const RectF& rc) {
    CDrawObj::MoveTo(rc);
    RecalcPath();
    return 1;
}

// The outline holds absolute coordinates, so even a plain shift needs a new path.
void CDrawBlockArrow::MoveBy(double dx, double dy) {
    CDrawObj::MoveBy(dx, dy);
    RecalcPath();
}

// Handles one step of a node drag, with pt on the page. An end first turns the figure and then
// resizes it; the shaft handle only changes the stored handle point. An answer of 0 means an
// unknown handle, a transform without an inverse or a shaft position outside its band.
int CDrawBlockArrow::MoveNodeHandle(int n, const PointF& pt) {
    // Taken before any turn, so the stretch below starts from the bounds as they were when this
    // step began.
    const RectF b = DragBounds();
    if (n >= 1 && n <= EndCount()) {
        // The first step has no previous point to measure an angle from, so it just records pt.
        if (!m_bRotateDrag) {
            m_bRotateDrag = 1;
            m_ptLastDrag = pt;
        } else {
            // Rotate is made to turn about the opposite end by swapping the centre for the call.
            // The figure's own centre has to be put back, or later turns would use the end.
            const PointF centre = m_ptRotateCenter;
            m_ptRotateCenter = EndPivot(n);
            Rotate(GetRotateAngle(m_ptLastDrag, pt));
            m_ptLastDrag = pt;
            m_ptRotateCenter = centre;
        }
        // The inverse is taken after the turn, so p is expressed in the object's new orientation
        // and the stretch runs along its own axis.
        PointF p = pt;
        if (!InverseTransformPoint(p)) return 0;
        MoveTo(EndDragBounds(n, b, p));
        return 1;
    }
    if (n != NodeCount()) return 0;
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    // Both limits are strict: bounds with top 100 and height 80 accept a y between 100 and 140,
    // excluding both. The x position is not tested.
    if (!(b.Y < p.Y && p.Y < b.Y + b.Height / 2)) return 0;
    // This runs the opposite way to GetNodeHandle: the point goes from the bounds back to the
    // reference frame, where ShaftInset expects it.
    m_ptShaftHandle = MapPointBetweenRects(p, m_rcBound, m_rcReference);
    // The bounds do not change here; the call serves to rebuild the outline with the new inset.
    MoveTo(m_rcBound);
    return 1;
}

// The width and height may come out negative when pt lies left of or above the corner, and all
// three frames take that sign. Making the reference equal to the bounds lets points stored next be
// given in bounds coordinates.
void CDrawBlockArrow::DragOutCorner(const PointF& pt, bool normaliseFirst) {
    if (normaliseFirst) NormalizeRectF(m_rcBound);
    m_rcBound.Width = pt.X - m_rcBound.X;
    m_rcBound.Height = pt.Y - m_rcBound.Y;
    m_rcSaved = m_rcBound;
    m_rcReference = m_rcBound;
    const RectF& r = m_rcReference;
    m_ptRotateCenter = PointF(r.X + r.Width / 2, r.Y + r.Height / 2);
    m_ptRotateHandle = PointF(m_ptRotateCenter.X, r.Y - 2.5f * m_fHandleSize);
}

// Copies what both arrows share; each Clone adds its own angles, ends and layout choice. A new
// shared field belongs here, or clones will lose it.
void CDrawBlockArrow::CopyArrowTo(CDrawBlockArrow& copy, int copyGuid) const {
    CopyShapeTo(copy, copyGuid);
    copy.m_bOutline = m_bOutline;
    copy.m_ptShaftHandle = m_ptShaftHandle;
    // The drag state stays at its start: a copy's first drag step only stretches.
}

// --- the block arrow -----------------------------------------------------------------------------------

CDrawArrow::CDrawArrow(CDrawObj* owner) : CDrawBlockArrow(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_Arraw";
}

CDrawArrow::~CDrawArrow() = default;

void CDrawArrow::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        // The fields are written in exactly the order the loading half reads them, so a change to
        // one side needs the same change to the other.
        ar << int32_t(m_bOneWay) << m_fArrowAngle;
        WritePoint(ar, m_ptLeftEnd);
        WritePoint(ar, m_ptRightEnd);
        ar << int32_t(m_bRotateDrag);
        WritePoint(ar, m_ptLastDrag);
        WritePoint(ar, m_ptShaftHandle);
        return;
    }
    int32_t oneWay = 0, rotateDrag = 0;
    float angle = 0;
    PointF left, right, last, shaft;
    ar >> oneWay >> angle;
    ReadPoint(ar, left);
    ReadPoint(ar, right);
    ar >> rotateDrag;
    ReadPoint(ar, last);
    ReadPoint(ar, shaft);
    // The values are checked while still in locals, and the members are assigned afterwards. The
    // angle is not confined to 0 to 90 here; UsableAngle deals with that at layout time.
    GeometryLimits::Require(GeometryLimits::InRange(angle) && GeometryLimits::InRange(left) &&
                                GeometryLimits::InRange(right) && GeometryLimits::InRange(last) &&
                                GeometryLimits::InRange(shaft),
                            "block arrow: a point");
    m_bOneWay = oneWay;
    m_fArrowAngle = angle;
    m_ptLeftEnd = left;
    m_ptRightEnd = right;
    m_bRotateDrag = rotateDrag;
    m_ptLastDrag = last;
    m_ptShaftHandle = shaft;
}

CDrawObj* CDrawArrow::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawArrow>(owner, copyGuid);
    CopyArrowTo(*copy, copyGuid);
    copy->m_fArrowAngle = m_fArrowAngle;
    copy->m_bOneWay = m_bOneWay;
    copy->m_ptLeftEnd = m_ptLeftEnd;
    copy->m_ptRightEnd = m_ptRightEnd;
    return copy;
}

// End 1 is the right one and end 2 the left, the reverse of GetVertex. EndPivot and EndDragBounds
// depend on this numbering.
PointF CDrawArrow::EndPoint(int n) const {
    const RectF& r = m_rcReference;
    return n == 1 ? PointF(r.X + r.Width, r.Y + r.Height / 2) : PointF(r.X, r.Y + r.Height / 2);
}

RectF CDrawArrow::DragBounds() const { return Normal(m_rcBound); }

// One side follows p and the opposite side stays. With X 100 and width 200, end 1 at 350 gives
// width 250, and end 2 at 80 gives X 80 and width 220. Dragging past the fixed side gives a
// negative width, which RecalcPath normalises.
RectF CDrawArrow::EndDragBounds(int n, const RectF& b, PointF p) const {
    return n == 1 ? RectF(b.X, b.Y, p.X - b.X, b.Height) : RectF(p.X, b.Y, b.X + b.Width - p.X, b.Height);
}

int CDrawArrow::GetVertexCount(int /*mode*/) const { return 2; }

PointF CDrawArrow::GetVertex(int n, int /*mode*/) const {
    if (n != 1 && n != 2) return PointF(0, 0);
    const RectF& r = m_rcReference;
    PointF p = MapPointBetweenRects(PointF(n == 1 ? r.X : r.X + r.Width, r.Y + r.Height / 2), m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

// Finds where the slanted edge from the left tip meets the bottom edge and uses that x for the
// whole head, the upper half being its mirror image. With w 200, h 100 and 45 degrees the head
// ends at 50; at 20 degrees it would reach about 137 and is held at the limit, 90 for a share of
// 1/20.
void CDrawArrow::BuildOutline(const RectF& r, float limitShare, float t) {
    const float x = r.X, y = r.Y, w = r.Width, h = r.Height, yM = y + h / 2;
    const float limit = x + w / 2 - w * limitShare;
    const PointF X = HeadBase(PointF(x, yM), UsableAngle(m_fArrowAngle), PointF(x, y + h), PointF(x + w, y + h),
                              PointF(limit, y + h));
    const float xH = X.X > limit || !std::isfinite(X.X) ? limit : X.X;
    GraphicsPath& path = EmptyPath();
    if (m_bOneWay) {
        // Runs from the tip along the lower side and back along the upper one. The shaft lies
        // between y + t and y + h - t, so h 100 and t 30 leave it 40 thick.
        AddOutline(path, {{x, yM}, {xH, y + h}, {xH, y + h - t}, {x + w, y + h - t}, {x + w, y + t}, {xH, y + t}, {xH, y}});
        return;
    }
    // The right head is as long as the left: with x 0, w 200 and xH 50 it starts at 150.
    const float xR = x + w - std::fabs(xH - x);
    AddOutline(path, {{x, yM}, {xH, y + h}, {xH, y + h - t}, {xR, y + h - t}, {xR, y + h}, {x + w, yM}, {xR, y},
                      {xR, y + t}, {xH, y + t}, {xH, y}});
}

int CDrawArrow::RecalcPath() {
    NormalizeRectF(m_rcBound);
    const RectF& r = m_rcBound;
    BuildOutline(r, 1.0f / 20, ShaftInset(m_ptShaftHandle.Y, m_rcReference.Y, m_rcReference.Height, r.Height));
    // The layout rectangle follows the bounds until m_bFillAdjusted says it has been set
    // separately.
    if (!m_bFillAdjusted) m_rcLayout = m_rcBound;
    // This ends the creating phase: from now on MoveHandleTo treats its point as a handle drag.
    // The creating drag therefore calls BuildOutline itself.
    m_bPlaced = 1;
    return 1;
}

int CDrawArrow::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (!m_bPlaced) {
        DragOutCorner(pt, true);
        const RectF& r = m_rcReference;
        m_ptLeftEnd = PointF(r.X, r.Y + r.Height / 2);
        m_ptRightEnd = PointF(r.X + r.Width, r.Y + r.Height / 2);
        m_ptShaftHandle = PointF(r.X + r.Width / 3, r.Y + r.Height / 3);
        // The layout needs non-negative extents, whereas the bounds may still be signed during
        // this drag.
        const RectF n0 = Normal(m_rcBound);
        BuildOutline(n0, 1.0f / 10, n0.Height / 3);
        return 1;
    }
    NormalizeRectF(m_rcBound);
    if (mode == 0 || mode == 1) return CDrawObj::MoveHandleTo(n, pt, mode);
    return MoveNodeHandle(n, pt);
}

int CDrawArrow::GetPropertyValue(const std::string& name, PropertyValue& value) const {
    if (CDrawShape::GetPropertyValue(name, value)) return 1;
    if (name == "箭头角度") {
        value = m_fArrowAngle;
        return 1;
    }
    if (name == "单向") {
        value = m_bOneWay;
        return 1;
    }
    return 0;
}

int CDrawArrow::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    if (name == "箭头角度") {
        const std::optional<float> v = PropertyConv::ToFloat(value);
        if (!v) return 0;
        // A value that reduces to nothing leaves the old angle but still answers 1; 0 is kept for
        // a value that does not convert.
        if (const std::optional<float> a = ReduceArrowAngle(*v)) m_fArrowAngle = *a;
        RecalcPath();
        return 1;
    }
    if (name == "单向") {
        const std::optional<int> v = PropertyConv::ToInt(value);
        if (!v) return 0;
        // Any non-zero number selects the single head, since BuildOutline only tests for zero.
        m_bOneWay = *v;
        RecalcPath();
        return 1;
    }
    return CDrawShape::SetPropertyValue(name, value);
}

// --- the four-way arrow --------------------------------------------------------------------------------

CDraw4WayArrow::CDraw4WayArrow(CDrawObj* owner) : CDrawBlockArrow(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_Arraw4Way";
}

CDraw4WayArrow::~CDraw4WayArrow() = default;

void CDraw4WayArrow::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nHeadCount) << m_fArrowAngleH << m_fArrowAngleV;
        // The order left, right, top, bottom, shaft handle is matched by index in points[0] to
        // points[4] when loading.
        for (const PointF* p : {&m_ptLeftEnd, &m_ptRightEnd, &m_ptTopEnd, &m_ptBottomEnd, &m_ptShaftHandle})
            WritePoint(ar, *p);
        return;
    }
    int32_t heads = 0;
    float angleH = 0, angleV = 0;
    PointF points[5];
    ar >> heads >> angleH >> angleV;
    for (PointF& p : points) ReadPoint(ar, p);
    // BuildOutline has a layout for these three counts alone; another would leave an empty path.
    // The exception comes before any of this class's own members change.
    if (heads < 2 || heads > 4)
        throw CArchiveException(CArchiveException::badFormat, "four-way arrow: the head count is not 2, 3 or 4");
    bool inRange = GeometryLimits::InRange(angleH) && GeometryLimits::InRange(angleV);
    for (const PointF& p : points) inRange = inRange && GeometryLimits::InRange(p);
    GeometryLimits::Require(inRange, "four-way arrow: a point");
    m_nHeadCount = heads;
    m_fArrowAngleH = angleH;
    m_fArrowAngleV = angleV;
    m_ptLeftEnd = points[0];
    m_ptRightEnd = points[1];
    m_ptTopEnd = points[2];
    m_ptBottomEnd = points[3];
    m_ptShaftHandle = points[4];
    // This record has no drag state, unlike CDrawArrow's, so loading resets it.
    m_bRotateDrag = 0;
    m_ptLastDrag = PointF();
}

CDrawObj* CDraw4WayArrow::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDraw4WayArrow>(owner, copyGuid);
    CopyArrowTo(*copy, copyGuid);
    copy->m_fArrowAngleH = m_fArrowAngleH;
    copy->m_fArrowAngleV = m_fArrowAngleV;
    copy->m_nHeadCount = m_nHeadCount;
    copy->m_ptLeftEnd = m_ptLeftEnd;
    copy->m_ptRightEnd = m_ptRightEnd;
    copy->m_ptTopEnd = m_ptTopEnd;
    copy->m_ptBottomEnd = m_ptBottomEnd;
    return copy;
}

// Ends run clockwise from the top: top, right, bottom, left. EndPivot and EndDragBounds use the
// same numbering, but GetVertex counts left, right, top, bottom.
PointF CDraw4WayArrow::EndPoint(int n) const {
    const RectF& r = m_rcReference;
    switch (n) {
        case 1: return PointF(r.X + r.Width / 2, r.Y);
        case 2: return PointF(r.X + r.Width, r.Y + r.Height / 2);
        case 3: return PointF(r.X + r.Width / 2, r.Y + r.Height);
        default: return PointF(r.X, r.Y + r.Height / 2);
    }
}

PointF CDraw4WayArrow::EndPivot(int n) const {
    switch (n) {
        case 1: return m_ptBottomEnd;
        case 2: return m_ptLeftEnd;
        case 3: return m_ptTopEnd;
        default: return m_ptRightEnd;
    }
}

// Only the dragged side moves. For the top end, Y 100 with height 100 and p.Y 80 become Y 80 with
// height 120, so the bottom stays at 200.
RectF CDraw4WayArrow::EndDragBounds(int n, const RectF& b, PointF p) const {
    switch (n) {
        case 1: return RectF(b.X, p.Y, b.Width, b.Y + b.Height - p.Y);
        case 2: return RectF(b.X, b.Y, p.X - b.X, b.Height);
        case 3: return RectF(b.X, b.Y, b.Width, p.Y - b.Y);
        default: return RectF(p.X, b.Y, b.X + b.Width - p.X, b.Height);
    }
}

int CDraw4WayArrow::GetVertexCount(int /*mode*/) const { return 4; }

PointF CDraw4WayArrow::GetVertex(int n, int /*mode*/) const {
    const RectF& r = m_rcReference;
    PointF q;
    switch (n) {
        case 1: q = PointF(r.X, r.Y + r.Height / 2); break;
        case 2: q = PointF(r.X + r.Width, r.Y + r.Height / 2); break;
        case 3: q = PointF(r.X + r.Width / 2, r.Y); break;
        case 4: q = PointF(r.X + r.Width / 2, r.Y + r.Height); break;
        default: return PointF(0, 0);
    }
    PointF p = MapPointBetweenRects(q, m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

// Lays out two, three or four heads from both shaft insets and both angles. The path is emptied
// first, so a head count without a case leaves no outline.
void CDraw4WayArrow::BuildOutline(const RectF& r) {
    GraphicsPath& path = EmptyPath();
    const float x = r.X, y = r.Y, w = r.Width, h = r.Height, cx = x + w / 2, cy = y + h / 2;
    const float dX = ShaftInset(m_ptShaftHandle.X, m_rcReference.X, m_rcReference.Width, w);
    const float dY = ShaftInset(m_ptShaftHandle.Y, m_rcReference.Y, m_rcReference.Height, h);
    const double aH = UsableAngle(m_fArrowAngleH), aV = UsableAngle(m_fArrowAngleV);
    // An inset is at most half the size, so tx is at most w / 6 and ty at most h / 6. The shaft
    // sides, set in from the middle third, can then meet but not cross.
    const float tx = dX / 3, ty = dY / 3;
    switch (m_nHeadCount) {
        case 4: {
            // The cross is built on thirds of the bounds. With x and y 0, w and h 180, 45 degrees
            // and both insets 60, X1 is (30, 120), X2 is (60, 150), and each shaft runs from 80 to
            // 100.
            PointF X1 = HeadBase(PointF(x, cy), aH, PointF(x, y + 2 * h / 3), PointF(x + w, y + 2 * h / 3),
                                 PointF(x + w / 3, y + 2 * h / 3));
            // A head that would reach into the middle third is cut back to w / 20 short of it; the
            // vertical head below is limited likewise with h / 20.
            if (X1.X > x + w / 3) X1.X = x + w / 3 - w / 20;
            // Taking 90 - aV measures the angle from the vertical axis. The line x + w / 3 lies
            // left of the tip, so the crossing is found at a negative s.
            PointF X2 = HeadBase(PointF(cx, y + h), 90 - aV, PointF(x + w / 3, y + h), PointF(x + w / 3, y),
                                 PointF(x + w / 3, y + 2 * h / 3));
            if (X2.Y < y + 2 * h / 3) X2.Y = y + 2 * h / 3 + h / 20;
            // Only the left and bottom heads are computed; the right and top ones are mirrored
            // through the centre lines.
            const float xL = X1.X, xR = x + w - std::fabs(X1.X - x), yHB = X1.Y, yHT = cy - std::fabs(X1.Y - cy);
            const float yVB = X2.Y, yVT = y + std::fabs(y + h - X2.Y), xVL = X2.X, xVR = cx + std::fabs(cx - X2.X);
            const float xS = x + w / 3 + tx;
            AddOutline(path, {{x, cy}, {xL, yHB}, {xL, yHB - ty}, {xS, yHB - ty}, {xS, yVB}, {xVL, yVB}, {cx, y + h},
                              {xVR, yVB}, {xVR - tx, yVB}, {xVR - tx, yHB - ty}, {xR, yHB - ty}, {xR, yHB}, {x + w, cy},
                              {xR, yHT}, {xR, yHT + ty}, {xVR - tx, yHT + ty}, {xVR - tx, yVT}, {xVR, yVT}, {cx, y},
                              {xVL, yVT}, {xS, yVT}, {xS, yHT + ty}, {xL, yHT + ty}, {xL, yHT}});
            break;
        }
        case 3: {
            PointF X1 = HeadBase(PointF(x, y + 5 * h / 6), aH, PointF(x, y + h), PointF(x + w, y + h),
                                 PointF(x + w / 2, y + h));
            if (X1.X > x + w / 2) X1.X = x + w / 2 - w / 20;
            PointF X2 = HeadBase(PointF(cx, y), aV, PointF(x + 2 * w / 3, y), PointF(x + 2 * w / 3, y + h),
                                 PointF(x + 2 * w / 3, y + h / 2));
            if (X2.Y > y + h / 2 + h / 20) X2.Y = y + h / 2;
            // With dY at most h / 2, s is at most h / 4, so the edges cy + s and y + h - s meet at
            // three quarters of the height at the latest. For h 180 and dY 60 the shaft runs from
            // 120 to 150.
            const float xR = x + w - std::fabs(X1.X - x), s = dY * 0.5f;
            AddOutline(path, {{x, y + 3 * h / 4}, {X1.X, y + h}, {X1.X, y + h - s}, {xR, y + h - s}, {xR, y + h},
                              {x + w, y + 3 * h / 4}, {xR, cy}, {xR, cy + s}, {X2.X - tx, cy + s}, {X2.X - tx, X2.Y},
                              {X2.X, X2.Y}, {cx, y}, {x + w / 3, X2.Y}, {x + w / 3 + tx, X2.Y},
                              {x + w / 3 + tx, cy + s}, {X1.X, cy + s}, {X1.X, cy}});
            break;
        }
        case 2: {
            PointF X1 = HeadBase(PointF(x, y + 5 * h / 6), aH, PointF(x, y + h), PointF(x + w, y + h),
                                 PointF(x + w / 2, y + h));
            if (X1.X > x + w / 2) X1.X = x + w / 2 - w / 20;
            PointF X2 = HeadBase(PointF(x + 5 * w / 6, y), aV, PointF(x + w, y), PointF(x + w, y + h),
                                 PointF(x + w, y + h / 2));
            if (X2.Y > y + h / 2 + h / 20) X2.Y = y + h / 2;
            // Mirrors the right edge about the upright head's axis, which gives x + 2 * w / 3.
            const float xVL = (x + 5 * w / 6) - std::fabs((x + 5 * w / 6) - (x + w));
            // Mirrors the lower shaft edge about the horizontal head's axis. With y 0, h 180 and
            // ty 20 the edges are 160 and 140, around an axis at 150.
            const float yU = (y + 5 * h / 6) - std::fabs((y + h - ty) - (y + 5 * h / 6));
            AddOutline(path, {{x, y + 5 * h / 6}, {X1.X, y + h}, {X1.X, y + h - ty}, {x + w - tx, y + h - ty},
                              {x + w - tx, X2.Y}, {x + w, X2.Y}, {x + 5 * w / 6, y}, {xVL, X2.Y}, {xVL + tx, X2.Y},
                              {xVL + tx, yU}, {X1.X, yU}, {X1.X, yU - ty}});
            break;
        }
        default:
            break;
    }
}

int CDraw4WayArrow::RecalcPath() {
    NormalizeRectF(m_rcBound);
    BuildOutline(m_rcBound);
    if (!m_bFillAdjusted) m_rcLayout = m_rcBound;
    m_bPlaced = 1;
    return 1;
}

int CDraw4WayArrow::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (!m_bPlaced) {
        m_rcBound.Width = pt.X - m_rcBound.X;
        m_rcBound.Height = pt.Y - m_rcBound.Y;
        m_rcSaved = m_rcBound;
        m_rcReference = m_rcBound;
        // The frames already follow the pointer at this point, so the drag can go on from a
        // refused step. The absolute values admit drags to the left or upwards.
        if (std::fabs(m_rcBound.Width) < 1 || std::fabs(m_rcBound.Height) < 1) return 0;
        DragOutCorner(pt, false);
        const RectF& r = m_rcReference;
        m_ptLeftEnd = PointF(r.X, r.Y + r.Height / 2);
        m_ptRightEnd = PointF(r.X + r.Width, r.Y + r.Height / 2);
        m_ptTopEnd = PointF(r.X + r.Width / 2, r.Y);
        m_ptBottomEnd = PointF(r.X + r.Width / 2, r.Y + r.Height);
        // A handle a third of the way in gives dX = w / 3, so tx starts at w / 9, and likewise
        // vertically.
        m_ptShaftHandle = PointF(r.X + r.Width / 3, r.Y + r.Height / 3);
        BuildOutline(Normal(m_rcBound));
        return 1;
    }
    if (mode == 0 || mode == 1) return CDrawObj::MoveHandleTo(n, pt, mode);
    return MoveNodeHandle(n, pt);
}

int CDraw4WayArrow::GetPropertyValue(const std::string& name, PropertyValue& value) const {
    if (CDrawShape::GetPropertyValue(name, value)) return 1;
    if (name == "箭头角度_横向") {
        value = m_fArrowAngleH;
        return 1;
    }
    if (name == "箭头角度_纵向") {
        value = m_fArrowAngleV;
        return 1;
    }
    if (name == "方向") {
        value = m_nHeadCount;
        return 1;
    }
    return 0;
}

int CDraw4WayArrow::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    // Both angle names share one path through a pointer to the chosen member; null means the name
    // is some other property.
    float* angle = name == "箭头角度_横向" ? &m_fArrowAngleH : name == "箭头角度_纵向" ? &m_fArrowAngleV : nullptr;
    if (angle) {
        const std::optional<float> v = PropertyConv::ToFloat(value);
        if (!v) return 0;
        if (const std::optional<float> a = ReduceArrowAngle(*v)) *angle = *a;
        RecalcPath();
        return 1;
    }
    if (name == "方向") {
        const std::optional<int> v = PropertyConv::ToInt(value);
        if (!v) return 0;
        // A count outside 2 to 4 changes nothing yet still answers 1, which keeps BuildOutline's
        // cases sufficient for what is set here.
        if (*v >= 2 && *v <= 4) {
            m_nHeadCount = *v;
            RecalcPath();
        }
        return 1;
    }
    return CDrawShape::SetPropertyValue(name, value);
}
