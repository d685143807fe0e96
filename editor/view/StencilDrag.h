#pragma once
// A stencil element dragged from a stencil list into a drawing view. The list an element was last
// pressed in registers itself as the current source; a view picks the element up when the pointer
// enters it while the source's pressed and dragging flags are both set, and ends the drag when the
// button goes up in it.
#include <cstdint>
#include <vector>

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
