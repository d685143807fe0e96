// A figure and its copies share their outline contour and their cached path until one of them
// changes its own: a clone, the other version the undo step of a nudge keeps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "editor/model/Canvas.h"
#include "editor/shapes/closed/DrawPentacle.h"
#include "editor/shapes/closed/DrawRect.h"
#include "editor/shapes/lines/DrawArrow.h"
#include "editor/view/SelectTool.h"
#include "tests/editor/view/FakeToolView.h"
#include "tests/editor/view/ToolTestFigures.h"

using Gdiplus::GraphicsPath;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

std::vector<PointF> PathPoints(const CDrawShape& s) { return s.GetPath() ? s.GetPath()->Points() : std::vector<PointF>{}; }

// Node handle n of the figure (node mode) dragged by (dx, dy).
void DragNode(CDrawContourShape& s, int n, float dx, float dy) {
    const PointF h = s.GetHandle(n, 2);
    s.MoveHandleTo(n, PointF(h.X + dx, h.Y + dy), 2);
}

struct Maker {
    const char* name;
    std::function<CDrawContourShape*(CCanvas&)> make;
};

const std::vector<Maker>& Makers() {
    static const std::vector<Maker> makers = {
        {"rectangle",
         [](CCanvas& layer) {
             auto* r = new CDrawRect(&layer);
             r->CreateRect(RectF(10, 20, 60, 40));
             r->RecalcPath();
             return static_cast<CDrawContourShape*>(r);
         }},
        {"star",
         [](CCanvas& layer) {
             auto* s = new CDrawPentacle(&layer);
             s->BuildPoints(RectF(100, 20, 80, 80));
             return static_cast<CDrawContourShape*>(s);
         }},
        {"polygon",
         [](CCanvas& layer) {
             auto* s = new CDrawPentacle(&layer);
             s->m_nCorners = 6;
             s->m_bPolygon = 1;
             s->BuildPoints(RectF(200, 20, 80, 60));
             return static_cast<CDrawContourShape*>(s);
         }},
    };
    return makers;
}

}  // namespace

TEST(SharedCopy, ACopySharesUntilOneHolderChangesItsOwn) {
    SharedCopy<GraphicsPath> none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);

    SharedCopy<GraphicsPath> a = std::make_unique<GraphicsPath>();
    a.Edit().AddLine(0, 0, 10, 0);
    SharedCopy<GraphicsPath> b = a;
    EXPECT_TRUE(b.SharesWith(a));
    EXPECT_EQ(b.get(), a.get());
    b.Edit().AddLine(10, 5, 10, 10);
    EXPECT_FALSE(b.SharesWith(a));
    EXPECT_EQ(a->GetPointCount(), 2);
    EXPECT_EQ(b->GetPointCount(), 4);
    a.Edit().CloseFigure();  // the one holder left changes in place
    EXPECT_EQ(b->GetPointCount(), 4);

    // A new object put in replaces it for that holder alone.
    SharedCopy<GraphicsPath> c = a;
    c = std::make_unique<GraphicsPath>();
    EXPECT_EQ(c->GetPointCount(), 0);
    EXPECT_EQ(a->GetPointCount(), 2);
    c = nullptr;
    EXPECT_FALSE(c);
    EXPECT_TRUE(a);
}

// A clone reads the source's contour and path without copies of its own; a node moved in either
// leaves the other's contour, path and stored bytes as they were.
TEST(SharedGeometry, AContourFigureAndItsCloneShareContourAndPathUntilOneChanges) {
    for (const Maker& m : Makers()) {
        SCOPED_TRACE(m.name);
        CCanvas layer;
        std::unique_ptr<CDrawContourShape> a(m.make(layer));
        ASSERT_NE(a->GetPath(), nullptr);
        ASSERT_GT(a->GetNodeCount(), 2);
        const std::vector<uint8_t> bytes = Stored(*a);
        const std::vector<PointF> path = PathPoints(*a);

        for (bool changeClone : {true, false}) {
            SCOPED_TRACE(changeClone ? "the clone changes" : "the source changes");
            std::unique_ptr<CDrawObj> made(a->Clone(&layer, 1));
            auto* b = dynamic_cast<CDrawContourShape*>(made.get());
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->m_contour.SharesWith(a->m_contour));
            EXPECT_EQ(b->GetPath(), a->GetPath());
            EXPECT_EQ(Stored(*b), bytes);

            CDrawContourShape& changed = changeClone ? *b : *a;
            CDrawContourShape& kept = changeClone ? *a : *b;
            DragNode(changed, 1, 7, 3);
            EXPECT_FALSE(b->m_contour.SharesWith(a->m_contour));
            EXPECT_NE(b->GetPath(), a->GetPath());
            EXPECT_NE(Stored(changed), bytes);
            EXPECT_NE(PathPoints(changed), path);
            EXPECT_EQ(Stored(kept), bytes);
            EXPECT_EQ(PathPoints(kept), path);

            // The changed one changes on in place; the other still keeps its own.
            DragNode(changed, 2, -4, 5);
            EXPECT_EQ(Stored(kept), bytes);
            EXPECT_EQ(PathPoints(kept), path);
        }
    }
}

// The path of a figure without a contour: a clone shares it, a rebuild of either gives that one a
// path of its own.
TEST(SharedGeometry, ABlockArrowAndItsCloneSharePathUntilOneIsRebuilt) {
    CCanvas layer;
    auto a = std::make_unique<CDrawArrow>(&layer);
    a->SetBoundRect(RectF(100, 200, 5, 5));
    a->MoveHandleTo(1, PointF(400, 320), 2);
    a->RecalcPath();
    ASSERT_NE(a->GetPath(), nullptr);
    const std::vector<uint8_t> bytes = Stored(*a);
    const std::vector<PointF> path = PathPoints(*a);
    for (bool changeClone : {true, false}) {
        SCOPED_TRACE(changeClone ? "the clone changes" : "the source changes");
        std::unique_ptr<CDrawObj> made(a->Clone(&layer, 1));
        auto* b = dynamic_cast<CDrawArrow*>(made.get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetPath(), a->GetPath());
        CDrawArrow& changed = changeClone ? *b : *a;
        CDrawArrow& kept = changeClone ? *a : *b;
        ASSERT_EQ(changed.SetPropertyValue("箭头角度", PropertyValue(20.0f)), 1);
        EXPECT_NE(PathPoints(changed), path);
        EXPECT_EQ(PathPoints(kept), path);
        EXPECT_EQ(Stored(kept), bytes);
        ASSERT_EQ(changed.SetPropertyValue("箭头角度", PropertyValue(45.0f)), 1);
        EXPECT_EQ(PathPoints(changed), path);
    }
}

// A nudge keeps the figures it moved in its undo step; the moved clones share contour and path with
// them. A node moved afterwards stays with the moved figure, and undo and redo give each version
// back as it was.
TEST(SharedGeometry, UndoAndRedoOfANudgeKeepBothVersionsApart) {
    CCanvas layer;
    FakeToolView view{&layer};
    CObjList figures;
    for (const Maker& m : Makers()) figures.push_back(m.make(layer));
    layer.AddObjects(figures, "x");
    std::vector<std::vector<uint8_t>> before;
    std::vector<std::vector<PointF>> pathsBefore;
    for (CDrawObj* f : layer.m_lstMembers) {
        layer.AddToSelection(f);
        before.push_back(Stored(*f));
        pathsBefore.push_back(PathPoints(dynamic_cast<CDrawShape&>(*f)));
    }
    const CObjList originals = layer.m_lstMembers;

    CSelectTool tool(&layer);
    tool.m_fNudgeStep = 5;
    tool.OnKeyNudge(&view, kVkRight);
    ASSERT_EQ(layer.m_lstMembers.size(), originals.size());
    const CObjList moved = layer.m_lstMembers;
    std::vector<std::vector<uint8_t>> after;
    auto o = originals.begin();
    for (CDrawObj* f : moved) {
        ASSERT_NE(f, *o);
        auto& now = dynamic_cast<CDrawContourShape&>(*f);
        auto& was = dynamic_cast<CDrawContourShape&>(**o);
        EXPECT_TRUE(now.m_contour.SharesWith(was.m_contour));
        EXPECT_EQ(now.GetPath(), was.GetPath());
        EXPECT_EQ(now.GetWorldBounds().X, was.GetWorldBounds().X + 5);
        DragNode(now, 1, 6, 2);
        EXPECT_FALSE(now.m_contour.SharesWith(was.m_contour));
        after.push_back(Stored(now));
        ++o;
    }

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(layer.Undo(), 1);
        EXPECT_EQ(layer.m_lstMembers, originals);
        size_t i = 0;
        for (CDrawObj* f : layer.m_lstMembers) {
            EXPECT_EQ(Stored(*f), before[i]);
            EXPECT_EQ(PathPoints(dynamic_cast<CDrawShape&>(*f)), pathsBefore[i]);
            ++i;
        }
        ASSERT_EQ(layer.Redo(), 1);
        EXPECT_EQ(layer.m_lstMembers, moved);
        i = 0;
        for (CDrawObj* f : layer.m_lstMembers) EXPECT_EQ(Stored(*f), after[i++]);
    }
}
