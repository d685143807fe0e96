#pragma once
// The document services of the running editor: failures in a message box, the save prompt as the
// file dialog, the recovery store in the data folder.
#include "controls/StorageFile.h"
#include "editor/model/DocServices.h"

class CAppDocServices : public IDocServices {
public:
    bool GetDefaultPrinterPage(int& widthMm, int& heightMm) override;
    std::string GetRecoveryStorePath() override;
    CStorageFile& GetRecoveryStore() override { return m_store; }
    void ShowMessage(const std::string& text) override;
    std::string PromptSaveFileName(const std::string& proposed, bool replace) override;
    void BeginBusy() override;
    void EndBusy() override;

private:
    CStorageFile m_store;
};
