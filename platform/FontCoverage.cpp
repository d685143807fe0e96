/*
 * Answers questions about one font family by listing its scalable fonts through fontconfig and
 * testing them until one passes. The public functions differ only in the property they request and
 * the test they hand to AnyFont, which creates and frees the fontconfig objects.
 */
#include "platform/FontCoverage.h"

#include <fontconfig/fontconfig.h>

namespace FontCoverage {
namespace {

// Calls 'test' for each installed scalable font of the family until it answers true.
template <class Test>
bool AnyFont(const std::string& family, const char* object, Test test) {
    // An empty name or a failed fontconfig start counts as no font found.
    if (family.empty() || !FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Listed patterns carry only the properties named here, so 'test' can read just the family and
    // 'object'.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, object, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    bool found = false;
    if (fonts) {
        for (int i = 0; i < fonts->nfont && !found; ++i) found = test(fonts->fonts[i]);
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

bool IsInstalled(const std::string& family) {
    return AnyFont(family, FC_FAMILY, [](FcPattern*) { return true; });
}

bool HasCharacter(const std::string& family, char32_t ch) {
    return AnyFont(family, FC_CHARSET, [ch](FcPattern* font) {
        // The pattern keeps ownership of the set, so it is not freed here.
        FcCharSet* charset = nullptr;
        return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch && charset &&
               FcCharSetHasChar(charset, ch);
    });
}

bool SupportsLanguage(const std::string& family, const std::string& language) {
    return AnyFont(family, FC_LANG, [&language](FcPattern* font) {
        FcLangSet* langs = nullptr;
        // The same language with another territory counts too.
        return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch && langs &&
               FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(language.c_str())) != FcLangDifferentLang;
    });
}

}  // namespace FontCoverage
