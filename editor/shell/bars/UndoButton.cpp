/*
 * Gives toolbar tools a drop-down that lists undo or redo titles and replays as many steps as the
 * user points at. A click on the drop-down part refills a CUndoButton from the active drawing and
 * opens a CUndoMenu over it. The menu's list passes mouse moves and clicks to the menu, which lets
 * the button decide on range and count and then repaints or replays. The history is looked up anew
 * at opening and at the click, so no drawing is held in between.
 */
#include "editor/shell/bars/UndoButton.h"

#include <cstdio>
#include <memory>

#include <wx/aui/auibar.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/vlbox.h>

#include "editor/view/DrawView.h"
#include "editor/view/ViewCommands.h"

// --- CUndoButton ----------------------------------------------------------------------------------

CUndoButton::CUndoButton(int command, std::function<IUndoHistory*()> findHistory)
    : m_command(command), m_findHistory(std::move(findHistory)) {}

std::string CUndoButton::LabelOf(int count) {
    char text[64];
    std::snprintf(text, sizeof text, "Undo %d Actions", count);
    return text;
}

void CUndoButton::Open() {
    // Everything from the last opening is cleared before the lookup, so without a drawing the list
    // comes up empty instead of showing old titles.
    m_steps = 0;
    m_selected = 0;
    m_label.clear();
    m_titles.clear();
    IUndoHistory* history = m_findHistory ? m_findHistory() : nullptr;
    if (!history) return;
    std::list<std::string> names;
    if (m_command == kUndoCommand) history->GetUndoNames(names);
    else history->GetRedoNames(names);
    m_titles.assign(names.begin(), names.end());
}

bool CUndoButton::Hover(int i) {
    if (i < 0 || i >= int(m_titles.size())) return false;
    // Entries count from 0 and steps from 1: over entry 2 the selected count is 3 and the label
    // reads "Undo 3 Actions".
    m_selected = i + 1;
    m_label = LabelOf(i + 1);
    return true;
}

bool CUndoButton::Click(int i) {
    if (i < 0 || i >= int(m_titles.size())) return false;
    // Set before the lookup, so GetSteps tells the picked count even when no drawing is left to
    // replay it.
    m_steps = i + 1;
    // Looked up again, as the drawing that was active at Open may have been closed or replaced
    // since. The steps actually replayed are not checked: true means that the request was passed
    // on.
    IUndoHistory* history = m_findHistory ? m_findHistory() : nullptr;
    if (!history) return false;
    history->UndoRedoSteps(m_command, m_steps);
    return true;
}

// --- CUndoMenu --------------------------------------------------------------------------------------

namespace {

// Holds references to the menu and the button, both of which must outlive it; the selection is set
// by the menu and not by the list's own mouse handling.
class CUndoListBox : public wxVListBox {
public:
    CUndoListBox(wxWindow* parent, CUndoMenu& menu, CUndoButton& button)
        : wxVListBox(parent, 1000, wxDefaultPosition, wxDefaultSize, wxLB_MULTIPLE | wxBORDER_SUNKEN),
          m_menu(menu), m_button(button) {
        // The count is taken once, so the button must have been opened before the window is made.
        SetItemCount(button.GetTitles().size());
        Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            const int i = VirtualHitTest(e.GetPosition().y);
            if (i != wxNOT_FOUND) m_menu.HoverItem(i);
        });
        // Not skipping the event keeps wxVListBox's own press handler from running, which in a
        // multiple-selection list would toggle the entry.
        Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent&) {});  // the selection follows the mouse, not the press
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            const int i = VirtualHitTest(e.GetPosition().y);
            if (i != wxNOT_FOUND) m_menu.ClickItem(i);
        });
    }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override {
        dc.SetFont(GetFont());
        dc.SetTextForeground(IsSelected(n) ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                           : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
        dc.DrawText(wxString::FromUTF8(m_button.GetTitles()[n]), rect.x + 2, rect.y + 1);
    }
    // All rows have the same height: one line of text and 4 pixels, with the text drawn 1 pixel
    // below the top.
    wxCoord OnMeasureItem(size_t) const override { return GetCharHeight() + 4; }

private:
    CUndoMenu& m_menu;
    CUndoButton& m_button;
};

}  // namespace

CUndoMenu::CUndoMenu(wxWindow* parent, CUndoButton& button)
    : CBarDropDown(parent), m_button(button) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    SetClientSize(CUndoButton::kWidth, CUndoButton::kHeight);
    m_list = new CUndoListBox(this, *this, button);
    m_label = new wxWindow(this, wxID_ANY);
    // wxAutoBufferedPaintDC requires this style on the window it paints.
    m_label->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_label->Bind(wxEVT_PAINT, &CUndoMenu::PaintLabel, this);
    const int labelHeight = GetCharHeight() + 2;
    // The client area less 3 pixels on each side: the label at the bottom, the list above it.
    const int w = CUndoButton::kWidth - 6, h = CUndoButton::kHeight - 6;
    // With a label height of 17, the label takes y 235 to 251 of the 255 pixels and the list y 3
    // to 231, which leaves 3 pixels between them.
    m_label->SetSize(3, 3 + h - labelHeight, w, labelHeight);
    m_list->SetSize(3, 3, w, h - labelHeight - 3);
}

void CUndoMenu::ShowUnder(const wxRect& button) { OpenUnder(button, m_list); }

void CUndoMenu::HoverItem(int i) {
    if (!m_button.Hover(i)) return;
    // The entries are selected as one range: the list scrolls to the item it selects one by one (its
    // current item), which would carry it away from under the pointer.
    m_list->DeselectAll();
    // Over entry 2 the count is 3 and the range 0 to 2. Clearing first lets the selection shrink
    // when the mouse moves back up, and the count is at least 1 here because Hover has accepted
    // the entry.
    m_list->SelectRange(0, size_t(m_button.GetSelectedCount() - 1));
    m_list->Refresh(false);
    m_label->Refresh(false);
    // Paints the label at once, so that the count keeps up with a moving mouse.
    m_label->Update();
}

void CUndoMenu::ClickItem(int i) {
    // Dismissed before the steps change the drawing. Click checks the index itself, so one outside
    // the entries closes the list and replays nothing.
    Dismiss();
    m_button.Click(i);
}

void CUndoMenu::PaintLabel(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(m_label);
    const wxSize size = m_label->GetClientSize();
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    dc.SetPen(wxPen(shadow));
    // The dark top and left and light bottom and right edges give a sunken look. DrawLine leaves
    // out its end point: at a width of 154 the top line covers x 0 to 152 and the light right edge
    // has column 153 to itself.
    dc.DrawLine(0, 0, size.x - 1, 0);
    dc.DrawLine(0, 0, 0, size.y - 1);
    dc.SetPen(wxPen(light));
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLabel(wxString::FromUTF8(m_button.GetLabel()), wxRect(1, 1, size.x - 2, size.y - 2), wxALIGN_CENTER);
}

// --- toolbar ------------------------------------------------------------------------------------------

void InstallUndoButton(wxAuiToolBar* bar, int toolId, int command, std::function<IUndoHistory*()> findHistory) {
    // The button lives as long as the handler, which lives as long as the bar.
    auto button = std::make_shared<CUndoButton>(command, std::move(findHistory));
    bar->SetToolDropDown(toolId, true);
    bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, [bar, button, toolId](wxAuiToolBarEvent& event) {
        // Undo and redo each bind a handler to the same bar, so an event for the other tool must
        // be skipped to reach its handler. A click on the button part is skipped too and stays an
        // ordinary tool click.
        if (event.GetId() != toolId || !event.IsDropDownClicked()) {
            event.Skip();
            return;
        }
        // Must come before the menu is made, whose list takes its number of entries in the
        // constructor.
        button->Open();
        auto* menu = new CUndoMenu(bar, *button);
        // Under the button clicked (a bar may hold the command twice).
        const wxRect rect = event.GetItemRect().IsEmpty() ? bar->GetToolRect(toolId) : event.GetItemRect();
        // The tool's rectangle is relative to the bar, while the menu is placed in screen
        // coordinates.
        menu->ShowUnder(wxRect(bar->ClientToScreen(rect.GetTopLeft()), rect.GetSize()));
    });
}

void InstallUndoButtons(wxAuiToolBar* bar, int undoToolId, int redoToolId, std::function<IUndoHistory*()> findHistory) {
    InstallUndoButton(bar, undoToolId, CUndoButton::kUndoCommand, findHistory);
    InstallUndoButton(bar, redoToolId, CUndoButton::kRedoCommand, findHistory);
}

namespace {

// The methods use 'view' unchecked; DrawViewHistory hands the object out only after setting it to
// a view that is not null.
class CDrawViewHistory : public IUndoHistory {
public:
    CDrawView* view = nullptr;
    void GetUndoNames(std::list<std::string>& names) const override { view->GetUndoNames(names); }
    void GetRedoNames(std::list<std::string>& names) const override { view->GetRedoNames(names); }
    int UndoRedoSteps(int command, int count) override {
        // Any command other than kUndoCommand is replayed as redo.
        return view->UndoRedoSteps(command == CUndoButton::kUndoCommand ? ViewCmd::kEditUndo : ViewCmd::kEditRedo,
                                   count);
    }
};

}  // namespace

std::function<IUndoHistory*()> DrawViewHistory(std::function<CDrawView*()> activeView) {
    // Copies of the returned function share this one object, so a history answered earlier follows
    // the latest lookup. Use it at once and do not keep it: the view it points to may be closed
    // later.
    auto history = std::make_shared<CDrawViewHistory>();
    return [history, activeView]() -> IUndoHistory* {
        history->view = activeView ? activeView() : nullptr;
        return history->view ? history.get() : nullptr;
    };
}
