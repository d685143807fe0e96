/*
 * Draws, hit tests and snaps to the ellipse inscribed in the bounds. RecalcPath stores that
 * ellipse as the cached path, and the other passes here build a new one from m_rcBound each time
 * they run. Hit testing brings the point into the figure's own frame, while the world bounds and
 * outline points carry the ellipse out through m_matTransform.
 */
#include "editor/shapes/closed/DrawEllipse.h"

#include <cmath>

#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/closed/BoxFigure.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace BoxFigure;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawEllipse>(CDrawEllipse::kKind);

constexpr const char* kDefaultRtf =
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\pard\\f0\\fs18 "
    "\\'b2\\'e2\\'ca\\'d4\\'bb\\'e6\\'d6\\'c6\\'ce\\'c4\\'b1\\'be\\par}";

}  // namespace

CDrawEllipse::CDrawEllipse(CDrawObj* owner) : CDrawShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_Ellipse";
    m_bPlaced = 0;
    m_text.Edit().SetRtfTextString(kDefaultRtf);
    m_text.Edit().SetTextString(kDefaultText);
}

CDrawEllipse::~CDrawEllipse() = default;

void CDrawEllipse::Serialize(CArchive& ar) { CDrawShape::Serialize(ar); }

CDrawObj* CDrawEllipse::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawEllipse>(owner, copyGuid);
    CopyShapeTo(*copy, copyGuid);
    return copy;
}

int CDrawEllipse::RecalcPath() {
    TakePath(EllipsePath(m_rcBound));
    return 1;
}

int CDrawEllipse::HitTest(const PointF& pt, int mode) const {
    if (mode != 0) return CDrawShape::HitTest(pt, mode);
    PointF p = pt;
    // A world matrix that cannot be inverted leaves no point to test, so the answer is no hit.
    if (!InverseTransformPoint(p)) return 0;
    RectF r = Normalized(m_rcBound);
    // The margin widens the ellipse itself: bounds of 100 x 40 with a handle size of 3 are tested
    // as an ellipse of 106 x 46.
    r.Inflate(m_fHandleSize, m_fHandleSize);
    return EllipsePath(r)->IsVisible(p) ? 1 : 0;
}

int CDrawEllipse::HitTestOutline(const PointF& pt, int /*mode*/) const {
    if (!OnOutline(*this, *EllipsePath(m_rcBound), pt)) return 0;
    // The nearest-point search moves the point it is given, so it works on a copy and the caller's
    // point stays put. Its result decides the hit once the stroke test has passed.
    PointF onOutline = pt;
    return GetNearestOutlinePoint(onOutline);
}

RectF CDrawEllipse::GetWorldBounds() const {
    std::unique_ptr<Gdiplus::GraphicsPath> path = EllipsePath(m_rcBound);
    path->Transform(&m_matTransform);
    RectF b;
    // No pen is passed, so the line width does not count towards the box.
    path->GetBounds(&b);
    return b;
}

int CDrawEllipse::GetVertexCount(int /*mode*/) const { return 4; }

PointF CDrawEllipse::GetVertex(int n, int /*mode*/) const { return SideMiddleVertex(*this, n); }

std::vector<PointF> CDrawEllipse::GetOutlinePoints() const {
    return FlatPoints(*EllipsePath(m_rcBound), m_matTransform, kPointsFlatness);
}

// Box handles 2, 4, 6 and 8 are the middles of the top, right, bottom and left sides, which
// GetVertex numbers 1 to 4.
int CDrawEllipse::HitTestVertex(PointF& pt) const { return SnapToHandles(*this, pt, {2, 4, 6, 8}, 1); }

int CDrawEllipse::GetNearestOutlinePoint(PointF& pt) const { return NearestOnInscribedEllipse(*this, pt); }

void CDrawEllipse::DrawHandleMarks(Gdiplus::Graphics* g) { DrawMarksAt(*this, g, {2, 4, 6, 8}, 1); }

void CDrawEllipse::DrawShadow(Gdiplus::Graphics* g) {
    if (m_shadow->GetShadowStyle() <= 0) return;
    DrawShadowPass(*this, g, EllipsePath(m_rcBound).get());
}

RectF CDrawEllipse::GetGuideBounds() const {
    // The shadow matrix is included because DrawOutlineOnly draws the guides under it as well. The
    // two must agree, or the area reported would not cover the guides drawn.
    return TransformRectBounds(SquareGuideArea(Normalized(GetPosition())), &m_matShadow, m_matTransform);
}

void CDrawEllipse::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    // Multiplying prepends by default, so points pass through the shadow matrix first and the
    // world matrix after it.
    g->MultiplyTransform(&m_matShadow);
    DrawPathPen(g, EllipsePath(m_rcBound).get());

    // The guides, in a container of their own inside the figure's frame.
    const auto state = g->BeginContainer();
    DrawSquareGuide(g, Normalized(GetPosition()), m_line->GetLineColor());
    g->EndContainer(state);
}
