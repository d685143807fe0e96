/*
 * Lays a string along a spline through the user's points, draws it with optional depth effects,
 * and lets handles reshape the curve or turn the effect's direction. RecalcPath builds the guide
 * from the point list, then the text from the guide, then the frames. Both paths stay in the
 * m_rcReference frame, and drawing and hit testing map copies onto m_rcBound before the world
 * matrix applies. Node drags go the opposite way, from world to bounds to reference, and end in
 * RecalcBounds, which leaves the text path as it was. Until RecalcPath has produced both paths,
 * Draw returns without painting.
 */
#include "editor/shapes/text/DrawPathText.h"

#include <algorithm>
#include <cmath>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/lines/LineFrames.h"
#include "editor/shapes/text/TextOnPath.h"
#include "geometry/Vuvuva2D.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::Matrix;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// The initializer runs for its side effect while static objects are set up; the bool itself
// carries no information.
const bool registered = ObjectKindFactory::Register<CDrawPathText>(CDrawPathText::kKind);

constexpr float kHandleDistance = 20.0f;   // rotation and projection handles from the centre
// The reach grows with the depth: at depth 4 a diagonal's handle is 20 units out, as far as an
// axis handle.
constexpr float kDiagonalReach = 5.0f;     // a diagonal's handle lies this many depths from the centre
constexpr int kCopiesPerUnit = 5;          // "印模" copies per unit of depth
// Derived from the copy count so that the two agree: 5 copies per unit are 0.2 units apart.
constexpr float kCopyStep = 1.0f / kCopiesPerUnit;
constexpr float kNearestFlatness = 0.05f;

// Angles of the named directions, clockwise from straight up. The lower diagonals shift the way they
// are named: "左下" down and to the left, "右下" down and to the right.
constexpr double kDirectionAngles[8] = {0.0, kPi, -kPi / 2, kPi / 2, -kPi / 4, kPi / 4, -3 * kPi / 4, 3 * kPi / 4};

// These numbers are stored in the record as the 3-D style, so renumbering them would change how
// saved objects look.
enum Style3D { kShadow = 0, kImpression = 1, kEmboss = 2, kEngrave = 3 };

// No pen is passed to GetBounds, so the line width does not count in the result.
RectF Bounds(const GraphicsPath& p) {
    RectF b;
    p.GetBounds(&b);
    NormalizeRectF(b);
    return b;
}

// Works on a copy because Transform changes a path in place and callers reuse the source for
// further shifts.
std::unique_ptr<GraphicsPath> Translated(const GraphicsPath& p, float dx, float dy) {
    auto copy = std::make_unique<GraphicsPath>(p);
    Matrix m;
    m.Translate(dx, dy);
    copy->Transform(&m);
    return copy;
}

}  // namespace

CDrawPathText::CDrawPathText(CDrawObj* owner) : CDrawVertexChain(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_PathText";
    m_text.Edit().SetTextFontSize(kDefaultFontSize);
    m_text.Edit().SetTextString(kDefaultText);
    // The font is initialized from the text record, so size and string have to be set before this
    // call.
    TextOnPath::InitFont(m_logFont.Edit(), m_text);
}

CDrawPathText::~CDrawPathText() = default;

// --- record -----------------------------------------------------------------------------------------

void CDrawPathText::Serialize(CArchive& ar) {
    // Calls the CDrawShape version and passes over the direct base CDrawVertexChain; the point
    // list follows separately through ExchangeContour.
    CDrawShape::Serialize(ar);
    ExchangeContour(ar);
    // Only a loaded point list is checked, and that happens before the rest of the record is read.
    if (ar.IsLoading()) GeometryLimits::Require(GeometryLimits::InRange(m_contour), "text along a curve: a point");
    // The same calls serve loading and storing, so their order and types are the file format. The
    // two paths are not written, so a loaded object needs RecalcPath before it can be drawn.
    TextOnPath::ExchangeInt(ar, m_bMarkerLine);
    TextOnPath::ExchangeInt(ar, m_bOutline);
    TextOnPath::ExchangeInt(ar, m_bUpright);
    TextOnPath::ExchangeInRange(ar, m_fGlyphRotation);
    TextOnPath::ExchangeInRange(ar, m_fSpacing);
    TextOnPath::ExchangeInRange(ar, m_dProjectionAngle);
    TextOnPath::ExchangeInt(ar, m_nProjection);
    TextOnPath::ExchangeInRange(ar, m_ptProjectionHandle.X);
    TextOnPath::ExchangeInRange(ar, m_ptProjectionHandle.Y);
    TextOnPath::Exchange3D(ar, *this);
}

CDrawObj* CDrawPathText::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawPathText>(owner, copyGuid);
    // The common state, the three matrices and the layout rectangle included.
    CopyCommonTo(*copy, copyGuid);
    copy->m_contour = m_contour;
    copy->m_bClosed = m_bClosed;
    // The paths are owned through unique_ptr, so the copy gets its own. A path not built yet stays
    // null in the copy.
    if (m_pGuidePath) copy->m_pGuidePath = std::make_unique<GraphicsPath>(*m_pGuidePath);
    if (m_pTextPath) copy->m_pTextPath = std::make_unique<GraphicsPath>(*m_pTextPath);
    TextOnPath::CopyTextSettings(*this, *copy);
    copy->m_bUpright = m_bUpright;
    copy->m_fGlyphRotation = m_fGlyphRotation;
    copy->m_fSpacing = m_fSpacing;
    copy->m_bMarkerLine = m_bMarkerLine;
    copy->m_nProjection = m_nProjection;
    copy->m_dProjectionAngle = m_dProjectionAngle;
    copy->m_ptProjectionHandle = m_ptProjectionHandle;
    return copy;
}

// --- layout -----------------------------------------------------------------------------------------

int CDrawPathText::RecalcPath() {
    // Without points the old paths and frames stay as they are.
    if (m_contour->GetPointCount() == 0) return 0;
    m_pGuidePath = LineFrames::Spline(m_contour, m_fTension);
    TextOnPath::RefreshFont(m_logFont, m_text);
    // The merge comes before the layout, so with the outline setting on the glyphs follow the
    // merged contour and not the raw spline.
    if (m_bOutline) m_pGuidePath->WindingModeOutline(nullptr, TextOnPath::kOutlineFlatness);
    m_pTextPath = TextOnPath::Layout(*m_pGuidePath, *m_logFont,
                                     {m_bUpright, m_fGlyphRotation, m_fSpacing, m_bMarkerLine}, GetText());
    RectF r = Bounds(*m_pGuidePath);
    // An empty text path must stay out of the union. Its bounds are a zero rectangle at the
    // origin, so a guide spanning 100 to 200 would otherwise give a box spanning 0 to 200.
    if (m_pTextPath->GetPointCount() > 0) RectF::Union(r, r, Bounds(*m_pTextPath));
    LineFrames::LayOut(*this, LineFrames::Thicken(r), true, false);
    return 0;
}

// Replaces the guide and the frames during a drag. The outline merge of RecalcPath is left out
// here, and Draw applies it to its own copy.
void CDrawPathText::RecalcBounds() {
    if (m_contour->GetPointCount() == 0) return;
    m_pGuidePath = LineFrames::Spline(m_contour, m_fTension);
    LineFrames::LayOut(*this, LineFrames::PathBounds(*m_pGuidePath), true, false);
}

int CDrawPathText::DeleteLastPoint() {
    // The handles are placed from the reference frame as it stands before the last point goes, so
    // a layout must have set that frame. For a reference at (100, 50) sized 200 by 80 the centre
    // is (200, 90), the rotation handle (200, 70) and the projection handle (200, 110). This
    // function itself rebuilds neither path.
    const RectF& r = m_rcReference;
    const PointF c(r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f);
    m_ptRotateCenter = c;
    m_ptRotateHandle = PointF(c.X, c.Y - kHandleDistance);
    m_ptProjectionHandle = PointF(c.X, c.Y + kHandleDistance);
    return m_contour.Edit().DelEndPoint();
}

std::unique_ptr<GraphicsPath> CDrawPathText::Mapped(const GraphicsPath& path) const {
    auto copy = std::make_unique<GraphicsPath>(path);
    // Transforming a copy keeps the stored path in the reference frame; mapping the stored one
    // would add the scale again at every draw.
    const Matrix m = FrameMatrix();
    copy->Transform(&m);
    return copy;
}

std::unique_ptr<GraphicsPath> CDrawPathText::DrawnText() const {
    if (!m_pTextPath) return nullptr;
    auto text = Mapped(*m_pTextPath);
    // Merging after the mapping applies the flatness at the size of the bounds, not at that of the
    // reference frame.
    if (m_bOutline) text->WindingModeOutline(nullptr, TextOnPath::kOutlineFlatness);
    return text;
}

// --- handles ------------------------------------------------------------------------------------------

int CDrawPathText::GetHandleCount(int mode) const {
    // In node editing a curve of 4 vertices has 5 handles, the projection handle being the last.
    return IsBoxMode(mode) ? CDrawObj::GetHandleCount(mode) : GetChainCount() + 1;
}

PointF CDrawPathText::GetHandle(int n, int mode) const {
    if (IsBoxMode(mode)) return CDrawObj::GetHandle(n, mode);
    if (n != GetChainCount() + 1) return GetChainVertex(n);
    // Reference to bounds to world, the exact reverse of the steps in MoveHandleTo.
    PointF p = MapPointBetweenRects(m_ptProjectionHandle, m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

int CDrawPathText::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (IsBoxMode(mode)) return CDrawObj::MoveHandleTo(n, pt, mode);
    PointF p = pt;
    // A world matrix that cannot be inverted ends the drag here with nothing changed. The answer
    // is 0 on success too, so it does not tell the two apart.
    if (!InverseTransformPoint(p)) return 0;
    p = MapPointBetweenRects(p, m_rcBound, m_rcReference);
    // Any number past the vertices counts as the projection handle, so MoveChainVertex is not
    // called with an index above the chain count.
    if (n >= GetChainCount() + 1) {
        // The projection handle turns the direction by the angle it swept about the rotation centre,
        // both measured in the reference frame.
        const PointF old = m_ptProjectionHandle;
        m_ptProjectionHandle = p;
        const PointF c = m_ptRotateCenter;
        // Adding the swept angle, not the absolute one, keeps the direction from jumping when the
        // handle does not lie exactly along it, as after DeleteLastPoint, which puts the handle
        // below the centre whatever the angle.
        const double delta = RazevoVari::Vuvuva2D(p.X - c.X, p.Y - c.Y).GetAngle() -
                             RazevoVari::Vuvuva2D(old.X - c.X, old.Y - c.Y).GetAngle();
        m_dProjectionAngle += delta;
        // Brings the sum back into -pi to pi with a single turn: 3.0 plus a sweep of 0.5 is 3.5,
        // which becomes about -2.78.
        if (m_dProjectionAngle < -kPi) m_dProjectionAngle += kTwoPi;
        if (m_dProjectionAngle > kPi) m_dProjectionAngle -= kTwoPi;
    } else {
        MoveChainVertex(n, p);
    }
    RecalcBounds();
    return 0;
}

// Modifier keys have no effect on this shape, the box handles included.
int CDrawPathText::MoveHandleToWithKeys(int n, const PointF& pt, int mode, unsigned /*keys*/) {
    return MoveHandleTo(n, pt, mode);
}

void CDrawPathText::DrawTracker(CDC* dc, int mode) {
    DrawBoundFrame(dc);
    if (!dc || !dc->GetSafeHdc()) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    auto outline = ShapePasses::StylePen(ShapePasses::kSolidStyle, ShapePasses::kHandleOutline, 0);
    Gdiplus::SolidBrush gold{Gdiplus::Color(ShapePasses::kCentreGold)};
    Gdiplus::SolidBrush orange{Gdiplus::Color(ShapePasses::kRotateOrange)};
    Gdiplus::SolidBrush green{Gdiplus::Color(ShapePasses::kFrameGreen)};
    const int count = GetHandleCount(mode);
    for (int i = 1; i <= count; ++i) {
        const RectF rc = GetHandleRect(i, mode);
        const bool round = IsBoxMode(mode) && (i == 9 || i == 10);
        Gdiplus::SolidBrush* brush = &green;
        // Gold marks handle 9 in the box modes and the projection handle, numbered last, in node
        // editing.
        if (IsBoxMode(mode) ? i == 9 : i == count) brush = &gold;
        else if (IsBoxMode(mode) && i == 10) brush = &orange;
        if (round) {
            g.FillEllipse(brush, rc);
            if (outline) g.DrawEllipse(outline.get(), rc);
        } else {
            g.FillRectangle(brush, rc);
            if (outline) g.DrawRectangle(outline.get(), rc);
        }
    }
    g.EndContainer(state);
}

// --- hit tests ------------------------------------------------------------------------------------------

int CDrawPathText::HitTest(const PointF& pt, int mode) const {
    if (mode != 0) {
        // Where handles overlap, the lowest number wins.
        for (int n = 1; n <= GetHandleCount(mode); ++n)
            if (GetHandleRect(n, mode).Contains(pt)) return n;
        return 0;
    }
    if (!m_pTextPath) return 0;
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    // The pen is centred on the outline, so half its width counts on each side: line width 2 and
    // pick distance 6 give a pen of 5 and a reach of 2.5. The point was taken back through the
    // world matrix, so the reach is in object units. The inside of a thick glyph is not a hit.
    const Gdiplus::Pen pen(Gdiplus::Color(ShapePasses::kHandleOutline),
                           m_line->GetLineWidth() + 0.5f * m_fPickDistance);
    return Mapped(*m_pTextPath)->IsOutlineVisible(p, &pen) ? 1 : 0;
}

int CDrawPathText::GetNearestOutlinePoint(PointF& pt) const {
    if (!m_pGuidePath) return 0;
    auto guide = Mapped(*m_pGuidePath);
    // Flatten also applies the world matrix, which puts the guide's points in the same space as
    // pt.
    guide->Flatten(&m_matTransform, kNearestFlatness);
    return LineFrames::SnapNearest(guide->Points(), pt);
}

// --- properties -----------------------------------------------------------------------------------------

double CDrawPathText::DirectionAngle(int code) { return code >= 0 && code < 8 ? kDirectionAngles[code] : 0.0; }

void CDrawPathText::SetProjection(const std::string& text) {
    // A name not in the table leaves the iterator at the end, which becomes code 0.
    const auto* it = std::find_if(std::begin(kDirectionNames), std::end(kDirectionNames),
                                  [&](const char* name) { return text == name; });
    const int code = it == std::end(kDirectionNames) ? 0 : int(it - std::begin(kDirectionNames));
    const double a = kDirectionAngles[code];
    const PointF c = m_ptRotateCenter;
    m_nProjection = code;
    m_dProjectionAngle = a;
    if (code < 4) {
        // The axes: 20 units out whatever the depth.
        m_ptProjectionHandle = PointF(c.X + kHandleDistance * float(std::round(std::sin(a))),
                                      c.Y - kHandleDistance * float(std::round(std::cos(a))));
    } else {
        // With depth 10 the reach is 50, so code 5 at pi/4 puts the handle about 35.4 right of the
        // centre and 35.4 above it.
        const double reach = kDiagonalReach * GetTextDepth3D();
        m_ptProjectionHandle = PointF(float(c.X + reach * std::sin(a)), float(c.Y - reach * std::cos(a)));
    }
}

int CDrawPathText::GetPropertyValue(const std::string& name, PropertyValue& value) const {
    if (CDrawObj::GetPropertyValue(name, value)) return 1;
    if (name == "投影方向") {
        // Reading gives the numeric code, while SetPropertyValue expects the direction's name.
        value = m_nProjection;
        return 1;
    }
    // The shared helper gets local copies, so this const method cannot change the members through
    // it.
    int upright = m_bUpright, marker = m_bMarkerLine;
    float rotation = m_fGlyphRotation, spacing = m_fSpacing;
    return TextOnPath::GetProperty(*this, {upright, rotation, spacing, marker}, name, value);
}

int CDrawPathText::SetPropertyValue(const std::string& name, const PropertyValue& value) {
    if (name == "投影方向") {
        auto text = PropertyConv::ToText(value);
        if (!text) return 0;
        SetProjection(*text);
        return 1;
    }
    bool rebuild = false;
    const int own =
        TextOnPath::SetProperty(*this, {m_bUpright, m_fGlyphRotation, m_fSpacing, m_bMarkerLine}, name, value, rebuild);
    // A negative answer means the name is not one of the text settings, and only then is the
    // common property code asked. The getter asks in the opposite order.
    if (own < 0) return CDrawObj::SetPropertyValue(name, value);
    // The text path is laid out again only when the changed setting affects it, as reported
    // through rebuild.
    if (rebuild) RecalcPath();
    return own;
}

// --- drawing ----------------------------------------------------------------------------------------

void CDrawPathText::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pGuidePath || !m_pTextPath) return;
    {
        // The inner block ends the world frame before DrawHandleMarks runs, so the marks are not
        // drawn under this transform.
        ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        auto text = DrawnText();
        // The marker line comes first so that the text's fill and outline lie over it.
        if (m_bMarkerLine) {
            auto guide = Mapped(*m_pGuidePath);
            if (m_bOutline) guide->WindingModeOutline(nullptr, TextOnPath::kOutlineFlatness);
            DrawPathPen(g, guide.get());
        }
        FillPath(g, text.get(), m_fill);
        DrawOutline(g, text.get(), m_line);
    }
    DrawHandleMarks(g);
}

void CDrawPathText::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g || !m_pGuidePath) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    // MultiplyTransform prepends by default, so points go through m_matShadow first and the world
    // matrix second.
    g->MultiplyTransform(&m_matShadow);
    DrawPathPen(g, Mapped(*m_pGuidePath).get());
}

std::vector<PointF> CDrawPathText::ImpressionShifts() const {
    std::vector<PointF> shifts;
    // The clamp bounds the number of copies, and a depth of zero or less gives none.
    const int depth = std::clamp(GetTextDepth3D(), 0, TextOnPath::kMaxDepth);
    const double a = m_dProjectionAngle;
    const int copies = kCopiesPerUnit * depth;
    shifts.reserve(size_t(copies));
    for (int k = 0; k < copies; ++k) {
        // Depth 2 gives 10 copies with d running 2.0, 1.8 and so on to 0.2. At angle 0 the first
        // shift is (0, -2), straight up. Farthest first lets nearer copies cover the farther ones.
        const double d = depth - k * double(kCopyStep);
        shifts.emplace_back(float(std::sin(a) * d), float(-std::cos(a) * d));
    }
    return shifts;
}

void CDrawPathText::DrawShadow(Gdiplus::Graphics* g) {
    if (!g || !m_pTextPath || m_shadow->GetShadowStyle() <= 0) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    const auto text = DrawnText();
    // Both signs are kept here, unlike in ImpressionShifts: emboss at depth -3 shifts by (-3, -3),
    // the same as engrave at depth 3.
    const float depth = float(std::clamp(GetTextDepth3D(), -TextOnPath::kMaxDepth, TextOnPath::kMaxDepth));
    switch (GetTextStyle3D()) {
    case kShadow: {
        // The offsets in the object's own frame, so that they turn with it.
        g->TranslateTransform(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
        GraphicsPath copy(*text);
        DrawShadowFill(g, &copy, m_shadow);
        break;
    }
    case kImpression:
        for (const PointF& s : ImpressionShifts()) DrawShadowFill(g, Translated(*text, s.X, s.Y).get(), m_shadow);
        break;
    case kEmboss: DrawShadowFill(g, Translated(*text, depth, depth).get(), m_shadow); break;
    case kEngrave: DrawShadowFill(g, Translated(*text, -depth, -depth).get(), m_shadow); break;
    // A style number outside the four draws no shadow.
    default: break;
    }
}
