/*
 * Resolves the per-user data folder from the environment, creates folders on demand, and makes and
 * clears temporary files. Each folder getter starts again from Home, so nothing is cached and a
 * changed environment variable takes effect at the next call. MakeHeldTempFile and
 * RemoveUnheldTempFiles work as a pair through flock: the maker keeps its lock for as long as the
 * descriptor is open, and the cleaner deletes only what it can lock itself.
 */
#include "platform/DataPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DataPaths {
namespace {
std::string Sub(const char* name) {
    std::string d = Home() + "/" + name;
    MakeDirs(d);
    return d;
}
}  // namespace

bool MakeDirs(const std::string& dir) {
    // create_directories reports false for a folder that already exists, so the answer comes from
    // is_directory; the error code overloads keep file system errors from being thrown.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

std::string Home() {
    std::string home;
    // A variable set to an empty string counts as unset, and the next one is tried.
    if (const char* k = std::getenv("KORVO_HOME"); k && *k) {
        home = k;
    } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        home = std::string(x) + "/korvo";
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        home = std::string(h) + "/.local/share/korvo";
    } else {
        home = "/tmp/korvo-" + std::to_string(getuid());
    }
    MakeDirs(home);
    return home;
}

std::string LibraryDir() { return Sub("Library"); }
std::string TempDir() { return Sub("temp"); }
std::string StencilDir() { return Sub("stencil"); }
std::string StyleSchemeDir() { return Sub("StyleScheme"); }
std::string TextureDir() { return Sub("texture"); }

std::string MakeTempFile(const std::string& prefix, const std::string& suffix, const std::string& dir) {
    std::string folder = dir.empty() ? TempDir() : dir;
    std::string pattern = folder + "/" + prefix + "XXXXXX" + suffix;
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = mkstemps(buf.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return {};
    close(fd);
    return std::string(buf.data());
}

std::string MakeHeldTempFile(const std::string& prefix, const std::string& suffix, const std::string& dir, int& fd) {
    fd = -1;
    // RemoveUnheldTempFiles may take the new file's lock before this does (between the file's making and
    // the lock there is no lock to see): then it has removed the file, or is about to, and another
    // is made.
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::string pattern = dir + "/" + prefix + "XXXXXX" + suffix;
        const int made = mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
        if (made < 0)
            return {};
        struct stat st;
        // The link count tells whether a cleaner unlinked the file before this lock was won: at 0
        // the lock is good but the name is gone, so another round starts.
        if (flock(made, LOCK_EX | LOCK_NB) == 0 && fstat(made, &st) == 0 && st.st_nlink > 0) {
            fd = made;
            return pattern;
        }
        close(made);
    }
    return {};
}

size_t RemoveUnheldTempFiles(const std::string& prefix, const std::string& suffix, const std::string& dir) {
    const auto isNameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    size_t removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 6 + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(prefix.size() + 6, suffix.size(), suffix) != 0 ||
            !std::all_of(name.begin() + long(prefix.size()), name.begin() + long(prefix.size() + 6), isNameChar))
            continue;
        const std::string path = entry.path().string();
        // O_NONBLOCK keeps the open from hanging on a FIFO with a matching name; O_NOFOLLOW
        // refuses a symbolic link.
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        // Held: a write that runs. Otherwise the name is checked to still be this file's (a write may
        // have renamed it into place and another taken the name since it was opened).
        struct stat held, named;
        // The order matters: lock first, then compare the name's device and inode with the open
        // file, and unlink while the lock is still held.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino &&
            unlink(path.c_str()) == 0)
            ++removed;
        close(fd);
    }
    return removed;
}

}  // namespace DataPaths
