/*
 * Fills and paints the picture lists for line styles, widths and arrow heads, and turns a chosen
 * width into a message to the parent. Item strings are mere placeholders for the picture:
 * OnDrawItem renders each item by its index through PaintItem into a bitmap and copies that to the
 * list. A width choice runs from OnSelchange to Choose, which for the last item asks through
 * m_askCustom, normally the dialog CCustLineSize. The text of the last accepted width, m_strWidth,
 * is shared between Choose and the painting of the custom item.
 */
#include "attributes/dialogs/LineCombos.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "attributes/records/PenAndBrush.h"
#include "platform/PlainText.h"

using namespace Gdiplus;

namespace LineLists {

const char* const kUnitNames[3] = {"像素", "厘米", "英寸"};

// The unsigned cast turns a negative style into a huge number, so one comparison rejects both ends
// and such a style falls back to item 0.
int StyleItem(int style) { return unsigned(style) < unsigned(LINE_STYLE_COUNT) ? style : 0; }
int ArrowItem(int style) { return unsigned(style) < unsigned(ARROW_STYLE_COUNT) ? style : 0; }
// Widths above 7 show as item 6, the 7-wide line, so a whole width does not select the custom
// item; 9 gives min(9, 7) - 1 = 6.
int WidthItem(int width) { return width < 1 ? -1 : std::min(width, 7) - 1; }

std::string FormatWidth(double width) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "% 6.2f ", width);
    return buf;
}

void PaintItem(Graphics& g, Kind kind, int i, const CRect& r, int avgCharWidth, Color lineColor,
               const std::string& widthText) {
    // The combo box passes -1 when nothing is selected; the field then stays without a picture.
    if (i < 0) return;
    const bool arrow = kind == Kind::StartArrow || kind == Kind::EndArrow;
    g.SetSmoothingMode(kind == Kind::Style ? SmoothingModeNone : SmoothingModeHighQuality);
    std::unique_ptr<Pen> pen;
    if (kind == Kind::Width)
        pen = std::make_unique<Pen>(lineColor, 1.0f);
    else
        pen.reset(CreateStylePen(1, arrow ? Color(0xFF000000) : lineColor, 1.0f, 0));

    const std::string label = std::to_string(kind == Kind::Width ? i + 1 : i);
    CRect s(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    // The sample starts after the number: with an average digit width of 6, a two-digit label puts
    // it at 2 * 6 + 17 = 29.
    s.left = int(label.size()) * avgCharWidth + 17;
    if (arrow) s.right -= 10;
    const int m = s.top + (s.bottom - s.top) / 2;
    DialogPaint::WriteText(g, r.left + 5, r.top + 2, label);

    auto sample = [&] { g.DrawLine(pen.get(), float(s.left), float(m), float(s.right), float(m)); };
    switch (kind) {
    case Kind::Style:
        if (i == 0) return DialogPaint::WriteText(g, s.left + 15, s.top, "无线条样式");
        // Item 0 is the text for no line, so the dash styles are shifted by one: item 1 draws dash
        // style 0.
        SetPenDashStyle(pen.get(), i - 1);
        // A straight sample has no joins; mitred ones keep the gaps of aliased dashes, which the
        // drawing layer fills in with round joins.
        pen->SetLineJoin(LineJoinMiter);
        return sample();
    case Kind::Width:
        // The custom item has no sample; it shows the text of the last accepted width, which may
        // also come from one of the fixed items.
        if (i == kCustomItem) return DialogPaint::WriteText(g, s.left, s.top, "选择宽度 " + widthText);
        pen->SetWidth(float(i + 1));
        return sample();
    case Kind::StartArrow:
    case Kind::EndArrow:
        if (i == 0) return DialogPaint::WriteText(g, s.left + 15, s.top, "无线端");
        if (kind == Kind::StartArrow)
            SetLineStartArrowCap(pen.get(), i, 1.0f);
        else
            SetLineEndArrowCap(pen.get(), i, 1.0f);
        return sample();
    }
}

}  // namespace LineLists

// ---- width choice -----------------------------------------------------------------------------------

CLineWidthModel::Choice CLineWidthModel::Choose(int item, const AskCustom& askCustom) {
    // A fresh choice has send false, so each early return below means that nothing is reported and
    // m_strWidth keeps its former text.
    Choice choice;
    if (item < 0 || item >= LineLists::kWidthItems) return choice;
    if (item != LineLists::kCustomItem) {
        choice.value = item + 1;
        m_strWidth = std::to_string(item + 1);
    } else {
        double width = 0;
        int unit = 0;
        // Written as !(width > 0) so that a NaN is refused along with zero and negative widths.
        if (!askCustom || !askCustom(width, unit) || !(width > 0)) return choice;
        choice.value = width;
        choice.unit = unit;
        m_strWidth = LineLists::FormatWidth(width);
    }
    choice.send = true;
    // The receiver reads the whole number as an int: a width beyond that (typed far too large) goes
    // on as the largest one, which the drawing then refuses as beyond its reach.
    const double whole = std::strtod(m_strWidth.c_str(), nullptr);
    // The whole number comes from the two-decimal text, not from the width itself: 2.999 becomes
    // "3.00" and gives 3, while 2.5 gives 2. The comparison must come before the cast, since
    // converting a double outside the integer's range is undefined.
    choice.whole = whole < double(INT_MAX) ? intptr_t(whole) : intptr_t(INT_MAX);
    return choice;
}

// ---- custom width dialog ----------------------------------------------------------------------------

CCustLineSize::CCustLineSize(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("自定义线条宽度"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU) {
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("线条粗细")), 0, wxALIGN_CENTER_VERTICAL);
    m_width = new wxTextCtrl(this, 1028, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_CENTRE);
    grid->Add(m_width, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("单位")), 0, wxALIGN_CENTER_VERTICAL);
    wxArrayString units;
    for (const char* u : LineLists::kUnitNames) units.Add(wxString::FromUTF8(u));
    m_unit = new wxComboBox(this, 1029, units[0], wxDefaultPosition, wxDefaultSize, units, wxCB_DROPDOWN);
    grid->Add(m_unit, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8("确定"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 12);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("取消")));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL | wxEXPAND, 10);
    top->Add(buttons, 0, wxALL | wxALIGN_CENTER, 10);
    SetSizerAndFit(top);
}

bool CCustLineSize::ParseWidth(const wxString& text, float& width) {
    double v = 0;
    // ToCDouble expects a decimal point whatever the locale, matching the FromCDouble that fills
    // the field. On failure the caller's width is left untouched.
    if (!text.Strip(wxString::both).ToCDouble(&v) || !(v > 0)) return false;
    width = float(std::min(v, double(FLT_MAX)));  // a width beyond any float is the largest one
    return true;
}

bool CCustLineSize::TransferDataToWindow() {
    // ChangeValue sets the text without raising a text event. wxWidgets calls this method when the
    // dialog is initialised, so the two public members must be set before it is shown.
    m_width->ChangeValue(wxString::FromCDouble(m_fWidth));
    m_unit->SetSelection(m_nUnit >= 0 && m_nUnit < 3 ? m_nUnit : 0);
    return true;
}

bool CCustLineSize::TransferDataFromWindow() {
    float width = 0;
    if (!ParseWidth(m_width->GetValue(), width)) {
        wxMessageBox(wxString::FromUTF8("请输入一个大于 0 的数字。"), GetTitle(), wxOK | wxICON_EXCLAMATION, this);
        m_width->SetFocus();
        // Returning false makes the standard OK handling keep the dialog open, and neither member
        // has been changed yet.
        return false;
    }
    m_fWidth = width;
    // The unit box is editable, so typed text may match no entry; GetSelection is then negative
    // and the unit becomes pixels.
    const int unit = m_unit->GetSelection();
    m_nUnit = unit >= 0 ? unit : 0;
    return true;
}

// ---- lists ------------------------------------------------------------------------------------------

CLineComboBase::CLineComboBase(wxWindow* parent, wxWindowID id, LineLists::Kind kind)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxSize(160, -1), 0, nullptr, wxCB_READONLY),
      m_kind(kind) {
    // The mean width of the ten digits, held to at least 1 so that the sample still moves right
    // with the length of the label.
    m_avgCharWidth = std::max(1, int(PlainText::MeasureString("0123456789", PlainText::FontSpec{"宋体", 9.0f, 0}).Width / 10));
}

void CLineComboBase::Fill(int count, const std::function<wxString(int)>& text, int selection) {
    // Clearing first lets a list be filled again without doubling its items.
    Clear();
    for (int i = 0; i < count; ++i) Append(text(i));
    SetSelection(selection);
}

// The item is drawn in its own coordinates from (0, 0) and placed at rect afterwards. PaintItem
// relies on this, as it sets the sample's left edge without adding the rectangle's.
void CLineComboBase::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (rect.width <= 0 || rect.height <= 0) return;
    const CRect r(0, 0, rect.width, rect.height);
    const std::string widthText = WidthText();
    auto picture = DialogPaint::Render(rect.width, rect.height, [&](Graphics& g, const CRect& rc) {
        LineLists::PaintItem(g, m_kind, item, rc, m_avgCharWidth, Color(0xFF000000), widthText);
        if (flags & wxODCB_PAINTING_SELECTED) {
            // The focus rectangle; no highlight colour.
            Pen dotted(Color(0xFF000000), 1.0f);
            dotted.SetDashStyle(DashStyleDot);
            g.SetSmoothingMode(SmoothingModeNone);
            g.DrawRectangle(&dotted, 0.5f, 0.5f, float(r.Width() - 1), float(r.Height() - 1));
        }
    });
    dc.DrawBitmap(DialogPaint::ToWxBitmap(*picture), rect.x, rect.y);
}

void CLineStyleComboBox::FillStyles(int style) {
    Fill(LINE_STYLE_COUNT, [](int i) { return wxString::Format(wxString::FromUTF8("%d 曲线类型"), i); },
         LineLists::StyleItem(style));
}

void CLineArrowComboBox::FillArrowStyles(int style) {
    Fill(ARROW_STYLE_COUNT, [](int i) { return i == 0 ? wxString("ARROW_NULL") : wxString::Format("ARROW_%d", i); },
         LineLists::ArrowItem(style));
}

CLineWidthComboBox::CLineWidthComboBox(wxWindow* parent, wxWindowID id)
    : CLineComboBase(parent, id, LineLists::Kind::Width) {
    m_askCustom = [this](double& width, int& unit) {
        // The dialog opens with a width of 0, so pressing OK before typing a number is refused by
        // ParseWidth.
        CCustLineSize dialog(nullptr);
        if (dialog.ShowModal() != wxID_OK) return false;
        width = dialog.m_fWidth;
        unit = dialog.m_nUnit;
        return true;
    };
    Fill(LineLists::kWidthItems, [](int) { return wxString(" "); }, 0);
    Bind(wxEVT_COMBOBOX, &CLineWidthComboBox::OnSelchange, this);
}

// Selecting from code raises no wxEVT_COMBOBOX, so the page can set the width without getting a
// message back.
void CLineWidthComboBox::SelectWidth(int width) { SetSelection(LineLists::WidthItem(width)); }

void CLineWidthComboBox::OnSelchange(wxCommandEvent&) {
    // Consumed here: the parent hears of the choice only through the width message.
    const Choice choice = Choose(GetSelection(), m_askCustom);
    // Repaints even when the selected index is unchanged, because a new custom width alters the
    // text shown for the same item.
    Refresh();
    if (choice.send)
        SendAttrMessage(GetParent() ? GetParent()->GetEventHandler() : nullptr, WM_ATTR_WIDTHCHOSEN, choice.whole,
                        choice.unit, nullptr, choice.value);
}
