/*
 * Draws a curved block arrow from three paths that BuildPaths lays out in the bounds. RecalcPath,
 * an unplaced handle drag and both move methods run it, so the paths follow the box. The drawing
 * passes and GetTransformedPath only read the paths, and they do nothing or answer null while one
 * they need is missing. Guides and the nearest outline point are borrowed from CDrawBracket.
 */
#include "editor/shapes/lines/DrawArcArrow.h"

#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/lines/DrawBracket.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapePasses;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawArcArrow>(CDrawArcArrow::kKind);

// Both branches end with an empty path in alternate fill mode, as Reset restores that mode too.
void Empty(std::unique_ptr<GraphicsPath>& path) {
    if (!path) path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    else path->Reset();
}

// A null path gives a null copy, so cloning an arrow without paths leaves these two unset in the
// copy as well.
std::unique_ptr<GraphicsPath> CopyOf(const GraphicsPath* path) {
    return std::unique_ptr<GraphicsPath>(path ? path->Clone() : nullptr);
}

}  // namespace

CDrawArcArrow::CDrawArcArrow(CDrawObj* owner) : CDrawShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_ArcArrow";
}

CDrawArcArrow::~CDrawArcArrow() = default;

CDrawObj* CDrawArcArrow::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawArcArrow>(owner, copyGuid);
    CopyShapeTo(*copy, copyGuid);
    copy->m_bOutline = m_bOutline;
    copy->m_pPathHead = CopyOf(m_pPathHead.get());
    copy->m_pPathTailFill = CopyOf(m_pPathTailFill.get());
    return copy;
}

// Places each point at a fraction of the box. For 100 x 70 at the origin, H / 35 is 2 and the turn
// runs from C (35, 70) to D (45, 68); the head has its tip T at (80, 0) and its barbs G and K at
// (60, 24.5) and (100, 24.5). Negative sizes mirror the points through the same sums.
void CDrawArcArrow::BuildPaths() {
    const float X = m_rcBound.X, Y = m_rcBound.Y, W = m_rcBound.Width, H = m_rcBound.Height;
    const PointF A(X, Y), B(X + 0.2f * W, Y), C(X + 0.35f * W, Y + H), D(X + 0.45f * W, Y + H - H / 35);
    const PointF E(X + 0.7f * W, Y + 0.35f * H), F(X + 0.9f * W, Y + 0.35f * H), G(X + 0.6f * W, Y + 0.35f * H);
    const PointF T(X + 0.8f * W, Y), K(X + W, Y + 0.35f * H);
    const PointF tailInner(X + 0.2f * W, Y + 0.85f * H - H / 35);
    m_pPath = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    Empty(m_pPathHead);
    Empty(m_pPathTailFill);

    // Runs A, C, D, B and back to A, so the area closes on itself.
    GraphicsPath& fill = *m_pPathTailFill;
    fill.AddBezier(A, A, PointF(X, Y + H), C);
    fill.AddBezier(C, PointF(X + 0.42f * W, Y + H), D, D);
    fill.AddBezier(D, tailInner, B, B);
    fill.AddLine(B, A);

    // Starts at D and ends at C, leaving the side between them out: the head path already holds
    // that curve, and it would otherwise be stroked twice.
    GraphicsPath& tail = m_pPath.Edit();
    tail.AddBezier(D, tailInner, B, B);
    tail.AddLine(B, A);
    tail.AddBezier(A, A, PointF(X, Y + H), C);

    GraphicsPath& head = *m_pPathHead;
    head.AddBezier(F, F, PointF(X + 0.75f * W, Y + H), PointF(X + 0.55f * W, Y + H));
    // C is not where the first curve ended, so GDI+ joins the two with a straight line along the
    // bottom edge, from x 55 to 35 in the 100-wide box.
    head.AddBezier(C, PointF(X + 0.42f * W, Y + H), D, D);
    head.AddBezier(D, PointF(X + 0.65f * W, Y + 0.85f * H - H / 35), E, E);
    head.AddLine(E, G);
    head.AddLine(G, T);
    head.AddLine(T, K);
    // Closes the last side, from K back to F.
    head.CloseFigure();
}

int CDrawArcArrow::RecalcPath() {
    BuildPaths();
    // The layout rectangle follows the bounds only while m_bFillAdjusted is clear.
    if (!m_bFillAdjusted) m_rcLayout = m_rcBound;
    return 1;
}

int CDrawArcArrow::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (m_bPlaced) return CDrawObj::MoveHandleTo(n, pt, mode);
    // Until the figure is placed, n and mode are ignored. The size keeps its sign, which
    // BuildPaths relies on for mirroring.
    m_rcBound.Width = pt.X - m_rcBound.X;
    m_rcBound.Height = pt.Y - m_rcBound.Y;
    m_rcSaved = m_rcBound;
    m_rcReference = m_rcBound;
    const RectF& r = m_rcReference;
    m_ptRotateCenter = PointF(r.X + r.Width / 2, r.Y + r.Height / 2);
    m_ptRotateHandle = PointF(m_ptRotateCenter.X, r.Y - 2.5f * m_fHandleSize);
    // Rebuilds the paths alone; unlike RecalcPath, this leaves m_rcLayout as it was.
    BuildPaths();
    return 1;
}

int CDrawArcArrow::MoveTo(const RectF& rc) {
    CDrawObj::MoveTo(rc);
    // The paths hold absolute coordinates, so they have to be laid out again after the bounds
    // move.
    RecalcPath();
    return 1;
}

void CDrawArcArrow::MoveBy(double dx, double dy) {
    CDrawObj::MoveBy(dx, dy);
    RecalcPath();
}

int CDrawArcArrow::GetNearestOutlinePoint(PointF& pt) const { return CDrawBracket::NearestBoxPoint(*this, pt); }

RectF CDrawArcArrow::GetGuideBounds() const { return CDrawBracket::TrackerGuideBounds(*this); }

void CDrawArcArrow::DrawTracker(CDC* dc, int mode) {
    CDrawBracket::DrawTrackerGuides(this, dc, mode);
    CDrawObj::DrawTracker(dc, mode);
}

// Needs m_pPath and m_pPathHead to exist, which both callers test first. The result is a new path
// owned by the caller.
std::unique_ptr<GraphicsPath> CDrawArcArrow::TailAndHead() const {
    std::unique_ptr<GraphicsPath> path(m_pPath->Clone());
    path->AddPath(m_pPathHead.get(), false);
    return path;
}

void CDrawArcArrow::Draw(Gdiplus::Graphics* g) {
    if (!g || !HasPaths()) return;
    {
        WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        // Both fills come before both outlines, so that no fill covers a stroke. Each pass gets
        // its own copy of the path.
        FillPath(g, CopyOf(m_pPathTailFill.get()).get(), m_fill);
        FillPath(g, CopyOf(m_pPathHead.get()).get(), m_fill);
        DrawOutline(g, CopyOf(m_pPath.get()).get(), m_line);
        DrawOutline(g, CopyOf(m_pPathHead.get()).get(), m_line);
    }
    DrawHandleMarks(g);
}

void CDrawArcArrow::DrawShadow(Gdiplus::Graphics* g) {
    if (!g || m_shadow->GetShadowStyle() <= 0 || !HasPaths()) return;
    const PointF offset(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform, offset);
    std::unique_ptr<GraphicsPath> path(m_pPathHead->Clone());
    // The closed tail area is used here, not the open outline in m_pPath.
    path->AddPath(m_pPathTailFill.get(), false);
    DrawShadowFill(g, path.get(), m_shadow);
}

void CDrawArcArrow::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g || !m_pPath || !m_pPathHead) return;
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    g->MultiplyTransform(&m_matShadow);
    DrawPathPen(g, TailAndHead().get());
}

std::unique_ptr<GraphicsPath> CDrawArcArrow::GetTransformedPath() const {
    if (!m_pPath || !m_pPathHead) return nullptr;
    std::unique_ptr<GraphicsPath> path = TailAndHead();
    // Only the combined copy is transformed; the stored paths stay in the figure's own frame.
    path->Transform(&m_matTransform);
    return path;
}
