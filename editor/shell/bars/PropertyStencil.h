#pragma once
// Property descriptions: which rows the object property bar shows for a kind of figure, in which order,
// with which item kind, enabled state and description. Each ".stencil" file of the description folder
// (LZARI-coded GBK text) describes one set (`Stencil`): a name, an id that object kinds map to, an
// optional base file whose rows come first, and one row record per line.
#include <memory>
#include <string>
#include <vector>

// One row of a property set, read from one record line "name kind enabled text description level".
struct StencilPropertyRecord {
    std::string m_strName;         // property name: row label and the name the object is asked by
    int m_nKind = 0;               // 0 category, 1 boolean, 2 float, 3 integer, 4 text, 5 colour, 6 options, 7 image file
    int m_bEnabled = 0;            // 0: greyed
    std::string m_strText;         // kept with the row, not shown
    std::string m_strDescription;  // shown in the description area
    int m_nLevel = 0;              // 0 top level; otherwise below the last category (1 also merges)

    bool operator==(const StencilPropertyRecord&) const = default;
};

class Stencil {
public:
    std::string m_strName;
    std::vector<StencilPropertyRecord> m_listProperty;
    int m_nID = 0;

    // Base files are followed at most this deep.
    static constexpr int kMaxBaseDepth = 8;

    // Reads one decoded description (UTF-8 text) into this set: header, base chain, records. Base
    // files are looked up in 'folder' and decoded there; a base file already in the chain, one past the
    // depth limit or one that cannot be read or decoded adds no rows and a line to 'messages'.
    void LoadText(const std::string& text, const std::string& folder, std::vector<std::string>& messages);
    // Reads the coded file 'path' into this set. False (and a line in 'messages') when the file cannot
    // be read or decoded.
    bool LoadFile(const std::string& path, std::vector<std::string>& messages);

    // Merges one row: a level-1 row replaces the same-named level-1 row within the last category
    // (the trailing rows at level 1 or deeper); any other row is appended.
    void MergeProperty(const StencilPropertyRecord& record);

private:
    void Load(const std::string& text, const std::string& folder, std::vector<std::string>& chain,
              std::vector<std::string>& messages);
    bool LoadCoded(const std::string& path, const std::string& folder, std::vector<std::string>& chain,
                   std::vector<std::string>& messages);
};

using StencilList = std::vector<std::unique_ptr<Stencil>>;

// Decodes a coded description file into UTF-8 text; false and a line in 'messages' on failure.
bool DecodeStencilFile(const std::string& path, std::string& text, std::vector<std::string>& messages);

// Loads every file of 'folder' whose name ends in ".stencil" (exactly), in name order. A file that
// cannot be read or decoded is skipped with a line in 'messages'.
StencilList LoadStencilFiles(const std::string& folder, std::vector<std::string>& messages);

// The first set with 'id'; else the first set; null for an empty list.
Stencil* FindStencilById(const StencilList& list, int id);

// The property-set id for an object kind.
int StencilIdForKind(int objectKind);

// Writes the editor's own descriptions, coded, into 'folder' where a file of that name is missing or
// is an older version of ours (its "Version N" line names a lower number). Returns the number of files
// written.
int InstallStencilFiles(const std::string& folder);
// The number of a description text's "Version N" line; -1 without one.
int StencilTextVersion(const std::string& text);

// The editor's own descriptions: file name and UTF-8 text.
struct BuiltinStencil {
    const char* fileName;
    const char* text;
};
const std::vector<BuiltinStencil>& BuiltinStencils();
