/*
 * Numbers the vertices of a contour so they can be dragged, and draws a cardinal spline through
 * them. Handles and connection points both read GetChainCount and GetChainVertex, which carry a
 * contour point through the two rectangles and then the world matrix. A drag takes the reverse way
 * in MoveHandleTo, changes the contour in MoveChainVertex and then calls the virtual RecalcPath,
 * so a derived figure rebuilds its own path and bounds.
 */
#include "editor/shapes/lines/DrawCurve.h"

#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/lines/LineFrames.h"
#include "platform/Archive.h"
#include "platform/ClampedInt.h"

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::PointF;
using RazevoVari::Edge;
using RazevoVari::Vuvuva2D;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawCurve>(CDrawCurve::kKind);

// The largest gap allowed between the spline and the chords that replace it; a smaller value gives
// more points to snap to.
constexpr float kNearestFlatness = 0.05f;

// The edge at a zero-based index, as a new object; null outside the list.
std::unique_ptr<Edge> EdgeAt(const RazevoVari::Bound& contour, int index, POSITION& pos) {
    // The position goes back to the caller because the edge is a separate object: changing it
    // leaves the contour alone until ModifyEdge is called there.
    pos = contour.GetModel().FindIndex(index);
    return std::unique_ptr<Edge>(pos ? contour.GetAt(pos) : nullptr);
}

}  // namespace

// --- vertex chains -----------------------------------------------------------------------------------

CDrawVertexChain::CDrawVertexChain(CDrawObj* owner) : CDrawPencil(owner) {}

CDrawVertexChain::~CDrawVertexChain() = default;

int CDrawVertexChain::GetChainCount() const {
    const int edges = m_contour->GetCount();
    // Each edge counts by its start, and an open chain adds the end of its last edge. Three edges
    // give 4 vertices when open and 3 when closed.
    return edges == 0 ? 0 : edges + (m_contour->closed ? 0 : 1);
}

PointF CDrawVertexChain::GetChainVertex(int n) const {
    const int edges = m_contour->GetCount();
    if (n < 1 || n > GetChainCount()) return PointF(0, 0);
    POSITION pos = nullptr;
    // Only the last vertex of an open chain has n > edges. With three edges, n = 4 reads edge
    // index 2 and takes its P2, while n = 3 takes P1 of the same edge.
    const std::unique_ptr<Edge> e = EdgeAt(m_contour, n > edges ? edges - 1 : n - 1, pos);
    if (!e) return PointF(0, 0);
    const Vuvuva2D v = n > edges ? e->P2 : e->P1;
    PointF p = MapPointBetweenRects(PointF(float(v.x), float(v.y)), m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

bool CDrawVertexChain::MoveChainVertex(int n, PointF p) {
    const int edges = m_contour->GetCount();
    if (n < 1 || n > GetChainCount()) return false;
    // Edit comes after the range check, so a number outside the chain never touches the contour.
    RazevoVari::Bound& contour = m_contour.Edit();
    POSITION pos = nullptr;
    std::unique_ptr<Edge> e = EdgeAt(contour, n > edges ? edges - 1 : n - 1, pos);
    if (!e) return false;
    (n > edges ? e->P2 : e->P1) = Vuvuva2D(p.X, p.Y);
    contour.ModifyEdge(pos, e.get());
    return true;
}

int CDrawVertexChain::GetHandleCount(int mode) const {
    return mode == 0 || mode == 1 ? CDrawObj::GetHandleCount(mode) : GetChainCount();
}

PointF CDrawVertexChain::GetHandle(int n, int mode) const {
    return mode == 0 || mode == 1 ? CDrawObj::GetHandle(n, mode) : GetChainVertex(n);
}

int CDrawVertexChain::GetVertexCount(int /*mode*/) const { return GetChainCount(); }

PointF CDrawVertexChain::GetVertex(int n, int /*mode*/) const { return GetChainVertex(n); }

int CDrawVertexChain::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (mode == 0 || mode == 1) return CDrawObj::MoveHandleTo(n, pt, mode);
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    // Both rectangles are read before RecalcPath, which lays the figure out anew; a refused vertex
    // causes no rebuild.
    if (MoveChainVertex(n, MapPointBetweenRects(p, m_rcBound, m_rcReference))) RecalcPath();
    return 0;
}

void CDrawVertexChain::MoveBy(double dx, double dy) {
    LineFrames::MoveFrame(*this, dx, dy, false);
}

std::vector<PointF> CDrawVertexChain::GetOutlinePoints() const {
    return LineFrames::SplinePoints(m_contour, m_fTension, FrameMatrix(), m_matTransform);
}

// --- the curve -----------------------------------------------------------------------------------------

CDrawCurve::CDrawCurve(CDrawObj* owner) : CDrawVertexChain(owner) {
    m_nObjectKind = kKind;
    m_strTypeName = "Shape_Curve";
}

CDrawCurve::~CDrawCurve() = default;

void CDrawCurve::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    SerializeContour(ar);
}

CDrawObj* CDrawCurve::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawCurve>(owner, copyGuid);
    CopyContourTo(*copy, copyGuid);
    return copy;
}

int CDrawCurve::RecalcPath() {
    // A contour without points keeps the path and bounds it had.
    if (m_contour->GetPointCount() == 0) return 0;
    TakePath(LineFrames::Spline(m_contour, m_fTension));
    LineFrames::LayOut(*this, LineFrames::PathBounds(*m_pPath), true, false);
    return 0;
}

int CDrawCurve::GetNearestOutlinePoint(PointF& pt) const {
    std::unique_ptr<GraphicsPath> path = FramedPathCopy();
    if (!path) return 0;
    path->Flatten(&m_matTransform, kNearestFlatness);
    // A line width of 2 and a pick distance of 6 give a reach of 2 + 3 = 5.
    const float reach = float(ClampedInt(m_line->GetLineWidth() + 0.5f * m_fPickDistance));
    return LineFrames::SnapBehind(path->Points(), reach, pt);
}

void CDrawCurve::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    {
        // The inner block destroys the frame before DrawHandleMarks runs, so it covers the body
        // passes alone.
        ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        std::unique_ptr<GraphicsPath> path = PassPathCopy();
        if (!m_contour->closed && !m_bOutline) {
            DrawOutline(g, path.get(), m_line);
        } else {
            FillPath(g, path.get(), m_fill);
            DrawOutline(g, path.get(), m_line);
            DrawText(g, path.get(), m_text);
        }
    }
    DrawHandleMarks(g);
}
