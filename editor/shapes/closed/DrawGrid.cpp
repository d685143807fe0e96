/*
 * Keeps a figure that is little more than its bounds: the normal pass ends in handle marks, and
 * the visible feedback comes from the outline and tracker passes. Those two read m_rcBound and the
 * line colour directly, so no path has to be rebuilt before them. The tracker draws its guides
 * with GDI+ first and then hands the device context to the base class for the frame and handles.
 */
#include "editor/shapes/closed/DrawGrid.h"

#include <cmath>

#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/closed/BoxFigure.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapePasses;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawGrid>(CDrawGrid::kKind);

constexpr int kGuideStyle = 8;
constexpr float kGuideWidth = 1.0f;
constexpr float kGuideReach = 20.0f;
constexpr uint8_t kGuideAlpha = 100;

}  // namespace

CDrawGrid::CDrawGrid(CDrawObj* owner) : CDrawShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Grid";
}

CDrawGrid::~CDrawGrid() = default;

void CDrawGrid::Serialize(CArchive& ar) { CDrawShape::Serialize(ar); }

CDrawObj* CDrawGrid::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawGrid>(owner, copyGuid);
    CopyShapeTo(*copy, copyGuid);
    // CopyShapeTo leaves the outline flag out, so it is copied separately.
    copy->m_bOutline = m_bOutline;
    return copy;
}

void CDrawGrid::Draw(Gdiplus::Graphics* g) {
    if (!g) return;
    { WorldFrame frame(g, m_nSmoothingMode, m_matTransform); }
    DrawHandleMarks(g);
}

void CDrawGrid::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g) return;
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    const Gdiplus::Color c = m_line->GetLineColor();
    // The line's own alpha is replaced by 255, so the feedback shows even for a transparent line.
    // Without a pen nothing is drawn.
    if (auto pen = StylePen(kDottedStyle, Gdiplus::Color(255, c.GetR(), c.GetG(), c.GetB()).GetValue(), 1.0f))
        g->DrawRectangle(pen.get(), BoxFigure::Normalized(m_rcBound));
}

void CDrawGrid::DrawShadow(Gdiplus::Graphics* g) {
    if (!g || m_shadow->GetShadowStyle() <= 0) return;
    const PointF offset(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform, offset);
}

RectF CDrawGrid::GetGuideBounds() const {
    // The null stands for the shadow matrix, which DrawTracker does not apply to its guides
    // either.
    return TransformRectBounds(BoxFigure::SquareGuideArea(BoxFigure::Normalized(m_rcBound)), nullptr, m_matTransform);
}

void CDrawGrid::DrawTracker(CDC* dc, int mode) {
    if (dc && dc->GetSafeHdc()) {
        // The GDI+ object lives only in this block, so it is gone before the base class draws on
        // the same device context. Without a usable context the guides are skipped, but the calls
        // below still run.
        Gdiplus::Graphics g(dc->GetSafeHdc());
        const auto state = g.BeginContainer();
        g.MultiplyTransform(&m_matTransform);
        const RectF r = BoxFigure::Normalized(m_rcBound);
        const Gdiplus::Color c = m_line->GetLineColor();
        auto falling = StylePen(kGuideStyle, Gdiplus::Color(kGuideAlpha, c.GetR(), c.GetG(), 0).GetValue(), kGuideWidth);
        auto square = StylePen(kGuideStyle, Gdiplus::Color(kGuideAlpha, 200, c.GetG(), c.GetB()).GetValue(), kGuideWidth);
        // Only whole units are compared: 40.2 x 40.9 counts as square, 39.9 x 40.1 does not.
        if (square && std::trunc(r.Width) == std::trunc(r.Height))
            g.DrawLine(square.get(), r.X, r.Y + r.Height, r.X + r.Width, r.Y);
        // The width is used for both directions, which keeps the line at 45 degrees. A 40 x 30 box
        // at the origin gives a line to (60, 60).
        if (falling && mode != 1 && mode != 3)
            g.DrawLine(falling.get(), r.X, r.Y, r.X + r.Width + kGuideReach, r.Y + r.Width + kGuideReach);
        g.EndContainer(state);
    }
    DrawBoundFrame(dc);
    CDrawObj::DrawTracker(dc, mode);
}

int CDrawGrid::GetNearestOutlinePoint(PointF& pt) const { return BoxFigure::NearestOnBoundSides(*this, pt); }
