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
