#pragma once
// IToolView: what a tool asks of the view it works in. The drawing view implements it; tests drive
// tools through a fake of it, so a gesture is a script of presses, moves and releases.
//
// Client coordinates are the view window's pixels (y down); document coordinates are the drawing's
// logical units (at zoom 1 one unit is one pixel, the origin is the centre of the page). Points that
// reach the mouse operations of a tool are client points in floats, already snapped to the view's
// grid; a tool converts them with ClientToDoc after truncating each coordinate toward zero.
#include "editor/model/CursorSlot.h"
#include "editor/model/DrawCombo.h"
#include "platform/FrameworkTypes.h"
#include "platform/GdiplusTypes.h"

class CCanvas;
class CDrawDoc;
class CDrawObj;

// Key flags passed with mouse events (the values of the window system's MK_ flags; shift and control
// are kKeyShift and kKeyControl of the drawing model).
constexpr unsigned kMouseLeftButton = 0x0001;
constexpr unsigned kMouseRightButton = 0x0002;
constexpr unsigned kMouseShift = 0x0004;
constexpr unsigned kMouseControl = 0x0008;

// Virtual-key codes that reach a tool's key nudge and shadow moves.
constexpr unsigned kVkLeft = 0x25;
constexpr unsigned kVkUp = 0x26;
constexpr unsigned kVkRight = 0x27;
constexpr unsigned kVkDown = 0x28;

class IToolView {
public:
    virtual ~IToolView() = default;

    // --- coordinates -----------------------------------------------------------------------------
    // Client point -> document point, in place.
    virtual void ClientToDoc(CPoint& pt) const = 0;
    // Client rectangle -> document rectangle (both corners converted), in place.
    virtual void ClientToDocRect(CRect& rc) const = 0;
    // Document rectangle -> client rectangle (both corners converted), in place.
    virtual void DocToClient(CRect& rc) const = 0;
    // The zoom factor (1.0 shows one document unit as one pixel).
    virtual float GetZoomFactor() const = 0;
    // The client area, (0, 0) to its width and height.
    virtual CRect GetClientRect() const = 0;
    // The view's grid snap of a client point (unchanged when grid snapping is off).
    virtual Gdiplus::PointF SnapToGrid(Gdiplus::PointF pt) const = 0;
    // The pointer's client position at the last mouse move, before the grid snap: where a hit test
    // finer than the grid looks.
    virtual Gdiplus::PointF GetRawMousePoint() const = 0;
    // Whether dragged objects snap to the edges of other objects (the edge-snap switch).
    virtual bool IsSnapToEdges() const = 0;

    // --- repainting ------------------------------------------------------------------------------
    // Marks a client rectangle for repainting.
    virtual void InvalidateClientRect(const CRect& rc, bool erase) = 0;
    // Marks the whole client area for repainting.
    virtual void InvalidateAll(bool erase) = 0;
    // Marks an object's drawn area (its draw bounds grown by its line width) for repainting.
    virtual void InvalObj(CDrawObj* obj) = 0;
    // Marks the selection's drawn area with its frames and handles for repainting (before the
    // selection changes, so that its marks go from the screen).
    virtual void InvalSelection() {}

    // --- pointer and keyboard --------------------------------------------------------------------
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    virtual bool HasCapture() const = 0;
    // Whether the view has the keyboard focus.
    virtual bool HasFocus() const = 0;
    // The cursor the view shows from now on.
    virtual void SetCursor(CursorSlot cursor) = 0;
    // kKeyShift and kKeyControl for the modifier keys held right now.
    virtual unsigned GetModifierKeys() const = 0;

    // --- document, layer and selection -------------------------------------------------------------
    virtual CDrawDoc* GetDrawDoc() const = 0;
    virtual CCanvas* GetCurrentLayer() const = 0;
    // The current layer's selection list.
    virtual CObjList& GetSelection() = 0;
    // With 'add' and 'obj' not selected: adds it and repaints it; otherwise removes it from the
    // selection and repaints the view.
    virtual void Select(CDrawObj* obj, bool add) = 0;
    // Repaints the object and removes it from the selection.
    virtual void Deselect(CDrawObj* obj) = 0;
    // Selects the objects whose bounds meet a client rectangle (toggling those already selected).
    virtual void SelectInRect(const CRect& clientRect, int flag) = 0;
    // Marks the document modified.
    virtual void SetModified() = 0;
    // Hands the first selected object (or none) to the object property bar.
    virtual void UpdatePropertyBar() = 0;
    // Closes an embedded object that is active in place in this view; true when there was one (the
    // press that asked then does nothing else).
    virtual bool CloseInPlaceItem() = 0;

    // --- text editing --------------------------------------------------------------------------------
    // Runs or stops the text tool's caret timer on the view's window (a tick every 500 ms calls the
    // tool's ToggleCaret while the text tool is current).
    virtual void SetCaretTimer(bool run) {}
    // Whether the view still stands: false while it is being destroyed (an edit still open then is
    // dropped rather than committed).
    virtual bool HasWindow() const { return true; }
};
