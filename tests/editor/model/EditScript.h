#pragma once
// A random script of edits on a layer of rectangles for the tests of the layer's indexes: adds,
// deletes, moves, groups, ungroups, stacking order, selection groups moved and aligned, figures
// replaced or deleted inside groups, figures changed in place, undo and redo; with 'wide' set also
// connectors tied to figures (nested ones too) and re-pointed, selection changes that keep the
// selection, moves of the selection as the select tool commits them and deletions of it. The same
// seed gives the same script. The checks of the spatial index against linear answers are here too.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/model/SpatialIndex.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawLinkLine.h"

namespace edit_script {

using Gdiplus::PointF;
using Gdiplus::RectF;

constexpr int kArea = 400;

// Figures of the layer from the bottom (pointers: a replaced version is another object).
inline std::vector<CDrawObj*> Members(const CCanvas& layer) { return {layer.m_lstMembers.begin(), layer.m_lstMembers.end()}; }

inline CDrawObj* LinearHit(const CCanvas& layer, const PointF& pt, CDrawObj* after) {
    auto it = layer.m_lstMembers.rbegin();
    if (after) {
        it = std::find(layer.m_lstMembers.rbegin(), layer.m_lstMembers.rend(), after);
        if (it == layer.m_lstMembers.rend()) return nullptr;
        ++it;
    }
    for (; it != layer.m_lstMembers.rend(); ++it)
        if ((*it)->HitTest(pt, 0) == 1) return *it;
    return nullptr;
}

inline bool Meets(const RectF& a, const RectF& b) {
    return a.X <= b.X + b.Width && b.X <= a.X + a.Width && a.Y <= b.Y + b.Height && b.Y <= a.Y + a.Height;
}

class Script {
public:
    explicit Script(unsigned seed) : m_rng(seed) {}
    int Rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    CDrawRect* NewRect() {
        auto* r = new CDrawRect(&m_layer);
        r->CreateRect(RectF(float(Rand(kArea)), float(Rand(kArea)), float(4 + Rand(60)), float(4 + Rand(60))));
        r->RecalcPath();
        return r;
    }
    CDrawObj* Any() {
        if (m_layer.m_lstMembers.empty()) return nullptr;
        return Members(m_layer)[size_t(Rand(int(m_layer.m_lstMembers.size())))];
    }
    CDrawCombo* AnyGroup() {
        for (CDrawObj* f : m_layer.m_lstMembers)
            if (f->m_nObjectKind == 2 && Rand(2)) return static_cast<CDrawCombo*>(f);
        return nullptr;
    }
    // Two or three figures wrapped in a selection group; false when the layer has too few.
    bool SelectSeveral() {
        m_layer.ClearSelection();
        for (int k = 2 + Rand(2); k > 0; --k)
            if (CDrawObj* f = Any()) m_layer.AddToSelection(f);
        return m_layer.m_lstSelection.size() == 1 && m_layer.m_lstSelection.front()->m_nObjectKind == 3;
    }
    void SelectOnly(CDrawObj* figure) {
        m_layer.ClearSelection();
        m_layer.AddToSelection(figure);
    }

    // One random step; 'recorded' tells whether it made a new history step.
    void Step(bool& recorded) {
        recorded = false;
        const size_t before = m_layer.m_lstUndoTitles.size();
        const int kind = Rand(m_bWide ? 22 : 15);
        m_lastKind = kind;
        if (kind >= 15) {
            WideStep(kind);
            recorded = m_layer.m_lstUndoTitles.size() > before;
            return;
        }
        switch (kind) {
        case 0: case 1: m_layer.AddMember(NewRect()); break;
        case 2: {  // paste of a few, one of them a new version of a figure already there
            CObjList list;
            for (int k = Rand(3); k >= 0; --k) list.push_back(NewRect());
            if (CDrawObj* old = Any()) {
                CDrawObj* moved = old->Clone(&m_layer, 1);
                moved->m_matTransform.Translate(float(Rand(80) - 40), float(Rand(80) - 40));
                moved->RecalcPath();
                list.push_back(moved);
            }
            m_layer.AddObjects(list, "移动");
            break;
        }
        case 3:
            if (CDrawObj* f = Any()) m_layer.DeleteObjectById(f->m_guid, 1);
            break;
        case 4:  // a group of two or three
            if (SelectSeveral()) m_layer.GroupSelection();
            m_layer.ClearSelection();
            break;
        case 5:
            if (CDrawObj* f = Any(); f && f->m_nObjectKind == 2) {
                SelectOnly(f);
                m_layer.Ungroup();
            }
            m_layer.ClearSelection();
            break;
        case 6:
            if (CDrawObj* f = Any()) {
                SelectOnly(f);
                Rand(2) ? m_layer.SendToBack() : m_layer.BringForward();
                m_layer.ClearSelection();
            }
            break;
        case 7: m_layer.Undo(); m_layer.ClearSelection(); return;
        case 8: m_layer.Redo(); m_layer.ClearSelection(); return;
        case 9:  // a selection group turned: its transform goes into its figures when it is let go
            if (SelectSeveral()) {
                m_layer.m_lstSelection.front()->Rotate(0.1 * (Rand(20) - 10));
                m_layer.ExpandSelectionGroups();
            }
            m_layer.ClearSelection();
            break;
        case 10:  // a turned selection group deleted, one figure locked against it
            if (SelectSeveral()) {
                auto* wrapper = static_cast<CDrawCombo*>(m_layer.m_lstSelection.front());
                wrapper->m_lstMembers.front()->m_nLockFlags |= LOCK_DELETE;
                wrapper->Rotate(0.1 * (Rand(20) - 10));
                m_layer.DeleteSelection(1);
            }
            m_layer.ClearSelection();
            break;
        case 11:
            if (SelectSeveral()) Rand(2) ? m_layer.AlignLeft() : m_layer.MakeSameSize(2);
            m_layer.ClearSelection();
            break;
        case 12:  // a new version of a figure inside a group, or such a figure deleted
            if (CDrawCombo* group = AnyGroup(); group && !group->m_lstMembers.empty()) {
                CDrawObj* member = group->m_lstMembers.back();
                if (Rand(2)) {
                    // Unrecorded, it leaves the steps before it with a group they do not know.
                    m_layer.DeleteObjectById(member->m_guid, m_bRecordAll ? 1 : Rand(2));
                } else {
                    CDrawObj* moved = member->Clone(group, 1);
                    moved->m_matTransform.Translate(float(Rand(80) - 40), float(Rand(80) - 40));
                    m_layer.AddObjects(CObjList{moved}, "移动");
                }
            }
            break;
        case 13:  // a figure changed in place, as the connector ends are, and said so: moved, or made
                  // four times larger or smaller about its corner (a box of another size class)
            if (CDrawObj* f = Any()) {
                if (Rand(3)) {
                    f->MoveBy(Rand(40) - 20, Rand(40) - 20);
                } else {
                    const RectF b = f->GetWorldBounds();
                    const float k = Rand(2) ? 4.0f : 0.25f;
                    f->m_matTransform.Translate(-b.X, -b.Y, Gdiplus::MatrixOrderAppend);
                    f->m_matTransform.Scale(k, k, Gdiplus::MatrixOrderAppend);
                    f->m_matTransform.Translate(b.X, b.Y, Gdiplus::MatrixOrderAppend);
                    f->RecalcPath();
                }
                m_layer.InvalidateFigure(f);
            }
            break;
        default:
            if (CDrawObj* f = Any()) {
                SelectOnly(f);
                Rand(2) ? m_layer.BringToFront() : m_layer.SendBackward();
                m_layer.ClearSelection();
            }
            break;
        }
        recorded = m_layer.m_lstUndoTitles.size() > before;
    }

    // Every object of the layer, nested members included, from the bottom (depth first).
    std::vector<CDrawObj*> Objects() {
        std::vector<CDrawObj*> all;
        const auto walk = [&](auto&& self, CDrawCombo& group) -> void {
            for (CDrawObj* m : group.m_lstMembers) {
                all.push_back(m);
                if (auto* sub = dynamic_cast<CDrawCombo*>(m)) self(self, *sub);
            }
        };
        walk(walk, m_layer);
        return all;
    }
    // Any object of the layer, a member of a group as likely as a figure.
    CDrawObj* AnyObject() {
        const std::vector<CDrawObj*> all = Objects();
        return all.empty() ? nullptr : all[size_t(Rand(int(all.size())))];
    }
    // A connector from one object of the layer to another (or to nothing).
    CDrawLinkLine* NewConnector() {
        auto* link = new CDrawLinkLine(&m_layer);
        const PointF a(float(Rand(kArea)), float(Rand(kArea)));
        link->AddSegment(a, PointF(a.X + float(Rand(80) - 40), a.Y + float(Rand(80) - 40)));
        link->AddSegment(a, PointF(float(Rand(kArea)), float(Rand(kArea))));
        link->RecalcPath();
        link->m_bPlaced = 1;
        for (int end = 0; end < 2; ++end) {
            const CDrawObj* figure = Rand(5) ? AnyObject() : nullptr;
            const GUID guid = figure ? figure->m_guid : GUID{};
            end ? link->SetEndFigure(guid) : link->SetStartFigure(guid);
        }
        return link;
    }
    CDrawObj* AnyConnector() {
        std::vector<CDrawObj*> links;
        for (CDrawObj* f : m_layer.m_lstMembers)
            if (f->m_nObjectKind == CDrawLinkLine::kKind) links.push_back(f);
        return links.empty() ? nullptr : links[size_t(Rand(int(links.size())))];
    }
    // What the select tool hands the layer when the selection was dragged by (dx, dy).
    void MoveSelection(float dx, float dy) {
        if (m_layer.m_lstSelection.empty()) return;
        CDrawObj* head = m_layer.m_lstSelection.front()->Clone(&m_layer, 1);
        head->MoveBy(dx, dy);
        if (head->m_nObjectKind == 3) {
            std::unique_ptr<CDrawObj> copy(head);
            auto* group = static_cast<CDrawCombo*>(copy.get());
            group->ApplyTransformToMembers(1);
            const CObjList figures = group->m_lstMembers;
            group->RemoveAllMembers();
            m_layer.AddObjects(figures, "调整位置");
            return;
        }
        m_layer.ReplaceSelected(head);
        m_layer.AddObjects(CObjList{head}, "调整位置");
    }

    void WideStep(int kind) {
        switch (kind) {
        case 15: m_layer.AddObjects(CObjList{NewConnector()}, ""); break;
        case 16:  // a connector re-pointed: its new version names another object
            if (CDrawObj* link = AnyConnector()) {
                auto* copy = static_cast<CDrawLinkLine*>(link->Clone(&m_layer, 1));
                const CDrawObj* figure = AnyObject();
                (Rand(2) ? copy->m_guidStartFigure : copy->m_guidEndFigure) = figure ? figure->m_guid : GUID{};
                m_layer.AddObjects(CObjList{copy}, "连接");
            }
            break;
        case 17:  // shift-click: one more figure, the selection kept
            if (CDrawObj* f = Any()) m_layer.AddToSelection(f);
            break;
        case 18:
            if (Rand(4) == 0) {
                Rand(2) ? m_layer.SelectAll() : (void)m_layer.SelectNext();
            } else if (CDrawObj* f = Any()) {
                m_layer.RemoveFromSelection(f);
            }
            break;
        case 19: MoveSelection(float(Rand(60) - 30), float(Rand(60) - 30)); break;
        case 20:
            if (Rand(2)) {
                m_layer.DeleteSelection(1);
            } else if (CDrawObj* f = Any()) {
                m_layer.DeleteObjectById(f->m_guid, 1);
            }
            break;
        default:
            Rand(2) ? m_layer.Undo() : m_layer.Redo();
            break;
        }
    }

    void CheckQueries(int count) {
        for (int q = 0; q < count; ++q) {
            const PointF pt(float(Rand(kArea + 100) - 50), float(Rand(kArea + 100) - 50));
            CDrawObj* top = LinearHit(m_layer, pt, nullptr);
            ASSERT_EQ(m_layer.HitTestObject(pt), top);
            if (top) ASSERT_EQ(m_layer.HitTestObject(pt, top), LinearHit(m_layer, pt, top));
            const RectF clip(float(Rand(kArea)), float(Rand(kArea)), float(Rand(120)), float(Rand(120)));
            std::set<CDrawObj*> expected;
            for (CDrawObj* f : m_layer.m_lstMembers)
                if (Meets(f->GetDrawBounds(), clip)) expected.insert(f);
            std::vector<CDrawObj*> figures;
            m_layer.GetIndex().Query(clip, figures);
            const std::set<CDrawObj*> culled(figures.begin(), figures.end());
            // Everything that draws into the box is drawn (the index may add a near miss).
            for (CDrawObj* f : expected) ASSERT_TRUE(culled.count(f));
        }
    }

    // The index holds every figure, in the layer's order, by the box it has now, and was built once.
    void CheckIndexFollowsTheLayer() {
        const CSpatialIndex& index = m_layer.GetIndex();
        ASSERT_TRUE(index.FollowsOrderOf(m_layer.m_lstMembers));
        ASSERT_EQ(index.GetBuildCount(), 1u);
        for (CDrawObj* f : m_layer.m_lstMembers) {
            const RectF now = CSpatialIndex::BoxOf(*f);
            RectF held;
            ASSERT_TRUE(index.GetIndexedBox(f, held));
            for (auto [a, b] : {std::pair{held.X, now.X}, {held.Y, now.Y}, {held.GetRight(), now.GetRight()},
                                {held.GetBottom(), now.GetBottom()}})
                ASSERT_NEAR(a, b, 1e-3f);
        }
    }

    CCanvas m_layer;
    std::mt19937 m_rng;
    int m_lastKind = -1;
    bool m_bRecordAll = false;  // every edit of the figure lists as an undo step
    bool m_bWide = false;       // connectors and selection changes too
};

}  // namespace edit_script
