/*
 * Draws the small toolbar pictures and the program's icon from lines, boxes and curves, so no
 * image files are needed. Both makers follow one path: a fully transparent wxImage, a graphics
 * context drawing into it, the context deleted, then a bitmap made from the image. The context's
 * pen and brush are shared state: each shape uses whatever was set last, so the order of the calls
 * decides both colours and what covers what.
 */
#include "editor/shell/frame/ShellIcons.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

namespace {

// Fills with the current brush and outlines with the current pen; a transparent pen leaves a bare
// patch of colour, a transparent brush a bare frame.
void Box(wxGraphicsContext& g, double x, double y, double w, double h) { g.DrawRectangle(x, y, w, h); }
void Line(wxGraphicsContext& g, double x1, double y1, double x2, double y2) { g.StrokeLine(x1, y1, x2, y2); }

// The guide lies at x = 'at' when vertical, else at y = 'at'. The red pen stays set afterwards, so
// callers draw their boxes first.
void DrawAlign(wxGraphicsContext& g, bool vertical, double at) {
    const wxPen guide(wxColour(200, 40, 40), 1);
    g.SetPen(guide);
    if (vertical) Line(g, at, 1, at, 15); else Line(g, 1, at, 15, at);
}

}  // namespace

// An icon value without a case gives a fully transparent bitmap. Coordinates are pixels of a 16 x
// 16 square with y running downwards.
wxBitmap MakeShellIcon(ShellIcon icon) {
    wxImage image(16, 16);
    image.InitAlpha();
    // InitAlpha leaves an image without a mask opaque, so the alpha is zeroed here; otherwise the
    // undrawn pixels would show as a solid background.
    std::fill(image.GetAlpha(), image.GetAlpha() + 16 * 16, 0);
    wxGraphicsContext* gc = wxGraphicsContext::Create(image);
    wxGraphicsContext& g = *gc;
    const wxColour ink(40, 40, 60);
    // Every case starts with this thin dark pen and no fill, and changes them only for its own
    // shapes. Nothing has to be restored, as the context ends with the icon.
    g.SetPen(wxPen(ink, 1));
    g.SetBrush(*wxTRANSPARENT_BRUSH);
    const wxBrush paper(wxColour(250, 250, 240)), blue(wxColour(70, 120, 200)), grey(wxColour(170, 170, 180));
    switch (icon) {
    case ShellIcon::New: g.SetBrush(paper); Box(g, 3, 1, 10, 14); break;
    case ShellIcon::Open:
        g.SetBrush(wxBrush(wxColour(230, 190, 80))); Box(g, 1, 4, 14, 10); Line(g, 1, 4, 5, 2); Line(g, 5, 2, 8, 4); break;
    case ShellIcon::Save: g.SetBrush(blue); Box(g, 2, 2, 12, 12); g.SetBrush(paper); Box(g, 4, 2, 8, 5); break;
    case ShellIcon::Cut:
        g.DrawEllipse(2, 10, 4, 4); g.DrawEllipse(10, 10, 4, 4); Line(g, 5, 10, 11, 1); Line(g, 11, 10, 5, 1); break;
    case ShellIcon::Copy: g.SetBrush(paper); Box(g, 1, 1, 8, 10); Box(g, 6, 5, 8, 10); break;
    case ShellIcon::Paste: g.SetBrush(wxBrush(wxColour(190, 150, 90))); Box(g, 2, 2, 10, 13); g.SetBrush(paper); Box(g, 7, 6, 8, 9); break;
    // Undo and Redo are mirror images: each x becomes 16 - x, so the arrow's point at 4 lands at
    // 12. A change to one needs the same change in the other.
    case ShellIcon::Undo: g.DrawEllipse(4, 4, 9, 8); Line(g, 4, 8, 1, 5); Line(g, 4, 8, 6, 5); break;
    case ShellIcon::Redo: g.DrawEllipse(3, 4, 9, 8); Line(g, 12, 8, 15, 5); Line(g, 12, 8, 10, 5); break;
    case ShellIcon::Print: g.SetBrush(grey); Box(g, 1, 6, 14, 7); g.SetBrush(paper); Box(g, 4, 1, 8, 6); Box(g, 4, 10, 8, 5); break;
    case ShellIcon::TextColor:
        Line(g, 4, 12, 8, 2); Line(g, 8, 2, 12, 12); Line(g, 6, 8, 10, 8);
        // The three colour icons share this bar at the bottom, rows 13 to 15, and differ in its
        // colour and in the sign above it. The pen is made transparent so that the bar has no dark
        // outline.
        g.SetPen(*wxTRANSPARENT_PEN); g.SetBrush(*wxRED_BRUSH); Box(g, 1, 13, 14, 3); break;
    case ShellIcon::LineColor:
        g.SetPen(wxPen(ink, 2)); Line(g, 2, 10, 14, 2);
        g.SetPen(*wxTRANSPARENT_PEN); g.SetBrush(*wxBLUE_BRUSH); Box(g, 1, 13, 14, 3); break;
    case ShellIcon::FillColor:
        g.SetBrush(grey); Box(g, 3, 2, 9, 9); g.SetPen(*wxTRANSPARENT_PEN); g.SetBrush(*wxGREEN_BRUSH); Box(g, 1, 13, 14, 3); break;
    case ShellIcon::TextSettings: Line(g, 3, 3, 13, 3); Line(g, 8, 3, 8, 14); break;
    // Three lines growing thicker downwards: y = 3, 8 and 13 give widths 1, 2 and 3, because y / 5
    // is an integer division.
    case ShellIcon::LineSettings: for (int y = 3; y <= 13; y += 5) { g.SetPen(wxPen(ink, 1 + y / 5)); Line(g, 2, y, 14, y); } break;
    case ShellIcon::FillSettings: g.SetBrush(blue); Box(g, 2, 2, 12, 12); break;
    case ShellIcon::Select: {
        g.SetBrush(*wxBLACK_BRUSH);
        wxGraphicsPath p = g.CreatePath();
        p.MoveToPoint(3, 1); p.AddLineToPoint(3, 14); p.AddLineToPoint(6, 11); p.AddLineToPoint(9, 15);
        p.AddLineToPoint(11, 14); p.AddLineToPoint(8, 10); p.AddLineToPoint(12, 10); p.CloseSubpath();
        // DrawPath fills and outlines the pointer shape; StrokePath, used for the open curves
        // below, only outlines.
        g.DrawPath(p);
        break;
    }
    case ShellIcon::Rect: Box(g, 2, 3, 12, 10); break;
    case ShellIcon::Ellipse: g.DrawEllipse(1, 3, 14, 10); break;
    case ShellIcon::RoundRect: g.DrawRoundedRectangle(1, 3, 14, 10, 3); break;
    case ShellIcon::Polygon: {
        // StrokeLines does not close a shape, so the first corner is repeated at the end: five
        // corners, six points.
        wxPoint2DDouble pts[] = {{8, 1}, {15, 6}, {12, 14}, {4, 14}, {1, 6}, {8, 1}};
        g.StrokeLines(6, pts);
        break;
    }
    case ShellIcon::Curve: {
        wxGraphicsPath p = g.CreatePath();
        // The two middle points only pull the curve and may lie outside the picture, here at y =
        // -2 and y = 18. The curve itself stays inside; halfway it passes about (7.6, 8).
        p.MoveToPoint(1, 12); p.AddCurveToPoint(5, -2, 10, 18, 15, 4);
        g.StrokePath(p);
        break;
    }
    case ShellIcon::Bezier: {
        wxGraphicsPath p = g.CreatePath();
        p.MoveToPoint(1, 14); p.AddCurveToPoint(1, 2, 15, 14, 15, 2);
        g.StrokePath(p);
        // The end handles come after the curve so that they cover its ends.
        g.SetBrush(blue); Box(g, 0, 12, 3, 3); Box(g, 13, 1, 3, 3);
        break;
    }
    // The yellow stroke repeats the last part of the dark one: (10, 6) lies on the line from (2,
    // 14) to (13, 3).
    case ShellIcon::Pencil: g.SetPen(wxPen(ink, 2)); Line(g, 2, 14, 13, 3); g.SetPen(wxPen(wxColour(230, 190, 80), 2)); Line(g, 10, 6, 13, 3); break;
    case ShellIcon::Brush: {
        wxGraphicsPath p = g.CreatePath();
        p.MoveToPoint(2, 13); p.AddCurveToPoint(4, 2, 10, 16, 14, 3);
        g.SetPen(wxPen(blue.GetColour(), 3)); g.StrokePath(p);
        break;
    }
    case ShellIcon::Mark: {
        g.SetBrush(paper);
        // One outline for box and tail, so that no edge separates them: the left side is left at
        // (5, 8), goes out to the tip at (1, 14) and returns at (5, 5). DrawLines also fills it.
        wxPoint2DDouble pts[] = {{5, 2}, {15, 2}, {15, 10}, {5, 10}, {5, 8}, {1, 14}, {5, 5}, {5, 2}};
        g.DrawLines(8, pts);
        Line(g, 7, 5, 13, 5); Line(g, 7, 7, 12, 7);
        break;
    }
    case ShellIcon::RoundMark: {
        g.SetBrush(paper);
        wxGraphicsPath p = g.CreatePath();
        // The same balloon with rounded corners. Each corner is a quadratic curve whose control
        // point is the sharp corner it replaces, such as (15, 2) between (13, 2) and (15, 4).
        p.MoveToPoint(7, 2); p.AddLineToPoint(13, 2); p.AddQuadCurveToPoint(15, 2, 15, 4);
        p.AddLineToPoint(15, 8); p.AddQuadCurveToPoint(15, 10, 13, 10); p.AddLineToPoint(7, 10);
        p.AddQuadCurveToPoint(5, 10, 5, 8); p.AddLineToPoint(1, 14); p.AddLineToPoint(5, 5); p.AddLineToPoint(5, 4);
        p.AddQuadCurveToPoint(5, 2, 7, 2); p.CloseSubpath();
        g.DrawPath(p);
        break;
    }
    case ShellIcon::DistAxis:
        Line(g, 2, 3, 2, 13); Line(g, 14, 3, 14, 13); Line(g, 2, 10, 14, 10);
        Line(g, 2, 10, 5, 8); Line(g, 14, 10, 11, 8); Line(g, 11, 11, 11, 13); Line(g, 9, 11, 9, 14);
        g.SetPen(wxPen(blue.GetColour(), 1)); Line(g, 5, 5, 11, 5);
        break;
    case ShellIcon::Dimension:
        // The grey side lines come first, so the dark arrow line ends on top of them.
        g.SetPen(wxPen(grey.GetColour(), 1)); Line(g, 2, 14, 2, 3); Line(g, 14, 14, 14, 3);
        g.SetPen(wxPen(ink, 1)); Line(g, 2, 6, 14, 6);
        Line(g, 2, 6, 5, 4); Line(g, 2, 6, 5, 8); Line(g, 14, 6, 11, 4); Line(g, 14, 6, 11, 8);
        g.SetPen(wxPen(blue.GetColour(), 2)); Line(g, 6, 11, 10, 11);
        break;
    case ShellIcon::PathText: {
        // Letters standing along a curve.
        wxGraphicsPath p = g.CreatePath();
        // The arch peaks at (8, 7.5), where the foot of the upright T at y = 8 meets it. Moving
        // the curve means moving the letters too.
        p.MoveToPoint(1, 15); p.AddCurveToPoint(4, 5, 12, 5, 15, 15);
        g.SetPen(wxPen(blue.GetColour(), 1)); g.StrokePath(p);
        g.SetPen(wxPen(ink, 1));
        Line(g, 1, 8, 5, 6); Line(g, 3, 7, 4, 11);      // a T leaning left
        Line(g, 6, 3, 10, 3); Line(g, 8, 3, 8, 8);      // an upright T on the top
        Line(g, 11, 6, 15, 8); Line(g, 13, 7, 12, 11);  // a T leaning right
        break;
    }
    case ShellIcon::Text: g.SetPen(wxPen(ink, 2)); Line(g, 3, 3, 13, 3); Line(g, 8, 3, 8, 14); break;
    case ShellIcon::Arrow: Line(g, 2, 14, 14, 2); Line(g, 14, 2, 8, 3); Line(g, 14, 2, 13, 8); break;
    case ShellIcon::RandLine: {
        wxGraphicsPath p = g.CreatePath();
        // Two curves joined at (9, 8). The control points on either side lie almost in line with
        // the joint, which keeps the wave free of a visible kink.
        p.MoveToPoint(1, 10); p.AddCurveToPoint(3, 2, 6, 15, 9, 8); p.AddCurveToPoint(11, 3, 13, 12, 15, 5);
        g.StrokePath(p);
        break;
    }
    case ShellIcon::Lines: {
        wxPoint2DDouble a[] = {{1, 14}, {5, 4}, {9, 12}};
        wxPoint2DDouble b[] = {{9, 12}, {12, 3}, {15, 9}};
        g.StrokeLines(3, a);
        g.StrokeLines(3, b);
        break;
    }
    case ShellIcon::LinkLine: {
        g.SetBrush(grey); Box(g, 1, 1, 5, 5); Box(g, 10, 10, 5, 5);
        // The connector starts on the right edge of the first box (x = 6) and ends on the top edge
        // of the second (y = 10).
        wxPoint2DDouble pts[] = {{6, 3}, {12, 3}, {12, 10}};
        g.StrokeLines(3, pts);
        break;
    }
    case ShellIcon::Pentacle: {
        // The five corners are visited two steps apart around the ring, which makes the crossing
        // lines of a star; visiting neighbours would draw a pentagon.
        wxPoint2DDouble pts[] = {{8, 1}, {10, 14}, {1, 5}, {15, 5}, {6, 14}, {8, 1}};
        g.StrokeLines(6, pts);
        break;
    }
    case ShellIcon::Column:
        // The ellipses follow the box to hide most of its straight top and bottom edges, and the
        // top one is last so that it shows whole.
        g.SetBrush(grey); Box(g, 3, 4, 10, 9); g.DrawEllipse(3, 10, 10, 5); g.DrawEllipse(3, 1, 10, 5); break;
    case ShellIcon::Cube: {
        g.SetBrush(grey);
        // The three faces share their corners, (11, 5) belonging to all of them; a corner moved in
        // one face must move in the others.
        wxPoint2DDouble top[] = {{2, 5}, {6, 1}, {15, 1}, {11, 5}, {2, 5}};
        g.DrawLines(5, top);
        wxPoint2DDouble side[] = {{11, 5}, {15, 1}, {15, 10}, {11, 14}, {11, 5}};
        g.DrawLines(5, side);
        Box(g, 2, 5, 9, 9);
        break;
    }
    case ShellIcon::FillAdjust: {
        // The ramp runs from x = 2 to x = 14, exactly the width of the box, so both end colours
        // are reached at its edges. The black handles are centred on two opposite corners.
        wxGraphicsBrush ramp = g.CreateLinearGradientBrush(2, 0, 14, 0, wxColour(70, 120, 200), wxColour(250, 250, 240));
        g.SetBrush(ramp); Box(g, 2, 3, 12, 10);
        g.SetBrush(*wxBLACK_BRUSH); Box(g, 1, 2, 2, 2); Box(g, 13, 12, 2, 2);
        break;
    }
    case ShellIcon::Shear: {
        wxPoint2DDouble p[] = {{5, 3}, {15, 3}, {11, 13}, {1, 13}, {5, 3}};
        g.SetBrush(blue); g.DrawLines(5, p);
        g.SetBrush(*wxBLACK_BRUSH); Box(g, 9, 2, 2, 2);
        break;
    }
    // Later shapes cover earlier ones: here the blue square is drawn last and lies on top, while
    // the Back pair draws the same squares in reverse order. The one-step variants add a small
    // extra box.
    case ShellIcon::Front: case ShellIcon::Forward:
        g.SetBrush(grey); Box(g, 1, 1, 9, 9); g.SetBrush(blue); Box(g, 6, 6, 9, 9);
        if (icon == ShellIcon::Forward) { g.SetBrush(grey); Box(g, 9, 1, 6, 4); }
        break;
    case ShellIcon::Back: case ShellIcon::Backward:
        g.SetBrush(blue); Box(g, 6, 6, 9, 9); g.SetBrush(grey); Box(g, 1, 1, 9, 9);
        if (icon == ShellIcon::Backward) { g.SetBrush(blue); Box(g, 1, 11, 4, 4); }
        break;
    // The brush is cleared before the dotted frame; a blue one would paint over both squares.
    case ShellIcon::Group: g.SetBrush(grey); Box(g, 2, 2, 6, 6); g.SetBrush(blue); Box(g, 8, 8, 6, 6); g.SetBrush(*wxTRANSPARENT_BRUSH); g.SetPen(wxPen(ink, 1, wxPENSTYLE_DOT)); Box(g, 0, 0, 15, 15); break;
    case ShellIcon::Ungroup: g.SetBrush(grey); Box(g, 1, 1, 6, 6); g.SetBrush(blue); Box(g, 9, 9, 6, 6); break;
    // The strokes mirror each other about the red axis at 8: x = 1 and 6 become 15 and 10. MirrorV
    // does the same with y.
    case ShellIcon::MirrorH: g.SetPen(wxPen(wxColour(200, 40, 40), 1)); Line(g, 8, 0, 8, 16); g.SetPen(wxPen(ink, 1)); Line(g, 1, 13, 6, 3); Line(g, 15, 13, 10, 3); break;
    case ShellIcon::MirrorV: g.SetPen(wxPen(wxColour(200, 40, 40), 1)); Line(g, 0, 8, 16, 8); g.SetPen(wxPen(ink, 1)); Line(g, 3, 1, 13, 6); Line(g, 3, 15, 13, 10); break;
    case ShellIcon::RotateCW: g.DrawEllipse(2, 2, 12, 12); Line(g, 14, 8, 16, 5); Line(g, 14, 8, 11, 6); break;
    case ShellIcon::RotateCCW: g.DrawEllipse(2, 2, 12, 12); Line(g, 2, 8, 0, 5); Line(g, 2, 8, 5, 6); break;
    // In the side alignments both boxes end at one coordinate and the guide runs half a pixel
    // beyond it: here they start at x = 2 with the guide at 1.5, and AlignRight has 4 + 10 = 8 + 6
    // = 14 with the guide at 14.5.
    case ShellIcon::AlignLeft: g.SetBrush(blue); Box(g, 2, 3, 10, 4); Box(g, 2, 9, 6, 4); DrawAlign(g, true, 1.5); break;
    case ShellIcon::AlignRight: g.SetBrush(blue); Box(g, 4, 3, 10, 4); Box(g, 8, 9, 6, 4); DrawAlign(g, true, 14.5); break;
    case ShellIcon::AlignTop: g.SetBrush(blue); Box(g, 3, 2, 4, 10); Box(g, 9, 2, 4, 6); DrawAlign(g, false, 1.5); break;
    case ShellIcon::AlignBottom: g.SetBrush(blue); Box(g, 3, 4, 4, 10); Box(g, 9, 8, 4, 6); DrawAlign(g, false, 14.5); break;
    // Both boxes are centred on the guide: 2 + 12 / 2 and 5 + 6 / 2 are 8.
    case ShellIcon::AlignCenterH: g.SetBrush(blue); Box(g, 2, 3, 12, 4); Box(g, 5, 9, 6, 4); DrawAlign(g, true, 8); break;
    case ShellIcon::AlignCenterV: g.SetBrush(blue); Box(g, 3, 2, 4, 12); Box(g, 9, 5, 4, 6); DrawAlign(g, false, 8); break;
    case ShellIcon::Grid: case ShellIcon::SnapGrid:
        // Lines at 1.5, 5.5, 9.5 and 13.5; the half centres a line one pixel wide on a pixel
        // instead of between two.
        for (int i = 1; i < 16; i += 4) { Line(g, i + 0.5, 0, i + 0.5, 16); Line(g, 0, i + 0.5, 16, i + 0.5); }
        if (icon == ShellIcon::SnapGrid) { g.SetBrush(*wxRED_BRUSH); g.DrawEllipse(7, 7, 4, 4); }
        break;
    // The red dot is centred on (9, 9), the lower right corner of the box.
    case ShellIcon::SnapEdges: Box(g, 1, 1, 8, 8); g.SetBrush(*wxRED_BRUSH); g.DrawEllipse(7, 7, 4, 4); break;
    case ShellIcon::PropertyPanel:
        // A sheet of names and values.
        g.SetBrush(paper); Box(g, 1.5, 1.5, 13, 13);
        g.SetPen(wxPen(grey.GetColour(), 1)); Line(g, 6.5, 2, 6.5, 14);
        // Rules at 5.5, 8.5 and 11.5 divide the sheet into four rows; the value strokes below, at
        // 4, 7, 10 and 13, put one in each.
        for (double y = 5.5; y < 14; y += 3) Line(g, 2, y, 14, y);
        g.SetPen(wxPen(blue.GetColour(), 1));
        for (double y = 4; y < 14; y += 3) Line(g, 8, y, 12, y);
        break;
    case ShellIcon::LibraryPanel:
        // Three volumes on a shelf.
        g.SetBrush(wxBrush(wxColour(200, 80, 60))); Box(g, 1.5, 3.5, 4, 11);
        g.SetBrush(blue); Box(g, 5.5, 1.5, 4, 13);
        g.SetBrush(wxBrush(wxColour(90, 160, 90))); Box(g, 9.5, 4.5, 5, 10);
        break;
    case ShellIcon::SchemePanel:
        // A palette of four swatches.
        g.SetBrush(wxBrush(wxColour(220, 60, 60))); Box(g, 1.5, 1.5, 6, 6);
        g.SetBrush(wxBrush(wxColour(240, 200, 60))); Box(g, 8.5, 1.5, 6, 6);
        g.SetBrush(wxBrush(wxColour(80, 170, 80))); Box(g, 1.5, 8.5, 6, 6);
        g.SetBrush(blue); Box(g, 8.5, 8.5, 6, 6);
        break;
    }
    // The context has to go before the image is read: its drawing is sure to be in the image's
    // pixels only once it is flushed or destroyed.
    delete gc;
    return wxBitmap(image);
}

// Gives a square icon of 'size' pixels a side, with the same transparent start and the same order
// of steps at the end as the toolbar icons.
wxBitmap MakeProgramIcon(int size) {
    wxImage image(size, size);
    image.InitAlpha();
    std::fill(image.GetAlpha(), image.GetAlpha() + size * size, 0);
    wxGraphicsContext* gc = wxGraphicsContext::Create(image);
    wxGraphicsContext& g = *gc;
    // Drawn on a 32 x 32 grid: a sheet with a blue ellipse and a rectangle, a pencil across it.
    g.Scale(size / 32.0, size / 32.0);
    // Pen widths scale along with the shapes: at size 64 the factor is 2 and this outline is 2
    // pixels wide, at size 16 only half a pixel.
    g.SetPen(wxPen(wxColour(40, 40, 60), 1));
    g.SetBrush(wxBrush(wxColour(250, 250, 240)));
    Box(g, 3.5, 1.5, 22, 28);
    g.SetBrush(wxBrush(wxColour(70, 120, 200)));
    g.DrawEllipse(6.5, 5.5, 14, 10);
    g.SetBrush(wxBrush(wxColour(230, 190, 80)));
    Box(g, 9.5, 17.5, 12, 8);
    g.SetPen(wxPen(wxColour(40, 40, 60), 4));
    Line(g, 17, 29, 29, 9);
    g.SetPen(wxPen(wxColour(200, 60, 50), 4));
    // The red end goes over the top of the dark pencil stroke, so it must come second.
    Line(g, 27, 12.5, 29, 9);
    delete gc;
    return wxBitmap(image);
}
