#pragma once
// A drawing with a figure of every kind for the view tests: each made by its own tool as a user makes
// it, and the kinds no tool makes (a grid, a symbol, a group of two figures) put on as the editor puts
// them, each in a cell of its own, 130 x 130 units, six to a row from (-390, -480) on the page of the
// view tests (820 x 1122, centred on the origin).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../shapes/closed/ClosedShapeTestUtil.h"
#include "FakeToolView.h"
#include "editor/shapes/closed/DrawGrid.h"
#include "editor/view/DrawView.h"
#include "editor/view/TextTool.h"
#include "editor/view/ToolCommands.h"
#include "editor/view/ToolFactory.h"
#include "editor/view/ViewCommands.h"

namespace EveryKind {

constexpr int kCell = 130;
constexpr int kColumns = 6;
constexpr int kLeft = -390, kTop = -480;

// The top-left corner of cell n.
inline float X(int n) { return float(kLeft + (n % kColumns) * kCell); }
inline float Y(int n) { return float(kTop + (n / kColumns) * kCell); }

// The gesture that makes a figure with a tool of 'kind' inside the cell at (x, y).
inline void Make(ToolKind kind, CDrawTool& tool, FakeToolView& view, float x, float y) {
    Gesture g(view, tool);
    switch (kind) {
    case ToolKind::Rect: g.Drag(x + 10, y + 20, x + 110, y + 100); break;
    case ToolKind::Lines:
    case ToolKind::Poly:
        g.Click(x + 10, y + 10).Hover(x + 100, y + 30).Click(x + 100, y + 30).Hover(x + 50, y + 100);
        g.Press(x + 50, y + 100).Release(x + 50, y + 100).DoubleClick(x + 50, y + 100);
        break;
    case ToolKind::Arc:
        g.Drag(x + 10, y + 10, x + 110, y + 110);
        g.Press(x + 60, y + 110).Move(x + 90, y + 90).Move(x + 110, y + 110).Release(x + 110, y + 110);
        break;
    case ToolKind::Cross: g.Drag(x + 10, y + 60, x + 110, y + 60).Drag(x + 60, y + 10, x + 60, y + 110); break;
    case ToolKind::Bezier:
        g.Press(x + 10, y + 10).Release(x + 10, y + 10);
        g.Move(x + 60, y + 10).Press(x + 60, y + 10).Move(x + 70, y + 15).Move(x + 80, y + 20).Release(x + 80, y + 20);
        g.Move(x + 40, y + 90).Press(x + 40, y + 90).Release(x + 40, y + 90);
        g.Press(x + 100, y + 100).Release(x + 100, y + 100).DoubleClick(x + 100, y + 100).Release(x + 100, y + 100);
        break;
    case ToolKind::LinkLine:
        g.Hover(x + 10, y + 10).Press(x + 10, y + 10).Release(x + 10, y + 10);
        g.Hover(x + 100, y + 10).Press(x + 100, y + 10).Release(x + 100, y + 10);
        g.Hover(x + 100, y + 100).Press(x + 100, y + 100).Release(x + 100, y + 100).DoubleClick(x + 100, y + 100);
        break;
    case ToolKind::RandLine:
    case ToolKind::Brush:
        g.Press(x + 10, y + 60);
        for (int i = 1; i <= 20; ++i) g.Move(x + 10 + 5 * i, y + 60 + ((i % 4) - 2) * 12);
        g.Release(x + 110, y + 60);
        break;
    case ToolKind::Text: {
        auto& text = static_cast<CDrawTextTool&>(tool);
        g.Click(x + 10, y + 20);
        for (char16_t c : std::u16string(u"Ab 文字")) text.OnChar(char32_t(c));
        g.Click(x + 10, y + 300);  // the box is committed; an empty new one is dropped
        break;
    }
    case ToolKind::Dimension:
        g.Press(x + 10, y + 20).Move(x + 110, y + 20).Release(x + 110, y + 20);
        g.Hover(x + 60, y + 70).Press(x + 60, y + 70).Release(x + 60, y + 70);
        break;
    default: break;
    }
}

// Draws the figures on the view's current layer; answers the number of cells taken (the next free
// one). The last figure is the group, a grid under a rectangle.
inline int Draw(CDrawView& view) {
    CCanvas* layer = view.GetCurrentLayer();
    FakeToolView tools(layer);
    int cell = 0;
    for (const ToolCommandEntry& entry : ToolCommandTable()) {
        if (entry.objectKind == 0 || entry.kind == ToolKind::Fill || !IsToolCommandOffered(entry)) continue;
        SCOPED_TRACE(entry.text);
        std::unique_ptr<CDrawTool> tool = MakeToolForCommand(entry, layer);
        EXPECT_NE(tool, nullptr);
        if (!tool) continue;
        const int before = layer->GetMemberCount();
        Make(entry.kind, *tool, tools, X(cell), Y(cell));
        tool.reset();
        EXPECT_EQ(layer->GetMemberCount(), before + 1) << "no figure made";
        ++cell;
    }
    using Gdiplus::RectF;
    CDrawGrid* grid = ClosedShapeTest::Dragged<CDrawGrid>(*layer, RectF(X(cell) + 10, Y(cell) + 10, 100, 90)).release();
    layer->AddObject(grid);
    ++cell;
    EXPECT_TRUE(view.InsertSymbol(33, L"Webdings", 60));
    CDrawObj* symbol = layer->m_lstMembers.back();
    symbol->MoveBy(X(cell) + 20 - symbol->GetWorldBounds().X, Y(cell) + 20 - symbol->GetWorldBounds().Y);
    symbol->RecalcPath();
    ++cell;
    CDrawObj* a = ClosedShapeTest::Dragged<CDrawGrid>(*layer, RectF(X(cell) + 10, Y(cell) + 10, 60, 50)).release();
    layer->AddObject(a);
    const ToolCommandEntry* rect = FindToolCommand(ViewCmd::kToolRect);
    EXPECT_NE(rect, nullptr);
    if (rect) Make(ToolKind::Rect, *MakeToolForCommand(*rect, layer), tools, X(cell) + 30, Y(cell) + 20);
    layer->ClearSelection();
    layer->AddToSelection(a);
    layer->AddToSelection(layer->m_lstMembers.back());
    layer->GroupSelection();
    return ++cell;
}

}  // namespace EveryKind
