/*
 * Draws and edits a distance dimension: a line parallel to two measured points, an extension line
 * at each end and a label with the length. SetPoints and SetEndPoint collect the measured points,
 * and CalcLayout then shifts the line out to the pointer. From there MoveHandleTo works on the six
 * figure points alone. These points lie in the frame of the reference rectangle; drawing, handles
 * and hit tests map them onto the bounds and then through the world matrix, and dragging goes the
 * opposite way.
 */
#include "editor/shapes/text/DrawDimension.h"

#include <algorithm>
#include <cmath>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapePasses;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawDimension>(CDrawDimension::kKind);

constexpr float kLabelRoom = 20.0f;    // the label fits between the arrows when w + 20 < d
constexpr float kOuterGrowth = 10.0f;  // bounds grow by w + 10 when it does not
constexpr float kOuterStub = 15.0f;    // arrows outside stand on stubs this long
constexpr int kNoArrow = -1;
constexpr int kDefaultArrow = 2;

// Vectors in double precision.
struct V {
    double x = 0, y = 0;
};
V Of(PointF p) { return {p.X, p.Y}; }
PointF ToF(V v) { return PointF(float(v.x), float(v.y)); }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator*(V a, double k) { return {a.x * k, a.y * k}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y; }

// The unit direction from p to q; the x axis when the two coincide.
V Direction(PointF p, PointF q) {
    const V d = Of(q) - Of(p);
    const double len = std::sqrt(Dot(d, d));
    // Written as a negated comparison so that a NaN length also takes the fallback; an infinite
    // one is caught by the second test. Callers thus get a finite unit vector even for two equal
    // points.
    if (!(len > 1e-9) || !std::isfinite(len)) return {1, 0};
    return d * (1.0 / len);
}
// The normal n = (u.y, -u.x) of the segment p-q.
V Normal(PointF p, PointF q) {
    // For p (0, 0) and q (100, 0) this is (0, -1), which points up the screen because y grows
    // downwards. Swapping p and q flips it, so a side found with Side holds only for the same
    // order of points.
    const V u = Direction(p, q);
    return {u.y, -u.x};
}
// +1 when m lies on the positive side of the line p-q, else -1 (a point on the line included).
int Side(PointF p, PointF q, PointF m) { return Dot(Normal(p, q), Of(m) - Of(p)) > 0 ? 1 : -1; }
// Perpendicular distance of m from the line p-q.
double Distance(PointF p, PointF q, PointF m) { return std::fabs(Dot(Normal(p, q), Of(m) - Of(p))); }
// Foot of the perpendicular from m on the line p-q.
PointF Project(PointF p, PointF q, PointF m) {
    // The foot is not limited to the segment; it may lie beyond p or q.
    const V u = Direction(p, q);
    return ToF(Of(p) + u * Dot(Of(m) - Of(p), u));
}
float Length(PointF a, PointF b) {
    const float dx = std::fabs(b.X - a.X), dy = std::fabs(b.Y - a.Y);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

CDrawDimension::CDrawDimension(CDrawObj* owner) : CMeasureShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Dist Dimension";
    // DrawFigure reads these styles for the dimension line only; the extension lines are stroked
    // without arrows whatever is set here.
    m_line.Edit().SetLineStartArrowStyle(kDefaultArrow);
    m_line.Edit().SetLineEndArrowStyle(kDefaultArrow);
}

CDrawDimension::~CDrawDimension() = default;

void CDrawDimension::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    SerializeUnit(ar);
    // This order is the record layout for writing and reading alike, so it cannot be changed
    // without making stored records unreadable.
    PointF* points[] = {&m_ptLineStart, &m_ptLineEnd, &m_ptExtBase1, &m_ptExtBase2, &m_ptExtTip1, &m_ptExtTip2};
    if (ar.IsStoring()) {
        for (PointF* p : points) ar << p->X << p->Y;
        ar << m_fExtOvershoot;
        return;
    }
    // Read into temporaries and checked as a whole, so no member takes a new value before all six
    // points have passed.
    PointF read[6];
    for (PointF& p : read) ar >> p.X >> p.Y;
    float overshoot = 0;
    ar >> overshoot;
    for (const PointF& p : read)
        GeometryLimits::Require(GeometryLimits::InRange(p), "dimension: a point");
    for (int i = 0; i < 6; ++i) *points[i] = read[i];
    // Unlike a point, an overshoot out of range does not reject the record; it is replaced by 12.
    m_fExtOvershoot = GeometryLimits::InRange(overshoot) ? overshoot : 12.0f;
}

CDrawObj* CDrawDimension::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawDimension>(owner, copyGuid);
    CopyCommonTo(*copy, copyGuid);
    copy->m_nUnit = m_nUnit;
    copy->m_fScale = m_fScale;
    copy->m_ptLineStart = m_ptLineStart;
    copy->m_ptLineEnd = m_ptLineEnd;
    copy->m_ptExtBase1 = m_ptExtBase1;
    copy->m_ptExtBase2 = m_ptExtBase2;
    copy->m_ptExtTip1 = m_ptExtTip1;
    copy->m_ptExtTip2 = m_ptExtTip2;
    copy->m_fExtOvershoot = m_fExtOvershoot;
    return copy;
}

// Handles 1 and 3 are the ends of the dimension line, 2 its middle, 4 and 5 the bases of the
// extension lines. Any other number gives the line's start. MoveHandleTo uses the same numbers.
PointF CDrawDimension::GetHandle(int n, int /*mode*/) const {
    PointF p;
    switch (n) {
    case 2: p = PointF((m_ptLineStart.X + m_ptLineEnd.X) / 2, (m_ptLineStart.Y + m_ptLineEnd.Y) / 2); break;
    case 3: p = m_ptLineEnd; break;
    case 4: p = m_ptExtBase1; break;
    case 5: p = m_ptExtBase2; break;
    default: p = m_ptLineStart; break;
    }
    p = MapPointBetweenRects(p, m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

// Measured in the reference frame, so stretching the bounds or scaling the world matrix changes
// the drawing but not the number in the label.
float CDrawDimension::LineLength() const { return Length(m_ptLineStart, m_ptLineEnd); }

std::string CDrawDimension::Label() const { return DimensionLabel(LineLength(), m_nUnit, m_fScale); }

// The box around all six points, grown on every side to leave room for the label.
RectF CDrawDimension::LabelBounds() const {
    const PointF pts[] = {m_ptExtBase1, m_ptExtTip1, m_ptExtBase2, m_ptExtTip2, m_ptLineStart, m_ptLineEnd};
    float l = pts[0].X, t = pts[0].Y, r = l, b = t;
    for (const PointF& p : pts) {
        l = std::min(l, p.X);
        t = std::min(t, p.Y);
        r = std::max(r, p.X);
        b = std::max(b, p.Y);
    }
    RectF rc(l, t, r - l, b - t);
    const Gdiplus::SizeF size = MeasureLabel(DimensionLabel(LineLength(), m_nUnit, m_fScale, true));
    const float grow = size.Width + kLabelRoom < LineLength() ? size.Height : size.Width + kOuterGrowth;
    rc.Inflate(grow, grow);
    return rc;
}

// Each side collapses onto its measured point, so the extension lines have no length until
// CalcLayout runs. The bounds are not updated here; SetEndPoint and CalcLayout do that.
void CDrawDimension::SetPoints(float x1, float y1, float x2, float y2) {
    m_ptMeasure1 = m_ptLineStart = m_ptExtBase1 = m_ptExtTip1 = PointF(x1, y1);
    m_ptMeasure2 = m_ptLineEnd = m_ptExtBase2 = m_ptExtTip2 = PointF(x2, y2);
}

void CDrawDimension::SetEndPoint(float x, float y) {
    m_ptMeasure2 = m_ptLineEnd = m_ptExtBase2 = m_ptExtTip2 = PointF(x, y);
    SetBoundRect(LabelBounds());
}

// Needs the measured points, so SetPoints comes first. With a (0, 0), b (100, 0), the pointer at
// (50, -30) and an overshoot of 12, the normal is (0, -1), the distance 30 and the side +1: the
// line lies at y = -30, the bases stay at y = 0 and the tips reach y = -42.
void CDrawDimension::CalcLayout(float x, float y) {
    const PointF a = m_ptMeasure1, b = m_ptMeasure2, m(x, y);
    const V n = Normal(a, b);
    const double d = Distance(a, b, m);
    const int sigma = Side(a, b, m);
    const V shift = n * (sigma * d);
    m_ptLineStart = ToF(Of(a) + shift);
    m_ptLineEnd = ToF(Of(b) + shift);
    m_ptExtBase1 = a;
    m_ptExtBase2 = b;
    // The side factor makes the tips overshoot away from the measured points, whichever side the
    // pointer is on. A pointer exactly on the measured line counts as side -1.
    const V over = Normal(m_ptLineStart, m_ptLineEnd) * (sigma * double(m_fExtOvershoot));
    m_ptExtTip1 = ToF(Of(m_ptLineStart) + over);
    m_ptExtTip2 = ToF(Of(m_ptLineEnd) + over);
    SetBoundRect(LabelBounds());
}

int CDrawDimension::MoveHandleTo(int n, const PointF& pt, int /*mode*/) {
    PointF m = pt;
    if (!InverseTransformPoint(m)) return 0;  // squashed flat: nothing to drag in its frame
    // The reverse of GetHandle: world to bounds, then bounds to reference, where the six points
    // live.
    m = MapPointBetweenRects(m, m_rcBound, m_rcReference);
    // Taken before any point moves, because the cases below rebuild the extension lines from these
    // old lengths.
    const float l0 = Length(m_ptExtBase1, m_ptLineStart), l1 = Length(m_ptExtTip1, m_ptLineStart);
    const float l2 = Length(m_ptExtBase2, m_ptLineEnd), l3 = Length(m_ptExtTip2, m_ptLineEnd);
    m_arrExtLengths = {l0, l1, l2, l3};
    // Rebuilds one extension line perpendicular to the dimension line at 'foot': the base 'toBase'
    // away on side tau, the tip 'toTip' away on the other side.
    auto rebuild = [](PointF foot, V normal, int tau, double toBase, double toTip, PointF& base, PointF& tip) {
        base = ToF(Of(foot) + normal * (tau * toBase));
        tip = ToF(Of(foot) - normal * (tau * toTip));
    };
    switch (n) {
    case 1:
    case 3: {
        (n == 1 ? m_ptLineStart : m_ptLineEnd) = m;
        // Dragging one end turns the line about the other. Both extension lines turn with it,
        // keeping their lengths, so the bases move too. Their sides must be found before the first
        // rebuild overwrites a base.
        const V normal = Normal(m_ptLineStart, m_ptLineEnd);
        const int tau1 = Side(m_ptLineStart, m_ptLineEnd, m_ptExtBase1);
        const int tau2 = Side(m_ptLineStart, m_ptLineEnd, m_ptExtBase2);
        rebuild(m_ptLineStart, normal, tau1, l0, l1, m_ptExtBase1, m_ptExtTip1);
        rebuild(m_ptLineEnd, normal, tau2, l2, l3, m_ptExtBase2, m_ptExtTip2);
        break;
    }
    case 2: {
        const PointF s = m_ptLineStart, e = m_ptLineEnd;
        const V normal = Normal(s, e);
        const double d = Distance(s, e, m);
        const int sigma = Side(s, e, m);
        const int tau1 = Side(s, e, m_ptExtBase1), tau2 = Side(s, e, m_ptExtBase2);
        const V shift = normal * (sigma * d);
        m_ptLineStart = ToF(Of(s) + shift);
        m_ptLineEnd = ToF(Of(e) + shift);
        // The base distance absorbs the shift, so a perpendicular extension line keeps its base in
        // place while its foot moves. With a base 30 away, a drag of 10 away from it gives 40 and
        // a drag of 10 towards it gives 20. A drag of 50 towards it gives -20: the negative
        // distance puts the base on the other side of the line, which is still the same spot.
        rebuild(m_ptLineStart, normal, tau1, sigma == tau1 ? l0 - d : l0 + d, l1, m_ptExtBase1, m_ptExtTip1);
        rebuild(m_ptLineEnd, normal, tau2, sigma == tau2 ? l2 - d : l2 + d, l3, m_ptExtBase2, m_ptExtTip2);
        break;
    }
    case 4:
    case 5: {
        const PointF s = m_ptLineStart, e = m_ptLineEnd;
        const int sigma = Side(s, e, m);
        PointF& foot = n == 4 ? m_ptLineStart : m_ptLineEnd;
        // The foot slides along the straight line through both ends to the point opposite the
        // dragged base. The dimension line changes its length, while the other extension line is
        // left alone.
        foot = Project(s, e, m);
        (n == 4 ? m_ptExtBase1 : m_ptExtBase2) = m;
        const V normal = Normal(m_ptLineStart, m_ptLineEnd);
        (n == 4 ? m_ptExtTip1 : m_ptExtTip2) = ToF(Of(foot) - normal * (sigma * double(n == 4 ? l1 : l3)));
        break;
    }
    default: break;
    }
    // The new extent becomes the reference, and its image under the old mapping becomes the
    // bounds, so scale and offset stay the same and untouched points do not jump. If the bounds
    // are twice the reference, a reference growing from 100 to 110 takes the bounds from 200 to
    // 220. Both corners must be mapped before either rectangle is overwritten.
    RectF r = LabelBounds();
    NormalizeRectF(r);
    const PointF tl = MapPointBetweenRects(PointF(r.X, r.Y), m_rcReference, m_rcBound);
    const PointF br = MapPointBetweenRects(PointF(r.X + r.Width, r.Y + r.Height), m_rcReference, m_rcBound);
    m_rcReference = r;
    m_rcBound = RectF(tl.X, tl.Y, br.X - tl.X, br.Y - tl.Y);
    return 1;
}

// Only the bounds move; the points and the reference stay, and the mapping carries the figure
// along. The shift is converted as a vector, so with a world scale of 2 a dx of 10 moves the
// bounds by 5. Nothing happens when the matrix has no inverse.
void CDrawDimension::MoveBy(double dx, double dy) {
    PointF v{float(dx), float(dy)};
    if (!InverseTransformVuvuva(v)) return;
    m_rcBound.X += v.X;
    m_rcBound.Y += v.Y;
}

int CDrawDimension::BodyHitTest(const PointF& pt) const {
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    GraphicsPath path;
    path.AddLine(m_ptLineStart, m_ptLineEnd);
    // Without a new figure GDI+ would join the end of one line to the start of the next, and the
    // connecting strokes would count as hits.
    path.StartFigure();
    path.AddLine(m_ptExtBase1, m_ptExtTip1);
    path.StartFigure();
    path.AddLine(m_ptExtBase2, m_ptExtTip2);
    const Gdiplus::Matrix frame = FrameMapping(m_rcReference, m_rcBound);
    path.Transform(&frame);
    // A line width of 2 and a pick distance of 6 give a pen 5 wide, which accepts points up to 2.5
    // from a line. This is measured in the bounds frame, before the world matrix. The label is not
    // part of the path.
    Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), m_line->GetLineWidth() + m_fPickDistance * 0.5f);
    return path.IsOutlineVisible(p, &pen) ? 1 : 0;
}

void CDrawDimension::Draw(Gdiplus::Graphics* g) {
    DrawFigure(g);
    DrawHandleMarks(g);
}

void CDrawDimension::DrawOutlineOnly(Gdiplus::Graphics* g) { DrawFigure(g); }

void CDrawDimension::DrawFigure(Gdiplus::Graphics* g) {
    if (!g) return;
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    // Each matrix is prepended, so a point passes through the mapping to the bounds, then the
    // shadow matrix, then the world matrix.
    g->MultiplyTransform(&m_matShadow);
    const Gdiplus::Matrix mapping = FrameMapping(m_rcReference, m_rcBound);
    g->MultiplyTransform(&mapping);

    const float d = LineLength();
    const std::string label = Label();
    const Gdiplus::SizeF size = MeasureLabel(label);
    // Keep this test in step with the one in LabelBounds, which sizes the box for the same two
    // placements.
    const bool inside = size.Width + kLabelRoom < d;
    if (!label.empty()) {
        const PointF s = m_ptLineStart;
        const double theta =
            CalcTurnAngle(s, PointF(s.X + 100.0f, s.Y), m_ptLineEnd) / kRadiansPerDegree;
        // The container keeps the turn around the line's start away from the strokes drawn below.
        const auto state = g->BeginContainer();
        g->TranslateTransform(s.X, s.Y);
        g->RotateTransform(float(theta));
        g->TranslateTransform(-s.X, -s.Y);
        // A new container starts with default quality settings, so the smoothing mode has to be
        // set again.
        g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
        // Placed as if the line ran horizontally from its start; the rotation then turns the text
        // onto it. With d = 100 and a label 40 wide, the text begins 30 along the line when
        // inside. When outside it begins at d + 15, where the stub ends.
        const PointF at = inside ? PointF(s.X + (d - size.Width) / 2, s.Y - size.Height / 2)
                                 : PointF(s.X + d + kOuterStub, s.Y - size.Height / 4);
        GraphicsPath text(Gdiplus::FillModeWinding);
        PlainText::AddStringToPath(text, label, LabelFont(), RectF(at.X, at.Y, 0, 0), PlainText::LayoutFormat{});
        Gdiplus::SolidBrush brush{Gdiplus::Color(kMeasureInk)};
        g->FillPath(&brush, &text);
        g->EndContainer(state);
    }

    auto stroke = [&](PointF a, PointF b, int start, int end) {
        // Works on a copy of the line record, so overriding the arrows for one stroke leaves the
        // figure's own styles as they are.
        LineStruct line = m_line;
        line.SetLineStartArrowStyle(start);
        line.SetLineEndArrowStyle(end);
        GraphicsPath path;
        path.AddLine(a, b);
        DrawOutline(g, &path, line);
    };
    const int startStyle = m_line->GetLineStartArrowStyle(), endStyle = m_line->GetLineEndArrowStyle();
    if (inside) {
        stroke(m_ptLineStart, m_ptLineEnd, startStyle, endStyle);
    } else {
        // Each stub runs outwards from an end of the line, so an arrow at the stub's start sits on
        // the extension line. A line from x = 0 to x = 30 gets stubs from 0 to -15 and from 30 to
        // 45, and the stretch between is stroked without arrows.
        const V u = Direction(m_ptLineStart, m_ptLineEnd);
        const PointF q1 = ToF(Of(m_ptLineStart) - u * double(kOuterStub));
        const PointF q2 = ToF(Of(m_ptLineEnd) + u * double(kOuterStub));
        stroke(m_ptLineStart, q1, startStyle, kNoArrow);
        stroke(m_ptLineEnd, q2, startStyle, kNoArrow);
        stroke(m_ptLineStart, m_ptLineEnd, kNoArrow, kNoArrow);
    }
    stroke(m_ptExtBase1, m_ptExtTip1, kNoArrow, kNoArrow);
    stroke(m_ptExtBase2, m_ptExtTip2, kNoArrow, kNoArrow);
}
