/*
 * Finds a font with fontconfig, reads its glyphs with FreeType and appends their outlines to GDI+
 * paths; HarfBuzz supplies pair kerning. Create turns a request into a matched face and an em
 * size, and the object it returns serves the other calls. GetGlyph picks a face for the character,
 * loads the glyph in font units and lets FreeType walk the outline through the callbacks, which
 * scale each point to pixels. The fallback list, the fallback faces and the shaper are made on
 * first need and kept in Impl without a lock, so one object serves one thread at a time.
 */
#include "platform/GlyphOutline.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <harfbuzz/hb-ft.h>
#include <harfbuzz/hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/RichTextRender.h"
#include "platform/TextCodec.h"

namespace GlyphOutline {

namespace {

// The em used for a request whose height is 0.
constexpr float kDefaultEm = 16.0f;
// The largest em, in pixels: the largest font size the text layouts hand to the font engine.
constexpr double kLargestEm = RichText::kMaxFontSize / 1024.0;
// The stroke added by a made-up bold, in parts of the em.
constexpr double kEmboldenPerEm = 1.0 / 24.0;

struct OpenFace {
    FT_Face face = nullptr;
    bool synthBold = false;  // fontconfig asks for a made-up bold (no bold face installed)
    bool hasMatrix = false;  // ... or for a slant (no italic face installed)
    // 16.16 fixed point: 0x10000 is 1.0, so this is the identity.
    FT_Matrix matrix{0x10000, 0, 0, 0x10000};
};

// Copies the first value of the property, because the pointer fontconfig returns belongs to the
// pattern and dies with it. Empty when the property is absent.
std::string StringOf(FcPattern* p, const char* object) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, 0, &s) == FcResultMatch && s) return reinterpret_cast<const char*>(s);
    return {};
}

// A failed lookup leaves v untouched, so the fallback comes back.
int IntOf(FcPattern* p, const char* object, int fallback) {
    int v = fallback;
    FcPatternGetInteger(p, object, 0, &v);
    return v;
}

// What the outline walk needs: the path, the scale from font units to pixels and the y sign.
struct Walk {
    Gdiplus::GraphicsPath* path;
    double scale;
    double ySign;
    // True once a contour has begun: MoveTo then closes it before the next one, and GetGlyph
    // closes the last.
    bool open = false;
    // The pen position, already in pixels. FreeType passes only the points ahead, while AddLine
    // and AddBezier also want the start.
    Gdiplus::PointF current;
    // With 2048 units per em and a 16 pixel em the scale is 0.0078125, so (1024, 1536) becomes (8,
    // 12), or (8, -12) when flipped.
    Gdiplus::PointF Map(const FT_Vector* v) const {
        return {static_cast<Gdiplus::REAL>(v->x * scale), static_cast<Gdiplus::REAL>(v->y * scale * ySign)};
    }
};

// FreeType calls this at the start of each contour and has no callback for its end, so the
// previous contour is closed here. In all four callbacks a nonzero result stops the walk.
int MoveTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<Walk*>(user);
    if (w->open && w->path->CloseFigure() != Gdiplus::Ok) return 1;
    if (w->path->StartFigure() != Gdiplus::Ok) return 1;
    w->open = true;
    w->current = w->Map(to);
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<Walk*>(user);
    Gdiplus::PointF q = w->Map(to);
    if (w->path->AddLine(w->current, q) != Gdiplus::Ok) return 1;
    w->current = q;
    return 0;
}

// Raises the quadratic curve to an equal cubic. From (0, 0) with control (3, 6) to (6, 0), the
// cubic controls are (2, 4) and (4, 4).
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<Walk*>(user);
    Gdiplus::PointF p = w->current, b = w->Map(control), e = w->Map(to);
    Gdiplus::PointF c1(p.X + (b.X - p.X) * 2.0f / 3.0f, p.Y + (b.Y - p.Y) * 2.0f / 3.0f);
    Gdiplus::PointF c2(b.X + (e.X - b.X) / 3.0f, b.Y + (e.Y - b.Y) / 3.0f);
    if (w->path->AddBezier(p, c1, c2, e) != Gdiplus::Ok) return 1;
    w->current = e;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<Walk*>(user);
    Gdiplus::PointF e = w->Map(to);
    if (w->path->AddBezier(w->current, w->Map(c1), w->Map(c2), e) != Gdiplus::Ok) return 1;
    w->current = e;
    return 0;
}

}  // namespace

struct OutlineFont::Impl {
    FT_Library library = nullptr;
    OpenFace primary;
    // The resolved request name at first, then the name of the matched font if it reports one.
    std::string family;
    float em = kDefaultEm;
    FcPattern* pattern = nullptr;   // the request, for finding fonts that have a missing character
    FcFontSet* fallbacks = nullptr;  // sorted lazily
    // Keyed by file and face index, since one file can hold several faces. A null face records a
    // file that failed to open, so it is not tried again.
    std::map<std::pair<std::string, int>, FT_Face> fallbackFaces;
    hb_font_t* shaper = nullptr;  // for kerning, made lazily

    // The order matters: the shaper holds a reference to the primary face, and FT_Done_FreeType
    // frees every face still open, so faces go before the library. Null members are skipped, which
    // lets Create give up at any step and leave the cleanup to this destructor.
    ~Impl() {
        if (shaper) hb_font_destroy(shaper);
        for (auto& f : fallbackFaces)
            if (f.second) FT_Done_Face(f.second);
        if (primary.face) FT_Done_Face(primary.face);
        if (library) FT_Done_FreeType(library);
        if (fallbacks) FcFontSetDestroy(fallbacks);
        if (pattern) FcPatternDestroy(pattern);
    }

    // Pixels per font unit. It is worked out per face because a fallback font may have other units
    // per em, yet must be drawn at the same em. 1000 stands in for a face that reports 0.
    double ScaleOf(FT_Face face) const { return em / static_cast<double>(face->units_per_EM ? face->units_per_EM : 1000); }

    // A face that has the character: the primary one, else the first installed font that has it.
    FT_Face FaceFor(char32_t ch, FT_UInt* index) {
        *index = FT_Get_Char_Index(primary.face, ch);
        // Glyph index 0 means that the face lacks the character.
        if (*index) return primary.face;
        if (!fallbacks) {
            FcResult result = FcResultNoMatch;
            // The fonts come in order of closeness to the request. FcFalse keeps the list
            // untrimmed, so fonts adding no new coverage stay in it as well.
            fallbacks = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
            if (!fallbacks) return nullptr;
        }
        // The character set in the pattern is checked first, so only files said to have the
        // character are opened.
        for (int i = 0; i < fallbacks->nfont; ++i) {
            FcCharSet* cs = nullptr;
            if (FcPatternGetCharSet(fallbacks->fonts[i], FC_CHARSET, 0, &cs) != FcResultMatch || !cs ||
                !FcCharSetHasChar(cs, ch))
                continue;
            auto key = std::make_pair(StringOf(fallbacks->fonts[i], FC_FILE), IntOf(fallbacks->fonts[i], FC_INDEX, 0));
            if (key.first.empty()) continue;
            auto it = fallbackFaces.find(key);
            if (it == fallbackFaces.end()) {
                FT_Face face = nullptr;
                if (FT_New_Face(library, key.first.c_str(), key.second, &face) != 0) face = nullptr;
                it = fallbackFaces.emplace(key, face).first;
            }
            if (!it->second) continue;
            *index = FT_Get_Char_Index(it->second, ch);
            // The face's own character map has the last word; on 0 the search goes on to the next
            // font.
            if (*index) return it->second;
        }
        return nullptr;
    }

    // The advance of glyph 0 in the primary face, or half the em (8 pixels at an em of 16) if that
    // glyph cannot be loaded or has no width.
    float MissingAdvance() {
        if (FT_Load_Glyph(primary.face, 0, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
            primary.face->glyph->metrics.horiAdvance > 0)
            return std::round(primary.face->glyph->metrics.horiAdvance * ScaleOf(primary.face));
        return std::round(em / 2);
    }
};

OutlineFont::OutlineFont(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
OutlineFont::~OutlineFont() = default;

std::unique_ptr<OutlineFont> OutlineFont::Create(const FontRequest& request) {
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        // Keeps the destructor from closing a library that never started.
        impl->library = nullptr;
        return nullptr;
    }
    std::string face = request.face;
    // A name that is not valid UTF-8 is taken as GBK, and must be converted before the family
    // lookup.
    if (!TextCodec::IsValidUtf8(face)) face = TextCodec::GbkToUtf8(face);
    impl->family = RichText::ResolveFontFamily(face);

    FcPattern* pat = FcPatternCreate();
    impl->pattern = pat;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(impl->family.c_str()));
    // Fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200. A weight of 0 or
    // less counts as 400.
    FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(request.weight > 0 ? request.weight : 400));
    FcPatternAddInteger(pat, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Both substitutions must run before FcFontMatch. They change the pattern in place, so the
    // later FcFontSort works from the same completed request.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (!match) return nullptr;
    std::string file = StringOf(match, FC_FILE);
    int index = IntOf(match, FC_INDEX, 0);
    FcBool embolden = FcFalse;
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
    FcMatrix* fm = nullptr;
    // The matrix belongs to the match, so it is copied before the match is destroyed. A slant with
    // xy = 0.2 becomes 13107 in 16.16 and moves each point right by a fifth of its height.
    if (FcPatternGetMatrix(match, FC_MATRIX, 0, &fm) == FcResultMatch && fm &&
        (fm->xx != 1 || fm->xy != 0 || fm->yx != 0 || fm->yy != 1)) {
        impl->primary.hasMatrix = true;
        impl->primary.matrix = FT_Matrix{static_cast<FT_Fixed>(fm->xx * 0x10000), static_cast<FT_Fixed>(fm->xy * 0x10000),
                                         static_cast<FT_Fixed>(fm->yx * 0x10000), static_cast<FT_Fixed>(fm->yy * 0x10000)};
    }
    std::string matchedFamily = StringOf(match, FC_FAMILY);
    FcPatternDestroy(match);
    if (file.empty() || FT_New_Face(impl->library, file.c_str(), index, &impl->primary.face) != 0) {
        impl->primary.face = nullptr;
        return nullptr;
    }
    if (!matchedFamily.empty()) impl->family = matchedFamily;
    impl->primary.synthBold = embolden == FcTrue;

    FT_Face f = impl->primary.face;
    // Heights come from drawing files and may be any int: worked out in double, the em kept within
    // the largest the text layouts draw.
    double em = kDefaultEm;
    // A negative height is the em itself: -20 gives 20 pixels. Negating as a double also works for
    // the lowest int.
    if (request.height < 0) {
        em = -static_cast<double>(request.height);
    } else if (request.height > 0) {
        // A positive height covers the whole cell, so the em is its share of it. The descender is
        // negative, hence the subtraction; the OS/2 Windows metrics replace this sum when they are
        // positive. With 1854 + 434 = 2288 units of cell and 2048 per em, a height of 20 gives an
        // em of 17.9.
        double cell = f->ascender - f->descender;
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2)); os2 && os2->usWinAscent + os2->usWinDescent > 0)
            cell = os2->usWinAscent + os2->usWinDescent;
        if (cell <= 0) cell = f->units_per_EM;
        em = static_cast<double>(request.height) * f->units_per_EM / cell;
    }
    impl->em = static_cast<float>(std::min(em, kLargestEm));
    return std::unique_ptr<OutlineFont>(new OutlineFont(std::move(impl)));
}

void OutlineFont::GetGlyph(char32_t ch, bool flipY, Gdiplus::GraphicsPath& out, Gdiplus::PointF& advance) {
    Impl& m = *m_impl;
    advance = Gdiplus::PointF(0, 0);
    FT_UInt index = 0;
    FT_Face face = m.FaceFor(ch, &index);
    if (!face) {
        advance.X = m.MissingAdvance();
        return;
    }
    // Unscaled loading gives the outline and metrics in font units, so no pixel size has to be set
    // on the face.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        advance.X = m.MissingAdvance();
        return;
    }
    FT_GlyphSlot slot = face->glyph;
    const double scale = m.ScaleOf(face);
    double adv = slot->metrics.horiAdvance;
    // A glyph in another format adds nothing to the path but still advances the pen.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline* outline = &slot->outline;
        // The slant and the bold were asked for with the primary match, so fallback faces go
        // without them. Both alter the outline in the glyph slot, which the next load refills, so
        // they do not build up.
        if (face == m.primary.face && m.primary.hasMatrix) FT_Outline_Transform(outline, &m.primary.matrix);
        if (face == m.primary.face && m.primary.synthBold) {
            // In font units: 2048 / 24 gives 85, about 0.66 pixels at an em of 16. The advance
            // grows by the same amount to make room for the wider shape.
            auto strength = static_cast<FT_Pos>(face->units_per_EM * kEmboldenPerEm);
            FT_Outline_EmboldenXY(outline, strength, strength);
            adv += strength;
        }
        FT_Outline_Funcs funcs{};
        funcs.move_to = MoveTo;
        funcs.line_to = LineTo;
        funcs.conic_to = ConicTo;
        funcs.cubic_to = CubicTo;
        Walk walk{&out, scale, flipY ? -1.0 : 1.0, false, {}};
        // A failed path operation leaves the rest of the outline out.
        FT_Outline_Decompose(outline, &funcs, &walk);
        // No further MoveTo closes the last contour. A glyph without contours, such as a space,
        // never sets open.
        if (walk.open) out.CloseFigure();
    }
    advance.X = static_cast<Gdiplus::REAL>(std::round(adv * scale));
}

// Shapes the two characters together and takes the change in the first one's advance as the
// kerning.
float OutlineFont::GetKerning(char32_t first, char32_t second) {
    Impl& m = *m_impl;
    FT_Face face = m.primary.face;
    FT_UInt a = FT_Get_Char_Index(face, first), b = FT_Get_Char_Index(face, second);
    // Only the primary face is asked, so a character that would come from a fallback font gives 0.
    if (!a || !b) return 0;
    if (!m.shaper) {
        hb_face_t* hbFace = hb_ft_face_create_referenced(face);
        m.shaper = hb_font_create(hbFace);
        // The font keeps its own reference to the face, so the local one can go.
        hb_face_destroy(hbFace);
        // One shaper unit per font unit, so ScaleOf turns the result into pixels.
        hb_font_set_scale(m.shaper, face->units_per_EM, face->units_per_EM);
    }
    hb_buffer_t* buf = hb_buffer_create();
    const uint32_t cps[2] = {first, second};
    hb_buffer_add_utf32(buf, cps, 2, 0, 2);
    hb_buffer_guess_segment_properties(buf);
    float kern = 0;
    if (hb_buffer_get_direction(buf) == HB_DIRECTION_LTR) {
        hb_shape(m.shaper, buf, nullptr, 0);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, nullptr);
        // After shaping, codepoint holds a glyph index. A ligature or a substituted glyph fails
        // this test and leaves the kerning at 0, because its advance cannot be compared with the
        // plain one. With 2048 units and an em of 16, an advance of 1180 against 1366 is -186
        // units, or -1.45 pixels, rounded to -1.
        if (n == 2 && info[0].codepoint == a && info[1].codepoint == b) {
            hb_position_t plain = hb_font_get_glyph_h_advance(m.shaper, a);
            kern = static_cast<float>(std::round((pos[0].x_advance - plain) * m.ScaleOf(face)));
        }
    }
    hb_buffer_destroy(buf);
    return kern;
}

float OutlineFont::EmPixels() const { return m_impl->em; }
std::string OutlineFont::FamilyName() const { return m_impl->family; }

}  // namespace GlyphOutline
