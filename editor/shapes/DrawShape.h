#pragma once
// CDrawShape: what every figure of the closed-shape and line families shares on top of CDrawObj: the
// one cached path m_pPath, the standard drawing passes over it, and the point-list operations by which
// the multi-click creation tools build a figure.
//
// The cached path is owned by the figure, null until the first RecalcPath, and rebuilt only by
// RecalcPath; every pass works on a temporary copy of it, so the cached path is never transformed in
// place. Figures that lay their path out in a frame of their own (the contour figures, see
// ContourShape.h) hand the passes a copy mapped into m_rcBound by overriding FramedPathCopy.
//
// Pass order (the layer calls DrawShadow before Draw for each figure):
//   Draw:            container, world matrix, smoothing; fill, outline, text of the pass path; then
//                    the handle marks outside the container.
//   DrawShadow:      only for a shadow style above 0; the shadow offsets (world frame), then the world
//                    matrix; the shadow fill of the pass path.
//   DrawOutlineOnly: world matrix, then the shear preview m_matShadow; the dotted feedback pen.
// A figure without a path draws nothing in any of them.
//
// Named properties: a figure without names of its own leaves GetPropertyValue and SetPropertyValue
// to CDrawObj; one with names answers its own and passes every other name to CDrawObj.
//
// Point-list operations: every figure answers them; a figure that is not built point by point keeps
// the bodies below (nothing added, nothing to delete, no points). Creation tools reach them through
// a CDrawShape pointer.
#include <memory>

#include "editor/model/DrawObj.h"

class CDrawShape : public CDrawObj {
public:
    // A figure for 'owner' (a layer or group), with the owner's current records and settings; no path.
    explicit CDrawShape(CDrawObj* owner);
    ~CDrawShape() override;

    using CDrawObj::Draw;
    using CDrawObj::DrawOutlineOnly;
    using CDrawObj::DrawShadow;
    void Draw(Gdiplus::Graphics* g) override;
    void DrawShadow(Gdiplus::Graphics* g) override;
    void DrawOutlineOnly(Gdiplus::Graphics* g) override;
    // A new copy of the path as drawn, in world coordinates (the caller owns it); null without a path.
    std::unique_ptr<Gdiplus::GraphicsPath> GetTransformedPath() const override;

    // --- point-list operations, in their fixed order after CDrawObj's ------------------------------
    // Appends a point (the figure's own frame) after the last one and rebuilds; answers 0.
    virtual int AddPoint(Gdiplus::PointF pt);
    // Moves the last point to (x, y) while the creation tool follows the mouse, and decides whether
    // the figure is about to close (see GetCreateCursor); rebuilds.
    virtual void MoveLastPoint(float x, float y);
    // Removes the last point; 1 when one was removed, else 0. Does not rebuild the path.
    virtual int DeleteLastPoint();
    // Reserved: answers -1 whatever the argument.
    virtual int GetReservedIndex(int index) const;
    // The number of points.
    virtual int GetPointCount() const;
    // Closes the point list and rebuilds; answers what RecalcPath answers.
    virtual int CloseFigure();

    // --- plain operations --------------------------------------------------------------------------
    const Gdiplus::GraphicsPath* GetPath() const { return m_pPath.get(); }
    // The cursor a creation tool shows after the last MoveLastPoint: slot 30 of the cursor table while
    // the moving point closes the figure, the cross otherwise.
    CursorSlot GetCreateCursor() const { return m_createCursor; }

protected:
    // The path as the passes draw it, before the world matrix: here a copy of m_pPath; null without
    // a path.
    virtual std::unique_ptr<Gdiplus::GraphicsPath> FramedPathCopy() const;
    // The path of the fill, outline, text and shadow passes: FramedPathCopy, merged into its outer
    // outline where the figure asks for it.
    virtual std::unique_ptr<Gdiplus::GraphicsPath> PassPathCopy() const;
    // Whether the shadow pass draws at all (the style is tested besides).
    virtual bool CastsShadow() const { return m_pPath != nullptr; }

    // Puts a rebuilt path in as the cached path. A path equal to the cached one (the same points,
    // point types and fill mode) leaves the cached one, which clones may share.
    void TakePath(std::unique_ptr<Gdiplus::GraphicsPath> path);
    // The frame of Clone: CopyCommonTo; the copy shares the cached path.
    void CopyShapeTo(CDrawShape& copy, int copyGuid) const;

    // The cached path, rebuilt only by RecalcPath. Clones share it: RecalcPath puts a new path in,
    // and a change in place goes through m_pPath.Edit().
    SharedCopy<Gdiplus::GraphicsPath> m_pPath;
    CursorSlot m_createCursor = CursorSlot::Sys(CursorSlot::System::Cross);
};
