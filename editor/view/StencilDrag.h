#pragma once
// A stencil element dragged from a stencil list into a drawing view. The list an element was last
// pressed in registers itself as the current source; a view picks the element up when the pointer
// enters it while the source's pressed and dragging flags are both set, and ends the drag when the
// button goes up in it.
//
// A large element (CStencilElementRead::kLargeBytes of figure data or more) is not read at once: its
// figures are read in the pauses of the program while the user drags it, and the view shows its frame
// (the rectangle its figures take) under the pointer instead of their outlines. The drop reads what is
// left and places the figures, under the busy cursor.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/event.h>

#include "editor/model/FigureDataReader.h"

class CDrawView;

// The figures of a large stencil element, read while the element is held: a few hundredths of a second
// at a time whenever the program is idle, so that the window answers meanwhile.
class CStencilElementRead {
public:
    // From this much figure data on (about 4,000 rectangles) an element is read so.
    static constexpr size_t kLargeBytes = size_t(4) << 20;
    // How long one pause's reading may take.
    static constexpr double kSliceMs = 25;

    // Takes the figure data over.
    explicit CStencilElementRead(std::vector<uint8_t> bytes);
    ~CStencilElementRead();
    CStencilElementRead(const CStencilElementRead&) = delete;
    CStencilElementRead& operator=(const CStencilElementRead&) = delete;

    CFigureDataReader& Reader() { return m_reader; }
    const CFigureDataReader& Reader() const { return m_reader; }
    // Reads for about 'ms' milliseconds; true once the reading is over.
    bool ReadFor(double ms);

private:
    void OnIdle(wxIdleEvent& event);

    CFigureDataReader m_reader;
};

class IStencilDragSource {
public:
    virtual ~IStencilDragSource() = default;
    // Both the pressed and the dragging flag are set.
    virtual bool IsElementDragging() const = 0;
    // The pressed element's figure data ("ZEMBA_VUVUVA" and a group record); empty while the element
    // is read by GetElementRead.
    virtual const std::vector<uint8_t>& GetFigureData() const = 0;
    // A large element's figures as they are being read since the press; null when the view is to read
    // GetFigureData itself.
    virtual CStencilElementRead* GetElementRead() { return nullptr; }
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
