// The drawing view's edits of many figures: the busy cursor for their length.
#include <wx/event.h>
#include <wx/textctrl.h>

#include "editor/model/Canvas.h"
#include "editor/model/DrawCombo.h"
#include "editor/view/BusyEdit.h"
#include "editor/view/ClipboardObjects.h"
#include "editor/view/DrawTool.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/FormatCommands.h"
#include "editor/view/ViewCommands.h"

namespace {

// The figures that undo (or redo) replays: those the step's commands add, remove or replace.
size_t FiguresOfStep(const CCanvas& layer, bool undo) {
    const auto& history = layer.m_undoList;
    auto step = history.m_posCurrent;
    if (undo) {
        if (layer.m_lstUndoTitles.empty() || step == history.m_lstItems.end())
            return 0;
    } else {
        if (layer.m_lstRedoTitles.empty() || step == history.m_lstItems.begin())
            return 0;
        --step;
    }
    return (*step)->FigureCount();
}

bool IsCommandEvent(const wxEvent& event) {
    const wxEventType type = event.GetEventType();
    return type == wxEVT_MENU || type == wxEVT_COMBOBOX || type == wxEVT_TEXT_ENTER;
}

}  // namespace

size_t CDrawView::SelectedFigureCount() const {
    const CCanvas* layer = GetCurrentLayer();
    if (!layer)
        return 0;
    size_t count = 0;
    for (const CDrawObj* entry : layer->m_lstSelection) count += ClipboardObjects::FigureCount(entry);
    return count;
}

size_t CDrawView::FiguresOfGesture() const {
    // A large stencil element: the figures read and still to be read.
    if (IsStencilFrameShown())
        if (const CStencilElementRead* read = StencilRead())
            return read->Reader().FiguresKnown();
    if (!m_pTool)
        return 0;
    // What the tool drags: a moved selection is its selection group, a dropped stencil element its
    // group; either counts its figures.
    size_t count = 0;
    for (const CDrawObj* entry : m_pTool->m_pWorking->m_lstMembers) {
        const auto* group = dynamic_cast<const CDrawCombo*>(entry);
        count += group ? group->m_lstMembers.size() : 1;
    }
    return count;
}

size_t CDrawView::FiguresOfEdit(int id) const {
    const CCanvas* layer = GetCurrentLayer();
    if (!layer)
        return 0;
    using namespace ViewCmd;
    const auto within = [id](int first, int last) { return id >= first && id <= last; };
    if (id == kEditSelectAll)
        return layer->m_lstMembers.size();
    if (id == kEditPaste)
        return FiguresOfPaste();
    if (id == kEditUndo || id == kEditRedo)
        return FiguresOfStep(*layer, id == kEditUndo);
    // The edits of the selection that run without asking anything: the clipboard, deletion, the
    // arrange commands, the shadow keys and the format bar (not its entries that open a sheet).
    const bool ofSelection =
        id == kEditClear || id == kEditCopy || id == kEditCut || within(kBringToFront, kSendBackward) ||
        within(kGroup, kUngroup) || within(kAlignLeft, kMirrorVertical) || within(kRotate90CW, kRotate90CCW) ||
        within(kSpacingFirst, kSpacingLast) || within(kShadowUp, kShadowRight) || id == kFontName ||
        id == kFontSize || id == kTextColor || id == kLineColor || id == kFillColor ||
        (within(kLineWidthFirst, kArrowLast) && !FormatCommands::IsLineSheetCommand(Number(id)));
    return ofSelection ? SelectedFigureCount() : 0;
}

bool CDrawView::TryBefore(wxEvent& event) {
    const CBusyEdit busy(IsCommandEvent(event) ? FiguresOfEdit(event.GetId()) : 0, m_pWindow);
    if (!busy.IsBusy())
        return CZoomView::TryBefore(event);
    // The view's own handler runs here, while the cursor shows; the document has its turn first. (A
    // handler that leaves the command to the route does nothing else, so the second look for one
    // when this answers false changes nothing.)
    return CZoomView::TryBefore(event) || TryHereOnly(event);
}
