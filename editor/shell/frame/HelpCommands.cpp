/*
 * Builds small HTML help pages from the menus and toolbars as they are at the moment of asking, so
 * no topic text is stored here. Menu commands, F1 keys, help events and clicked links end in
 * ShowTopics, ShowCommand or ShowTopicOf. These gather labels and prompts, have a static page
 * builder turn them into HTML, and hand the result to Show, which loads it and brings the help
 * panel forward. The static builders use no member, so a menu bar alone is enough to run them.
 */
#include "editor/shell/frame/HelpCommands.h"

#include <wx/aui/auibar.h>
#include <wx/cshelp.h>
#include <wx/menu.h>

#include "editor/shell/frame/HelpView.h"
#include "editor/shell/frame/MainFrame.h"

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

// Works in one pass over the input, so the ampersand of an entity just written is not escaped a
// second time.
wxString Escape(const wxString& text) {
    wxString out;
    for (wxUniChar c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// The title must come in as plain text, since it is escaped here; the body goes in as it stands,
// so callers escape its text parts themselves.
wxString Page(const wxString& title, const wxString& body) {
    return "<html><head><meta charset=\"UTF-8\"><title>" + Escape(title) + "</title></head><body><h3>" + Escape(title) +
           "</h3>" + body + "</body></html>";
}

// Takes what follows the tab in the full label: an entry ending in a tab and "Ctrl+C" gives
// "Ctrl+C", one without a tab gives an empty string.
wxString Shortcut(const wxMenuItem* item) {
    const wxString label = item->GetItemLabel();
    return label.Contains('\t') ? label.AfterFirst('\t') : wxString();
}

void ListItems(wxMenu* menu, wxString& body) {
    body += "<ul>";
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const wxString label = Escape(item->GetItemLabelText());
        if (wxMenu* sub = item->GetSubMenu()) {
            body += "<li>" + label;
            // The nested list goes inside the still open list item, so it shows indented under the
            // submenu's name.
            ListItems(sub, body);
            body += "</li>";
            continue;
        }
        // The id makes a round trip: 12200 is written as "command:12200", and the view's link
        // handler parses it back and passes 12200 to ShowCommand.
        body += wxString::Format("<li><a href=\"command:%d\">", item->GetId()) + label + "</a>";
        if (!Shortcut(item).empty()) body += " &nbsp;" + Escape(Shortcut(item));
        if (!item->GetHelp().empty()) body += " &mdash; " + Escape(item->GetHelp());
        body += "</li>";
    }
    body += "</ul>";
}

// The menu entry whose label (without mnemonic) is 'text'.
wxMenuItem* FindByLabel(wxMenu* menu, const wxString& text) {
    // Depth first, so the first match in menu order wins; an entry that opens a submenu is
    // searched but not matched itself.
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->GetSubMenu()) {
            if (wxMenuItem* found = FindByLabel(item->GetSubMenu(), text)) return found;
        } else if (!item->IsSeparator() && item->GetItemLabelText() == text) {
            return item;
        }
    }
    return nullptr;
}

wxAuiToolBar* ToolBarOf(wxWindow* window) {
    // Starts at the window itself, so a toolbar yields itself and a control on it yields the
    // toolbar.
    for (; window; window = window->GetParent())
        if (auto* bar = dynamic_cast<wxAuiToolBar*>(window)) return bar;
    return nullptr;
}

}  // namespace

// The handlers capture this object, so it has to live as long as the frame and the view can still
// call them.
CHelpCommands::CHelpCommands(CMainFrame* frame, CDrawHelpView* view, const wxString& helpPane)
    : m_pFrame(frame), m_pView(view), m_helpPane(helpPane) {
    m_pView->m_onCommandLink = [this](int command) { ShowCommand(command); };
    m_pFrame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowTopics(); }, kHelpTopics);
    m_pFrame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowTopics(); }, kDefaultHelp);
    // The default position says there is no pointer position, which makes ShowTopicOf skip its
    // search for a toolbar button.
    m_pFrame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowTopicOf(wxWindow::FindFocus(), wxDefaultPosition); }, kHelp);
    // Help mode lasts until the next click or key; the click's window then asks for help (below).
    m_pFrame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { wxContextHelp help(m_pFrame, true); }, kContextHelp);
    m_pFrame->Bind(wxEVT_HELP, [this](wxHelpEvent& event) {
        ShowTopicOf(dynamic_cast<wxWindow*>(event.GetEventObject()), event.GetPosition());
    });
    // F1 and Shift+F1 wherever the keyboard focus is in the frame. Help mode starts once the key's own
    // handling is over.
    m_pFrame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Masking out Shift lets F1 and Shift+F1 through; with Ctrl or Alt the key is left to
        // other handlers.
        if (event.GetKeyCode() != WXK_F1 || (event.GetModifiers() & ~wxMOD_SHIFT) != 0) {
            event.Skip();
            return;
        }
        const int command = event.ShiftDown() ? kContextHelp : kHelp;
        m_pFrame->CallAfter([this, command] {
            wxCommandEvent request(wxEVT_MENU, command);
            request.SetEventObject(m_pFrame);
            m_pFrame->ProcessWindowEvent(request);
        });
    });
}

void CHelpCommands::Show(const wxString& page) {
    m_pView->SetPage(page);
    if (CPanelGroup* group = m_pFrame->GetPanelGroup()) group->ShowPanel(m_helpPane, true, true);
}

void CHelpCommands::ShowTopics() { Show(TopicsPage(m_pFrame->GetMenuBar())); }

bool CHelpCommands::ShowCommand(int id) {
    wxString tip;
    const wxAuiPaneInfoArray& panes = m_pFrame->GetAuiManager().GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (auto* bar = dynamic_cast<wxAuiToolBar*>(panes[i].window))
            if (wxAuiToolBarItem* tool = bar->FindTool(id)) {
                // The long help is preferred because it serves as the prompt; the short one stands
                // in when it is empty.
                tip = !tool->GetLongHelp().empty() ? tool->GetLongHelp() : tool->GetShortHelp();
                break;
            }
    const wxString page = CommandPage(m_pFrame->GetMenuBar(), id, tip);
    // Tested before Show, so a command without a topic leaves the current page in place and
    // ShowTopicOf can try its next step.
    if (page.empty()) return false;
    Show(page);
    return true;
}

// Goes from the most specific topic to the most general, and the first step that finds one ends
// the search.
void CHelpCommands::ShowTopicOf(wxWindow* window, const wxPoint& screen) {
    if (!window) {
        ShowTopics();
        return;
    }
    // A toolbar: the button under the pointer.
    if (wxAuiToolBar* bar = ToolBarOf(window); bar == window && screen != wxDefaultPosition) {
        wxAuiToolBarItem* tool = bar->FindToolByPosition(bar->ScreenToClient(screen).x, bar->ScreenToClient(screen).y);
        if (tool && tool->GetId() != wxID_ANY && ShowCommand(tool->GetId())) return;
    }
    // A command's own control (a toolbar's combo box).
    for (wxWindow* w = window; w && !w->IsTopLevel(); w = w->GetParent())
        if (w->GetId() > 0 && ShowCommand(w->GetId())) return;
    // A panel: its caption, and the prompt of its menu entry.
    wxString caption;
    if (CPanelGroup* group = m_pFrame->GetPanelGroup(); group && !group->PanelOf(window).empty())
        caption = group->GetCaption(group->PanelOf(window));
    // Runs only when the panel group gave no caption, and stops at the nearest enclosing pane that
    // has one.
    for (wxWindow* w = window; caption.empty() && w; w = w->GetParent()) {
        const wxAuiPaneInfo& pane = m_pFrame->GetAuiManager().FindPane(w);  // unpinned too
        if (pane.IsOk() && !pane.IsToolbar() && !pane.caption.empty()) caption = pane.caption;
    }
    if (caption.empty()) {
        ShowTopics();
        return;
    }
    wxString prompt;
    wxMenuBar* menus = m_pFrame->GetMenuBar();
    // Relies on a panel's caption and its menu label being the same text, as with "图元属性"; a match
    // without a prompt does not stop the search in later menus.
    for (size_t i = 0; menus && i < menus->GetMenuCount() && prompt.empty(); ++i)
        if (wxMenuItem* item = FindByLabel(menus->GetMenu(i), caption)) prompt = item->GetHelp();
    Show(PanelPage(caption, prompt));
}

wxString CHelpCommands::TopicsPage(wxMenuBar* menus) {
    wxString body;
    for (size_t i = 0; menus && i < menus->GetMenuCount(); ++i) {
        body += "<h4>" + Escape(menus->GetMenuLabelText(i)) + "</h4>";
        ListItems(menus->GetMenu(i), body);
    }
    wxString title = U("帮助主题");
    if (wxMenuItem* item = menus ? menus->FindItem(kHelpTopics) : nullptr) title = item->GetItemLabelText();
    return Page(title, body);
}

// An empty result means there is no topic. With only a tip, say "Grid", the tip becomes the title,
// and the comparison with the title below keeps it from appearing again as the body.
wxString CHelpCommands::CommandPage(wxMenuBar* menus, int id, const wxString& tip) {
    wxMenuItem* item = menus ? menus->FindItem(id) : nullptr;
    if (!item && tip.empty()) return {};
    wxString title = item ? item->GetItemLabelText() : tip;
    wxString body;
    if (item && !Shortcut(item).empty()) body += "<p><b>" + Escape(Shortcut(item)) + "</b></p>";
    const wxString prompt = item && !item->GetHelp().empty() ? item->GetHelp() : tip;
    if (!prompt.empty() && prompt != title) body += "<p>" + Escape(prompt) + "</p>";
    return Page(title, body);
}

wxString CHelpCommands::PanelPage(const wxString& caption, const wxString& prompt) {
    return Page(caption, prompt.empty() ? wxString() : "<p>" + Escape(prompt) + "</p>");
}
