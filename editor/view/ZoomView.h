#pragma once
// CZoomView: a scrolled view whose mapping shows one logical unit as one pixel at zoom 1, puts the
// logical origin at the centre of the scrollable area and centres the content on an axis where it is
// smaller than the window.
//
// Logical units are the drawing's document units. Device units are client pixels: the scrollable area
// is the logical total size times the zoom, and the client area shows it from the scroll position
// (or centred on an axis where it is smaller). The view keeps the client size and the scroll position
// itself, so the mapping works the same with or without a window; the window reports its size and
// follows the scroll position.
//
// Conversions round to the nearest unit as the platform's integer mapping does (halves away from 0).
#include <wx/docview.h>

#include "platform/FrameworkTypes.h"

class CZoomView : public wxView {
public:
    CZoomView();

    // The zoom truncated toward zero.
    int GetZoom() const { return int(m_fZoom); }
    float GetZoomFactor() const { return m_fZoom; }

    // The logical size of the scrolled area and its page and line steps (logical units). The zoom
    // stays as it is.
    void SetZoomScale(const wxSize& logical, const wxSize& page, const wxSize& line);
    // Another logical size of the scrolled area at the same zoom and steps. What the window shows stays
    // where it is (the logical origin being the area's centre, the scroll position follows the area's
    // change on its left and top) unless the new area ends there.
    void SetLogicalSize(const wxSize& logical);
    // Device sizes of the page and line steps from the logical ones; the scroll position is kept
    // within range and the window repainted.
    void UpdateScrollSizes();
    // Sets the zoom and centres the view on a logical point.
    void ZoomToPoint(CPoint logical, float zoom);
    // Called at the end of every zoom change.
    virtual void OnZoomChanged() {}

    // --- mapping -----------------------------------------------------------------------------------
    void LPtoDP(CPoint& pt) const;
    void DPtoLP(CPoint& pt) const;
    // The mapping as device = logical * scale + offset (per axis), for drawing.
    struct Mapping {
        double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    };
    Mapping GetMapping() const;

    // --- scrolling ------------------------------------------------------------------------------
    wxSize GetTotalSize() const { return m_sizeTotalDev; }
    wxSize GetLogicalSize() const { return m_sizeTotalLog; }
    wxSize GetPageStep() const { return m_sizePageDev; }
    wxSize GetLineStep() const { return m_sizeLineDev; }
    CPoint GetScrollPosition() const { return m_ptScroll; }
    // Scrolls to a device position (kept within the scrollable range); true when it changed.
    bool ScrollToPosition(CPoint pos);
    // Scrolls so that a point of the scrollable area (device units) is at the centre of the window.
    void CenterOnPoint(CPoint device);
    wxSize GetClientSize() const { return m_sizeClient; }
    // The window's client size changed.
    void SetClientSize(const wxSize& size);

protected:
    // The client width and height below which the window shows no scroll bars.
    static constexpr int kMinClientForBars = 64;
    // The window that shows the view (null without one): repainted and its scroll bars set.
    virtual wxWindow* GetScrollWindow() const { return nullptr; }
    void UpdateScrollBars();

private:
    CPoint ViewportOrigin() const;

    wxSize m_sizeTotalLog{100, 100};
    wxSize m_sizeTotalDev{100, 100};
    wxSize m_sizeBaseDev{100, 100};  // device total at zoom 1
    wxSize m_sizePageLog{10, 10}, m_sizeLineLog{1, 1};
    wxSize m_sizePageDev{10, 10}, m_sizeLineDev{1, 1};
    float m_fZoom = 1.0f;
    CPoint m_ptScroll;
    wxSize m_sizeClient{0, 0};
};
