/*
 * Builds a connector from horizontal and vertical segments and edits it so that neighbours keep
 * meeting. AddSegment, MoveLastEnd and RemoveLastSegment work at its tail, while MoveEndTo and
 * MoveHandleTo reshape an existing chain. m_pPath is derived from m_arrSegments, so a changed
 * chain needs RecalcPath before it is drawn or hit correctly. Segments stay in the connector's own
 * frame; handles and drawing map them to m_rcBound and then through the world matrix.
 */
#include "editor/shapes/lines/DrawLinkLine.h"

#include <cmath>

#include "editor/model/GeometryLimits.h"
#include "attributes/records/GuidText.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/lines/LineFrames.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapePasses;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawLinkLine>(CDrawLinkLine::kKind);

constexpr Gdiplus::ARGB kMiddleWhite = 0xFFFFFFFF;
constexpr int kHorizontal = 0, kVertical = 1;

bool InRange(const CDrawLinkLine::SmartLine& s) {
    return GeometryLimits::InRange(s.m_fX1) && GeometryLimits::InRange(s.m_fY1) && GeometryLimits::InRange(s.m_fX2) &&
           GeometryLimits::InRange(s.m_fY2);
}

}  // namespace

// --- one segment ----------------------------------------------------------------------------------------

CDrawLinkLine::SmartLine::SmartLine(float x1, float y1, float x2, float y2) : m_fX1(x1), m_fY1(y1) { SetEnd(x2, y2); }

void CDrawLinkLine::SmartLine::SetEnd(float x, float y) {
    const float dx = std::fabs(m_fX1 - x), dy = std::fabs(m_fY1 - y);
    // From (0, 0) towards (3, 10) the y difference wins: the segment is vertical and ends at (0,
    // 10), the 3 being dropped. Towards (5, 5) the tie gives a horizontal one ending at (5, 0).
    if (dy > dx) {
        m_nDirection = kVertical;
        m_fX2 = m_fX1;
        m_fY2 = y;
    } else {
        m_nDirection = kHorizontal;
        m_fX2 = x;
        m_fY2 = m_fY1;
    }
    m_nReserved = 0;
}

void CDrawLinkLine::SmartLine::MovePoint(float x, float y, int which) {
    // The direction never changes here; the opposite end takes over just the coordinate both ends
    // share. Moving the start of the horizontal (0, 0)-(10, 0) to (2, 3) gives (2, 3)-(10, 3), so
    // a segment joined to the far end has to follow.
    const bool horizontal = m_nDirection == kHorizontal;
    if (which == 0) {
        m_fX1 = x, m_fY1 = y;
        if (horizontal) m_fY2 = y;
        else m_fX2 = x;
    } else if (which == 1) {
        m_fX2 = x, m_fY2 = y;
        if (horizontal) m_fY1 = y;
        else m_fX1 = x;
    } else if (horizontal) {
        m_fY1 = m_fY2 = y;
    } else {
        m_fX1 = m_fX2 = x;
    }
}

void CDrawLinkLine::SmartLine::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_fX1 << m_fY1 << m_fX2 << m_fY2 << m_fReserved1 << m_fReserved2 << int32_t(m_nDirection)
           << int32_t(m_nReserved);
        return;
    }
    int32_t direction = 0, reserved = 0;
    ar >> m_fX1 >> m_fY1 >> m_fX2 >> m_fY2 >> m_fReserved1 >> m_fReserved2 >> direction >> reserved;
    m_nDirection = direction;
    m_nReserved = reserved;
}

// --- the connector -------------------------------------------------------------------------------------------

CDrawLinkLine::CDrawLinkLine(CDrawObj* owner) : CDrawShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "Shape_LinkLine";
    m_bPlaced = 0;
}

CDrawLinkLine::~CDrawLinkLine() = default;

void CDrawLinkLine::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << MakeUuidToString(&m_guidStartFigure) << MakeUuidToString(&m_guidEndFigure);
        for (int v : m_nReserved) ar << int32_t(v);
        ar << int32_t(m_arrSegments.size());
        for (SmartLine& s : m_arrSegments) s.Serialize(ar);
        return;
    }
    std::string start, end;
    ar >> start >> end;
    int32_t reserved[4] = {0, 0, 0, 0};
    for (int32_t& v : reserved) ar >> v;
    int32_t count = 0;
    ar >> count;
    if (count < 0) throw CArchiveException(CArchiveException::badFormat, "connector: negative segment count");
    std::vector<SmartLine> segments;
    for (int32_t i = 0; i < count; ++i) {
        SmartLine s;
        s.Serialize(ar);
        GeometryLimits::Require(InRange(s), "connector: a point");
        segments.push_back(s);
    }
    SetStartFigure(MakeStringToUuid(start));
    SetEndFigure(MakeStringToUuid(end));
    for (int i = 0; i < 4; ++i) m_nReserved[i] = reserved[i];
    m_arrSegments = std::move(segments);
}

CDrawObj* CDrawLinkLine::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawLinkLine>(owner, copyGuid);
    CopyShapeTo(*copy, copyGuid);
    copy->m_arrSegments = m_arrSegments;
    // The copy names the same end figures as the source. Whoever duplicates those figures under
    // new GUIDs has to set the ends afterwards.
    copy->SetStartFigure(m_guidStartFigure);
    copy->SetEndFigure(m_guidEndFigure);
    copy->m_fTension = m_fTension;
    return copy;
}

// --- building -------------------------------------------------------------------------------------------------

int CDrawLinkLine::AddSegment(const PointF& start, const PointF& end) {
    // 'start' counts only for the first segment; later ones begin where the last one ends, so the
    // chain gets no gaps.
    const PointF from = m_arrSegments.empty() ? start : m_arrSegments.back().End();
    m_arrSegments.emplace_back(from.X, from.Y, end.X, end.Y);
    return int(m_arrSegments.size()) - 1;
}

void CDrawLinkLine::MoveLastEnd(float x, float y) {
    if (m_arrSegments.empty()) return;
    // The start stays, so the joint before it holds, but the direction may flip, and two
    // neighbours can then run the same way.
    m_arrSegments.back().SetEnd(x, y);
    RecalcPath();
}

void CDrawLinkLine::RemoveLastSegment() {
    if (!m_arrSegments.empty()) m_arrSegments.pop_back();
}

PointF CDrawLinkLine::GetEndPoint() const { return m_arrSegments.empty() ? PointF(0, 0) : m_arrSegments.back().End(); }

PointF CDrawLinkLine::GetStartPoint() const {
    return m_arrSegments.empty() ? PointF(0, 0) : m_arrSegments.front().Start();
}

void CDrawLinkLine::AppendRoute(std::vector<SmartLine>& segments, PointF from, PointF to, int leave, int arrive) {
    if (from.X == to.X && from.Y == to.Y) return;
    const auto run = [&segments](PointF a, PointF b) { segments.emplace_back(a.X, a.Y, b.X, b.Y); };
    if (from.X == to.X || from.Y == to.Y) {
        run(from, to);
        return;
    }
    if (leave == kEitherWay) leave = std::fabs(to.Y - from.Y) > std::fabs(to.X - from.X) ? kRunVertical : kRunHorizontal;
    if (arrive == kEitherWay) arrive = leave;
    if (leave == kRunHorizontal && arrive == kRunHorizontal) {
        // From (0, 0) to (10, 4) with both directions left open, x has the larger difference, so
        // both become horizontal and mid is 5. The runs are (0, 0)-(5, 0), (5, 0)-(5, 4) and (5,
        // 4)-(10, 4).
        const float mid = (from.X + to.X) * 0.5f;
        run(from, PointF(mid, from.Y));
        run(PointF(mid, from.Y), PointF(mid, to.Y));
        run(PointF(mid, to.Y), to);
    } else if (leave == kRunVertical && arrive == kRunVertical) {
        const float mid = (from.Y + to.Y) * 0.5f;
        run(from, PointF(from.X, mid));
        run(PointF(from.X, mid), PointF(to.X, mid));
        run(PointF(to.X, mid), to);
    } else {
        // Leaving (0, 0) horizontally and arriving at (10, 4) vertically turns at (10, 0); the
        // other way round it turns at (0, 4).
        const PointF corner = leave == kRunHorizontal ? PointF(to.X, from.Y) : PointF(from.X, to.Y);
        run(from, corner);
        run(corner, to);
    }
}

void CDrawLinkLine::MoveEndTo(bool atEnd, const PointF& pt) {
    const int n = int(m_arrSegments.size());
    if (n == 0) return;
    const int inner = atEnd ? n - 2 : 1;
    const SmartLine& end = atEnd ? m_arrSegments[n - 1] : m_arrSegments[0];
    // With a single segment 'inner' is no valid index, so n has to be tested first. When the
    // directions differ, the neighbour can stretch to take up the move, and dragging the end
    // handle is enough.
    if (n >= 2 && m_arrSegments[inner].m_nDirection != end.m_nDirection) {
        MoveHandleTo(atEnd ? 2 * n + 1 : 1, pt, 2);
        return;
    }
    PointF p = pt;
    if (!InverseTransformPoint(p)) return;
    p = MapPointBetweenRects(p, m_rcBound, m_rcReference);
    // A copy is needed: 'end' refers into m_arrSegments and is no longer valid once that segment
    // is removed.
    const SmartLine old = end;
    std::vector<SmartLine> route;
    if (atEnd) {
        // A single horizontal (0, 0)-(10, 0) whose end goes to (10, 6) becomes (0, 0)-(5, 0)-(5,
        // 6)-(10, 6): one segment turns into three and the start stays.
        AppendRoute(route, old.Start(), p, old.m_nDirection, old.m_nDirection);
        if (route.empty()) route.emplace_back(p.X, p.Y, p.X, p.Y);  // the ends met: a run of no length
        m_arrSegments.pop_back();
        m_arrSegments.insert(m_arrSegments.end(), route.begin(), route.end());
    } else {
        AppendRoute(route, p, old.End(), old.m_nDirection, old.m_nDirection);
        if (route.empty()) route.emplace_back(p.X, p.Y, p.X, p.Y);
        m_arrSegments.erase(m_arrSegments.begin());
        m_arrSegments.insert(m_arrSegments.begin(), route.begin(), route.end());
    }
    RecalcPath();
}

int CDrawLinkLine::RecalcPath() {
    if (m_arrSegments.empty()) {
        // Nothing left to draw: no path, so no handles and nothing drawn.
        m_pPath.reset();
        return 0;
    }
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    for (const SmartLine& s : m_arrSegments) path->AddLine(s.Start(), s.End());
    // The bounds are read before TakePath, because the move leaves the local pointer empty.
    const RectF b = LineFrames::PathBounds(*path);
    TakePath(std::move(path));
    LineFrames::LayOut(*this, b, false, true);
    return 0;
}

std::unique_ptr<GraphicsPath> CDrawLinkLine::FramedPathCopy() const {
    if (!m_pPath) return nullptr;
    // The clone is mapped and m_pPath stays in the reference frame, so a later change of m_rcBound
    // needs no rebuild. The world matrix is left to the caller.
    std::unique_ptr<GraphicsPath> path(m_pPath->Clone());
    const Gdiplus::Matrix frame = FrameMapping(m_rcReference, m_rcBound);
    path->Transform(&frame);
    return path;
}

void CDrawLinkLine::MoveBy(double dx, double dy) { LineFrames::MoveFrame(*this, dx, dy, false); }

// --- handles -----------------------------------------------------------------------------------------------------

int CDrawLinkLine::GetHandleCount(int /*mode*/) const {
    return m_arrSegments.empty() ? 0 : 2 * int(m_arrSegments.size()) + 1;
}

PointF CDrawLinkLine::GetHandle(int h, int /*mode*/) const {
    const int n = int(m_arrSegments.size());
    if (h < 1 || n == 0) return PointF(0, 0);
    PointF q;
    if (h > 2 * n) {
        q = m_arrSegments.back().End();
    } else {
        // With 3 segments, h = 4 gives the middle of index 1 and h = 5 the start of index 2; 7 and
        // above were answered with the end of the chain.
        const SmartLine& s = m_arrSegments[(h - 1) / 2];
        q = h % 2 == 1 ? s.Start() : PointF((s.m_fX1 + s.m_fX2) * 0.5f, (s.m_fY1 + s.m_fY2) * 0.5f);
    }
    PointF p = MapPointBetweenRects(q, m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

CursorSlot CDrawLinkLine::GetHandleCursor(int h, int /*mode*/) const {
    const int n = int(m_arrSegments.size());
    if (h >= 1 && h <= 2 * n && h % 2 == 0) {
        const bool horizontal = m_arrSegments[(h - 1) / 2].m_nDirection == kHorizontal;
        return CursorSlot::Sys(horizontal ? CursorSlot::System::SizeNS : CursorSlot::System::SizeWE);
    }
    return CursorSlot::Table(5);
}

int CDrawLinkLine::MoveHandleTo(int h, const PointF& pt, int /*mode*/) {
    const int n = int(m_arrSegments.size());
    PointF p = pt;
    if (n == 0 || h < 1 || !InverseTransformPoint(p)) {
        RecalcPath();
        return 0;
    }
    p = MapPointBetweenRects(p, m_rcBound, m_rcReference);
    // Only a drag of the last end answers 1; starts, joints and middles answer 0 although they
    // move too.
    int result = 0;
    if (h > 2 * n) {
        SmartLine& last = m_arrSegments[n - 1];
        // Moving the end also shifts the last segment's start across its direction, so the one
        // before must follow. With (0, 0)-(10, 0)-(10, 8) and the end dragged to (14, 9), the
        // chain becomes (0, 0)-(14, 0)-(14, 9).
        last.MovePoint(p.X, p.Y, 1);
        if (n >= 2) m_arrSegments[n - 2].MovePoint(last.m_fX1, last.m_fY1, 1);
        result = 1;
    } else {
        const int k = (h - 1) / 2;
        SmartLine& s = m_arrSegments[k];
        s.MovePoint(p.X, p.Y, h % 2 == 0 ? 2 : 0);
        if (k >= 1) m_arrSegments[k - 1].MovePoint(s.m_fX1, s.m_fY1, 1);
        // A joint can move in both axes, which shifts the previous segment's start too, so the one
        // before that must meet it. In (0, 0)-(10, 0)-(10, 8)-(20, 8), dragging handle 5 to (12,
        // 9) gives (0, 0)-(12, 0)-(12, 9)-(20, 9). A middle slides across only, which with
        // alternating directions leaves that start in place.
        if (h % 2 == 1 && k >= 2) m_arrSegments[k - 2].MovePoint(m_arrSegments[k - 1].m_fX1, m_arrSegments[k - 1].m_fY1, 1);
        if (k + 1 < n) m_arrSegments[k + 1].MovePoint(s.m_fX2, s.m_fY2, 0);
    }
    RecalcPath();
    return result;
}

int CDrawLinkLine::HitTest(const PointF& pt, int mode) const {
    if (mode != 0) return CDrawObj::HitTest(pt, mode);
    if (!m_pPath) return 0;
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    std::unique_ptr<GraphicsPath> path = FramedPathCopy();
    const Gdiplus::Pen pen(Gdiplus::Color(kHandleOutline), m_line->GetLineWidth() + m_fPickDistance);
    return path->IsOutlineVisible(p, &pen) ? 1 : 0;
}

// --- drawing -----------------------------------------------------------------------------------------------------

void CDrawLinkLine::Draw(Gdiplus::Graphics* g) {
    if (!g || !m_pPath) return;
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    std::unique_ptr<GraphicsPath> path = FramedPathCopy();
    DrawOutline(g, path.get(), m_line);
}

void CDrawLinkLine::DrawTracker(CDC* dc, int mode) {
    if (!dc || !dc->GetSafeHdc() || mode < 0 || mode > 3) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    auto outline = StylePen(kSolidStyle, kHandleOutline, 0);
    Gdiplus::SolidBrush green{Gdiplus::Color(kFrameGreen)};
    Gdiplus::SolidBrush white{Gdiplus::Color(kMiddleWhite)};
    const float s = m_fHandleSize;
    for (int h = 1; h <= GetHandleCount(mode); ++h) {
        const PointF p = GetHandle(h, mode);
        // m_fHandleSize is half the side here: 4 gives an 8 x 8 square centred on the handle.
        const RectF rc(p.X - s, p.Y - s, 2 * s, 2 * s);
        // The last handle, 2n + 1, is odd, so the final end is green like the starts and joints,
        // and only middles are white.
        g.FillRectangle(h % 2 == 1 ? &green : &white, rc);
        if (outline) g.DrawRectangle(outline.get(), rc);
    }
    g.EndContainer(state);
}
