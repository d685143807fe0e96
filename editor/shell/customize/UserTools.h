#pragma once
// The user tools: up to ten outside programs that the tools menu lists and starts, each with its
// label, its program, its arguments and the folder it starts in.
//
// Arguments are written as on a command line: separated by blanks, a part in double quotes kept whole
// (a backslash before a quote or a backslash inside quotes takes it literally). They are split first
// and the macros substituted in each argument afterwards, so a file name with blanks stays one
// argument. No shell takes part: the program is started directly with the argument vector.
//   $(FilePath)  the active drawing's file, full path
//   $(FileDir)   the folder of that file
//   $(FileName)  the file's name without its folder
// A tool whose program, arguments or folder use a macro does not start while the active drawing has no
// file yet (or no drawing is open): the message says that the drawing must be saved first. The folder
// the tool starts in takes the same macros; an empty one leaves the editor's own.
//
// On a start with no tool the three first tools are added: a text editor, a picture editor and the
// file manager (xdg-open of the drawing's folder); the first two are the desktop's default
// applications for plain text and for pictures when it names editors, else the first editor of a
// short list found installed.
//
// Kept in the settings store under "Workspace\UserTools": "Count", and per tool a key "Tool<i>" with
// "Label", "Command", "Arguments" and "InitialDirectory".
#include <string>
#include <vector>

#include "editor/shell/customize/DesktopApps.h"

struct CUserTool {
    std::string label;
    std::string command;
    std::string arguments;
    std::string initialDir;
    bool operator==(const CUserTool&) const = default;
};

class CUserTools {
public:
    static constexpr size_t kMaxTools = 10;
    static constexpr const char* kStoreKey = "Workspace\\UserTools";

    std::vector<CUserTool>& Tools() { return m_tools; }
    const std::vector<CUserTool>& Tools() const { return m_tools; }

    // Reads the tools from the store; false when none are stored.
    bool Load();
    void Save() const;
    // With no tool: the three first tools; answers whether they were added.
    bool AddDefaultsIfEmpty(const DesktopApps::Env& env);
    static std::vector<CUserTool> DefaultTools(const DesktopApps::Env& env);

    // What the macros stand for.
    struct Context {
        std::string drawingPath;   // "" without a saved active drawing
        std::string home;
        std::string path;          // the program search path ($PATH)
        std::string drawingTitle;  // the active drawing's title; "" when no drawing is open
        static Context FromProcess(const std::string& drawingPath, const std::string& drawingTitle = {});
    };
    // A tool ready to start: the program's full path, the argument vector (the program's name first)
    // and the folder; or the message that says why it cannot start.
    struct Launch {
        std::string program;
        std::vector<std::string> argv;
        std::string folder;
        std::string error;
    };
    static Launch Prepare(const CUserTool& tool, const Context& context);
    // Starts the tool; "" when it started, else the message for the user.
    static std::string Run(const CUserTool& tool, const Context& context);

    static std::vector<std::string> SplitArguments(const std::string& text);
    static std::string JoinArguments(const std::vector<std::string>& args);
    static std::string Substitute(const std::string& text, const Context& context);
    // Whether a text uses $(FilePath), $(FileDir) or $(FileName).
    static bool UsesDrawingFile(const std::string& text);

private:
    std::vector<CUserTool> m_tools;
};
