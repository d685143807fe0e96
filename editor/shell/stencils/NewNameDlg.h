#pragma once
// CNewNameDlg: "输入名称与注释", the name and note of a new (or renamed) library, template, type or
// stencil. The caller sets m_strName and m_strNote before showing it and reads them after OK. OK
// keeps the dialog open while the name is not one the library store can take: empty, longer than
// 31 UTF-16 units, or holding one of / \ : !.
#include <string>

#include <wx/dialog.h>

class wxTextCtrl;

class CNewNameDlg : public wxDialog {
public:
    explicit CNewNameDlg(wxWindow* parent);

    // Why a name cannot be taken, or "" when it can (UTF-8 in and out).
    static std::string CheckName(const std::string& name);
    static constexpr const char* kMsgEmpty = "名称不能为空。";
    static constexpr const char* kMsgTooLong = "名称不能超过31个字符。";
    static constexpr const char* kMsgBadChar = "名称不能包含 / \\ : ! 这些字符。";

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxTextCtrl* GetNameCtrl() const { return m_pName; }
    wxTextCtrl* GetNoteCtrl() const { return m_pNote; }
    // The last refusal shown ("" when none).
    const std::string& GetLastRefusal() const { return m_strRefusal; }

    std::string m_strName;  // UTF-8
    std::string m_strNote;

private:
    wxTextCtrl* m_pName = nullptr;
    wxTextCtrl* m_pNote = nullptr;
    std::string m_strRefusal;
};
