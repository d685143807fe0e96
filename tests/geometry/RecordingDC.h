#pragma once
// A device context that writes down every call, for checking what geometry draws.
#include <string>
#include <vector>

#include "platform/FrameworkTypes.h"

class RecordingDC : public GdiDevice {
public:
    std::vector<std::string> calls;
    CPen pen;

    // Hands back the previously selected pen, as drawing code needs it to restore the pen
    // afterwards. That restoring call is recorded too.
    CPen SelectPen(const CPen& p) override {
        calls.push_back("pen " + std::to_string(p.width) + " " + std::to_string(p.color));
        CPen old = pen;
        pen = p;
        return old;
    }
    void MoveTo(int x, int y) override { calls.push_back("move " + Pair(x, y)); }
    void LineTo(int x, int y) override { calls.push_back("line " + Pair(x, y)); }
    void Rectangle(int l, int t, int r, int b) override { calls.push_back("rect " + Pair(l, t) + " " + Pair(r, b)); }
    void Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) override {
        calls.push_back("arc " + Pair(l, t) + " " + Pair(r, b) + " " + Pair(x1, y1) + " " + Pair(x2, y2));
    }
    void TextOut(int x, int y, const std::string& text) override { calls.push_back("text " + Pair(x, y) + " " + text); }

private:
    static std::string Pair(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};
