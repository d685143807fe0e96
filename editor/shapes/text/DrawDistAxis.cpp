/*
 * Draws a measured span as two side edges joined by an arrowed axis, with a label computed from
 * its angle and width. Handle drags enter at MoveHandleTo, which lays out the rectangle until
 * m_bPlaced is set and afterwards turns and resizes it through Rotate and MoveTo. Those two and
 * SetUnit refresh the stored label once the base class has done its part. m_bRotateStarted and
 * m_ptLastDrag carry an end drag from one event to the next, so RecalcPath has to close the drag.
 */
#include "editor/shapes/text/DrawDistAxis.h"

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

const bool registered = ObjectKindFactory::Register<CDrawDistAxis>(CDrawDistAxis::kKind);

constexpr float kAxisDrop = 10.0f;   // the axis runs this far below the middle
constexpr int kDefaultArrow = 2;     // the line ends show this arrow when the record has none
constexpr int kHighQuality = 2;

PlainText::Align AlignOf(int site) {
    switch (site) {
    case 0: return PlainText::AlignNear;
    case 2: return PlainText::AlignFar;
    default: return PlainText::AlignCenter;
    }
}

}  // namespace

CDrawDistAxis::CDrawDistAxis(CDrawObj* owner) : CMeasureShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Dist Axis";
}

void CDrawDistAxis::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    SerializeUnit(ar);
    if (ar.IsStoring()) {
        ar << m_ptAxisStart.X << m_ptAxisStart.Y << m_ptAxisEnd.X << m_ptAxisEnd.Y;
        return;
    }
    PointF start, end;
    ar >> start.X >> start.Y >> end.X >> end.Y;
    GeometryLimits::Require(GeometryLimits::InRange(start) && GeometryLimits::InRange(end), "distance measure: an axis end");
    m_ptAxisStart = start;
    m_ptAxisEnd = end;
}

CDrawObj* CDrawDistAxis::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawDistAxis>(owner, copyGuid);
    CopyCommonTo(*copy, copyGuid);
    copy->m_nUnit = m_nUnit;
    copy->m_fScale = m_fScale;
    copy->m_ptAxisStart = m_ptAxisStart;
    copy->m_ptAxisEnd = m_ptAxisEnd;
    return copy;
}

PointF CDrawDistAxis::GetHandle(int n, int mode) const {
    const RectF& r = m_rcReference;
    PointF p;
    switch (n) {
    case 2: p = PointF(r.X + r.Width, r.Y + r.Height / 2); break;
    case 3: p = PointF(r.X + r.Width, r.Y + r.Height); break;
    case 4:
        // In mode 3 this corner is returned raw, in the reference frame, without the mapping to
        // the bounds and the world matrix below.
        p = PointF(r.X, r.Y + r.Height);
        if (mode == 3) return p;
        break;
    default: p = PointF(r.X, r.Y + r.Height / 2); break;
    }
    p = MapPointBetweenRects(p, m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

int CDrawDistAxis::MoveHandleTo(int n, const PointF& pt, int mode) {
    // Until placement each event stretches the rectangle from its X and Y to the pointer,
    // whichever handle is named. The reference rectangle is set equal to the bounds, so the axis
    // ends taken here are reference-frame points.
    if (!m_bPlaced) {
        m_rcBound.Width = pt.X - m_rcBound.X;
        m_rcBound.Height = pt.Y - m_rcBound.Y;
        m_rcSaved = m_rcReference = m_rcBound;
        const RectF& b = m_rcBound;
        m_ptRotateCenter = PointF(b.X, b.Y + b.Height);
        m_ptAxisStart = PointF(b.X, b.Y + b.Height);
        m_ptAxisEnd = PointF(b.X + b.Width, b.Y + b.Height);
        UpdateLabel();
        return 1;
    }
    // An end drag turns before it stretches, so the inverse transform below puts the pointer into
    // the turned frame. The first event has no earlier pointer to turn from: it sets the anchor
    // and goes straight on to the resize.
    if (n == 3 || n == 4) {
        if (m_bRotateStarted) {
            m_ptRotateCenter = n == 3 ? m_ptAxisStart : m_ptAxisEnd;
            Rotate(GetRotateAngle(m_ptLastDrag, pt));
        } else {
            m_bRotateStarted = 1;
        }
        m_ptLastDrag = pt;
    }
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;  // squashed flat: nothing to drag in its frame
    RectF r = m_rcBound;
    switch (n) {
    case 2: r.Width = p.X - r.X; break;
    case 3:
        r.Width = p.X - r.X;
        r.Height = p.Y - r.Y;
        break;
    case 4:
        if (mode == 3) break;
        // The width has to be corrected before r.X is overwritten; that keeps the right edge
        // still. With X 10 and width 100, a drag to 0 gives width 110 and X 0.
        r.Width += r.X - p.X;
        r.X = p.X;
        r.Height = p.Y - r.Y;
        break;
    default:
        r.Width += r.X - p.X;
        r.X = p.X;
        break;
    }
    return MoveTo(r);
}

int CDrawDistAxis::RecalcPath() {
    // Without this reset the next end drag would turn from the last pointer of the previous one,
    // and the measure would jump.
    m_bRotateStarted = 0;
    return 0;
}

int CDrawDistAxis::MoveTo(const RectF& rc) {
    const int moved = CMeasureShape::MoveTo(rc);
    UpdateLabel();
    return moved;
}

void CDrawDistAxis::Rotate(double radians) {
    CMeasureShape::Rotate(radians);
    UpdateLabel();
}

void CDrawDistAxis::SetUnit(int unit) {
    CMeasureShape::SetUnit(unit);
    UpdateLabel();
}

std::string CDrawDistAxis::Label() const { return DistAxisLabel(GetPointAngle(), m_rcBound.Width, m_nUnit, m_fScale); }

void CDrawDistAxis::UpdateLabel() { m_text.Edit().SetTextString(Label()); }

int CDrawDistAxis::BodyHitTest(const PointF& pt) const {
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    RectF r = m_rcBound;
    NormalizeRectF(r);
    r.Inflate(m_fHandleSize, m_fHandleSize);
    // The grown box is tested half open: points on its left and top edges count, those on the
    // right and bottom do not.
    return r.X <= p.X && p.X < r.X + r.Width && r.Y <= p.Y && p.Y < r.Y + r.Height ? 1 : 0;
}

void CDrawDistAxis::Draw(Gdiplus::Graphics* g) {
    DrawFigure(g, false);
    DrawHandleMarks(g);
}

void CDrawDistAxis::DrawOutlineOnly(Gdiplus::Graphics* g) { DrawFigure(g, true); }

void CDrawDistAxis::DrawFigure(Gdiplus::Graphics* g, bool feedback) {
    if (!g) return;
    WorldFrame frame(g, feedback ? m_nSmoothingMode : kHighQuality, m_matTransform);
    if (feedback) g->MultiplyTransform(&m_matShadow);
    RectF r = m_rcBound;
    NormalizeRectF(r);
    const PointF c = MapPointBetweenRects(
        PointF(m_rcReference.X + m_rcReference.Width / 2, m_rcReference.Y + m_rcReference.Height / 2), m_rcReference,
        m_rcBound);
    const float a = c.Y + kAxisDrop;
    const float right = r.X + r.Width, bottom = r.Y + r.Height;

    GraphicsPath ticks;
    // Upright ticks centred on the axis at c.Y + 10, with lengths 4, 8 and 12 going left. These
    // sizes do not scale with the bounds.
    const float tick[3][3] = {{right - 10, c.Y + 8, c.Y + 12}, {right - 13, c.Y + 6, c.Y + 14}, {right - 16, c.Y + 4, c.Y + 16}};
    for (const auto& t : tick) {
        ticks.StartFigure();
        ticks.AddLine(t[0], t[1], t[0], t[2]);
    }
    LineStruct plain = m_line;
    plain.SetLineStartArrowStyle(0);
    plain.SetLineEndArrowStyle(0);
    DrawOutline(g, &ticks, plain);

    LineStruct arrow = plain;
    arrow.SetLineEndArrowStyle(m_line->GetLineEndArrowStyle() > 0 ? m_line->GetLineEndArrowStyle() : kDefaultArrow);
    // The arrowhead sits at the second point of a pair, so both axis pieces run outwards and leave
    // the middle third open: for X 0 and width 90 they go from 60 to 90 and from 30 to 0.
    const PointF lines[4][2] = {{{r.X, r.Y}, {r.X, bottom}},
                                {{right, r.Y}, {right, bottom}},
                                {{r.X + 2 * r.Width / 3, a}, {right, a}},
                                {{r.X + r.Width / 3, a}, {r.X, a}}};
    for (const auto& l : lines) {
        GraphicsPath path;
        path.AddLine(l[0], l[1]);
        DrawOutline(g, &path, arrow);
    }

    const std::string label = Label();
    if (label.empty()) return;
    PlainText::LayoutFormat format;
    format.lineLimit = true;
    format.alignment = AlignOf(m_text->GetTextHorzSite());
    format.lineAlignment = AlignOf(m_text->GetTextVertSite());
    // Upright text replaces the whole format, so the horizontal and vertical sites read above no
    // longer count.
    if (m_text->GetTextUpRight()) format = PlainText::LayoutFormat{PlainText::AlignNear, PlainText::AlignNear, false, true};
    GraphicsPath text(Gdiplus::FillModeWinding);
    PlainText::AddStringToPath(text, label, LabelFont(), r, format);
    Gdiplus::SolidBrush brush{feedback ? Gdiplus::Color(kMeasureInk) : m_text->GetTextColor()};
    g->FillPath(&brush, &text);
}
