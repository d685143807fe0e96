#include "platform/DataPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace DataPaths {
namespace {
std::string Sub(const char* name) {
    std::string d = Home() + "/" + name;
    MakeDirs(d);
    return d;
}
}  // namespace

bool MakeDirs(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

std::string Home() {
    std::string home;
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

}  // namespace DataPaths
