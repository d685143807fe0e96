/*
 * Models a column as a four-vertex contour plus a cap point whose distance from the top edge sets
 * the half height of the end ellipses. RecalcPath turns these into three paths: the cap ellipse,
 * the body for filling and the body edges for stroking. It has to run after a change to the
 * contour or the cap point. The paths stay in contour coordinates; drawing works on copies,
 * carried through FrameMatrix into the bounds and then by the world matrix. Moving the box
 * therefore changes the bounds alone, while node editing maps the point back and rebuilds the
 * paths.
 */
#include "editor/shapes/closed/DrawColumn.h"

#include <cmath>

#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/closed/CubeFrame.h"
#include "geometry/Edge2D.h"
#include "geometry/Vuvuva2D.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::PointF;
using Gdiplus::RectF;
using RazevoVari::Edge;
using RazevoVari::Vuvuva2D;
using namespace ShapePasses;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawColumn>(CDrawColumn::kKind);

constexpr double kTinyExtent = 1e-10;
constexpr float kMinExtent = 0.1f;
// A closed contour of four edges has vertices 1 to 4, which makes the cap point handle 5. This has
// to agree with the numbering in GetHandle.
constexpr int kCapHandleOfBody = 5;  // node handle of the cap point on a four-vertex body

std::unique_ptr<GraphicsPath> NewPath() { return std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate); }

PointF Mid(PointF a, PointF b) { return PointF((a.X + b.X) / 2, (a.Y + b.Y) / 2); }

// The ellipse box of an edge from a to b (the edge's length wide, 2 d high, centred on its middle m)
// and the turn in degrees that brings the box's right end onto b.
struct EdgeBox {
    RectF box;
    PointF m;
    float degrees;
};
EdgeBox BoxAlong(PointF a, PointF b, double d) {
    const double len = PointDistance(a.X, a.Y, b.X, b.Y);
    const PointF m = Mid(a, b);
    EdgeBox e;
    e.m = m;
    // For a (0, 0), b (100, 0) and d 25 the box is 100 x 50 at (0, -25) and needs no turn. The box
    // is built level and turned later because GDI+ ellipses are axis-aligned.
    e.box = RectF(float(m.X - len / 2), float(m.Y - d), float(len), float(2 * d));
    e.degrees = float(CalcTurnAngle(m, PointF(float(m.X + len / 2), m.Y), b) / 0.017453292519943295);
    return e;
}

// 'path' turned by the box's angle about its middle.
void TurnToEdge(GraphicsPath& path, const EdgeBox& e) {
    Matrix turn;
    turn.RotateAt(e.degrees, e.m);
    path.Transform(&turn);
}

std::unique_ptr<GraphicsPath> Copy(const GraphicsPath* p) {
    // A missing path becomes an empty one, so callers can transform and draw the result without a
    // null test.
    return p ? std::unique_ptr<GraphicsPath>(p->Clone()) : NewPath();
}

}  // namespace

CDrawColumn::CDrawColumn(CDrawObj* owner) : CDrawContourShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_Column";
}

CDrawColumn::~CDrawColumn() = default;

void CDrawColumn::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    SerializeContour(ar);
    CubeFrame::SerializePoint(ar, m_ptCap, "column: the cap point");
    // This flag is separate from the contour's own closed flag, which VertexCount reads.
    if (!ar.IsStoring()) m_bClosed = 0;
}

CDrawObj* CDrawColumn::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawColumn>(owner, copyGuid);
    CopyContourTo(*copy, copyGuid);
    // The body paths are owned by each column, so the copy gets clones rather than shared
    // pointers.
    copy->m_pBodyPath.reset(m_pBodyPath ? m_pBodyPath->Clone() : nullptr);
    copy->m_pBodyEdgePath.reset(m_pBodyEdgePath ? m_pBodyEdgePath->Clone() : nullptr);
    copy->m_ptCap = m_ptCap;
    return copy;
}

int CDrawColumn::CreateFromRect(const RectF& rc) {
    SetBoundRect(rc);
    m_rcReference = m_rcBound;
    using RazevoVari::TruncToInt;
    // The contour gets whole-unit corners, while the reference rectangle keeps its fractions. The
    // far edges are added in double before they are truncated.
    const CRect corners(TruncToInt(rc.X), TruncToInt(rc.Y), TruncToInt(double(rc.X) + rc.Width),
                        TruncToInt(double(rc.Y) + rc.Height));
    RazevoVari::Bound& contour = m_contour.Edit();
    contour.CreateRectTolerance(corners);
    contour.closed = 1;
    const RectF& r = m_rcReference;
    m_ptRotateCenter = PointF(r.X + 0.5f * r.Width, r.Y + 0.5f * r.Height);
    m_ptCap = PointF(r.X + 0.5f * r.Width, r.Y + r.Height * 0.25f);
    // Comes last, since it reads both the contour and the cap point set above.
    RecalcPath();
    return 0;
}

// For a contour (0, 0), (100, 0), (100, 200), (0, 200) and a cap point at (50, 50), d is 50: the
// cap ellipse spans y -50 to 50, the bottom one 150 to 250, and the whole shape is 300 high. An
// empty contour leaves the existing paths alone, and vertices after the fourth do not shape the
// column.
int CDrawColumn::RecalcPath() {
    if (m_contour->GetCount() == 0) return 0;
    PointF P[4];
    {
        POSITION pos = m_contour->GetPointHeadPosition();
        const int n = m_contour->GetPointCount();
        for (int i = 0; i < 4; ++i) {
            // A body of fewer vertices repeats its last one.
            const Vuvuva2D v = i < n ? m_contour->GetPointNext(pos) : Vuvuva2D(P[i - 1].X, P[i - 1].Y);
            P[i] = PointF(float(v.x), float(v.y));
        }
    }
    const RazevoVari::Line2D top(Vuvuva2D(P[0].X, P[0].Y), Vuvuva2D(P[1].X, P[1].Y));
    const double d = top.Dis(Vuvuva2D(m_ptCap.X, m_ptCap.Y));

    // The cap: the whole ellipse along the top edge, and its front half from P0 to P1.
    const EdgeBox t = BoxAlong(P[0], P[1], d);
    auto cap = NewPath();
    cap->AddEllipse(t.box);
    TurnToEdge(*cap, t);
    GraphicsPath capFront;
    // The negative sweep goes from the left end through the lower side to the right end, so the
    // arc starts at P0 and the line to P2 can follow on from P1.
    capFront.AddArc(t.box, 180, -180);
    TurnToEdge(capFront, t);
    // The bottom's front half, from P2 to P3.
    const EdgeBox b = BoxAlong(P[3], P[2], d);
    GraphicsPath bottomFront;
    bottomFront.AddArc(b.box, 0, 180);
    TurnToEdge(bottomFront, b);

    m_pBodyPath = NewPath();
    // Passing false starts a new figure, so the body is two open figures: P0 to P2 and P2 back to
    // P0. Filling closes each along the line between P0 and P2, and together they cover the body.
    m_pBodyPath->AddPath(&capFront, false);
    m_pBodyPath->AddLine(P[1], P[2]);
    m_pBodyPath->AddPath(&bottomFront, false);
    m_pBodyPath->AddLine(P[3], P[0]);
    // The cap's front arc is left out here because the outline of the cap ellipse already draws
    // it.
    m_pBodyEdgePath = NewPath();
    m_pBodyEdgePath->AddLine(P[1], P[2]);
    m_pBodyEdgePath->AddPath(&bottomFront, false);
    m_pBodyEdgePath->AddLine(P[3], P[0]);

    GraphicsPath all;
    all.AddPath(cap.get(), false);
    all.AddPath(m_pBodyPath.get(), false);
    RectF r;
    all.GetBounds(&r);
    // A flat shape gets a side of 0.1 so that the layout does not receive a zero extent.
    if (r.Width < kTinyExtent) r.Width = kMinExtent;
    if (r.Height < kTinyExtent) r.Height = kMinExtent;
    // The contour figures' layout, except that the fill frame stays where it is.
    const RectF layout = m_rcLayout;
    LayOutPath(std::move(cap), r);
    m_rcLayout = layout;
    return 0;
}

int CDrawColumn::MoveTo(const RectF& rc) {
    if (rc.Equals(m_rcBound)) return 0;
    // The contour and paths need no rebuild, as FrameMatrix maps them into the new bounds when
    // they are used.
    m_rcBound = rc;
    return 1;
}

// --- handles ---------------------------------------------------------------------------------------

int CDrawColumn::VertexCount() const { return m_contour->GetCount() + (m_contour->closed ? 0 : 1); }

int CDrawColumn::GetHandleCount(int mode) const {
    return mode == 0 || mode == 1 ? CDrawObj::GetHandleCount(mode) : VertexCount() + 1;
}

PointF CDrawColumn::GetHandle(int n, int mode) const {
    if (mode == 0 || mode == 1) return CDrawObj::GetHandle(n, mode);
    // The cap point is the default, so a number that matches no vertex also answers with it.
    PointF p = m_ptCap;
    if (n >= 1 && n <= VertexCount() && n <= m_contour->GetPointCount()) {
        POSITION pos = m_contour->GetPointHeadPosition();
        Vuvuva2D v;
        for (int i = 0; i < n; ++i) v = m_contour->GetPointNext(pos);
        p = PointF(float(v.x), float(v.y));
    }
    p = MapPointBetweenRects(p, m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

CursorSlot CDrawColumn::GetHandleCursor(int n, int mode) const {
    if (mode == 0 || mode == 1) return CDrawObj::GetHandleCursor(n, mode);
    return CursorSlot::Sys(CursorSlot::System::Cross);
}

int CDrawColumn::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (mode == 0 || mode == 1) return CDrawObj::MoveHandleTo(n, pt, mode);
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    // Undoes GetHandle in reverse order: first the world matrix, then the mapping from reference
    // to bounds.
    p = MapPointBetweenRects(p, m_rcBound, m_rcReference);
    if (n > VertexCount()) {
        m_ptCap.Y = p.Y;  // the cap handle moves the cap point in y only
    } else if (n >= 1) {
        RazevoVari::Bound& contour = m_contour.Edit();
        // Handle numbers start at 1 and list indices at 0. The edge is edited through an object
        // owned here, so the change reaches the contour only through ModifyEdge.
        POSITION pos = contour.GetModel().FindIndex(n - 1);
        std::unique_ptr<Edge> e(pos ? contour.GetAt(pos) : nullptr);
        if (e) {
            e->P1 = Vuvuva2D(p.X, p.Y);
            contour.ModifyEdge(pos, e.get());
        }
    }
    RecalcPath();
    return 0;
}

// Mode 2 covers the contour vertices and the cap point, so a hit on the cap of a four-vertex body
// answers 5.
int CDrawColumn::HitTestVertex(PointF& pt) const { return CubeFrame::SnapToModeHandles(*this, pt, 2); }

void CDrawColumn::DrawHandleMarks(Gdiplus::Graphics* g) { CubeFrame::DrawModeMarks(*this, g, 2); }

void CDrawColumn::DrawBoundFrame(CDC* dc) { CubeFrame::DrawRawBoundFrame(dc, *this); }

void CDrawColumn::DrawTracker(CDC* dc, int mode) {
    using CubeFrame::HandleLook;
    DrawBoundFrame(dc);
    if (mode == 2) {
        CubeFrame::DrawHandleSquares(dc, *this, mode, [](int i) {
            return i == kCapHandleOfBody ? HandleLook::OrangeSquare : HandleLook::Yellow;
        });
    } else if (mode >= 0 && mode <= 3) {
        CubeFrame::DrawHandleSquares(dc, *this, mode, CubeFrame::BoxLook);
    }
}

// --- drawing ---------------------------------------------------------------------------------------

void CDrawColumn::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    {
        WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        const Matrix fm = FrameMatrix();
        // Transform changes a path in place; working on a copy keeps the stored path in contour
        // coordinates for the next pass.
        auto cap = Copy(m_pPath.get());
        cap->Transform(&fm);
        FillPath(g, cap.get(), m_fill);
        DrawOutline(g, cap.get(), m_line);
        auto body = Copy(m_pBodyPath.get());
        body->Transform(&fm);
        FillPath(g, body.get(), m_fill);
        DrawText(g, body.get(), m_text);
        auto edges = Copy(m_pBodyEdgePath.get());
        edges->Transform(&fm);
        DrawOutline(g, edges.get(), m_line);
    }
    DrawHandleMarks(g);
}

void CDrawColumn::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    // Prepended like the world matrix, so the points go through m_matShadow first and the world
    // matrix second.
    g->MultiplyTransform(&m_matShadow);
    const Matrix fm = FrameMatrix();
    const GraphicsPath* const paths[] = {m_pPath.get(), m_pBodyEdgePath.get()};
    for (const GraphicsPath* p : paths) {
        auto copy = Copy(p);
        copy->Transform(&fm);
        DrawPathPen(g, copy.get());
    }
}

void CDrawColumn::DrawShadow(Gdiplus::Graphics* g) {
    if (!g || m_shadow->GetShadowStyle() <= 0 || !m_pPath || !m_pBodyPath) return;
    const PointF offset(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform, offset);
    // Cap and body are joined into one path so that the column casts its shadow in a single fill.
    auto region = Copy(m_pPath.get());
    region->AddPath(m_pBodyPath.get(), false);
    const Matrix fm = FrameMatrix();
    region->Transform(&fm);
    DrawShadowFill(g, region.get(), m_shadow);
}

std::unique_ptr<GraphicsPath> CDrawColumn::GetTransformedPath() const {
    if (!m_pPath || !m_pBodyEdgePath) return nullptr;
    auto path = Copy(m_pPath.get());
    // The edge path is enough here, since the cap ellipse already contains the front arc.
    path->AddPath(m_pBodyEdgePath.get(), false);
    // The path lies in contour coordinates: into the bounds first, then into the world.
    const Matrix fm = FrameMatrix();
    path->Transform(&fm);
    path->Transform(&m_matTransform);
    return path;
}
