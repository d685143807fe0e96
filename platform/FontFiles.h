#pragma once
// The installed fonts as fontconfig knows them: each face name with the file that holds it.
#include <string>
#include <vector>

namespace FontFiles {

enum Format { FormatOther = 0, FormatTrueType = 1, FormatCff = 2, FormatBitmap = 3 };

struct Face {
    std::string name;  // a family name of the font (UTF-8); a font with names in several languages gives one face each
    std::string file;  // path of the font file
    Format format = FormatOther;
};

// One entry per face name, sorted by name; the file is that of the face's regular style where it has one.
std::vector<Face> InstalledFaces();

}  // namespace FontFiles
