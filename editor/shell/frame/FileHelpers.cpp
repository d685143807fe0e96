/*
 * Deletes or trashes paths, makes temporary files, compacts compound-file stores and decodes 8-bit
 * strings into a caller's wide buffer. The functions keep no state between calls and report
 * failure only through their results: an errno value, false or null. Deleting and compacting both
 * end in a rename, so what they move and where it goes must lie on one file system.
 */
#include "editor/shell/frame/FileHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/CompoundStorage.h"
#include "platform/DataPaths.h"
#include "platform/TextCodec.h"

namespace fs = std::filesystem;

namespace {

std::string TrashHome() {
    // An empty variable counts as unset. With XDG_DATA_HOME "/d" the trash is "/d/Trash"; with
    // neither variable set it is "/tmp/.local/share/Trash".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/Trash";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/Trash";
}

// Moves 'path' into the trash: files/<name> and info/<name>.trashinfo, the name made unique.
int MoveToTrash(const fs::path& path) {
    const std::string trash = TrashHome();
    if (!DataPaths::MakeDirs(trash + "/files") || !DataPaths::MakeDirs(trash + "/info")) return EACCES;
    const std::string base = path.filename().string();
    // For "a.txt" the names tried are "a.txt", "a.txt.1" and so on up to "a.txt.999"; only a name
    // already claimed moves on to the next, any other error ends the search.
    for (int n = 0; n < 1000; ++n) {
        const std::string name = n == 0 ? base : base + "." + std::to_string(n);
        const std::string info = trash + "/info/" + name + ".trashinfo";
        std::FILE* f = std::fopen(info.c_str(), "wx");  // exclusive: claims the name
        if (!f) {
            if (errno == EEXIST) continue;
            return errno;
        }
        char when[32];
        const std::time_t now = std::time(nullptr);
        std::tm tm {};
        localtime_r(&now, &tm);
        std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &tm);
        std::fprintf(f, "[Trash Info]\nPath=%s\nDeletionDate=%s\n", path.string().c_str(), when);
        std::fclose(f);
        std::error_code ec;
        fs::rename(path, trash + "/files/" + name, ec);
        // The claim is given up again, or an information file would stand for an item that never
        // moved. An item on another file system ends here with EXDEV, still in its place.
        if (ec) {
            ::unlink(info.c_str());
            return ec.value();
        }
        return 0;
    }
    return EEXIST;
}

}  // namespace

int DeleteFileOrFolder(const std::string& path, int permanent) {
    if (path.empty()) return EINVAL;
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    if (ec) return ec.value();
    // Normalised before the test so that dots cannot hide the root: "/a/.." becomes "/". "/a/b/.."
    // becomes "/a/", which has no file name and is refused, as is any path ending in a slash.
    const fs::path normal = full.lexically_normal();
    if (normal == normal.root_path() || !normal.has_filename()) return EINVAL;  // "/" and the like
    // The link itself is looked at, not its target, so a dangling link can still be deleted.
    if (!fs::exists(fs::symlink_status(normal, ec))) return ENOENT;
    if (permanent == 0) return MoveToTrash(normal);
    fs::remove_all(normal, ec);
    return ec ? ec.value() : 0;
}

bool GetTempFileName(std::string& out) {
    out = DataPaths::MakeTempFile("~EX", ".tmp");
    return !out.empty();
}

bool CompactStore(const std::string& storePath) {
    Stg::Error error = Stg::Error::None;
    auto store = Stg::Storage::OpenFile(storePath, Stg::ReadWrite | Stg::ShareExclusive, &error);
    if (!store) return false;
    const size_t slash = storePath.rfind('/');
    // The copy goes in the store's own folder, since rename cannot cross file systems.
    const std::string dir = slash == std::string::npos ? "." : storePath.substr(0, slash);
    // The copy's name is claimed exclusively (mkstemp), then the compound file is made over it.
    const std::string temp = DataPaths::MakeTempFile(".compact", ".tmp", dir);
    if (temp.empty()) return false;
    bool ok = false;
    {
        auto copy = Stg::Storage::CreateFile(temp, Stg::ReadWrite | Stg::ShareExclusive | Stg::Create, &error);
        if (copy) ok = store->CopyTo(*copy) == Stg::Error::None && copy->Commit() == Stg::Error::None;
    }
    // Both the copy, by the end of its block, and the store are closed before the rename swaps the
    // files.
    store.reset();
    if (ok && std::rename(temp.c_str(), storePath.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

wchar_t* AnsiToWide(wchar_t* buffer, const char* s, int length, unsigned codePage) {
    if (!buffer || !s) return nullptr;
    if (length > 0) buffer[0] = 0;
    std::string utf8;
    switch (codePage) {
    // Code page 0 is read as GBK whatever the locale.
    case 0:
    case 936: utf8 = TextCodec::GbkToUtf8(s); break;
    case 65001:
        if (!TextCodec::IsValidUtf8(s)) return nullptr;
        utf8 = s;
        break;
    case 1252: utf8 = TextCodec::Cp1252ToUtf8(s); break;
    default: return nullptr;
    }
    const std::wstring wide = TextCodec::Utf8ToWide(utf8);
    // The terminator needs room too: "abc" takes a length of 4, and 3 gives null.
    if (length <= 0 || wide.size() + 1 > size_t(length)) return nullptr;
    std::copy(wide.begin(), wide.end(), buffer);
    buffer[wide.size()] = 0;
    return buffer;
}
