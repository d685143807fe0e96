#pragma once
// CIconFormatDlg: the dialog "添加图标", in which the add-icon command chooses the size, the colour
// depth and the background transparency of a new icon format. With "高度 = 宽度" on (the default) the
// width and the height sliders move together.
//
// IconFormatChoice keeps the sliders' values, the labels and the link rule without a window.
#include <string>

#include <wx/dialog.h>

class wxCheckBox;
class wxSlider;
class wxStaticText;

class IconFormatChoice {
public:
    static constexpr int kMinSide = 16, kMaxSide = 256;
    static constexpr int kDepthPositions = 6;
    // The depth slider's positions: label and bits per pixel (-1 / null outside 0 to 5).
    static const char* DepthLabel(int position);
    static int DepthBits(int position);

    // The width slider stood still at 'p': its label reads " 宽度 p"; with the link on the height
    // follows ("高度" likewise).
    void WidthMoved(int p);
    void HeightMoved(int p);
    void DepthMoved(int position);
    void ToggleLink() { link = !link; }
    void ToggleTransparent() { transparent = !transparent; }

    int widthPos = kMinSide;
    int heightPos = kMinSide;
    int depthPos = 2;
    bool link = true;
    bool transparent = false;
    // The labels as first shown; the first move rewrites them with the space in front.
    std::string widthLabel = "宽度 16 ";
    std::string heightLabel = "高度 16 ";
    std::string depthLabel = "256 色 (8bpp)";
};

class CIconFormatDlg : public wxDialog {
public:
    // Control ids.
    enum : int { kWidthSlider = 1004, kHeightSlider = 1005, kDepthSlider = 1006, kLinkSize = 1007,
                 kTransparent = 1008, kWidthLabel = 1009, kHeightLabel = 1010, kDepthLabel = 1011 };

    explicit CIconFormatDlg(wxWindow* parent);
    ~CIconFormatDlg() override;

    // The sliders' notifications and the two check boxes.
    void OnCustomDrawWidth();
    void OnCustomDrawHeight();
    void OnCustomDrawDepth();
    void OnLinkSize();
    void OnTransparent();
    // Reads the sliders into the results and closes with OK.
    void OnOK();

    const IconFormatChoice& GetChoice() const { return m_choice; }
    wxSlider* GetSlider(int id) const;
    wxString GetLabelText(int id) const;

    // Results, read after OK.
    int m_nWidth = 16;
    int m_nHeight = 16;
    int m_nBitCount = 0;
    bool IsTransparent() const { return m_choice.transparent; }

private:
    // The members into the controls.
    void PushToControls();

    IconFormatChoice m_choice;
    wxSlider* m_pWidth = nullptr;
    wxSlider* m_pHeight = nullptr;
    wxSlider* m_pDepth = nullptr;
    wxStaticText* m_pWidthLabel = nullptr;
    wxStaticText* m_pHeightLabel = nullptr;
    wxStaticText* m_pDepthLabel = nullptr;
    wxCheckBox* m_pLink = nullptr;
    wxCheckBox* m_pTransparent = nullptr;
};
