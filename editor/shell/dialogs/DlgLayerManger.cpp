/*
 * Lists the layers of a drawing, one row each, and edits their names, flags, drawing order and
 * transparency. A row is tied to its layer by the layer's m_guid and looked up again for each
 * action, because row positions need not match the drawing's order. Names and check boxes change
 * only the list until OnApply writes them to the layers. Adding, deleting, moving and the slider
 * act on the drawing at once and mark it modified. Handlers that need the drawing do nothing when
 * there is no view or no document.
 */
#include "editor/shell/dialogs/DlgLayerManger.h"

#include <memory>

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include "controls/BriselMessages.h"
#include "controls/ExtListCtrl.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawDoc.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

// The title the dialog takes once a name was edited.
const char* kEditedTitle = "Korvo *";

// Ties a check-box column to the layer field it shows, so that filling and applying share one
// mapping. Callers dereference the result unchecked while looping from kColVisible to kColCurrent,
// so a column added in that range needs a case here; the name column gives null.
int* FlagOf(CCanvas& layer, int column) {
    switch (column) {
    case CDlgLayerManger::kColVisible: return &layer.m_bVisible;
    case CDlgLayerManger::kColPrintable: return &layer.m_bPrintable;
    case CDlgLayerManger::kColActive: return &layer.m_bActive;
    case CDlgLayerManger::kColLocked: return &layer.m_bLocked;
    case CDlgLayerManger::kColCurrent: return &layer.m_bCurrent;
    default: return nullptr;
    }
}

}  // namespace

CDlgLayerManger::CDlgLayerManger(CDrawView* view)
    : wxDialog(view ? static_cast<wxWindow*>(view->GetWindow()) : nullptr, wxID_ANY, U("图层管理"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_pView(view) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pList = new CExtListCtrl;
    m_pList->Create(this, kList, wxDefaultPosition, FromDIP(wxSize(460, 220)));
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, FromDIP(8));

    auto* settings = new wxStaticBoxSizer(wxHORIZONTAL, this, U("图层设置"));
    settings->Add(new wxStaticText(settings->GetStaticBox(), wxID_ANY, U("透明度")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                  FromDIP(4));
    m_pSlider = new wxSlider(settings->GetStaticBox(), kSlider, 0, 0, 100);
    settings->Add(m_pSlider, 1, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(4));
    m_pPercent = new wxTextCtrl(settings->GetStaticBox(), kPercent, wxString(), wxDefaultPosition,
                                FromDIP(wxSize(60, -1)), wxTE_READONLY);
    settings->Add(m_pPercent, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(4));
    sizer->Add(settings, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> texts[] = {{kAdd, "添加"},   {kDelete, "删除"},     {kApply, "应用"},
                                                  {kToTop, "置顶"}, {kToBottom, "置低"}, {wxID_CANCEL, "取消"}};
    // The cancel button needs no binding, because wxDialog closes on wxID_CANCEL by itself. Names
    // and boxes not yet applied are then dropped, while added, deleted or moved layers stay as
    // they are.
    for (const auto& [id, text] : texts) buttons->Add(new wxButton(this, id, U(text)), 0, wxALL, FromDIP(4));
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, FromDIP(4));
    SetSizerAndFit(sizer);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, kAdd);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, kDelete);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); }, kApply);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnToTop(); }, kToTop);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnToBottom(); }, kToBottom);
    // While the thumb is being dragged only the percent text follows; the drawing is left alone
    // until the movement ends.
    m_pSlider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnSliderDraw(); });
    m_pSlider->Bind(wxEVT_SCROLL_THUMBRELEASE, [this](wxScrollEvent& e) { OnSliderReleased(); e.Skip(); });
    // Covers moves by keyboard or by a click on the track, which have no thumb release. One drag
    // may raise both events, which just writes the same value again.
    m_pSlider->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent& e) { OnSliderReleased(); e.Skip(); });
    Bind(WM_EXTLISTCTRL_EDIT_END, &CDlgLayerManger::OnEditEnd, this);
    Bind(WM_EXTLISTCTRL_COMBO_SELECTION, &CDlgLayerManger::OnComboSelection, this);
    Bind(WM_EXTLISTCTRL_CHECKBOX_CLICKED, &CDlgLayerManger::OnCheckboxClicked, this);

    // The columns must exist before FillLayerList adds rows to them.
    InitControls();
    FillLayerList();
}

// m_images is freed with the other members, before the base class destroys the child windows, so
// the header has to drop its pointer in this body.
CDlgLayerManger::~CDlgLayerManger() {
    // The header draws with the images until it goes.
    if (m_pList->GetHeaderCtrl()) m_pList->GetHeaderCtrl()->SetImageList(nullptr);
}

CDrawDoc* CDlgLayerManger::Doc() const { return m_pView ? m_pView->GetDrawDoc() : nullptr; }

wxString CDlgLayerManger::GetPercentText() const { return m_pPercent->GetValue(); }

void CDlgLayerManger::InitControls() {
    m_pSlider->SetRange(0, 100);
    m_pList->SetFont(GetFont());
    m_pList->SetExtendedStyle(m_pList->GetExtendedStyle() | CExtListCtrl::LVS_EX_GRIDLINES |
                              CExtListCtrl::LVS_EX_FULLROWSELECT);
    // The header gets only a plain pointer below; the dialog keeps ownership and must hold the
    // images as long as the header uses them.
    m_images.reset(CExtHeaderCtrl::CreateCheckBoxImages(m_pList));
    if (m_pList->GetHeaderCtrl()) m_pList->GetHeaderCtrl()->SetImageList(m_images.get());
    // Leaves room for the border and a vertical scroll bar, so that the columns fit without
    // scrolling sideways.
    const int w = m_pList->GetSize().x - 2 - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const int parts[] = {8, 14, 12, 9, 12};
    const char* headers[] = {"图层名称", "可见", "打印", "活动", "锁定", "当前活动"};
    int used = 0;
    for (int column = 0; column < kColumns; ++column) {
        // Widths are 64ths of w, rounded down, and the last column takes what is left less 2. With
        // w = 440 they are 55, 96, 82, 61 and 82, together 376, and the last is 62. A new column
        // needs an entry in both tables.
        const int width = column < kColCurrent ? w * parts[column] / 64 : w - used - 2;
        used += width;
        m_pList->InsertColumn(column, headers[column], EXTLIST_FMT_CENTER, width);
        m_pList->SetHeaderCheckedState(column, column == kColName ? HEADER_NO_CHECKBOX : HEADER_UNCHECKED);
    }
    m_pList->SetHeaderAlignment(EXTLIST_FMT_CENTER);
}

void CDlgLayerManger::AppendRow(CCanvas& layer) {
    // Storing m_guid with the row is what lets later actions find the layer through FindLayer.
    const int row = m_pList->InsertItem(m_pList->GetItemCount(), layer.GetName(), layer.m_guid);
    m_pList->SetEdit(row, kColName);
    // Only a flag of exactly 1 shows as checked; other values give an empty box, which OnApply
    // would write back as 0.
    for (int column = kColVisible; column <= kColCurrent; ++column)
        m_pList->SetCheckbox(row, column, *FlagOf(layer, column) == 1 ? 1 : 0);
}

void CDlgLayerManger::FillLayerList() {
    // Holds back repainting until the function is left, by the early return too, so the list does
    // not flicker row by row.
    wxWindowUpdateLocker lock(m_pList);
    // Cleared before the document test, so that without a document the list is empty instead of
    // showing old rows.
    m_pList->DeleteAllItems();
    CDrawDoc* doc = Doc();
    if (!doc) return;
    for (CCanvas* layer : doc->GetLayers()) AppendRow(*layer);
}

void CDlgLayerManger::AfterLayerChange(bool toolToo) {
    if (!m_pView) return;
    // Asked for when the current layer may have changed: the view goes back to the select tool and
    // the property bar is refreshed. Otherwise a repaint is enough.
    if (toolToo) {
        m_pView->SetSelectTool();
        m_pView->UpdatePropertyBar();
    }
    m_pView->InvalidateAll(true);
}

void CDlgLayerManger::ShowCurrentFlags() {
    CDrawDoc* doc = Doc();
    if (!doc) return;
    // Copies the flags from the layers back into the list, since OnDelete and OnApply settle the
    // current layer in the drawing first. Rows whose layer is not found are left as they are.
    for (int row = 0; row < m_pList->GetItemCount(); ++row)
        if (CCanvas* layer = doc->FindLayer(m_pList->GetItemCanvasID(row)))
            m_pList->SetCheckbox(row, kColCurrent, layer->m_bCurrent == 1 ? 1 : 0);
}

void CDlgLayerManger::OnAdd() {
    CDrawDoc* doc = Doc();
    if (!doc) return;
    CCanvas* layer = doc->AddLayer();
    // Cleared before AppendRow reads the flags, so the new row appears with its last box empty.
    layer->m_bCurrent = 0;
    AppendRow(*layer);
    doc->Modify(true);
}

void CDlgLayerManger::OnDelete() {
    CDrawDoc* doc = Doc();
    const int row = m_pList->GetCurSel();
    if (!doc || row < 0) return;
    // The drawing keeps at least one layer.
    if (doc->GetLayers().size() < 2) return;
    CCanvas* layer = doc->FindLayer(m_pList->GetItemCanvasID(row));
    if (!layer) return;
    // Has to be worked out before DeleteLayer: afterwards the pointer may no longer be used and
    // the drawing has another current layer.
    const bool wasCurrent = layer == doc->GetCurrentLayer();
    m_pList->DeleteItem(row);
    doc->DeleteLayer(layer->m_guid);
    if (wasCurrent) {
        // The layer the drawing chose in its place carries the flag, and the tool moves to it.
        doc->GetCurrentLayer()->m_bCurrent = 1;
        ShowCurrentFlags();
    }
    doc->Modify(true);
    AfterLayerChange(wasCurrent);
}

void CDlgLayerManger::OnApply() {
    CDrawDoc* doc = Doc();
    if (!doc) return;
    // Collects real differences, so that pressing the button with nothing edited does not mark the
    // drawing as modified.
    bool changed = false;
    for (int row = 0; row < m_pList->GetItemCount(); ++row) {
        if (!m_pList->GetExtItemData(row)) continue;
        CCanvas* layer = doc->FindLayer(m_pList->GetItemCanvasID(row));
        if (!layer) continue;
        const std::string name = m_pList->GetItemText(row, kColName);
        // Compared before the assignment below, which would make both sides equal.
        changed |= name != layer->m_strTypeName;
        layer->m_strTypeName = name;
        for (int column = kColVisible; column <= kColCurrent; ++column) {
            // Anything not above 0 counts as unchecked, so each flag ends up as exactly 0 or 1.
            const int value = m_pList->GetCheckbox(row, column) > 0 ? 1 : 0;
            int* flag = FlagOf(*layer, column);
            changed |= *flag != value;
            if (column == kColVisible)
                layer->SetVisible(value);  // a hidden layer lets go of its selection
            else
                *flag = value;
        }
        // With several boxes checked the last row wins: if rows 0 and 2 are checked, the layer of
        // row 2 is the last one set. With none checked this is not called and the drawing keeps
        // its current layer.
        if (layer->m_bCurrent) doc->SetCurrentLayer(layer);
        AfterLayerChange(true);
    }
    // One layer is current, and it alone carries the flag.
    for (CCanvas* layer : doc->GetLayers()) {
        const int value = layer == doc->GetCurrentLayer() ? 1 : 0;
        changed |= layer->m_bCurrent != value;
        layer->m_bCurrent = value;
    }
    // Shows the settled state, so a second checked box in the current column is cleared again.
    ShowCurrentFlags();
    if (changed) doc->Modify(true);
}

void CDlgLayerManger::OnToTop() { MoveSelectedLayer(true); }

void CDlgLayerManger::OnToBottom() { MoveSelectedLayer(false); }

// Changes the drawing order only. After a move the row number no longer tells where the layer is
// drawn, which is one reason to go through the stored id.
void CDlgLayerManger::MoveSelectedLayer(bool toTop) {
    CDrawDoc* doc = Doc();
    const int row = m_pList->GetCurSel();
    if (!doc || row < 0 || !doc->FindLayer(m_pList->GetItemCanvasID(row))) return;
    // Drawn last (on top) or first; the rows keep their order.
    if (toTop) doc->MoveLayerToTail(m_pList->GetItemCanvasID(row));
    else doc->MoveLayerToHead(m_pList->GetItemCanvasID(row));
    doc->Modify(true);
    AfterLayerChange(false);
}

// The doubled percent sign prints one, so position 40 shows as "40%". ChangeValue raises no text
// event.
void CDlgLayerManger::OnSliderDraw() { m_pPercent->ChangeValue(wxString::Format("%d%%", m_pSlider->GetValue())); }

void CDlgLayerManger::OnSliderReleased() {
    // Brings the text up to date even when no row is selected and the rest does nothing.
    OnSliderDraw();
    CDrawDoc* doc = Doc();
    const int row = m_pList->GetCurSel();
    if (!doc || row < 0 || !doc->FindLayer(m_pList->GetItemCanvasID(row))) return;
    // The slider position is passed on as it is, a whole number from 0 to 100.
    doc->SetLayerTransparency(m_pList->GetItemCanvasID(row), m_pSlider->GetValue());
    doc->Modify(true);
    AfterLayerChange(false);
}

void CDlgLayerManger::OnEditEnd(wxCommandEvent& event) {
    // The list's events carry the row in the int and the column in the extra long; the two
    // handlers below unpack them the same way.
    const int row = event.GetInt(), column = int(event.GetExtraLong());
    const bool modified = m_pList->GetModified(row, column);
    m_pList->SetItemText(row, column, nullptr, modified ? kModifiedColor : kPlainColor, 0xFFFFFFFF);
    // Only the title and the cell's colour tell of the edit so far; the layer keeps its old name
    // until OnApply.
    if (modified) SetTitle(U(kEditedTitle));
}

void CDlgLayerManger::OnComboSelection(wxCommandEvent& event) {
    const int row = event.GetInt(), column = int(event.GetExtraLong());
    m_pList->SetItemText(row, column, nullptr, m_pList->GetModified(row, column) ? kModifiedColor : kPlainColor,
                         0xFFFFFFFF);
}

void CDlgLayerManger::OnCheckboxClicked(wxCommandEvent& event) {
    const int row = event.GetInt(), column = int(event.GetExtraLong());
    // Only the look of the cell changes here. The layer's flags stay as they were until OnApply
    // reads the boxes.
    if (m_pList->GetModified(row, column))
        m_pList->SetItemText(row, column, column == kColName ? "*" : "", kModifiedColor, 0xFFFFFFFF);
    else
        m_pList->SetItemText(row, column, column == kColName ? " " : "OK",
                             column == kColName ? kPlainColor : kModifiedColor, 0xFFFFFFFF);
}
