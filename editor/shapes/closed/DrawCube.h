#pragma once
// CDrawCube: a box in oblique view (ObjectKind 37, "Shape_Cube"), a contour figure (ContourShape.h):
// the front rectangle is the contour (P0 top-left, P1 top-right, P2 bottom-right, P3 bottom-left, in
// contour coordinates) and the depth point D is the corner of the back rectangle that belongs to one
// front corner (the anchor). From where D lies against the reference frame the cube chooses the
// receding faces that can be seen: the cap face (top or bottom) and the side face (left or right).
//
// Paths (rebuilt together by RecalcPath; each pass maps copies of them by the frame mapping):
//   m_pPath          the front edges that no receding face carries (an open two-edge polyline), or
//                    the whole front rectangle when no receding face shows
//   m_pFrontPath     the front face, closed, for filling
//   m_pCapEdgePath   three edges of the cap face (open), stroked
//   m_pCapPath       the cap face closed, for filling
//   m_pSidePath      the side face (four edges, closed), stroked
//   m_pSideFillPath  the side face again, for filling
// The outline, cap-edge and side paths together hold each of the nine visible edges exactly once.
//
// Depth codes: m_nDepthVert 1 above, 0 within the height, 2 below; m_nDepthHorz 1 left, 0 within the
// width, 2 right; both -1 when D lies inside the front rectangle (then nothing is filled and only the
// front rectangle is stroked). With both 0 (D on the right or bottom edge) only the front rectangle is
// stroked as well.
//
// Layout: the first build makes the front rectangle (whole units) the bounds and the reference; from
// then on the reference stays and a resize changes the bounds only, so faces and D scale with the
// front rectangle. m_rcExtent covers the whole cube in contour coordinates; the receding faces lie
// outside m_rcBound (hit test, rubber band and outline points see the front rectangle only).
//
// Handles: the ten box handles in edit modes 1 and 3; in every other mode one handle, D (the depth
// drag moves D anywhere, even into the front rectangle). With Ctrl a drag of handle n >= 12 moves front
// vertex n - 12 (handles up to 12: vertex 0).
//
// Record after the common object record: the contour, int32 m_bOutline, float32 D.x, float32 D.y.
#include <memory>

#include "editor/shapes/ContourShape.h"

// The drag marker of the cube and the arc: on the normalised world bounds r of 'o', the 45-degree
// dashed line from the top-left corner reaching 20 units past the square of side r.width, and, when
// the truncated width and height are equal, the rising diagonal; both tinted by o's line colour.
void DrawArcCubeMarker(Gdiplus::Graphics* g, const CDrawObj& o);

class CDrawCube : public CDrawContourShape {
public:
    static constexpr int kKind = 37;

    explicit CDrawCube(CDrawObj* owner);
    ~CDrawCube() override;

    const char* GetRuntimeClass() const override { return "CDrawCube"; }
    void Serialize(CArchive& ar) override;
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override;
    // The bounds of the whole cube (m_rcExtent) through the frame mapping, the shear and the world
    // matrix.
    Gdiplus::RectF GetShadowBounds() const override;
    int GetHandleCount(int mode) const override;
    Gdiplus::PointF GetHandle(int n, int mode) const override;
    CursorSlot GetHandleCursor(int n, int mode) const override;
    void DrawTracker(CDC* dc, int mode) override;
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override;
    int MoveHandleToWithKeys(int n, const Gdiplus::PointF& pt, int mode, unsigned keys) override;
    int RecalcPath() override;
    int MoveTo(const Gdiplus::RectF& rc) override;
    int HitTestVertex(Gdiplus::PointF& pt) const override;
    void DrawHandleMarks(Gdiplus::Graphics* g) override;
    using CDrawObj::DrawHandleMarks;
    using CDrawObj::Draw;
    using CDrawObj::DrawOutlineOnly;
    using CDrawObj::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    // The bounds as they are (not normalised) under the world matrix, green dotted.
    void DrawBoundFrame(CDC* dc) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    // The square guide of the outline feedback (on the page).
    Gdiplus::RectF GetGuideBounds() const override;

    // The cube is not built point by point.
    int AddPoint(Gdiplus::PointF pt) override;
    void MoveLastPoint(float x, float y) override;
    int DeleteLastPoint() override;

    // Lays the cube out from 'rc' (negative sizes allowed; normalised first): the front rectangle in
    // whole units, the rotation centre in its middle, D one eighth of the width right of it and one
    // sixth of the height above it (from the untruncated rectangle). Answers 0.
    int CreateFromRect(const Gdiplus::RectF& rc);

    const Gdiplus::GraphicsPath* GetFrontPath() const { return m_pFrontPath.get(); }
    const Gdiplus::GraphicsPath* GetCapEdgePath() const { return m_pCapEdgePath.get(); }
    const Gdiplus::GraphicsPath* GetCapPath() const { return m_pCapPath.get(); }
    const Gdiplus::GraphicsPath* GetSidePath() const { return m_pSidePath.get(); }
    const Gdiplus::GraphicsPath* GetSideFillPath() const { return m_pSideFillPath.get(); }

    Gdiplus::PointF m_ptDepth;            // D, in contour coordinates
    int m_nDepthVert = 1;                 // derived by RecalcPath
    int m_nDepthHorz = 2;                 // derived by RecalcPath
    Gdiplus::RectF m_rcExtent;            // the whole cube, contour coordinates

private:
    bool FacesShown() const { return !(m_nDepthVert == -1 && m_nDepthHorz == -1); }
    // D in the world frame.
    Gdiplus::PointF DepthHandle() const;
    // A world point carried into contour coordinates (false when the world matrix is singular).
    bool ToContour(const Gdiplus::PointF& world, Gdiplus::PointF& out) const;

    std::unique_ptr<Gdiplus::GraphicsPath> m_pFrontPath;
    std::unique_ptr<Gdiplus::GraphicsPath> m_pCapEdgePath;
    std::unique_ptr<Gdiplus::GraphicsPath> m_pCapPath;
    std::unique_ptr<Gdiplus::GraphicsPath> m_pSidePath;
    std::unique_ptr<Gdiplus::GraphicsPath> m_pSideFillPath;
};
