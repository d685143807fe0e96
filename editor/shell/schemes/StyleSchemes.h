#pragma once
// The style schemes: attribute presets without names, kept in five lists by kind (brush fills,
// texture fills, custom gradient fills, lines, shadows), and the scheme file "Scheme.style" in the
// data folder's "StyleScheme" folder. A scheme's only identity is its place in its list.
//
// The file is one archive: the tag "STYLE_SCHEME_KORVO" in the archive's string form, then for each
// list in the order above an int32 count and that many records in their archive form. Nothing
// follows the last shadow record.
//
// A file that exists but cannot be read (another tag, a damaged record, a read error) is never
// written over: the lists stay as read so far, the store remembers the failure and refuses to save,
// so the user's file survives the run untouched. Saving writes beside the file and renames it into
// place, creating the folder when it is missing.
#include <cstdint>
#include <string>
#include <vector>

#include "attributes/records/AttributeRecords.h"

class CCanvas;

enum SchemeKind : int { kSchemeBrush = 0, kSchemeTexture, kSchemeCustom, kSchemeLine, kSchemeShadow, kSchemeKindCount };

class StyleSchemeLists {
public:
    static constexpr const char* kTag = "STYLE_SCHEME_KORVO";
    static constexpr const char* kFileName = "Scheme.style";

    // The kind chooser's texts, item index = kind.
    static const char* KindText(int kind);

    std::vector<BrushStruct> m_arrBrush;
    std::vector<TextureStruct> m_arrTexture;
    std::vector<CustomStruct> m_arrCustom;
    std::vector<LineStruct> m_arrLine;
    std::vector<ShadowStruct> m_arrShadow;

    // Elements in the list of a kind (0 for another kind).
    int Count(int kind) const;
    // False without change for a kind outside 0..4 or an index outside the list; otherwise the
    // element goes (later ones move up).
    bool RemoveScheme(int kind, int index);

    // The file's bytes.
    std::vector<uint8_t> Store() const;
    // Reads the file's bytes into empty lists. False for another tag (nothing read) or a damaged
    // record (the records before it kept); a negative count reads as no records.
    bool Load(const std::vector<uint8_t>& bytes);

    // Applies element 'index' of the kind's list to the layer's selection as one undo step
    // "属性调整" (brush, texture and custom also switch the figure's fill source). False, nothing
    // changed, without a selection, for an index outside the list, or when the scheme (a shadow
    // offset, a line width far too large) would leave a figure beyond the drawing's reach, which
    // sets 'beyondReach': saved, the drawing would not open again.
    bool ApplyScheme(CCanvas& layer, int kind, int index, bool* beyondReach = nullptr) const;
    // Makes element 'index' the layer's own record of that kind, the style of new figures (brush,
    // texture and custom also set the layer's fill source); no undo step, existing figures unchanged.
    // False, nothing changed, for an index outside the list, or, setting 'beyondReach', for a record
    // beyond the drawing's reach (the layer's records are stored with it).
    bool SetDefaultScheme(CCanvas& layer, int kind, int index, bool* beyondReach = nullptr) const;
};

// The lists with their file.
class StyleSchemeFile : public StyleSchemeLists {
public:
    enum class LoadResult { Missing, Loaded, Damaged };
    // The messages shown for a file that cannot be read or written.
    static constexpr const char* kMsgDamaged = "配色方案文件无法读取，本次运行中对方案的修改不会保存到该文件。";
    static constexpr const char* kMsgSaveFailed = "无法保存配色方案文件。";

    // The file in the data folder.
    static std::string DefaultPath();

    explicit StyleSchemeFile(std::string path = DefaultPath()) : m_path(std::move(path)) {}
    const std::string& Path() const { return m_path; }

    // Reads the file into the lists (emptied first). A missing file gives empty lists.
    LoadResult LoadFile();
    // Writes the lists in place of the file (folder created when missing). False when the file was
    // damaged at load (left alone) or cannot be written (the old file as it was).
    bool SaveFile();
    bool IsLoadFailed() const { return m_bLoadFailed; }

private:
    std::string m_path;
    bool m_bLoadFailed = false;
};
