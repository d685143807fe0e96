/*
 * Draws and edits callouts, boxes with text and a triangular pointer; CCalloutShape holds the
 * shared behaviour and the rounded callout adds corner ellipses. The tip and the two base points
 * are kept in the frame of m_rcReference, and InBody maps them onto m_rcBound before the world
 * matrix applies, so the pointer follows the body when it is resized. m_nPointerSide names the
 * side the pointer leaves from and has to agree with the base points, which is why PlaceBase sets
 * both. MoveHandleTo repeats FirstLayout until m_bPlaced is set, then edits the box, the rotation
 * points or the pointer. Painting takes its path from Outline.
 */
#include "editor/shapes/text/DrawMark.h"

#include <algorithm>
#include <cmath>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/lines/DrawBracket.h"
#include "geometry/Edge2D.h"
#include "platform/Archive.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapePasses;

namespace {

const bool registeredMark = ObjectKindFactory::Register<CDrawMark>(CDrawMark::kKind);
const bool registeredRound = ObjectKindFactory::Register<CDrawRoundMark>(CDrawRoundMark::kKind);

constexpr float kTipReach = 30.0f;             // the first layout puts the tip this far left of the body
constexpr float kRotateHandleLift = 2.5f;      // rotation handle point above the top, in handle sizes
constexpr Gdiplus::ARGB kPointerYellow = 0xFFFFFF00;
constexpr Gdiplus::ARGB kCornerMagenta = 0xFFFF00FF;
constexpr int kTipHandle = 11;
constexpr int kBase1Handle = 12;
constexpr int kBase2Handle = 13;

RectF Normal(RectF r) {
    NormalizeRectF(r);
    return r;
}

RazevoVari::Vuvuva2D V(PointF p) { return RazevoVari::Vuvuva2D(p.X, p.Y); }

// Whether the unbounded line a-b crosses the segment s-e (parallel or collinear: no).
bool Crosses(PointF a, PointF b, PointF s, PointF e) {
    const RazevoVari::Line2D line(V(a), V(b));
    const RazevoVari::LineSeg2D seg(V(s), V(e));
    RazevoVari::Vuvuva2D at;
    return line.LineLineSegInters(&seg, at) == 1;
}

}  // namespace

// --- the shared callout --------------------------------------------------------------------------

CCalloutShape::CCalloutShape(CDrawObj* owner, int kind, const char* typeName, const char* text) : CDrawShape(owner) {
    m_nObjectKind = kind;
    m_pCanvas = owner;
    m_strTypeName = typeName;
    m_text.Edit().SetTextString(text);
}

void CCalloutShape::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_ptTip.X << m_ptTip.Y << m_ptBase1.X << m_ptBase1.Y << m_ptBase2.X << m_ptBase2.Y
           << int32_t(m_nPointerSide);
        return;
    }
    // The points are read into locals and go through Require before they are assigned. The side is
    // kept as read; a value that names none of the four sides gives a body without a pointer.
    PointF tip, b1, b2;
    int32_t side = 0;
    ar >> tip.X >> tip.Y >> b1.X >> b1.Y >> b2.X >> b2.Y >> side;
    GeometryLimits::Require(GeometryLimits::InRange(tip) && GeometryLimits::InRange(b1) && GeometryLimits::InRange(b2),
                            "callout: a pointer point");
    m_ptTip = tip;
    m_ptBase1 = b1;
    m_ptBase2 = b2;
    m_nPointerSide = side;
}

void CCalloutShape::CopyCalloutTo(CCalloutShape& copy, int copyGuid) const {
    CopyCommonTo(copy, copyGuid);
    copy.m_ptTip = m_ptTip;
    copy.m_ptBase1 = m_ptBase1;
    copy.m_ptBase2 = m_ptBase2;
    copy.m_nPointerSide = m_nPointerSide;
    copy.m_bOutline = m_bOutline;
}

PointF CCalloutShape::InBody(PointF ref) const { return MapPointBetweenRects(ref, m_rcReference, m_rcBound); }

// Puts the base on the middle third of a side and records that side. Base 1 to base 2 runs
// clockwise on screen, an order the outline builders rely on: at X 10 with width 90, the top side
// gets base 1 at 40 and base 2 at 70. Another side value changes nothing.
void CCalloutShape::PlaceBase(int side) {
    const RectF& r = m_rcReference;
    const float w3 = std::fabs(r.Width) / 3, h3 = std::fabs(r.Height) / 3;
    const float right = r.X + r.Width, bottom = r.Y + r.Height;
    switch (side) {
    case kLeft:
        m_ptBase1 = PointF(r.X, r.Y + 2 * h3);
        m_ptBase2 = PointF(r.X, r.Y + h3);
        break;
    case kTop:
        m_ptBase1 = PointF(r.X + w3, r.Y);
        m_ptBase2 = PointF(r.X + 2 * w3, r.Y);
        break;
    case kRight:
        m_ptBase1 = PointF(right, r.Y + h3);
        m_ptBase2 = PointF(right, r.Y + 2 * h3);
        break;
    case kBottom:
        m_ptBase1 = PointF(r.X + 2 * w3, bottom);
        m_ptBase2 = PointF(r.X + w3, bottom);
        break;
    default: return;
    }
    m_nPointerSide = side;
}

// Walks base 1, tip, base 2 and then the four corners clockwise, beginning with the corner that
// follows base 2, which is the top left for the left side. Beginning elsewhere would send the path
// across the body. Without a pointer side the result is the bare rectangle.
std::unique_ptr<GraphicsPath> CCalloutShape::StraightOutline() const {
    const RectF& b = m_rcBound;
    const float R = b.X + b.Width, Bt = b.Y + b.Height;
    const PointF tl(b.X, b.Y), tr(R, b.Y), br(R, Bt), bl(b.X, Bt);
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    PointF corners[4];
    switch (m_nPointerSide) {
    case kLeft: corners[0] = tl, corners[1] = tr, corners[2] = br, corners[3] = bl; break;
    case kTop: corners[0] = tr, corners[1] = br, corners[2] = bl, corners[3] = tl; break;
    case kRight: corners[0] = br, corners[1] = bl, corners[2] = tl, corners[3] = tr; break;
    case kBottom: corners[0] = bl, corners[1] = tl, corners[2] = tr, corners[3] = br; break;
    default:
        path->AddRectangle(b);
        return path;
    }
    const PointF points[7] = {InBody(m_ptBase1), InBody(m_ptTip), InBody(m_ptBase2), corners[0], corners[1], corners[2],
                              corners[3]};
    path->AddLines(points, 7);
    path->CloseFigure();
    return path;
}

RectF CCalloutShape::GetWorldBounds() const { return TransformRectBounds(Normal(m_rcBound), nullptr, m_matTransform); }

// Measures the straight outline, pointer included, with the shadow matrix applied before the world
// matrix. A rounded callout is thus bounded by its square corners.
RectF CCalloutShape::GetShadowBounds() const {
    std::unique_ptr<GraphicsPath> path = StraightOutline();
    path->Transform(&m_matShadow);
    path->Transform(&m_matTransform);
    RectF b;
    path->GetBounds(&b);
    return b;
}

PointF CCalloutShape::GetHandle(int n, int mode) const {
    PointF p;
    switch (n) {
    case kTipHandle: p = InBody(m_ptTip); break;
    case kBase1Handle: p = InBody(m_ptBase1); break;
    case kBase2Handle: p = InBody(m_ptBase2); break;
    default:
        if (n >= 1 && n <= 10) return CDrawObj::GetHandle(n, mode);
        return PointF(0, 0);
    }
    TransformPoint(p);
    return p;
}

CursorSlot CCalloutShape::GetHandleCursor(int n, int mode) const {
    if ((n >= 1 && n <= 8) || n == 10) return CDrawObj::GetHandleCursor(n, mode);
    if (n == 9 || (n >= kTipHandle && n <= kBase2Handle)) return CursorSlot::Table(12);
    return CursorSlot::Sys(CursorSlot::System::Cross);
}

void CCalloutShape::DrawTracker(CDC* dc, int mode) {
    DrawBoundFrame(dc);
    if (!dc || !dc->GetSafeHdc() || mode < 0 || mode > 3) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto state = g.BeginContainer();
    g.SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    DrawHandleBoxes(g, *this, mode, [this](int n) { return Look(n); });
    g.EndContainer(state);
}

HandleLook CCalloutShape::Look(int n) const { return BoxHandleLook(n, n >= kTipHandle ? kPointerYellow : kFrameGreen); }

// Sizes the body from its X and Y to p and rebuilds the pointer and rotation points on each
// creation event. Bounds and reference are equal here, so points computed from r need no mapping.
void CCalloutShape::FirstLayout(const PointF& p) {
    m_rcBound.Width = p.X - m_rcBound.X;
    m_rcBound.Height = p.Y - m_rcBound.Y;
    m_rcSaved = m_rcReference = m_rcBound;
    if (LayoutFollowsFirstDrag()) m_rcLayout = m_rcBound;
    const RectF& r = m_rcReference;
    m_ptRotateCenter = PointF(r.X + r.Width / 2, r.Y + r.Height / 2);
    m_ptRotateHandle = PointF(m_ptRotateCenter.X, r.Y - kRotateHandleLift * m_fHandleSize);
    m_ptTip = PointF(r.X - kTipReach, r.Y + r.Height / 2);
    // PlaceBase also sets the side, so the old value is put back afterwards. The base points are
    // ready on the left, but a callout whose side is kNone shows no pointer until DragTip picks
    // one.
    const int side = m_nPointerSide;
    PlaceBase(kLeft);
    m_nPointerSide = side;
}

void CCalloutShape::DragTip(PointF q) {
    const RectF& b = m_rcBound;
    const float R = b.X + b.Width, Bt = b.Y + b.Height;
    if (b.X <= q.X && q.X < R && b.Y <= q.Y && q.Y < Bt) {
        m_ptTip = MapPointBetweenRects(q, m_rcBound, m_rcReference);
        m_nPointerSide = kNone;
        return;
    }
    if (m_nPointerSide == kNone) {
        // Later tests override earlier ones: for a body 0 to 100 by 0 to 50, q (-10, -5) matches
        // left and top and gets the top. A q exactly on the right or bottom edge can match none;
        // PlaceBase then ignores kNone and the pointer stays hidden.
        int side = kNone;
        if (b.X > q.X) side = kLeft;
        if (b.Y > q.Y) side = kTop;
        if (R < q.X) side = kRight;
        if (Bt < q.Y) side = kBottom;
        PlaceBase(side);
    }
    const RectF& r = m_rcReference;
    const PointF tl(r.X, r.Y), br(r.X + r.Width, r.Y + r.Height), bl(r.X, r.Y + r.Height), tr(r.X + r.Width, r.Y);
    // A reference rectangle without extent has no diagonals to cross.
    const bool frame = r.Width != 0 && r.Height != 0;
    // The extended diagonals divide the plane into four sectors, one per side; if the segment from
    // base 1 to the tip crosses one, the tip has left its sector. Both tests use the tip stored by
    // the previous event and run before a base point moves.
    const bool c1 = frame && Crosses(tl, br, m_ptTip, m_ptBase1);
    const bool c2 = frame && Crosses(bl, tr, m_ptTip, m_ptBase1);
    // The neighbouring sides reached across the diagonal (c1) and the anti-diagonal (c2).
    static constexpr int across[6][2] = {{0, 0}, {kTop, kBottom}, {kLeft, kRight}, {kBottom, kTop}, {kRight, kLeft}, {0, 0}};
    const int side = m_nPointerSide;
    // The range check keeps other side values out of the table. When both diagonals are crossed
    // the second call wins, so the opposite side takes two events: from the left with the tip far
    // to the right, first the bottom, then the right.
    if (side >= kLeft && side <= kBottom) {
        if (c1) PlaceBase(across[side][0]);
        if (c2) PlaceBase(across[side][1]);
    }
    m_ptTip = MapPointBetweenRects(q, m_rcBound, m_rcReference);
}

// Slides one base point along its side. It is accepted only strictly between the other base point
// and its own corner, which preserves the clockwise order: on a left side from Y 0 to 90 with base
// 2 at 30, base 1 may lie between 30 and 90. Outside that span the point stays where it was.
void CCalloutShape::DragBase(int n, PointF q) {
    if (m_rcReference.Width == 0 || m_rcReference.Height == 0) return;  // no frame to keep the point in
    const RectF& b = m_rcBound;
    const float R = b.X + b.Width, Bt = b.Y + b.Height;
    const PointF o = InBody(n == kBase1Handle ? m_ptBase2 : m_ptBase1);
    const bool first = n == kBase1Handle;
    bool inside = false;
    switch (m_nPointerSide) {
    case kLeft:
        q.X = b.X;
        inside = first ? (o.Y < q.Y && q.Y < Bt) : (b.Y < q.Y && q.Y < o.Y);
        break;
    case kTop:
        q.Y = b.Y;
        inside = first ? (b.X < q.X && q.X < o.X) : (o.X < q.X && q.X < R);
        break;
    case kRight:
        q.X = R;
        inside = first ? (b.Y < q.Y && q.Y < o.Y) : (o.Y < q.Y && q.Y < Bt);
        break;
    case kBottom:
        q.Y = Bt;
        inside = first ? (o.X < q.X && q.X < R) : (b.X < q.X && q.X < o.X);
        break;
    default: return;
    }
    if (inside) (first ? m_ptBase1 : m_ptBase2) = MapPointBetweenRects(q, m_rcBound, m_rcReference);
}

int CCalloutShape::MoveHandleTo(int n, const PointF& pt, int /*mode*/) {
    // The drag code compares the pointer with the left, top, right and bottom edges, which needs a
    // non-negative width and height.
    NormalizeRectF(m_rcBound);
    if (!m_bPlaced) {
        FirstLayout(pt);
        return 1;
    }
    PointF q = pt;
    if (!InverseTransformPoint(q)) return 0;  // squashed flat: nothing to drag in its frame
    RectF r = m_rcBound;
    const float R = r.X + r.Width, Bt = r.Y + r.Height;
    // R and Bt are taken beforehand so that the opposite edge stays put: with X 10 and R 110,
    // handle 8 dragged to 30 gives width 80. The new rectangle takes effect in MoveTo.
    switch (n) {
    case 2:
        r.Y = q.Y, r.Height = Bt - q.Y;
        break;
    case 3:
        r.Width = q.X - r.X, r.Y = q.Y, r.Height = Bt - q.Y;
        break;
    case 4: r.Width = q.X - r.X; break;
    case 5: r.Width = q.X - r.X, r.Height = q.Y - r.Y; break;
    case 6: r.Height = q.Y - r.Y; break;
    case 7: r.X = q.X, r.Width = R - q.X, r.Height = q.Y - r.Y; break;
    case 8: r.X = q.X, r.Width = R - q.X; break;
    case 9:
        m_ptRotateCenter = MapPointBetweenRects(q, m_rcBound, m_rcReference);
        m_ptRotateHandle.X = m_ptRotateCenter.X;
        return 0;
    case 10: m_ptRotateHandle = MapPointBetweenRects(q, m_rcBound, m_rcReference); return 0;
    case kTipHandle: DragTip(q); break;
    case kBase1Handle:
    case kBase2Handle: DragBase(n, q); break;
    default: r.X = q.X, r.Width = R - q.X, r.Y = q.Y, r.Height = Bt - q.Y; break;
    }
    return MoveTo(r);
}

int CCalloutShape::MoveHandleToWithKeys(int n, const PointF& pt, int mode, unsigned keys) {
    // The symmetric resize belongs to the box handles; the first layout lays out the pointer too.
    if (m_bPlaced && (keys & kKeyControl) && n >= 1 && n <= 8) return CDrawShape::MoveHandleToWithKeys(n, pt, mode, keys);
    return MoveHandleTo(n, pt, mode);
}

int CCalloutShape::GetNearestOutlinePoint(PointF& pt) const { return CDrawBracket::NearestBoxPoint(*this, pt); }

void CCalloutShape::Draw(Gdiplus::Graphics* g) {
    if (!g) return;
    {
        WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        std::unique_ptr<GraphicsPath> path = Outline();
        FillPath(g, path.get(), m_fill);
        DrawOutline(g, path.get(), m_line);
        GraphicsPath body;
        body.AddRectangle(Normal(m_rcBound));
        DrawText(g, &body, m_text);
    }
    DrawHandleMarks(g);
}

void CCalloutShape::DrawShadow(Gdiplus::Graphics* g) {
    if (!g || m_shadow->GetShadowStyle() <= 0) return;
    const PointF offset(m_shadow->GetXOffsert(), m_shadow->GetYOffsert());
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform, offset);
    std::unique_ptr<GraphicsPath> path = Outline();
    if (m_bOutline) path->WindingModeOutline(nullptr, 0.25f);
    DrawShadowFill(g, path.get(), m_shadow);
}

void CCalloutShape::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g) return;
    WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    g->MultiplyTransform(&m_matShadow);
    DrawPathPen(g, Outline().get());
}

// --- the callout -----------------------------------------------------------------------------------

CDrawMark::CDrawMark(CDrawObj* owner) : CCalloutShape(owner, kKind, "Shape_Mark", "注释\n图形") {}

CDrawObj* CDrawMark::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawMark>(owner, copyGuid);
    CopyCalloutTo(*copy, copyGuid);
    return copy;
}

PointF CDrawMark::GetVertex(int n, int mode) const {
    if (n >= 1 && n <= 8) return CDrawObj::GetHandle(n, mode);
    // Vertices 9, 10 and 11 are the tip and the base points, handles 11 to 13; the rotation
    // handles 9 and 10 are not vertices.
    if (n >= 9 && n <= 11) return GetHandle(n + 2, mode);
    return PointF(0, 0);
}

// --- the rounded callout ---------------------------------------------------------------------------

CDrawRoundMark::CDrawRoundMark(CDrawObj* owner) : CCalloutShape(owner, kKind, "Shape_RoundMark", "注释图形") {}

void CDrawRoundMark::Serialize(CArchive& ar) {
    CCalloutShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_fCornerWidth << m_fCornerHeight;
        return;
    }
    float w = 0, h = 0;
    ar >> w >> h;
    GeometryLimits::Require(GeometryLimits::InRange(w) && GeometryLimits::InRange(h), "rounded callout: the corner");
    m_fCornerWidth = w;
    m_fCornerHeight = h;
}

CDrawObj* CDrawRoundMark::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawRoundMark>(owner, copyGuid);
    CopyCalloutTo(*copy, copyGuid);
    copy->m_fCornerWidth = m_fCornerWidth;
    copy->m_fCornerHeight = m_fCornerHeight;
    return copy;
}

PointF CDrawRoundMark::GetHandle(int n, int mode) const {
    if (n != kCornerHandle) return CCalloutShape::GetHandle(n, mode);
    const RectF b = Normal(m_rcBound);
    // The handle marks the centre of the stored bottom-right corner ellipse; MoveHandleTo inverts
    // this formula.
    PointF p(b.X + b.Width - m_fCornerWidth / 2, b.Y + b.Height - m_fCornerHeight / 2);
    TransformPoint(p);
    return p;
}

CursorSlot CDrawRoundMark::GetHandleCursor(int n, int mode) const {
    if (n == kBase2Handle || n == kCornerHandle) return CursorSlot::Table(6);
    return CCalloutShape::GetHandleCursor(n, mode);
}

void CDrawRoundMark::DrawTracker(CDC* dc, int mode) {
    CDrawBracket::DrawTrackerGuides(this, dc, mode);
    CCalloutShape::DrawTracker(dc, mode);
}

HandleLook CDrawRoundMark::Look(int n) const {
    if (n == kCornerHandle) return {kCornerMagenta, true};
    return CCalloutShape::Look(n);
}

int CDrawRoundMark::MoveHandleTo(int n, const PointF& pt, int mode) {
    if (n != kCornerHandle || !m_bPlaced) return CCalloutShape::MoveHandleTo(n, pt, mode);
    PointF q = pt;
    if (!InverseTransformPoint(q)) return 0;  // squashed flat: nothing to drag in its frame
    const RectF b = Normal(m_rcBound);
    const float R = b.X + b.Width, Bt = b.Y + b.Height;
    const float cx = b.X + b.Width / 2, cy = b.Y + b.Height / 2;
    // Holds the corner centre between the middle of the body and one unit inside the edge. For a
    // body from 0 to 100, a drag to 90 gives corner width 20, a drag to 30 stops at 50 and gives
    // 100, and a drag to 120 stops at 99 and gives 2.
    const float x = q.X > R - 1 ? R - 1 : (q.X < cx ? cx : q.X);
    const float y = q.Y > Bt - 1 ? Bt - 1 : (q.Y < cy ? cy : q.Y);
    m_fCornerWidth = 2 * (R - x);
    m_fCornerHeight = 2 * (Bt - y);
    return 1;
}

int CDrawRoundMark::RecalcPath() {
    // Ends the creation: from here on MoveHandleTo drags handles instead of repeating FirstLayout.
    m_bPlaced = 1;
    return 0;
}

// Builds one closed figure counter-clockwise on screen: up the right side, left along the top,
// down the left side and right along the bottom, with an arc after each edge. With kNone no edge
// matches the side, so the rounded body has no pointer.
std::unique_ptr<GraphicsPath> CDrawRoundMark::Outline() const {
    const int side = m_nPointerSide;
    if (side < kLeft || side > kNone) {
        auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
        path->AddRectangle(m_rcBound);
        return path;
    }
    const RectF b = Normal(m_rcBound);
    const float X = b.X, Y = b.Y, R = b.X + b.Width, Bt = b.Y + b.Height;
    // The corner ellipse never exceeds the body, so the outline does not cross itself.
    const float cw = std::clamp(m_fCornerWidth, 0.0f, b.Width), ch = std::clamp(m_fCornerHeight, 0.0f, b.Height);
    const float rx = cw / 2, ry = ch / 2;
    auto path = std::make_unique<GraphicsPath>(Gdiplus::FillModeAlternate);
    // Base 2 comes first because this walk runs against the clockwise order of PlaceBase: the left
    // edge goes down, and there base 2 is the upper point.
    const PointF pointer[3] = {InBody(m_ptBase2), InBody(m_ptTip), InBody(m_ptBase1)};
    // One side of the body from 'from' to 'to', with the pointer in it when it is the pointer side.
    auto edge = [&](int which, PointF from, PointF to) {
        if (which != side) {
            path->AddLine(from, to);
            return;
        }
        const PointF points[5] = {from, pointer[0], pointer[1], pointer[2], to};
        path->AddLines(points, 5);
    };
    auto arc = [&](float x, float y, float start) {
        // The negative sweep matches the direction of the walk: the top-right arc goes from its
        // rightmost point at 0 to its top at -90. A corner without width or height adds no arc,
        // and the next edge connects straight to the last point.
        if (cw > 0 && ch > 0) path->AddArc(x, y, cw, ch, start, -90.0f);
    };
    edge(kRight, PointF(R, Bt - ry), PointF(R, Y + ry));
    arc(R - cw, Y, 0.0f);
    edge(kTop, PointF(R - rx, Y), PointF(X + rx, Y));
    arc(X, Y, -90.0f);
    edge(kLeft, PointF(X, Y + ry), PointF(X, Bt - ry));
    arc(X, Bt - ch, -180.0f);
    edge(kBottom, PointF(X + rx, Bt), PointF(R - rx, Bt));
    arc(R - cw, Bt - ch, -270.0f);
    path->CloseFigure();
    return path;
}
