/*
 * Lets the user pick the size, colour depth and transparency of an icon, with the rules held apart
 * from the window. Each slider or check box event changes the plain IconFormatChoice state, and
 * PushToControls then writes that whole state back, so linked sliders and labels follow from one
 * place. The numeric results are filled from the sliders at OK, while transparency is read
 * straight from the state. A new setting therefore needs a place in the state, in PushToControls
 * and in an event handler.
 */
#include "editor/shell/dialogs/IconFormatDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

namespace {

wxString U(const std::string& text) { return wxString::FromUTF8(text); }

struct Depth {
    const char* label;
    int bits;
};
// Indexed by the depth slider's position, so the order of the rows matters: position 2, the
// initial one, must stay the 8 bit row to agree with the state's initial label.
constexpr Depth kDepths[IconFormatChoice::kDepthPositions] = {
    {"单色 (1bpp)", 1}, {"16 色 (4bpp)", 4}, {"256 色 (8bpp)", 8},
    {"16 位色彩", 16},  {"24 位色彩", 24},   {"32 位色彩", 32},
};

}  // namespace

// ---- logic -----------------------------------------------------------------------------------

const char* IconFormatChoice::DepthLabel(int position) {
    return position >= 0 && position < kDepthPositions ? kDepths[position].label : nullptr;
}

int IconFormatChoice::DepthBits(int position) {
    return position >= 0 && position < kDepthPositions ? kDepths[position].bits : -1;
}

namespace {

// One side's slider stood still at 'p'; with the link on the other side follows.
void SideMoved(int p, bool link, int& pos, std::string& label, const char* name, int& otherPos, std::string& otherLabel,
               const char* otherName) {
    // Works on references, so the same code serves both directions. With the link on, a width
    // moved to 48 sets both positions to 48 and the labels to " 宽度 48" and " 高度 48"; with it off,
    // the height keeps its value and label.
    pos = p;
    label = std::string(" ") + name + " " + std::to_string(p);
    if (!link) return;
    otherPos = p;
    otherLabel = std::string(" ") + otherName + " " + std::to_string(p);
}

}  // namespace

void IconFormatChoice::WidthMoved(int p) { SideMoved(p, link, widthPos, widthLabel, "宽度", heightPos, heightLabel, "高度"); }

void IconFormatChoice::HeightMoved(int p) { SideMoved(p, link, heightPos, heightLabel, "高度", widthPos, widthLabel, "宽度"); }

void IconFormatChoice::DepthMoved(int position) {
    // A position outside the table changes nothing, so the position and its label always belong
    // together.
    if (const char* label = DepthLabel(position)) {
        depthPos = position;
        depthLabel = label;
    }
}

// ---- dialog ----------------------------------------------------------------------------------

CIconFormatDlg::CIconFormatDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, U("添加图标"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    using C = IconFormatChoice;
    m_pWidth = new wxSlider(this, kWidthSlider, C::kMinSide, C::kMinSide, C::kMaxSide, wxDefaultPosition, wxSize(240, -1));
    m_pHeight = new wxSlider(this, kHeightSlider, C::kMinSide, C::kMinSide, C::kMaxSide, wxDefaultPosition, wxSize(240, -1));
    m_pDepth = new wxSlider(this, kDepthSlider, 2, 0, C::kDepthPositions - 1, wxDefaultPosition, wxSize(240, -1));
    m_pWidthLabel = new wxStaticText(this, kWidthLabel, wxString(), wxDefaultPosition, wxSize(110, -1));
    m_pHeightLabel = new wxStaticText(this, kHeightLabel, wxString(), wxDefaultPosition, wxSize(110, -1));
    m_pDepthLabel = new wxStaticText(this, kDepthLabel, wxString(), wxDefaultPosition, wxSize(110, -1));
    m_pLink = new wxCheckBox(this, kLinkSize, U("高度 = 宽度"));
    m_pTransparent = new wxCheckBox(this, kTransparent, U("背景透明"));

    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->Add(m_pWidth, 0, wxEXPAND);
    grid->Add(m_pWidthLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pHeight, 0, wxEXPAND);
    grid->Add(m_pHeightLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pDepth, 0, wxEXPAND);
    grid->Add(m_pDepthLabel, 0, wxALIGN_CENTER_VERTICAL);
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    checks->Add(m_pLink, 0, wxRIGHT, 16);
    checks->Add(m_pTransparent);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL | wxEXPAND, 10);
    top->Add(checks, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);

    // Replaces the empty labels and the unchecked boxes with the initial state, in which the link
    // is on.
    PushToControls();
    // Gives the sizes a value that matches the sliders before OK; the bit count stays 0 until
    // then.
    m_nWidth = m_nHeight = C::kMinSide;

    Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnCustomDrawWidth(); }, kWidthSlider);
    Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnCustomDrawHeight(); }, kHeightSlider);
    Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnCustomDrawDepth(); }, kDepthSlider);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnLinkSize(); }, kLinkSize);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnTransparent(); }, kTransparent);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

CIconFormatDlg::~CIconFormatDlg() = default;

// Setting these values from code sends no slider or check box events, so the handlers can call
// this without triggering each other.
void CIconFormatDlg::PushToControls() {
    m_pWidth->SetValue(m_choice.widthPos);
    m_pHeight->SetValue(m_choice.heightPos);
    m_pDepth->SetValue(m_choice.depthPos);
    m_pWidthLabel->SetLabel(U(m_choice.widthLabel));
    m_pHeightLabel->SetLabel(U(m_choice.heightLabel));
    m_pDepthLabel->SetLabel(U(m_choice.depthLabel));
    m_pLink->SetValue(m_choice.link);
    m_pTransparent->SetValue(m_choice.transparent);
}

void CIconFormatDlg::OnCustomDrawWidth() {
    m_choice.WidthMoved(m_pWidth->GetValue());
    PushToControls();
}

void CIconFormatDlg::OnCustomDrawHeight() {
    m_choice.HeightMoved(m_pHeight->GetValue());
    PushToControls();
}

void CIconFormatDlg::OnCustomDrawDepth() {
    m_choice.DepthMoved(m_pDepth->GetValue());
    PushToControls();
}

void CIconFormatDlg::OnLinkSize() {
    // Flips the stored flag instead of reading the box, which works because the two agree before
    // each click. Switching the link on does not even out the sides: 32 x 64 stays so until one of
    // the sliders moves.
    m_choice.ToggleLink();
    PushToControls();
}

void CIconFormatDlg::OnTransparent() {
    m_choice.ToggleTransparent();
    PushToControls();
}

void CIconFormatDlg::OnOK() {
    // The slider holds a position, not a bit count: position 3 becomes 16. Its range is 0 to 5, so
    // the -1 for an unknown position does not arise here.
    m_nBitCount = IconFormatChoice::DepthBits(m_pDepth->GetValue());
    m_nWidth = m_pWidth->GetValue();
    m_nHeight = m_pHeight->GetValue();
    // EndModal may only be called on a dialog shown with ShowModal; otherwise just the return code
    // is recorded and the window stays open.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

wxSlider* CIconFormatDlg::GetSlider(int id) const {
    // Null for an id that is not one of the three sliders.
    return id == kWidthSlider ? m_pWidth : id == kHeightSlider ? m_pHeight : id == kDepthSlider ? m_pDepth : nullptr;
}

wxString CIconFormatDlg::GetLabelText(int id) const {
    const wxStaticText* label = id == kWidthLabel ? m_pWidthLabel : id == kHeightLabel ? m_pHeightLabel
                              : id == kDepthLabel ? m_pDepthLabel : nullptr;
    return label ? label->GetLabel() : wxString();
}
