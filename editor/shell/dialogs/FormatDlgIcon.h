#pragma once
// CFormatDlgIcon: the modeless window "图标预览" of one drawing view. Its list names the icon formats
// of the view's drawing in the order they were added; the selected one's colour image and mask are
// shown centred, each at its own size. The window reads only its own view's drawing, and only an
// entry that the drawing's list really holds.
#include <wx/dialog.h>

class CDrawView;
class wxButton;
class wxComboBox;
struct IconFormatImage;
namespace Gdiplus {
class Graphics;
}

class CFormatDlgIcon : public wxDialog {
public:
    enum : int { kCombo = 1000, kColorPreview = 1001, kMaskPreview = 1002, kEdit = 1003 };
    enum Part { kColor, kMask };
    static constexpr const char* kMsgNoIcon = "当前没有选择图标任何图标";

    // The window over the frame of 'parent' for 'view' (whose drawing it shows).
    CFormatDlgIcon(CDrawView* view, wxWindow* parent);
    ~CFormatDlgIcon() override;

    // Adds a name and selects it; the view's selected icon follows.
    void AddAndSelectIcon(const wxString& name);
    // The list's selection, or -1.
    int GetCurSelIcon() const;
    void OnSelChangeIcon();
    // "编辑": only tells when no icon is selected.
    void OnEditIcon();
    // The selected entry of the view's drawing; null when the selection names none.
    const IconFormatImage* SelectedImage() const;
    // One preview: white, then the selected entry's colour image or mask centred.
    void PaintPreview(Part part, Gdiplus::Graphics& g, int width, int height) const;
    // Places the controls for a window of 'width' x 'height'.
    void LayoutControls(int width, int height);

    wxComboBox* GetCombo() const { return m_pCombo; }
    wxWindow* GetPreview(Part part) const { return part == kColor ? m_pColor : m_pMask; }
    wxButton* GetEditButton() const { return m_pEdit; }
    void DetachView() { m_pView = nullptr; }

    int m_nCurSel = 0;

private:
    void Selected();
    void OnSize(wxSizeEvent& event);

    CDrawView* m_pView;
    wxComboBox* m_pCombo = nullptr;
    wxWindow* m_pColor = nullptr;
    wxWindow* m_pMask = nullptr;
    wxButton* m_pEdit = nullptr;
};
