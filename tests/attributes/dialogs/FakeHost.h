#pragma once
// A control host that records what a control asks of its window.
#include <vector>

#include "attributes/dialogs/AttrMessages.h"
#include "platform/Gdiplus.h"

struct FakeHost : IControlHost {
    struct Message {
        wxEventType type;
        intptr_t wParam, lParam;
        double value;
        bool posted;
    };
    std::vector<Message> messages;
    bool captured = false, focused = false, sizeCursor = false;
    int invalidated = 0;
    std::vector<wxRect> repainted;

    long Send(wxEventType type, intptr_t w, intptr_t l, double value) override {
        messages.push_back({type, w, l, value, false});
        return 1;
    }
    void Post(wxEventType type, intptr_t w, intptr_t l) override { messages.push_back({type, w, l, 0, true}); }
    void Capture() override { captured = true; }
    void Release() override { captured = false; }
    bool HasCapture() const override { return captured; }
    void TakeFocus() override { focused = true; }
    void Invalidate() override { ++invalidated; }
    void InvalidateRect(const wxRect& rc) override { repainted.push_back(rc); }
    void SetSizeCursor(bool size) override { sizeCursor = size; }

    std::vector<Message> Of(wxEventType type) const {
        std::vector<Message> out;
        for (const Message& m : messages)
            if (m.type == type) out.push_back(m);
        return out;
    }
};

// The colour of a pixel of a picture.
inline Gdiplus::ARGB PixelAt(Gdiplus::Bitmap& b, int x, int y) {
    Gdiplus::Color c;
    b.GetPixel(x, y, &c);
    return c.GetValue();
}

// Whether any pixel of the box [x0, x1) x [y0, y1) is dark (text or lines in black).
inline bool DarkIn(Gdiplus::Bitmap& b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Gdiplus::Color c(PixelAt(b, x, y));
            if (c.GetR() < 100 && c.GetG() < 100 && c.GetB() < 100) return true;
        }
    return false;
}

// A notice written at the middle of a w x h picture: ink right of and below the middle, none left or above.
inline bool NoticeAtMiddle(Gdiplus::Bitmap& b, int w, int h) {
    const int cx = w / 2, cy = h / 2;
    return DarkIn(b, cx, cy, std::min(w, cx + 40), std::min(h, cy + 16)) && !DarkIn(b, 0, 0, cx, h) &&
           !DarkIn(b, 0, 0, w, cy);
}
