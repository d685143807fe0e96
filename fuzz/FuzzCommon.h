#pragma once
// What every fuzz target shares: a check that stops the run with a message (libFuzzer then keeps
// the input), quiet application services for the drawing model, and a file of its own for the
// readers that take a path.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/StorageFile.h"
#include "editor/model/DocServices.h"

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

// No printer, no recovery store (its path cannot be opened), no messages on the error stream.
class QuietDocServices : public IDocServices {
public:
    bool GetDefaultPrinterPage(int&, int&) override { return false; }
    std::string GetRecoveryStorePath() override { return "/nonexistent/korvo-fuzz/file.korvo"; }
    CStorageFile& GetRecoveryStore() override { return m_store; }
    void ShowMessage(const std::string&) override { ++messages; }
    std::string PromptSaveFileName(const std::string&, bool) override { return {}; }
    int messages = 0;

private:
    CStorageFile m_store;
};

// A path of this process's own in memory (or in /tmp): korvo-fuzz-STEM-PID then the extension.
inline std::string TempPath(const std::string& stem, const char* extension) {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/korvo-fuzz-" + stem + "-" + std::to_string(getpid()) + extension;
}

inline bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

inline QuietDocServices& InstallQuietServices() {
    static QuietDocServices services;
    SetDocServices(&services);
    return services;
}
