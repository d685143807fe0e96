#pragma once
// The help commands of the main frame, answered in its help panel "实时在线帮助":
//   help topics (0xE143) and default help (0xE147): the topics page, every command of the menus by
//     menu, each a link to its topic;
//   help (0xE146, the F1 key): the topic of what has the keyboard focus;
//   context help (0xE145, Shift+F1): the pointer turns into the question-mark pointer, and the next
//     click names what the user asks about (a toolbar button, a command's control, a panel); a key
//     ends it without a topic.
// A topic of a command gives its name, its shortcut and its prompt from the menus (a toolbar button
// without a menu entry: its tip). A window that is no command shows the topic of its panel, else the
// topics page. Each topic shows the help panel and makes its tab the active one.
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "editor/view/ViewCommands.h"

class wxFrame;
class wxMenuBar;
class wxWindow;
class CDrawHelpView;
class CMainFrame;

class CHelpCommands {
public:
    enum : int {
        kHelpTopics = ViewCmd::Cmd(0xE143),
        kContextHelp = ViewCmd::Cmd(0xE145),
        kHelp = ViewCmd::Cmd(0xE146),
        kDefaultHelp = ViewCmd::Cmd(0xE147),
    };

    // Binds the commands, the keys and the help requests on 'frame', whose panel 'helpPane' holds 'view'.
    CHelpCommands(CMainFrame* frame, CDrawHelpView* view, const wxString& helpPane);
    CHelpCommands(const CHelpCommands&) = delete;
    CHelpCommands& operator=(const CHelpCommands&) = delete;

    void ShowTopics();
    // The topic of command 'id'; false (nothing shown) when neither a menu nor a toolbar has it.
    bool ShowCommand(int id);
    // The topic of 'window', clicked at 'screen' (a toolbar: its button there).
    void ShowTopicOf(wxWindow* window, const wxPoint& screen);

    // The pages, as HTML.
    static wxString TopicsPage(wxMenuBar* menus);
    static wxString CommandPage(wxMenuBar* menus, int id, const wxString& tip);
    static wxString PanelPage(const wxString& caption, const wxString& prompt);

private:
    void Show(const wxString& page);

    CMainFrame* m_pFrame;
    CDrawHelpView* m_pView;
    wxString m_helpPane;
};
