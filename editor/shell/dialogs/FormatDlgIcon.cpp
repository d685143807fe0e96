/*
 * Shows the icon formats of one view's drawing through two preview windows that call back into the
 * dialog to be painted. A choice in the list, or a newly added name, runs through one routine that
 * stores the row, tells the view and invalidates the previews. The image is looked up in the
 * drawing again at each paint, so no pointer to it is kept. The list's row number serves as the
 * index into the drawing's icon list, so both must stay in the same order. The view pointer may be
 * null, and is tested before use.
 */
#include "editor/shell/dialogs/FormatDlgIcon.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/view/DrawView.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"
#include "platform/IconImage.h"

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

// A preview: a plain window that asks the dialog to paint it.
class IconPreview : public wxWindow {
public:
    IconPreview(CFormatDlgIcon* owner, wxWindowID id, CFormatDlgIcon::Part part)
        : wxWindow(owner, id, wxDefaultPosition, wxSize(120, 120), wxBORDER_SUNKEN), m_owner(owner), m_part(part) {
        // The paint handler covers the whole client area, so the system need not erase it first,
        // which would flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &IconPreview::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&) {
        // Created before the size test, because a wxWidgets paint handler must make a wxPaintDC
        // even when it draws nothing.
        wxPaintDC dc(this);
        const wxSize client = GetClientSize();
        if (client.x <= 0 || client.y <= 0) return;
        Gdiplus::Bitmap picture(client.x, client.y);
        {
            // Drawn off screen first; the inner block ends this Graphics before the finished
            // picture is copied to the window.
            Gdiplus::Graphics g(&picture);
            m_owner->PaintPreview(m_part, g, client.x, client.y);
        }
        wxGCDC gdc(dc);
        if (wxGraphicsContext* context = gdc.GetGraphicsContext()) {
            Gdiplus::Graphics out(static_cast<cairo_t*>(context->GetNativeContext()));
            out.DrawImage(&picture, 0.0f, 0.0f);
        }
    }

    CFormatDlgIcon* m_owner;
    CFormatDlgIcon::Part m_part;
};

}  // namespace

CFormatDlgIcon::CFormatDlgIcon(CDrawView* view, wxWindow* parent)
    : wxDialog(parent ? wxGetTopLevelParent(parent) : nullptr, wxID_ANY, U("图标预览"), wxDefaultPosition, wxSize(260, 380),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_pView(view) {
    m_pCombo = new wxComboBox(this, kCombo, wxString(), wxPoint(0, 0), wxDefaultSize, 0, nullptr, wxCB_READONLY);
    m_pColor = new IconPreview(this, kColorPreview, kColor);
    m_pMask = new IconPreview(this, kMaskPreview, kMask);
    m_pEdit = new wxButton(this, kEdit, U("编辑"));
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelChangeIcon(); }, kCombo);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEditIcon(); }, kEdit);
    // Bound once all four controls exist, since the layout dereferences each of them.
    Bind(wxEVT_SIZE, &CFormatDlgIcon::OnSize, this);
    const wxSize client = GetClientSize();
    LayoutControls(client.x, client.y);
}

CFormatDlgIcon::~CFormatDlgIcon() = default;

void CFormatDlgIcon::AddAndSelectIcon(const wxString& name) {
    // Append returns the new row's index. SetSelection sends no event, so the follow-up is called
    // by hand.
    m_pCombo->SetSelection(m_pCombo->Append(name));
    Selected();
}

int CFormatDlgIcon::GetCurSelIcon() const {
    const int sel = m_pCombo->GetSelection();
    return sel == wxNOT_FOUND ? -1 : sel;
}

void CFormatDlgIcon::OnSelChangeIcon() { Selected(); }

void CFormatDlgIcon::Selected() {
    // Stored before the repaint, because SelectedImage tests it as well as the list's own
    // selection.
    m_nCurSel = GetCurSelIcon();
    if (m_pView) m_pView->SetSelectedIcon(m_nCurSel);
    Refresh();
    m_pColor->Refresh();
    m_pMask->Refresh();
}

void CFormatDlgIcon::OnEditIcon() {
    if (m_pView && m_pView->GetSelectedIcon() < 0) GetDocServices().ShowMessage(kMsgNoIcon);
}

const IconFormatImage* CFormatDlgIcon::SelectedImage() const {
    CDrawDoc* doc = m_pView ? m_pView->GetDrawDoc() : nullptr;
    const int sel = GetCurSelIcon();
    // Both selections must name a row, and the row must exist in the drawing: row 3 of a list
    // holding 3 icons gives null. The result points into the drawing's list, so use it at once and
    // don't keep it.
    if (!doc || sel < 0 || m_nCurSel < 0) return nullptr;
    const IconFormatList& list = doc->GetIconFormats();
    return sel < list.GetCount() ? &list.m_images[size_t(sel)] : nullptr;
}

void CFormatDlgIcon::PaintPreview(Part part, Gdiplus::Graphics& g, int width, int height) const {
    g.Clear(Gdiplus::Color(0xFF, 0xFF, 0xFF));
    const IconFormatImage* image = SelectedImage();
    if (!image || !image->HasBlock()) return;
    if (part == kColor)
        DrawIconImageColor(*image, g, 0, 0, width, height);
    else
        DrawIconImageMask(*image, g, 0, 0, width, height);
}

void CFormatDlgIcon::LayoutControls(int width, int height) {
    const wxRect combo = m_pCombo->GetRect();
    // With the list at y 0 and 21 high, a 24 high button and a height of 300, each preview gets
    // (300 - 21 - 15 - 24) / 2 = 120; they start at 23 and 145, and the button spans 275 to 299.
    // In a window too short for this the previews shrink to 0, never below.
    m_pCombo->SetSize(combo.x, combo.y, width, combo.height);
    // The two previews share what the list, the gaps (2 + 2 + 10) and the button leave, with a pixel
    // to spare: a list 21 pixels high and a button 24 high leave height - 60. This toolkit's lists and
    // buttons are taller; the button keeps the height its text needs.
    const int buttonHeight = std::max(24, m_pEdit->GetBestSize().y);
    const int previewHeight = std::max(0, (height - (combo.y + combo.height) - 15 - buttonHeight) / 2);
    const int colorTop = combo.y + combo.height + 2;
    m_pColor->SetSize(0, colorTop, width, previewHeight);
    const int maskTop = colorTop + previewHeight + 2;
    m_pMask->SetSize(0, maskTop, width, previewHeight);
    m_pEdit->SetSize(2 * width / 3, maskTop + previewHeight + 10, width / 3, buttonHeight);
}

void CFormatDlgIcon::OnSize(wxSizeEvent& event) {
    // Lets the dialog's default size handling run as well.
    event.Skip();
    const wxSize client = GetClientSize();
    LayoutControls(client.x, client.y);
}
