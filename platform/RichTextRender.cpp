/*
 * Turns a rich-text document into Pango layouts, one per paragraph, and paints them through cairo.
 * A face name is first resolved to an installed family by fontconfig, and that family, the
 * character format and a size cap make the font description used for a run. DocLayout builds the
 * boxes in its constructor, stacking them downwards, so its size is known before anything is
 * drawn. Measuring and drawing build the same kind of layout; drawing also reads the target's
 * matrix to cap the font size. The resolved families are cached for the life of the process behind
 * a mutex.
 */
#include "platform/RichTextRender.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/ClampedInt.h"

namespace RichText {

// ---- fonts ---------------------------------------------------------------------------------

namespace {

// Compares without regard to ASCII case, so "SimSun" matches "simsun". The first byte of 0x80 or
// above settles the answer before the table is looked at.
bool IsChineseFace(const std::string& face) {
    static const char* const kChinese[] = {
        "simsun", "nsimsun", "simhei", "kaiti", "kaiti_gb2312", "fangsong", "fangsong_gb2312", "microsoft yahei",
        "microsoft jhenghei", "mingliu", "pmingliu", "dfkai-sb", "lisu", "youyuan", "stsong", "stheiti", "stkaiti",
        "stfangsong", "stxihei", "stzhongsong"};
    std::string lower;
    for (char c : face) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;  // a Chinese (or other non-Latin) name
        lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    for (const char* k : kChinese)
        if (lower == k) return true;
    return false;
}

// The family fontconfig picks for a pattern, and whether that font covers Chinese.
std::string MatchFamily(const std::string& family, bool chinese, bool* coversChinese) {
    FcPattern* pat = FcPatternCreate();
    // With no family in the pattern, the language and fontconfig's defaults alone decide the
    // match.
    if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (chinese) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Both substitutions must run before FcFontMatch, which expects a pattern already completed by
    // the configuration's rules and the defaults.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string name;
    if (coversChinese) *coversChinese = false;
    if (match) {
        FcChar8* s = nullptr;
        // The string belongs to the match, so it is copied before the match is destroyed below.
        if (FcPatternGetString(match, FC_FAMILY, 0, &s) == FcResultMatch && s) name = reinterpret_cast<const char*>(s);
        FcLangSet* langs = nullptr;
        // Only a different language counts as not covered; a font listed for the same language in
        // another territory still passes.
        if (coversChinese && FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs)
            *coversChinese = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return name;
}

std::mutex g_fontMutex;

// Worked out once, on first use. It must not lock g_fontMutex itself: ResolveFontFamily calls it
// while holding that mutex, which is not recursive. The fixed name is returned when even the best
// match does not cover Chinese.
const std::string& ChineseFallbackFamily() {
    static const std::string family = [] {
        bool covers = false;
        std::string f = MatchFamily("", true, &covers);
        return covers ? f : std::string("WenQuanYi Micro Hei");
    }();
    return family;
}

}  // namespace

std::string ResolveFontFamily(const std::string& face) {
    std::lock_guard<std::mutex> lock(g_fontMutex);
    // Entries are never dropped, so a face that was resolved once keeps its family even if fonts
    // are installed later.
    static std::map<std::string, std::string> cache;
    auto it = cache.find(face);
    if (it != cache.end()) return it->second;
    bool chinese = face.empty() || IsChineseFace(face);  // the system's default face is 宋体
    bool covers = false;
    std::string family = MatchFamily(face, chinese, &covers);
    // fontconfig returns its nearest font even when the face is missing, so for a Chinese face the
    // result is kept only if it covers Chinese. For other faces coverage is not asked for, since
    // FontFor appends the Chinese family anyway.
    if (family.empty() || (chinese && !covers)) family = ChineseFallbackFamily();
    cache.emplace(face, family);
    return family;
}

std::vector<std::string> InstalledFaceNames() {
    // The set both sorts the names and merges the many styles of a family into one entry.
    std::set<std::string> names;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fs = FcFontList(nullptr, pat, os);
    if (fs) {
        for (int i = 0; i < fs->nfont; ++i) {
            // Index 0 takes the first family name of a font; further names of the same font are
            // not listed.
            FcChar8* s = nullptr;
            if (FcPatternGetString(fs->fonts[i], FC_FAMILY, 0, &s) == FcResultMatch && s)
                names.insert(reinterpret_cast<const char*>(s));
        }
        FcFontSetDestroy(fs);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return {names.begin(), names.end()};
}

// ---- layout --------------------------------------------------------------------------------

namespace {

constexpr double kTwipsPerUnit = 15.0;  // 1440 twips per inch, 96 units per inch

struct LayoutUnref {
    void operator()(PangoLayout* p) const { if (p) g_object_unref(p); }
};
struct FontDescFree {
    void operator()(PangoFontDescription* p) const { if (p) pango_font_description_free(p); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutUnref>;
using FontDescPtr = std::unique_ptr<PangoFontDescription, FontDescFree>;

double UnitsOf(int twips) { return twips / kTwipsPerUnit; }

// The size is absolute, in Pango units rather than points, so the context's resolution does not
// scale it again. For example 240 twips at scale 2/3 give 16 * 2/3, about 10.67 units. The lower
// bound is one whole unit, so a zero or tiny height still gives a usable font.
FontDescPtr FontFor(const CharFormat& f, double scale, int maxSize) {
    FontDescPtr desc(pango_font_description_new());
    std::string families = ResolveFontFamily(f.szFaceName);
    const std::string& cjk = ChineseFallbackFamily();
    // Pango tries the listed families in order, so characters the first one lacks come from the
    // Chinese one.
    if (families != cjk) families += "," + cjk;
    pango_font_description_set_family(desc.get(), families.c_str());
    const double px = UnitsOf(f.yHeight) * scale;
    pango_font_description_set_absolute_size(desc.get(), ClampedInt(px * PANGO_SCALE, PANGO_SCALE, maxSize));
    pango_font_description_set_weight(desc.get(), (f.dwEffects & CFE_BOLD) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc.get(), (f.dwEffects & CFE_ITALIC) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
}

// The range is in bytes of the layout's UTF-8 text, with the end excluded. The list takes
// ownership of the attribute, so the caller must not free it.
void Insert(PangoAttrList* list, PangoAttribute* attr, guint start, guint end) {
    attr->start_index = start;
    attr->end_index = end;
    pango_attr_list_insert(list, attr);
}

// One laid-out paragraph. The bullet stays null when there is none, and it shares y with the text
// so that both start at the same top.
struct ParaBox {
    LayoutPtr layout;
    LayoutPtr bullet;  // the bullet sign of a bulleted paragraph
    double x = 0;      // left of the layout box, relative to the document's left
    double bulletX = 0;
    double y = 0;      // top, relative to the document's top
    double width = 0;  // logical extent
    double height = 0;
};

class DocLayout {
public:
    // 'stretch': how much the target the layout is drawn on magnifies it.
    DocLayout(const Document& doc, double width, const Gdiplus::Color& autoColor, double stretch = 1)
        : m_maxFontSize(stretch > 1 ? std::max(PANGO_SCALE, int(kMaxFontSize / stretch)) : kMaxFontSize) {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        m_context = pango_font_map_create_context(map);
        // Unhinted metrics: positions do not snap to device pixels, so the layout is the same on
        // every target and at every scale.
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(m_context, opts);
        cairo_font_options_destroy(opts);
        pango_cairo_context_set_resolution(m_context, 96.0);

        double y = 0;
        for (const Paragraph& p : doc.Paragraphs()) {
            ParaBox box = LayoutParagraph(p, width, autoColor);
            box.y = y;
            // Each paragraph begins exactly where the one before ends; a document without
            // paragraphs measures 0 by 0.
            y += box.height;
            m_width = std::max(m_width, box.x + box.width);
            m_boxes.push_back(std::move(box));
        }
        m_height = y;
    }
    // The layouts in m_boxes are destroyed after this body runs. That order works because each
    // layout holds its own reference to the context.
    ~DocLayout() { g_object_unref(m_context); }
    // The context is a raw owned reference, so a copy would release it twice.
    DocLayout(const DocLayout&) = delete;
    DocLayout& operator=(const DocLayout&) = delete;

    double Width() const { return m_width; }
    double Height() const { return m_height; }

    void Draw(cairo_t* cr, double left, double top, const Gdiplus::Color& autoColor) const {
        cairo_save(cr);
        // This source colour applies to text without a foreground attribute, which is how runs
        // with the automatic colour get theirs at draw time.
        cairo_set_source_rgba(cr, autoColor.GetR() / 255.0, autoColor.GetG() / 255.0, autoColor.GetB() / 255.0,
                              autoColor.GetA() / 255.0);
        for (const ParaBox& b : m_boxes) {
            if (b.bullet) {
                cairo_move_to(cr, left + b.bulletX, top + b.y);
                pango_cairo_show_layout(cr, b.bullet.get());
            }
            cairo_move_to(cr, left + b.x, top + b.y);
            pango_cairo_show_layout(cr, b.layout.get());
        }
        cairo_restore(cr);
    }

private:
    // Builds the text and attributes first, then the indents, wrap width and alignment, and reads
    // the extents last because all of those change them.
    ParaBox LayoutParagraph(const Paragraph& p, double width, const Gdiplus::Color& autoColor) {
        ParaBox box;
        box.layout.reset(pango_layout_new(m_context));
        PangoLayout* layout = box.layout.get();
        // Keeps the base direction from being guessed from the text, which would otherwise swap
        // left and right alignment for right-to-left paragraphs.
        pango_layout_set_auto_dir(layout, FALSE);

        // Text and attributes, run by run.
        std::string text;
        PangoAttrList* attrs = pango_attr_list_new();
        for (const TextRun& r : p.runs) {
            // Offsets are taken in the rebuilt text, not in r.text, because recoding changes
            // lengths: '\v' is one byte and U+2028 is three.
            auto start = static_cast<guint>(text.size());
            for (size_t i = 0; i < r.text.size();) {
                uint32_t cp = DecodeUtf8(r.text, i);
                AppendUtf8(text, cp == '\v' ? 0x2028 : cp);  // a line break inside the paragraph
            }
            auto end = static_cast<guint>(text.size());
            const CharFormat& f = r.format;
            bool offset = (f.dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT)) != 0;
            FontDescPtr desc = FontFor(f, offset ? 2.0 / 3.0 : 1.0, m_maxFontSize);
            Insert(attrs, pango_attr_font_desc_new(desc.get()), start, end);
            if (f.dwEffects & CFE_UNDERLINE) Insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
            if (f.dwEffects & CFE_STRIKEOUT) Insert(attrs, pango_attr_strikethrough_new(TRUE), start, end);
            if (offset) {
                double size = UnitsOf(f.yHeight);
                // At 240 twips the size is 16 units, so superscript rises by 5.33 and subscript
                // sinks by 2.67. Superscript wins when both bits are set.
                double rise = (f.dwEffects & CFE_SUPERSCRIPT) ? size / 3.0 : -size / 6.0;
                Insert(attrs, pango_attr_rise_new(ClampedInt(rise * PANGO_SCALE)), start, end);
            }
            if (!(f.dwEffects & CFE_AUTOCOLOR)) {
                uint32_t c = f.crTextColor;
                // Widens 8 bits to 16 so that the full range is reached: 255 * 257 = 65535. Red is
                // in the low byte of crTextColor.
                auto channel = [](uint32_t v) { return static_cast<guint16>(v * 257); };
                Insert(attrs, pango_attr_foreground_new(channel(c & 0xFF), channel((c >> 8) & 0xFF), channel((c >> 16) & 0xFF)),
                       start, end);
            }
        }
        (void)autoColor;
        FontDescPtr markFont = FontFor(p.markFormat, 1, m_maxFontSize);
        pango_layout_set_font_description(layout, markFont.get());  // the height of an empty paragraph
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        pango_layout_set_attributes(layout, attrs);
        // The layout holds its own reference by now, so only the local one is given up.
        pango_attr_list_unref(attrs);

        // Indents: the first line starts at the start indent, the others at start + offset.
        const ParaFormat& pf = p.format;
        double first = UnitsOf(pf.dxStartIndent), others = UnitsOf(pf.dxStartIndent + pf.dxOffset);
        if (pf.wNumbering == PFN_BULLET) {
            box.bullet.reset(pango_layout_new(m_context));
            const CharFormat& bf = p.runs.empty() ? p.markFormat : p.runs.front().format;
            FontDescPtr bfont = FontFor(bf, 1, m_maxFontSize);
            pango_layout_set_font_description(box.bullet.get(), bfont.get());
            pango_layout_set_text(box.bullet.get(), "\xE2\x80\xA2", -1);  // •
            PangoRectangle logical;
            pango_layout_get_extents(box.bullet.get(), nullptr, &logical);
            double sign = logical.width / double(PANGO_SCALE);
            box.bulletX = std::max(0.0, first);
            // The text starts at least two sign widths after the bullet's left edge: with a sign 6
            // wide at 0 and others at 24 the result is 24, with others at 5 it is 12.
            double textX = std::max(others, box.bulletX + sign * 2.0);
            // Equal values make the Pango indent zero, so wrapped lines align with the first one
            // beside the bullet.
            first = others = textX;
        }
        // The box starts at the leftmost of the two indents. With a start indent of 360 twips and
        // an offset of 360, first is 24 and others 48, so x is 24 and the indent -24, which Pango
        // takes as a hanging indent.
        box.x = std::max(0.0, std::min(first, others));
        pango_layout_set_indent(layout, ClampedInt((first - others) * PANGO_SCALE));
        if (width > 0) {
            double avail = width - box.x - UnitsOf(pf.dxRightIndent);
            // The lower bound matters when the indents use up the whole width: Pango reads a
            // negative width as no wrapping at all.
            pango_layout_set_width(layout, ClampedInt(avail * PANGO_SCALE, PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        }
        switch (pf.wAlignment) {
        case PFA_CENTER: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
        case PFA_RIGHT: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
        case PFA_JUSTIFY: pango_layout_set_justify(layout, TRUE); break;
        default: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
        }

        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        // Adding logical.x gives the right edge measured from the box's left. Right-aligned text
        // 50 wide in a box of 200 has x = 150 and so counts as 200.
        box.width = (double(logical.x) + logical.width) / PANGO_SCALE;
        box.height = logical.height / double(PANGO_SCALE);
        return box;
    }

    // Font size cap in Pango units, divided by the magnification: at a stretch of 2 a font may
    // reach 32767.5 units, which is 65535 pixels on the target.
    int m_maxFontSize;
    PangoContext* m_context = nullptr;
    std::vector<ParaBox> m_boxes;
    double m_width = 0;
    double m_height = 0;
};

}  // namespace

Gdiplus::SizeF MeasureDocument(const Document& doc, Gdiplus::REAL width) {
    // The colour has no influence on the size; the constructor just needs one.
    DocLayout layout(doc, width, Gdiplus::Color(Gdiplus::Color::Black));
    return {static_cast<Gdiplus::REAL>(layout.Width()), static_cast<Gdiplus::REAL>(layout.Height())};
}

Gdiplus::Status DrawDocument(Gdiplus::Graphics& g, const Document& doc, const Gdiplus::RectF& rect,
                             const RenderOptions& options) {
    cairo_t* cr = g.GetCairo();
    if (!cr) return Gdiplus::InvalidParameter;
    // The longer of the unit vectors as the target's matrix maps them.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Lengths rather than plain xx and yy, so rotation does not hide the scale: a quarter turn at
    // double size has xx = 0 and yx = 2, and still gives 2.
    const double stretch = std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
    DocLayout layout(doc, rect.Width, options.autoColor, std::isfinite(stretch) ? stretch : 1);
    layout.Draw(cr, rect.X, rect.Y, options.autoColor);
    // A cairo context keeps its first error, so one raised before this call is reported here too.
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS ? Gdiplus::Ok : Gdiplus::GenericError;
}

}  // namespace RichText
