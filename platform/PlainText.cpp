/*
 * Turns a string in one font into glyph outlines, or just measures it, with Pango doing the line
 * breaking and shaping. Both entry points build a Context first and then a Layout on it, since the
 * layout takes its gravity and font options from the context. For outlines, the lines are traced
 * onto a Cairo context around the origin, copied out as one path in device space, converted to a
 * drawing-layer path and moved to the rectangle last. The Cairo and Pango objects live for one
 * call, so nothing is kept between calls.
 */
#include "platform/PlainText.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <vector>

#include "platform/ClampedInt.h"
#include "platform/RichTextRender.h"
#include "platform/TextCodec.h"

namespace PlainText {

namespace {

// A point is 1/72 inch, so at 96 dots per inch 12 points become 12 * 96 / 72 = 16 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// One Pango context per call: unhinted metrics at 96 dots per inch.
class Context {
public:
    Context() {
        // The created context is a reference this object owns and drops in its destructor; the
        // default font map belongs to Pango and is not released here.
        m_ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
        // Pango copies the options, so they can be destroyed right after.
        pango_cairo_context_set_font_options(m_ctx, opts);
        cairo_font_options_destroy(opts);
        pango_cairo_context_set_resolution(m_ctx, 96.0);
    }
    ~Context() { g_object_unref(m_ctx); }
    // A copy would drop the same reference twice.
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    PangoContext* get() const { return m_ctx; }

private:
    PangoContext* m_ctx;
};

// Owns one Pango layout with text, font, decoration and wrap width set; alignment is left to the
// caller.
class Layout {
public:
    Layout(PangoContext* ctx, const std::string& text, const FontSpec& font, double width) {
        m_layout = pango_layout_new(ctx);
        PangoFontDescription* desc = pango_font_description_new();
        std::string families = RichText::ResolveFontFamily(font.face);
        const std::string chinese = RichText::ResolveFontFamily("宋体");
        // Pango tries the families of a comma-separated list in order, so characters that the
        // first face lacks come from the Chinese one. The comparison keeps the same family from
        // being listed twice.
        if (families != chinese) families += "," + chinese;
        pango_font_description_set_family(desc, families.c_str());
        const double px = font.points * kPixelsPerPoint;
        // The absolute size is in Pango units, 1024 to a pixel: 12 points are 16 pixels, or 16384.
        // A zero, negative or NaN size fails the px > 0 test and gives one pixel.
        pango_font_description_set_absolute_size(
            desc, px > 0 ? ClampedInt(px * PANGO_SCALE, 0, RichText::kMaxFontSize) : PANGO_SCALE);
        pango_font_description_set_weight(desc, (font.style & StyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(desc, (font.style & StyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(m_layout, desc);
        pango_font_description_free(desc);

        // Bytes that are not valid UTF-8 are taken as GBK, because Pango needs UTF-8.
        const std::string utf8 = TextCodec::IsValidUtf8(text) ? text : TextCodec::GbkToUtf8(text);
        pango_layout_set_text(m_layout, utf8.c_str(), static_cast<int>(utf8.size()));
        if (font.style & (StyleUnderline | StyleStrikeout)) {
            // New attributes cover the whole text by default. The list takes over each attribute,
            // and the layout holds its own reference to the list, so ours is dropped here.
            PangoAttrList* attrs = pango_attr_list_new();
            if (font.style & StyleUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            if (font.style & StyleStrikeout) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
            pango_layout_set_attributes(m_layout, attrs);
            pango_attr_list_unref(attrs);
        }
        // Without a positive width the layout stays unwrapped and lines end only at breaks in the
        // text. The lower bound of 1 keeps a tiny positive width from being cut to 0.
        if (width > 0) {
            pango_layout_set_width(m_layout, ClampedInt(width * PANGO_SCALE, 1));
            // Breaks between words where possible, and inside a word that is too long for a line.
            pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
        }
    }
    ~Layout() { g_object_unref(m_layout); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    PangoLayout* get() const { return m_layout; }

private:
    PangoLayout* m_layout;
};

PangoAlignment PangoAlign(Align a) {
    switch (a) {
    case AlignCenter: return PANGO_ALIGN_CENTER;
    case AlignFar: return PANGO_ALIGN_RIGHT;
    default: return PANGO_ALIGN_LEFT;
    }
}

// Appends a Cairo path (device space) to a drawing-layer path, figure by figure.
void AppendCairoPath(Gdiplus::GraphicsPath& out, const cairo_path_t* path) {
    // Cairo's line and curve elements hold no start point, while the drawing-layer calls need one,
    // so the last end point is carried along.
    Gdiplus::PointF current;
    // The header's length counts the header itself plus its points (2 for a line, 4 for a curve),
    // which is why the points start at d[1].
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        auto pt = [d](int k) {
            return Gdiplus::PointF(static_cast<Gdiplus::REAL>(d[k].point.x), static_cast<Gdiplus::REAL>(d[k].point.y));
        };
        switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
            out.StartFigure();
            current = pt(1);
            break;
        case CAIRO_PATH_LINE_TO:
            out.AddLine(current, pt(1));
            current = pt(1);
            break;
        case CAIRO_PATH_CURVE_TO:
            out.AddBezier(current, pt(1), pt(2), pt(3));
            current = pt(3);
            break;
        case CAIRO_PATH_CLOSE_PATH:
            // 'current' is left alone here: in a copied path Cairo puts a move-to after each
            // close, and that sets it.
            out.CloseFigure();
            break;
        }
    }
}

}  // namespace

Gdiplus::SizeF MeasureString(const std::string& utf8, const FontSpec& font, float layoutWidth) {
    Context ctx;
    Layout layout(ctx.get(), utf8, font, layoutWidth);
    PangoRectangle logical;
    // The ink box is not asked for: the logical box holds advances and line heights, so trailing
    // blanks and empty lines count too.
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return {static_cast<Gdiplus::REAL>(logical.width) / PANGO_SCALE, static_cast<Gdiplus::REAL>(logical.height) / PANGO_SCALE};
}

Gdiplus::Status AddStringToPath(Gdiplus::GraphicsPath& out, const std::string& utf8, const FontSpec& font,
                                const Gdiplus::RectF& rect, const LayoutFormat& format) {
    // Nothing is painted on this surface; it is there to give a Cairo context whose current path
    // collects the outlines.
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);  // unbounded
    cairo_t* cr = cairo_create(surface);
    // The layout's own frame: u along the lines, v across them, turned a quarter for vertical
    // writing. The move to the rectangle is made on the finished outlines: Pango's glyph caches
    // are kept per context matrix, and a matrix with a translation gave empty outlines.
    cairo_matrix_t frame;
    // This maps (u, v) to (-v, u): a point 10 along a line and 3 across lands at (-3, 10), so
    // lines run down and follow each other leftwards.
    if (format.vertical)
        cairo_matrix_init(&frame, 0, 1, -1, 0, 0, 0);
    else
        cairo_matrix_init_identity(&frame);
    cairo_set_matrix(cr, &frame);

    Context ctx;
    if (format.vertical) {
        // Automatic gravity is worked out from the context's matrix, and the strong hint applies
        // it to every script, which keeps the characters upright in the turned lines.
        pango_context_set_base_gravity(ctx.get(), PANGO_GRAVITY_AUTO);
        pango_context_set_gravity_hint(ctx.get(), PANGO_GRAVITY_HINT_STRONG);
    }
    // Hands the matrix set above to Pango, so it has to come after cairo_set_matrix and before the
    // layout is made.
    pango_cairo_update_context(cr, ctx.get());
    const double along = format.vertical ? rect.Height : rect.Width;
    const double across = format.vertical ? rect.Width : rect.Height;
    Layout layout(ctx.get(), utf8, font, along);
    pango_layout_set_alignment(layout.get(), PangoAlign(format.alignment));

    // The line pointers belong to the layout, so they hold only while 'layout' lives and is not
    // changed.
    struct Line {
        PangoLayoutLine* line;
        double x, baseline;
    };
    std::vector<Line> lines;
    // Bottom edge of the last line kept, which is the height that the block is aligned by.
    double block = 0;
    PangoLayoutIter* it = pango_layout_get_iter(layout.get());
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        // Summed as doubles: a line of the largest font ends beyond the ints of Pango's units.
        const double bottom = (double(logical.y) + logical.height) / PANGO_SCALE;
        if (format.lineLimit && bottom > across + 1e-3) break;
        lines.push_back({pango_layout_iter_get_line_readonly(it), logical.x / double(PANGO_SCALE),
                         pango_layout_iter_get_baseline(it) / double(PANGO_SCALE)});
        block = bottom;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);

    // Upright glyphs in vertical lines come out moved along the line by the font's vertical origin
    // (for fonts without vertical metrics about the ascent). A full-width character, whose ink sits
    // in the middle of its cell, tells by how much; every line is moved back by that.
    double shift = 0;
    if (format.vertical && !lines.empty()) {
        Layout probe(ctx.get(), "中", font, 0);
        PangoRectangle ink, logical;
        pango_layout_get_extents(probe.get(), &ink, &logical);
        // Distance between the centres of ink and cell: a cell from 0 to 16 with ink from 13 to 25
        // gives 19 - 8 = 11.
        shift = ((ink.x + ink.width / 2.0) - (logical.x + logical.width / 2.0)) / PANGO_SCALE;
    }
    // A block larger than 'across' gives a negative offset: centred text then spills over both
    // edges, far-aligned text over the near one.
    double offset = 0;
    if (format.lineAlignment == AlignCenter) offset = (across - block) / 2;
    else if (format.lineAlignment == AlignFar) offset = across - block;
    for (const Line& l : lines) {
        cairo_move_to(cr, l.x - shift, offset + l.baseline);
        pango_cairo_layout_line_path(cr, l.line);
    }

    // Cairo returns a copied path in user space, so the matrix must be reset first; with the frame
    // still set, the quarter turn would be undone in the copy.
    cairo_identity_matrix(cr);
    // On failure Cairo still returns a path object, with the error in its status and no data, so
    // it is destroyed in either case.
    cairo_path_t* path = cairo_copy_path(cr);
    Gdiplus::Status status = path->status == CAIRO_STATUS_SUCCESS ? Gdiplus::Ok : Gdiplus::GenericError;
    if (status == Gdiplus::Ok) {
        Gdiplus::GraphicsPath laid;
        AppendCairoPath(laid, path);
        // Vertical lines extend to negative x from the origin, so the origin goes to the right
        // edge: with X 10 and Width 40 the first line starts at 50 and later ones move towards 10.
        Gdiplus::Matrix move(1, 0, 0, 1, format.vertical ? rect.X + rect.Width : rect.X, rect.Y);
        laid.Transform(&move);
        // Keeps the text from being joined to a figure that the caller left open in 'out'. On an
        // error 'out' is not touched.
        out.StartFigure();
        out.AddPath(&laid, false);
    }
    cairo_path_destroy(path);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return status;
}

}  // namespace PlainText
