/*
 * Draws a figure from one cached path in several passes, each working on a temporary copy that a
 * derived class can map or merge first. FramedPathCopy supplies the plain copy and PassPathCopy
 * builds on it, so overriding the former reaches every pass. Rebuilt paths enter through TakePath,
 * and copied figures share the cached path until one of them replaces its own.
 */
#include "editor/shapes/DrawShape.h"

#include <cmath>

#include "editor/shapes/ShapePasses.h"

using Gdiplus::GraphicsPath;

CDrawShape::CDrawShape(CDrawObj* owner) : CDrawObj(owner) {}

CDrawShape::~CDrawShape() = default;

// --- passes ----------------------------------------------------------------------------------------

std::unique_ptr<GraphicsPath> CDrawShape::FramedPathCopy() const {
    return m_pPath ? std::unique_ptr<GraphicsPath>(m_pPath->Clone()) : nullptr;
}

std::unique_ptr<GraphicsPath> CDrawShape::PassPathCopy() const { return FramedPathCopy(); }

void CDrawShape::Draw(Gdiplus::Graphics* g) {
    // Returning here skips the handle marks too, not only the fill, outline and text.
    if (!g || !m_pPath) return;
    {
        ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        std::unique_ptr<GraphicsPath> path = PassPathCopy();
        if (path) {
            FillPath(g, path.get(), m_fill);
            DrawOutline(g, path.get(), m_line);
            DrawText(g, path.get(), m_text);
        }
    }
    DrawHandleMarks(g);
}

void CDrawShape::DrawShadow(Gdiplus::Graphics* g) {
    // The path is tested through CastsShadow; an override that omits that test is still covered by
    // the null check on the copy.
    if (!g || m_shadow->GetShadowStyle() <= 0 || !CastsShadow()) return;
    const Gdiplus::PointF offset(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform, offset);
    if (std::unique_ptr<GraphicsPath> path = PassPathCopy()) DrawShadowFill(g, path.get(), m_shadow);
}

void CDrawShape::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    // GDI+ prepends by default, so points are sheared by m_matShadow first and then carried by the
    // world matrix.
    g->MultiplyTransform(&m_matShadow);
    if (std::unique_ptr<GraphicsPath> path = FramedPathCopy()) DrawPathPen(g, path.get());
}

std::unique_ptr<GraphicsPath> CDrawShape::GetTransformedPath() const {
    std::unique_ptr<GraphicsPath> path = FramedPathCopy();
    if (path) path->Transform(&m_matTransform);
    return path;
}

// --- point-list operations ---------------------------------------------------------------------------

int CDrawShape::AddPoint(Gdiplus::PointF /*pt*/) { return 0; }
void CDrawShape::MoveLastPoint(float /*x*/, float /*y*/) {}
int CDrawShape::DeleteLastPoint() { return 0; }
int CDrawShape::GetReservedIndex(int /*index*/) const { return -1; }
int CDrawShape::GetPointCount() const { return 0; }
int CDrawShape::CloseFigure() { return 0; }

// --- copying and loading ---------------------------------------------------------------------------

void CDrawShape::TakePath(std::unique_ptr<GraphicsPath> path) {
    // Fill mode is compared as well because equal points can fill differently. A null path skips
    // the comparison and clears the cached one.
    if (path && m_pPath && path->GetFillMode() == m_pPath->GetFillMode() && path->Types() == m_pPath->Types() &&
        path->Points() == m_pPath->Points())
        return;
    if (path) path->Compact();  // kept as long as the figure and its copies
    m_pPath = std::move(path);
}

void CDrawShape::CopyShapeTo(CDrawShape& copy, int copyGuid) const {
    CopyCommonTo(copy, copyGuid);
    copy.m_pPath = m_pPath;
}
