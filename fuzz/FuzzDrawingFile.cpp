// The drawing file: loading any bytes either fails with the archive's error or gives a drawing; a
// loaded drawing draws (with bounded work, whatever its geometry, figures squashed flat among them)
// with its handles, is hit, and stores bytes that load again and store the very same bytes.
#include <cstdint>
#include <exception>
#include <vector>

#include "editor/model/DeviceContext.h"
#include "editor/model/DrawDoc.h"
#include "fuzz/FuzzCommon.h"
#include "platform/Archive.h"
#include "platform/Gdiplus.h"

namespace {

bool Load(CDrawDoc& doc, const uint8_t* data, size_t size) {
    try {
        CArchive ar(data, size);
        doc.Serialize(ar);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Every layer onto a small picture, as the view draws them at zoom 1; each figure with its handles,
// hit where it lies and on its first handle, as the pointer would, and asked for its handles' cursors.
void DrawLayers(CDrawDoc& doc) {
    Gdiplus::Bitmap picture(48, 48);
    Gdiplus::Graphics g(&picture);
    CDC dc(g.GetCairo());
    for (CCanvas* layer : doc.GetLayers()) {
        layer->Draw(&g);
        for (CDrawObj* figure : layer->m_lstMembers) {
            figure->DrawTracker(&dc, 1);
            const Gdiplus::RectF b = figure->GetWorldBounds();
            figure->HitTest(Gdiplus::PointF(b.X + b.Width / 2, b.Y + b.Height / 2), 0);
            figure->HitTest(figure->GetHandle(1, 1), 1);
            for (int n = 1; n <= 10; ++n) figure->GetHandleCursor(n, 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietDocServices& services = InstallQuietServices();
    const int messages = services.messages;
    CDrawDoc doc;
    if (!Load(doc, data, size) || services.messages != messages) return 0;  // broken, or no drawing file
    const std::vector<uint8_t> first = doc.StoreDrawing();
    CDrawDoc again;
    FUZZ_CHECK(Load(again, first.data(), first.size()));
    FUZZ_CHECK(again.StoreDrawing() == first);
    DrawLayers(doc);
    return 0;
}
