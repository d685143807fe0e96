// The grid (loaded, drawn, cloned, stored) and the fill-adjustment figure.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../ShapeTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/closed/DrawFillObj.h"
#include "editor/shapes/closed/DrawGrid.h"

using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ShapeTest;

namespace {

// Reads w by h pixels from the top left corner, so the caller passes the size the picture was made
// with.
bool AllWhite(const Picture& pic, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pic.At(x, y) != kWhite) return false;
    return true;
}

// Takes 21 evenly spaced samples from a to b, both ends included, and counts those with a
// non-white pixel in the surrounding 3 by 3 block. The result is 0 to 21, and the one-pixel margin
// absorbs rounding and antialiasing, which is why callers compare with a threshold instead of an
// exact count.
int InkNear(const Picture& pic, PointF a, PointF b) {
    int ink = 0;
    for (int i = 0; i <= 20; ++i) {
        const int x = int(a.X + (b.X - a.X) * i / 20), y = int(a.Y + (b.Y - a.Y) * i / 20);
        bool hit = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) hit = hit || pic.At(x + dx, y + dy) != kWhite;
        ink += hit;
    }
    return ink;
}

}  // namespace

TEST(DrawGrid, RecordIsTheCommonRecordOnlyAndLoadsUnchanged) {
    CCanvas layer;
    CDrawGrid grid(&layer);
    grid.SetBoundRect(RectF(10, 20, 30, 40));
    grid.m_bOutline = 1;
    std::vector<uint8_t> common;
    {
        CArchive ar;
        // Calls the base version directly, so the comparison below fails as soon as the grid
        // writes a field of its own.
        grid.CDrawObj::Serialize(ar);
        common = ar.GetBuffer();
    }
    const std::vector<uint8_t> bytes = Stored(grid);
    EXPECT_EQ(bytes, common);
    std::unique_ptr<CDrawObj> loaded = ObjectKindFactory::Create(29, &layer);
    CArchive in(bytes);
    loaded->Serialize(in);
    loaded->RecalcPath();
    // The load has to consume the record exactly; a leftover byte would shift whatever follows it
    // in a longer archive.
    EXPECT_TRUE(in.IsEnd());
    EXPECT_EQ(loaded->GetName(), "Grid");
    EXPECT_EQ(Stored(*loaded), bytes);

    // Passing 0 asks for a new guid, while the kind, the position and the outline flag stay those
    // of the source.
    std::unique_ptr<CDrawObj> copy(grid.Clone(&layer, 0));
    EXPECT_EQ(copy->m_nObjectKind, 29);
    EXPECT_EQ(copy->m_bOutline, 1);
    EXPECT_NE(copy->m_guid, grid.m_guid);
    ExpectNear(copy->GetPosition(), grid.GetPosition());
}

TEST(DrawGrid, DrawsNothingWhateverItsRecordsSay) {
    CCanvas layer;
    CDrawGrid grid(&layer);
    grid.SetBoundRect(RectF(10, 10, 40, 40));
    // Fill, line, shadow and text are all given visible settings, so a white picture shows that
    // the grid ignores them and not that there was nothing to draw.
    Paint(grid, kRed, kBlack, 3);
    BlackShadow(grid, 5, 5);
    grid.SetTextString("网格");
    Picture pic(80, 80);
    pic.Paint([&](Gdiplus::Graphics* g) { grid.DrawShadow(g); grid.Draw(g); });
    EXPECT_TRUE(AllWhite(pic, 80, 80));
    // The drag feedback is the bounds rectangle in the line colour.
    pic.Paint([&](Gdiplus::Graphics* g) { grid.DrawOutlineOnly(g); });
    EXPECT_GT(InkNear(pic, PointF(10, 10), PointF(50, 10)), 5);
}

// Square bounds: the tracker shows the rising diagonal in every mode and the 45-degree line outside
// modes 1 and 3.
TEST(DrawGrid, TrackerGuidesBySquareBoundsAndMode) {
    CCanvas layer;
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        CDrawGrid grid(&layer);
        grid.SetBoundRect(RectF(20, 20, 40, 40));
        grid.m_line.Edit().SetLineColor(Gdiplus::Color(0xFF000000));
        Picture pic(120, 120);
        pic.PaintDC([&](CDC* dc) { grid.DrawTracker(dc, mode); });
        // On bounds of 20 to 60 the rising diagonal is x + y = 80, and both end points satisfy it.
        // The piece lies away from the centre (40, 40), where the other guide crosses.
        EXPECT_GT(InkNear(pic, PointF(48, 32), PointF(56, 24)), 5);
        // This stretch of x = y starts beyond the corner (60, 60), so ink here can come only from
        // the 45-degree guide running past the bounds.
        EXPECT_EQ(InkNear(pic, PointF(66, 66), PointF(78, 78)) > 5, mode == 0 || mode == 2);
    }
}

TEST(DrawGrid, NearestOutlinePointOnTheSidesOfTheBounds) {
    CCanvas layer;
    CDrawGrid grid(&layer);
    grid.SetBoundRect(RectF(0, 0, 100, 60));
    // The search aims from the given point at the rotation centre, so the test pins it to the
    // middle of the bounds.
    grid.m_ptRotateCenter = PointF(50, 30);
    struct Case {
        PointF in, out;
    };
    // In the second case (0, 0) and (100, 0) are equally far from (50, 5), and the tie goes to (0,
    // 0).
    const Case cases[] = {
        {{50, -5}, {50, 0}},         // towards the centre (50, 30): the top side
        {{50, 5}, {0, 0}},           // inside, no side crossed: the nearest corner
        {{100.5f, -0.5f}, {100, 0}},  // off the sides, within a unit of a corner
        {{2000, 2000}, {2000, 2000}}, // far away: unchanged
    };
    for (const Case& c : cases) {
        PointF p = c.in;
        // The result is 1 even for the far point that is left unchanged, so callers cannot use it
        // to tell whether the point moved.
        EXPECT_EQ(grid.GetNearestOutlinePoint(p), 1);
        ExpectNear(p, c.out);
    }
}

TEST(DrawFillObj, HandlesResizeSymmetricallyAboutTheCentre) {
    CCanvas layer;
    struct Case {
        int handle;
        PointF to;
        RectF box;
    };
    // The centre (50, 25) stays fixed and the opposite side mirrors the drag. Handle 4 at x 120
    // gives a half width of 70, hence x -20 and width 140. Handle 6 takes just the y: 60 is 35
    // below the centre, hence y -10 and height 70, and its x of 40 is ignored. Dropping handle 1
    // on the centre collapses the box to zero size.
    const Case cases[] = {
        {4, {120, 25}, RectF(-20, 0, 140, 50)},
        {1, {50, 25}, RectF(50, 25, 0, 0)},
        {6, {40, 60}, RectF(0, -10, 100, 70)},
        {3, {110, -5}, RectF(-10, -5, 120, 60)},
        {0, {10, 5}, RectF(10, 5, 80, 40)},  // numbers outside 1 to 10 count as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        CDrawFillObj f(&layer);
        f.SetBoundRect(RectF(0, 0, 100, 50));
        f.MoveHandleTo(c.handle, c.to, 2);
        ExpectNear(f.GetPosition(), c.box);
    }
    CDrawFillObj f(&layer);
    f.SetBoundRect(RectF(0, 0, 100, 50));
    // Setting the bounds also places the rotation centre in the middle and the rotation handle 7.5
    // units above the top side.
    ExpectNear(f.m_ptRotateCenter, PointF(50, 25));
    ExpectNear(f.m_ptRotateHandle, PointF(50, -7.5f));
    // Handle 9 is the rotation centre itself: it moves to the given point and the call returns 0.
    EXPECT_EQ(f.MoveHandleTo(9, PointF(20, 10), 2), 0);
    ExpectNear(f.m_ptRotateCenter, PointF(20, 10));
}

TEST(DrawFillObj, FillMatrixCloneAndDrawing) {
    CCanvas layer;
    CDrawFillObj f(&layer);
    // A rotation is put in beforehand because setting the fill matrix has to reset it to identity.
    f.m_matRotate.Rotate(30);
    f.SetFillMatrix(Gdiplus::Matrix(1, 0, 0.5f, 1, 10, 20));
    EXPECT_TRUE(f.m_matRotate.IsIdentity());
    float e[6];
    // The elements are saved before the multiplication below, and the clone check relies on these
    // older values.
    f.m_matTransform.GetElements(e);
    EXPECT_FLOAT_EQ(e[2], 0.5f);
    EXPECT_FLOAT_EQ(e[4], 10);
    f.MultiplyFillMatrix(Gdiplus::Matrix(1, 0, 0, 1, 5, 0));  // applied first
    // The origin is shifted to (5, 0) first, and the fill matrix then adds 10 and 20, giving (15,
    // 20).
    PointF p(0, 0);
    f.TransformPoint(p);
    ExpectNear(p, PointF(15, 20));
    f.SetBoundRect(RectF(0, 0, 40, 30));

    layer.m_fill.Edit().SetFillType(-1);  // the owner's records now differ from the figure's
    // Passing 1 keeps the guid, yet the fill still comes from the owning canvas, as the type -1
    // shows.
    std::unique_ptr<CDrawObj> copy(f.Clone(&layer, 1));
    EXPECT_EQ(copy->m_guid, f.m_guid);
    EXPECT_EQ(copy->m_nObjectKind, 38);
    ExpectNear(copy->GetPosition(), f.GetPosition());
    float c[6];
    copy->m_matTransform.GetElements(c);
    // Only the horizontal offset differs from the saved elements: the extra shift of 5 raises it
    // from 10 to 15.
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(c[i], e[i] + (i == 4 ? 5 : 0));
    EXPECT_EQ(copy->m_fill->GetFillType(), -1);

    CDrawFillObj plain(&layer);
    plain.SetBoundRect(RectF(10, 10, 40, 30));
    Picture pic(80, 80);
    pic.Paint([&](Gdiplus::Graphics* g) { plain.Draw(g); });
    // The top side carries ink while the centre pixel stays white, so the figure draws a frame
    // without a filled body.
    EXPECT_GT(InkNear(pic, PointF(15, 10), PointF(45, 10)), 15);
    EXPECT_EQ(pic.At(30, 25), kWhite);
}
