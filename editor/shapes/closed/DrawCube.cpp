/*
 * Builds and draws a box in oblique view from a front contour and one depth point D. RecalcPath is
 * the centre: it sorts D against m_rcReference, picks the receding faces that show, and rebuilds
 * the paths, the depth codes and m_rcExtent together, all in contour coordinates. The drawing
 * passes map copies of those paths through FrameMatrix, so the cached ones stay unscaled. Dragging
 * runs the other way: ToContour brings a world point back, D or a front vertex changes, and
 * RecalcPath has to follow so that codes and paths agree again.
 */
#include "editor/shapes/closed/DrawCube.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/closed/BoxFigure.h"
#include "editor/shapes/closed/CubeFrame.h"
#include "geometry/Vuvuva2D.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::MatrixOrderAppend;
using Gdiplus::PointF;
using Gdiplus::RectF;
using RazevoVari::Edge;
using namespace ShapePasses;

namespace {

// Evaluated for its side effect: static initialisation enters the class under kind 37 before any
// factory lookup made from main.
const bool registered = ObjectKindFactory::Register<CDrawCube>(CDrawCube::kKind);

constexpr double kTinyExtent = 1e-10;
constexpr float kMinExtent = 0.1f;
constexpr int kFirstVertexHandle = 12;  // with Ctrl, handle 12 + k moves front vertex k
constexpr int kLastPlainHandle = 11;

std::unique_ptr<GraphicsPath> NewPath() { return std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate); }

// One polyline of consecutive lines, closed when asked.
void AddChain(GraphicsPath& path, std::initializer_list<PointF> points, bool close) {
    const std::vector<PointF> p(points);
    // Without a new figure GDI+ would join the first point to the end of a figure left open in the
    // path.
    path.StartFigure();
    path.AddLines(p.data(), int(p.size()));
    if (close) path.CloseFigure();
}

// The caller owns the result and may transform it freely. A null source gives an empty path, so
// callers need no null check.
std::unique_ptr<GraphicsPath> Copy(const GraphicsPath* p) {
    return p ? std::unique_ptr<GraphicsPath>(p->Clone()) : NewPath();
}

RectF BoundsOf(const GraphicsPath& path) {
    RectF b;
    path.GetBounds(&b);
    return b;
}

}  // namespace

void DrawArcCubeMarker(Gdiplus::Graphics* g, const CDrawObj& o) {
    if (!g) return;
    const RectF r = BoxFigure::Normalized(o.GetWorldBounds());
    const auto state = g->BeginContainer();
    BoxFigure::DrawSquareGuide(g, r, o.m_line->GetLineColor());
    g->EndContainer(state);
}

CDrawCube::CDrawCube(CDrawObj* owner) : CDrawContourShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_Cube";
}

CDrawCube::~CDrawCube() = default;

// --- record and copies ------------------------------------------------------------------------------

void CDrawCube::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    SerializeContour(ar);
    CubeFrame::SerializePoint(ar, m_ptDepth, "cube: the depth point");
}

CDrawObj* CDrawCube::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawCube>(owner, copyGuid);
    CopyContourTo(*copy, copyGuid);
    // The paths are owned singly, so each is cloned deeply; one that is still null before the
    // first build stays null. Codes and extent are copied with them because no RecalcPath runs
    // here.
    const auto dup = [](const std::unique_ptr<GraphicsPath>& p) {
        return std::unique_ptr<GraphicsPath>(p ? p->Clone() : nullptr);
    };
    copy->m_pFrontPath = dup(m_pFrontPath);
    copy->m_pCapEdgePath = dup(m_pCapEdgePath);
    copy->m_pCapPath = dup(m_pCapPath);
    copy->m_pSidePath = dup(m_pSidePath);
    copy->m_pSideFillPath = dup(m_pSideFillPath);
    copy->m_nDepthVert = m_nDepthVert;
    copy->m_nDepthHorz = m_nDepthHorz;
    copy->m_rcExtent = m_rcExtent;
    copy->m_ptDepth = m_ptDepth;
    return copy;
}

// --- layout -------------------------------------------------------------------------------------------

int CDrawCube::CreateFromRect(const RectF& rc) {
    SetBoundRect(rc);
    NormalizeRectF(m_rcBound);
    // Has to be set before RecalcPath, which sorts D against this rectangle even on the first
    // build.
    m_rcReference = m_rcBound;
    using RazevoVari::TruncToInt;
    const RectF& b = m_rcBound;
    // The right and bottom edges are truncated from the sums, not from the sizes: X 10.6 with
    // width 20.6 ends at 31, where truncating both parts first would give 30.
    const CRect corners(TruncToInt(b.X), TruncToInt(b.Y), TruncToInt(double(b.X) + b.Width),
                        TruncToInt(double(b.Y) + b.Height));
    RazevoVari::Bound& contour = m_contour.Edit();
    contour.CreateRectTolerance(corners);
    contour.closed = 1;
    const RectF& r = m_rcReference;
    m_ptRotateCenter = PointF(r.X + 0.5f * r.Width, r.Y + 0.5f * r.Height);
    // For the rectangle 0, 0, 80, 60 this gives D = (90, -10), which RecalcPath codes as above and
    // right.
    m_ptDepth = PointF(float(r.X + r.Width + r.Width * 0.125), float(r.Y - r.Height / 6.0));
    RecalcPath();
    return 0;
}

int CDrawCube::RecalcPath() {
    // With fewer than four edges the former paths, codes and extent stay as they were; the answer
    // is 0 in either case.
    if (m_contour->GetPointCount() == 0 || m_contour->GetCount() < 4) return 0;
    // All six are replaced before the faces are chosen, so a case that shows no faces leaves empty
    // paths, not stale or null ones. The passes add the cap and side paths without a null check
    // and rely on this.
    m_pPath = NewPath();
    m_pFrontPath = NewPath();
    m_pCapEdgePath = NewPath();
    m_pCapPath = NewPath();
    m_pSidePath = NewPath();
    m_pSideFillPath = NewPath();

    // Where D lies against the reference frame.
    const RectF& r = m_rcReference;
    const float dx = m_ptDepth.X, dy = m_ptDepth.Y;
    // Half open: the left and top edges count as inside, the right and bottom ones do not. D
    // exactly on the right edge, within the height, therefore reaches the else branch and gets the
    // codes 0 and 0.
    if (r.X <= dx && dx < r.X + r.Width && r.Y <= dy && dy < r.Y + r.Height) {
        m_nDepthVert = m_nDepthHorz = -1;
    } else {
        m_nDepthVert = dy < r.Y ? 1 : dy > r.Y + r.Height ? 2 : 0;
        m_nDepthHorz = dx > r.X + r.Width ? 2 : dx < r.X ? 1 : 0;
    }

    PointF P[4];
    POSITION pos = m_contour->GetHeadPosition();
    for (PointF& p : P) {
        // Corner k is the start point of edge k; each edge fetched is owned here and freed at the
        // end of the turn.
        std::unique_ptr<Edge> e(m_contour->GetNext(pos));
        p = e ? PointF(float(e->P1.x), float(e->P1.y)) : PointF();
    }
    const PointF D = m_ptDepth;
    // The back counterpart of front corner k, for D the back corner of 'anchor'.
    const auto back = [&](int anchor, int k) {
        // The whole back rectangle is the front one shifted by D minus the anchor. With front 80 x
        // 60 at the origin, D = (90, -10) and anchor 1 the shift is (10, -10), so back(1, 2) is
        // (90, 50).
        return PointF(P[k].X + (D.X - P[anchor].X), P[k].Y + (D.Y - P[anchor].Y));
    };

    GraphicsPath& outline = m_pPath.Edit();
    GraphicsPath& cap = *m_pCapEdgePath;
    GraphicsPath& side = *m_pSidePath;
    bool faces = true;
    // The tens digit is the vertical code and the units digit the horizontal one; D inside gives
    // -11 and lands in default. In the cases with faces the outline has two edges, the cap three
    // and the side four; a change to one chain must keep an edge from being stroked twice or lost.
    switch (m_nDepthVert * 10 + m_nDepthHorz) {
        case 12:  // above, right
            AddChain(outline, {P[0], P[3], P[2]}, false);
            AddChain(cap, {P[1], P[0], PointF(back(1, 0).X, dy), D}, false);
            AddChain(side, {P[1], P[2], back(1, 2), D}, true);
            break;
        case 10:
        // The anchor is still the top-right corner, so the back shifts left and the left side
        // shows. With front 80 x 60 at the origin and D = (50, -20) the shift is (-30, -20), and
        // the side face runs (-30, -20), (0, 0), (0, 60), (-30, 40).
        case 11:  // above
            AddChain(outline, {P[1], P[2], P[3]}, false);
            AddChain(cap, {P[0], P[1], D, PointF(back(1, 0).X, dy)}, false);
            AddChain(side, {PointF(back(1, 0).X, dy), P[0], P[3], back(1, 3)}, true);
            break;
        // The anchor is the top-left corner. D lies below it, so the back drops and the cap is the
        // bottom face: with front 80 x 60 at the origin, D = (-20, 20) puts back(0, 3) at (-20,
        // 80).
        case 1:  // left
            AddChain(outline, {P[0], P[1], P[2]}, false);
            AddChain(cap, {P[3], P[2], back(0, 2), PointF(dx, back(0, 3).Y)}, false);
            AddChain(side, {D, P[0], P[3], PointF(dx, back(0, 3).Y)}, true);
            break;
        // Mirror of the left case with the top-right corner as anchor; the cap is again the bottom
        // face.
        case 2:  // right
            AddChain(outline, {P[1], P[0], P[3]}, false);
            AddChain(cap, {P[2], P[3], back(1, 3), PointF(dx, back(1, 2).Y)}, false);
            AddChain(side, {D, P[1], P[2], PointF(dx, back(1, 2).Y)}, true);
            break;
        case 20:
        // The anchor is the bottom-right corner, so D within the width moves the back to the left
        // and the left side shows.
        case 21:  // below
            AddChain(outline, {P[0], P[1], P[2]}, false);
            AddChain(cap, {P[3], P[2], D, PointF(back(2, 3).X, dy)}, false);
            AddChain(side, {PointF(back(2, 3).X, dy), P[3], P[0], back(2, 0)}, true);
            break;
        case 22:  // below, right
            AddChain(outline, {P[3], P[0], P[1]}, false);
            AddChain(cap, {P[2], P[3], PointF(back(2, 3).X, dy), D}, false);
            AddChain(side, {back(2, 1), P[1], P[2], D}, true);
            break;
        case 0:  // D on the right or bottom edge: the front rectangle alone, stroked, not filled
            AddChain(outline, {P[0], P[1], P[2], P[3]}, true);
            faces = false;
            break;
        default:  // D inside the front rectangle
            AddChain(*m_pFrontPath, {P[0], P[1], P[2], P[3]}, true);
            // This replaces the path that 'outline' refers to, so 'outline' must not be used after
            // the switch.
            m_pPath.reset(m_pFrontPath->Clone());
            faces = false;
            break;
    }
    if (faces) {
        AddChain(*m_pFrontPath, {P[0], P[1], P[2], P[3]}, true);
        // The fill needs a closed cap, but the stroked one has to stay open: its missing edge
        // already belongs to the side face. Hence a closed copy.
        m_pCapPath.reset(m_pCapEdgePath->Clone());
        m_pCapPath->CloseFigure();
        m_pSideFillPath.reset(m_pSidePath->Clone());
    }

    RectF b = BoundsOf(*m_pPath);
    // A flat front rectangle gets a side of 0.1, so that on the first build neither the bounds nor
    // the reference has a zero side.
    if (b.Width < kTinyExtent) b.Width = kMinExtent;
    if (b.Height < kTinyExtent) b.Height = kMinExtent;
    NormalizeRectF(b);
    m_rcSaved = b;
    // Only the first build sets bounds and reference, here to the whole-unit front rectangle.
    // Later builds must leave both, or a resized cube would lose its scale.
    if (!m_bPlaced) m_rcExtent = m_rcBound = m_rcReference = b;
    m_bPlaced = 1;
    // Joins the stroked paths so the extent takes in the receding faces. For front 80 x 60 at the
    // origin and D = (90, -10) it is x 0, y -10, width 90, height 70.
    GraphicsPath all;
    all.AddPath(m_pPath.get(), false);
    all.AddPath(m_pCapEdgePath.get(), false);
    all.AddPath(m_pSidePath.get(), false);
    m_rcExtent = BoundsOf(all);
    if (!m_bFillAdjusted) m_rcLayout = m_rcBound;
    return 0;
}

// No rebuild is needed: the paths stay in reference coordinates and the frame mapping picks up the
// new bounds when drawing.
int CDrawCube::MoveTo(const RectF& rc) {
    if (rc.Equals(m_rcBound)) return 0;
    m_rcBound = rc;
    if (!m_bFillAdjusted) m_rcLayout = rc;
    return 1;
}

// --- handles --------------------------------------------------------------------------------------------

bool CDrawCube::ToContour(const PointF& world, PointF& out) const {
    PointF p = world;
    if (!InverseTransformPoint(p)) return false;
    out = MapPointBetweenRects(p, m_rcBound, m_rcReference);
    return true;
}

PointF CDrawCube::DepthHandle() const {
    PointF p = MapPointBetweenRects(m_ptDepth, m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

int CDrawCube::GetHandleCount(int mode) const { return mode == 1 || mode == 3 ? CDrawObj::GetHandleCount(mode) : 1; }

PointF CDrawCube::GetHandle(int n, int mode) const {
    return mode == 1 || mode == 3 ? CDrawObj::GetHandle(n, mode) : DepthHandle();
}

CursorSlot CDrawCube::GetHandleCursor(int n, int mode) const {
    if (n > 10) return CursorSlot::Sys(CursorSlot::System::Cross);
    return CDrawObj::GetHandleCursor(n, mode);
}

int CDrawCube::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (mode == 0 || mode == 1) return CDrawObj::MoveHandleTo(n, pt, mode);
    // In these modes n is not looked at: the point becomes D without any clamping, and the faces
    // may switch sides during the drag.
    PointF d;
    if (!ToContour(pt, d)) return 0;
    m_ptDepth = d;
    RecalcPath();
    return 0;
}

int CDrawCube::MoveHandleToWithKeys(int n, const PointF& pt, int mode, unsigned keys) {
    if (!(keys & kKeyControl)) return n <= kLastPlainHandle ? MoveHandleTo(n, pt, mode) : 0;
    PointF p;
    if (!ToContour(pt, p) || m_contour->GetCount() == 0) return 0;
    // The remainder keeps the index inside the contour: with four edges handle 14 picks vertex 2
    // and handle 17 picks vertex 1. The check for an empty contour above also prevents a division
    // by zero here.
    const int vertex = (n > kFirstVertexHandle ? n - kFirstVertexHandle : 0) % m_contour->GetCount();
    RazevoVari::Bound& contour = m_contour.Edit();
    POSITION pos = contour.GetModel().FindIndex(vertex);
    std::unique_ptr<Edge> e(pos ? contour.GetAt(pos) : nullptr);
    if (!e) return 0;
    e->P1 = RazevoVari::Vuvuva2D(p.X, p.Y);
    contour.ModifyEdge(pos, e.get());
    RecalcPath();
    return 0;
}

// Mode 2 is passed because GetHandleCount and GetHandle then offer the single handle D;
// DrawHandleMarks uses the same mode.
int CDrawCube::HitTestVertex(PointF& pt) const { return CubeFrame::SnapToModeHandles(*this, pt, 2); }

void CDrawCube::DrawHandleMarks(Gdiplus::Graphics* g) { CubeFrame::DrawModeMarks(*this, g, 2); }

void CDrawCube::DrawBoundFrame(CDC* dc) { CubeFrame::DrawRawBoundFrame(dc, *this); }

void CDrawCube::DrawTracker(CDC* dc, int mode) {
    DrawBoundFrame(dc);
    if (mode == 2) CubeFrame::DrawHandleSquares(dc, *this, mode, [](int) { return CubeFrame::HandleLook::Yellow; });
    else if (mode >= 0 && mode <= 3) CubeFrame::DrawHandleSquares(dc, *this, mode, CubeFrame::BoxLook);
}

// --- drawing ---------------------------------------------------------------------------------------------

void CDrawCube::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    {
        WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        const Matrix fm = FrameMatrix();
        // Also true when both codes are 0, but RecalcPath left the face paths empty then, so
        // nothing is filled and no receding edge is added.
        if (FacesShown()) {
            for (const auto* face : {&m_pFrontPath, &m_pSideFillPath, &m_pCapPath}) {
                std::unique_ptr<GraphicsPath> copy = Copy(face->get());
                copy->Transform(&fm);
                FillPath(g, copy.get(), m_fill);
            }
        }
        std::unique_ptr<GraphicsPath> edges = Copy(m_pPath.get());
        if (FacesShown()) {
            edges->AddPath(m_pCapEdgePath.get(), false);
            edges->AddPath(m_pSidePath.get(), false);
        }
        edges->Transform(&fm);
        DrawOutline(g, edges.get(), m_line);
    }
    DrawHandleMarks(g);
}

// Starts from the same normalised world bounds as DrawArcCubeMarker, so the two must change
// together.
RectF CDrawCube::GetGuideBounds() const {
    return BoxFigure::SquareGuideArea(BoxFigure::Normalized(GetWorldBounds()));
}

void CDrawCube::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    {
        WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        // GDI+ prepends by default, so points pass the shear before the world matrix, the order
        // GetShadowBounds also uses.
        g->MultiplyTransform(&m_matShadow);
        std::unique_ptr<GraphicsPath> edges = Copy(m_pPath.get());
        if (FacesShown()) {
            edges->AddPath(m_pSidePath.get(), false);
            edges->AddPath(m_pCapEdgePath.get(), false);
        }
        const Matrix fm = FrameMatrix();
        edges->Transform(&fm);
        DrawPathPen(g, edges.get());
    }
    // Drawn after the frame's block has ended, because the marker is computed from world bounds
    // and must not be transformed again.
    DrawArcCubeMarker(g, *this);
}

void CDrawCube::DrawShadow(Gdiplus::Graphics* g) {
    if (!g || !m_pPath || !m_contour->closed || m_shadow->GetShadowStyle() <= 0) return;
    const PointF offset(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform, offset);
    std::unique_ptr<GraphicsPath> region = Copy(m_pPath.get());
    region->AddPath(m_pCapEdgePath.get(), false);
    const Matrix fm = FrameMatrix();
    region->Transform(&fm);
    DrawShadowFill(g, region.get(), m_shadow);
}

RectF CDrawCube::GetShadowBounds() const {
    // Appending keeps the order frame mapping, shear, world matrix; these do not commute in
    // general, so another order would give a different rectangle.
    Matrix m = FrameMatrix();
    m.Multiply(&m_matShadow, MatrixOrderAppend);
    m.Multiply(&m_matTransform, MatrixOrderAppend);
    return TransformRectBounds(BoxFigure::Normalized(m_rcExtent), nullptr, m);
}

// --- point list: the cube is not built point by point -------------------------------------------------

int CDrawCube::AddPoint(PointF) { return 0; }
void CDrawCube::MoveLastPoint(float, float) {}
int CDrawCube::DeleteLastPoint() { return 0; }
