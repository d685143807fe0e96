#pragma once
// CWindowsDialog: "当前活动窗体管理", the list of the open drawing windows. "激活" brings the one
// chosen to the front and closes the dialog, "保存" saves the drawings chosen, "关闭窗口" closes
// their windows (asking about unsaved changes as closing always does), "确定" closes the dialog.
#include <vector>

#include <wx/dialog.h>

class wxAuiNotebook;
class wxButton;
class wxListBox;

class CWindowsDialog : public wxDialog {
public:
    CWindowsDialog(wxWindow* parent, wxAuiNotebook* book);

    // The windows listed, in tab order.
    const std::vector<wxWindow*>& GetWindows() const { return m_windows; }
    wxListBox* GetList() const { return m_pList; }
    // The dialog's actions on the chosen entries.
    void ActivateChosen();
    void SaveChosen();
    void CloseChosen();
    // Lists the windows afresh (after some were closed).
    void Fill();

private:
    std::vector<wxWindow*> Chosen() const;
    void OnButton(wxCommandEvent& event);
    void OnUpdateButtons(wxUpdateUIEvent& event);
    void Finish();

    wxAuiNotebook* m_pBook;
    wxListBox* m_pList = nullptr;
    std::vector<wxWindow*> m_windows;
};
