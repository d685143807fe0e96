/*
 * Finds the programs the desktop names as default for a MIME type, using only environment
 * variables and text files. Env::FromProcess gathers the search folders; DefaultsFor walks the
 * association lists in order of precedence and hands the ids it finds to ReadEntry, which locates
 * the entry file and has SplitExec turn its command into arguments. ReadEntry also asks
 * FindProgram whether the program named by TryExec is installed. Nothing is cached between calls,
 * and a list or entry file that cannot be opened just gives no values.
 */
#include "editor/shell/customize/DesktopApps.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace DesktopApps {

namespace {

// A variable that is set but empty counts as unset and gives the fallback.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// Empty parts are dropped, so "a;;b;" split at ';' gives "a" and "b", and a closing separator adds
// nothing.
std::vector<std::string> SplitList(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, sep))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

std::string Trim(const std::string& s) {
    // Cutting '\r' too lets files with CR LF line ends be read, since getline removes only the
    // '\n'.
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The key=value lines of one [section] of an ini-style file.
std::vector<std::pair<std::string, std::string>> ReadSection(const std::string& file, const std::string& section) {
    std::vector<std::pair<std::string, std::string>> values;
    std::ifstream in(file);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // Each header line sets the state anew, so lines before the first header are ignored
            // and a section that occurs twice contributes both times.
            inside = line == "[" + section + "]";
            continue;
        }
        // Only the first '=' divides the line: "Exec=app --mode=x" gives the key "Exec" and the
        // value "app --mode=x".
        const size_t eq = line.find('=');
        if (inside && eq != std::string::npos) values.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return values;
}

// The user's folder comes first. ReadEntry stops at the first readable file, so this order decides
// which one wins.
std::vector<std::string> ApplicationDirs(const Env& env) {
    std::vector<std::string> dirs = {env.dataHome + "/applications"};
    for (const std::string& d : SplitList(env.dataDirs, ':')) dirs.push_back(d + "/applications");
    return dirs;
}

bool IsExecutableFile(const std::string& path) {
    // Directories usually carry the execute bit as well, so the regular-file test is what keeps
    // them out; stat follows symbolic links to their target.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

Env Env::FromProcess() {
    const std::string home = EnvOr("HOME", "");
    Env env;
    env.configHome = EnvOr("XDG_CONFIG_HOME", home + "/.config");
    env.configDirs = EnvOr("XDG_CONFIG_DIRS", "/etc/xdg");
    env.dataHome = EnvOr("XDG_DATA_HOME", home + "/.local/share");
    env.dataDirs = EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    env.path = EnvOr("PATH", "/usr/local/bin:/usr/bin:/bin");
    return env;
}

std::vector<std::string> SplitQuoted(const std::string& text, bool anyEscape) {
    std::vector<std::string> args;
    std::string cur;
    // 'any' records that an argument has begun even if it has no characters yet, so "" in quotes
    // yields an empty argument while a run of blanks yields none.
    bool quoted = false, any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A backslash at the very end of the text has nothing to escape and is kept as a plain
            // character.
            const bool escape = c == '\\' && i + 1 < text.size() &&
                                (anyEscape || text[i + 1] == '"' || text[i + 1] == '\\');
            if (escape) cur += text[++i];
            else if (c == '"') quoted = false;
            else cur += c;
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ' ' || c == '\t') {
            if (any) args.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) args.push_back(cur);
    return args;
}

std::vector<std::string> SplitExec(const std::string& exec) {
    std::vector<std::string> args = SplitQuoted(exec, true);
    // Field codes stand for files, URLs, the icon and the entry; none is given here.
    std::vector<std::string> out;
    for (std::string& a : args) {
        if (a.size() == 2 && a[0] == '%' && a[1] != '%') continue;
        std::string r;
        for (size_t i = 0; i < a.size(); ++i) {
            // A code inside a longer argument is cut out of it: "--file=%f" becomes "--file=" and
            // "50%%" becomes "50%". A lone '%' at the end stays.
            if (a[i] == '%' && i + 1 < a.size()) {
                if (a[i + 1] == '%') r += '%';
                ++i;
                continue;
            }
            r += a[i];
        }
        if (!r.empty()) out.push_back(r);
    }
    return out;
}

std::optional<Entry> ReadEntry(const std::string& id, const Env& env) {
    // An id is a plain file name; refusing '/' keeps the lookup inside the applications folders.
    if (id.empty() || id.find('/') != std::string::npos) return std::nullopt;
    for (const std::string& dir : ApplicationDirs(env)) {
        const std::string file = dir + "/" + id;
        if (access(file.c_str(), R_OK) != 0) continue;
        Entry entry;
        entry.id = id;
        bool hidden = false;
        std::string tryExec;
        // When a key is repeated, its last line wins.
        for (const auto& [key, value] : ReadSection(file, "Desktop Entry")) {
            if (key == "Name") entry.name = value;
            else if (key == "Exec") entry.exec = SplitExec(value);
            else if (key == "TryExec") tryExec = value;
            else if (key == "Categories") entry.categories = SplitList(value, ';');
            else if (key == "Hidden") hidden = value == "true";
        }
        // The first readable file settles the matter: a user's entry with Hidden=true masks a
        // system entry of the same id, because the search does not go on to later folders.
        if (hidden || entry.exec.empty()) return std::nullopt;
        if (!tryExec.empty() && FindProgram(tryExec, env.path).empty()) return std::nullopt;
        return entry;
    }
    return std::nullopt;
}

std::vector<Entry> DefaultsFor(const std::string& mime, const Env& env) {
    std::vector<std::string> lists = {env.configHome + "/mimeapps.list"};
    for (const std::string& d : SplitList(env.configDirs, ':')) lists.push_back(d + "/mimeapps.list");
    lists.push_back(env.dataHome + "/applications/mimeapps.list");
    for (const std::string& d : SplitList(env.dataDirs, ':')) {
        lists.push_back(d + "/applications/mimeapps.list");
        lists.push_back(d + "/applications/defaults.list");
    }
    std::vector<Entry> found;
    // Ids are collected from all lists rather than from the first that matches, so later lists
    // supply further choices after the preferred ones.
    for (const std::string& list : lists) {
        for (const auto& [key, value] : ReadSection(list, "Default Applications")) {
            if (key != mime) continue;
            for (const std::string& id : SplitList(value, ';')) {
                bool seen = false;
                // An id named in several lists keeps its earliest, highest-ranking place.
                for (const Entry& e : found) seen |= e.id == id;
                if (seen) continue;
                if (std::optional<Entry> entry = ReadEntry(id, env)) found.push_back(std::move(*entry));
            }
        }
    }
    return found;
}

std::string FindProgram(const std::string& program, const std::string& path) {
    if (program.empty()) return "";
    // A name with a slash is not looked up in 'path'; a relative one is taken from the current
    // directory.
    if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : "";
    for (const std::string& dir : SplitList(path, ':')) {
        const std::string full = dir + "/" + program;
        if (IsExecutableFile(full)) return full;
    }
    return "";
}

}  // namespace DesktopApps
