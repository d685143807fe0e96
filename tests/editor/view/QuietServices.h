#pragma once
// Document services for the editor's tests under a display: no printer, a recovery store in the
// test's folder, messages collected instead of shown.
#include <string>
#include <vector>

#include "controls/StorageFile.h"
#include "editor/model/DocServices.h"

class QuietServices : public IDocServices {
public:
    explicit QuietServices(std::string store) : m_path(std::move(store)) {}
    bool GetDefaultPrinterPage(int&, int&) override { return false; }
    std::string GetRecoveryStorePath() override { return m_path; }
    CStorageFile& GetRecoveryStore() override { return m_store; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::string PromptSaveFileName(const std::string&, bool) override { return {}; }
    std::vector<std::string> messages;

private:
    std::string m_path;
    CStorageFile m_store;
};
