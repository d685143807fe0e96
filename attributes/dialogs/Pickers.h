#pragma once
// The centre-point picker (CCenterPoint) and the rotation dial (CRotAngleWnd) of the gradient pages.
//
// The picker shows the centre gradient being edited and reports the centre dragged with the mouse in
// whole percent of its width and height (WM_ATTR_CENTERCHOSEN: posted while dragging, sent at the
// release). The dial shows a needle that can be dragged round and reports the angle in whole degrees
// clockwise from 12 o'clock (WM_ATTR_ROTANGLE, sent). Both report to their parent, the page, which
// writes their public members and repaints them. Each keeps its logic in a plain class.
#include "attributes/dialogs/DialogPaint.h"

// The point held inside the client rectangle (both ends reachable).
CPoint ClampToClient(CPoint p, const CRect& client);

class CCenterPointModel {
public:
    virtual ~CCenterPointModel() = default;

    void OnLButtonDown(CPoint p, const CRect& client);
    void OnMouseMove(CPoint p, const CRect& client);
    void OnLButtonUp();
    // Move the centre to the point; a client rectangle without width (height) leaves x (y) as it is.
    void MoveCentre(CPoint p, const CRect& client);
    void Paint(Gdiplus::Graphics& g, const CRect& item) const;

    int m_FillType = 0;  // 62 rectangle, 63 ellipse, above 63 linear at m_RotAngle, below 62 black
    Gdiplus::Color m_PatternColor = Gdiplus::Color(0xFFFFFFFF);
    Gdiplus::Color m_FillColor = Gdiplus::Color(0xFF0000FF);
    uint8_t m_FillAlpha = 255;     // kept for the page
    uint8_t m_PatternAlpha = 255;  // kept for the page
    float m_FillXCenter = 50;
    float m_FillYCenter = 50;
    float m_RotAngle = 0;
    IControlHost* m_host = nullptr;
};

class CRotAngleModel {
public:
    virtual ~CRotAngleModel() = default;

    // The angle (0..360) of a point seen from the middle of the client rectangle.
    static float AngleOf(CPoint p, const CRect& client);
    // Whether the point lies on the needle's grip.
    bool OnNeedle(CPoint p, const CRect& client) const;

    void OnLButtonDown(CPoint p, const CRect& client);
    void OnMouseMove(CPoint p, const CRect& client);
    void OnLButtonUp();
    void OnKillFocus() { m_bDragging = 0; }
    void Paint(Gdiplus::Graphics& g, const CRect& item) const;

    float m_RotAngle = 0;
    int m_bDragging = 0;
    IControlHost* m_host = nullptr;
};

using CCenterPoint = CModelWnd<CCenterPointModel>;
using CRotAngleWnd = CModelWnd<CRotAngleModel>;
