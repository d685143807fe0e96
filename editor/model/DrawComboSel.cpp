#include "editor/model/DrawComboSel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "attributes/records/PenAndBrush.h"
#include "editor/model/FigureThreads.h"
#include "platform/SlabPool.h"
#include "platform/ClampedInt.h"

using Gdiplus::Matrix;
using Gdiplus::MatrixOrderAppend;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr float kSelectionMargin = 15.0f;  // the handles lie this far outside the bounds
constexpr float kRotateHandleLift = 20.0f;
// About the memory of one figure's object (a rectangle's, an ellipse's), for memory made ahead.
constexpr size_t kAboutAFigure = sizeof(CDrawObj) + 64;

RectF Grown(RectF rc, float d) {
    rc.Inflate(d, d);
    return rc;
}

}  // namespace

CDrawComboSel::CDrawComboSel(CDrawObj* owner) : CDrawCombo(owner) {
    m_nObjectKind = 3;
    m_strTypeName = "选择组合图元";
}

CDrawObj* CDrawComboSel::Clone(CDrawObj* owner, int copyGuid) const {
    std::unique_ptr<CDrawComboSel> copy(NewCopy<CDrawComboSel>(owner, copyGuid));
    // The copy of a large selection (what every move, nudge or alignment of it starts from): the
    // memory of its figures is made ahead, on several threads.
    if (m_lstMembers.size() >= FigureThreads::kManyFigures)
        SlabPool::Prepare(m_lstMembers.size() * kAboutAFigure);
    for (CDrawObj* m : m_lstMembers)
        if (CDrawObj* c = m->Clone(const_cast<CDrawComboSel*>(this), copyGuid))
            copy->AddMember(c);
    CopyGroupStateTo(*copy, copyGuid);
    copy->SetColor(m_clrFrame);
    copy->SetOption(m_nFrameStyle);
    copy->m_clrFrameInner = m_clrFrameInner;
    return copy.release();
}

void CDrawComboSel::Select(int selected) {
    for (CDrawObj* m : m_lstMembers)
        m->Select(selected);
}

int CDrawComboSel::AddObjects(const CObjList& objects) {
    m_lstMembers.insert(m_lstMembers.begin(), objects.begin(), objects.end());
    // The figures wrapped are built already (every figure of a layer is): the frame is taken from them
    // as they stand, and none of them is rebuilt, so that selecting changes no figure (a recovery copy
    // may be reading them). Their saved bounds are what a resize of the selection starts from.
    for (CDrawObj* m : m_lstMembers)
        m->SaveBoundRect();
    if (!m_lstMembers.empty())
        TakeRebuiltBounds(MembersBounds(m_lstMembers, true), true);
    m_rcSaved = m_rcReference = m_rcBound;
    m_bPlaced = 1;
    CentreRotationOnReference();
    if (!m_lstMembers.empty())
        m_lstMembers.front()->Select(1);
    return 1;
}

// --- handles ----------------------------------------------------------------------------------------

PointF CDrawComboSel::GetHandle(int n, int /*mode*/) const {
    const RectF& r = m_rcReference;
    const RectF g = Grown(m_rcBound, kSelectionMargin);
    PointF p;
    if (n == 9)
        p = m_ptRotateCenter;
    else if (n == 10)
        p = PointF(m_ptRotateCenter.X, r.Y);
    else if (!BoxHandlePoint(r, n, p))
        return PointF(0, 0);
    p = MapPointBetweenRects(p, r, g);
    if (n == 10)
        p.Y -= kRotateHandleLift;
    TransformPoint(p);
    return p;
}

int CDrawComboSel::MoveHandleTo(int n, const PointF& pt, int /*mode*/) {
    if (!m_bPlaced) {
        m_rcBound.Width = pt.X - m_rcBound.X;
        m_rcBound.Height = pt.Y - m_rcBound.Y;
        m_rcSaved = m_rcReference = m_rcBound;
        CentreRotationOnReference();
        return 1;
    }
    PointF p = pt;
    if (!InverseTransformPoint(p))
        return 0;
    RectF g = Grown(m_rcBound, kSelectionMargin);
    if (n == 9) {
        m_ptRotateCenter = MapPointBetweenRects(p, g, m_rcReference);
        return 0;
    }
    if (n == 10) {
        m_ptRotateHandle = MapPointBetweenRects(p, g, m_rcReference);
        return 0;
    }
    if (n < 1 || n > 10)
        n = 1;
    float left = g.X, top = g.Y, right = g.X + g.Width, bottom = g.Y + g.Height;
    switch (n) {
    case 1: left = p.X; top = p.Y; break;
    case 2: top = p.Y; break;
    case 3: right = p.X; top = p.Y; break;
    case 4: right = p.X; break;
    case 5: right = p.X; bottom = p.Y; break;
    case 6: bottom = p.Y; break;
    case 7: left = p.X; bottom = p.Y; break;
    case 8: left = p.X; break;
    default: break;
    }
    const RectF target = Grown(RectF(left, top, right - left, bottom - top), -kSelectionMargin);
    return MoveTo(target);
}

// --- drawing ----------------------------------------------------------------------------------------

void CDrawComboSel::DrawBoundFrame(CDC* dc) {
    if (!dc || !dc->GetSafeHdc())
        return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    const auto c = g.BeginContainer();
    g.MultiplyTransform(&m_matTransform);
    RectF frame = GetPosition();
    NormalizeRectF(frame);
    frame.Inflate(kSelectionMargin, kSelectionMargin);
    const Gdiplus::Color line = m_line->GetLineColor();
    if (auto pen = FramePen(3, Gdiplus::Color(255, line.GetR(), line.GetG(), line.GetB()), 0.0f))
        g.DrawRectangle(pen.get(), frame);
    g.EndContainer(c);
}

void CDrawComboSel::DrawFeedbackFrames(Gdiplus::Graphics* g) {
    InGroupFrame(g, true, [this](Gdiplus::Graphics* gr) {
        for (CDrawObj* m : m_lstMembers)
            m->DrawFeedbackFrames(gr);
    });
}

namespace {

// The area a member's feedback frame covers in the group's frame: the rectangle it strokes (a group
// strokes its position, anything else its bounds) under its transform, grown by the widest pen it
// strokes with (a group's 2, a selected figure's handle size), stretched as the transform stretches
// it, and by three device pixels for the hairline, the smoothing and the rounding to pixels.
RectF FeedbackFrameReach(const CDrawObj& m, float pixel) {
    const bool group = dynamic_cast<const CDrawCombo*>(&m) != nullptr;
    RectF frame = group ? m.GetPosition() : m.m_rcBound;
    NormalizeRectF(frame);
    const RectF box = TransformRectBounds(frame, nullptr, m.m_matTransform);
    const float pen = group ? 2.0f : (m.IsSelected() ? std::fabs(m.m_fHandleSize) : 0.0f);
    const float reach = float(pen * MaxStretch(m.m_matTransform)) + 3 * pixel;
    return RectF(box.X - reach, box.Y - reach, box.Width + 2 * reach, box.Height + 2 * reach);
}

}  // namespace

void CDrawComboSel::DrawFeedbackFramesWithin(Gdiplus::Graphics* g, const RectF& box, float pixel) {
    // Only the frame of the group itself maps members straight to world units; any other transform
    // of the group draws every frame, as the full pass does.
    if (!(pixel > 0) || !std::isfinite(pixel) || !m_matTransform.IsIdentity() || !m_matShadow.IsIdentity()) {
        DrawFeedbackFrames(g);
        return;
    }
    InGroupFrame(g, true, [&](Gdiplus::Graphics* gr) {
        for (CDrawObj* m : m_lstMembers) {
            // (A reach that is not a number meets nothing here, and is drawn.)
            const RectF reach = FeedbackFrameReach(*m, pixel);
            if (reach.X > box.GetRight() || reach.GetRight() < box.X || reach.Y > box.GetBottom() ||
                reach.GetBottom() < box.Y)
                continue;
            m->DrawFeedbackFrames(gr);
        }
    });
}

// --- align and same size ------------------------------------------------------------------------------

namespace {

// The reference of an align: 'value' of a rectangle; the initial reference from the head member
// (or none), then the first or the last focused member.
struct AlignRule {
    std::function<float(const RectF&)> value;
    bool startAtHead;
    bool firstFocused;
    bool horizontal;  // moves along x; else along y
};

}  // namespace

static void AlignMembers(CObjList& members, const AlignRule& rule) {
    if (members.empty())
        return;
    bool have = false;
    float ref = 0;
    if (rule.startAtHead) {
        ref = rule.value(members.front()->GetWorldBounds());
        have = true;
    }
    bool taken = false;
    for (CDrawObj* m : members) {
        if (!m->IsSelected())
            continue;
        if (rule.firstFocused && taken)
            continue;
        ref = rule.value(m->GetWorldBounds());
        have = taken = true;
    }
    if (!have)
        return;
    for (CDrawObj* m : members) {
        if (m->IsSelected())
            continue;
        const float d = ref - rule.value(m->GetWorldBounds());
        if (rule.horizontal)
            m->MoveBy(d, 0);
        else
            m->MoveBy(0, d);
    }
}

void CDrawComboSel::AlignLeft() {
    AlignMembers(m_lstMembers, {[](const RectF& b) { return b.X; }, true, true, true});
}
void CDrawComboSel::AlignRight() {
    AlignMembers(m_lstMembers, {[](const RectF& b) { return b.X + b.Width; }, true, false, true});
}
void CDrawComboSel::AlignTop() {
    AlignMembers(m_lstMembers, {[](const RectF& b) { return b.Y; }, true, false, false});
}
void CDrawComboSel::AlignBottom() {
    AlignMembers(m_lstMembers, {[](const RectF& b) { return b.Y + b.Height; }, true, false, false});
}
void CDrawComboSel::AlignVCenter() {
    AlignMembers(m_lstMembers, {[](const RectF& b) { return b.Y + b.Height * 0.5f; }, false, false, false});
}
void CDrawComboSel::AlignHCenter() {
    AlignMembers(m_lstMembers, {[](const RectF& b) { return b.X + b.Width * 0.5f; }, false, false, true});
}

void CDrawComboSel::MakeSameSize(int mode) {
    bool have = false;
    float refW = 0, refH = 0;
    for (CDrawObj* m : m_lstMembers) {
        if (!m->IsSelected())
            continue;
        const RectF b = m->GetWorldBounds();
        refW = b.Width;
        refH = b.Height;
        have = true;
    }
    if (!have)
        return;
    for (CDrawObj* m : m_lstMembers) {
        if (m->IsSelected())
            continue;
        RectF b = m->GetWorldBounds();
        if (mode == 0 || mode == 2)
            b.Width = refW;
        if (mode == 1 || mode == 2)
            b.Height = refH;
        m->MoveTo(b);
    }
}

// --- turns and mirrors --------------------------------------------------------------------------------

void CDrawComboSel::TransformAboutCentre(const Matrix& t, bool centreFromReference) {
    PointF c(m_rcBound.X + m_rcBound.Width * 0.5f, m_rcBound.Y + m_rcBound.Height * 0.5f);
    if (centreFromReference)
        c = MapPointBetweenRects(PointF(m_rcReference.X + m_rcReference.Width * 0.5f,
                                        m_rcReference.Y + m_rcReference.Height * 0.5f),
                                 m_rcReference, m_rcBound);
    TransformPoint(c);
    m_matTransform.Translate(-c.X, -c.Y, MatrixOrderAppend);
    m_matTransform.Multiply(&t, MatrixOrderAppend);
    m_matTransform.Translate(c.X, c.Y, MatrixOrderAppend);
}

void CDrawComboSel::Rotate90() {
    if (m_nLockFlags & LOCK_ROTATE)
        return;
    Matrix t;
    t.Rotate(90.0f);
    TransformAboutCentre(t, false);
}

void CDrawComboSel::Rotate90Back() {
    if (m_nLockFlags & LOCK_ROTATE)
        return;
    Matrix t;
    t.Rotate(-90.0f);
    TransformAboutCentre(t, true);
}

void CDrawComboSel::MirrorVertical() {
    Matrix t;
    t.Scale(1.0f, -1.0f);
    TransformAboutCentre(t, false);
}

void CDrawComboSel::MirrorHorizontal() {
    Matrix t;
    t.Scale(-1.0f, 1.0f);
    TransformAboutCentre(t, false);
}

// --- distribute ---------------------------------------------------------------------------------------

void CDrawComboSel::Distribute(int mode) {
    switch (mode) {
    case 0: DistributeVertGaps(); break;
    case 1: DistributeTops(); break;
    case 2: DistributeVertCenters(); break;
    case 3: DistributeBottoms(); break;
    case 4: DistributeHorzGaps(); break;
    case 5: DistributeLefts(); break;
    case 6: DistributeHorzCenters(); break;
    case 7: DistributeRights(); break;
    default: break;
    }
}

void CDrawComboSel::DistributeVertGaps() { DistributeBy(Axis::y, Measure::gap); }
void CDrawComboSel::DistributeTops() { DistributeBy(Axis::y, Measure::start); }
void CDrawComboSel::DistributeBottoms() { DistributeBy(Axis::y, Measure::end); }
void CDrawComboSel::DistributeVertCenters() { DistributeBy(Axis::y, Measure::centre); }
void CDrawComboSel::DistributeHorzGaps() { DistributeBy(Axis::x, Measure::gap); }
void CDrawComboSel::DistributeLefts() { DistributeBy(Axis::x, Measure::start); }
void CDrawComboSel::DistributeRights() { DistributeBy(Axis::x, Measure::end); }
void CDrawComboSel::DistributeHorzCenters() { DistributeBy(Axis::x, Measure::centre); }

void CDrawComboSel::SortDistList(std::vector<DistList>& records, int first, int end) {
    while (end - first >= 2) {
        const int pivot = records[static_cast<size_t>(first)].nKey;
        int i = first + 1, j = end;
        while (i < j) {
            if (records[static_cast<size_t>(i)].nKey <= pivot) {
                ++i;
            } else {
                --j;
                std::swap(records[static_cast<size_t>(i)], records[static_cast<size_t>(j)]);
            }
        }
        std::swap(records[static_cast<size_t>(i - 1)], records[static_cast<size_t>(first)]);
        SortDistList(records, first, i - 1);
        first = i;
    }
}

void CDrawComboSel::DistributeBy(Axis axis, Measure measure) {
    const size_t n = m_lstMembers.size();
    if (n < 3)
        return;
    const bool y = axis == Axis::y;
    // The coordinate of a member on the axis: its start, end or centre.
    auto start = [&](const CDrawObj* m) {
        const RectF b = m->GetPosition();
        return y ? b.Y : b.X;
    };
    auto extent = [&](const CDrawObj* m) {
        const RectF b = m->GetPosition();
        return y ? b.Height : b.Width;
    };
    auto coordinate = [&](const CDrawObj* m) -> float {
        switch (measure) {
        case Measure::end: return start(m) + extent(m);
        case Measure::centre: {
            const PointF c = m->GetBoundsCenter();
            return y ? c.Y : c.X;
        }
        default: return start(m);  // the gap operations sort by the start as well
        }
    };
    auto distance = [&](const CDrawObj* a, const CDrawObj* b) -> float {
        if (measure == Measure::gap)
            return start(b) - (start(a) + extent(a));
        return coordinate(b) - coordinate(a);
    };

    std::vector<DistList> records;
    records.reserve(n);
    for (auto it = m_lstMembers.begin(); it != m_lstMembers.end(); ++it)
        records.push_back({ClampedInt(std::trunc(coordinate(*it)) * 100.0), it});
    SortDistList(records, 0, static_cast<int>(records.size()));

    int total = 0;
    for (size_t i = 1; i < n; ++i)
        total = ClampedInt(total + distance(*records[i - 1].pos, *records[i].pos));
    const int step = total / static_cast<int>(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        CDrawObj* next = *records[i + 1].pos;
        const float shift = static_cast<float>(step) - distance(*records[i].pos, next);
        if (y)
            next->Offset(0, shift);
        else
            next->Offset(shift, 0);
    }
}
