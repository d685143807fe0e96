/*
 * Keeps a path of cubic Bezier segments as a list of nodes, and draws, hit-tests, edits and stores
 * it. RecalcPath turns the nodes into the GDI+ path that the drawing and outline methods copy;
 * creation rebuilds it when a node is appended, while moving, inserting or deleting nodes leaves
 * the rebuild to a later RecalcPath. ToWorld and ToContour carry points between the nodes'
 * coordinates and the world. A press picks the node and part, the moves that follow drag it, and
 * m_nEditMode, m_nDragPart, m_nCurrentNode and m_bCreationEnded hold the state between those
 * calls.
 */
#include "editor/shapes/lines/DrawBezier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "geometry/Vuvuva2D.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::Point;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapePasses;

namespace {

// Exists for the side effect of its initialiser: the class enters the factory under its kind
// during static initialisation, so nothing needs to read the constant.
const bool registered = ObjectKindFactory::Register<CDrawBezier>(CDrawBezier::kKind);

constexpr float kFrameMargin = 15.0f;      // the box handles and the dotted frame lie this far outside
constexpr float kRotateLift = 20.0f;       // handle 10 above the top of the frame
constexpr float kPlacingLift = 2.5f;       // rotation handle of a path laid out by its first drag, in handle sizes
constexpr float kNearestFlatness = 0.05f;  // nearest outline point
constexpr float kPointsFlatness = 0.001f;  // outline points
constexpr int kDashedStyle = 3;            // the dotted frame
constexpr int kArmStyle = 2;               // the arms from the anchor to its controls

// Cursor table slots.
constexpr int kCursorPlacing = 28;
constexpr int kCursorClosing = 30;
constexpr int kCursorAnchor = 31;
constexpr int kCursorControl = 32;
constexpr int kCursorCurve = 33;

// Node marks.
constexpr Gdiplus::ARGB kCornerPen = 0xC8000000;
constexpr Gdiplus::ARGB kSemiSmoothPen = 0xFFC000C0;
constexpr Gdiplus::ARGB kSmoothPen = 0xFF0000FF;
constexpr Gdiplus::ARGB kLockedPen = 0xC8FF0000;
constexpr Gdiplus::ARGB kArmPen = 0xC8000000;
constexpr Gdiplus::ARGB kInFill = 0xFF668066;
constexpr Gdiplus::ARGB kOutFill = 0xFFFF8B00;
constexpr Gdiplus::ARGB kCurrentAnchorFill = 0xFFFF8B00;
constexpr Gdiplus::ARGB kAnchorFill = 0xFFFFFFFF;

int Trunc(double v) { return RazevoVari::TruncToInt(v); }

// Length from the anchor to (x, y): the squared distance summed in whole numbers.
double ArmLength(int ax, int ay, int x, int y) {
    // Widened before subtracting and squaring: a difference of 50000 squares to 2500000000, which
    // no longer fits a 32-bit int.
    const int64_t dx = int64_t(x) - ax, dy = int64_t(y) - ay;
    return std::sqrt(double(dx * dx + dy * dy));
}

// The offset of length 'length' opposite (dx, dy) (not both 0), on the line of (dx, dy): truncated
// toward zero along the longer axis, the other axis following by a whole-number division.
Point OppositeOffset(int dx, int dy, double length) {
    // Dividing by the longer component keeps the divisor away from zero and the slope within -1 to
    // 1. For (3, 4) and length 11 the y axis leads: the cosine is 0.8, 8.8 truncates to 8, the
    // sign turns it to -8, and x follows as -8 * 3 / 4 = -6, giving (-6, -8).
    if (std::abs(dx) >= std::abs(dy)) {
        int ox = Trunc(std::cos(std::atan(double(dy) / dx)) * length);
        if (dx > 0) ox = -ox;
        return Point(ox, int(int64_t(ox) * dy / dx));
    }
    int oy = Trunc(std::cos(std::atan(double(dx) / dy)) * length);
    if (dy > 0) oy = -oy;
    return Point(int(int64_t(oy) * dx / dy), oy);
}

// A segment leaves node a by its outgoing control and reaches node b by its incoming one; a's
// incoming and b's outgoing control belong to the neighbouring segments.
BezierSeg SegmentOf(const CDrawBezier::BezierNode& a, const CDrawBezier::BezierNode& b) {
    return BezierSeg{double(a.ax), double(a.ay), double(a.ox), double(a.oy),
                     double(b.ix), double(b.iy), double(b.ax), double(b.ay)};
}

// Nearest whole number with halves going away from zero: 2.5 gives 3 and -2.5 gives -3. Split
// results use this rather than Trunc, so that an inserted node stays as close to the curve as
// whole numbers allow.
int Round(double v) { return int(std::lround(v)); }

}  // namespace

// Meaningful only during a drag: OnEditMouseDown writes it when a control of a semi-smooth node is
// grabbed, and MoveControl reads it on each move. Code that moves such a control without that
// press gets the length of the previous grab.
double CDrawBezier::s_dKeptArmLength = 0;

CDrawBezier::CDrawBezier(CDrawObj* owner) : CDrawPencil(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_Bezier";
}

CDrawBezier::~CDrawBezier() = default;

// --- record and copy ---------------------------------------------------------------------------------

void CDrawBezier::Serialize(CArchive& ar) {
    // The common record comes first in both directions. The fields after it must be read in
    // exactly the order they are written, since nothing in the data marks where one ends.
    CDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_bOutline) << int32_t(m_arrNodes.size());
        // The type word goes out with its lock bit, so a locked node is still locked after
        // loading.
        for (const BezierNode& n : m_arrNodes)
            ar << int32_t(n.ax) << int32_t(n.ay) << int32_t(n.ix) << int32_t(n.iy) << int32_t(n.ox) << int32_t(n.oy)
               << int32_t(n.type);
        ar << int32_t(m_bClosed);
        return;
    }
    int32_t outline = 0, count = 0;
    ar >> outline >> count;
    if (count < 0) throw CArchiveException(CArchiveException::badFormat, "Bezier path: negative node count");
    m_bOutline = outline;
    // Node by node: a count larger than the record ends at the end of the data, not in a huge block.
    std::vector<BezierNode> nodes;
    // The nodes gather in a local vector and reach m_arrNodes only after the closed flag has been
    // read, so an exception on the way leaves the old node list in place.
    for (int32_t i = 0; i < count; ++i) {
        int32_t v[7];
        for (int32_t& x : v) ar >> x;
        // Covers the six coordinates; v[6] is the type word and no coordinate.
        for (int k = 0; k < 6; ++k) GeometryLimits::Require(GeometryLimits::InRange(v[k]), "Bezier path: a node");
        nodes.push_back(BezierNode{v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
    }
    int32_t closed = 0;
    ar >> closed;
    m_arrNodes = std::move(nodes);
    m_bClosed = closed;
    // The editing state is not part of the record. An index or drag part left from the previous
    // node list could point at a node that no longer exists, so everything returns to idle.
    m_nCurrentNode = -1;
    m_nEditMode = m_nDragPart = m_bCreationEnded = 0;
}

CDrawObj* CDrawBezier::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawBezier>(owner, copyGuid);
    CopyContourTo(*copy, copyGuid);
    copy->m_arrNodes = m_arrNodes;
    copy->m_nCurrentNode = m_nCurrentNode;
    copy->m_nEditMode = m_nEditMode;
    copy->m_nDragPart = m_nDragPart;
    copy->m_bCreationEnded = m_bCreationEnded;
    copy->m_nOptions = m_nOptions;
    // Must come after the nodes are copied, because the path is built from them. For a copy
    // without nodes it returns at once and builds nothing.
    copy->RecalcPath();
    return copy;
}

// --- path ----------------------------------------------------------------------------------------------

int CDrawBezier::RecalcPath() {
    if (m_arrNodes.empty()) return 0;
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    auto add = [&](const BezierNode& a, const BezierNode& b) {
        path->AddBezier(float(a.ax), float(a.ay), float(a.ox), float(a.oy), float(b.ix), float(b.iy), float(b.ax),
                        float(b.ay));
    };
    // Neighbouring nodes are joined in list order, so three nodes give the segments 0-1 and 1-2,
    // and a closed path adds 2-0. The empty list has already returned, which is why nodes[0] and
    // back() are valid below.
    for (size_t i = 0; i + 1 < m_arrNodes.size(); ++i) add(m_arrNodes[i], m_arrNodes[i + 1]);
    if (m_bClosed) {
        add(m_arrNodes.back(), m_arrNodes.front());
        // Joins the last point to the first as a corner of the outline; without it the stroke
        // would show two line ends there, even though they coincide.
        path->CloseFigure();
    }
    // A single open node has no path: its frame is the point of its anchor.
    RectF b(float(m_arrNodes[0].ax), float(m_arrNodes[0].ay), 0, 0);
    if (path->GetPointCount() > 0) path->GetBounds(&b);
    return LayOutPath(std::move(path), b);
}

int CDrawBezier::FinishPath() {
    // The rebuild goes first, so that the centre is taken for the finished path and not for the
    // frame of an earlier state.
    RecalcPath();
    CentreRotation();
    return 0;
}

bool CDrawBezier::CastsShadow() const { return m_pPath && m_bClosed; }

std::vector<PointF> CDrawBezier::GetOutlinePoints() const {
    if (m_arrNodes.empty()) return {};
    std::unique_ptr<GraphicsPath> path = FramedPathCopy();
    if (!path) return {};
    // The world matrix is applied before flattening, so the tolerance counts in world units and a
    // strongly enlarged figure still gets a fine outline.
    path->Transform(&m_matTransform);
    path->Flatten(nullptr, kPointsFlatness);
    return path->Points();
}

int CDrawBezier::GetNearestOutlinePoint(PointF& pt) const {
    std::unique_ptr<GraphicsPath> path = FramedPathCopy();
    if (!path) return 0;
    path->Flatten(&m_matTransform, kNearestFlatness);
    // The reach is a whole number: line width 1 and pick distance 6 give 1 + 3 = 4. A path point
    // at x = 10 then answers for pt.X from 10 up to but not including 14, and likewise in y.
    const int reach = Trunc(m_line->GetLineWidth() + 0.5f * m_fPickDistance);
    // Takes the first point in path order that fits, which need not be the closest one. pt is
    // overwritten only on a hit and keeps its value when the answer is 0.
    for (const PointF& q : path->Points()) {
        if (q.X <= pt.X && pt.X < q.X + reach && q.Y <= pt.Y && pt.Y < q.Y + reach) {
            pt = q;
            return 1;
        }
    }
    return 0;
}

// --- drawing -------------------------------------------------------------------------------------------

void CDrawBezier::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    std::unique_ptr<GraphicsPath> path = PassPathCopy();
    if (!path) return;
    if (!m_bClosed && !m_bOutline) {  // an open path is a line
        DrawOutline(g, path.get(), m_line);
        return;
    }
    FillPath(g, path.get(), m_fill);
    DrawOutline(g, path.get(), m_line);
    DrawText(g, path.get(), m_text);
}

void CDrawBezier::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    const auto state = g->BeginContainer();
    // MultiplyTransform prepends by default, so the matrix given last acts on the points first:
    // the figure goes through m_matTransform and then m_matShadow. Swapping the two lines changes
    // the picture whenever the matrices do not commute. The container confines both to this pass.
    g->MultiplyTransform(&m_matShadow);
    g->MultiplyTransform(&m_matTransform);
    g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    if (std::unique_ptr<GraphicsPath> path = FramedPathCopy()) DrawPathPen(g, path.get());
    g->EndContainer(state);
}

void CDrawBezier::DrawBoundFrame(CDC* dc) {
    if (!dc || !dc->GetSafeHdc()) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    WorldFrame frame(&g, m_nSmoothingMode, m_matTransform);
    RectF rc = m_rcBound;
    // Inflate assumes a positive extent. A flipped box with X = 100 and width -100 would become X
    // = 85 and width -70, which is smaller instead of larger, and GDI+ draws no rectangle of
    // negative width.
    NormalizeRectF(rc);
    rc.Inflate(kFrameMargin, kFrameMargin);
    // Setting the alpha byte keeps the frame visible even when the line colour is transparent.
    if (auto pen = StylePen(kDashedStyle, m_line->GetLineColor().GetValue() | 0xFF000000, 0)) g.DrawRectangle(pen.get(), rc);
}

void CDrawBezier::DrawTracker(CDC* dc, int mode) {
    DrawBoundFrame(dc);
    for (int i = 0; i < GetNodeCount(); ++i) {
        const bool current = i == m_nCurrentNode;
        // Mask 7 draws the anchor and both controls, mask 1 the anchor alone. This matches
        // HitTestNode, which offers controls for grabbing only on the current node.
        DrawNode(m_arrNodes[size_t(i)], dc, current ? 7 : 1, current ? 1 : 0);
    }
    DrawHandles(dc, mode);
}

void CDrawBezier::DrawNode(const BezierNode& node, CDC* dc, int parts, int isCurrent) {
    if (!dc || !dc->GetSafeHdc()) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    const PointF a = ToWorld(node.ax, node.ay), in = ToWorld(node.ix, node.iy), out = ToWorld(node.ox, node.oy);
    const float h = m_fHandleSize;
    auto box = [h](PointF p) { return RectF(p.X - h, p.Y - h, 2 * h, 2 * h); };
    // Stays in force when no comparison below matches, which is the case for a type word with the
    // lock bit: a locked smooth node holds 0x83, not 3.
    Gdiplus::ARGB outline = kLockedPen;
    if (node.type == kCorner) outline = kCornerPen;
    else if (node.type == kSemiSmooth) outline = kSemiSmoothPen;
    else if (node.type == kSmooth) outline = kSmoothPen;
    auto pen = StylePen(kSolidStyle, outline, 0);
    auto arm = StylePen(kArmStyle, kArmPen, 0);
    auto mark = [&](PointF p, Gdiplus::ARGB fill) {
        Gdiplus::SolidBrush brush{Gdiplus::Color(fill)};
        g.FillRectangle(&brush, box(p));
        if (pen) g.DrawRectangle(pen.get(), box(p));
    };
    if (!(node.type & kLocked)) {
        if (parts & 2) {
            if (arm) g.DrawLine(arm.get(), a, in);
            mark(in, kInFill);
        }
        if (parts & 4) {
            if (arm) g.DrawLine(arm.get(), a, out);
            mark(out, kOutFill);
        }
    }
    // Drawn after the arms and controls so that the anchor's mark lies on top, covering the ends
    // of the arms and any control that sits on the anchor.
    if (parts & 1) mark(a, isCurrent ? kCurrentAnchorFill : kAnchorFill);
    g.EndContainer(state);
}

void CDrawBezier::DrawHandles(CDC* dc, int mode) {
    if (!dc || !dc->GetSafeHdc() || mode < 0 || mode > 3) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    auto pen = StylePen(kSolidStyle, kHandleOutline, 0);
    const float h = m_fHandleSize;
    for (int i = 1; i <= GetHandleCount(mode); ++i) {
        // Handles come from GetHandle already in world coordinates, so the container sets no
        // transform and the marks keep their size however the figure is scaled or rotated.
        const PointF p = GetHandle(i, mode);
        const RectF rc(p.X - h, p.Y - h, 2 * h, 2 * h);
        Gdiplus::ARGB fill = kFrameGreen;
        bool round = false;
        if (mode == 2) {
            if (i == 3) fill = kCentreGold;
        } else if (i == 9 || i == 10) {
            fill = i == 9 ? kCentreGold : kRotateOrange;
            round = true;
        }
        Gdiplus::SolidBrush brush{Gdiplus::Color(fill)};
        if (round) {
            g.FillEllipse(&brush, rc);
            if (pen) g.DrawEllipse(pen.get(), rc);
        } else {
            g.FillRectangle(&brush, rc);
            if (pen) g.DrawRectangle(pen.get(), rc);
        }
    }
    g.EndContainer(state);
}

// --- box handles -------------------------------------------------------------------------------------

RectF CDrawBezier::HandleFrame() const {
    RectF f = m_rcBound;
    // A negative extent needs a negative margin to grow outwards: X = 100 with width -100 spans
    // 100 to 0 and becomes X = 115 with width -130, spanning 115 to -15.
    const float d = f.Width >= 0 ? kFrameMargin : -kFrameMargin;
    const float e = f.Height >= 0 ? kFrameMargin : -kFrameMargin;
    return RectF(f.X - d, f.Y - e, f.Width + 2 * d, f.Height + 2 * e);
}

int CDrawBezier::GetHandleCount(int /*mode*/) const { return 10; }

PointF CDrawBezier::GetHandle(int n, int /*mode*/) const {
    const RectF f = HandleFrame();
    PointF p;
    if (n == 9) {
        // The centre is stored in the reference frame and mapped onto the handle frame;
        // MoveHandleTo maps a dragged centre back with the two frames exchanged. Changing one
        // mapping without the other would make the handle jump when it is grabbed.
        p = MapPointBetweenRects(m_ptRotateCenter, m_rcReference, f);
    } else if (n == 10) {
        // Placed from the centre's X and the top of the reference frame, so the handle stays in
        // line with the centre. m_ptRotateHandle plays no part in this position.
        p = MapPointBetweenRects(PointF(m_ptRotateCenter.X, m_rcReference.Y), m_rcReference, f);
        p.Y -= kRotateLift;
    } else if (BoxHandlePoint(m_rcReference, n, p)) {
        p = MapPointBetweenRects(p, m_rcReference, f);
    } else {
        return PointF(0, 0);
    }
    TransformPoint(p);
    return p;
}

int CDrawBezier::HitTest(const PointF& pt, int mode) const {
    if (mode != 2) return CDrawPencil::HitTest(pt, mode);
    if (!m_pPath) return 0;
    // The point is taken back through the world matrix and tested against the untransformed path,
    // so the width of the test pen counts in the figure's own units. A matrix that cannot be
    // inverted gives no hit.
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    const Gdiplus::Pen pen(Gdiplus::Color(kHandleOutline), m_line->GetLineWidth() + 0.5f * m_fPickDistance);
    return FramedPathCopy()->IsOutlineVisible(p, &pen) ? 1 : 0;
}

namespace {

// Moves the side or corner of 'f' that box handle n names onto p; 'symmetric' moves the opposite
// side the other way (a resize about the centre).
RectF DragFrame(RectF f, int n, PointF p, bool symmetric) {
    // Handles run clockwise from the top left corner: 1, 3, 5 and 7 are corners and belong to two
    // sides, while 2, 4, 6 and 8 move one side each.
    const bool left = n == 1 || n == 7 || n == 8, right = n == 3 || n == 4 || n == 5;
    const bool top = n == 1 || n == 2 || n == 3, bottom = n == 5 || n == 6 || n == 7;
    if (left) {
        // The distance is taken before f.X changes, since it is what keeps the right side in
        // place. With X = 0 and width 100, dragging to -10 gives width 110 and the right side
        // stays at 100; the symmetric case gives width 120 and moves it to 110.
        const float d = f.X - p.X;
        f.X = p.X;
        f.Width += symmetric ? 2 * d : d;
    }
    if (right) {
        const float d = p.X - (f.X + f.Width);
        if (symmetric) f.X -= d;
        f.Width += symmetric ? 2 * d : d;
    }
    if (top) {
        const float d = f.Y - p.Y;
        f.Y = p.Y;
        f.Height += symmetric ? 2 * d : d;
    }
    if (bottom) {
        const float d = p.Y - (f.Y + f.Height);
        if (symmetric) f.Y -= d;
        f.Height += symmetric ? 2 * d : d;
    }
    return f;
}

}  // namespace

int CDrawBezier::MoveHandleToWithKeys(int n, const PointF& pt, int mode, unsigned keys) {
    // Only the box handles of a placed figure resize about the centre; the first drag, the
    // rotation centre and the rotation handle go the ordinary way even with the control key down.
    if (!(keys & kKeyControl) || !m_bPlaced || n < 1 || n > 8) return MoveHandleTo(n, pt, mode);
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    RectF f = DragFrame(HandleFrame(), n, p, true);
    // Takes off the margin that HandleFrame added, because the dragged frame is the outer one
    // while MoveTo expects the bound itself. The sign follows the dragged frame, so a handle
    // pulled across the opposite side is handled as a flipped box.
    const float d = f.Width >= 0 ? kFrameMargin : -kFrameMargin;
    const float e = f.Height >= 0 ? kFrameMargin : -kFrameMargin;
    return MoveTo(RectF(f.X + d, f.Y + e, f.Width - 2 * d, f.Height - 2 * e));
}

int CDrawBezier::MoveHandleTo(int n, const PointF& pt, int /*mode*/) {
    // While the figure is unplaced the handle number is ignored and the pointer sets the corner
    // opposite the start. Reference and bound are made equal, so node points map one to one until
    // a later resize separates them.
    if (!m_bPlaced) {
        m_rcBound.Width = pt.X - m_rcBound.X;
        m_rcBound.Height = pt.Y - m_rcBound.Y;
        m_rcSaved = m_rcReference = m_rcBound;
        CentreRotation();
        m_ptRotateHandle = PointF(m_ptRotateCenter.X, m_rcReference.Y - kPlacingLift * m_fHandleSize);
        return 1;
    }
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    const RectF frame = HandleFrame();
    if (n == 9) {
        m_ptRotateCenter = MapPointBetweenRects(p, frame, m_rcReference);
        // The rotation handle keeps to the vertical line through the centre, so its X has to
        // follow.
        m_ptRotateHandle.X = m_ptRotateCenter.X;
        return 0;
    }
    if (n == 10) {
        m_ptRotateHandle = MapPointBetweenRects(p, frame, m_rcReference);
        return 0;
    }
    if (n < 1 || n > 8) return 0;
    RectF f = DragFrame(frame, n, p, false);
    const float d = f.Width >= 0 ? kFrameMargin : -kFrameMargin;
    const float e = f.Height >= 0 ? kFrameMargin : -kFrameMargin;
    return MoveTo(RectF(f.X + d, f.Y + e, f.Width - 2 * d, f.Height - 2 * e));
}

// --- connection points -----------------------------------------------------------------------------------

PointF CDrawBezier::ToWorld(int x, int y) const {
    PointF p{float(x), float(y)};
    // Frame mapping first, world matrix second. ToContour undoes the two in the opposite order,
    // and both must change together or a dragged node would not stay under the pointer.
    if (!m_rcBound.Equals(m_rcReference)) p = MapPointBetweenRects(p, m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

Point CDrawBezier::ToContour(int x, int y) const {
    PointF p{float(x), float(y)};
    // With a matrix that cannot be inverted, the point is used unchanged as a contour point.
    if (!InverseTransformPoint(p)) return Point(x, y);
    // Equal frames map every point onto itself; the mapping is left out so that no rounding creeps in.
    if (!m_rcBound.Equals(m_rcReference)) p = MapPointBetweenRects(p, m_rcBound, m_rcReference);
    return Point(Trunc(p.X), Trunc(p.Y));
}

int CDrawBezier::GetVertexCount(int /*mode*/) const { return GetNodeCount(); }

PointF CDrawBezier::GetVertex(int n, int /*mode*/) const {
    // Connection points count from 1, nodes from 0.
    if (n < 1 || n > GetNodeCount()) return PointF(0, 0);
    const BezierNode& node = m_arrNodes[size_t(n - 1)];
    return ToWorld(node.ax, node.ay);
}

// --- named properties ------------------------------------------------------------------------------------

int CDrawBezier::GetPropertyValue(const std::string& name, PropertyValue& value) const {
    if (name == "锚类型") {
        // The whole type word, lock bit included: a locked smooth node answers 0x83, which is 131.
        // Without a current node the value is 0.
        value = GetCurrentNodeType();
        return 1;
    }
    if (name == "锁定" || name == "锁定全部") {
        value = 0;
        return 1;
    }
    return CDrawPencil::GetPropertyValue(name, value);
}

int CDrawBezier::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    if (name == "锚类型") {
        const std::optional<std::string> text = PropertyConv::ToText(value);
        if (!text) return 0;
        if (*text == "角") SetCurrentNodeType(kCorner);
        else if (*text == "半平滑") SetCurrentNodeType(kSemiSmooth);
        else if (*text == "平滑") SetCurrentNodeType(kSmooth);
        // Any text answers 1, also one that names no type or a change that SetNodeType refuses; 0
        // is left for values that cannot be read as text.
        return 1;
    }
    if (name == "锁定" || name == "锁定全部") {
        const std::optional<float> on = PropertyConv::ToFloat(value);
        if (!on) return 0;
        if (name == "锁定") {
            // The first name acts on the current node alone, the second on all nodes. Clearing
            // removes just the lock bit, so 0x83 goes back to 3 and the node regains its former
            // type.
            if (*on != 0) LockCurrentNode();
            else if (m_nCurrentNode >= 0 && m_nCurrentNode < GetNodeCount()) m_arrNodes[size_t(m_nCurrentNode)].type &= ~kLocked;
        } else if (*on != 0) {
            for (BezierNode& n : m_arrNodes) n.type |= kLocked;
        } else {
            UnlockAllNodes();
        }
        return 1;
    }
    return CDrawPencil::SetPropertyValue(name, value);
}

// --- node model ----------------------------------------------------------------------------------------------

CDrawBezier::BezierNode CDrawBezier::MakeNode(int ax, int ay, int ix, int iy, int ox, int oy, int typeIndex) {
    return BezierNode{ax, ay, ix, iy, ox, oy, typeIndex + 1};
}

void CDrawBezier::AddNode(Point anchor, Point in, Point out, int typeIndex) {
    m_arrNodes.push_back(MakeNode(anchor.X, anchor.Y, in.X, in.Y, out.X, out.Y, typeIndex));
    m_nDragPart = kPartAnchor;
    m_bCreationEnded = 0;
    m_nEditMode = 0;
}

int CDrawBezier::GetCurrentNodeType() const {
    if (m_nCurrentNode < 0 || m_nCurrentNode >= GetNodeCount()) return 0;
    return m_arrNodes[size_t(m_nCurrentNode)].type;
}

int CDrawBezier::SetCurrentNodeType(int type) {
    if (m_nCurrentNode < 0 || m_nCurrentNode >= GetNodeCount()) return 0;
    return SetNodeType(m_arrNodes[size_t(m_nCurrentNode)], type);
}

int CDrawBezier::SetNodeType(BezierNode& n, int type) {
    // A locked node keeps its type and its controls until it is unlocked.
    if (type < kCorner || type > kSmooth || type == n.type || (n.type & kLocked)) return 0;
    // Answers 0 although the type has changed, because the result reports whether the controls
    // were moved.
    if (n.type == kSmooth || (n.type == kSemiSmooth && type == kCorner)) {
        n.type = type;  // a looser constraint: the controls already satisfy it
        return 0;
    }
    if (n.type == kCorner) {
        // The controls go onto one line through the anchor, each keeping its length.
        const double lin = ArmLength(n.ax, n.ay, n.ix, n.iy), lout = ArmLength(n.ax, n.ay, n.ox, n.oy);
        const int dx = n.ox - n.ix, dy = n.oy - n.iy;
        // Tested first so that neither division below can meet a zero: the next branch has dx !=
        // 0, and the last has |dy| > |dx| > 0. It also takes controls that coincide, where dy is 0
        // and the line is simply taken as vertical.
        if (dx == 0) {
            const int s = dy >= 0 ? 1 : -1;
            n.ix = n.ax;
            n.iy = n.ay - s * Trunc(lin);
            n.ox = n.ax;
            n.oy = n.ay + s * Trunc(lout);
        } else if (std::abs(dx) >= std::abs(dy)) {
            // The new line runs parallel to the one joining the two controls. Anchor (0, 0),
            // incoming (0, 10) and outgoing (30, 0) give dx = 30, dy = -10 and c of about 0.949;
            // lengths 10 and 30 shrink to 9 and 28 along x, so the controls land on (-9, 3) and
            // (28, -9).
            const double c = std::cos(std::atan(double(dy) / dx));
            int pin = Trunc(lin * c), pout = Trunc(lout * c);
            if (dx > 0) pin = -pin;
            else pout = -pout;
            n.ix = n.ax + pin;
            n.iy = n.ay + int(int64_t(dy) * pin / dx);
            n.ox = n.ax + pout;
            n.oy = n.ay + int(int64_t(dy) * pout / dx);
        } else {
            const double c = std::cos(std::atan(double(dx) / dy));
            int qin = Trunc(lin * c), qout = Trunc(lout * c);
            if (dy > 0) qin = -qin;
            else qout = -qout;
            n.ix = n.ax + int(int64_t(dx) * qin / dy);
            n.iy = n.ay + qin;
            n.ox = n.ax + int(int64_t(dx) * qout / dy);
            n.oy = n.ay + qout;
        }
        // A change from corner to smooth goes on from here into the next step, which relies on the
        // controls already being in line with the anchor.
        n.type = kSemiSmooth;
    }
    if (type == kSmooth) {
        // Both arms get half the distance between the controls, which is their average length:
        // controls at -10 and 20 around an anchor at 0 end at -15 and 15.
        const int hx = (n.ox - n.ix) / 2, hy = (n.oy - n.iy) / 2;
        n.ox = n.ax + hx;
        n.oy = n.ay + hy;
        n.ix = n.ax - hx;
        n.iy = n.ay - hy;
        n.type = kSmooth;
    }
    return 1;
}

int CDrawBezier::LockCurrentNode() {
    if (m_nCurrentNode < 0 || m_nCurrentNode >= GetNodeCount()) return 0;
    m_arrNodes[size_t(m_nCurrentNode)].type |= kLocked;
    return 1;
}

int CDrawBezier::UnlockAllNodes() {
    if (m_arrNodes.empty()) return 0;
    for (BezierNode& n : m_arrNodes) n.type &= ~kLocked;
    return 1;
}

int CDrawBezier::DeleteCurrentNode() {
    if (!(m_nOptions & kOptDelete) || m_nCurrentNode < 0 || m_nCurrentNode >= GetNodeCount()) return 0;
    m_arrNodes.erase(m_arrNodes.begin() + m_nCurrentNode);
    // Later nodes have moved down by one, so the old index would now name a different node or lie
    // past the end.
    m_nCurrentNode = -1;
    return 1;
}

// Answers 1 for an empty list as well, and gives up the current node, which may have been the one
// removed.
int CDrawBezier::RemoveLastNode() {
    if (!m_arrNodes.empty()) m_arrNodes.pop_back();
    m_nCurrentNode = -1;
    return 1;
}

// Leaves m_bCreationEnded and the built path alone; BeginNode resets the flag and rebuilds when
// the next path starts.
void CDrawBezier::ClearNodes() {
    m_arrNodes.clear();
    m_bClosed = 0;
    m_nCurrentNode = -1;
    m_nEditMode = 0;
    m_nDragPart = 0;
}

int CDrawBezier::EndEdit(int r) {
    if (r != 1 && r != 3) ClearNodes();
    m_nEditMode = 0;
    return r;
}

// --- creation --------------------------------------------------------------------------------------------

namespace {

// A smooth node with its controls on its anchor.
CDrawBezier::BezierNode PointNode(Point p) { return CDrawBezier::BezierNode{p.X, p.Y, p.X, p.Y, p.X, p.Y, CDrawBezier::kSmooth}; }

}  // namespace

// Selects creation mode with the outgoing control as the drag part, so the moves that follow shape
// this node until PlaceNode is called.
void CDrawBezier::BeginNode(int x, int y) {
    if (m_arrNodes.empty()) m_bPlaced = 0;  // a new path is laid out where its first node lies
    m_arrNodes.push_back(PointNode(Point(x, y)));
    m_nDragPart = kPartOut;
    m_bCreationEnded = 0;
    m_nEditMode = 1;
    m_createCursor = CursorSlot::Table(kCursorPlacing);
    RecalcPath();
}

int CDrawBezier::SetPendingPoint(int /*x*/, int /*y*/) {
    if (m_bCreationEnded) return 1;
    // The new press fixes the rubber node at its present place: from now on moves pull its
    // outgoing control instead of carrying the node along.
    if (m_nEditMode == 1) m_nDragPart = kPartOut;
    return 0;
}

void CDrawBezier::AppendRubberNode(int x, int y) {
    m_arrNodes.push_back(PointNode(ToContour(x, y)));
    RecalcPath();
}

int CDrawBezier::PlaceNode(int x, int y) {
    if (m_bCreationEnded) return 1;
    if (!m_arrNodes.empty() && (m_nOptions & kOptCornerOnClick)) {
        // The last node is the one just pressed, since the rubber node is appended only
        // afterwards. Both controls still on the anchor mean there was no drag. The reference must
        // not be used past AppendRubberNode, whose push_back may move the nodes in memory.
        BezierNode& last = m_arrNodes.back();
        if (last.ix == last.ax && last.iy == last.ay && last.ox == last.ax && last.oy == last.ay) last.type = kCorner;
    }
    AppendRubberNode(x, y);
    // Tells OnEditMouseMove to track the rubber node from here on.
    m_nDragPart = kPartAnchor;
    return 0;
}

void CDrawBezier::TrackRubberNode(int x, int y) {
    // While m_bCreationEnded is 0 the last node is the rubber node and n - 2 the last fixed one;
    // while it is 1 the rubber node is gone and n - 1 is the last fixed one.
    const int n = GetNodeCount();
    if (n == 0) return;
    int s = 0;
    if (HitTestNode(0, x, y, 0) == kPartAnchor) {
        m_bClosed = 1;
        s = 1;
    } else if (n >= 2 && HitTestNode(n - 2, x, y, 0) == kPartAnchor) {
        m_bClosed = 0;
    } else {
        m_bClosed = 0;
        // While the rubber node exists this test finds the rubber node itself and s stays 0. Once
        // it has been removed, the last fixed anchor keeps the state as it is, so no rubber node
        // is appended on top of it.
        if (HitTestNode(n - 1, x, y, 0) == kPartAnchor) s = m_bCreationEnded;
    }
    // Nodes are added or removed only when the state changes. Without this check each move over
    // the first anchor would remove another node.
    if (s == m_bCreationEnded) {
        if (s == 0) MoveNodePart(n - 1, kPartAnchor, x, y);
    } else if (s == 1) {  // onto the first anchor: the next click closes the path
        m_arrNodes.pop_back();
        m_createCursor = CursorSlot::Table(kCursorClosing);
    } else {  // off it again
        AppendRubberNode(x, y);
        m_createCursor = CursorSlot::Table(kCursorPlacing);
    }
    m_bCreationEnded = s;
}

// --- editing -------------------------------------------------------------------------------------------------

int CDrawBezier::OnEditMouseDown(int x, int y) {
    if (m_arrNodes.empty()) {
        BeginNode(x, y);
        return 0;
    }
    // m_nCurrentNode is passed by reference, so a hit makes that node current, while a miss leaves
    // the current node as it was.
    const int part = HitTestNodes(x, y, m_nCurrentNode);
    m_nDragPart = part;
    if (part != 0) {
        m_nEditMode = 2;
        const BezierNode& n = m_arrNodes[size_t(m_nCurrentNode)];
        // A semi-smooth node keeps the length of the arm that is not grabbed, so the opposite one
        // is measured, once per drag. Measuring on each move would let the truncation errors add
        // up.
        if (n.type == kSemiSmooth && (part == kPartIn || part == kPartOut))
            s_dKeptArmLength = part == kPartIn ? ArmLength(n.ax, n.ay, n.ox, n.oy) : ArmLength(n.ax, n.ay, n.ix, n.iy);
        return 0;
    }
    if (m_nOptions & kOptCurve) {
        const int count = GetNodeCount();
        for (int i = 0; i + 1 < count; ++i)
            if (InsertNodeOnSegment(x, y, i, i + 1)) return 1;
        // The closing segment runs from the last node to node 0 and has no place in the loop
        // above.
        if (m_bClosed && InsertNodeOnSegment(x, y, count - 1, 0)) return 1;
    }
    return -2;
}

int CDrawBezier::OnEditMouseMove(int x, int y) {
    if (m_nEditMode == 1) {
        // In creation mode the drag part tells the two phases apart: the outgoing control while
        // the button is down, the anchor once PlaceNode has appended the rubber node.
        if (m_nDragPart != kPartAnchor) MoveNodePart(GetNodeCount() - 1, kPartOut, x, y);
        else TrackRubberNode(x, y);
    } else if (m_nEditMode == 2) {
        MoveNodePart(m_nCurrentNode, m_nDragPart, x, y);
    }
    return 1;
}

int CDrawBezier::SetEditCursor(int x, int y) {
    // Codes 1 to 3 are the node parts as HitTestNode answers them; 4 stands for the curve.
    switch (HitTestForCursor(x, y)) {
    case 1: m_createCursor = CursorSlot::Table(kCursorAnchor); return 1;
    case 2:
    case 3: m_createCursor = CursorSlot::Table(kCursorControl); return 1;
    case 4: m_createCursor = CursorSlot::Table(kCursorCurve); return 1;
    default: return 0;
    }
}

int CDrawBezier::MoveNodePart(int index, int part, int x, int y) {
    if (index < 0 || index >= GetNodeCount()) return 0;
    const Point p = ToContour(x, y);
    BezierNode& n = m_arrNodes[size_t(index)];
    if (part == kPartAnchor) {
        if (p.X == n.ax && p.Y == n.ay) return 0;
        const int dx = p.X - n.ax, dy = p.Y - n.ay;
        // The controls travel with the anchor by the same amount, so arm lengths and directions,
        // and with them the rule of the node type, stay intact.
        n.ax += dx, n.ay += dy, n.ix += dx, n.iy += dy, n.ox += dx, n.oy += dy;
        return 1;
    }
    if (part == kPartIn || part == kPartOut) return MoveControl(n, p, part);
    return 0;
}

int CDrawBezier::MoveControl(BezierNode& n, Point p, int part) {
    // cx and cy refer to the control being dragged, dx and dy to the opposite one, so the code
    // below serves both parts.
    int& cx = part == kPartIn ? n.ix : n.ox;
    int& cy = part == kPartIn ? n.iy : n.oy;
    int& dx = part == kPartIn ? n.ox : n.ix;
    int& dy = part == kPartIn ? n.oy : n.iy;
    const int k = Trunc(m_fHandleSize);
    // Close to the anchor the control snaps onto it. With k = 3 and an anchor at 100, positions 97
    // to 102 count as the anchor in that direction.
    if (n.ax - k <= p.X && p.X < n.ax + k && n.ay - k <= p.Y && p.Y < n.ay + k) p = Point(n.ax, n.ay);
    if (cx == p.X && cy == p.Y) return 0;
    // A control on its anchor has no direction, so this case ends here; OppositeOffset below must
    // not be given (0, 0). A smooth node brings both controls in, the other types leave the
    // opposite one where it is.
    if (p.X == n.ax && p.Y == n.ay) {
        cx = n.ax, cy = n.ay;
        if (n.type == kSmooth) dx = n.ax, dy = n.ay;
        return 1;
    }
    switch (n.type) {
    case kCorner: cx = p.X, cy = p.Y; break;
    case kSemiSmooth: {
        cx = p.X, cy = p.Y;
        const Point o = OppositeOffset(p.X - n.ax, p.Y - n.ay, s_dKeptArmLength);
        dx = n.ax + o.X, dy = n.ay + o.Y;
        break;
    }
    case kSmooth:
        // The opposite control moves by the reverse of the drag, and must do so before cx and cy
        // are overwritten. With the anchor at 0, dragging the outgoing control from (10, 0) to
        // (12, 5) takes the incoming one from (-10, 0) to (-12, -5).
        dx += cx - p.X, dy += cy - p.Y;
        cx = p.X, cy = p.Y;
        break;
    default: break;  // locked: nothing moves
    }
    return 1;
}

// --- hit tests -------------------------------------------------------------------------------------------------

int CDrawBezier::HitTestNode(int index, int x, int y, int isCurrent) const {
    if (index < 0 || index >= GetNodeCount()) return 0;
    const BezierNode& n = m_arrNodes[size_t(index)];
    if (n.type & kLocked) return 0;
    const float h = m_fHandleSize;
    // The corner is offset by the truncated size but the box has the full extent: with h = 2.5 it
    // starts 2 before the point and ends 3 after it.
    const float k = float(Trunc(h));
    auto in = [&](int px, int py) {
        const PointF p = ToWorld(px, py);
        return RectF(p.X - k, p.Y - k, 2 * h, 2 * h).Contains(float(x), float(y));
    };
    if (isCurrent) {
        // Controls are tried before the anchor, so a control lying on the anchor of the current
        // node can be pulled out. With both there, the outgoing one is taken.
        if (in(n.ox, n.oy)) return kPartOut;
        if (in(n.ix, n.iy)) return kPartIn;
    }
    return in(n.ax, n.ay) ? kPartAnchor : 0;
}

int CDrawBezier::HitTestNodes(int x, int y, int& index) const {
    for (int i = 0; i < GetNodeCount(); ++i) {
        if (const int part = HitTestNode(i, x, y, i == m_nCurrentNode ? 1 : 0)) {
            // Written only on a hit, right before returning. OnEditMouseDown passes m_nCurrentNode
            // itself here, so an earlier write would disturb the comparison in the loop. Among
            // overlapping nodes the lowest index wins.
            index = i;
            return part;
        }
    }
    return 0;
}

int CDrawBezier::HitTestCurve(int x, int y) const {
    const int count = GetNodeCount();
    for (int i = 0; i + 1 < count; ++i)
        if (HitTestSegment(x, y, i, i + 1) >= 0) return 1;
    return m_bClosed && count > 0 && HitTestSegment(x, y, count - 1, 0) >= 0 ? 1 : 0;
}

int CDrawBezier::HitTestForCursor(int x, int y) const {
    int index = -1;
    if (const int part = HitTestNodes(x, y, index)) return part;
    return (m_nOptions & kOptCurve) && HitTestCurve(x, y) ? 4 : 0;
}

double CDrawBezier::HitTestSegment(int x, int y, int a, int b) const {
    if (a < 0 || b < 0 || a >= GetNodeCount() || b >= GetNodeCount()) return -1;
    PointF q{float(x), float(y)};
    if (!InverseTransformPoint(q)) return -1;
    // The test runs in the frame of m_rcBound: the point has left the world matrix behind, and the
    // frame matrix brings the boxes of the pieces there from the node coordinates.
    q = PointF(float(Trunc(q.X)), float(Trunc(q.Y)));
    const Matrix frame = FrameMatrix();
    const double h = m_fHandleSize;
    // A piece covers the parameters t0 to t0 + s of the whole segment; the second half of the
    // second half has t0 = 0.75 and s = 0.25.
    struct Piece {
        BezierSeg seg;
        double t0, s;
    };
    std::vector<Piece> stack{{SegmentOf(m_arrNodes[size_t(a)], m_arrNodes[size_t(b)]), 0.0, 1.0}};
    while (!stack.empty()) {
        const Piece piece = stack.back();
        stack.pop_back();
        // The box of the four control points encloses the whole piece of curve, so a miss also
        // rules out everything the piece would be split into.
        PointF corners[2] = {PointF(float(piece.seg.MinX()), float(piece.seg.MinY())),
                             PointF(float(piece.seg.MaxX()), float(piece.seg.MaxY()))};
        frame.TransformPoints(corners, 2);
        // A flipped frame swaps the corners; the box is taken the right way round.
        const double px0 = std::min(corners[0].X, corners[1].X), px1 = std::max(corners[0].X, corners[1].X);
        const double py0 = std::min(corners[0].Y, corners[1].Y), py1 = std::max(corners[0].Y, corners[1].Y);
        const double w = px1 - px0, v = py1 - py0;
        // Every box is grown by half the handle size on each side, so that every point within that
        // reach of the curve is hit. (Growing only the boxes narrower than the handle size, up to it,
        // leaves points next to the curve unhit: beside the extreme of a large piece, and where two
        // small pieces of a slanting curve meet corner to corner.) The box's edges count as inside.
        const double g = h / 2;
        if (!(px0 - g <= q.X && q.X <= px1 + g && py0 - g <= q.Y && q.Y <= py1 + g)) continue;
        // Small enough in both directions: the middle of the piece is the answer, 0.875 for t0 =
        // 0.75 and s = 0.25.
        if (w < h && v < h) return piece.t0 + piece.s / 2;
        BezierSeg first, second;
        piece.seg.Split(first, second, 0.5);
        // The second half is pushed first so that the first half is popped first; where the curve
        // passes the point twice, the smaller parameter is found.
        stack.push_back({second, piece.t0 + piece.s / 2, piece.s / 2});
        stack.push_back({first, piece.t0, piece.s / 2});
    }
    return -1;
}

int CDrawBezier::InsertNodeOnSegment(int x, int y, int i, int j) {
    const double t = HitTestSegment(x, y, i, j);
    if (t < 0) return 0;
    BezierSeg first, second;
    // The split leaves the shape of the curve unchanged apart from rounding. Controls at 0, 10,
    // 20, 30 split at 0.5 into 0, 5, 10, 15 and 15, 20, 25, 30: the neighbours get controls 5 and
    // 25, the new node anchor 15 with controls 10 and 20.
    SegmentOf(m_arrNodes[size_t(i)], m_arrNodes[size_t(j)]).Split(first, second, t);
    BezierNode& ni = m_arrNodes[size_t(i)];
    ni.ox = Round(first.x1), ni.oy = Round(first.y1);
    // The split shortens only the arm facing the new node, so equal arms can no longer be
    // promised; the direction is kept apart from rounding, which suits the semi-smooth type.
    if (ni.type == kSmooth) ni.type = kSemiSmooth;
    BezierNode& nj = m_arrNodes[size_t(j)];
    nj.ix = Round(second.x2), nj.iy = Round(second.y2);
    if (nj.type == kSmooth) nj.type = kSemiSmooth;
    const BezierNode added{Round(first.x3), Round(first.y3), Round(first.x2), Round(first.y2),
                           Round(second.x1), Round(second.y1), kSemiSmooth};
    // Comes last, since inserting may invalidate ni and nj. For the closing segment j is 0: the
    // new node becomes the first of the list, and the closing segment then ends at it.
    m_arrNodes.insert(m_arrNodes.begin() + j, added);
    m_nCurrentNode = j;
    return 1;
}
