#pragma once
// IDocServices: what a drawing document needs of the application around it: the default printer's
// page, the recovery store, the save prompt, the showing of failures and the busy cursor. The application installs
// its own (message boxes, the file dialog, the printer set-up); until then a quiet default answers:
// no printer, the recovery store in the data folder, failures written to the error stream, and a
// save prompt that is always cancelled.
#include <string>

class CStorageFile;

class IDocServices {
public:
    virtual ~IDocServices() = default;

    // The page of the default printer in millimetres; false when there is no default printer.
    virtual bool GetDefaultPrinterPage(int& widthMm, int& heightMm) = 0;
    // The recovery store's path and the object through which it is opened and closed again by
    // every use (it is never left open between two uses).
    virtual std::string GetRecoveryStorePath() = 0;
    virtual CStorageFile& GetRecoveryStore() = 0;
    // Shows a failure to the user (a message box in the editor).
    virtual void ShowMessage(const std::string& text) = 0;
    // The save prompt: the chosen path, or "" when the user cancels. 'replace' is false when a copy
    // is saved and the document keeps its own path.
    virtual std::string PromptSaveFileName(const std::string& proposed, bool replace) = 0;
    // The busy cursor around a document's long work, begun and ended in pairs (a document without
    // windows shows none: nothing by default).
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
};

// The services in force.
IDocServices& GetDocServices();
// Installs 'services' (not owned; null puts the default back) and answers the previous ones.
IDocServices* SetDocServices(IDocServices* services);
