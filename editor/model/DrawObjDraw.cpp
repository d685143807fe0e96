// Drawing passes and text of the drawable object. The base object draws nothing of its own; the
// passes that shapes call are filled in with the drawing model's painting.
#include "editor/model/DrawObj.h"

namespace {

// Runs a Graphics form on a Graphics made on the device context for this one call.
template <class F>
void OnDeviceContext(CDC* dc, F&& draw) {
    if (!dc || !dc->GetSafeHdc()) return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    draw(&g);
}

}  // namespace

void CDrawObj::DrawHandleMarks(CDC* dc) { OnDeviceContext(dc, [this](Gdiplus::Graphics* g) { DrawHandleMarks(g); }); }
void CDrawObj::DrawRichText(CDC* dc) { OnDeviceContext(dc, [this](Gdiplus::Graphics* g) { DrawRichText(g); }); }
void CDrawObj::Draw(Gdiplus::Graphics* /*g*/) {}
void CDrawObj::Draw(CDC* dc) { OnDeviceContext(dc, [this](Gdiplus::Graphics* g) { Draw(g); }); }
void CDrawObj::DrawOutlineOnly(Gdiplus::Graphics* /*g*/) {}
void CDrawObj::DrawOutlineOnly(CDC* dc) { OnDeviceContext(dc, [this](Gdiplus::Graphics* g) { DrawOutlineOnly(g); }); }
void CDrawObj::DrawFeedbackFrames(CDC* dc) {
    OnDeviceContext(dc, [this](Gdiplus::Graphics* g) { DrawFeedbackFrames(g); });
}
void CDrawObj::DrawShadow(Gdiplus::Graphics* /*g*/) {}
void CDrawObj::DrawShadow(CDC* dc) { OnDeviceContext(dc, [this](Gdiplus::Graphics* g) { DrawShadow(g); }); }

