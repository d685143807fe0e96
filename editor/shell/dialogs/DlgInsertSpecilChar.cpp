/*
 * Lets the user pick a symbol from a grid and posts it to the owner window. Grid messages and list
 * picks arrive as events on the dialog and update the chosen cell, face and size, along with the
 * previews that show them. PostInsert copies those three values into an event and queues it for
 * the owner, so inserting neither closes the dialog nor waits for the receiver.
 */
#include "editor/shell/dialogs/DlgInsertSpecilChar.h"

#include <cstdlib>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "controls/CharListEx.h"
#include "editor/shell/dialogs/CharPrevWnd.h"

wxDEFINE_EVENT(INSERT_CHAR_MSG, CInsertCharEvent);

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

const char* const kFonts[] = {"Webdings", "Wingdings", "Wingdings 2", "Wingdings 3", "Symbol"};
const char* const kSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "20",
                              "22", "24", "26", "28", "32", "36", "48", "72", "108"};
// An index into kSizes, not a size: adding or removing an entry before "26" means changing it.
constexpr int kInitialSize = 11;  // "26"

}  // namespace

CDlgInsertSpecilChar::CDlgInsertSpecilChar(wxWindow* owner)
    : wxDialog(owner ? wxGetTopLevelParent(owner) : nullptr, wxID_ANY, U("插入符号"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_pOwner(owner) {
    wxArrayString fonts, sizes;
    for (const char* f : kFonts) fonts.Add(U(f));
    for (const char* s : kSizes) sizes.Add(U(s));

    auto* styles = new wxStaticBoxSizer(wxVERTICAL, this, U("可以选择的样式"));
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    m_pFontCombo = new wxComboBox(styles->GetStaticBox(), kFontCombo, wxString(), wxDefaultPosition, wxSize(160, -1),
                                  fonts, wxCB_READONLY);
    m_pSizeCombo = new wxComboBox(styles->GetStaticBox(), kSizeCombo, wxString(), wxDefaultPosition, wxSize(80, -1),
                                  sizes, wxCB_READONLY);
    lists->Add(new wxStaticText(styles->GetStaticBox(), wxID_ANY, U("字体(F)")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    lists->Add(m_pFontCombo, 0, wxRIGHT, 12);
    lists->Add(new wxStaticText(styles->GetStaticBox(), wxID_ANY, U("大小")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    lists->Add(m_pSizeCombo);
    styles->Add(lists, 0, wxALL, 4);
    // Created in two steps: the window exists only after Create, and from then on its parent
    // destroys it.
    m_pGrid = new CCharListEx;
    m_pGrid->Create(styles->GetStaticBox(), kGrid, wxDefaultPosition, wxSize(16 * 44 + 24, 8 * 40));
    styles->Add(m_pGrid, 1, wxEXPAND | wxALL, 4);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* hoverBox = new wxStaticBoxSizer(wxVERTICAL, this, U("预览"));
    m_pHover = new CCharPrevWnd(hoverBox->GetStaticBox(), kHoverPreview, wxSize(160, 160));
    hoverBox->Add(m_pHover, 1, wxEXPAND | wxALL, 4);
    auto* chosenBox = new wxStaticBoxSizer(wxVERTICAL, this, U("当前选择"));
    m_pChosen = new CCharPrevWnd(chosenBox->GetStaticBox(), kChosenPreview, wxSize(160, 160));
    chosenBox->Add(m_pChosen, 1, wxEXPAND | wxALL, 4);
    right->Add(hoverBox, 1, wxEXPAND | wxBOTTOM, 6);
    right->Add(chosenBox, 1, wxEXPAND | wxBOTTOM, 6);
    right->Add(new wxButton(this, kInsert, U("插入")), 0, wxEXPAND | wxBOTTOM, 4);
    right->Add(new wxButton(this, wxID_CANCEL, U("关闭")), 0, wxEXPAND);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(styles, 1, wxEXPAND | wxALL, 8);
    top->Add(right, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);

    // The grid's items; the lists show their first font and "26", which leave the values alone.
    for (int i = 0; i < kGridItems; ++i) m_pGrid->InsertItem(i, std::to_string(i));
    // SetSelection raises no list event, so the members keep their initial values. Until the user
    // picks a size, an insert carries 100, not 26.
    m_pFontCombo->SetSelection(0);
    m_pSizeCombo->SetSelection(kInitialSize);

    Bind(WM_CHARLISTEX_CLICKED, [this](wxCommandEvent& e) { OnCellClicked(e.GetInt()); });
    Bind(WM_CHARLISTEX_HOVER, [this](wxCommandEvent& e) { OnCellHover(e.GetInt()); });
    Bind(WM_CHARLISTEX_DBLCLICKED, [this](wxCommandEvent& e) { OnCellDoubleClicked(e.GetInt()); });
    // Button and list events climb from the control through its static box to the dialog, where
    // the id tells them apart.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnInsert(); }, kInsert);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnFontPicked(); }, kFontCombo);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSizePicked(); }, kSizeCombo);
}

CDlgInsertSpecilChar::~CDlgInsertSpecilChar() = default;

void CDlgInsertSpecilChar::ShowChosen(int cell) {
    // This is the cell, not the character code: cell 33 stands for code 65.
    m_nCharIndex = cell;
    m_pHover->SetCharIndex(cell);
    m_pChosen->SetCharIndex(cell);
}

int CDlgInsertSpecilChar::OnCellClicked(int cell) {
    ShowChosen(cell);
    return 1;
}

int CDlgInsertSpecilChar::OnCellHover(int cell) {
    // Leaves m_nCharIndex alone, so moving the pointer after a click does not change what gets
    // inserted.
    m_pHover->SetCharIndex(cell);
    return 1;
}

int CDlgInsertSpecilChar::OnCellDoubleClicked(int cell) {
    // Tests the earlier choice, not the cell passed in. Once past it, ShowChosen has to run before
    // PostInsert, which reads m_nCharIndex rather than taking an argument.
    if (m_nCharIndex < 0) return -1;
    ShowChosen(cell);
    PostInsert();
    return 1;
}

bool CDlgInsertSpecilChar::OnInsert() {
    if (m_nCharIndex < 0) return false;
    PostInsert();
    return true;
}

void CDlgInsertSpecilChar::PostInsert() {
    // Without an owner there is nobody to receive the event, so the request is dropped.
    if (!m_pOwner || m_nCharIndex < 0) return;
    auto* event = new CInsertCharEvent(INSERT_CHAR_MSG, m_nCharIndex, m_strFontName, m_nFontSize);
    event->SetEventObject(this);
    // wxQueueEvent takes ownership of the event, so it must be on the heap and is not deleted
    // here. It is handled later from the event loop; the values inside are copies, and a font
    // picked in the meantime does not alter them.
    wxQueueEvent(m_pOwner->GetEventHandler(), event);
}

void CDlgInsertSpecilChar::OnFontPicked() {
    const int picked = m_pFontCombo->GetSelection();
    if (picked == wxNOT_FOUND) return;
    m_strFontName = m_pFontCombo->GetString(picked).ToStdWstring();
    // The grid and both previews must change together, or a cell would look different from the
    // character shown for it. The chosen cell stays the same number in the new face.
    m_pGrid->SetFontName(m_strFontName);
    m_pHover->SetFontName(m_strFontName);
    m_pChosen->SetFontName(m_strFontName);
}

void CDlgInsertSpecilChar::OnSizePicked() {
    const int picked = m_pSizeCombo->GetSelection();
    if (picked == wxNOT_FOUND) return;
    // The list is read-only and filled from kSizes, so the text is a whole number from 8 to 108.
    m_nFontSize = int(std::atof(m_pSizeCombo->GetString(picked).utf8_str()));
    // Only the preview of the chosen cell follows the size; the hover preview keeps its own.
    m_pChosen->SetFontSize(m_nFontSize);
}
