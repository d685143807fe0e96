/*
 * Implements the pages of the attribute sheets: text, line, pattern, texture, shadow and custom
 * gradient. A page edits one public record: the constructor builds the controls and binds them,
 * InitPage copies the record into them, and the handlers write changes back, refresh the previews
 * and call SetModified. The record must therefore be filled in before InitPage runs. CheckFields
 * lets the sheet refuse text that is not a number. The text, line and shadow pages share a base
 * that opens a fill chooser and takes its chosen record back through a WM_ATTR_FILLSOURCE message.
 */
#include "attributes/dialogs/AttrPages.h"

#include <cmath>
#include <memory>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "attributes/dialogs/AttrSheets.h"
#include "attributes/dialogs/ColorRules.h"
#include "attributes/dialogs/GradientStops.h"
#include "attributes/dialogs/SheetRules.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Binds a page handler to one of the attribute messages. The type arrives as a plain number, so it
// is wrapped in a tag again to let Bind check the handler's event class. The result is set after
// fn has run, so a sender using SendAttrMessage gets 1 whatever fn did. The event is not skipped,
// which ends its search for handlers here.
template <class Fn>
void OnMessage(wxWindow* w, wxEventType type, Fn fn) {
    w->Bind(wxEventTypeTag<CAttrMessageEvent>(type), [fn](CAttrMessageEvent& e) {
        fn(e);
        e.SetResult(1);
    });
}

// The slider starts at its lower end; InitPage moves it to the record's value.
wxSlider* MakeSlider(wxWindow* parent, int id, int lo, int hi, int width = 150) {
    return new wxSlider(parent, id, lo, lo, hi, wxDefaultPosition, wxSize(width, -1), wxSL_HORIZONTAL);
}

wxStaticText* Label(wxWindow* parent, const char* text) { return new wxStaticText(parent, wxID_ANY, U(text)); }

// A caption over a group of controls.
wxStaticText* Group(wxWindow* parent, const char* text) {
    auto* label = Label(parent, text);
    label->SetFont(label->GetFont().Bold());
    return label;
}

// keep, when given, receives the same text that the label shows.
void SetColorText(wxStaticText* text, COLORREF ref, std::string* keep = nullptr) {
    const std::string s = ColorText(ref);
    text->SetLabel(wxString::FromUTF8(s));
    if (keep) *keep = s;
}

bool ReadNumber(const wxTextCtrl* edit, double& value) {
    return PageRules::ParseNumber(edit->GetValue().ToStdString(wxConvUTF8), value);
}

// %g drops trailing zeros, so 45.0 shows as "45" and 12.5 as "12.5". It keeps six significant
// digits, which means a longer number is rounded on screen while the record holds the full float.
wxString FloatText(float v) {
    wxString s = wxString::Format("%g", double(v));
    return s;
}

// Replaces the alpha and keeps red, green and blue. The alpha is cut to eight bits, so callers
// pass 0..255.
Gdiplus::Color WithAlpha(Gdiplus::Color c, int alpha) {
    return Gdiplus::Color(uint8_t(alpha), c.GetR(), c.GetG(), c.GetB());
}

}  // namespace

// --- base ---------------------------------------------------------------------------------------------

CAttrPage::CAttrPage(wxWindow* parent, const wxString& title) : wxPanel(parent, wxID_ANY), m_title(title) {}

// The flag is set before the callback runs, so a listener that looks at the page already finds it
// modified.
void CAttrPage::SetModified() {
    m_bModified = true;
    if (m_onModified) m_onModified(this);
}

// A callback, when set, takes the place of the message box, so a page can run without stopping at
// a modal window. OpenFillChooser passes this method on to the chooser, whose messages then take
// the same route.
void CAttrPage::Message(const std::string& text) {
    if (m_showMessage)
        m_showMessage(text);
    else
        wxMessageBox(wxString::FromUTF8(text), wxString(), wxOK | wxICON_EXCLAMATION, this);
}

// A hidden edit counts as readable: the custom fill page hides its angle edit for fills without an
// angle, and the user could not correct text there. IsShown looks at the edit's own flag, not at
// its parents, so edits on a page that is not in front are still checked.
bool CAttrPage::NumberIn(const wxTextCtrl* edit) {
    double v = 0;
    return !edit->IsShown() || ReadNumber(edit, v);
}

// Gives the chooser copies of this page's three fill records, all of them and not just the one in
// use, so each chooser page opens with its last settings. Edits in the chooser stay in those
// copies until SelectFillTypeChanged fetches one. The const_cast is needed because the chooser
// keeps a writable pointer to this page as the receiver of its notices.
void CFillSourcePage::PrepareChooser(CObjectPatternSheet& chooser) const {
    auto* self = const_cast<CFillSourcePage*>(this);
    chooser.m_pNotifyWnd = self;
    chooser.m_PatternPage->m_BrushStruct = self->FillBrush();
    chooser.m_PicPage->m_TextureStruct = self->FillTexture();
    chooser.m_CustomFillPage->m_CustomStruct = self->FillCustom();
}

// The chooser lives on the stack for the length of this call. Its answer is not read from
// DoModal's return value: the chosen fill arrives as a WM_ATTR_FILLSOURCE message while the
// chooser still exists. With m_runChooser set, the chooser is started without a modal loop and the
// callback drives it. The records have to be in place before either way of starting.
void CFillSourcePage::OpenFillChooser() {
    CObjectPatternSheet chooser(this);
    PrepareChooser(chooser);
    chooser.m_showMessage = [this](const std::string& text) { Message(text); };
    if (m_runChooser) {
        chooser.Start();
        m_runChooser(chooser);
    } else {
        chooser.DoModal();
    }
}

// Takes the fill chosen in the chooser. The sender is checked by its type, so a notice with no
// sheet or with another kind of window changes nothing. The long parameter tells which record to
// copy: 0 the pattern brush, 1 the texture, 2 the custom gradient.
void CFillSourcePage::SelectFillTypeChanged(CAttrMessageEvent& event) {
    auto* chooser = dynamic_cast<CObjectPatternSheet*>(event.GetSheet());
    if (!chooser) return;
    const int source = int(event.GetLParam());
    if (source == 0) FillBrush() = chooser->m_PatternPage->m_BrushStruct;
    if (source == 1) FillTexture() = chooser->m_PicPage->m_TextureStruct;
    if (source == 2) FillCustom() = chooser->m_CustomFillPage->m_CustomStruct;
    // The source is set after its record is copied, and FillTaken follows both because the line
    // and shadow pages then copy their whole record to a second preview. Called earlier, it would
    // show the old fill.
    SetFillSource(source);
    FillTaken();
    ShowFill();
    SetModified();
}

// Hands the preview all three records together with the source number, so switching the source
// needs no other call. Does nothing on a page without a fill preview. Refresh(false) repaints
// without erasing the background first, which avoids flicker.
void CFillSourcePage::ShowFill() {
    if (!m_fillPreview) return;
    m_fillPreview->m_CustomStruct = FillCustom();
    m_fillPreview->m_BrushStruct = FillBrush();
    m_fillPreview->m_TextureStruct = FillTexture();
    m_fillPreview->m_nFillType = FillSource();
    m_fillPreview->Refresh(false);
}

// Called from the constructors of the text, line and shadow pages. Without it the chooser's notice
// would find no handler on the page and the chosen fill would be lost.
void CFillSourcePage::BindFillSource() {
    OnMessage(this, WM_ATTR_FILLSOURCE, [this](CAttrMessageEvent& e) { SelectFillTypeChanged(e); });
}

// --- text page ------------------------------------------------------------------------------------------

namespace {
// The position in this array ties together the control number, the caption in kCheckTexts, the box
// in m_checks and the value list in InitPage. OnCheck also relies on it: m_checks[5] is the box
// with number 1083 and m_checks[6] the one with 1084. A new order has to be made in all these
// places.
const int kCheckIds[9] = {1078, 1079, 1080, 1081, 1082, 1083, 1084, 1086, 1095};
const char* const kCheckTexts[9] = {"粗体", "斜体", "粗斜体", "下划线", "删除线", "填充", "边沿", "竖排文字", "背景色"};
const char* const kFontSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};
}  // namespace

// Builds the text page in three steps: controls, layout, then event handlers. The record is not
// read here, so the values given to the controls are placeholders until InitPage runs. Windows
// belong to the page as their parent and the sizers to the page through SetSizer, so nothing is
// deleted by hand.
CObjectTextPage::CObjectTextPage(wxWindow* parent) : CFillSourcePage(parent, U("文本")) {
    m_fontCombo = new CFontCombo(this, 1030);
    m_fontCombo->SetMinSize(wxSize(180, -1));
    wxArrayString sizes;
    for (const char* s : kFontSizes) sizes.Add(s);
    // wxTE_PROCESS_ENTER is what makes the box send wxEVT_TEXT_ENTER; without it the Enter handler
    // bound below would not run.
    m_sizeCombo = new wxComboBox(this, 1077, "16", wxDefaultPosition, wxSize(80, -1), sizes, wxTE_PROCESS_ENTER);
    m_horz = new wxChoice(this, 2002);
    for (const char* s : {"左边", "中部", "右边"}) m_horz->Append(U(s));
    m_vert = new wxChoice(this, 2001);
    for (const char* s : {"顶端", "中部", "底端"}) m_vert->Append(U(s));
    for (int i = 0; i < 9; ++i) m_checks[i] = new wxCheckBox(this, kCheckIds[i], U(kCheckTexts[i]));
    m_textColorBar = new CColorBar(this, 1091);
    m_backColorBar = new CColorBar(this, 1092);
    m_textColorBar->EnableOtherButton("其它颜色...");
    m_backColorBar->EnableOtherButton("其它颜色...");
    m_textColorText = new wxStaticText(this, 1093, "0,0,0", wxDefaultPosition, wxSize(90, -1), wxALIGN_CENTRE_HORIZONTAL);
    m_backColorText = new wxStaticText(this, 1094, "0,0,0", wxDefaultPosition, wxSize(90, -1), wxALIGN_CENTRE_HORIZONTAL);
    m_textSlider = MakeSlider(this, 1061, 0, 255, 120);
    m_backSlider = MakeSlider(this, 1087, 0, 255, 120);
    m_textPercent = new wxTextCtrl(this, 1088, "0", wxDefaultPosition, wxSize(40, -1));
    m_backPercent = new wxTextCtrl(this, 1089, "0", wxDefaultPosition, wxSize(40, -1));
    m_richEdit.Create(this, 1090, wxDefaultPosition, wxSize(260, 70));
    m_fillPreview = new CPrevObject(this, 1097, wxDefaultPosition, wxSize(80, 40));
    m_fillButton = new wxButton(this, 1099, U("选择文本画刷"));

    auto* top = new wxFlexGridSizer(2, 4, 4);
    top->Add(Label(this, "字体"), 0, wxALIGN_CENTRE_VERTICAL);
    top->Add(m_fontCombo);
    top->Add(Label(this, "字体大小"), 0, wxALIGN_CENTRE_VERTICAL);
    top->Add(m_sizeCombo);
    top->Add(Label(this, "水平对齐"), 0, wxALIGN_CENTRE_VERTICAL);
    top->Add(m_horz);
    top->Add(Label(this, "垂直对齐"), 0, wxALIGN_CENTRE_VERTICAL);
    top->Add(m_vert);
    auto* format = new wxBoxSizer(wxVERTICAL);
    format->Add(Group(this, "格式"));
    for (wxCheckBox* c : m_checks) format->Add(c, 0, wxTOP, 2);
    // Lays out one colour column: bar, colour text, then a row with slider and percentage. It is
    // used for the letters and again for the background, so both columns stay alike.
    auto colourColumn = [this](const char* group, CColorBar* bar, wxStaticText* text, const char* sliderLabel,
                               wxSlider* slider, wxTextCtrl* percent) {
        auto* col = new wxBoxSizer(wxVERTICAL);
        col->Add(Group(this, group));
        col->Add(bar, 0, wxTOP, 2);
        col->Add(text, 0, wxTOP, 2);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(Label(this, sliderLabel), 0, wxALIGN_CENTRE_VERTICAL);
        row->Add(slider);
        row->Add(percent);
        col->Add(row);
        return col;
    };
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(format, 0, wxRIGHT, 8);
    middle->Add(colourColumn("字体颜色", m_textColorBar, m_textColorText, "透明度", m_textSlider, m_textPercent), 0, wxRIGHT, 8);
    middle->Add(colourColumn("背景颜色", m_backColorBar, m_backColorText, "背景色", m_backSlider, m_backPercent));
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(m_richEdit.GetWindow(), 1, wxEXPAND | wxRIGHT, 8);
    auto* fill = new wxBoxSizer(wxVERTICAL);
    fill->Add(Label(this, "文本填充预览"));
    fill->Add(m_fillPreview, 0, wxEXPAND);
    fill->Add(m_fillButton, 0, wxTOP, 4);
    bottom->Add(fill);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 0, wxALL, 6);
    all->Add(middle, 0, wxALL, 6);
    all->Add(bottom, 1, wxEXPAND | wxALL, 6);
    SetSizer(all);

    m_fontCombo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnCbnSelchangeComboFont(); });
    m_sizeCombo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { OnCbnSelchangeComboFontsize(e.GetString().ToStdString(wxConvUTF8)); });
    m_sizeCombo->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnFontSizeText(m_sizeCombo->GetValue().ToStdString(wxConvUTF8)); });
    // Skip lets the native control finish losing the focus. The size is then taken as typed text,
    // so leaving the box unchanged is not counted as an edit.
    m_sizeCombo->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        OnFontSizeText(m_sizeCombo->GetValue().ToStdString(wxConvUTF8));
    });
    m_horz->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnCbnSelchangeComboHorzsite(e.GetSelection()); });
    m_vert->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnCbnSelchangeComboVertsite(e.GetSelection()); });
    for (wxCheckBox* c : m_checks) c->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { OnCheck(e.GetId()); });
    m_textColorBar->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetTextColor(m_textColorBar->GetColor()); });
    m_backColorBar->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetTextBackColor(m_backColorBar->GetColor()); });
    for (wxSlider* s : {m_textSlider, m_backSlider})
        s->Bind(wxEVT_SLIDER, [this](wxCommandEvent& e) { OnHScroll(e.GetId(), e.GetInt()); });
    m_fillButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenFillChooser(); });
    OnMessage(this, WM_ATTR_TEXTCHANGED, [this](CAttrMessageEvent&) { OnCharChanged(); });
    BindFillSource();
}

// Loads m_TextStruct into the controls. m_bLoading is up meanwhile, and TakeFontSize returns at
// once while it is, so filling the size box cannot count as an edit.
void CObjectTextPage::InitPage() {
    m_bLoading = true;
    m_fontCombo->FillFontList(m_TextStruct.GetFontName());
    m_textSlider->SetValue(SliderOfAlpha(m_TextStruct.GetTextColor().GetA()));
    m_backSlider->SetValue(SliderOfAlpha(m_TextStruct.GetTextBlockColor().GetA()));
    // The percentages are worked out from the slider positions and not from the alpha directly, so
    // number and slider agree just as they do after a drag in OnHScroll.
    m_nTextPercent = PercentOfSlider(m_textSlider->GetValue());
    m_nBackPercent = PercentOfSlider(m_backSlider->GetValue());
    m_horz->SetSelection(m_TextStruct.GetTextHorzSite());
    m_vert->SetSelection(m_TextStruct.GetTextVertSite());
    m_textColorBar->SetColor(ColorRefOf(m_TextStruct.GetTextColor()));
    m_backColorBar->SetColor(ColorRefOf(m_TextStruct.GetTextBlockColor()));
    m_strTextColor = ColorText(m_textColorBar->GetColor());
    m_strBackColor = ColorText(m_backColorBar->GetColor());
    // Same order as kCheckIds, since the loop below pairs value i with box i.
    const int values[9] = {m_TextStruct.GetTextBold(),    m_TextStruct.GetTextItalic(),    m_TextStruct.GetTextBoldItalic(),
                           m_TextStruct.GetTextUnderLine(), m_TextStruct.GetTextStrikeout(), m_TextStruct.GetTextBkFill(),
                           m_TextStruct.GetTextFrame(),   m_TextStruct.GetTextUpRight(),   m_TextStruct.GetTextBlock()};
    for (int i = 0; i < 9; ++i) m_checks[i]->SetValue(values[i] != 0);
    // The size box shows the record's size, and the text box the record's text.
    m_sizeCombo->ChangeValue(wxString::Format("%d", m_TextStruct.GetTextFontSize()));
    // The formatted text wins when the record has it; the plain string is the fallback for a
    // record without RTF. OnCharChanged stores both forms, so they describe the same text after an
    // edit.
    if (!m_TextStruct.GetTextRtfString().empty())
        m_richEdit.Editor().SetRTF(m_TextStruct.GetTextRtfString());
    else
        m_richEdit.GetWindow()->SetValue(wxString::FromUTF8(m_TextStruct.GetTextString()));
    ShowFill();
    UpdateControls();
    m_bLoading = false;
}

// Writes the page's cached percentages and colour texts to the screen. ChangeValue is used
// because, unlike SetValue, it sends no text event, so a refresh cannot come back as a user's
// edit.
void CObjectTextPage::UpdateControls() {
    m_textPercent->ChangeValue(wxString::Format("%d", m_nTextPercent));
    m_backPercent->ChangeValue(wxString::Format("%d", m_nBackPercent));
    m_textColorText->SetLabel(wxString::FromUTF8(m_strTextColor));
    m_backColorText->SetLabel(wxString::FromUTF8(m_strBackColor));
    m_textColorBar->Refresh(false);
    m_backColorBar->Refresh(false);
}

// Stops at the first field it cannot read and returns its caption in field, which is left alone
// when everything is readable. The font size is tested first. Both percentages share one caption,
// so the message does not tell which of the two is meant.
bool CObjectTextPage::CheckFields(std::string& field) const {
    int size = 0;
    if (!PageRules::ParseFontSize(m_sizeCombo->GetValue().ToStdString(wxConvUTF8), size)) {
        field = "字体大小";
        return false;
    }
    if (!NumberIn(m_textPercent) || !NumberIn(m_backPercent)) {
        field = "透明度";
        return false;
    }
    return true;
}

void CObjectTextPage::OnCbnSelchangeComboFont() {
    m_TextStruct.SetFontName(m_fontCombo->GetSelectedFont());
    SetModified();
}

// A size picked from the list counts as an edit even when it equals the record's, because with
// several figures selected the user may want to give all of them that size.
void CObjectTextPage::OnCbnSelchangeComboFontsize(const std::string& text) { TakeFontSize(text, true); }

void CObjectTextPage::OnFontSizeText(const std::string& text) { TakeFontSize(text, false); }

// Common end of both ways to set the size. With 16 in the record, leaving the box on "16" returns
// before the record is touched, while picking "16" from the list stores it and marks the page.
// Text that is no valid size leaves the record as it was.
void CObjectTextPage::TakeFontSize(const std::string& text, bool chosen) {
    if (m_bLoading) return;
    int size = 0;
    if (!PageRules::ParseFontSize(text, size)) return;  // CheckFields refuses it at OK
    // The text handed in may differ from what the box shows; ChangeValue brings the box in line
    // without raising another event.
    if (m_sizeCombo->GetValue().ToStdString(wxConvUTF8) != text) m_sizeCombo->ChangeValue(wxString::FromUTF8(text));
    // Leaving the box (or Enter) with the size it shows is no edit: on several figures it would
    // hand the sheet's defaults back as their text.
    if (!chosen && size == m_TextStruct.GetTextFontSize()) return;
    m_TextStruct.SetTextFontSize(size);
    SetModified();
}

// The list position is stored as the alignment itself, and InitPage selects by the same number.
// The order of the captions in the constructor is therefore part of the record's meaning; the
// vertical list works the same way.
void CObjectTextPage::OnCbnSelchangeComboHorzsite(int index) {
    m_TextStruct.SetTextHorzSite(index);
    SetModified();
}

void CObjectTextPage::OnCbnSelchangeComboVertsite(int index) {
    m_TextStruct.SetTextVertSite(index);
    SetModified();
}

// Flips the record's flag instead of reading the box. Box and record stay in step because InitPage
// sets the boxes from the record and each click changes both once. A number that belongs to no box
// returns before SetModified.
void CObjectTextPage::OnCheck(int id) {
    TextStruct& t = m_TextStruct;
    switch (id) {
    case 1078: t.SetTextBold(!t.GetTextBold()); break;
    case 1079: t.SetTextItalic(!t.GetTextItalic()); break;
    case 1080: t.SetTextBoldItalic(!t.GetTextBoldItalic()); break;
    case 1081: t.SetTextUnderLine(!t.GetTextUnderLine()); break;
    case 1082: t.SetTextStrikeout(!t.GetTextStrikeout()); break;
    case 1086: t.SetTextUpRight(!t.GetTextUpRight()); break;
    case 1095: t.SetTextBlock(!t.GetTextBlock()); break;
    // Fill and frame exclude each other, though both may be off. Switching fill on clears the
    // frame's box and its flag; switching fill off leaves the frame alone. The flag has to be
    // cleared here as well, since SetValue on a check box sends no event that would bring OnCheck
    // back for it. Case 1084 mirrors this.
    case 1083:
        t.SetTextBkFill(!t.GetTextBkFill());
        if (t.GetTextBkFill()) {
            m_checks[6]->SetValue(false);
            t.SetTextFrame(0);
        }
        break;
    case 1084:
        t.SetTextFrame(!t.GetTextFrame());
        if (t.GetTextFrame()) {
            m_checks[5]->SetValue(false);
            t.SetTextBkFill(0);
        }
        break;
    default: return;
    }
    SetModified();
}

// A COLORREF has no alpha, so the one in the record is carried over; otherwise choosing a colour
// would undo the transparency slider. The record's new colour is then passed to PaintLetters with
// that alpha.
void CObjectTextPage::OnSetTextColor(COLORREF ref) {
    m_strTextColor = ColorText(ref);
    m_TextStruct.SetTextColor(ColorFromRef(ref, m_TextStruct.GetTextColor().GetA()));
    PaintLetters(m_TextStruct.GetTextColor());
    UpdateControls();
    SetModified();
}

void CObjectTextPage::PaintLetters(Gdiplus::Color c) {
    // The letters are painted by the record's brush (its fill source 0): the text colour goes there
    // too, or the figure would keep its old colour. A brush of no kind becomes solid.
    BrushStruct& brush = m_TextStruct.m_Brush;
    // The colour goes in before SolidWhenBlank, so a brush that turns solid does so in the new
    // colour.
    brush.SetFillColor(c);
    brush.SolidWhenBlank();
    ShowFill();
}

// Keeps the block colour's alpha in the same way as the text colour, but no brush is involved: the
// background is held in the block colour alone.
void CObjectTextPage::OnSetTextBackColor(COLORREF ref) {
    m_strBackColor = ColorText(ref);
    m_TextStruct.SetTextBlockColor(ColorFromRef(ref, m_TextStruct.GetTextBlockColor().GetA()));
    UpdateControls();
    SetModified();
}

// Serves both transparency sliders, told apart by control number: 1087 for the background, 1061
// for the letters. Any other number leaves the page unmodified.
void CObjectTextPage::OnHScroll(int id, int p) {
    if (id == 1087) {
        m_TextStruct.SetTextBlockColor(WithAlpha(m_TextStruct.GetTextBlockColor(), AlphaOfSlider(p)));
        m_nBackPercent = PercentOfSlider(p);
    } else if (id == 1061) {
        m_TextStruct.SetTextColor(WithAlpha(m_TextStruct.GetTextColor(), AlphaOfSlider(p)));
        // Only the alpha is taken over. The brush keeps its own red, green and blue, which the
        // fill chooser may have set to something other than the text colour.
        PaintLetters(WithAlpha(m_TextStruct.m_Brush.GetFillColor(), AlphaOfSlider(p)));
        m_nTextPercent = PercentOfSlider(p);
    } else {
        return;
    }
    UpdateControls();
    SetModified();
}

// Stores the text twice: plain, and as RTF with its formatting. Both are needed on the way back,
// because InitPage prefers the RTF and would show old text if just the plain string were updated.
void CObjectTextPage::OnCharChanged() {
    m_TextStruct.SetTextString(m_richEdit.Editor().GetText());
    m_TextStruct.SetRtfTextString(m_richEdit.GetRichText());
    // Typing is an edit like any other: the sheet takes the text with the page.
    SetModified();
}

// --- line page -------------------------------------------------------------------------------------------

namespace {
// The position in this list is the arrow size kept in the record. InitPage selects int(size) and
// the handlers store float(index), so the seven captions stand for sizes 0 to 6 and cannot be
// reordered freely.
const char* const kArrowSizes[7] = {"非常小", "小", "中等", "大", "特大", "极大", "超大"};
}

// Builds the line page. The style, width and arrow lists are controls of their own that InitPage
// fills, while the cap and arrow size lists get their captions here. All arrow sizes are added to
// both lists in one loop, so a size has the same position at either end of the line.
CObjectLinePage::CObjectLinePage(wxWindow* parent) : CFillSourcePage(parent, U("线条")) {
    m_styleCombo = new CLineStyleComboBox(this, 1017);
    m_widthCombo = new CLineWidthComboBox(this, 1018);
    m_capCombo = new wxChoice(this, 1019);
    for (const char* s : {"平", "方形", "圆角", "三角"}) m_capCombo->Append(U(s));
    m_startCombo = new CLineStartArrowComboBox(this, 1020);
    m_endCombo = new CLineEndArrowComboBox(this, 1021);
    m_startSize = new wxChoice(this, 1022);
    m_endSize = new wxChoice(this, 1023);
    for (const char* s : kArrowSizes) {
        m_startSize->Append(U(s));
        m_endSize->Append(U(s));
    }
    m_fillButton = new wxButton(this, 1016, U("选择线条颜色、纹理、自定义"));
    m_fillPreview = new CPrevObject(this, 1014, wxDefaultPosition, wxSize(120, 60));
    m_linePreview = new CPrevLineObject(this, 1015, wxDefaultPosition, wxSize(200, 60));
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_styleCombo, m_widthCombo, m_startCombo, m_endCombo})
        w->SetMinSize(wxSize(160, -1));

    auto* grid = new wxFlexGridSizer(4, 4, 8);
    // Adds a caption and its control, which takes two cells of the four-column grid.
    auto add = [&](const char* label, wxWindow* w) {
        grid->Add(Label(this, label), 0, wxALIGN_CENTRE_VERTICAL);
        grid->Add(w);
    };
    add("样式", m_styleCombo);
    add("粗细", m_widthCombo);
    add("线端形状", m_capCombo);
    // Three pairs fill six cells. These two empty ones complete the second row, so that the start
    // and end arrows begin a new row and stand side by side.
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    add("起点", m_startCombo);
    add("终点", m_endCombo);
    add("前端大小", m_startSize);
    add("末端大小", m_endSize);
    auto* previews = new wxFlexGridSizer(2, 4, 8);
    previews->Add(Group(this, "填充预览"));
    previews->Add(Group(this, "线条预览"));
    previews->Add(m_fillPreview);
    previews->Add(m_linePreview);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(Group(this, "线条"), 0, wxLEFT | wxTOP, 6);
    all->Add(grid, 0, wxALL, 6);
    all->Add(m_fillButton, 0, wxALL, 6);
    all->Add(previews, 0, wxALL, 6);
    SetSizer(all);

    m_styleCombo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { OnCbnSelchangeComboLinestyle(m_styleCombo->GetSelection()); });
    m_capCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnCbnSelchangeComboLineshape(e.GetSelection()); });
    m_startCombo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnCbnSelchangeComboLinestart(m_startCombo->GetSelection()); });
    m_endCombo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnCbnSelchangeComboLineend(m_endCombo->GetSelection()); });
    m_startSize->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnCbnSelchangeComboLinearrowsizeb(e.GetSelection()); });
    m_endSize->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnCbnSelchangeComboLinearrowsizee(e.GetSelection()); });
    m_fillButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenFillChooser(); });
    // The width list reports its choice by message, unlike the other lists, because the width may
    // also be one the user entered and then has no list position.
    OnMessage(this, WM_ATTR_WIDTHCHOSEN, [this](CAttrMessageEvent& e) { CustSelectWidthOk(int(e.GetWParam())); });
    BindFillSource();
}

// Shows m_LineStruct in the controls. The record keeps width and arrow sizes as floats, and they
// are cut to whole numbers to find the list entry. The line preview gets a copy of the record,
// which is why later edits have to go through LineChanged to become visible.
void CObjectLinePage::InitPage() {
    const LineStruct& l = m_LineStruct;
    m_styleCombo->FillStyles(l.GetLineStyle());
    m_widthCombo->SelectWidth(int(l.GetLineWidth()));
    m_startCombo->FillArrowStyles(l.GetLineStartArrowStyle());
    m_endCombo->FillArrowStyles(l.GetLineEndArrowStyle());
    m_startSize->SetSelection(int(l.GetLineStartArrowSize()));
    m_endSize->SetSelection(int(l.GetLineEndArrowSize()));
    m_capCombo->SetSelection(l.GetDashCap());
    ShowFill();
    m_linePreview->m_LineStruct = l;
    m_linePreview->Refresh(false);
}

// Last step of the page's own edits: the preview holds a copy of the record and has to be given
// the new one before it is repainted. Call it after the record is written, or the preview lags one
// edit behind.
void CObjectLinePage::LineChanged() {
    m_linePreview->m_LineStruct = m_LineStruct;
    m_linePreview->Refresh(false);
    SetModified();
}

// Same refresh as LineChanged but without SetModified, which SelectFillTypeChanged calls itself
// once the fill is in place. Copying the record here brings the new fill into the line preview
// too.
void CObjectLinePage::FillTaken() {
    m_linePreview->m_LineStruct = m_LineStruct;
    m_linePreview->Refresh(false);
}

void CObjectLinePage::OnCbnSelchangeComboLinestyle(int index) {
    // A list with nothing selected reports -1; the record then keeps its style.
    if (index < 0) return;
    m_LineStruct.SetLineStyle(index);
    LineChanged();
}

// Receives the width itself, not a list position, and stores it as a float.
void CObjectLinePage::CustSelectWidthOk(int width) {
    m_LineStruct.SetLineWidth(float(width));
    LineChanged();
}

// The list position is the stored cap number, which InitPage uses again to select the entry, so
// the captions' order in the constructor matters.
void CObjectLinePage::OnCbnSelchangeComboLineshape(int index) {
    m_LineStruct.SetDashCap(index);
    LineChanged();
}

// The arrow's list position is stored as its style, and InitPage passes the stored style to
// FillArrowStyles. The same holds for the end arrow.
void CObjectLinePage::OnCbnSelchangeComboLinestart(int index) {
    m_LineStruct.SetLineStartArrowStyle(index);
    LineChanged();
}

void CObjectLinePage::OnCbnSelchangeComboLineend(int index) {
    m_LineStruct.SetLineEndArrowStyle(index);
    LineChanged();
}

// Stored as a float because the record keeps arrow sizes that way; the value is the position in
// kArrowSizes, so the third entry gives 2.0.
void CObjectLinePage::OnCbnSelchangeComboLinearrowsizeb(int index) {
    m_LineStruct.SetLineStartArrowSize(float(index));
    LineChanged();
}

void CObjectLinePage::OnCbnSelchangeComboLinearrowsizee(int index) {
    m_LineStruct.SetLineEndArrowSize(float(index));
    LineChanged();
}

// --- pattern page ---------------------------------------------------------------------------------------

CObjectPatternPage::CObjectPatternPage(wxWindow* parent) : CAttrPage(parent, U("图案填充")) {
    // The well reports to its owner, so m_pOwner has to be this page for WM_ATTR_WELLCHOSEN to
    // reach the handler bound below.
    m_well = new CHatchWellWnd(this, 1003);
    m_well->m_pOwner = this;
    m_preview = new CPrevObject(this, 1004, wxDefaultPosition, wxSize(100, 70));
    m_center = new CCenterPoint(this, 1007, wxDefaultPosition, wxSize(70, 70));
    m_dial = new CRotAngleWnd(this, 1012, wxDefaultPosition, wxSize(70, 70));
    m_fillBar = new CColorBar(this, 1024);
    m_patternBar = new CColorBar(this, 1025);
    m_fillText = new wxStaticText(this, 1008, "0,0,0", wxDefaultPosition, wxSize(90, -1), wxALIGN_CENTRE_HORIZONTAL);
    m_patternText = new wxStaticText(this, 1009, "0,0,0", wxDefaultPosition, wxSize(90, -1), wxALIGN_CENTRE_HORIZONTAL);
    m_fillSlider = MakeSlider(this, 1005, 0, 255);
    m_patternSlider = MakeSlider(this, 1010, 0, 255);
    m_fillPercent = new CDigitalEdit(this, 1006);
    m_patternPercent = new CDigitalEdit(this, 1011);
    m_angleEdit = new CDigitalEdit(this, 1013);
    // The three edits share one handler, OnSelPatternDigital, which tells them apart by pointer.
    // SetPage connects each of them to this page.
    for (CDigitalEdit* e : {m_fillPercent, m_patternPercent, m_angleEdit}) {
        e->SetMinSize(wxSize(50, -1));
        e->SetPage(this);
    }
    m_well->InitCells();

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_well);
    auto* pickers = new wxBoxSizer(wxHORIZONTAL);
    pickers->Add(m_preview, 0, wxRIGHT, 6);
    pickers->Add(m_center, 0, wxRIGHT, 6);
    pickers->Add(m_dial, 0, wxRIGHT, 6);
    pickers->Add(m_angleEdit, 0, wxALIGN_CENTRE_VERTICAL);
    left->Add(pickers, 0, wxTOP, 6);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_fillBar);
    right->Add(m_fillText, 0, wxALIGN_CENTRE_HORIZONTAL);
    right->Add(m_patternBar, 0, wxTOP, 4);
    right->Add(m_patternText, 0, wxALIGN_CENTRE_HORIZONTAL);
    right->Add(Group(this, "透明度"), 0, wxTOP, 4);
    auto* t = new wxFlexGridSizer(3, 2, 2);
    t->Add(Label(this, "填充色"), 0, wxALIGN_CENTRE_VERTICAL);
    t->Add(m_fillSlider);
    t->Add(m_fillPercent);
    t->Add(Label(this, "图案色"), 0, wxALIGN_CENTRE_VERTICAL);
    t->Add(m_patternSlider);
    t->Add(m_patternPercent);
    right->Add(t);
    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(left, 0, wxALL, 6);
    all->Add(right, 0, wxALL, 6);
    SetSizer(all);

    m_fillBar->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFillColorBar(m_fillBar->GetColor()); });
    m_patternBar->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPatternColorBar(m_patternBar->GetColor()); });
    for (wxSlider* s : {m_fillSlider, m_patternSlider})
        s->Bind(wxEVT_SLIDER, [this](wxCommandEvent& e) { OnHScroll(e.GetId(), e.GetInt()); });
    OnMessage(this, WM_ATTR_WELLCHOSEN, [this](CAttrMessageEvent& e) { OnSelPatternTypeEndOK(int(e.GetWParam())); });
    OnMessage(this, WM_ATTR_ROTANGLE, [this](CAttrMessageEvent& e) { OnSelPatternRotAngle(int(e.GetWParam())); });
    OnMessage(this, WM_ATTR_CENTERCHOSEN,
              [this](CAttrMessageEvent& e) { OnSelPatternCenter(int(e.GetWParam()), int(e.GetLParam())); });
}

// Loads m_BrushStruct into the controls. While m_bLoading is up, OnSelPatternDigital ignores
// reports from the edits, so the values being filled in are not written back to the record as if
// typed.
void CObjectPatternPage::InitPage() {
    m_bLoading = true;
    const BrushStruct& b = m_BrushStruct;
    m_well->m_nCurSel = b.GetFillType();
    m_fillSlider->SetValue(SliderOfAlpha(b.GetFillColor().GetA()));
    m_patternSlider->SetValue(SliderOfAlpha(b.GetPatternColor().GetA()));
    m_nFillPercent = PercentOfSlider(m_fillSlider->GetValue());
    m_nPatternPercent = PercentOfSlider(m_patternSlider->GetValue());
    // The centre picker keeps its own copy of the colours, alphas, fill type, centre and angle. A
    // handler that changes the brush therefore has to change the matching field here too, or the
    // picker goes on drawing the old fill.
    m_center->m_FillColor = b.GetFillColor();
    m_center->m_PatternColor = b.GetPatternColor();
    m_center->m_FillAlpha = b.GetFillColor().GetA();
    m_center->m_PatternAlpha = b.GetPatternColor().GetA();
    m_center->m_FillType = b.GetFillType();
    m_center->m_FillXCenter = b.GetFillXCenter();
    m_center->m_FillYCenter = b.GetFillYCenter();
    m_center->m_RotAngle = b.GetRotAngle();
    m_dial->m_RotAngle = b.GetRotAngle();
    m_fAngle = b.GetRotAngle();
    m_fillBar->SetColor(ColorRefOf(b.GetFillColor()));
    m_patternBar->SetColor(ColorRefOf(b.GetPatternColor()));
    SetColorText(m_fillText, m_fillBar->GetColor());
    SetColorText(m_patternText, m_patternBar->GetColor());
    ShowPreview();
    UpdateControls();
    m_bLoading = false;
}

// Fill source 0 is the pattern brush, the same number SelectFillTypeChanged uses. The brush is
// copied to the preview on each call, while picker and dial are just repainted, so their fields
// must be set beforehand.
void CObjectPatternPage::ShowPreview() {
    m_preview->m_nFillType = 0;
    m_preview->m_BrushStruct = m_BrushStruct;
    m_preview->Refresh(false);
    m_center->Refresh(false);
    m_dial->Refresh(false);
}

// Rewrites all three edits without raising text events. OnSelPatternDigital does not call it,
// because that would replace the text under the user's cursor, turning "12." into "12" in the
// middle of typing.
void CObjectPatternPage::UpdateControls() {
    m_fillPercent->ChangeValue(wxString::Format("%d", m_nFillPercent));
    m_patternPercent->ChangeValue(wxString::Format("%d", m_nPatternPercent));
    m_angleEdit->ChangeValue(FloatText(m_fAngle));
    m_fillBar->Refresh(false);
    m_patternBar->Refresh(false);
}

// Reports the first unreadable edit. The two percentages share a caption; the angle has its own.
bool CObjectPatternPage::CheckFields(std::string& field) const {
    for (const CDigitalEdit* e : {m_fillPercent, m_patternPercent, m_angleEdit})
        if (!NumberIn(e)) {
            field = e == m_angleEdit ? "角度" : "透明度";
            return false;
        }
    return true;
}

// The cell number is the fill type itself, with no offset, and InitPage selects the cell the same
// way. The picker needs the type as well, since it draws the fill on its own.
void CObjectPatternPage::OnSelPatternTypeEndOK(int cell) {
    m_BrushStruct.SetFillType(cell);
    m_center->m_FillType = cell;
    ShowPreview();
    SetModified();
}

void CObjectPatternPage::OnFillColorBar(COLORREF ref) {
    SetColorText(m_fillText, ref);
    // The brush's alpha is kept, as the chosen colour carries none. This comes before
    // SolidWhenBlank, so a brush that becomes solid already has the new colour.
    m_BrushStruct.SetFillColor(ColorFromRef(ref, m_BrushStruct.GetFillColor().GetA()));
    // A colour chosen while the well stands on "no fill" means a solid fill of it: otherwise the
    // line, shadow or figure this brush goes to would not show the colour.
    if (m_BrushStruct.SolidWhenBlank()) {
        // SolidWhenBlank has just changed the fill type in the record, so the well's highlight and
        // the picker's type have to follow. If the brush already had a type, both are right and
        // stay as they are.
        m_well->HighlightCell(m_BrushStruct.GetFillType());
        m_center->m_FillType = m_BrushStruct.GetFillType();
    }
    m_center->m_FillColor = ColorFromRef(ref, m_center->m_FillAlpha);
    ShowPreview();
    UpdateControls();
    SetModified();
}

// Works like the fill colour but leaves the fill type alone: choosing a pattern colour does not
// turn a blank brush into a solid one.
void CObjectPatternPage::OnPatternColorBar(COLORREF ref) {
    SetColorText(m_patternText, ref);
    m_BrushStruct.SetPatternColor(ColorFromRef(ref, m_BrushStruct.GetPatternColor().GetA()));
    m_center->m_PatternColor = ColorFromRef(ref, m_center->m_PatternAlpha);
    ShowPreview();
    UpdateControls();
    SetModified();
}

// Handles both transparency sliders: 1005 for the fill colour, 1010 for the pattern colour. The
// alpha goes to three places, namely the brush, the picker's colour and the picker's separate
// alpha field, which the colour bar handlers use when they build the next colour. Setting the
// slider to p again is harmless and keeps it right when the method is called directly.
void CObjectPatternPage::OnHScroll(int id, int p) {
    const uint8_t alpha = AlphaOfSlider(p);
    if (id == 1005) {
        m_nFillPercent = PercentOfSlider(p);
        m_fillSlider->SetValue(p);
        m_center->m_FillAlpha = alpha;
        m_center->m_FillColor = WithAlpha(m_center->m_FillColor, alpha);
        m_BrushStruct.SetFillColor(WithAlpha(m_BrushStruct.GetFillColor(), alpha));
    } else if (id == 1010) {
        m_nPatternPercent = PercentOfSlider(p);
        m_patternSlider->SetValue(p);
        m_center->m_PatternAlpha = alpha;
        m_center->m_PatternColor = WithAlpha(m_center->m_PatternColor, alpha);
        m_BrushStruct.SetPatternColor(WithAlpha(m_BrushStruct.GetPatternColor(), alpha));
    } else {
        return;
    }
    ShowPreview();
    UpdateControls();
    SetModified();
}

// Takes a number typed into one of the three edits. Text that cannot be read, such as an edit
// emptied on the way to a new number, changes nothing here; CheckFields refuses it later if it is
// still there.
void CObjectPatternPage::OnSelPatternDigital(wxTextCtrl* edit) {
    if (m_bLoading) return;
    double v = 0;
    if (!ReadNumber(edit, v)) return;
    // The angle is taken as typed, with fractions and without limits, and goes to the dial, the
    // picker, the record and the cached value. UpdateControls is left out so the typed text stays.
    if (edit == m_angleEdit) {
        const float a = float(v);
        m_dial->m_RotAngle = a;
        m_center->m_RotAngle = a;
        m_BrushStruct.SetRotAngle(a);
        m_fAngle = a;
        ShowPreview();
        SetModified();
        return;
    }
    const bool fill = edit == m_fillPercent;
    if (!fill && edit != m_patternPercent) return;
    // A typed percentage outside 0..100 is held to the nearest end.
    const int pct = ClampPercent(int(std::trunc(std::fmax(-1e6, std::fmin(1e6, v)))));
    // Whole-number scaling to the slider's 0..255, rounding down: 50 gives 12750 / 100 = 127, and
    // 100 gives 255.
    const int p = pct * 255 / 100;
    const uint8_t alpha = AlphaOfSlider(p);
    if (fill) {
        m_fillSlider->SetValue(p);
        m_BrushStruct.SetFillColor(WithAlpha(m_BrushStruct.GetFillColor(), alpha));
        m_center->m_FillAlpha = alpha;
        m_center->m_FillColor = WithAlpha(m_center->m_FillColor, alpha);
        // The typed number is kept as it is. Working it out again from the slider could give a
        // neighbouring value because of the rounding above.
        m_nFillPercent = pct;
    } else {
        m_patternSlider->SetValue(p);
        m_BrushStruct.SetPatternColor(WithAlpha(m_BrushStruct.GetPatternColor(), alpha));
        m_center->m_PatternAlpha = alpha;
        m_center->m_PatternColor = WithAlpha(m_center->m_PatternColor, alpha);
        m_nPatternPercent = pct;
    }
    // The text is replaced just when it lies outside the range, so "150" turns into "100" while
    // "45.7" stays as typed although 45 is used. Rewriting valid text would disturb the user's
    // typing.
    if (edit->GetValue() != wxString::Format("%d", pct) && (v < 0 || v > 100)) edit->ChangeValue(wxString::Format("%d", pct));
    ShowPreview();
    SetModified();
}

// Takes an angle turned on the dial. The dial's own field is not set, as the dial is the sender;
// the picker, the record and the edit follow it. Here UpdateControls is wanted, since the edit is
// not what the user is typing in.
void CObjectPatternPage::OnSelPatternRotAngle(int angle) {
    const float a = float(unsigned(angle));
    m_center->m_RotAngle = a;
    m_fAngle = a;
    m_BrushStruct.SetRotAngle(a);
    ShowPreview();
    UpdateControls();
    SetModified();
}

// Receives the centre in percent from the picker. Just the record is written before the preview is
// refreshed, as the picker is the sender and this page has no edit that shows the centre.
void CObjectPatternPage::OnSelPatternCenter(int x, int y) {
    m_BrushStruct.SetFillXCenter(float(unsigned(x)));
    m_BrushStruct.SetFillYCenter(float(y));
    ShowPreview();
    SetModified();
}

// --- texture page -------------------------------------------------------------------------------------------

namespace {
// The position is the texture style number: OnRadio stores it in the record and UpdateControls
// uses it to pick the button. Captions and control numbers must keep the same order.
const int kTextureRadioIds[6] = {1049, 1051, 1052, 1053, 1054, 1055};
const char* const kTextureRadioTexts[6] = {"贴片", "水平翻转", "垂直翻转", "水平垂直翻转", "居中", "拉伸"};
}  // namespace

CObjectPicPage::CObjectPicPage(wxWindow* parent) : CAttrPage(parent, U("纹理填充")) {
    m_well = new CTextTureStyleWnd(this, 1048, wxDefaultPosition, wxSize(300, 160));
    m_well->m_pOwner = this;
    m_preview = new CTexturePrevWnd(this, 1057, wxDefaultPosition, wxSize(120, 120));
    // wxRB_GROUP on the first button starts the group; the five after it join, so choosing one
    // clears the others.
    for (int i = 0; i < 6; ++i)
        m_radios[i] = new wxRadioButton(this, kTextureRadioIds[i], U(kTextureRadioTexts[i]), wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    m_fileButton = new wxButton(this, 1056, U("选择其他图片"));
    m_slider = MakeSlider(this, 1059, 0, 255);
    m_percent = new wxTextCtrl(this, 1062, "0", wxDefaultPosition, wxSize(50, -1));

    auto* styles = new wxBoxSizer(wxVERTICAL);
    styles->Add(Group(this, "样式"));
    for (wxRadioButton* r : m_radios) styles->Add(r, 0, wxTOP, 2);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_preview);
    right->Add(m_fileButton, 0, wxTOP, 6);
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    upper->Add(m_well, 0, wxRIGHT, 8);
    upper->Add(styles, 0, wxRIGHT, 8);
    upper->Add(right);
    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    lower->Add(Label(this, "透明度"), 0, wxALIGN_CENTRE_VERTICAL);
    lower->Add(m_slider);
    lower->Add(m_percent);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(upper, 0, wxALL, 6);
    all->Add(lower, 0, wxALL, 6);
    SetSizer(all);

    for (int i = 0; i < 6; ++i) m_radios[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnRadio(i); });
    m_fileButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBnClickedButtonSelectfile(); });
    m_slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent& e) { OnHScroll(e.GetId(), e.GetInt()); });
    OnMessage(this, WM_ATTR_WELLCHOSEN, [this](CAttrMessageEvent& e) { OnSelTextureTypeEndOK(int(e.GetWParam())); });
}

// Loads m_TextureStruct into the page. The record counts transparency the other way round from the
// slider: a value of 55 puts the slider at 200, and OnHScroll turns 200 back into 55. The
// percentage is worked out from the slider position, as it is while dragging.
void CObjectPicPage::InitPage() {
    m_well->InitCells();
    m_slider->SetValue(255 - m_TextureStruct.GetTrans());
    // A record without a picture leaves the preview's picture alone.
    if (const Gdiplus::Bitmap* picture = m_TextureStruct.PeekBitmap()) m_preview->SetBitmap(picture);
    m_nPercent = PercentOfSlider(255 - m_TextureStruct.GetTrans());
    m_preview->m_TransPercent = float(m_nPercent);
    m_nStyle = m_TextureStruct.GetTextureStyle();
    m_preview->m_TextureStyle = m_nStyle;
    m_preview->Refresh(false);
    UpdateControls();
}

void CObjectPicPage::UpdateControls() {
    // A style outside 0..5 has no button, so the group keeps its present choice instead of reading
    // past the array.
    if (m_nStyle >= 0 && m_nStyle < 6) m_radios[m_nStyle]->SetValue(true);
    m_percent->ChangeValue(wxString::Format("%d", m_nPercent));
}

bool CObjectPicPage::CheckFields(std::string& field) const {
    if (NumberIn(m_percent)) return true;
    field = "透明度";
    return false;
}

// The style is kept in three places: the page's own number for the buttons, the preview and the
// record.
void CObjectPicPage::OnRadio(int style) {
    m_nStyle = style;
    m_preview->m_TextureStyle = style;
    m_TextureStruct.SetTextureStyle(style);
    m_preview->Refresh(false);
    SetModified();
}

// Drags of the transparency slider go to the preview as a percentage but to the record as 255 - p.
// Both have to be changed together, as the preview does not read the record.
void CObjectPicPage::OnHScroll(int id, int p) {
    if (id != 1059) return;
    m_nPercent = PercentOfSlider(p);
    m_slider->SetValue(p);
    m_preview->m_TransPercent = float(m_nPercent);
    m_preview->Refresh(false);
    m_TextureStruct.SetTrans(255 - p);
    UpdateControls();
    SetModified();
}

void CObjectPicPage::OnSelTextureTypeEndOK(int cell) {
    Gdiplus::Bitmap* picture = m_well->GetBitmap(cell);
    // A cell that yields no picture leaves the record and the preview with the one they have.
    if (picture) {
        m_preview->SetBitmap(picture);
        m_TextureStruct.SetBitmap(picture);
    }
    SetModified();
}

// Lets the user pick a picture file, through m_askFile when it is set and through a file dialog
// otherwise. The current folder is noted first and put back at the end, also after a cancel.
void CObjectPicPage::OnBnClickedButtonSelectfile() {
    const wxString folder = wxGetCwd();
    std::string path;
    bool chosen = false;
    if (m_askFile) {
        chosen = m_askFile(path);
    } else {
        wxFileDialog dialog(this, U("选择填充图像"), wxString(), wxString(),
                            U("JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Windows Bitmap (*.bmp)|*.bmp|"
                              "Graphics Interchange Format (*.gif)|*.gif|Exchangeable Image File(*.Exif)|*.Exif|"
                              "Tag Image File Format(*.tiff)|*.tiff|Windows Metafile (*.WMF)|*.wmf|"
                              "Portable Network Graphics (*.PNG)|*.png|All Files (*.*)|*.*"),
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        chosen = dialog.ShowModal() == wxID_OK;
        if (chosen) path = dialog.GetPath().ToStdString(wxConvUTF8);
    }
    if (chosen) LoadPicture(path);
    // The texture well and the scheme file are found relative to the current folder.
    wxSetWorkingDirectory(folder);
}

// Loads a picture into the preview and the record, and returns whether it worked. A file that
// cannot be decoded, or that gives an empty picture, brings up a message and leaves record,
// preview and modified flag unchanged.
bool CObjectPicPage::LoadPicture(const std::string& path) {
    const wxString folder = wxGetCwd();
    // The bitmap is freed when this method returns, so neither SetBitmap call may hold on to the
    // pointer.
    auto picture = std::make_unique<Gdiplus::Bitmap>(path.c_str());
    const bool ok = picture->GetLastStatus() == Gdiplus::Ok && picture->GetWidth() > 0 && picture->GetHeight() > 0;
    if (ok) {
        m_preview->SetBitmap(picture.get());
        m_TextureStruct.SetBitmap(picture.get());
        SetModified();
    } else {
        Message("非法文件格式!");
    }
    wxSetWorkingDirectory(folder);
    return ok;
}

// --- shadow page ------------------------------------------------------------------------------------------

CObjectShadowPage::CObjectShadowPage(wxWindow* parent) : CFillSourcePage(parent, U("阴影填充")) {
    // The well sends its choice to m_pOwner, so this must be the page itself.
    m_well = new CShadowStyleWnd(this, 1065, wxDefaultPosition, wxSize(380, 70));
    m_well->m_pOwner = this;
    m_fillButton = new wxButton(this, 1063, U("阴影填充选择"));
    m_fillPreview = new CPrevObject(this, 1071, wxDefaultPosition, wxSize(110, 90));
    m_shadowPreview = new CShadowPrevWnd(this, 1072, wxDefaultPosition, wxSize(150, 120));
    m_xEdit = new CDigitalEdit(this, 1066);
    m_yEdit = new CDigitalEdit(this, 1067);
    m_angleEdit = new CDigitalEdit(this, 1069);
    // The spin buttons are separate windows that know nothing of the edits beside them. OnSpin
    // joins each to its edit by control number: 1073 to X, 1074 to Y and 1075 to the angle.
    m_xSpin = new wxSpinButton(this, 1073, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    m_ySpin = new wxSpinButton(this, 1074, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    m_angleSpin = new wxSpinButton(this, 1075, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    m_dial = new CRotAngleWnd(this, 1068, wxDefaultPosition, wxSize(60, 60));
    // The slider's position is the zoom in percent, from 5 to 400; it never gets to 0, which would
    // shrink the shadow to nothing.
    m_zoomSlider = MakeSlider(this, 1060, 5, 400, 200);
    m_zoomText = new wxTextCtrl(this, 1076, "100%", wxDefaultPosition, wxSize(60, -1));
    for (CDigitalEdit* e : {m_xEdit, m_yEdit, m_angleEdit}) {
        e->SetMinSize(wxSize(60, -1));
        e->SetPage(this);
    }

    auto* position = new wxFlexGridSizer(3, 2, 2);
    position->Add(Label(this, "X偏移"), 0, wxALIGN_CENTRE_VERTICAL);
    position->Add(m_xEdit);
    position->Add(m_xSpin);
    position->Add(Label(this, "Y偏移"), 0, wxALIGN_CENTRE_VERTICAL);
    position->Add(m_yEdit);
    position->Add(m_ySpin);
    auto* rotation = new wxBoxSizer(wxHORIZONTAL);
    rotation->Add(m_dial);
    rotation->Add(m_angleEdit, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, 4);
    rotation->Add(m_angleSpin, 0, wxALIGN_CENTRE_VERTICAL);
    auto* controls = new wxBoxSizer(wxVERTICAL);
    controls->Add(Group(this, "位置"));
    controls->Add(position);
    controls->Add(Group(this, "旋转"), 0, wxTOP, 4);
    controls->Add(rotation);
    auto* zoom = new wxBoxSizer(wxHORIZONTAL);
    zoom->Add(Label(this, "缩放"), 0, wxALIGN_CENTRE_VERTICAL);
    zoom->Add(m_zoomSlider);
    zoom->Add(m_zoomText);
    controls->Add(zoom, 0, wxTOP, 4);
    auto* fill = new wxBoxSizer(wxVERTICAL);
    fill->Add(Group(this, "填充选择预览"));
    fill->Add(m_fillPreview);
    fill->Add(m_fillButton, 0, wxTOP, 4);
    auto* shadow = new wxBoxSizer(wxVERTICAL);
    shadow->Add(Group(this, "阴影预览"));
    shadow->Add(m_shadowPreview);
    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    lower->Add(controls, 0, wxRIGHT, 8);
    lower->Add(fill, 0, wxRIGHT, 8);
    lower->Add(shadow);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(Group(this, "样式选择"), 0, wxLEFT | wxTOP, 6);
    all->Add(m_well, 0, wxALL, 6);
    all->Add(lower, 0, wxALL, 6);
    SetSizer(all);
    m_well->InitCells();

    for (wxSpinButton* s : {m_xSpin, m_ySpin, m_angleSpin})
        s->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { OnSpin(e.GetId(), e.GetPosition()); });
    m_zoomSlider->Bind(wxEVT_SLIDER, [this](wxCommandEvent& e) { OnHScroll(e.GetId(), e.GetInt()); });
    m_fillButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenFillChooser(); });
    OnMessage(this, WM_ATTR_WELLCHOSEN, [this](CAttrMessageEvent& e) { OnSelShadowTypeEndOK(int(e.GetWParam())); });
    OnMessage(this, WM_ATTR_ROTANGLE, [this](CAttrMessageEvent& e) { OnSelShadowRotAngle(int(e.GetWParam())); });
    BindFillSource();
}

// Loads m_ShadowStruct into the page, with m_bLoading up so that OnSelPatternDigital does not
// store the values again.
void CObjectShadowPage::InitPage() {
    m_bLoading = true;
    // The ranges come before the values. A spin button starts out with 0..100, so an offset of -20
    // set first would not be held.
    m_xSpin->SetRange(-500, 500);
    m_ySpin->SetRange(-500, 500);
    m_angleSpin->SetRange(0, 360);
    m_fX = m_ShadowStruct.GetXOffsert();
    m_fY = m_ShadowStruct.GetYOffsert();
    m_fAngle = m_ShadowStruct.GetRotAngle();
    // The spin buttons take whole numbers, so an offset of 12.7 puts the button at 12 while the
    // edit shows 12.7. The record keeps the fraction until the button is used.
    m_xSpin->SetValue(int(m_fX));
    m_ySpin->SetValue(int(m_fY));
    m_angleSpin->SetValue(int(m_fAngle));
    m_zoomSlider->SetValue(m_ShadowStruct.GetShadowZoom());
    m_strZoom = PageRules::ZoomText(m_ShadowStruct.GetShadowZoom());
    m_dial->m_RotAngle = m_fAngle;
    // A negative style means that no cell applies, and the well keeps its own selection.
    if (m_ShadowStruct.GetShadowStyle() >= 0) m_well->m_nCurSel = m_ShadowStruct.GetShadowStyle();
    ShowFill();
    // The preview works on a copy of the record. Handlers that change the shadow have to change
    // that copy too, or assign the whole record again.
    m_shadowPreview->m_ShadowStruct = m_ShadowStruct;
    m_shadowPreview->Refresh(false);
    UpdateControls();
    m_bLoading = false;
}

// Shows the cached offsets, angle and zoom text without raising text events, so the shadow is not
// stored a second time. The dial is repainted too, with whatever angle its field holds.
void CObjectShadowPage::UpdateControls() {
    m_xEdit->ChangeValue(FloatText(m_fX));
    m_yEdit->ChangeValue(FloatText(m_fY));
    m_angleEdit->ChangeValue(FloatText(m_fAngle));
    m_zoomText->ChangeValue(wxString::FromUTF8(m_strZoom));
    m_dial->Refresh(false);
}

// Checks the offsets and the angle but not the zoom box, which does not feed the record: the zoom
// is set with the slider.
bool CObjectShadowPage::CheckFields(std::string& field) const {
    for (const CDigitalEdit* e : {m_xEdit, m_yEdit, m_angleEdit})
        if (!NumberIn(e)) {
            field = e == m_angleEdit ? "角度" : "偏移";
            return false;
        }
    return true;
}

// Brings a fill from the chooser into the shadow preview, which has its own copy of the record.
// SetModified is left to SelectFillTypeChanged.
void CObjectShadowPage::FillTaken() {
    m_shadowPreview->m_ShadowStruct = m_ShadowStruct;
    m_shadowPreview->Refresh(false);
}

// The cell number is stored as the shadow style, and InitPage selects the cell by it.
void CObjectShadowPage::OnSelShadowTypeEndOK(int cell) {
    m_ShadowStruct.SetShadowStyle(cell);
    // A shadow chosen for a record without a paint (a new figure's) is painted with the shadow's
    // brush, solid in its colour; otherwise neither the figure nor the preview would show it.
    if (cell > 0) {
        // The order of these two tests matters. With a fill source of -1 the first sets it to 0,
        // and the second then finds 0 and makes a blank brush solid. A shadow already painted by a
        // texture or gradient has source 1 or 2 and passes both unchanged.
        if (m_ShadowStruct.GetShadowType() < 0) m_ShadowStruct.SetShadowType(0);
        if (m_ShadowStruct.GetShadowType() == 0) m_ShadowStruct.m_Brush.SolidWhenBlank();
        ShowFill();
    }
    m_shadowPreview->m_ShadowStruct = m_ShadowStruct;
    m_shadowPreview->Refresh(false);
    SetModified();
}

// Stores a typed offset or angle in the record and in the preview's copy at once. Loading,
// unreadable text and an unknown edit all return before SetModified. UpdateControls is not called,
// so the text being typed is not reformatted.
void CObjectShadowPage::OnSelPatternDigital(wxTextCtrl* edit) {
    if (m_bLoading) return;
    double v = 0;
    if (!ReadNumber(edit, v)) return;
    ShadowStruct& preview = m_shadowPreview->m_ShadowStruct;
    if (edit == m_xEdit) {
        m_fX = float(v);
        m_ShadowStruct.SetXOffsert(m_fX);
        preview.SetXOffsert(m_fX);
    } else if (edit == m_yEdit) {
        m_fY = float(v);
        m_ShadowStruct.SetYOffsert(m_fY);
        preview.SetYOffsert(m_fY);
    } else if (edit == m_angleEdit) {
        m_fAngle = float(v);
        m_dial->m_RotAngle = m_fAngle;
        m_dial->Refresh(false);
        m_ShadowStruct.SetRotAngle(m_fAngle);
        preview.SetRotAngle(m_fAngle);
    } else {
        return;
    }
    m_shadowPreview->Refresh(false);
    SetModified();
}

void CObjectShadowPage::OnSpin(int id, int position) {
    CDigitalEdit* buddy = id == 1073 ? m_xEdit : id == 1074 ? m_yEdit : id == 1075 ? m_angleEdit : nullptr;
    // SetValue is chosen over ChangeValue on purpose here: it raises the text event, and by that
    // the new number takes the same path as a typed one into record and preview. With ChangeValue
    // the edit would show the number but the shadow would not move.
    if (buddy) buddy->SetValue(wxString::Format("%d", position));  // the edit reports the change
}

// Counterpart of the angle branch in OnSelPatternDigital for a turn of the dial. The dial already
// shows the angle, so it is the edit that has to be brought in line, through UpdateControls.
void CObjectShadowPage::OnSelShadowRotAngle(int angle) {
    m_fAngle = float(unsigned(angle));
    m_ShadowStruct.SetRotAngle(m_fAngle);
    m_shadowPreview->m_ShadowStruct.SetRotAngle(m_fAngle);
    m_shadowPreview->Refresh(false);
    UpdateControls();
    SetModified();
}

// The slider position is stored as the zoom without conversion: 150 means one and a half times the
// size. The text beside it is made by the same ZoomText call as in InitPage, so both show one
// format.
void CObjectShadowPage::OnHScroll(int id, int p) {
    if (id != 1060) return;
    m_strZoom = PageRules::ZoomText(p);
    m_zoomSlider->SetValue(p);
    m_ShadowStruct.SetShadowZoom(float(p));
    m_shadowPreview->m_ShadowStruct.SetShadowZoom(float(p));
    m_shadowPreview->Refresh(false);
    UpdateControls();
    SetModified();
}

// --- custom fill page ---------------------------------------------------------------------------------------

CObjectCustomFillPage::CObjectCustomFillPage(wxWindow* parent) : CAttrPage(parent, U("自定义颜色")) {
    // Builds the gradient page. The stop bar, the preview and the well are separate windows, and
    // the handlers bound at the end are what keeps them showing the same gradient.
    m_preview = new CCustomPrevWnd(this, 1031, wxDefaultPosition, wxSize(110, 110));
    m_well = new CCustomStyleWnd(this, 1038, wxDefaultPosition, wxSize(216, 132));
    m_well->m_pOwner = this;
    m_stopBar = new CCustomAdjustWnd(this, 1039, wxDefaultPosition, wxSize(230, 40));
    m_center = new CCenterPoint(this, 1045, wxDefaultPosition, wxSize(70, 70));
    m_dial = new CRotAngleWnd(this, 1046, wxDefaultPosition, wxSize(70, 70));
    m_bar1 = new CColorBar(this, 1024);
    m_bar2 = new CColorBar(this, 1025);
    m_text1 = new wxStaticText(this, 1043, "0,0,0", wxDefaultPosition, wxSize(90, -1), wxALIGN_CENTRE_HORIZONTAL);
    m_text2 = new wxStaticText(this, 1044, "0,0,0", wxDefaultPosition, wxSize(90, -1), wxALIGN_CENTRE_HORIZONTAL);
    const char* const radioTexts[3] = {"多色", "三角混合", "钟型混合"};
    // The control numbers run from 1033 to 1035 and i is the style number, which OnRadioStyle
    // stores. The first button opens the radio group.
    for (int i = 0; i < 3; ++i)
        m_radios[i] = new wxRadioButton(this, 1033 + i, U(radioTexts[i]), wxDefaultPosition, wxDefaultSize,
                                        i == 0 ? wxRB_GROUP : 0);
    m_slider = MakeSlider(this, 1040, 0, 255);
    m_percentEdit = new CDigitalEdit(this, 1041);
    m_angleEdit = new CDigitalEdit(this, 1047);
    for (CDigitalEdit* e : {m_percentEdit, m_angleEdit}) {
        e->SetMinSize(wxSize(50, -1));
        e->SetPage(this);
    }
    m_well->InitCells();

    auto* kinds = new wxBoxSizer(wxVERTICAL);
    kinds->Add(Group(this, "自定义类别"));
    for (wxRadioButton* r : m_radios) kinds->Add(r, 0, wxTOP, 2);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    upper->Add(m_preview, 0, wxRIGHT, 6);
    upper->Add(kinds);
    left->Add(upper);
    left->Add(m_well, 0, wxTOP, 6);
    left->Add(m_stopBar, 0, wxTOP, 6);
    auto* pickers = new wxBoxSizer(wxHORIZONTAL);
    pickers->Add(m_center, 0, wxRIGHT, 6);
    pickers->Add(m_dial, 0, wxRIGHT, 6);
    pickers->Add(m_angleEdit, 0, wxALIGN_CENTRE_VERTICAL);
    left->Add(pickers, 0, wxTOP, 6);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_bar1);
    right->Add(m_text1, 0, wxALIGN_CENTRE_HORIZONTAL);
    right->Add(m_bar2, 0, wxTOP, 4);
    right->Add(m_text2, 0, wxALIGN_CENTRE_HORIZONTAL);
    auto* t = new wxBoxSizer(wxHORIZONTAL);
    t->Add(Label(this, "透明度"), 0, wxALIGN_CENTRE_VERTICAL);
    t->Add(m_slider);
    t->Add(m_percentEdit);
    right->Add(t, 0, wxTOP, 4);
    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(left, 0, wxALL, 6);
    all->Add(right, 0, wxALL, 6);
    SetSizer(all);

    m_bar1->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCustomColorBar1(m_bar1->GetColor()); });
    m_bar2->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCustomColorBar2(m_bar2->GetColor()); });
    for (int i = 0; i < 3; ++i) m_radios[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnRadioStyle(i); });
    m_slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent& e) { OnHScroll(e.GetId(), e.GetInt()); });
    OnMessage(this, WM_ATTR_WELLCHOSEN, [this](CAttrMessageEvent& e) { OnSelPatternTypeEndOK(int(e.GetWParam())); });
    OnMessage(this, WM_ATTR_DELETESTOP, [this](CAttrMessageEvent& e) { OnMessageDeleteColor(int(e.GetWParam())); });
    OnMessage(this, WM_ATTR_CHANGESTOP,
              [this](CAttrMessageEvent& e) { OnMessageChangeColor(int(e.GetWParam()), int(e.GetLParam())); });
    OnMessage(this, WM_ATTR_CENTERCHOSEN,
              [this](CAttrMessageEvent& e) { OnSelCustomCenter(int(e.GetWParam()), int(e.GetLParam())); });
    OnMessage(this, WM_ATTR_ROTANGLE, [this](CAttrMessageEvent& e) { OnSelCustomRotAngle(int(e.GetWParam())); });
}

// Loads m_CustomStruct into the page. The colour bars, their texts and the percentage start from 0
// because they describe the next colour to be added and not a stop the record already has.
void CObjectCustomFillPage::InitPage() {
    m_bLoading = true;
    const CustomStruct& c = m_CustomStruct;
    m_bar1->SetColor(0);
    m_bar2->SetColor(0);
    SetColorText(m_text1, 0);
    SetColorText(m_text2, 0);
    m_slider->SetValue(0);
    m_nPercent = 0;
    // Picker, dial and angle edit start hidden; OnSelPatternTypeEndOK shows those that the chosen
    // cell can use.
    m_center->Hide();
    m_dial->Hide();
    m_angleEdit->Hide();
    m_center->m_PatternColor = c.GetPatternColor();
    m_center->m_FillColor = c.GetFillColor();
    m_center->m_FillType = c.GetFillType();
    m_center->m_FillXCenter = c.GetFillXCenter();
    m_center->m_FillYCenter = c.GetFillYCenter();
    m_center->m_RotAngle = c.GetRotAngle();
    m_dial->m_RotAngle = c.GetRotAngle();
    m_fAngle = c.GetRotAngle();
    // The twelve cells stand for fill types 53 to 64, so type 53 is cell 0, 60 is cell 7 and 64 is
    // cell 11. A type outside that range has no cell, and the selection stays as it was.
    if (c.GetFillType() >= 53 && c.GetFillType() <= 64) m_well->m_nCurSel = c.GetFillType() - 53;
    m_preview->m_FillType = c.GetFillType();
    m_preview->m_FillXCenter = c.GetFillXCenter();
    m_preview->m_FillYCenter = c.GetFillYCenter();
    m_preview->m_RotAngle = c.GetRotAngle();
    // Needs the record just as it is, and gives the bar and the preview their stops. The fields
    // set on the preview above are those that SyncStops does not cover: type, centre and angle.
    SyncStops();
    m_nStyle = c.GetStyle();
    UpdateControls();
    m_bLoading = false;
}

void CObjectCustomFillPage::SyncStops() {
    // The record is the one list of stops: bar and preview take exactly its arrays, also empty
    // ones, so the three never show different stops.
    const CustomStruct& c = m_CustomStruct;
    // Bar and preview share the base CGradientStops, so one loop serves both. The colours, the
    // style and all three arrays are replaced together, since colours and positions that come from
    // different moments would not match by index.
    for (CGradientStops* s : std::initializer_list<CGradientStops*>{m_stopBar, m_preview}) {
        s->m_Style = c.GetStyle();
        s->m_ColorArray = *c.GetColorArray();
        s->m_RealArray = *c.GetRealArray();
        s->m_DcRealArray = *c.GetDcRealArray();
        s->m_FillColor = c.GetFillColor();
        s->m_PatternColor = c.GetPatternColor();
    }
    m_stopBar->Refresh(false);
    m_preview->Refresh(false);
}

// A style outside 0..2 leaves the radio buttons alone. The edits are written without text events,
// so OnSelPatternDigital is not triggered by a refresh.
void CObjectCustomFillPage::UpdateControls() {
    if (m_nStyle >= 0 && m_nStyle < 3) m_radios[m_nStyle]->SetValue(true);
    m_percentEdit->ChangeValue(wxString::Format("%d", m_nPercent));
    m_angleEdit->ChangeValue(FloatText(m_fAngle));
    m_bar1->Refresh(false);
    m_bar2->Refresh(false);
}

// The angle edit is skipped by NumberIn while it is hidden, so a fill without an angle cannot be
// refused for it.
bool CObjectCustomFillPage::CheckFields(std::string& field) const {
    for (const CDigitalEdit* e : {m_percentEdit, m_angleEdit})
        if (!NumberIn(e)) {
            field = e == m_angleEdit ? "角度" : "透明度";
            return false;
        }
    return true;
}

// The style belongs to what SyncStops hands over, so the bar and the preview change with the
// record.
void CObjectCustomFillPage::OnRadioStyle(int style) {
    m_nStyle = style;
    m_CustomStruct.SetStyle(style);
    SyncStops();
    SetModified();
}

// Translates the chosen cell into a fill type and into the extra controls that this type needs.
// The picker gets a shape number of its own and not the fill type that the record and the preview
// get.
void CObjectCustomFillPage::OnSelPatternTypeEndOK(int cell) {
    const PageRules::CustomCell c = PageRules::CustomWellCell(cell);
    m_CustomStruct.SetFillType(c.fillType);
    m_preview->m_FillType = c.fillType;
    m_preview->Refresh(false);
    m_center->Show(c.showPicker);
    if (c.showPicker) {
        m_center->m_FillType = c.pickerShape;
        m_center->Refresh(false);
    }
    m_dial->Show(c.showDial);
    m_angleEdit->Show(c.showDial);
    // Showing or hiding a window does not move its neighbours; the sizers have to be run again to
    // close or open the gap.
    Layout();
    SetModified();
}

// Adds the chosen colour to the gradient with the opacity set at that moment. The record is
// changed first and SyncStops then copies its stops to the bar and the preview, so no window adds
// the stop on its own. The second bar does the same through AddColorNext.
void CObjectCustomFillPage::OnCustomColorBar1(COLORREF ref) {
    SetColorText(m_text1, ref);
    m_CustomStruct.AddColorPrev(ColorFromRef(ref, uint8_t(PageRules::CustomAlpha(m_nPercent))));
    SyncStops();
    UpdateControls();
    SetModified();
}

void CObjectCustomFillPage::OnCustomColorBar2(COLORREF ref) {
    SetColorText(m_text2, ref);
    m_CustomStruct.AddColorNext(ColorFromRef(ref, uint8_t(PageRules::CustomAlpha(m_nPercent))));
    SyncStops();
    UpdateControls();
    SetModified();
}

// Removes a stop on a message from the bar. The message is posted, so it arrives after the bar has
// finished handling the mouse. A stop number that the record refuses raises invalid_argument; the
// method then leaves without marking the page modified.
void CObjectCustomFillPage::OnMessageDeleteColor(int stop) {
    try {
        DeleteStop(m_CustomStruct, stop);  // as the bar removes it: a new first stop moves to 0
    } catch (const std::invalid_argument&) {
        return;
    }
    SyncStops();
    SetModified();
}

// The position travels as a whole number of thousandths because the message carries integers: 375
// becomes 0.375. A refused stop or position leaves the page unmodified, and the bar and preview
// are not synchronised.
void CObjectCustomFillPage::OnMessageChangeColor(int thousandths, int stop) {
    try {
        m_CustomStruct.ChangeColorPos(stop, float(thousandths) / 1000.0f);
    } catch (const std::invalid_argument&) {
        return;
    }
    SyncStops();
    SetModified();
}

// The centre is no part of what SyncStops copies, so it is given to the preview here as well as to
// the record.
void CObjectCustomFillPage::OnSelCustomCenter(int x, int y) {
    m_preview->m_FillXCenter = float(unsigned(x));
    m_preview->m_FillYCenter = float(y);
    m_CustomStruct.SetFillXCenter(float(unsigned(x)));
    m_CustomStruct.SetFillYCenter(float(y));
    m_preview->Refresh(false);
    SetModified();
}

// Takes a turn of the dial to the preview, the picker, the record and the edit. The picker needs
// the angle too, since it draws the same fill.
void CObjectCustomFillPage::OnSelCustomRotAngle(int angle) {
    const float a = float(unsigned(angle));
    m_preview->m_RotAngle = a;
    m_center->m_RotAngle = a;
    m_preview->Refresh(false);
    m_center->Refresh(false);
    m_fAngle = a;
    m_CustomStruct.SetRotAngle(a);
    UpdateControls();
    SetModified();
}

// Changes just the opacity for colours added from now on; the stops already in the gradient keep
// theirs. That is why neither the record nor the preview is touched here. The number is used by
// the two colour bar handlers.
void CObjectCustomFillPage::OnHScroll(int id, int p) {
    if (id != 1040) return;
    m_nPercent = PercentOfSlider(p);
    m_slider->SetValue(p);
    UpdateControls();
    SetModified();
}

// Takes a typed percentage or angle, and returns without effect during loading or for text that is
// no number.
void CObjectCustomFillPage::OnSelPatternDigital(wxTextCtrl* edit) {
    if (m_bLoading) return;
    double v = 0;
    if (!ReadNumber(edit, v)) return;
    if (edit == m_percentEdit) {
        // Same steps as on the pattern page: hold the value within a million, drop the fraction,
        // then clamp. Typing 20 puts the slider at 20 * 255 / 100 = 51, and typing 150 counts as
        // 100. The result is kept for the next colour added.
        const int pct = ClampPercent(int(std::trunc(std::fmax(-1e6, std::fmin(1e6, v)))));
        m_slider->SetValue(pct * 255 / 100);
        m_nPercent = pct;
    } else if (edit == m_angleEdit) {
        const float a = float(v);
        // Unlike a turn of the dial, a typed angle has to be passed to the dial as well. The edit
        // is left out, so the user's text stays as typed.
        m_dial->m_RotAngle = a;
        m_preview->m_RotAngle = a;
        m_center->m_RotAngle = a;
        m_fAngle = a;
        m_CustomStruct.SetRotAngle(a);
        m_dial->Refresh(false);
        m_center->Refresh(false);
        m_preview->Refresh(false);
    } else {
        return;
    }
    SetModified();
}
