#pragma once
// CDrawPentacle: the star polygon (ObjectKind 26, "Shape_Pentacle"): a regular star, or a regular
// polygon, inscribed in the ellipse of a frame rectangle. It is a point-list shape (DrawPencil.h):
// BuildPoints writes the vertices into the contour and everything else (drawing, box and node
// handles, outline operations) works on that list; node edits of single vertices last until the next
// rebuild.
//
// Building from a frame r (BuildPoints): n = "边/角数" outer points on the ellipse of r (a width or
// height below 0.5 counts as 1; r normalised), from the top middle counter-clockwise on screen in
// whole-degree steps of 360 / n (truncated, the angle wrapping at 360). A polygon (n of 30 or more,
// or "边" non-zero) takes the outer points; a star takes 2n vertices, alternating outer points and
// the crossing of the chords from point k to k + 2 and from k + 1 to k - 1. The contour is closed;
// the rotation centre goes to the middle of the previous reference frame and the point list lays the
// figure out (the first build takes the figure's box, later builds keep its scale). The frame is kept
// as given (not normalised) for the rebuilds that property changes make.
//
// Named properties: "边/角数" (int, 3 to 360) and "边" (int: 0 star, else polygon); a change
// rebuilds the figure from the kept frame and answers 1. A value that does not convert to an int, or
// a corner count outside 3 to 360, is refused (0) and the figure keeps its old value and vertices.
//
// Mode-0 hit: inside the drawn path (merged into its winding outline while m_bOutline is set), so a
// click in the notch between two arms misses.
//
// Record after the point-list shape's record: int32 m_nCorners, int32 m_bPolygon, float32 x, y,
// width, height of m_rcFrame. Loading reads the vertices as stored (they are not rebuilt); a frame
// that is not finite is refused as a format error. A stored corner count outside 3 to 360 (from an
// older file) is kept: it builds nothing until the property is set to a count in range.
#include "editor/shapes/lines/DrawPencil.h"

class CDrawPentacle : public CDrawPencil {
public:
    static constexpr int kKind = 26;
    static constexpr int kMinCorners = 3;
    static constexpr int kMaxCorners = 360;
    static constexpr int kPolygonFrom = 30;  // from this many corners the figure is always a polygon

    explicit CDrawPentacle(CDrawObj* owner);
    ~CDrawPentacle() override;

    const char* GetRuntimeClass() const override { return "CDrawPentacle"; }
    void Serialize(CArchive& ar) override;
    // The point-list clone with tension and outline flag, plus the contour, the path, m_bClosed, the
    // corner count, the polygon flag and the frame; m_bFileClosed keeps the constructor's 0.
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    int HitTest(const Gdiplus::PointF& pt, int mode) const override;
    // The point list's path, its figure also closed while the contour is closed; answers 0.
    int RecalcPath() override;
    int GetPropertyValue(const std::string& name, PropertyValue& value) const override;
    int SetPropertyValue(const std::string& name, const PropertyValue& value) override;

    // Builds the figure in 'r' (x, y, width, height; negative sizes allowed), see above. Nothing
    // happens while the corner count lies outside 3 to 360. Answers 0.
    int BuildPoints(const Gdiplus::RectF& r);
    int BuildPoints(const Gdiplus::RectF* r) { return r ? BuildPoints(*r) : 0; }

    int m_nCorners = 5;           // "边/角数"
    int m_bPolygon = 0;           // "边"
    Gdiplus::RectF m_rcFrame;     // the frame of the last build, as given
};
