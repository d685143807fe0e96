/*
 * Collects mouse moves as dabs and joining quadrilaterals, previews them, and on release converts
 * them into Bezier paths on the layer. The release runs a chain in which each stage reads what the
 * previous one stored in members: dabs and quadrilaterals give m_arrScans, these give m_mask, and
 * the mask gives m_lstTraced, then m_lstSimplified, then the paths. Rendering and mask building
 * empty their input and tracing alters the mask, so the order is fixed. m_bStroking decides
 * whether a move extends the stroke; m_bRendered says that m_rcBitmap and m_ptOrigin describe the
 * current one.
 */
#include "editor/view/BrushTool.h"

#include <algorithm>
#include <cmath>

#include "editor/model/Canvas.h"
#include "editor/shapes/lines/DrawBezier.h"
#include "editor/view/ToolView.h"
#include "geometry/Vuvuva2D.h"
#include "platform/Gdiplus.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using RazevoVari::TruncToInt;

namespace {

// COLORREF is laid out as 0x00BBGGRR, so this is pure blue, the same colour as the preview brush
// in DrawStroke.
constexpr COLORREF kBlue = 0x00FF0000;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr const char* kStrokeTitle = "自绘图形";

// The box of two corners: from the smaller coordinates, width and height the difference plus 1.
RectF CornerBox(PointF a, PointF b) {
    // The extra 1 keeps the box of a vertical or horizontal side from having no area: (2, 5) and
    // (2, 9) give x 2, y 5, width 1, height 5.
    return RectF(std::min(a.X, b.X), std::min(a.Y, b.Y), std::fabs(a.X - b.X) + 1, std::fabs(a.Y - b.Y) + 1);
}

RectF Union(const RectF& a, const RectF& b) {
    RectF u;
    RectF::Union(u, a, b);
    return u;
}

// A rectangle truncated to whole units and grown by 'grow' on every side.
CRect GrownRect(const RectF& r, int grow) {
    return CRect(TruncToInt(r.X) - grow, TruncToInt(r.Y) - grow, TruncToInt(r.X + r.Width) + grow,
                 TruncToInt(r.Y + r.Height) + grow);
}

// Even-odd test of a point against a polygon of four corners.
bool InQuad(const PointF (&q)[4], float x, float y) {
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        // The first comparison passes only for a side whose ends lie on different sides of y, so
        // horizontal sides are skipped and the division cannot be by zero.
        if ((q[i].Y > y) != (q[j].Y > y) && x < (q[j].X - q[i].X) * (y - q[i].Y) / (q[j].Y - q[i].Y) + q[i].X)
            inside = !inside;
    }
    return inside;
}

}  // namespace

CDrawBrushTool::CDrawBrushTool(int shape, CCanvas* layer) : CDrawTool(shape, layer) {}

CDrawBrushTool::~CDrawBrushTool() { ResetStroke(); }

// Leaves m_bStroking and m_ptLast alone; callers that start or end a stroke set those themselves.
void CDrawBrushTool::ResetStroke() {
    m_lstTraced.clear();
    m_lstSimplified.clear();
    m_bRendered = false;
    m_lstDabs.clear();
    m_arrQuads.clear();
}

// --- mouse -------------------------------------------------------------------------------------------

void CDrawBrushTool::OnLButtonDown(IToolView* view, unsigned flags, const PointF& point) {
    if (CloseActiveItem(view)) return;
    m_pView = view;
    if (!view->HasCapture()) view->CaptureMouse();
    const PointF d = DocPointF(view, point);
    c_nDownFlags = flags;
    c_down = point;
    c_last = point;
    m_ptDownDoc = d;
    ResetStroke();
    if (!m_bStroking) {
        // The press only records where the stroke starts. Without a later move there is no dab,
        // RenderStroke answers false and a plain click adds nothing.
        m_ptLast = d;
        m_bStroking = 1;
    }
    view->InvalidateAll(true);
}

void CDrawBrushTool::OnMouseMove(IToolView* view, unsigned, const PointF& point) {
    const PointF q = DocPointF(view, point);
    m_ptDownDoc = q;
    // m_pView is set by the press, so moves before the first press are ignored here.
    if (m_pView) AddDab(q);
}

void CDrawBrushTool::OnLButtonUp(IToolView* view, unsigned, const PointF& point) {
    ReleaseCapture(view);
    m_ptDownDoc = DocPointF(view, point);
    if (m_pView && m_bStroking) {
        m_bStroking = 0;
        // The order matters and each step runs only if the one before succeeded. The release point
        // itself adds no dab; the stroke ends at the last move.
        if (RenderStroke() && BuildMask() && TraceContours(m_rcBitmap)) {
            SimplifyContours();
            BuildOutlineShapes();
        }
    }
    // Needed when rendering was skipped or gave up early, since only a successful RenderStroke
    // empties these lists itself.
    m_lstDabs.clear();
    m_arrQuads.clear();
    m_bRendered = false;
    view->InvalidateAll(true);
}

bool CDrawBrushTool::CancelDrag(IToolView* view) {
    if (!m_bStroking) return CDrawTool::CancelDrag(view);
    // Cleared so that the button release still to come builds no shapes.
    m_bStroking = 0;
    ResetStroke();
    view->InvalidateAll(true);
    return true;
}

void CDrawBrushTool::AddDab(PointF q) {
    if (!m_bStroking) {
        m_ptLast = q;
        m_ptOffset = m_ptDelta = PointF(0, 0);
        return;
    }
    const float r = m_fRadius;
    const PointF d = q - m_ptLast;
    m_ptDelta = d;
    const float length = std::sqrt(d.X * d.X + d.Y * d.Y);
    // A repeated point has no direction and would divide by zero below, so it adds nothing.
    if (length == 0) return;
    const PointF u(d.X / length, d.Y / length);
    // The offset is perpendicular to the move and one radius long. From (10, 10) to (20, 10) with
    // radius 4, u is (1, 0) and o is (0, -4), so the quadrilateral spans y 6 to 14.
    const PointF o(r * u.Y, -r * u.X);
    // Starting slightly behind the previous point makes the quadrilateral overlap what was painted
    // there.
    const PointF start(m_ptLast.X - 0.1666f * u.X, m_ptLast.Y - 0.1666f * u.Y);
    PolyPoints quad{{start - o, start + o, q + o, q - o}};

    const RectF dab(q.X - r, q.Y - r, 2 * r, 2 * r);
    RectF bounds = Union(Union(dab, CornerBox(quad.pt[0], quad.pt[1])), CornerBox(quad.pt[2], quad.pt[3]));
    const float left = std::floor(bounds.X), top = std::floor(bounds.Y);
    bounds = RectF(left, top, std::ceil(bounds.X + bounds.Width) - left, std::ceil(bounds.Y + bounds.Height) - top);
    if (bounds.Width > 0 && bounds.Height > 0) {
        m_lstDabs.push_back(dab);
        if (!(q == m_ptLast)) m_arrQuads.push_back(quad);
    }
    if (m_pView) {
        for (const RectF& area : {dab, bounds}) {
            CRect rc = GrownRect(area, 5);
            m_pView->DocToClient(rc);
            // InvalidateClientRect gets ordered corners whichever way the mapping to client
            // coordinates leaves them.
            rc.NormalizeRect();
            m_pView->InvalidateClientRect(rc, true);
        }
    }
    m_ptOffset = o;
    m_ptLast = q;
}

// --- painting ----------------------------------------------------------------------------------------

void CDrawBrushTool::Draw(CDC* dc) {
    CDrawTool::Draw(dc);
    DrawStroke(dc);
}

void CDrawBrushTool::DrawStroke(CDC* dc) {
    if (!m_pView || !dc) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const Gdiplus::GraphicsContainer state = g.BeginContainer();
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::SolidBrush blue(Gdiplus::Color(255, 0, 0, 255));
    for (const RectF& dab : m_lstDabs) g.FillEllipse(&blue, dab);
    for (const PolyPoints& quad : m_arrQuads) g.FillPolygon(&blue, quad.pt, 4);
    g.EndContainer(state);
}

// --- rendering into the mask ------------------------------------------------------------------------

bool CDrawBrushTool::RenderStroke() {
    if (m_lstDabs.empty()) return false;
    RectF bounds = m_lstDabs.front();
    for (const RectF& dab : m_lstDabs) bounds = Union(bounds, dab);
    PlaceMask(bounds);
    // The press point has no dab of its own, so the first quadrilateral reaches back beyond the dabs by
    // as far as the first move went. The mask's outer cells must stay background (the tracing takes its
    // first contour for the frame), so a quadrilateral that reaches them widens the mask around it too.
    bool clear = true;
    for (const PolyPoints& quad : m_arrQuads)
        for (const PointF& p : quad.pt) clear = clear && InsideOuterCells(p);
    // For a first move from (0, 0) to (50, 0), the only dab starts at x 46 and the mask at 39, but
    // the quadrilateral begins near x -0.17. Widening moves the mask's left edge to -7.
    if (!clear) {
        for (const PolyPoints& quad : m_arrQuads)
            bounds = Union(Union(bounds, CornerBox(quad.pt[0], quad.pt[1])), CornerBox(quad.pt[2], quad.pt[3]));
        PlaceMask(bounds);
    }
    const int width = m_rcBitmap.Width(), height = m_rcBitmap.Height();
    if (width <= 0 || height <= 0) return false;
    m_bRendered = true;

    // A cell belongs to the stroke when its centre lies in a dab's circle or in a quadrilateral.
    std::vector<unsigned char> covered(size_t(width) * size_t(height), 0);
    const float ox = float(m_ptOrigin.x), oy = float(m_ptOrigin.y);
    auto cover = [&](const RectF& box, auto&& inside) {
        // The ranges have one cell of slack against rounding and are clipped to the mask, which
        // keeps the writes to 'covered' in bounds.
        const int x0 = std::max(0, int(std::floor(box.X - ox)) - 1);
        const int x1 = std::min(width, int(std::ceil(box.X + box.Width - ox)) + 1);
        const int y0 = std::max(0, int(std::floor(box.Y - oy)) - 1);
        const int y1 = std::min(height, int(std::ceil(box.Y + box.Height - oy)) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (inside(ox + float(x) + 0.5f, oy + float(y) + 0.5f)) covered[size_t(y) * size_t(width) + size_t(x)] = 1;
    };
    for (const RectF& dab : m_lstDabs) {
        const float cx = dab.X + dab.Width / 2, cy = dab.Y + dab.Height / 2, rr = dab.Width / 2;
        cover(dab, [&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rr * rr; });
    }
    for (const PolyPoints& quad : m_arrQuads) {
        RectF box = CornerBox(quad.pt[0], quad.pt[1]);
        // Three sides already touch all four corners, so the fourth adds nothing to the box.
        box = Union(Union(box, CornerBox(quad.pt[1], quad.pt[2])), CornerBox(quad.pt[2], quad.pt[3]));
        cover(box, [&](float x, float y) { return InQuad(quad.pt, x, y); });
    }

    // The background: the runs of each row that the stroke leaves uncovered.
    m_arrScans.clear();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            if (covered[size_t(y) * size_t(width) + size_t(x)]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && !covered[size_t(y) * size_t(width) + size_t(x)]) ++x;
            // Right and bottom are exclusive: a row of 5 cells with 2 and 3 covered gives the runs
            // 0 to 2 and 4 to 5.
            m_arrScans.emplace_back(start, y, x, y + 1);
        }
    }
    m_lstDabs.clear();
    m_arrQuads.clear();
    return true;
}

void CDrawBrushTool::PlaceMask(const RectF& strokeBounds) {
    const RectF r(strokeBounds.X - kMaskMargin, strokeBounds.Y - kMaskMargin, strokeBounds.Width + 2 * kMaskMargin,
                  strokeBounds.Height + 2 * kMaskMargin);
    // Position and size are truncated separately: bounds with x 10.6 and width 30.5 give origin 3
    // and width 44. The right edge is then 47 instead of 48.1, which the margin absorbs.
    m_ptOrigin = CPoint(TruncToInt(r.X), TruncToInt(r.Y));
    m_rcBitmap = CRect(0, 0, TruncToInt(r.Width), TruncToInt(r.Height));
}

// A cell is the stroke's when its centre is covered: a point lies clear of the outer ring of cells when it
// lies strictly between the centres of the first and the last cell of each row and column.
bool CDrawBrushTool::InsideOuterCells(const PointF& p) const {
    const float left = float(m_ptOrigin.x) + 0.5f, top = float(m_ptOrigin.y) + 0.5f;
    const float right = float(m_ptOrigin.x + m_rcBitmap.Width()) - 0.5f;
    const float bottom = float(m_ptOrigin.y + m_rcBitmap.Height()) - 0.5f;
    return p.X > left && p.X < right && p.Y > top && p.Y < bottom;
}

bool CDrawBrushTool::BuildMask() {
    if (!m_bRendered) return false;
    m_mask.SetWidth(m_rcBitmap.Width());
    m_mask.SetHeight(m_rcBitmap.Height());
    m_mask.ReBuild();
    // Only background runs are written; cells under the stroke keep the value ReBuild leaves.
    for (const CRect& rc : m_arrScans) m_mask.SetValue(rc, 1);
    m_arrScans.clear();
    m_arrScans.shrink_to_fit();
    return true;
}

// --- tracing and shapes ------------------------------------------------------------------------------

bool CDrawBrushTool::TraceContours(const CRect& window) {
    // Contours are appended, so m_lstTraced must be empty beforehand; ResetStroke sees to that at
    // the press.
    return BrushTrace::TraceContours(m_mask, window, m_ptOrigin, m_lstTraced);
}

void CDrawBrushTool::SimplifyContours() {
    m_lstSimplified.clear();
    for (auto it = m_lstTraced.begin(); it != m_lstTraced.end();) {
        if (it->points.size() > 2) {
            // Contours keep their traced order, which BuildOutlineShapes relies on to tell frame,
            // outline and holes apart.
            m_lstSimplified.push_back(BrushTrace::SimplifyContour(*it, kSimplifyTolerance));
            it = m_lstTraced.erase(it);
        } else {
            ++it;
        }
    }
}

int CDrawBrushTool::BuildOutlineShapes() {
    m_lstTraced.clear();
    int k = 0, added = 0;
    for (const LineList& contour : m_lstSimplified) {
        if (contour.points.size() < 2) continue;
        auto* path = new CDrawBezier(m_pLayer);
        BrushTrace::BuildPathFromContour(contour, path);
        path->RecalcPath();
        path->SetLineColor(kBlue);
        if (k == 0) {  // the frame of the mask
            // This path is not handed to the layer, so it is deleted here.
            delete path;
            ++k;
            continue;
        }
        path->SetFillType(1);
        path->m_fill.Edit().SetFillType(0);
        // A ring-shaped stroke gives three contours: k 0 is dropped, k 1 is filled blue, k 2
        // white, and the answer is 2. Holes must be added after the outline to lie on top of it.
        path->SetFillColor(k == 1 ? kBlue : kWhite);
        path->SetPatternColor(k == 1 ? kBlue : kWhite);
        path->FinishPath();
        m_pLayer->AddObjects(CObjList{path}, kStrokeTitle);
        ++added;
        if (m_pView) {
            m_pView->SetModified();
            m_pView->UpdatePropertyBar();
            m_pView->InvalidateAll(true);
        }
        ++k;
    }
    return added;
}
