/*
 * Builds a name-sorted list of the installed faces with one file each. Every listed font that has
 * a file is ranked by its distance from upright regular and entered under each of its family
 * names, where the lowest rank wins. Strings are copied out of the patterns, so the result
 * outlives the fontconfig objects.
 */
#include "platform/FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace FontFiles {

namespace {

// A missing property or an index past the last value gives "", which InstalledFaces takes as no
// file or the end of the names.
std::string GetString(FcPattern* p, const char* object, int index = 0) {
    FcChar8* s = nullptr;
    return FcPatternGetString(p, object, index, &s) == FcResultMatch && s ? reinterpret_cast<const char*>(s) : "";
}

Format FormatOf(FcPattern* p) {
    FcBool scalable = FcFalse;
    FcPatternGetBool(p, FC_SCALABLE, 0, &scalable);
    // Tested before the format name, so a font without outlines is FormatBitmap whatever its
    // format says.
    if (!scalable) return FormatBitmap;
    const std::string format = GetString(p, FC_FONTFORMAT);
    if (format == "TrueType") return FormatTrueType;
    if (format == "CFF") return FormatCff;
    return FormatOther;
}

// Regular styles come first when a face has several files.
int StyleRank(FcPattern* p) {
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(p, FC_SLANT, 0, &slant);
    // The 1000 outweighs weight differences: upright bold ranks 200 - 80 = 120 and beats regular
    // italic at 1000.
    return std::abs(weight - FC_WEIGHT_REGULAR) + (slant != FC_SLANT_ROMAN ? 1000 : 0);
}

}  // namespace

std::vector<Face> InstalledFaces() {
    std::map<std::string, std::pair<int, Face>> faces;
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_SCALABLE, FC_FONTFORMAT, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* fs = FcFontList(nullptr, pat, os);
    if (fs) {
        for (int i = 0; i < fs->nfont; ++i) {
            FcPattern* p = fs->fonts[i];
            const std::string file = GetString(p, FC_FILE);
            if (file.empty()) continue;
            const int rank = StyleRank(p);
            for (int n = 0;; ++n) {
                const std::string name = GetString(p, FC_FAMILY, n);
                if (name.empty()) break;
                auto it = faces.find(name);
                // On equal rank the font listed first stays.
                if (it == faces.end() || rank < it->second.first)
                    faces[name] = {rank, Face{name, file, FormatOf(p)}};
            }
        }
        FcFontSetDestroy(fs);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    std::vector<Face> out;
    out.reserve(faces.size());
    for (auto& [name, entry] : faces) out.push_back(std::move(entry.second));
    return out;
}

}  // namespace FontFiles
