// CMainFrame: the status bar's prompts of pointed commands, the title that names the active drawing,
// and the states of the window menu's commands.
#include <wx/docview.h>
#include <wx/menu.h>

#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/CommandPrompts.h"
#include "editor/shell/frame/MainFrame.h"

namespace {

const char* kAppTitle = "Korvo";

// The items of 'menu' and its submenus carry their commands' prompts as their help (the help panel's
// topics show them too).
void SetPrompts(wxMenu* menu) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) SetPrompts(item->GetSubMenu());
        else if (const wxString prompt = CommandPrompts::Prompt(item->GetId()); !prompt.empty()) item->SetHelp(prompt);
    }
}

}  // namespace

void CMainFrame::BindFrameStatus() {
    if (wxMenuBar* bar = GetMenuBar())
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) SetPrompts(bar->GetMenu(i));
    // A menu item as it is pointed at (the menu bar's, and the popup menus of the frame's windows,
    // whose menu events come up to the frame); "就绪" again when the menu closes.
    Bind(wxEVT_MENU_HIGHLIGHT, [this](wxMenuEvent& event) { ShowCommandPrompt(event.GetMenuId(), event.GetMenu()); });
    Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& event) {
        ShowCommandPrompt(wxID_NONE);
        event.Skip();
    });
    // A toolbar button as the pointer enters it; -1 when it left the buttons.
    Bind(wxEVT_TOOL_ENTER, [this](wxCommandEvent& event) { ShowCommandPrompt(event.GetSelection()); });
    // The title follows the active drawing: a tab chosen, a drawing saved under a new name, closed.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        const wxString title = FrameTitle();
        if (GetTitle() != title) SetTitle(title);
        event.Skip();
    });
    // The window menu's commands on the open drawings: greyed while none is open. (A drawing frame
    // takes "显示(隐藏)模版 " itself; it reaches the frame only when no drawing is open.)
    const auto onDrawings = [this](wxUpdateUIEvent& event) { event.Enable(GetActiveChild() != nullptr); };
    Bind(wxEVT_UPDATE_UI, onDrawings, kWindowClose, kWindowPrevious);
    Bind(wxEVT_UPDATE_UI, onDrawings, kCmdShowTemplateBars);
}

void CMainFrame::ShowCommandPrompt(int id, const wxMenu* menu) {
    wxStatusBar* status = GetStatusBar();
    if (!status) return;
    wxString prompt = CommandPrompts::Prompt(id);
    if (prompt.empty() && id >= 0) {
        const wxMenuItem* item = menu ? menu->FindItem(id) : nullptr;
        if (!item && GetMenuBar()) item = GetMenuBar()->FindItem(id);
        if (item && !item->IsSubMenu()) {
            prompt = item->GetHelp().BeforeFirst('\n');
            // The bars menu's entries show and hide the bar or panel they name.
            if (prompt.empty() && m_pBarsMenu && m_pBarsMenu->FindChildItem(id))
                prompt = wxString::FromUTF8("显示或隐藏") + item->GetItemLabelText();
        }
    }
    const wxString text = prompt.empty() ? wxString::FromUTF8(CommandPrompts::kIdleMessage) : prompt;
    if (status->GetStatusText(0) != text) status->SetStatusText(text, 0);
}

wxString CMainFrame::FrameTitle() const {
    const auto* child = dynamic_cast<const CChildFrame*>(GetActiveChild());
    const wxDocument* doc = child ? child->GetDocument() : nullptr;
    return doc ? doc->GetUserReadableName() + " - " + kAppTitle : wxString(kAppTitle);
}
