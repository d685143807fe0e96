/*
 * Answers GetDocServices from the installed services, or from a built-in default while g_services
 * is null. SetDocServices swaps the pointer and hands back the old one, which the caller can
 * install again later.
 */
#include "editor/model/DocServices.h"

#include <cstdio>

#include "controls/StorageFile.h"
#include "platform/DataPaths.h"

namespace {

class DefaultDocServices : public IDocServices {
public:
    bool GetDefaultPrinterPage(int&, int&) override { return false; }
    std::string GetRecoveryStorePath() override { return DataPaths::LibraryDir() + "/file.korvo"; }
    CStorageFile& GetRecoveryStore() override { return m_store; }
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    std::string PromptSaveFileName(const std::string&, bool) override { return {}; }

private:
    CStorageFile m_store;
};

DefaultDocServices& Default() {
    // Built at the first call that needs it; the language makes that construction happen once even
    // between threads.
    static DefaultDocServices services;
    return services;
}

IDocServices* g_services = nullptr;

}  // namespace

IDocServices& GetDocServices() { return g_services ? *g_services : Default(); }

IDocServices* SetDocServices(IDocServices* services) {
    IDocServices* previous = g_services;
    g_services = services;
    return previous;
}
