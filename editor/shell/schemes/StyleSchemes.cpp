/*
 * Keeps five lists of style records in step with one archive, and copies a chosen record onto a
 * layer. Storing and loading walk the lists in the same fixed order, because the archive has no
 * markers between them. The file layer empties the lists before it reads and remembers a failed
 * read, and that flag alone decides whether a later save may replace the file. Applying goes
 * through the selection edit, while setting a default writes straight into the layer.
 */
#include "editor/shell/schemes/StyleSchemes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/GeometryLimits.h"
#include "editor/view/ObjectPropertyEdit.h"
#include "platform/Archive.h"
#include "platform/DataPaths.h"

namespace {

// The count goes first because nothing else tells the reader where a list ends. Serialize serves
// both directions and is not const, hence the cast.
template <class Record> void StoreList(CArchive& ar, const std::vector<Record>& list) {
    ar << int32_t(list.size());
    for (const Record& record : list) const_cast<Record&>(record).Serialize(ar);
}

// Appends to whatever the list already holds, so the caller empties it first.
template <class Record> void LoadList(CArchive& ar, std::vector<Record>& list) {
    int32_t count = 0;
    ar >> count;
    for (int32_t i = 0; i < count; ++i) {
        Record record;
        record.Serialize(ar);
        // A record joins the list only after it was read whole; if Serialize throws, the half-read
        // one is dropped.
        list.push_back(record);
    }
}

template <class Record> bool InRange(const std::vector<Record>& list, int index) {
    return index >= 0 && size_t(index) < list.size();
}

}  // namespace

const char* StyleSchemeLists::KindText(int kind) {
    static const char* const texts[] = {"画刷填充", "纹理填充", "自定义填充", "线条", "阴影"};
    return kind >= 0 && kind < kSchemeKindCount ? texts[kind] : "";
}

// Returns 0 for an unknown kind, which makes every index fail the range check in ApplyScheme and
// SetDefaultScheme.
int StyleSchemeLists::Count(int kind) const {
    switch (kind) {
    case kSchemeBrush: return int(m_arrBrush.size());
    case kSchemeTexture: return int(m_arrTexture.size());
    case kSchemeCustom: return int(m_arrCustom.size());
    case kSchemeLine: return int(m_arrLine.size());
    case kSchemeShadow: return int(m_arrShadow.size());
    default: return 0;
    }
}

bool StyleSchemeLists::RemoveScheme(int kind, int index) {
    if (kind < 0 || kind >= kSchemeKindCount || index < 0 || index >= Count(kind)) return false;
    switch (kind) {
    case kSchemeBrush: m_arrBrush.erase(m_arrBrush.begin() + index); break;
    case kSchemeTexture: m_arrTexture.erase(m_arrTexture.begin() + index); break;
    case kSchemeCustom: m_arrCustom.erase(m_arrCustom.begin() + index); break;
    case kSchemeLine: m_arrLine.erase(m_arrLine.begin() + index); break;
    // Only the shadow kind can get here, since other numbers were turned away above.
    default: m_arrShadow.erase(m_arrShadow.begin() + index); break;
    }
    return true;
}

std::vector<uint8_t> StyleSchemeLists::Store() const {
    CArchive ar;
    ar << kTag;
    StoreList(ar, m_arrBrush);
    StoreList(ar, m_arrTexture);
    StoreList(ar, m_arrCustom);
    StoreList(ar, m_arrLine);
    StoreList(ar, m_arrShadow);
    return ar.GetBuffer();
}

// The order of the five reads must match Store. If the third of three textures is damaged, all
// brushes and two textures stay, and the custom, line and shadow lists remain as they were.
bool StyleSchemeLists::Load(const std::vector<uint8_t>& bytes) {
    try {
        CArchive ar(bytes);
        std::string tag;
        ar >> tag;
        if (tag != kTag) return false;
        LoadList(ar, m_arrBrush);
        LoadList(ar, m_arrTexture);
        LoadList(ar, m_arrCustom);
        LoadList(ar, m_arrLine);
        LoadList(ar, m_arrShadow);
        return true;
    } catch (const std::exception&) {
        // A file that ends early or holds a damaged record: the records read before it stay.
        return false;
    }
}

bool StyleSchemeLists::ApplyScheme(CCanvas& layer, int kind, int index, bool* beyondReach) const {
    if (beyondReach) *beyondReach = false;
    if (index < 0 || index >= Count(kind) || layer.m_lstSelection.empty()) return false;
    // The change run on a figure; the index was checked above, so the list access needs no check
    // of its own.
    const auto change = [&](CDrawObj& figure) {
        switch (kind) {
        case kSchemeBrush: figure.SetBrush(m_arrBrush[size_t(index)]); break;
        case kSchemeTexture: figure.SetTexture(m_arrTexture[size_t(index)]); break;
        case kSchemeCustom: figure.SetCustom(m_arrCustom[size_t(index)]); break;
        case kSchemeLine: figure.SetLine(m_arrLine[size_t(index)]); break;
        default: figure.SetShadow(m_arrShadow[size_t(index)]); break;
        }
    };
    const PropertyEdit edit = EditSelectionCopy(layer, "属性调整", change, true);
    // Tells the two kinds of false apart: with beyondReach set the edit was refused for its size,
    // otherwise there was nothing to change.
    if (beyondReach) *beyondReach = edit == PropertyEdit::beyondReach;
    return edit == PropertyEdit::changed;
}

bool StyleSchemeLists::SetDefaultScheme(CCanvas& layer, int kind, int index, bool* beyondReach) const {
    if (beyondReach) *beyondReach = false;
    if (index < 0 || index >= Count(kind)) return false;
    // The layer's own records are stored with it and loaded as a figure's are.
    const bool inRange = kind == kSchemeLine     ? GeometryLimits::InRange(m_arrLine[size_t(index)])
                         : kind == kSchemeShadow ? GeometryLimits::InRange(m_arrShadow[size_t(index)])
                                                 : true;
    if (!inRange) {
        if (beyondReach) *beyondReach = true;
        return false;
    }
    // For the three fills the kind number equals the fill type set beside the record: brush 0,
    // texture 1, custom 2.
    switch (kind) {
    case kSchemeBrush:
        layer.m_fill.Edit().m_Brush = m_arrBrush[size_t(index)];
        layer.m_fill.Edit().SetFillType(0);
        break;
    case kSchemeTexture:
        layer.m_fill.Edit().m_Texture = m_arrTexture[size_t(index)];
        layer.m_fill.Edit().SetFillType(1);
        break;
    case kSchemeCustom:
        layer.m_fill.Edit().m_Custom = m_arrCustom[size_t(index)];
        layer.m_fill.Edit().SetFillType(2);
        break;
    case kSchemeLine: layer.m_line = m_arrLine[size_t(index)]; break;
    default: layer.m_shadow = m_arrShadow[size_t(index)]; break;
    }
    return true;
}

std::string StyleSchemeFile::DefaultPath() { return DataPaths::StyleSchemeDir() + "/" + kFileName; }

// Clears the lists and the failure flag first, so a second call starts afresh. Missing leaves the
// flag unset, and a later SaveFile can then create the file.
StyleSchemeFile::LoadResult StyleSchemeFile::LoadFile() {
    m_arrBrush.clear();
    m_arrTexture.clear();
    m_arrCustom.clear();
    m_arrLine.clear();
    m_arrShadow.clear();
    m_bLoadFailed = false;
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        std::error_code ec;
        // A file that is there but cannot be opened is not ours to replace either.
        if (std::filesystem::exists(m_path, ec)) {
            m_bLoadFailed = true;
            return LoadResult::Damaged;
        }
        return LoadResult::Missing;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A read error ends the byte copy silently, so the stream is asked afterwards; in that case
    // Load is skipped and the lists stay empty.
    if (in.bad() || !Load(bytes)) {
        m_bLoadFailed = true;
        return LoadResult::Damaged;
    }
    return LoadResult::Loaded;
}

bool StyleSchemeFile::SaveFile() {
    // Writing now would replace the user's unread file with the partial lists.
    if (m_bLoadFailed) return false;
    const std::filesystem::path path(m_path);
    // A bare file name has no parent folder to make; otherwise the folder must exist before the
    // file is written.
    if (path.has_parent_path() && !DataPaths::MakeDirs(path.parent_path().string())) return false;
    return CDrawDoc::ReplaceFileWithBytes(m_path, Store());
}
