/*
 * Paints one item of the scheme list and the preview inside it. DrawItem lays the ground and the
 * frame, then gives the inner rectangle to a callback, for which the Draw...Preview functions are
 * meant. Most previews copy the record into a temporary dialog model and let its Paint draw;
 * textures and unusual shadow styles are drawn here. Nothing is kept between calls.
 */
#include "editor/shell/schemes/StyleSchemePreview.h"

#include <memory>

#include "attributes/dialogs/DialogPaint.h"
#include "attributes/dialogs/Previews.h"

using namespace Gdiplus;

namespace StyleSchemePreview {

namespace {

RectF ToRectF(const CRect& rc) { return RectF(float(rc.left), float(rc.top), float(rc.Width()), float(rc.Height())); }

void Notice(Graphics& g, int x, int y, const char* text) { DialogPaint::WriteText(g, x, y, text); }

void NoticeAtCentre(Graphics& g, const CRect& rc, const char* text) {
    const CPoint at = DialogPaint::NoticePoint(rc);
    Notice(g, at.x, at.y, text);
}

// The sample figure alone over the whole preview (shadow styles the picker does not offer).
void SampleFigure(Graphics& g, const CRect& rc) {
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    const RectF r = ToRectF(rc);
    const SolidBrush figure{Color(CShadowPrevModel::kFigureColor)};
    const Pen outline(Color(CShadowPrevModel::kOutlineColor), 1.0f);
    g.FillRectangle(&figure, r);
    g.DrawRectangle(&outline, r);
}

// A fill as the attribute pages preview it: 'source' 0 brush, 2 custom gradient.
template <class Record>
void FillPreview(Graphics& g, const CRect& rc, int source, Record CPrevObjectModel::*field, const Record& record) {
    // 'source' and 'field' must belong together, as the fill type tells the model which of its
    // records to paint: 0 goes with m_BrushStruct, 2 with m_CustomStruct.
    CPrevObjectModel model;
    model.m_nFillType = source;
    model.*field = record;
    model.Paint(g, rc);
}

}  // namespace

void DrawBrushPreview(Graphics& g, const CRect& rc, const BrushStruct& brush) {
    FillPreview(g, rc, 0, &CPrevObjectModel::m_BrushStruct, brush);
}

void DrawTexturePreview(Graphics& g, const CRect& rc, const TextureStruct& texture) {
    const Bitmap* picture = texture.PeekBitmap();
    // In a rectangle at (8, 8) of 180 x 64 the notice starts at (68, 40).
    if (!picture) return Notice(g, rc.left + rc.Width() / 3, rc.top + rc.Height() / 2, "无纹理填充");
    const SolidBrush white(Color(0xFFFFFFFF));
    g.FillRectangle(&white, ToRectF(rc));
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // PeekBitmap only lends the picture for the test above, while the bitmap from GetBitmap is
    // owned here and deleted on return.
    std::unique_ptr<Bitmap> copy(texture.GetBitmap());
    // The stored 0 to 255 becomes a factor from 0 to 1, so 51 gives 0.2.
    DialogPaint::FillTexture(g, *copy, texture.GetTextureStyle(), float(texture.GetTrans()) / 255.0f, nullptr,
                             ToRectF(rc), CSize(rc.Width(), rc.Height()));
}

void DrawCustomPreview(Graphics& g, const CRect& rc, const CustomStruct& custom) {
    FillPreview(g, rc, 2, &CPrevObjectModel::m_CustomStruct, custom);
}

void DrawLinePreview(Graphics& g, const CRect& rc, const LineStruct& line) {
    CPrevLineModel model;
    model.m_LineStruct = line;
    model.Paint(g, rc);
}

void DrawShadowPreview(Graphics& g, const CRect& rc, const ShadowStruct& shadow) {
    const int source = shadow.GetShadowType();
    const int style = shadow.GetShadowStyle();
    // Only 0 (brush), 1 (texture) and 2 (custom) pass, which is why the default branch of the
    // switch below can stand for 2.
    if (source < 0 || source > 2) return;
    if (style >= 0 && style <= 5) {
        CShadowPrevModel model;
        model.m_ShadowStruct = shadow;
        model.Paint(g, rc);
        return;
    }
    // Shadow styles without a shadow shape: the early notices still apply; a brush shadow then
    // draws nothing, the others the sample figure at the full size of the preview.
    switch (source) {
    case 0:
        if (shadow.m_Brush.GetFillType() <= 0) NoticeAtCentre(g, rc, "无填充");
        return;
    case 1:
        if (!shadow.m_Texture.PeekBitmap()) return NoticeAtCentre(g, rc, "无纹理填充");
        SampleFigure(g, rc);
        return;
    default: {
        const int customStyle = shadow.m_Custom.GetStyle();
        // With custom style 0, fill type 53 gets the notice and 54 the figure. Styles 1 and 2 draw
        // the figure whatever the fill type, others nothing.
        if (customStyle == 0 && shadow.m_Custom.GetFillType() < 54) return NoticeAtCentre(g, rc, "无填充");
        if (customStyle >= 0 && customStyle <= 2) SampleFigure(g, rc);
        return;
    }
    }
}

void DrawItem(Graphics& g, int width, int height, bool selected, bool hot,
              const std::function<void(Graphics&, const CRect&)>& preview) {
    const SolidBrush white(Color(0xFFFFFFFF));
    g.FillRectangle(&white, RectF(0, 0, float(width), float(height)));
    if (selected || hot) {
        // The rectangle from (2, 2) to (W - 2, H - 2), its edges the middle of the 3-pixel pen.
        const Pen frame(Color(selected ? kSelectedFrame : kHotFrame), 3.0f);
        // The mode is put back after the frame, so the preview does not inherit the unsmoothed
        // drawing.
        const SmoothingMode mode = g.GetSmoothingMode();
        g.SetSmoothingMode(SmoothingModeNone);
        g.DrawRectangle(&frame, RectF(2.5f, 2.5f, float(width - 5), float(height - 5)));
        g.SetSmoothingMode(mode);
    }
    const CRect inner(kPreviewMargin, kPreviewMargin, width - kPreviewMargin, height - kPreviewMargin);
    // The margins use up 16 pixels each way: an item 16 wide has an inner width of 0 and gets no
    // preview.
    if (!preview || inner.Width() <= 0 || inner.Height() <= 0) return;
    // Previews may change the smoothing, as SampleFigure does; restoring the state keeps such
    // changes from reaching the caller.
    const GraphicsState state = g.Save();
    preview(g, inner);
    g.Restore(state);
}

}  // namespace StyleSchemePreview
