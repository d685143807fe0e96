#pragma once
// The toolbar pictures of the shell, drawn at run time (16 x 16) from a few strokes each.
#include <wx/bitmap.h>

enum class ShellIcon {
    New, Open, Save, Cut, Copy, Paste, Undo, Redo, Print,
    TextColor, LineColor, FillColor, TextSettings, LineSettings, FillSettings,
    Select, Rect, Ellipse, RoundRect, Polygon, Curve, Bezier, Pencil, Text, Arrow, Pentacle, Column, Cube, FillAdjust, Shear,
    Front, Back, Forward, Backward, Group, Ungroup, MirrorH, MirrorV, RotateCW, RotateCCW,
    AlignLeft, AlignRight, AlignTop, AlignBottom, AlignCenterH, AlignCenterV, Grid, SnapGrid, SnapEdges,
    RandLine, Lines, LinkLine,
    Brush, PathText,
    Mark, RoundMark, DistAxis, Dimension,
    // The docking panels' small pictures, on their tabs and captions: the object properties and the
    // recovery panel, the stencil libraries and a template's type panels, the style schemes.
    PropertyPanel, LibraryPanel, SchemePanel,
};

wxBitmap MakeShellIcon(ShellIcon icon);
// The program's own picture (the about box, the windows), 'size' pixels square.
wxBitmap MakeProgramIcon(int size);
