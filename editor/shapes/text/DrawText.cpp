/*
 * Measures and stacks the lines of a text box, stores them in its record, and paints them as
 * filled glyph outlines. RecalcLayout is the hub: it measures the lines, anchors them on the
 * current bounds and turns their union into the new bounds, so each layout starts from the result
 * of the one before. The font setters and loading end with that call, while painting only reads
 * the stored origins and sizes and draws no line when they do not match the strings in number. The
 * three shadow fills share one routine, which lets the base class reshape the box path and then
 * draws the lines through the transform recovered from it.
 */
#include "editor/shapes/text/DrawText.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/BoxHitTests.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/text/WideRecord.h"
#include "platform/Archive.h"
#include "platform/PlainText.h"
#include "platform/TextCodec.h"

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::PointF;
using Gdiplus::RectF;
using Gdiplus::SizeF;

namespace {

// Defined for its side effect: the initialiser enters the class with the factory under its kind
// number during static initialisation.
const bool registered = ObjectKindFactory::Register<CDrawText>(CDrawText::kKind);

constexpr const char16_t* kEmptyLineStandIn = u"Q";
constexpr float kNegativeFrameMargin = 10.0f;   // the bound frame of a negative extent reaches this far out
constexpr float kRotateHandleDistance = 2.5f;   // rotation handle above the top, in handle sizes

// Works on a copy, so m_rcBound keeps the sign of its extents, which DrawBoundFrame depends on.
RectF Normalized(RectF r) {
    NormalizeRectF(r);
    return r;
}

// Normalising first makes point 0 the top-left corner whichever way the bounds run;
// MatrixOfReshape relies on that when it pairs points with corners.
std::unique_ptr<GraphicsPath> RectPath(const RectF& r) {
    auto path = std::make_unique<GraphicsPath>();
    path->AddRectangle(Normalized(r));
    return path;
}

// The matrix that carried the box rectangle 'r' onto the first, second and fourth points of 'path'
// (a rectangle path as AddRectangle lays it out: top left, top right, bottom right, bottom left);
// the identity when 'r' has no area or the path is no rectangle.
Matrix MatrixOfReshape(const RectF& r, const GraphicsPath& path) {
    if (!(r.Width > 0 && r.Height > 0) || path.GetPointCount() != 4) return Matrix();
    PointF pts[4];
    path.GetPathPoints(pts, 4);
    // Three corners fix an affine map, so the bottom-right point is left out. Example: the box (0,
    // 0, 100, 50) reshaped to (10, 0), (110, 0), (85, 50), (-15, 50) gives x' = x - 0.5y + 10 and
    // y' = y.
    const PointF dst[3] = {pts[0], pts[1], pts[3]};
    return Matrix(r, dst);
}

}  // namespace

CDrawText::CDrawText(CDrawObj* owner) : CDrawObj(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_Text";
    m_nAlign = 2;
    m_line.Edit().SetLineStyle(0);
}

CDrawText::~CDrawText() = default;

// The three vectors empty together, so HasLayout still holds, with length 0.
void CDrawText::ClearLines() {
    m_arrLines.clear();
    m_pLineOrigins.clear();
    m_pLineSizes.clear();
}

// --- record -----------------------------------------------------------------------------------------

void CDrawText::Serialize(CArchive& ar) {
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        // Origins and sizes are not written; loading computes them again from the lines.
        ar << int32_t(m_nAlign) << int32_t(m_arrLines.size());
        for (const std::u16string& line : m_arrLines) WideRecord::Write(ar, line);
        return;
    }
    int32_t align = 0, count = 0;
    ar >> align >> count;
    // The sign is tested before the cast below, which would turn -1 into a huge unsigned count.
    if (count < 0) throw CArchiveException(CArchiveException::badFormat, "negative line count");
    ar.CheckCount(uint64_t(count), 1);  // every line takes at least its length byte
    // The alignment has to be in place before RecalcLayout, since GetLineOrigin reads it. If a
    // later Read throws, the lines read so far have no origins, and HasLayout keeps DrawLinesAll
    // from indexing them.
    m_nAlign = align;
    ClearLines();
    m_arrLines.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) m_arrLines.push_back(WideRecord::Read(ar));
    RecalcLayout();
}

CDrawObj* CDrawText::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawText>(owner, copyGuid);
    CopyCommonTo(*copy, copyGuid);
    // Copying the layout results keeps the lines exactly where the source has them; a new layout
    // would truncate the origins again.
    copy->m_arrLines = m_arrLines;
    copy->m_pLineOrigins = m_pLineOrigins;
    copy->m_pLineSizes = m_pLineSizes;
    copy->m_nAlign = m_nAlign;
    return copy;
}

// --- layout -----------------------------------------------------------------------------------------

TextMeasure::Font CDrawText::GetLineFont() const {
    TextMeasure::Font font;
    font.face = m_text->GetFontName();
    font.points = m_text->GetTextFontSize();
    // The bits are those of the GDI+ FontStyle and are combined by OR: bold with underline gives
    // 5, and the bold-italic flag sets both low bits whatever the two single flags say.
    if (m_text->GetTextBold()) font.style |= 1;
    if (m_text->GetTextItalic()) font.style |= 2;
    if (m_text->GetTextBoldItalic()) font.style |= 3;
    if (m_text->GetTextUnderLine()) font.style |= 4;
    if (m_text->GetTextStrikeout()) font.style |= 8;
    return font;
}

SizeF CDrawText::MeasureLine(std::u16string line) const {
    // The parameter is a copy, so the stored line stays empty and DrawLines still skips it.
    if (line.empty()) line = kEmptyLineStandIn;
    return TextMeasure::Measure(line, GetLineFont());
}

PointF CDrawText::GetLineOrigin(float w, float h, float above) const {
    const RectF b = Normalized(m_rcBound);
    const float y = std::trunc(b.Y + above);
    float x = b.X;
    if (m_nAlign == 2) x = std::trunc(b.X + 0.5f * b.Width - w / 2);
    else if (m_nAlign == 3) x = std::trunc(b.X + b.Width - w);
    (void)h;
    return PointF(x, y);
}

void CDrawText::RecalcLayout() {
    const size_t n = m_arrLines.size();
    std::vector<SizeF> sizes(n);
    std::vector<PointF> origins(n);
    for (size_t i = 0; i < n; ++i) sizes[i] = MeasureLine(m_arrLines[i]);
    // Every origin from the bounds as they were before this layout; each line below the ones above.
    float above = 0;
    RectF box(0, 0, 0, 0);
    for (size_t i = 0; i < n; ++i) {
        origins[i] = GetLineOrigin(sizes[i].Width, sizes[i].Height, above);
        // The sum keeps its fractions and only each origin is truncated, so the error does not
        // grow down the box: from top 0, heights of 18.6 give tops at 0, 18 and 37.
        above += sizes[i].Height;
        const RectF line(origins[i].X, origins[i].Y, sizes[i].Width, sizes[i].Height);
        // The first line seeds the box; a union with the initial zero rectangle would stretch the
        // bounds to the coordinate origin.
        if (i == 0) box = line;
        else RectF::Union(box, box, line);
    }
    // Both vectors are complete before they replace the members, so an exception while measuring
    // leaves the previous origins, sizes and bounds in place.
    m_pLineSizes = std::move(sizes);
    m_pLineOrigins = std::move(origins);
    SetBoundRect(Normalized(box));
    m_bPlaced = 1;
}

// A font change makes the stored sizes stale, so this setter and the two below must end with a
// layout.
void CDrawText::SetTextFontSize(int size) {
    m_text.Edit().SetTextFontSize(size);
    RecalcLayout();
}

void CDrawText::SetFontName(const std::string& name) {
    m_text.Edit().SetFontName(name);
    RecalcLayout();
}

void CDrawText::SetText(TextStruct text) {
    m_text = text;
    RecalcLayout();
}

// --- geometry ---------------------------------------------------------------------------------------

void CDrawText::SetBoundRect(const RectF& rc) {
    // The line origins are not touched here: RecalcLayout has set them before it calls, and MoveBy
    // shifts them itself.
    CDrawObj::SetBoundRect(rc);
    m_bPlaced = 1;
    const RectF& r = m_rcReference;
    // For a reference rectangle (100, 50, 80, 20) and a handle size of 8, the centre is (140, 60)
    // and the handle (140, 30).
    m_ptRotateCenter = PointF(r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f);
    m_ptRotateHandle = PointF(r.X + r.Width * 0.5f, r.Y - kRotateHandleDistance * m_fHandleSize);
}

int CDrawText::MoveTo(const RectF& /*rc*/) { return 1; }

void CDrawText::MoveBy(double dx, double dy) {
    const PointF before(m_rcBound.X, m_rcBound.Y);
    CDrawObj::MoveBy(dx, dy);
    // The lines follow the distance the bounds really moved, read off before and after, so
    // rounding in the base class cannot part them from the box.
    const float mx = m_rcBound.X - before.X, my = m_rcBound.Y - before.Y;
    for (PointF& o : m_pLineOrigins) {
        o.X += mx;
        o.Y += my;
    }
}

int CDrawText::IntersectsRect(const RectF& rc) const {
    const RectF r = Normalized(rc), b = Normalized(m_rcBound);
    // Full containment is required, and touching edges count: bounds (10, 10, 20, 20) pass for an
    // equal rectangle but fail for one that starts at X 11.
    return b.X >= r.X && b.Y >= r.Y && b.X + b.Width <= r.X + r.Width && b.Y + b.Height <= r.Y + r.Height ? 1 : 0;
}

int CDrawText::HitTest(const PointF& pt, int mode) const { return BoxHitTests::HitTest(*this, pt, mode); }

int CDrawText::HitTestVertex(PointF& pt) const { return BoxHitTests::HitTestVertex(*this, pt); }

int CDrawText::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    return ForwardSetPropertyValue(name, value);
}

// --- drawing ----------------------------------------------------------------------------------------

void CDrawText::DrawLinesAll(Gdiplus::Graphics* g) {
    // Lines added without origins and sizes are not drawn, because the loop indexes all three
    // vectors with one counter.
    if (!HasLayout()) return;
    for (size_t i = 0; i < m_arrLines.size(); ++i) {
        GraphicsPath linePath;
        linePath.AddRectangle(Normalized(RectF(m_pLineOrigins[i].X, m_pLineOrigins[i].Y, m_pLineSizes[i].Width,
                                               m_pLineSizes[i].Height)));
        DrawLines(g, &linePath, m_text, m_arrLines[i]);
    }
}

void CDrawText::Draw(Gdiplus::Graphics* g) {
    if (!g) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    auto box = RectPath(m_rcBound);
    // The order matters: the fill would cover the letters if it came later, and the frame goes on
    // top of both.
    FillPath(g, box.get(), m_fill);
    DrawLinesAll(g);
    DrawOutline(g, box.get(), m_line);
}

void CDrawText::DrawLines(Gdiplus::Graphics* g, GraphicsPath* linePath, TextStruct t, std::u16string line) {
    if (!g || !linePath || line.empty()) return;
    const auto state = g->BeginContainer();
    g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    RectF r;
    linePath->GetBounds(&r);
    NormalizeRectF(r);
    // Without a brush only the drawing is skipped; there is no early return, because the container
    // opened above must still be ended.
    if (std::unique_ptr<Gdiplus::Brush> brush = CreateLetterBrush(t, r)) {
        const TextMeasure::Font f = GetLineFont();
        const PlainText::FontSpec font{f.face, static_cast<float>(f.points), f.style};
        PlainText::LayoutFormat format;
        RectF at(r.X, r.Y, 0, 0);
        if (m_text->GetTextUpRight()) {
            // Vertical writing runs downwards through the middle of the line's rectangle.
            format.vertical = true;
            // For a rectangle at X 0, 100 wide and 20 high, the anchor is 0.5 * 120 = 60: the
            // middle at 50 plus half the line height.
            at = RectF(r.X + 0.5f * (r.Width + r.Height), r.Y, 0, 0);
        }
        // The line's rectangle is the measured box of this very text, so the text is laid out in it
        // from its left edge, unwrapped, whatever the record's alignment.
        GraphicsPath letters(Gdiplus::FillModeWinding);
        PlainText::AddStringToPath(letters, TextCodec::Utf16ToUtf8(line), font, at, format);
        // Letters are smoothed whatever m_nSmoothingMode says; ending the container undoes the
        // setting.
        g->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        g->FillPath(brush.get(), &letters);
    }
    g->EndContainer(state);
}

void CDrawText::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    // MultiplyTransform prepends by default, so points pass through m_matShadow first and the
    // world matrix after it.
    g->MultiplyTransform(&m_matShadow);
    DrawLinesAll(g);
    auto box = RectPath(m_rcBound);
    DrawOutline(g, box.get(), m_line);
}

void CDrawText::DrawShadow(Gdiplus::Graphics* g) {
    if (!g || m_shadow->GetShadowStyle() <= 0) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform,
                                  PointF(m_shadow->GetXOffsert(), m_shadow->GetYOffsert()));
    auto box = RectPath(m_rcBound);
    DrawShadowFill(g, box.get(), m_shadow);
}

void CDrawText::DrawShadowLines(Gdiplus::Graphics* g, const Matrix& matrix) {
    if (!g) return;
    const auto state = g->BeginContainer();
    g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    g->MultiplyTransform(&matrix);
    DrawLinesAll(g);
    g->EndContainer(state);
}

// Each shadow fill reshapes the box path as the figures' shadow does; the lines follow the box under
// the same transform, which is read back from the reshaped rectangle.
void CDrawText::ShadowWithLines(Gdiplus::Graphics* g, GraphicsPath* path, const ShadowStruct& shadow, int source) {
    if (!g || !path || shadow.GetShadowStyle() <= 0) return;
    // The bounds are taken now because the base fill reshapes the path in place.
    RectF before;
    path->GetBounds(&before);
    switch (source) {
    // The qualified calls are essential: an unqualified one would reach this class's override,
    // which leads straight back here without end.
    case 0: CDrawObj::DrawShadowBrush(g, path, shadow); break;
    case 1: CDrawObj::DrawShadowTexture(g, path, shadow); break;
    default: CDrawObj::DrawShadowCustom(g, path, shadow); break;
    }
    DrawShadowLines(g, MatrixOfReshape(before, *path));
}

void CDrawText::DrawShadowBrush(Gdiplus::Graphics* g, GraphicsPath* path, const ShadowStruct& shadow) {
    ShadowWithLines(g, path, shadow, 0);
}

void CDrawText::DrawShadowTexture(Gdiplus::Graphics* g, GraphicsPath* path, const ShadowStruct& shadow) {
    ShadowWithLines(g, path, shadow, 1);
}

void CDrawText::DrawShadowCustom(Gdiplus::Graphics* g, GraphicsPath* path, const ShadowStruct& shadow) {
    ShadowWithLines(g, path, shadow, 2);
}

void CDrawText::DrawBoundFrame(CDC* dc) {
    if (!dc || !dc->GetSafeHdc()) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.MultiplyTransform(&m_matTransform);
    RectF rc = m_rcBound;
    // The widening must precede NormalizeRectF, which erases the sign. X 100 with width -40
    // becomes X 110 with width -60, and is then normalised to 50 through 110.
    if (rc.Width < 0) {
        rc.X += kNegativeFrameMargin;
        rc.Width -= 2 * kNegativeFrameMargin;
    }
    if (rc.Height < 0) {
        rc.Y += kNegativeFrameMargin;
        rc.Height -= 2 * kNegativeFrameMargin;
    }
    NormalizeRectF(rc);
    if (auto pen = ShapePasses::StylePen(ShapePasses::kDottedStyle, ShapePasses::kFrameGreen, 0))
        g.DrawRectangle(pen.get(), rc);
    g.EndContainer(state);
}
