/*
 * Lets the user set the size, scope, fit and page mode of a picture export and shows the outcome
 * at once. The size lives in pixels in m_sizes; the two text fields only show it in the current
 * unit, and ReadControls turns their text back into pixels. Handlers store their choice and end in
 * RenderPreview, which collects the settings through GetSettings, builds a scene and frame from
 * them and hands the finished bitmap to CPrevStatic. That control owns the bitmap and paints it
 * from then on.
 */
#include "editor/shell/dialogs/DlgExport.h"

#include <cstdio>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "attributes/dialogs/DialogPaint.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"

using Gdiplus::RectF;

namespace {

// The literals are UTF-8; a plain conversion to wxString would read them in the current locale and
// garble the Chinese labels.
wxString U(const char* s) { return wxString::FromUTF8(s); }

// The size the preview asks of the sizer. RenderPreview measures the real client area instead of
// using these numbers.
constexpr int kPreviewWidth = 260, kPreviewHeight = 200;

}  // namespace

// --- ExportSizes ------------------------------------------------------------------------------------

float ExportSizes::ScaleOf(int unit) {
    // 96 pixels make an inch and 96 / 2.54 = 37.795277 a centimetre, so 192 pixels read 2.00
    // inches or 5.08 cm. The default keeps the factor from being zero, which GetWidth and
    // GetHeight divide by.
    switch (unit) {
    case kCentimetres: return 37.795277f;
    case kInches: return 96.0f;
    default: return 1.0f;
    }
}

std::string ExportSizes::Format(float value) const {
    // 64 bytes hold even the largest float, which has 39 digits before the point.
    char text[64];
    // The exact comparison works because ScaleOf returns the literal 1.0f for pixels. 100 pixels
    // print as "100", and as "2.65" in centimetres.
    std::snprintf(text, sizeof text, GetScale() == 1.0f ? "%.f" : "%.2f", double(value));
    return text;
}

// --- CPrevStatic ------------------------------------------------------------------------------------

CPrevStatic::CPrevStatic(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxControl(parent, id, wxDefaultPosition, size, wxBORDER_NONE) {
    // Tells wxWidgets not to erase the background first: OnPaint covers the whole client area, and
    // an erase before it would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPrevStatic::OnPaint, this);
}

CPrevStatic::~CPrevStatic() = default;

void CPrevStatic::SetImage(std::unique_ptr<Gdiplus::Bitmap> image) {
    // The control takes ownership, and the bitmap it held before is freed here.
    m_image = std::move(image);
    Redraw();
}

void CPrevStatic::Redraw() {
    // Refresh only marks the area as dirty; Update makes the paint happen before the call returns.
    Refresh(true);
    Update();
}

void CPrevStatic::Paint(Gdiplus::Graphics& g, int width, int height) const {
    // The frame is simply what the image leaves uncovered: a 260 x 200 area gets a 258 x 198 image
    // at (1, 1). Without an image the whole area keeps the frame colour.
    g.Clear(Gdiplus::Color(kFrameColor));
    if (m_image && width > 2 && height > 2)
        g.DrawImage(m_image.get(), 1.0f, 1.0f, float(width - 2), float(height - 2));
}

void CPrevStatic::OnPaint(wxPaintEvent&) {
    // The paint DC has to be created before any early return, because a paint handler that makes
    // none leaves the area invalid and may be called again endlessly.
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    // Drawn into a bitmap first and copied in one go, so no half-finished picture shows.
    auto picture = DialogPaint::Render(size.x, size.y, [&](Gdiplus::Graphics& g, const CRect&) { Paint(g, size.x, size.y); });
    if (picture) dc.DrawBitmap(DialogPaint::ToWxBitmap(*picture), 0, 0);
}

// --- CDlgExport -------------------------------------------------------------------------------------

CDlgExport::CDlgExport(wxWindow* parent, CDrawDoc& doc)
    : wxDialog(parent, wxID_ANY, U("图片属性"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE), m_doc(doc) {
    // The controls must exist before anything else here, since ShowSizes writes into them and
    // RenderPreview reads them back.
    BuildControls();
    // The selection is offered only when something is selected; otherwise the current layer, or the
    // whole drawing. The area that scope paints, or 100 x 100.
    m_nScope = PictureCommands::OfferedScope(m_doc);
    if (!SizesFromScope()) m_sizes.SetPixels(100, 100);
    ShowSizes();
    // SetValue on a radio button raises no event, so none of the handlers run here. The buttons
    // have to match the members by hand: unit 0 and fit 0 are the initial values, and the scope
    // was chosen above.
    m_pUnit[0]->SetValue(true);
    m_pScope[m_nScope]->SetValue(true);
    m_pFit[0]->SetValue(true);
    Bind(wxEVT_BUTTON, &CDlgExport::OnOK, this, wxID_OK);
    RenderPreview();
}

CDlgExport::~CDlgExport() = default;

void CDlgExport::BuildControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);

    auto* sizeBox = new wxStaticBoxSizer(wxVERTICAL, this, U("图形尺寸"));
    auto* grid = new wxFlexGridSizer(2, 2, 4, 6);
    m_pWidth = new wxTextCtrl(sizeBox->GetStaticBox(), kWidth);
    m_pHeight = new wxTextCtrl(sizeBox->GetStaticBox(), kHeight);
    grid->Add(new wxStaticText(sizeBox->GetStaticBox(), wxID_ANY, U("宽度")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pWidth, 1, wxEXPAND);
    grid->Add(new wxStaticText(sizeBox->GetStaticBox(), wxID_ANY, U("高度")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pHeight, 1, wxEXPAND);
    sizeBox->Add(grid, 0, wxEXPAND | wxALL, 4);
    const struct {
        int id;
        const char* text;
    } units[] = {{kUnitPixel, "像素(&P)"}, {kUnitCentimetre, "厘米(&M)"}, {kUnitInch, "英寸(&I)"}};
    auto* unitRow = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 3; ++i) {
        // wxRB_GROUP on the first button starts a new exclusive group. The handler gets the index,
        // which equals the ExportSizes::Unit value; the control ids are not consecutive (1031,
        // 1022, 1033) and could not serve for that.
        m_pUnit[i] = new wxRadioButton(sizeBox->GetStaticBox(), units[i].id, U(units[i].text), wxDefaultPosition,
                                       wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        m_pUnit[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnUnit(i); });
        unitRow->Add(m_pUnit[i], 0, wxRIGHT, 6);
    }
    sizeBox->Add(unitRow, 0, wxALL, 4);
    left->Add(sizeBox, 0, wxEXPAND | wxBOTTOM, 6);

    auto* scopeBox = new wxStaticBoxSizer(wxVERTICAL, this, U("形状"));
    const struct {
        int id;
        const char* text;
    } scopes[] = {{kScopeSelection, "当前选择图形"}, {kScopeLayer, "当前图层"}, {kScopeAllLayers, "整个页面"}};
    for (int i = 0; i < 3; ++i) {
        // The index is stored as m_nScope and passed to ExportScene, so the order of this table is
        // part of its meaning.
        m_pScope[i] = new wxRadioButton(scopeBox->GetStaticBox(), scopes[i].id, U(scopes[i].text), wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        m_pScope[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnScope(i); });
        scopeBox->Add(m_pScope[i], 0, wxALL, 2);
    }
    left->Add(scopeBox, 0, wxEXPAND | wxBOTTOM, 6);

    auto* fitBox = new wxStaticBoxSizer(wxVERTICAL, this, U("缩放"));
    m_pFit[0] = new wxRadioButton(fitBox->GetStaticBox(), kOriginalSize, U("原始大小"), wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
    m_pFit[1] = new wxRadioButton(fitBox->GetStaticBox(), kFitArea, U("适用区域"));
    for (int i = 0; i < 2; ++i) {
        m_pFit[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnFit(i); });
        fitBox->Add(m_pFit[i], 0, wxALL, 2);
    }
    m_pPage = new wxCheckBox(fitBox->GetStaticBox(), kCurrentPage, U("当前页"));
    m_pPage->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCurrentPage(); });
    fitBox->Add(m_pPage, 0, wxALL, 2);
    left->Add(fitBox, 0, wxEXPAND | wxBOTTOM, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* defaultButton = new wxButton(this, kDefault, U("默认"));
    defaultButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefault(); });
    buttons->Add(defaultButton, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, kPreviewButton, U("预览")));
    left->Add(buttons);

    body->Add(left, 0, wxALL, 8);
    m_pPreview = new CPrevStatic(this, kPreview, wxSize(kPreviewWidth, kPreviewHeight));
    body->Add(m_pPreview, 1, wxEXPAND | wxALL, 8);
    top->Add(body, 1, wxEXPAND);

    auto* okCancel = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, U("确定"));
    ok->SetDefault();  // Return takes the dialog's values, as in every dialog with an OK button
    okCancel->AddButton(ok);
    okCancel->AddButton(new wxButton(this, wxID_CANCEL, U("取消")));
    // Realize puts the buttons in the platform's order and has to follow the last AddButton.
    okCancel->Realize();
    top->Add(okCancel, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(top);
}

void CDlgExport::ShowSizes() {
    // ChangeValue, unlike SetValue, sends no text event.
    m_pWidth->ChangeValue(wxString::FromUTF8(m_sizes.WidthText()));
    m_pHeight->ChangeValue(wxString::FromUTF8(m_sizes.HeightText()));
}

void CDlgExport::ReadControls() {
    double w = 0, h = 0;
    // A text that is no number keeps the value it replaces.
    if (!m_pWidth->GetValue().ToCDouble(&w)) w = m_sizes.GetWidth();
    if (!m_pHeight->GetValue().ToCDouble(&h)) h = m_sizes.GetHeight();
    // Converts with the scale of the unit still in force: 2 typed in inches is stored as 192
    // pixels.
    m_sizes.SetTyped(float(w), float(h));
}

PictureCommands::ExportSettings CDlgExport::GetSettings() {
    // Reads the fields first so that a number typed just before counts. Width and height go out in
    // the current unit, with the scale beside them to get back to pixels.
    ReadControls();
    PictureCommands::ExportSettings s;
    s.scope = m_nScope;
    s.fit = m_nFit;
    s.width = m_sizes.GetWidth();
    s.height = m_sizes.GetHeight();
    s.scale = m_sizes.GetScale();
    s.page = m_bPage;
    return s;
}

bool CDlgExport::SizesFromScope() {
    // The whole pixels the scope paints, strokes included.
    const PictureCommands::ExportScene scene(m_doc, m_nScope);
    if (scene.IsEmpty()) return false;
    const RectF p = scene.GetPaintedArea();
    m_sizes.SetPixels(p.Width, p.Height);
    return true;
}

void CDlgExport::OnUnit(int unit) {
    // What was typed in the old unit is kept.
    ReadControls();
    // Must come after ReadControls. With 96 pixels shown, switching to inches gives 1.00; the
    // other way round, the text 96 would be taken as inches and become 9216 pixels.
    m_sizes.SetUnit(unit);
    ShowSizes();
    RenderPreview();
}

void CDlgExport::OnScope(int scope) {
    ReadControls();
    m_nScope = scope;
    // In page mode the size does not follow the scope. An empty scope also leaves the typed size
    // as it is.
    if (!m_bPage && SizesFromScope()) ShowSizes();
    RenderPreview();
}

void CDlgExport::OnFit(int fit) {
    m_nFit = fit;
    RenderPreview();
}

void CDlgExport::OnDefault() { RenderPreview(); }

bool CDlgExport::ConfirmScope() {
    const char* message = PictureCommands::EmptyScopeMessage(m_doc, m_nScope);
    if (message) GetDocServices().ShowMessage(message);
    return !message;
}

// Skip passes the click on to wxDialog, whose own OK handling closes the dialog; without it the
// event ends here.
void CDlgExport::OnOK(wxCommandEvent& event) {
    // A scope without figures would write nothing: the dialog says so and stays for another choice.
    if (ConfirmScope()) event.Skip();
}

void CDlgExport::OnCurrentPage() {
    ReadControls();
    // m_bPage is the master state and the check box is set from it, so the two agree even when
    // this is called without a click.
    m_bPage = m_bPage ? 0 : 1;
    m_pPage->SetValue(m_bPage != 0);
    if (m_bPage) {
        m_sizes.SetPixels(float(m_doc.GetPageSize().x), float(m_doc.GetPageSize().y));
    } else if (!SizesFromScope()) {
        m_sizes.SetPixels(0, 0);
    }
    ShowSizes();
    RenderPreview();
}

void CDlgExport::RenderPreview() {
    CCanvas* layer = m_doc.GetCurrentLayer();
    // Returns before the fields are read, so the picture shown earlier stays.
    if (!layer || layer->GetMemberCount() == 0) return;
    const PictureCommands::ExportSettings settings = GetSettings();
    const PictureCommands::ExportScene scene(m_doc, settings.scope);
    PictureCommands::ExportFrame frame;
    const wxSize client = m_pPreview->GetClientSize();
    // The picture is made at the control's size (less its frame), whatever size was typed.
    if (scene.IsEmpty() || !PictureCommands::PlaceExport(scene, m_doc, settings, frame) || client.x <= 2 || client.y <= 2) {
        // Clears the old picture, which would otherwise pass for the result of the new settings.
        m_pPreview->SetImage(nullptr);
        return;
    }
    // Two pixels less each way is exactly the area Paint fills, so the bitmap is shown without
    // being rescaled.
    m_pPreview->SetImage(PictureCommands::RenderExport(scene, m_doc.GetPaperColor(), frame, client.x - 2, client.y - 2));
}
