/*
 * Carries records between the attribute sheet and the current layer, and writes selected figures
 * or a fill out of it. A command id is turned into a page and a preset, the sheet is filled from
 * one source object, and the records it hands back go either to the layer itself or to a copy of
 * the selection as one step. A fill export looks at the first selected entry, while a figure
 * export flattens a selection group into its members. Dialogs and messages come in as callbacks,
 * so the functions need no window of their own.
 */
#include "editor/view/SheetCommands.h"

#include <memory>

#include "attributes/dialogs/AttrSheets.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/GeometryLimits.h"
#include "editor/view/ObjectPropertyEdit.h"
#include "platform/Archive.h"

namespace SheetCommands {

namespace {

constexpr int kSelectionGroupKind = 3;
constexpr const char* kResetTitle = "线条属性";

// The figures of the selection in selection order, a selection group's members in member order.
CObjList SelectedFigures(const CCanvas& layer) {
    CObjList out;
    for (CDrawObj* entry : layer.m_lstSelection) {
        if (entry->m_nObjectKind == kSelectionGroupKind) {
            const auto& members = static_cast<const CDrawCombo*>(entry)->m_lstMembers;
            out.insert(out.end(), members.begin(), members.end());
        } else {
            out.push_back(entry);
        }
    }
    return out;
}

// With kAllRecords the four setters run; with another value just the matching one, so the figures
// keep their other records.
void ApplyBySetters(CDrawObj& target, const CObjectSheetRecords& r, RecordGroup group = kAllRecords) {
    if (group == kAllRecords || group == kShadowRecord) target.SetShadow(r.m_ShadowStruct);
    if (group == kAllRecords || group == kFillRecord) target.SetFill(r.m_FillStruct);
    if (group == kAllRecords || group == kLineRecord) target.SetLine(r.m_LineStruct);
    if (group == kAllRecords || group == kTextRecord) target.SetText(r.m_TextStruct);
}

}  // namespace

bool SheetForCommand(int command, SheetOpen& open) {
    switch (command) {
    case kSetText: open = {kTextPage, SheetOpen::Text}; return true;
    case kSetLine: open = {kLinePage, SheetOpen::Line}; return true;
    case kSetFill: open = {kPatternPage, SheetOpen::Brush}; return true;
    // Same page as kSetFill, but without the preset, so the page's own brush record is not filled
    // from the source.
    case kSetFill2: open = {kPatternPage, SheetOpen::None}; return true;
    case kPictureFill:
    case kPictureFill2: open = {kPicPage, SheetOpen::None}; return true;
    default: return false;
    }
}

const CDrawObj* RecordSource(const CCanvas& layer) {
    // The layer is itself a CDrawObj with the four records, so callers read it just like a figure.
    if (layer.m_lstSelection.empty()) return &layer;
    if (layer.m_lstSelection.size() == 1 && layer.m_lstSelection.front()->m_nObjectKind != kSelectionGroupKind)
        return layer.m_lstSelection.front();
    return nullptr;
}

void PrepareSheet(CObjectPropertySheet& sheet, const CCanvas& layer, const SheetOpen& open) {
    // Without a single source the sheet keeps the records it already holds, and only the page is
    // activated.
    if (const CDrawObj* source = RecordSource(layer)) {
        sheet.m_ShadowStruct = source->m_shadow;
        sheet.m_FillStruct = source->m_fill;
        sheet.m_LineStruct = source->m_line;
        sheet.m_TextStruct = source->m_text;
        switch (open.preset) {
        case SheetOpen::Text: sheet.m_TextPage->m_TextStruct = source->m_text; break;
        case SheetOpen::Line: sheet.m_LinePage->m_LineStruct = source->m_line; break;
        case SheetOpen::Brush: sheet.m_PatternPage->m_BrushStruct = source->m_fill->m_Brush; break;
        case SheetOpen::None: break;
        }
    }
    sheet.SetActivePage(open.page);
}

bool ApplySheetRecords(CCanvas& layer, const CObjectSheetRecords& records, bool viaSetters, RecordGroup group) {
    if (layer.m_lstSelection.empty()) {
        // The layer's own records are stored with it and loaded as a figure's are.
        if (!GeometryLimits::InRange(records.m_LineStruct) || !GeometryLimits::InRange(records.m_ShadowStruct))
            return false;
        // Both range checks come before the first assignment, so a refusal leaves the layer
        // untouched. The group is ignored here: the layer takes all four records.
        layer.m_fill = records.m_FillStruct;
        layer.m_shadow = records.m_ShadowStruct;
        layer.m_line = records.m_LineStruct;
        layer.m_text = records.m_TextStruct;
        layer.m_bModified = 1;
        return true;
    }
    // A selection group goes through the setters whatever viaSetters says, limited to the record
    // group sent. A single figure ignores that group and takes all four records, by setters or by
    // assignment.
    const auto change = [&](CDrawObj& copy) {
        if (copy.m_nObjectKind == kSelectionGroupKind) {
            ApplyBySetters(copy, records, group);
        } else if (viaSetters) {
            ApplyBySetters(copy, records);
        } else {
            copy.m_shadow = records.m_ShadowStruct;
            copy.m_fill = records.m_FillStruct;
            copy.m_line = records.m_LineStruct;
            copy.m_text = records.m_TextStruct;
        }
    };
    // The step keeps the figures as they were; the copy (a selection group's copies of its members)
    // takes their places.
    return EditSelectionCopy(layer, kResetTitle, change, true) != PropertyEdit::beyondReach;
}

int ExportFillSource(const CCanvas& layer) {
    if (layer.m_lstSelection.empty()) return -1;
    const CDrawObj* first = layer.m_lstSelection.front();
    if (first->m_nObjectKind == kSelectionGroupKind) return -1;
    const int source = first->m_fill->GetFillType();
    return source >= 0 && source <= 2 ? source : -1;
}

bool ExportFill(const CCanvas& layer, IFillSchemeSink& sink) {
    const int source = ExportFillSource(layer);
    if (source < 0) return false;
    const FillStruct& fill = layer.m_lstSelection.front()->m_fill;
    if (source == 0) sink.AddBrush(fill.m_Brush);
    if (source == 1) sink.AddTexture(fill.m_Texture);
    if (source == 2) sink.AddCustom(fill.m_Custom);
    return true;
}

std::string FigureFileName(const std::string& chosen) {
    const size_t slash = chosen.find_last_of('/');
    const size_t dot = chosen.find_last_of('.');
    // After a slash, the dot must lie beyond the first character of the name. In "/a.b/fig" the
    // slash is at 4 and the dot at 2, so ".vsc" is added; in "/d/x.vsc" the dot at 4 is past 2 +
    // 1, so the name stays.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return hasExtension ? chosen : chosen + ".vsc";
}

std::vector<uint8_t> FigureFileBytes(const CCanvas& layer) {
    // A layer that only lists the selected figures: they stay owned by the current layer, and the
    // list is emptied before the temporary layer goes.
    CCanvas temporary;
    temporary.AppendObjects(SelectedFigures(layer));
    // Declared after temporary, so its destructor runs first, also when StoreFigureData throws;
    // the figures are then out of the list before the layer is destroyed.
    struct Release {
        CCanvas& c;
        ~Release() { c.RemoveAllMembers(); }
    } release{temporary};
    return CDrawDoc::StoreFigureData(temporary);
}

bool WriteFigureFile(const CCanvas& layer, const std::string& path) {
    try {
        // The bytes are built before the file is opened, so a failure while storing the figures
        // does not touch a file already there.
        const std::vector<uint8_t> bytes = FigureFileBytes(layer);
        CArchive file(path, CArchive::store);
        file.Write(bytes.data(), bytes.size());
        file.Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SaveSelectionAsVsc(const CCanvas& layer, const std::function<bool(std::string&)>& askPath,
                        const std::function<void(const std::string&)>& showMessage) {
    if (layer.m_lstSelection.empty()) {
        showMessage(kMsgNothingSelected);
        return false;
    }
    std::string path;
    if (!askPath(path)) return false;
    path = FigureFileName(path);
    if (WriteFigureFile(layer, path)) return true;
    showMessage(kMsgFigureWriteFailed);
    return false;
}

bool ChoosePaperColor(CDrawDoc& doc, const std::function<bool(uint32_t&)>& ask) {
    // The dialog starts from the current colour; an accepted answer returns true even when it is
    // the same colour.
    uint32_t colour = doc.GetPaperColor();
    if (!ask(colour)) return false;
    doc.SetPaperColor(colour);
    return true;
}

}  // namespace SheetCommands
