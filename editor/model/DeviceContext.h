#pragma once
// CDC: the device context of the drawing operations' device-context forms: the Cairo context of a
// window, a printer or a picture. Each such form makes a Gdiplus::Graphics on it for one call; the
// context stays the caller's.
typedef struct _cairo cairo_t;

class CDC {
public:
    explicit CDC(cairo_t* cr = nullptr) : m_cr(cr) {}
    // The output context; null when the device context has none (the call then draws nothing).
    cairo_t* GetSafeHdc() const { return m_cr; }
    // Whether the context belongs to a printer (or its preview): layers and figures that are not
    // printable are left out.
    bool IsPrinting() const { return m_bPrinting; }
    void SetPrinting(bool printing) { m_bPrinting = printing; }

private:
    cairo_t* m_cr;
    bool m_bPrinting = false;
};
