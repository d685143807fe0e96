/*
 * Builds a glyph outline from a short string and draws, shadows and hit-tests it. RecalcPath, or
 * SetRectFromGlyph with a ready path, supplies the outline in the frame of the reference
 * rectangle. The passes never change that stored path: MappedGlyph stretches a copy onto the
 * current bounds, and the world matrix is applied after that. Hit tests and snapping work from the
 * bounds and the ellipse in them, so they answer even while no glyph path exists.
 */
#include "editor/shapes/text/DrawChar.h"

#include <cmath>

#include "controls/CharCodeMap.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/BoxHitTests.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/closed/BoxFigure.h"
#include "editor/shapes/text/WideRecord.h"
#include "platform/Archive.h"
#include "platform/PlainText.h"
#include "platform/TextCodec.h"

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace BoxFigure;

namespace {

// Nothing here reads the value; initialising it is what enters the class in the factory under its
// kind.
const bool registered = ObjectKindFactory::Register<CDrawChar>(CDrawChar::kKind);

constexpr float kRotateHandleRise = 15.0f;     // the rotation handle above the top of the glyph box
constexpr float kPointsPerUnit = 72.0f / 96.0f;  // a drawing unit is one pixel at 96 dots per inch
constexpr float kLayoutWidth = 13000.0f;       // the box the string is measured in
constexpr float kLayoutHeight = 130000.0f;

}  // namespace

CDrawChar::CDrawChar(CDrawObj* owner) : CDrawObj(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
}

CDrawChar::~CDrawChar() = default;

// The string is measured at the full size but laid out at three quarters of it: size 24 is
// measured at 24 and outlined at 24 x 0.75 = 18. Both calls must use the mapped text and the
// substituted face, or the box would not belong to the glyphs.
std::unique_ptr<GraphicsPath> CDrawChar::BuildGlyphPath(const std::u16string& s, const std::string& face, int size) {
    auto path = std::make_unique<GraphicsPath>();
    if (s.empty()) return path;
    // A symbol font shows its codes through its symbol map or an installed substitute.
    std::string utf8, drawFace;
    CharCodeMap::MapSymbolString(s, face, utf8, drawFace);
    // Measured at the size in points, as the screen shows it; the box's whole-unit extent.
    const Gdiplus::SizeF measured = PlainText::MeasureString(utf8, PlainText::FontSpec{drawFace, float(size), 0}, kLayoutWidth);
    // Capped at the layout limits first, then rounded up, so a measured width of 20.3 gives a box
    // 21 wide and never one narrower than the measured text.
    const RectF box(0, 0, std::ceil(std::fmin(measured.Width, kLayoutWidth)),
                    std::ceil(std::fmin(measured.Height, kLayoutHeight)));
    // Laid out with the size as an em size in drawing units.
    PlainText::LayoutFormat format;
    format.lineLimit = true;
    PlainText::AddStringToPath(*path, utf8, PlainText::FontSpec{drawFace, float(size) * kPointsPerUnit, 0}, box, format);
    return path;
}

// --- record -----------------------------------------------------------------------------------------

void CDrawChar::Serialize(CArchive& ar) {
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        WideRecord::Write(ar, m_strSymbol);
        return;
    }
    m_strSymbol = WideRecord::Read(ar);
    m_bPlaced = 0;
}

CDrawObj* CDrawChar::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawChar>(owner, copyGuid);
    CopyCommonTo(*copy, copyGuid);
    // Flag and path travel together: a copy marked placed but without its path would never get
    // one, because RecalcPath returns early on the flag.
    copy->m_bPlaced = m_bPlaced;
    if (m_pGlyphPath) copy->m_pGlyphPath = std::make_unique<GraphicsPath>(*m_pGlyphPath);
    copy->m_strSymbol = m_strSymbol;
    return copy;
}

// --- glyph --------------------------------------------------------------------------------------------

int CDrawChar::RecalcPath() {
    // A new string or font therefore shows only after the flag has been cleared and this has run
    // again.
    if (m_bPlaced) return 1;
    // Only the path is replaced. The reference rectangle and the bounds stay, so the new outline
    // is stretched by the mapping already in force.
    m_pGlyphPath = BuildGlyphPath(m_strSymbol, m_text->GetFontName(), m_text->GetTextFontSize());
    m_bPlaced = 1;
    return 1;
}

// SetBoundRect has to come before the rotation points, which are read from the rectangles it sets.
// A path with bounds (10, 20, 40, 60) gives the centre (30, 50) and the handle (30, 5).
void CDrawChar::SetRectFromGlyph(const GraphicsPath& path) {
    m_pGlyphPath = std::make_unique<GraphicsPath>(path);
    RectF b;
    m_pGlyphPath->GetBounds(&b);
    CDrawObj::SetBoundRect(b);
    const RectF& r = m_rcReference;
    m_ptRotateCenter = PointF(r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f);
    m_ptRotateHandle = PointF(m_ptRotateCenter.X, m_rcBound.Y - kRotateHandleRise);
    m_bPlaced = 1;
}

// With the reference (0, 0, 20, 40) and bounds (100, 50, 40, 40) x is doubled and y kept, so the
// path point (10, 10) lands on (120, 60).
Matrix CDrawChar::GlyphMapping() const { return ShapePasses::FrameMapping(m_rcReference, m_rcBound); }

std::unique_ptr<GraphicsPath> CDrawChar::MappedGlyph() const {
    if (!m_pGlyphPath) return nullptr;
    // Transform changes a path in place, so it must work on a copy; otherwise every pass would
    // stretch the stored glyph once more.
    auto path = std::make_unique<GraphicsPath>(*m_pGlyphPath);
    const Matrix m = GlyphMapping();
    path->Transform(&m);
    return path;
}

std::unique_ptr<GraphicsPath> CDrawChar::GetTransformedPath() const {
    // Stretched onto the bounds first, as drawn, then into the world.
    auto path = MappedGlyph();
    if (path) path->Transform(&m_matTransform);
    return path;
}

std::vector<PointF> CDrawChar::GetOutlinePoints() const {
    auto path = MappedGlyph();
    if (!path) return {};
    return FlatPoints(*path, m_matTransform, kPointsFlatness);
}

// --- hit tests and vertices ---------------------------------------------------------------------------

int CDrawChar::HitTest(const PointF& pt, int mode) const { return BoxHitTests::HitTest(*this, pt, mode); }

int CDrawChar::HitTestOutline(const PointF& pt, int /*mode*/) const {
    // The cheaper question comes first: a point off the stroked ellipse is refused before any
    // nearest point is sought. The search writes to its argument, hence the local copy of the
    // point.
    if (!OnOutline(*this, *EllipsePath(m_rcBound), pt)) return 0;
    PointF onOutline = pt;
    return GetNearestOutlinePoint(onOutline) ? 1 : 0;
}

int CDrawChar::GetVertexCount(int /*mode*/) const { return 4; }

PointF CDrawChar::GetVertex(int n, int /*mode*/) const { return SideMiddleVertex(*this, n); }

int CDrawChar::HitTestVertex(PointF& pt) const { return SnapToHandles(*this, pt, {2, 4, 6, 8}, 2); }

int CDrawChar::GetNearestOutlinePoint(PointF& pt) const { return NearestOnInscribedEllipse(*this, pt); }

void CDrawChar::DrawHandleMarks(Gdiplus::Graphics* g) { DrawMarksAt(*this, g, {2, 4, 6, 8}, 2); }

// --- drawing ----------------------------------------------------------------------------------------

void CDrawChar::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pGlyphPath) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    auto path = MappedGlyph();
    FillPath(g, path.get(), m_fill);
    DrawOutline(g, path.get(), m_line);
    GraphicsPath box;
    // The text goes into the normalised bounds, so a negative width or height does not reach its
    // layout. It is drawn last and lies over the glyph.
    box.AddRectangle(Normalized(m_rcBound));
    DrawText(g, &box, m_text);
}

void CDrawChar::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g || !m_pGlyphPath) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    // GDI+ prepends by default, so the path passes through the shadow matrix first and the world
    // matrix second.
    g->MultiplyTransform(&m_matShadow);
    auto path = MappedGlyph();
    DrawPathPen(g, path.get());
}

void CDrawChar::DrawShadow(Gdiplus::Graphics* g) {
    if (!g || !m_pGlyphPath || m_shadow->GetShadowStyle() <= 0) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform,
                                  PointF(m_shadow->GetXOffsert(), m_shadow->GetYOffsert()));
    auto path = MappedGlyph();
    DrawShadowFill(g, path.get(), m_shadow);
}
