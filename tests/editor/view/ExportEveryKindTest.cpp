// A drawing with a figure of every kind, each made by its own tool as a user makes it (and the kinds
// no tool makes put on as the editor puts them), exported as a picture and compared pixel by pixel
// with the view's paint of the same drawing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../shapes/closed/ClosedShapeTestUtil.h"
#include "FakeToolView.h"
#include "ViewTestUtil.h"
#include "editor/model/DrawComboSel.h"
#include "editor/shapes/closed/DrawGrid.h"
#include "editor/view/PictureCommands.h"
#include "editor/view/TextTool.h"
#include "editor/view/ToolCommands.h"
#include "editor/view/ToolFactory.h"
#include "editor/view/ViewCommands.h"

using Gdiplus::RectF;
using namespace PictureCommands;

namespace {

constexpr int kCell = 130;   // each figure in a cell of its own, 130 x 130 units
constexpr int kColumns = 6;  // on the page of the view tests (820 x 1122, centred on the origin)
constexpr int kLeft = -390, kTop = -480;

class ExportEveryKindTest : public ViewTest {
protected:
    // The top-left corner of cell n.
    static float X(int n) { return float(kLeft + (n % kColumns) * kCell); }
    static float Y(int n) { return float(kTop + (n / kColumns) * kCell); }

    // The gesture that makes a figure with a tool of 'kind' inside the cell at (x, y).
    static void Make(ToolKind kind, CDrawTool& tool, FakeToolView& view, float x, float y) {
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

    // The view's paint of the client area, without grid and handles.
    std::unique_ptr<Gdiplus::Bitmap> ViewPaint() {
        Layer()->ClearSelection();
        m_view->ShowGrid(false);
        return PaintClient();
    }
};

TEST_F(ExportEveryKindTest, TheExportShowsEveryFigureAsTheViewPaintsIt) {
    m_view->SetClientSize(wxSize(1200, 1500));  // the whole page
    CCanvas* layer = Layer();
    FakeToolView tools(layer);
    int cell = 0;
    for (const ToolCommandEntry& entry : ToolCommandTable()) {
        if (entry.objectKind == 0 || entry.kind == ToolKind::Fill || !IsToolCommandOffered(entry)) continue;
        SCOPED_TRACE(entry.text);
        std::unique_ptr<CDrawTool> tool = MakeToolForCommand(entry, layer);
        ASSERT_NE(tool, nullptr);
        const int before = layer->GetMemberCount();
        Make(entry.kind, *tool, tools, X(cell), Y(cell));
        tool.reset();
        ASSERT_EQ(layer->GetMemberCount(), before + 1) << "no figure made";
        ++cell;
    }
    // The kinds no drawing tool makes: a grid, a symbol and a group of two figures.
    CDrawGrid* grid = ClosedShapeTest::Dragged<CDrawGrid>(*layer, RectF(X(cell) + 10, Y(cell) + 10, 100, 90)).release();
    layer->AddObject(grid);
    ++cell;
    ASSERT_TRUE(m_view->InsertSymbol(33, L"Webdings", 60));
    layer->m_lstMembers.back()->MoveBy(X(cell) + 20 - layer->m_lstMembers.back()->GetWorldBounds().X,
                                       Y(cell) + 20 - layer->m_lstMembers.back()->GetWorldBounds().Y);
    layer->m_lstMembers.back()->RecalcPath();
    ++cell;
    CDrawObj* a = ClosedShapeTest::Dragged<CDrawGrid>(*layer, RectF(X(cell) + 10, Y(cell) + 10, 60, 50)).release();
    layer->AddObject(a);
    auto rect = FindToolCommand(ViewCmd::kToolRect);
    ASSERT_NE(rect, nullptr);
    Make(ToolKind::Rect, *MakeToolForCommand(*rect, layer), tools, X(cell) + 30, Y(cell) + 20);
    layer->ClearSelection();
    layer->AddToSelection(a);
    layer->AddToSelection(layer->m_lstMembers.back());
    layer->GroupSelection();
    ++cell;
    std::map<int, int> kinds;  // ObjectKind -> figures of it
    for (CDrawObj* f : layer->m_lstMembers) ++kinds[f->m_nObjectKind];
    // A shadow (half transparent: drawn twice it would be darker) on the first figure, and a wide
    // outline on the group, whose rectangle is the lowest figure of the drawing.
    CDrawObj* first = layer->m_lstMembers.front();
    ShadowStruct shadow = first->m_shadow;
    shadow.SetShadowStyle(1);
    shadow.SetShadowType(0);
    shadow.m_Brush.SetFillType(1);
    shadow.m_Brush.SetFillColor(Gdiplus::Color(0x80204080));
    first->SetShadow(shadow);
    CDrawObj* last = layer->m_lstMembers.back();
    ASSERT_EQ(last->m_nObjectKind, 2);
    last->SetLineWidth(7);
    // And a wide open line with an arrow at its start, on the top row: its cap and arrow reach past its
    // bounds, above the drawing's top.
    for (CDrawObj* f : layer->m_lstMembers)
        if (f->m_nObjectKind == 13) {
            f->SetLineWidth(4);
            f->SetStartArrow(2, 2);
            break;
        }
    layer->InvalidateIndex();

    const ExportScene scene(*m_doc, 2);
    const RectF area = scene.GetPaintedArea();
    ExportSettings s;
    s.scope = 2;
    s.width = area.Width;
    s.height = area.Height;
    const std::string path = Path("every-kind.png");
    ASSERT_EQ(ExportPicture(*m_doc, s, path), ExportResult::Written);
    Gdiplus::Bitmap exported(path.c_str());
    ASSERT_EQ(int(exported.GetWidth()), int(area.Width));
    ASSERT_EQ(int(exported.GetHeight()), int(area.Height));
    auto view = ViewPaint();
    SaveTestPng(exported, "export-every-kind.png");
    SaveTestPng(*view, "export-every-kind-view.png");

    const CPoint origin = ToClient(int(area.X), int(area.Y));
    ASSERT_GE(origin.x, 1);
    ASSERT_GE(origin.y, 1);
    ASSERT_LT(origin.x + int(area.Width), 1199);
    ASSERT_LT(origin.y + int(area.Height), 1499);
    int differ = 0, ink = 0;
    for (int y = 0; y < int(area.Height); ++y)
        for (int x = 0; x < int(area.Width); ++x) {
            const uint32_t e = Pixel(exported, x, y);
            differ += e != Pixel(*view, origin.x + x, origin.y + y);
            ink += e != 0xFFFFFF;
        }
    EXPECT_EQ(differ, 0) << "pixels of the export unlike the view's";
    EXPECT_GT(ink, 20000);
    // Nothing painted is left out: the view has paper all round the exported area.
    int outside = 0;
    for (int x = -1; x <= int(area.Width); ++x)
        outside += (Pixel(*view, origin.x + x, origin.y - 1) != 0xFFFFFF) +
                   (Pixel(*view, origin.x + x, origin.y + int(area.Height)) != 0xFFFFFF);
    for (int y = 0; y < int(area.Height); ++y)
        outside += (Pixel(*view, origin.x - 1, origin.y + y) != 0xFFFFFF) +
                   (Pixel(*view, origin.x + int(area.Width), origin.y + y) != 0xFFFFFF);
    EXPECT_EQ(outside, 0) << "painted pixels outside the exported area";
    // Every kind of figure is there.
    for (int kind : {2, 4, 5, 6, 7, 8, 9, 11, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 33, 34,
                     35, 36, 37, 40, 41, 42, 43})
        EXPECT_GT(kinds[kind], 0) << "no figure of kind " << kind;
}

}  // namespace
