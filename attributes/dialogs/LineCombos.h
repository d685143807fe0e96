#pragma once
// The drop-down lists of the line page whose items are pictures: CLineStyleComboBox (the 22 line
// styles), CLineWidthComboBox (widths 1 to 7 and a width of the user's choice through the dialog
// CCustLineSize), CLineStartArrowComboBox and CLineEndArrowComboBox (the 43 arrow heads). Items are
// drawn with the pen, dash and arrow-cap builders of the records, so a sample looks like the line
// the program draws. The width list reports a chosen width to its parent with WM_ATTR_WIDTHCHOSEN.
#include <functional>
#include <string>

#include <wx/dialog.h>
#include <wx/odcombo.h>

#include "attributes/dialogs/DialogPaint.h"

class wxTextCtrl;
class wxComboBox;

namespace LineLists {

constexpr int kWidthItems = 8;   // widths 1..7 and the custom width
constexpr int kCustomItem = 7;

// The item that shows a style (arrow style, whole width); -1: no item.
int StyleItem(int style);
int ArrowItem(int style);
int WidthItem(int width);
// The text of a custom width: sign blank, width 6, two decimals, a trailing blank ("   3.00 ").
std::string FormatWidth(double width);
// The units of the custom width dialog.
extern const char* const kUnitNames[3];

enum class Kind { Style, Width, StartArrow, EndArrow };

// Draws item i of a list into the item rectangle: its number, then the sample (a line in the item's
// style, width or arrow head, or the item's text). avgCharWidth places the sample after the number.
void PaintItem(Gdiplus::Graphics& g, Kind kind, int i, const CRect& r, int avgCharWidth, Gdiplus::Color lineColor,
               const std::string& widthText);

}  // namespace LineLists

// What the width list does when an item is chosen. The custom item asks the user (askCustom: false
// when cancelled; else the width and the unit's index); a width of 0 or less is refused. A choice
// that stands sends WM_ATTR_WIDTHCHOSEN: wParam the width cut to a whole number, value the width as
// given, lParam the unit (0 pixels, 1 centimetres, 2 inches).
class CLineWidthModel {
public:
    using AskCustom = std::function<bool(double& width, int& unit)>;
    struct Choice {
        bool send = false;
        intptr_t whole = 0;
        double value = 0;
        int unit = 0;
    };
    // The choice of an item; m_strWidth takes its text when it stands.
    Choice Choose(int item, const AskCustom& askCustom);
    std::string m_strWidth;  // text of the last chosen width
    Gdiplus::Color m_lineColor = Gdiplus::Color(0xFF000000);
};

// The custom width dialog (caption "自定义线条宽度"): a width and its unit.
class CCustLineSize : public wxDialog {
public:
    explicit CCustLineSize(wxWindow* parent = nullptr);
    bool TransferDataToWindow() override;
    // Refuses (with a message, the dialog staying open) text that is no number, or a number of 0 or less.
    bool TransferDataFromWindow() override;

    float m_fWidth = 0;
    int m_nUnit = 0;

    // The width a text holds, or false when it is no number above 0.
    static bool ParseWidth(const wxString& text, float& width);

private:
    wxTextCtrl* m_width;
    wxComboBox* m_unit;
};

// The lists.
class CLineComboBase : public wxOwnerDrawnComboBox {
public:
    CLineComboBase(wxWindow* parent, wxWindowID id, LineLists::Kind kind);
    wxCoord OnMeasureItem(size_t item) const override { return 20; }
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;

protected:
    virtual std::string WidthText() const { return {}; }
    void Fill(int count, const std::function<wxString(int)>& text, int selection);

private:
    LineLists::Kind m_kind;
    int m_avgCharWidth;
};

class CLineStyleComboBox : public CLineComboBase {
public:
    explicit CLineStyleComboBox(wxWindow* parent, wxWindowID id = wxID_ANY)
        : CLineComboBase(parent, id, LineLists::Kind::Style) {}
    void FillStyles(int style);
};

class CLineArrowComboBox : public CLineComboBase {
public:
    using CLineComboBase::CLineComboBase;
    void FillArrowStyles(int style);
};

class CLineStartArrowComboBox : public CLineArrowComboBox {
public:
    explicit CLineStartArrowComboBox(wxWindow* parent, wxWindowID id = wxID_ANY)
        : CLineArrowComboBox(parent, id, LineLists::Kind::StartArrow) {}
};

class CLineEndArrowComboBox : public CLineArrowComboBox {
public:
    explicit CLineEndArrowComboBox(wxWindow* parent, wxWindowID id = wxID_ANY)
        : CLineArrowComboBox(parent, id, LineLists::Kind::EndArrow) {}
};

class CLineWidthComboBox : public CLineComboBase, public CLineWidthModel {
public:
    explicit CLineWidthComboBox(wxWindow* parent, wxWindowID id = wxID_ANY);
    void SelectWidth(int width);
    // Runs the custom width dialog; replaceable (tests answer without a dialog).
    CLineWidthModel::AskCustom m_askCustom;

protected:
    std::string WidthText() const override { return m_strWidth; }

private:
    void OnSelchange(wxCommandEvent& event);
};
