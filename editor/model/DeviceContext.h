#pragma once
// CDC: the device context of the drawing operations' device-context forms: the Cairo context of a
// window, a printer or a picture. Each such form makes a Gdiplus::Graphics on it for one call; the
// context stays the caller's.
//
// It is also the geometry library's drawing target (GdiDevice): integer lines, rectangle outlines,
// arcs and text with a current pen and a current position, drawn without smoothing so that a line of
// width 1 covers whole pixels as on a device context of integer coordinates. A fresh device context
// has the black solid pen of width 1 and the current position (0, 0).
#include <string>

#include "platform/FrameworkTypes.h"
#include "platform/GdiplusTypes.h"

typedef struct _cairo cairo_t;

class CDC : public GdiDevice {
public:
    explicit CDC(cairo_t* cr = nullptr) : m_cr(cr) {}
    // The output context; null when the device context has none (the call then draws nothing).
    cairo_t* GetSafeHdc() const { return m_cr; }
    // Whether the context belongs to a printer (or its preview): layers and figures that are not
    // printable are left out.
    bool IsPrinting() const { return m_bPrinting; }
    void SetPrinting(bool printing) { m_bPrinting = printing; }
    // The box, in the drawing's world units, outside which nothing drawn on the context shows (a
    // partial repaint); layers then draw only the figures that reach into it. Null: everything.
    const Gdiplus::RectF* GetClipBox() const { return m_bClipBox ? &m_rcClipBox : nullptr; }
    void SetClipBox(const Gdiplus::RectF* box) {
        m_bClipBox = box != nullptr;
        if (box) m_rcClipBox = *box;
    }
    // The world units one device pixel spans (the largest, along either axis); 0 when not known.
    float GetPixelSpan() const { return m_fPixelSpan; }
    void SetPixelSpan(float span) { m_fPixelSpan = span; }

    CPen SelectPen(const CPen& pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;
    void TextOut(int x, int y, const std::string& text) override;

private:
    cairo_t* m_cr;
    bool m_bPrinting = false;
    bool m_bClipBox = false;
    Gdiplus::RectF m_rcClipBox;
    float m_fPixelSpan = 0;
    CPen m_pen{CPen::solid, 1, 0};
    CPoint m_ptCurrent;
};
