// The text pass of the drawable object and the measuring of its text: the plain string laid out in
// the shape's path with the text record's font, style, alignment and writing direction; the rich
// text drawn at the bounds; the size of a text in the object's font for the text tool and the
// measuring shapes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "attributes/records/PenAndBrush.h"
#include "editor/model/DrawObj.h"
#include "editor/model/DrawObjPasses.h"
#include "platform/ClampedInt.h"
#include "platform/PlainText.h"
#include "platform/RichTextRender.h"
#include "platform/Rtf.h"

using Gdiplus::RectF;

namespace {

// The layout rectangle of a measured line: wide enough that no line of a label wraps.
constexpr float kMeasureLayoutWidth = 13000.0f;
// What an empty line is measured as.
constexpr const char* kEmptyLineStandIn = "Q";

struct LineSize {
    int width = 0;
    int height = 0;
};

// The lines of a measured text (the non-empty pieces between line feeds, carriage returns dropped)
// followed by one empty line, each measured in whole pixels in the face at 'points', regular style.
std::vector<LineSize> MeasureLines(const std::string& text, const std::string& face, int points) {
    std::vector<std::string> lines;
    std::string piece;
    for (char c : text) {
        if (c == '\r') continue;
        if (c != '\n') {
            piece.push_back(c);
        } else if (!piece.empty()) {
            lines.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) lines.push_back(piece);
    lines.emplace_back();

    const PlainText::FontSpec font{face, static_cast<float>(points), 0};
    std::vector<LineSize> sizes;
    for (const std::string& line : lines) {
        Gdiplus::SizeF s = PlainText::MeasureString(line.empty() ? kEmptyLineStandIn : line, font, kMeasureLayoutWidth);
        sizes.push_back({ClampedInt(std::ceil(s.Width)), ClampedInt(std::ceil(s.Height))});
    }
    return sizes;
}

// Totals of measured lines: the widest line and the sum of the heights.
RectF BlockOf(const std::vector<LineSize>& lines) {
    int w = 0, h = 0;
    for (const LineSize& l : lines) {
        w = std::max(w, l.width);
        h += l.height;
    }
    return RectF(0, 0, static_cast<float>(w), static_cast<float>(h));
}

PlainText::Align SiteAlign(int site) {
    switch (site) {
    case 0: return PlainText::AlignNear;
    case 2: return PlainText::AlignFar;
    default: return PlainText::AlignCenter;
    }
}

void SetPresetColors(Gdiplus::Brush* brush, const CustomStruct& custom) {
    const auto& colors = *custom.GetColorArray();
    const auto& positions = *custom.GetRealArray();
    // Stops whose colour and position counts differ (as a stored record may hold them) are no blend.
    if (colors.size() != positions.size() || colors.size() < 2) return;
    const int count = static_cast<int>(colors.size());
    if (auto* linear = dynamic_cast<Gdiplus::LinearGradientBrush*>(brush))
        linear->SetInterpolationColors(colors.data(), positions.data(), count);
    else if (auto* radial = dynamic_cast<Gdiplus::PathGradientBrush*>(brush))
        radial->SetInterpolationColors(colors.data(), positions.data(), count);
}

void SetTriangularBlend(Gdiplus::Brush* brush, float focus, float scale) {
    if (auto* linear = dynamic_cast<Gdiplus::LinearGradientBrush*>(brush))
        linear->SetBlendTriangularShape(focus, scale);
    else if (auto* radial = dynamic_cast<Gdiplus::PathGradientBrush*>(brush))
        radial->SetBlendTriangularShape(focus, scale);
}

// The paint of the letters from the fill source of 'text', over the layout rectangle r; null when
// the source gives none.
std::unique_ptr<Gdiplus::Brush> LetterBrush(const TextStruct& text, const RectF& r) {
    switch (text.GetUsedType()) {
    case 0: {
        const BrushStruct& b = text.m_Brush;
        return std::unique_ptr<Gdiplus::Brush>(CreateFillBrush(b.GetFillType(), r.X, r.Y, r.Width, r.Height,
                                                               b.GetFillColor(), b.GetPatternColor(),
                                                               b.GetFillXCenter(), b.GetFillYCenter(), b.GetRotAngle()));
    }
    case 1: {
        const Gdiplus::Bitmap* picture = DrawPasses::UsablePicture(text.m_Texture);
        if (!picture) return nullptr;
        const auto pw = static_cast<float>(picture->GetWidth()), ph = static_cast<float>(picture->GetHeight());
        const int trans = text.m_Texture.GetTrans();
        auto brush = DrawPasses::PictureBrush(*picture, trans, static_cast<float>(trans) / 255.0f);
        const int style = text.m_Texture.GetTextureStyle();
        switch (style) {
        case 0: brush->SetWrapMode(Gdiplus::WrapModeTile); break;
        case 1: brush->SetWrapMode(Gdiplus::WrapModeTileFlipX); break;
        case 2: brush->SetWrapMode(Gdiplus::WrapModeTileFlipY); break;
        case 3: brush->SetWrapMode(Gdiplus::WrapModeTileFlipXY); break;
        case 4:
            brush->SetWrapMode(Gdiplus::WrapModeClamp);
            brush->TranslateTransform(r.X + (r.Width - pw) * 0.5f, r.Y + (r.Height - ph) * 0.5f);
            break;
        case 5:
            brush->TranslateTransform(r.X, r.Y);
            brush->ScaleTransform(r.Width / pw, r.Height / ph);
            break;
        default: brush->SetWrapMode(static_cast<Gdiplus::WrapMode>(style)); break;
        }
        return brush;
    }
    case 2: {
        const CustomStruct& c = text.m_Custom;
        const auto& dc = *c.GetDcRealArray();
        const int style = c.GetStyle();
        if ((style == 1 || style == 2) && dc.size() < 3) return nullptr;
        if (style == 2) {
            auto brush = std::make_unique<Gdiplus::LinearGradientBrush>(r, c.GetFillColor(), c.GetPatternColor(),
                                                                       Gdiplus::LinearGradientModeHorizontal);
            brush->SetBlendBellShape(dc[1], dc[2]);
            return brush;
        }
        if (style != 0 && style != 1) return nullptr;
        std::unique_ptr<Gdiplus::Brush> brush(CreateFillBrush(c.GetFillType(), r.X, r.Y, r.Width, r.Height,
                                                              c.GetFillColor(), c.GetPatternColor(), c.GetFillXCenter(),
                                                              c.GetFillYCenter(), c.GetRotAngle()));
        if (!brush) return nullptr;
        SetPresetColors(brush.get(), c);
        if (style == 1) SetTriangularBlend(brush.get(), dc[1], dc[2]);
        return brush;
    }
    default: return nullptr;
    }
}

}  // namespace

std::unique_ptr<Gdiplus::Brush> CreateLetterBrush(const TextStruct& text, const RectF& r) { return LetterBrush(text, r); }

RectF CDrawObj::MeasureText(const std::string& text) {
    const std::vector<LineSize> lines = MeasureLines(text, GetFontName(), m_text->GetTextFontSize());
    const RectF block = BlockOf(lines);
    const LineSize q = lines.back();  // the appended empty line, measured as "Q"
    const RectF& b = m_rcBound;
    const float x = std::trunc((b.Width - block.Width) * 0.5f) + b.X - static_cast<float>(q.width / 3);
    const float y = std::trunc((b.Height - block.Height) * 0.5f) + b.Y + static_cast<float>(q.height - q.height / 10);
    return RectF(x, y, block.Width, block.Height);
}

RectF CDrawObj::MeasureTextSize(const std::string& text) {
    return BlockOf(MeasureLines(text, GetFontName(), m_text->GetTextFontSize()));
}

void CDrawObj::DrawText(Gdiplus::Graphics* g, Gdiplus::GraphicsPath* path, const TextStruct& text) {
    if (!g || !path) return;
    const Gdiplus::GraphicsContainer container = g->BeginContainer();
    g->SetSmoothingMode(static_cast<Gdiplus::SmoothingMode>(m_nSmoothingMode));
    const std::string string = GetText();
    if (!string.empty()) {
        Gdiplus::Region savedClip;
        g->GetClip(&savedClip);
        g->SetClip(path, Gdiplus::CombineModeReplace);

        PlainText::FontSpec font;
        font.face = GetFontName();
        font.points = static_cast<float>(m_text->GetTextFontSize());
        if (m_text->GetTextBold()) font.style |= 1;
        if (m_text->GetTextItalic()) font.style |= 2;
        if (m_text->GetTextBoldItalic()) font.style |= 3;
        if (m_text->GetTextUnderLine()) font.style |= PlainText::StyleUnderline;
        if (m_text->GetTextStrikeout()) font.style |= PlainText::StyleStrikeout;

        PlainText::LayoutFormat format;
        format.alignment = SiteAlign(m_text->GetTextHorzSite());
        format.lineAlignment = SiteAlign(m_text->GetTextVertSite());
        format.lineLimit = true;
        if (m_text->GetTextUpRight()) {
            format.vertical = true;
            format.lineLimit = false;
        }

        RectF layout;
        path->GetBounds(&layout);
        if (std::unique_ptr<Gdiplus::Brush> brush = LetterBrush(text, layout)) {
            Gdiplus::GraphicsPath letters(Gdiplus::FillModeWinding);
            PlainText::AddStringToPath(letters, string, font, layout, format);
            g->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);  // letters are always anti-aliased
            g->FillPath(brush.get(), &letters);
        }
        g->SetClip(&savedClip, Gdiplus::CombineModeReplace);
    }
    g->EndContainer(container);
}

void CDrawObj::DrawRichText(Gdiplus::Graphics* g) {
    if (!g) return;
    const std::string rtf = m_text->GetTextRtfString();
    if (rtf.empty()) return;
    RichText::RtfReadResult read = RichText::ReadRtf(rtf);
    if (!read.ok) return;
    RectF rc = m_rcBound;
    NormalizeRectF(rc);
    // Laid out in document units at the bounds' width: the Graphics' transform carries it to the
    // window, the printer or the picture, so the text keeps its place and size on every target.
    const Gdiplus::GraphicsContainer container = g->BeginContainer();
    g->SetClip(rc);
    RichText::DrawDocument(*g, read.document, rc);
    g->EndContainer(container);
}
