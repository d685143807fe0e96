// The drawing view's arrange commands: stacking order, groups, the selection-wide operations of the
// current tool, the rotation and nudge combos and the multi-step undo of the drop-down buttons.
#include <locale>
#include <sstream>

#include <wx/event.h>

#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawObj.h"
#include "editor/view/DrawTool.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/ViewCommands.h"

namespace {

using ViewCmd::Cmd;

// Values compared with m_nObjectKind of the first selected figure: kKindSelectionGroup in front
// enables grouping and the alignments, kKindGroup enables ungrouping.
constexpr int kKindGroup = 2;
constexpr int kKindSelectionGroup = 3;

// Looks at the front entry only. A null layer or an empty selection gives -1, which equals neither
// kind, so callers need no separate check.
int FirstSelectedKind(const CCanvas* layer) {
    return layer && !layer->m_lstSelection.empty() ? layer->m_lstSelection.front()->m_nObjectKind : -1;
}

// 33012 and 33013 lie in the gap between the two ranges on purpose: the command and update
// handlers pass them on before they get here. Spacing ids are compared as they come, without
// Cmd().
bool IsToolOperation(int id) {
    return (id >= Cmd(33006) && id <= Cmd(33011)) || (id >= Cmd(33014) && id <= Cmd(33018)) || id == Cmd(33022) ||
           id == Cmd(33023) || (id >= ViewCmd::kSpacingFirst && id <= ViewCmd::kSpacingLast);
}

// The current tool's operation behind a selection-wide command.
int RunToolOperation(CDrawTool& tool, int id) {
    // The spacing commands are a run of ids whose offset is the argument: kSpacingFirst calls
    // SpaceEqually(0), kSpacingFirst + 2 calls SpaceEqually(2).
    if (id >= ViewCmd::kSpacingFirst && id <= ViewCmd::kSpacingLast) return tool.SpaceEqually(id - ViewCmd::kSpacingFirst);
    switch (ViewCmd::Number(id)) {
        case 33006: return tool.AlignLeft();
        case 33007: return tool.AlignRight();
        case 33008: return tool.AlignTop();
        case 33009: return tool.AlignBottom();
        case 33010: return tool.AlignCenterHorz();
        case 33011: return tool.AlignCenterVert();
        case 33014: return tool.MakeSameSize(0);
        case 33015: return tool.MakeSameSize(1);
        case 33016: return tool.MakeSameSize(2);
        case 33017: return tool.MirrorHorizontal();
        case 33018: return tool.MirrorVertical();
        case 33022: return tool.Rotate90CW();
        case 33023: return tool.Rotate90CCW();
        // 0 counts as failure in RunArrangeCommand, so an id without an operation leaves the
        // document unmarked.
        default: return 0;
    }
}

}  // namespace

// The one rule for both the enabled state of the commands and their execution:
// OnUpdateArrangeCommand shows it and OnArrangeCommand asks it again before running anything.
bool CDrawView::IsArrangeEnabled(int id) const {
    const CCanvas* layer = GetCurrentLayer();
    if (!layer) return false;
    const CObjList& selection = layer->m_lstSelection;
    const CObjList& members = layer->m_lstMembers;
    // The stacking order moves one selected figure of the layer (not a selection of several).
    const bool oneFigure = selection.size() == 1 && members.size() >= 2 &&
                           FirstSelectedKind(layer) != kKindSelectionGroup;
    switch (ViewCmd::Number(id)) {
        case 32841:
        case 32843:  // to the top, one up: not for the top figure
            // m_lstMembers runs from the bottom figure to the top one, so back() is the top of the
            // stack and front() the bottom.
            return oneFigure && members.back() != selection.front();
        case 32842:
        case 32844:  // to the bottom, one down: not for the bottom figure
            return oneFigure && members.front() != selection.front();
        case 32901: return FirstSelectedKind(layer) == kKindSelectionGroup;
        case 32902: return FirstSelectedKind(layer) == kKindGroup;
        case 33017:
        case 33018:
        case 33022:
        // These four work on any selection, a single figure included. They need their own cases
        // because IsToolOperation also accepts them, and the default branch would demand a
        // selection group.
        case 33023: return !selection.empty();
        default: return IsToolOperation(id) && FirstSelectedKind(layer) == kKindSelectionGroup;
    }
}

// Runs the command without asking IsArrangeEnabled; that check is the caller's. True means the
// command ran and the layer and document were marked modified; each false return comes before the
// marking.
bool CDrawView::RunArrangeCommand(int id) {
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return false;
    switch (ViewCmd::Number(id)) {
        case 32841: layer->BringToFront(); break;
        case 32842: layer->SendToBack(); break;
        case 32843: layer->BringForward(); break;
        case 32844: layer->SendBackward(); break;
        case 32901:
            layer->GroupSelection();
            UpdatePropertyBar();
            break;
        case 32902:
            // A figure that refuses to be ungrouped is reported to the user and the view is
            // repainted, but nothing is marked as modified.
            if (!layer->Ungroup()) {
                GetDocServices().ShowMessage("当前图形限定为不可分解！");
                InvalidateAll(true);
                return false;
            }
            break;
        default: {
            if (!m_pTool || !IsToolOperation(id)) return false;
            // A tool operation that returns 0 changed nothing to record, so this leaves before the
            // marking and the repaint.
            if (!RunToolOperation(*m_pTool, id)) return false;
            break;
        }
    }
    layer->m_bModified = 1;
    SetModified();
    InvalidateAll(true);
    return true;
}

void CDrawView::OnArrangeCommand(wxCommandEvent& event) {
    const int number = ViewCmd::Number(event.GetId());
    if (number == 33012 || number == 33013) {
        // Skipping lets the event travel on to other handlers; the update handler does the same
        // for these two numbers, so both stay out of this class's rules.
        event.Skip();
        return;
    }
    // Commands that the update rules disable do nothing when they arrive all the same (accelerators).
    if (!IsArrangeEnabled(event.GetId())) return;
    RunArrangeCommand(event.GetId());
}

void CDrawView::OnUpdateArrangeCommand(wxUpdateUIEvent& event) {
    const int number = ViewCmd::Number(event.GetId());
    if (number == 33012 || number == 33013) {
        event.Skip();
        return;
    }
    event.Enable(IsArrangeEnabled(event.GetId()));
}

// Undoes or redoes up to count steps and returns how many succeeded: asked for 5 with only 3
// available, it stops at the first failure and returns 3. Any other command returns 0 at once.
int CDrawView::UndoRedoSteps(int command, int count) {
    CCanvas* layer = GetCurrentLayer();
    if (!layer || (command != ViewCmd::kEditUndo && command != ViewCmd::kEditRedo)) return 0;
    int done = 0;
    while (done < count && (command == ViewCmd::kEditUndo ? layer->Undo() : layer->Redo())) {
        ++done;
        SetModified();
    }
    // Runs once after the whole series, not after each step, and not at all when no step
    // succeeded. The repaint and the property bar update below happen in either case.
    if (done > 0) AfterUndoRedo(layer);
    InvalidateAll(true);
    UpdatePropertyBar();
    return done;
}

void CDrawView::GetUndoNames(std::list<std::string>& names) const {
    // Cleared before the layer is looked up, so without a layer the caller gets an empty list and
    // not its old entries.
    names.clear();
    if (const CCanvas* layer = GetCurrentLayer()) layer->GetUndoNames(names);
}

void CDrawView::GetRedoNames(std::list<std::string>& names) const {
    names.clear();
    if (const CCanvas* layer = GetCurrentLayer()) layer->GetRedoNames(names);
}

double CDrawView::LeadingNumber(const wxString& text) {
    // The leading number as the C library reads it, whatever the user's locale.
    std::istringstream in(text.utf8_string());
    // The classic locale has a point as decimal sign and no digit grouping: "1.5" gives 1.5,
    // "12,5" stops at the comma and gives 12, and "45°" gives 45.
    in.imbue(std::locale::classic());
    double value = 0;
    // Text that doesn't start with a number, or whose number is out of range, counts as 0.
    if (!(in >> value)) return 0;
    return value;
}

bool CDrawView::RotateByText(const wxString& text) {
    CCanvas* layer = GetCurrentLayer();
    if (!m_pTool || !layer || layer->m_lstSelection.empty()) return false;
    // Text without a number reaches the tool as angle 0. The tool's answer decides whether the
    // layer and document are marked as modified.
    if (!m_pTool->RotateByAngle(float(LeadingNumber(text)))) return false;
    layer->m_bModified = 1;
    SetModified();
    InvalidateAll(true);
    return true;
}

void CDrawView::SetNudgeStepText(const wxString& text) {
    m_fNudgeStep = float(LeadingNumber(text));
    // The step is kept twice: the view's copy holds it even without a tool, and the current tool
    // gets its own.
    if (m_pTool) m_pTool->m_fNudgeStep = m_fNudgeStep;
    // Takes the focus back from the combo, so the next keys go to the drawing.
    if (m_pWindow) m_pWindow->SetFocus();
}

bool CDrawView::NudgeSelection(int mode, unsigned virtualKey) {
    CCanvas* layer = GetCurrentLayer();
    if (!m_pTool || !layer || layer->m_lstSelection.empty()) return false;
    // Taken before the move: neither call below has its result used, so a changed serial is the
    // only sign that an edit took place.
    const uint64_t before = layer->GetLastEditSerial();
    // Mode 2 moves the shadow; every other mode nudges the figures themselves.
    if (mode == 2)
        m_pTool->MoveShadow(this, virtualKey);
    else
        m_pTool->OnKeyNudge(this, virtualKey);
    if (layer->GetLastEditSerial() == before) return false;  // (an edit beyond reach is not taken)
    SetModified();
    return true;
}

// The combos send their text; the bare command (a menu item) carries none and does nothing.
void CDrawView::OnRotateAngleCommand(wxCommandEvent& event) {
    if (event.GetString().empty()) return;
    RotateByText(event.GetString());
}

void CDrawView::OnNudgeDistanceCommand(wxCommandEvent& event) {
    if (event.GetString().empty()) return;
    SetNudgeStepText(event.GetString());
}
