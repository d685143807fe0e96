#pragma once
// IDrawingView: what the document needs of a view that shows its drawing (the editing view
// implements it). Client coordinates are the view window's pixels; document coordinates are the
// drawing's units.
#include <wx/gdicmn.h>

#include "platform/GdiplusTypes.h"

class IDrawingView {
public:
    virtual ~IDrawingView() = default;

    // Converts a point from the view's client coordinates to document coordinates (zoom and
    // scroll position taken into account).
    virtual void ClientToDoc(Gdiplus::Point& pt) const = 0;
    // The zoom factor truncated to an integer; 1 at zoom 1.
    virtual int GetZoom() const = 0;
    // Sets the logical size of the scrolled area and the page and line steps of scrolling.
    virtual void SetZoomScale(const wxSize& logical, const wxSize& page, const wxSize& line) = 0;
    // Puts an edit still open in the view (text being typed into a hidden figure) into the drawing,
    // so that what is written to a file is what the user sees.
    virtual void FinishPendingEdit() {}
};
