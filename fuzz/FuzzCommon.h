#pragma once
// What every fuzz target shares: a check that stops the run with a message (libFuzzer then keeps
// the input), and quiet application services for the drawing model.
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

inline QuietDocServices& InstallQuietServices() {
    static QuietDocServices services;
    SetDocServices(&services);
    return services;
}
