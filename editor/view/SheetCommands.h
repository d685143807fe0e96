#pragma once
// The view's attribute-sheet, figure-file and paper commands, apart from any window: which sheet
// page a command opens and what it shows, applying the records a sheet hands back to the current
// layer's selection, exporting a figure's fill to the style schemes, writing the selection as a
// figure file (".vsc"), and the paper colour.
//
// The sheet's records come from the current layer's own records (the style of new figures) when
// nothing is selected, from the figure when exactly one is selected, and are the sheet's defaults
// when more are selected (a selection group).
#include <functional>
#include <string>

#include "attributes/dialogs/SheetRules.h"
#include "attributes/records/AttributeRecords.h"

class CCanvas;
class CDrawDoc;
class CDrawObj;
class CObjectPropertySheet;

namespace SheetCommands {

// Command ids of the attribute sheets.
enum : int {
    kSetText = 32905,       // "设置文本"
    kSetLine = 32906,       // "设置线条"
    kSetFill = 32907,       // "填充设置"
    kSetFill2 = 32989,      // "填充设置"
    kPictureFill = 32914,   // "图形填充"
    kPictureFill2 = 32990,  // "图形填充"
    kExportFill = 33071,    // "导出填充"
    kSaveFigure = 32866,    // "特定格式"
    kPaperColor = 32984,    // "纸张底色"
};

// The page a command shows and which page record it presets from the source.
struct SheetOpen {
    enum Preset { None, Text, Line, Brush };
    int page = kTextPage;
    Preset preset = None;
};
// False for a command that opens no attribute sheet.
bool SheetForCommand(int command, SheetOpen& open);

// The source of the sheet's records: the figure when exactly one is selected, the layer itself when
// nothing is, null (the sheet's defaults) otherwise.
const CDrawObj* RecordSource(const CCanvas& layer);

// Fills the sheet's four records and the preset page record from the layer, and activates the page.
void PrepareSheet(CObjectPropertySheet& sheet, const CCanvas& layer, const SheetOpen& open);

// Applies the four records a sheet sent back. Empty selection: they become the layer's own records
// (no undo step). Otherwise one undo step "线条属性" on the layer: the selected figure (or the
// members of the selection group) is replaced by a changed copy. 'viaSetters': the records go
// through the figure's setters (the text message; always so for a selection group); otherwise a
// single figure's records are assigned directly. 'group' names the record group the sheet sent
// (kAllRecords for all four): several selected figures get only that group, since the sheet opened on
// them holds its own defaults for the others and would wipe the figures' own lines, fills, shadows or
// texts; one figure and the layer get all four.
// False, with the layer as it was and no step recorded, when the records would leave a figure, or the
// layer's own records, beyond the drawing's reach (a shadow offset or a line width typed far too
// large): saved, the drawing would not open again.
enum RecordGroup { kAllRecords, kFillRecord, kShadowRecord, kLineRecord, kTextRecord };
bool ApplySheetRecords(CCanvas& layer, const CObjectSheetRecords& records, bool viaSetters,
                       RecordGroup group = kAllRecords);

// Export fill: the fill source (0 brush, 1 texture, 2 custom) of the first selected figure when it
// can be exported, else -1 (nothing selected, a selection group, or no fill).
int ExportFillSource(const CCanvas& layer);
// Where an exported fill goes (the style-scheme bar).
class IFillSchemeSink {
public:
    virtual ~IFillSchemeSink() = default;
    virtual void AddBrush(const BrushStruct& brush) = 0;
    virtual void AddTexture(const TextureStruct& texture) = 0;
    virtual void AddCustom(const CustomStruct& custom) = 0;
};
// Appends a copy of the figure's fill of that source; false when nothing was exported.
bool ExportFill(const CCanvas& layer, IFillSchemeSink& sink);

// Figure file of the selection: "ZEMBA_VUVUVA", then a layer record listing every selected figure in
// selection order (the members of a selection group in member order). The figures stay the
// layer's. ".vsc" is appended to a name without an extension.
std::string FigureFileName(const std::string& chosen);
// The file's bytes.
std::vector<uint8_t> FigureFileBytes(const CCanvas& layer);
// Writes the file; false when it could not be written completely.
bool WriteFigureFile(const CCanvas& layer, const std::string& path);

// The user-facing command: an empty selection shows kMsgNothingSelected; 'askPath' runs the save
// dialog (false: cancelled); a failed write shows kMsgFigureWriteFailed.
constexpr const char* kMsgNothingSelected = "当前没有选择任何的图形";
constexpr const char* kMsgFigureWriteFailed = "无法写入图元文件。";
constexpr const char* kFigureFilter = "单图元数据格式(*.vsc)|*.vsc||";
bool SaveSelectionAsVsc(const CCanvas& layer, const std::function<bool(std::string&)>& askPath,
                        const std::function<void(const std::string&)>& showMessage);

// Paper colour: 'ask' gets the current colour (0x00BBGGRR) and answers false when cancelled; true
// when the document's paper colour changed.
bool ChoosePaperColor(CDrawDoc& doc, const std::function<bool(uint32_t&)>& ask);

}  // namespace SheetCommands
