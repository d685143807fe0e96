/*
 * Keeps a list of outside programs, reads and writes it in the settings store, and starts a tool
 * as a child process. Run first calls Prepare, which resolves macros, program, arguments and
 * folder, and spawns only if that left no error. Failures travel as message texts for the user,
 * and an empty text means success. Starting works on the tool and context passed in and touches no
 * member. Defaults are added only to an empty list, so Load has to run before AddDefaultsIfEmpty.
 */
#include "editor/shell/customize/UserTools.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "editor/shell/customize/DrawXmlSetting.h"

extern char** environ;

namespace {

// The candidates stand in order of preference, and the list must not be empty, because ToolOfKind
// falls back on its first name.
struct Kind {
    const char* label;
    const char* mime;
    const char* category;
    std::vector<const char*> candidates;
};

const Kind kTextEditor{"文本编辑器", "text/plain", "TextEditor",
                       {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed", "featherpad",
                        "leafpad", "geany"}};
const Kind kPictureEditor{"图片编辑器", "image/png", "RasterGraphics",
                          {"pinta", "gimp", "kolourpaint", "krita", "mtpaint", "drawing", "gpaint"}};

bool Has(const std::vector<std::string>& list, const char* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The desktop's default for the kind when it is an editor (a viewer does not do), else the first
// installed program of the list, else the list's first name.
CUserTool ToolOfKind(const Kind& kind, const DesktopApps::Env& env) {
    CUserTool tool;
    tool.label = kind.label;
    for (const DesktopApps::Entry& entry : DesktopApps::DefaultsFor(kind.mime, env)) {
        // The entry must claim the editor category and must not claim to be a viewer as well;
        // otherwise the next default gets its turn.
        if (!Has(entry.categories, kind.category) || Has(entry.categories, "Viewer")) continue;
        // The first word of exec is the program. The others are joined with quotes where needed,
        // so that SplitArguments can recover the same words at the start.
        tool.command = entry.exec.front();
        tool.arguments = CUserTools::JoinArguments(std::vector<std::string>(entry.exec.begin() + 1, entry.exec.end()));
        return tool;
    }
    for (const char* name : kind.candidates)
        if (!DesktopApps::FindProgram(name, env.path).empty()) {
            tool.command = name;
            return tool;
        }
    // With nothing installed the tool still gets a name, so it can stand in the list, and Prepare
    // reports the missing program when it is started.
    tool.command = kind.candidates.front();
    return tool;
}

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be examined
// does not.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ToolName(const CUserTool& tool) { return tool.label.empty() ? tool.command : tool.label; }

// Substitute pairs these with its values by position, so a change of order here must be made there
// too.
const char* const kMacros[] = {"$(FilePath)", "$(FileDir)", "$(FileName)"};

}  // namespace

std::vector<CUserTool> CUserTools::DefaultTools(const DesktopApps::Env& env) {
    return {ToolOfKind(kTextEditor, env), ToolOfKind(kPictureEditor, env),
            CUserTool{"文件管理器", "xdg-open", "$(FileDir)", ""}};
}

bool CUserTools::AddDefaultsIfEmpty(const DesktopApps::Env& env) {
    if (!m_tools.empty()) return false;
    m_tools = DefaultTools(env);
    return true;
}

// The list is cleared before the store is looked at, so a failed read leaves no tools rather than
// the former ones. A stored count of 0 also answers false.
bool CUserTools::Load() {
    m_tools.clear();
    CDrawXmlSetting store;
    int count = 0;
    if (!store.FindKey(kStoreKey) || !store.Read("Count", count)) return false;
    // The limit counts tools read, not indices: with Count 12 and Tool3 missing, Tool0 to Tool2
    // and Tool4 to Tool10 make the ten.
    for (int i = 0; i < count && m_tools.size() < kMaxTools; ++i) {
        CDrawXmlSetting tool;
        if (!tool.FindKey(std::string(kStoreKey) + "\\Tool" + std::to_string(i))) continue;
        CUserTool t;
        tool.Read("Label", t.label);
        tool.Read("Command", t.command);
        tool.Read("Arguments", t.arguments);
        tool.Read("InitialDirectory", t.initialDir);
        m_tools.push_back(std::move(t));
    }
    return !m_tools.empty();
}

void CUserTools::Save() const {
    CDrawXmlSetting store;
    // Removes the old tool keys first; after shrinking from five tools to two, Tool2 to Tool4
    // would otherwise remain.
    store.DeleteKey(kStoreKey, false);
    if (!store.OpenKey(kStoreKey)) return;
    store.Write("Count", int(m_tools.size()));
    for (size_t i = 0; i < m_tools.size(); ++i) {
        CDrawXmlSetting tool;
        if (!tool.OpenKey(std::string(kStoreKey) + "\\Tool" + std::to_string(i))) continue;
        tool.Write("Label", m_tools[i].label);
        tool.Write("Command", m_tools[i].command);
        tool.Write("Arguments", m_tools[i].arguments);
        tool.Write("InitialDirectory", m_tools[i].initialDir);
    }
}

CUserTools::Context CUserTools::Context::FromProcess(const std::string& drawingPath, const std::string& drawingTitle) {
    const char* home = std::getenv("HOME");
    const char* path = std::getenv("PATH");
    // The fallback applies only when PATH is unset; a PATH set to nothing is passed on empty.
    return {drawingPath, home ? home : "", path ? path : "/usr/local/bin:/usr/bin:/bin", drawingTitle};
}

std::vector<std::string> CUserTools::SplitArguments(const std::string& text) {
    return DesktopApps::SplitQuoted(text, false);
}

// Quotes an argument only if it is empty or holds a blank, tab or quote: the two arguments a b and
// x become "a b" x. Quotes and backslashes get a backslash inside quotes only; an unquoted
// argument is copied unchanged.
std::string CUserTools::JoinArguments(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) {
        if (!text.empty()) text += ' ';
        if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) {
            text += a;
            continue;
        }
        text += '"';
        for (char c : a) {
            if (c == '"' || c == '\\') text += '\\';
            text += c;
        }
        text += '"';
    }
    return text;
}

bool CUserTools::UsesDrawingFile(const std::string& text) {
    for (const char* macro : kMacros)
        if (text.find(macro) != std::string::npos) return true;
    return false;
}

std::string CUserTools::Substitute(const std::string& text, const Context& context) {
    const std::string& file = context.drawingPath;
    const size_t slash = file.rfind('/');
    // For "/work/a.dwg" the folder is "/work", for "/a.dwg" it is "/" and for "a.dwg" it is ".".
    // The root needs its own case, since cutting at offset 0 would leave an empty text.
    const std::string dir = file.empty() ? context.home : slash == 0 ? "/" : slash == std::string::npos ? "." : file.substr(0, slash);
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const std::pair<const char*, const std::string*> macros[] = {
        {kMacros[0], &file}, {kMacros[1], &dir}, {kMacros[2], &name}};
    std::string out;
    // A single pass from left to right: inserted values are not scanned again, so a file whose
    // name contains "$(FileDir)" comes through unchanged.
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [macro, value] : macros) {
            if (text.compare(i, std::strlen(macro), macro) == 0) {
                out += *value;
                i += std::strlen(macro);
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

// Callers must test error before using the rest: when the folder check fails, program and argv are
// already filled.
CUserTools::Launch CUserTools::Prepare(const CUserTool& tool, const Context& context) {
    Launch launch;
    // The macros stand for the drawing's file: without one they would name nothing (or the home folder).
    if (context.drawingPath.empty() &&
        (UsesDrawingFile(tool.command) || UsesDrawingFile(tool.arguments) || UsesDrawingFile(tool.initialDir))) {
        launch.error = context.drawingTitle.empty()
                           ? "工具“" + ToolName(tool) + "”要用当前图形的文件，但没有打开的图形。"
                           : "工具“" + ToolName(tool) + "”要用当前图形的文件，但图形“" + context.drawingTitle +
                                 "”还没有保存。请先保存图形，再启动这个工具。";
        return launch;
    }
    // The program text is not split, so a blank in it is part of the name.
    const std::string command = Substitute(tool.command, context);
    launch.program = DesktopApps::FindProgram(command, context.path);
    if (launch.program.empty()) {
        launch.error = "工具“" + ToolName(tool) + "”无法启动：找不到程序“" + command + "”。";
        return launch;
    }
    launch.argv.push_back(command);
    for (const std::string& arg : SplitArguments(tool.arguments)) {
        std::string value = Substitute(arg, context);
        // An argument whose macros came out empty is dropped, as $(FileName) would for a path
        // ending in a slash. One written as "" was empty from the start and is passed on.
        if (value.empty() && !arg.empty()) continue;
        launch.argv.push_back(std::move(value));
    }
    launch.folder = Substitute(tool.initialDir, context);
    if (!launch.folder.empty() && !IsFolder(launch.folder)) {
        launch.error = "工具“" + ToolName(tool) + "”无法启动：初始目录“" + launch.folder + "”不存在。";
        return launch;
    }
    return launch;
}

std::string CUserTools::Run(const CUserTool& tool, const Context& context) {
    const Launch launch = Prepare(tool, context);
    if (!launch.error.empty()) return launch.error;
    std::vector<char*> argv;
    // The pointers refer to the strings in launch, which must stay alive and unchanged until
    // posix_spawn returns.
    for (const std::string& a : launch.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The change of folder happens in the child alone; the editor's own working folder stays as it
    // is.
    if (!launch.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());
    // The editor's own files stay its own.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, launch.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno.
    if (rc != 0) return "工具“" + ToolName(tool) + "”无法启动：" + std::strerror(rc) + "。";
    // The tool runs on its own; its end is collected so that it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    // Success means only that the process was started; its exit status is discarded.
    return "";
}
