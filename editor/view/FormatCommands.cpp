/*
 * Turns each format choice into a change function and runs it through EditSelection, which sends
 * it to the selection or, with nothing selected, to the layer itself. The gallery functions first
 * check that the command lies in their range, then derive the width, style or arrow row from its
 * offset. The two checked-state functions use the same arithmetic to compare an entry with the
 * current record.
 */
#include "editor/view/FormatCommands.h"

#include "editor/model/Canvas.h"
#include "editor/view/ObjectPropertyEdit.h"
#include "editor/view/SheetCommands.h"

namespace FormatCommands {

namespace {
// Stored as given and not owned: whoever registers controls must set this back to null before they
// are destroyed.
IFormatControls* g_controls = nullptr;
}

IFormatControls* GetFormatControls() { return g_controls; }
void SetFormatControls(IFormatControls* controls) { g_controls = controls; }

bool EditSelection(CCanvas& layer, const std::string& title, const std::function<void(CDrawObj&)>& change,
                   const std::function<void(CDrawObj&)>& layerChange, bool rebuildPath) {
    // With nothing selected the answer is false even though the layer changed. An empty
    // layerChange is skipped, but the layer is still marked modified.
    if (layer.m_lstSelection.empty()) {
        if (layerChange) layerChange(layer);
        layer.m_bModified = 1;
        return false;
    }
    return EditSelectionCopy(layer, title, change, rebuildPath) == PropertyEdit::changed;
}

bool ApplyFontName(CCanvas& layer, const FontDesc& font) {
    // The layer takes over only the face, while a figure also gets pitch, family and character
    // set. The path is rebuilt because the font shapes the text; the colour changes below pass
    // false.
    return EditSelection(
        layer, kTitleFontName,
        [&](CDrawObj& c) {
            c.SetFontName(font.face);
            c.SetPitchAndFamily(font.pitchAndFamily);
            c.SetCharSet(font.charSet);
        },
        [&](CDrawObj& l) { l.SetFontName(font.face); }, true);
}

bool ApplyFontSize(CCanvas& layer, int points) {
    // The size is in points and is not checked here, so the caller must hold back the 0 that
    // PointSizeOfTwips gives for a refused size.
    auto set = [points](CDrawObj& o) { o.SetTextFontSize(points); };
    return EditSelection(layer, kTitleFontSize, set, set, true);
}

bool ApplyTextColor(CCanvas& layer, COLORREF color) {
    auto set = [color](CDrawObj& o) { o.SetTextBkColor(color); };
    return EditSelection(layer, kTitleTextColor, set, set, false);
}

bool ApplyLineColor(CCanvas& layer, COLORREF color) {
    auto set = [color](CDrawObj& o) { o.SetLineColor(color); };
    return EditSelection(layer, kTitleLineColor, set, set, false);
}

bool ApplyFillColor(CCanvas& layer, COLORREF color) {
    // Only the target's own fill record switches to the brush: members of a group keep theirs. A
    // brush of no kind (that of a new figure) becomes solid, or the colour would not show.
    auto set = [color](CDrawObj& o) {
        o.SetFillColor(color);
        o.m_fill.Edit().SetFillType(0);
        o.m_fill.Edit().m_Brush.SolidWhenBlank();
    };
    return EditSelection(layer, kTitleFillColor, set, set, false);
}

bool IsLineSheetCommand(int command) {
    return command == kLineWidthMore || command == kLineStyleMore || command == kArrowMore;
}

bool ApplyLineWidth(CCanvas& layer, int command) {
    if (command < kLineWidthFirst || command >= kLineWidthMore) return false;
    // Command 32926 gives width 1 and 32933 gives width 8.
    const float width = float(command - (kLineWidthFirst - 1));
    auto set = [width](CDrawObj& o) { o.SetLineWidth(width); };
    return EditSelection(layer, kTitleLineWidth, set, set, false);
}

bool ApplyLineStyle(CCanvas& layer, int command) {
    if (command < kLineStyleFirst || command >= kLineStyleMore) return false;
    const int style = command - kLineStyleFirst;
    auto set = [style](CDrawObj& o) { o.SetLineStyle(style); };
    return EditSelection(layer, kTitleLineStyle, set, set, false);
}

ArrowRow ArrowTableRow(int command) {
    static constexpr ArrowRow kRows[] = {
        {0, 0},  {1, -1}, {-1, 1}, {1, 1},   {-1, 2},  {2, -1}, {2, 2},   {-1, 3},
        {3, -1}, {3, 3},  {-1, 4}, {4, -1},  {4, 4},   {-1, 12}, {12, -1}, {12, 12},
    };
    // Command 32950 gives index 3, the row {1, 1}. A number outside the sixteen rows gets -1 for
    // both ends, which changes neither.
    const int i = command - kArrowFirst;
    if (i < 0 || i >= int(std::size(kRows))) return {};
    return kRows[i];
}

bool ApplyArrowStyle(CCanvas& layer, int command) {
    if (command < kArrowFirst || command >= kArrowMore) return false;
    const ArrowRow row = ArrowTableRow(command);
    // Each end keeps the size its record holds.
    auto set = [row](CDrawObj& o) {
        // Style 0 is a value to be set, so only negative entries are skipped. Command 32948 has
        // the row {1, -1}: the start becomes 1 and the end stays.
        if (row.start >= 0) o.SetStartArrow(row.start, o.m_line->GetLineStartArrowSize());
        if (row.end >= 0) o.SetEndArrow(row.end, o.m_line->GetLineEndArrowSize());
    };
    return EditSelection(layer, kTitleArrowStyle, set, set, false);
}

int PointSizeOfTwips(int twips) {
    if (twips == -2 || twips < 20 || twips > 32760) return 0;
    // The division drops the remainder: 210 twips give 10 points, and the smallest accepted size,
    // 20, gives 1.
    return twips / 20;
}

int SizeToKeep(int twips, int lastValid) {
    if (twips == -2 || (twips >= 0 && twips <= 19) || twips > 32760) return lastValid;
    return twips;
}

std::optional<bool> IsLineWidthChecked(const CCanvas& layer, int command) {
    const CDrawObj* source = SheetCommands::RecordSource(layer);
    if (!source) return std::nullopt;
    // The comparison is exact: a width of 2.5 checks no entry, since the entries stand for whole
    // widths.
    return source->m_line->GetLineWidth() == float(command - (kLineWidthFirst - 1));
}

std::optional<bool> IsLineStyleChecked(const CCanvas& layer, int command) {
    const CDrawObj* source = SheetCommands::RecordSource(layer);
    if (!source) return std::nullopt;
    return source->m_line->GetLineStyle() == command - kLineStyleFirst;
}

}  // namespace FormatCommands
