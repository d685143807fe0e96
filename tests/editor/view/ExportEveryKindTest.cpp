// A drawing with a figure of every kind, each made by its own tool as a user makes it (and the kinds
// no tool makes put on as the editor puts them), exported as a picture and compared pixel by pixel
// with the view's paint of the same drawing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "EveryKindDrawing.h"
#include "ViewTestUtil.h"
#include "editor/model/DrawComboSel.h"
#include "editor/view/PictureCommands.h"

using Gdiplus::RectF;
using namespace PictureCommands;

namespace {

class ExportEveryKindTest : public ViewTest {
protected:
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
    EveryKind::Draw(*m_view);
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
