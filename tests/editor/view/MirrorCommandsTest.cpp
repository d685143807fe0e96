// 水平镜像 and 竖直镜像 through the view's commands: a figure of every kind, selected alone, and a
// selection of all of them turn over about their centre, each as one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <wx/event.h>

#include "EveryKindDrawing.h"
#include "ViewTestUtil.h"
#include "attributes/records/PenAndBrush.h"
#include "editor/model/DeviceContext.h"
#include "editor/view/PictureCommands.h"
#include "editor/view/ViewCommands.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using ViewCmd::Cmd;

namespace {

constexpr int kMirrorHorizontal = Cmd(33017);
constexpr int kMirrorVertical = Cmd(33018);

class MirrorTest : public ViewTest {
protected:
    void Send(int id) {
        wxCommandEvent ev(wxEVT_MENU, id);
        m_view->ProcessEvent(ev);
    }

    // Every kind of figure, and an inserted picture, red on its left half and blue on its right, in
    // the cell after them.
    void DrawEveryKind() {
        m_view->SetClientSize(wxSize(1200, 1500));  // the whole page
        const int cell = EveryKind::Draw(*m_view);
        Gdiplus::Bitmap b(60, 40);
        {
            Gdiplus::Graphics g(&b);
            g.Clear(Gdiplus::Color(0xFFE02020));
            Gdiplus::SolidBrush blue(Gdiplus::Color(0xFF2020E0));
            g.FillRectangle(&blue, 30, 0, 30, 40);
        }
        CLSID png;
        ASSERT_GE(GetEncoderClsid(L"image/png", &png), 0);
        const std::string path = Path("two-halves.png");
        ASSERT_EQ(b.Save(path.c_str(), &png), Gdiplus::Ok);
        CDrawObj* picture = PictureCommands::InsertPicture(*m_view, path);
        ASSERT_NE(picture, nullptr);
        const RectF at = picture->GetWorldBounds();
        picture->MoveBy(EveryKind::X(cell) + 20 - at.X, EveryKind::Y(cell) + 30 - at.Y);
        picture->RecalcPath();
        Layer()->ClearSelection();
        Layer()->InvalidateIndex();
    }

    // The figure alone, drawn as the view draws it, on white.
    std::unique_ptr<Gdiplus::Bitmap> DrawAlone(CDrawObj& figure) {
        const wxSize size = m_view->GetClientSize();
        auto bmp = std::make_unique<Gdiplus::Bitmap>(size.x, size.y);
        Gdiplus::Graphics g(bmp.get());
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        const CZoomView::Mapping m = m_view->GetMapping();
        g.TranslateTransform(float(m.offsetX), float(m.offsetY));
        g.ScaleTransform(float(m.scaleX), float(m.scaleY));
        CDC dc(g.GetCairo());
        dc.SetPixelSpan(float(1 / m.scaleX));
        figure.Draw(&dc);
        return bmp;
    }

    // Whether the pixels of 'after' within the box (document units) are those of 'before' turned over
    // about the box's middle (horizontally or vertically): every inked pixel of either has an inked
    // pixel of the other within one pixel of its mirror image. Answers the pixels without one.
    int PixelsNotMirrored(Gdiplus::Bitmap& before, Gdiplus::Bitmap& after, const RectF& box, bool horizontal) {
        const CZoomView::Mapping m = m_view->GetMapping();
        const int x0 = int(std::floor(box.X * m.scaleX + m.offsetX));
        const int x1 = int(std::ceil((box.X + box.Width) * m.scaleX + m.offsetX));
        const int y0 = int(std::floor(box.Y * m.scaleY + m.offsetY));
        const int y1 = int(std::ceil((box.Y + box.Height) * m.scaleY + m.offsetY));
        // The pixel whose middle is the mirror image of the middle of pixel v, on the axis through the box's middle.
        const double axis = horizontal ? (box.X + box.Width / 2) * m.scaleX + m.offsetX
                                       : (box.Y + box.Height / 2) * m.scaleY + m.offsetY;
        const auto image = [axis](int v) { return int(std::floor(2 * axis - (v + 0.5))); };
        const auto inked = [](Gdiplus::Bitmap& b, int x, int y) {
            if (x < 0 || y < 0 || x >= int(b.GetWidth()) || y >= int(b.GetHeight())) return false;
            const uint32_t c = Pixel(b, x, y);
            return ((c >> 16) & 0xFF) < 200 || ((c >> 8) & 0xFF) < 200 || (c & 0xFF) < 200;
        };
        const auto near = [&](Gdiplus::Bitmap& b, int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (inked(b, x + dx, y + dy)) return true;
            return false;
        };
        int missing = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const int mx = horizontal ? image(x) : x, my = horizontal ? y : image(y);
                if (inked(after, x, y) && !near(before, mx, my)) ++missing;
                if (inked(before, mx, my) && !near(after, x, y)) ++missing;
            }
        return missing;
    }

    static int Inked(Gdiplus::Bitmap& b) {
        int n = 0;
        for (int y = 0; y < int(b.GetHeight()); ++y)
            for (int x = 0; x < int(b.GetWidth()); ++x) n += Pixel(b, x, y) != 0xFFFFFF;
        return n;
    }
};

// Each point turned over about 'centre' (horizontally: its x, vertically: its y).
std::vector<PointF> Mirrored(std::vector<PointF> points, PointF centre, bool horizontal) {
    for (PointF& p : points) {
        if (horizontal) p.X = 2 * centre.X - p.X;
        else p.Y = 2 * centre.Y - p.Y;
    }
    return points;
}

PointF Middle(const RectF& r) { return PointF(r.X + r.Width / 2, r.Y + r.Height / 2); }

void ExpectSamePoints(const std::vector<PointF>& got, const std::vector<PointF>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].X, 0.02) << "point " << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, 0.02) << "point " << i;
    }
}

}  // namespace

TEST_F(MirrorTest, AFigureOfEveryKindAloneTurnsOverAboutItsCentreInOneStep) {
    DrawEveryKind();
    CCanvas* layer = Layer();
    const int count = layer->GetMemberCount();
    std::map<int, int> kinds;
    for (int i = 0; i < count; ++i) {
        CDrawObj* figure = layer->GetMemberAt(i);
        ++kinds[figure->m_nObjectKind];
        for (const bool horizontal : {true, false}) {
            SCOPED_TRACE(std::string(horizontal ? "水平镜像" : "竖直镜像") + " of kind " +
                         std::to_string(figure->m_nObjectKind) + " (" + figure->m_strTypeName + ")");
            layer->ClearSelection();
            layer->AddToSelection(figure);
            const std::vector<uint8_t> stored = Stored(*figure);
            const RectF bounds = figure->GetWorldBounds();
            const std::vector<PointF> outline = figure->GetOutlinePoints();
            const size_t steps = layer->m_lstUndoTitles.size();
            auto before = DrawAlone(*figure);

            Send(horizontal ? kMirrorHorizontal : kMirrorVertical);
            ASSERT_EQ(layer->m_lstUndoTitles.size(), steps + 1) << "no step recorded";
            EXPECT_EQ(layer->m_lstUndoTitles.front(), "调整位置");
            ASSERT_EQ(layer->GetMemberCount(), count);
            CDrawObj* turned = layer->GetMemberAt(i);
            EXPECT_EQ(turned->m_guid, figure->m_guid);
            EXPECT_EQ(layer->m_lstSelection, CObjList{turned});
            // In its place, every point at its mirror image.
            const RectF now = turned->GetWorldBounds();
            EXPECT_NEAR(now.X, bounds.X, 0.02);
            EXPECT_NEAR(now.Y, bounds.Y, 0.02);
            EXPECT_NEAR(now.Width, bounds.Width, 0.02);
            EXPECT_NEAR(now.Height, bounds.Height, 0.02);
            ExpectSamePoints(turned->GetOutlinePoints(), Mirrored(outline, Middle(bounds), horizontal));
            // And it is drawn so.
            auto after = DrawAlone(*turned);
            RectF area = turned->GetDrawBounds();
            area.Inflate(6, 6);
            const PointF c = Middle(bounds);
            const float half = horizontal ? std::max(c.X - area.X, area.GetRight() - c.X)
                                          : std::max(c.Y - area.Y, area.GetBottom() - c.Y);
            if (horizontal) area = RectF(c.X - half, area.Y, 2 * half, area.Height);
            else area = RectF(area.X, c.Y - half, area.Width, 2 * half);
            // (A measure's label reads the angle its frame now turns by, and a text along a path is laid
            // out again: a few of their pixels may stand elsewhere.)
            EXPECT_LE(PixelsNotMirrored(*before, *after, area, horizontal), std::max(4, Inked(*after) / 8));
            // Undone, it is the figure it was.
            layer->Undo();
            figure = layer->GetMemberAt(i);
            EXPECT_EQ(Stored(*figure), stored);
        }
    }
    for (int kind : {2, 4, 5, 6, 7, 8, 9, 11, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 33, 34,
                     35, 36, 37, 40, 41, 42, 43})
        EXPECT_GT(kinds[kind], 0) << "no figure of kind " << kind;
}

// A picture turns over with its figure: its red half comes to the right.
TEST_F(MirrorTest, APictureShowsTurnedOver) {
    DrawEveryKind();
    CCanvas* layer = Layer();
    CDrawObj* picture = layer->m_lstMembers.back();
    ASSERT_EQ(picture->m_nObjectKind, 9);
    layer->AddToSelection(picture);
    const RectF b = picture->GetWorldBounds();
    const CZoomView::Mapping m = m_view->GetMapping();
    const auto at = [&](Gdiplus::Bitmap& bmp, float fx) {
        return Pixel(bmp, int(std::lround((b.X + fx * b.Width) * m.scaleX + m.offsetX)),
                     int(std::lround((b.Y + b.Height / 2) * m.scaleY + m.offsetY)));
    };
    auto before = DrawAlone(*layer->m_lstMembers.back());
    EXPECT_EQ(at(*before, 0.25f), 0xE02020u);
    EXPECT_EQ(at(*before, 0.75f), 0x2020E0u);
    Send(kMirrorHorizontal);
    auto after = DrawAlone(*layer->m_lstMembers.back());
    EXPECT_EQ(at(*after, 0.25f), 0x2020E0u);
    EXPECT_EQ(at(*after, 0.75f), 0xE02020u);
    Send(kMirrorVertical);  // upside down: the halves stay where they are
    auto upsideDown = DrawAlone(*layer->m_lstMembers.back());
    EXPECT_EQ(at(*upsideDown, 0.25f), 0x2020E0u);
    EXPECT_EQ(at(*upsideDown, 0.75f), 0xE02020u);
}

// A selection of every figure turns over as a whole, about the middle of the selection: one step
// "调整位置  多个图形", undone as one.
TEST_F(MirrorTest, ASelectionOfEveryKindTurnsOverAsAWhole) {
    DrawEveryKind();
    CCanvas* layer = Layer();
    const int count = layer->GetMemberCount();
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "水平镜像" : "竖直镜像");
        layer->SelectAll();
        ASSERT_EQ(layer->m_lstSelection.size(), 1u);
        const PointF centre = Middle(layer->m_lstSelection.front()->GetWorldBounds());
        std::vector<std::vector<uint8_t>> stored;
        std::vector<std::vector<PointF>> outlines;
        for (int i = 0; i < count; ++i) {
            stored.push_back(Stored(*layer->GetMemberAt(i)));
            outlines.push_back(layer->GetMemberAt(i)->GetOutlinePoints());
        }
        const size_t steps = layer->m_lstUndoTitles.size();
        Send(horizontal ? kMirrorHorizontal : kMirrorVertical);
        ASSERT_EQ(layer->m_lstUndoTitles.size(), steps + 1);
        EXPECT_EQ(layer->m_lstUndoTitles.front(), "调整位置  多个图形");
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE("figure " + std::to_string(i) + " of kind " + std::to_string(layer->GetMemberAt(i)->m_nObjectKind));
            ExpectSamePoints(layer->GetMemberAt(i)->GetOutlinePoints(), Mirrored(outlines[i], centre, horizontal));
        }
        layer->Undo();
        for (int i = 0; i < count; ++i) EXPECT_EQ(Stored(*layer->GetMemberAt(i)), stored[i]) << "figure " << i;
    }
}
