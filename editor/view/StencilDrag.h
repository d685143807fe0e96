#pragma once
// A stencil element dragged from a stencil list into a drawing view. The list an element was last
// pressed in registers itself as the current source; a view picks the element up when the pointer
// enters it while the source's pressed and dragging flags are both set, and ends the drag when the
// button goes up in it.
#include <cstdint>
#include <vector>

class CDrawView;

class IStencilDragSource {
public:
    virtual ~IStencilDragSource() = default;
    // Both the pressed and the dragging flag are set.
    virtual bool IsElementDragging() const = 0;
    // The pressed element's figure data ("ZEMBA_VUVUVA" and a group record).
    virtual const std::vector<uint8_t>& GetFigureData() const = 0;
    // Clears both flags.
    virtual void EndElementDrag() = 0;

    // The list an element was last pressed in; null when none (a press on no element, or the list
    // went away).
    static IStencilDragSource* Current() { return s_pCurrent; }
    static void SetCurrent(IStencilDragSource* source) { s_pCurrent = source; }

private:
    static inline IStencilDragSource* s_pCurrent = nullptr;
};

// A window that takes the selection of a drawing view whose move left the view and was let go over
// it (a stencil list makes a new element of it). The view asks the window under the release; the
// move is given up first, so the figures stay where they were.
class ISelectionDropTarget {
public:
    virtual ~ISelectionDropTarget() = default;
    // The selection of 'view' dropped here; true when something was made of it.
    virtual bool DropSelection(CDrawView* view) = 0;
};
