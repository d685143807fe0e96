#pragma once
// What the desktop says about its applications: the default application of a file type (the
// freedesktop "mimeapps.list" files) and the desktop entries (".desktop" files) that describe them.
// Read only to choose sensible programs for the first user tools.
#include <optional>
#include <string>
#include <vector>

namespace DesktopApps {

// The folders the lookup searches, as the XDG variables give them (colon-separated lists for the
// "Dirs"); FromProcess fills them from the environment with the XDG base directory defaults.
struct Env {
    std::string configHome, configDirs, dataHome, dataDirs, path;
    static Env FromProcess();
};

struct Entry {
    std::string id;          // "org.example.Editor.desktop"
    std::string name;        // Name=
    std::vector<std::string> exec;  // Exec= split into arguments, field codes left out
    std::vector<std::string> categories;
};

// The desktop entries named default for 'mime', in the order the mimeapps.list files give them (the
// user's files before the system's); only entries that can be found.
std::vector<Entry> DefaultsFor(const std::string& mime, const Env& env);
// Reads the desktop entry 'id' from the applications folders; nothing when it is missing, hidden or
// has no command.
std::optional<Entry> ReadEntry(const std::string& id, const Env& env);
// Splits a command line at blanks (no shell takes part): a part in double quotes stays whole, and inside
// quotes a backslash takes the next character literally (any character with 'anyEscape', else only a
// quote or a backslash).
std::vector<std::string> SplitQuoted(const std::string& text, bool anyEscape);
// The arguments of an Exec= value: quoted arguments kept whole, escapes resolved, field codes (%f, %U,
// ...) left out and "%%" made "%".
std::vector<std::string> SplitExec(const std::string& exec);
// The full path of 'program' found in the folders of 'path' (or 'program' itself when it names a
// file by its path) as an executable file; "" when there is none.
std::string FindProgram(const std::string& program, const std::string& path);

}  // namespace DesktopApps
