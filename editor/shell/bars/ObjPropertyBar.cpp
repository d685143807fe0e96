#include "editor/shell/bars/ObjPropertyBar.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include <wx/artprov.h>
#include <wx/log.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/valtext.h>

#include "editor/model/DrawObj.h"
#include "editor/shell/bars/PropertyRowRules.h"
#include "editor/view/PictureCommands.h"

namespace {

wxString U(const std::string& s) { return wxString::FromUTF8(s.c_str()); }
std::string S(const wxString& s) { return std::string(s.utf8_str()); }

const char* const kImageFilter =
    "JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Windows Bitmap (*.bmp)|*.bmp|\t\t\t\tGraphics Interchange Format (*.gif)|*.gif|"
    "\t\t\t\tExchangeable Image File(*.Exif)|*.Exif|\t\t\t\tTag Image File Format(*.tiff)|*.Tiff|\t\t\t\tWindows "
    "Metafile (*.WMF)|*.wmf|\t\t\t\tWindows Enhanced Metafile (*.EMF)|*.Emf|\t\t\t\tPortable Network Graphics "
    "(*.PNG)|*.png|\t\t\t\tAll Files (*.*)|*.*|";

// A number as a number row reads it, the same for every row of a kind: written in full, with a point
// before its fraction and nothing around it but spaces ("2.5", "-3", "+4", "1e2"; a whole number for
// a whole-number row). A text that is not such a number ("2,5", "1 000") is not read at all, and the
// grid says so as it does for letters. Whether the number lies in the range a row's figure may hold
// is the edit's rule (OnPropertyChanging), not the reading's.
std::optional<double> ReadRowNumber(const wxString& typed, bool whole) {
    std::string text = S(typed);
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && space(text.back())) text.pop_back();
    size_t start = 0;
    while (start < text.size() && space(text[start])) ++start;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    // The reading below takes no plus sign: one is passed over, but no second sign after it.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '+' || *first == '-')) return std::nullopt;
    }
    if (first == last) return std::nullopt;
    if (whole) {
        long long n = 0;
        const auto [end, error] = std::from_chars(first, last, n);
        if (error != std::errc() || end != last) return std::nullopt;
        return double(n);
    }
    // Digits, a point, digits and an exponent only: no "inf", "nan" or hexadecimal.
    for (const char* c = first; c != last; ++c)
        if (!std::isdigit(static_cast<unsigned char>(*c)) && *c != '.' && *c != '-' && *c != '+' && *c != 'e' && *c != 'E')
            return std::nullopt;
    double d = 0;
    const auto [end, error] = std::from_chars(first, last, d, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(d)) return std::nullopt;
    return d;
}

// What a number row's editor lets in: the characters of numbers, the comma and the space too, so that
// "2,5" reaches the reading rather than losing its comma on the way (the toolkit's editor dropped it,
// and 25 was taken). Letters stay out. On Return the text must read as a number by the rule above;
// what does not is refused as an empty row is, with the grid's one message for a value it cannot
// take, and the row keeps the figure's value.
class CNumberValidator : public wxTextValidator {
public:
    explicit CNumberValidator(bool whole) : wxTextValidator(wxFILTER_INCLUDE_CHAR_LIST), m_bWhole(whole) {
        SetCharIncludes("0123456789+-.,eE ");
    }
    wxObject* Clone() const override { return new CNumberValidator(m_bWhole); }
    bool Validate(wxWindow*) override {
        wxTextEntry* text = GetTextEntry();
        return !text || ReadRowNumber(text->GetValue(), m_bWhole).has_value();
    }
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }

private:
    bool m_bWhole;
};

wxValidator* NumberValidator(bool whole) {
    static CNumberValidator number(false), wholeNumber(true);
    return whole ? &wholeNumber : &number;
}

// A text a number row cannot read is no number at all: a changed value that the validator above
// refuses (the grid checks a text only when it reads as a change).
bool Unreadable(wxVariant& variant) {
    variant.MakeNull();
    return true;
}

// The rows of the two number kinds, reading what is typed by the rule above.
class CNumberRow : public wxFloatProperty {
public:
    using wxFloatProperty::wxFloatProperty;
    wxValidator* DoGetValidator() const override { return NumberValidator(false); }
    bool StringToValue(wxVariant& variant, const wxString& text, int /*argFlags*/) const override {
        const std::optional<double> d = ReadRowNumber(text, false);
        if (!d) return Unreadable(variant);
        if (!variant.IsNull() && variant.GetType() == "double" && variant.GetDouble() == *d) return false;
        variant = *d;
        return true;
    }
};

class CWholeNumberRow : public wxIntProperty {
public:
    using wxIntProperty::wxIntProperty;
    wxValidator* DoGetValidator() const override { return NumberValidator(true); }
    bool StringToValue(wxVariant& variant, const wxString& text, int /*argFlags*/) const override {
        const std::optional<double> d = ReadRowNumber(text, true);
        if (!d) return Unreadable(variant);
        const long n = long(*d);
        if (!variant.IsNull() && variant.GetType() == "long" && variant.GetLong() == n) return false;
        variant = n;
        return true;
    }
};

// The smallest size at which the grid lays out its rows and its description box.
const wxSize kMinGridSize(120, 160);

// The bar's grid. A value it does not take, whether it cannot read it (letters in a number row) or
// the figure refuses it (the bar vetoes the change), brings the grid's message; once that is gone
// the row shows the value it had, the figure's, in its open editor too. The bar gives the grid the
// message as its only failure behaviour: the grid's red mark of a refused value stayed until Escape.
class CPropGrid : public wxPropertyGrid {
protected:
    bool DoOnValidationFailure(wxPGProperty* property, wxVariant& invalidValue) override {
        const bool leave = wxPropertyGrid::DoOnValidationFailure(property, invalidValue);
        // The message was for this value only: the next one refused brings its own, or the grid's.
        m_validationInfo.SetFailureMessage(wxString());
        // After the grid has finished with the value: the row may have been rebuilt by then.
        const wxString name = property->GetName();
        CallAfter([this, name] {
            wxPGProperty* p = GetPropertyByName(name);
            if (!p) return;
            OnValidationFailureReset(p);
            if (p == GetSelection()) {
                EditorsValueWasNotModified();
                RefreshEditor();
            }
        });
        return leave;
    }
};

class CPropGridManager : public wxPropertyGridManager {
protected:
    wxPropertyGrid* CreatePropertyGrid() const override { return new CPropGrid; }
};

}  // namespace

const std::vector<std::string>& CObjPropertyBar::OptionsOf(const std::string& name) {
    static const std::map<std::string, std::vector<std::string>> lists = {
        {"图片填充模式", {"贴片", "水平翻转", "竖直翻转", "水平且竖直翻转", "居中", "拉伸"}},
        {"锚类型", {"角", "半平滑", "平滑"}},
        {"三维样式", {"阴影", "印模", "浮雕", "雕刻"}},
        {"投影方向", {"上", "下", "左", "右", "左上", "右上", "左下", "右下"}},
    };
    static const std::vector<std::string> none;
    auto it = lists.find(name);
    return it == lists.end() ? none : it->second;
}

std::string CObjPropertyBar::OptionText(const std::string& name, int index) {
    const auto& options = OptionsOf(name);
    if (options.empty()) return {};
    if (name == "锚类型") {
        // Index 0 is "no anchor", a text that is not among the options.
        if (index == 0) return "无";
        return index >= 1 && index <= 3 ? options[size_t(index - 1)] : options[0];
    }
    return index >= 0 && size_t(index) < options.size() ? options[size_t(index)] : options[0];
}

std::optional<PropertyValue> CObjPropertyBar::RowValue(int kind, const std::string& name, const CDrawObj& obj) {
    PropertyValue v;
    const bool read = kind >= 1 && kind <= 6 && obj.GetPropertyValue(name, v) != 0;
    const int cell = read ? PropertyConv::ToInt(v).value_or(0) : 0;
    switch (kind) {
    case 1: return cell != 0 ? 1 : 0;
    case 2: return read ? PropertyConv::ToFloat(v).value_or(0.0f) : 0.0f;
    case 3: return cell;
    case 4: {
        // An object that answers nothing shows the prompt.
        std::optional<std::string> text = read ? PropertyConv::ToText(v) : std::nullopt;
        return text ? *text : std::string("请输入文字");
    }
    case 5: return int((read ? PropertyConv::ToColorRef(v).value_or(0) : 0u) & 0xFFFFFF);
    case 6: return OptionText(name, cell);
    default: return std::nullopt;
    }
}

CObjPropertyBar::CObjPropertyBar(wxWindow* parent, const std::string& stencilFolder, EditSink sink)
    : wxPanel(parent, wxID_ANY), m_sink(std::move(sink)) {
    m_listStencil = LoadStencilFiles(stencilFolder, m_loadMessages);
    for (const std::string& m : m_loadMessages) wxLogWarning("%s", U(m));

    m_wndToolBar = new wxToolBar(this, 143, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    m_wndToolBar->AddRadioTool(kCategorized, U("分类显示"), wxArtProvider::GetBitmap(wxART_REPORT_VIEW, wxART_TOOLBAR, wxSize(16, 16)),
                               wxNullBitmap, U("分类显示"));
    m_wndToolBar->AddRadioTool(kAlphabetic, U("列表显示"), wxArtProvider::GetBitmap(wxART_LIST_VIEW, wxART_TOOLBAR, wxSize(16, 16)),
                               wxNullBitmap, U("列表显示"));
    m_wndToolBar->Realize();
    m_wndToolBar->ToggleTool(kCategorized, true);
    m_wndToolBar->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { SetAlphabeticMode(false); }, kCategorized);
    m_wndToolBar->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { SetAlphabeticMode(true); }, kAlphabetic);

    // The description box is switched on only once the grid has been sized: on its first size event
    // the grid lays that box out before it knows its own width, handing the toolkit negative sizes.
    // For the same reason the grid never gets smaller than the box needs.
    m_wndPropList = new CPropGridManager;
    m_wndPropList->Create(this, 2, wxDefaultPosition, kMinGridSize, wxPG_SPLITTER_AUTO_CENTER | wxPG_BOLD_MODIFIED);
    m_wndPropList->SendSizeEvent();
    m_wndPropList->SetWindowStyleFlag(m_wndPropList->GetWindowStyleFlag() | wxPG_DESCRIPTION);
    wxPropertyGrid* pg = m_wndPropList->GetGrid();
    pg->SetValidationFailureBehavior(wxPG_VFB_SHOW_MESSAGEBOX);
    pg->SetCellBackgroundColour(wxColour(0xFEF3E4u));
    pg->SetCellTextColour(wxColour(0xA5462Eu));
    pg->SetCaptionBackgroundColour(wxColour(0xD1ECC8u));
    pg->SetCaptionTextColour(wxColour(0x316621u));
    pg->SetLineColour(wxColour(0xFF9F9Fu));
    m_wndPropList->AddPage();
    pg->Append(new wxPropertyCategory(U("调整 选择图形的属性"), "intro"));
    m_wndPropList->Bind(wxEVT_PG_CHANGING, &CObjPropertyBar::OnPropertyChanging, this);

    m_wndPropList->SetMinSize(kMinGridSize);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_wndToolBar, 0, wxEXPAND);
    sizer->Add(m_wndPropList, 1, wxEXPAND);
    SetSizer(sizer);
}

CObjPropertyBar::~CObjPropertyBar() = default;

void CObjPropertyBar::SetAlphabeticMode(bool alphabetic) {
    m_bAlphabetic = alphabetic;
    wxPropertyGrid* pg = m_wndPropList->GetGrid();
    pg->EnableCategories(!alphabetic);
    if (alphabetic) pg->Sort();
    m_wndToolBar->ToggleTool(alphabetic ? kAlphabetic : kCategorized, true);
}

void CObjPropertyBar::SetObject(CDrawObj* obj) {
    if (!obj) {
        m_bShowsObject = false;
        m_pCurObject = nullptr;
        if (!m_pCurStencil) return;  // nothing shown yet: the opening category stays
        m_wndPropList->GetGrid()->Clear();
        m_rows.clear();
        m_wndPropList->Refresh();
        return;
    }
    Stencil* set = FindStencilById(m_listStencil, StencilIdForKind(obj->m_nObjectKind));
    if (!set) return;
    m_pCurStencil = set;
    m_bShowsObject = true;
    m_guidCurObject = obj->m_guid;
    m_pCurObject = m_source ? nullptr : obj;
    BuildGrid(*obj);
}

CDrawObj* CObjPropertyBar::GetObject() const {
    if (!m_bShowsObject) return nullptr;
    return m_source ? m_source(m_guidCurObject) : m_pCurObject;
}

wxPGProperty* CObjPropertyBar::MakeItem(const StencilPropertyRecord& rec, const std::string& id, const CDrawObj& obj) {
    const wxString label = U(rec.m_strName), name = U(id);
    const std::optional<PropertyValue> value = RowValue(rec.m_nKind, rec.m_strName, obj);
    switch (rec.m_nKind) {
    case 0:
        return new wxPropertyCategory(label, name);
    case 1: {
        auto* p = new wxBoolProperty(label, name, std::get<int>(*value) != 0);
        p->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
        return p;
    }
    case 2:
        return new CNumberRow(label, name, std::get<float>(*value));
    case 3:
        return new CWholeNumberRow(label, name, std::get<int>(*value));
    case 4:
        return new wxStringProperty(label, name, U(std::get<std::string>(*value)));
    case 5:
        return new wxColourProperty(label, name, wxColour(static_cast<unsigned long>(std::get<int>(*value))));
    case 6: {
        const auto& options = OptionsOf(rec.m_strName);
        if (options.empty()) return nullptr;
        wxArrayString labels;
        for (const std::string& o : options) labels.Add(U(o));
        return new wxEditEnumProperty(label, name, labels, wxArrayInt(), U(std::get<std::string>(*value)));
    }
    case 7: {
        auto* p = new wxFileProperty(label, name, U("选择文件"));
        // The toolkit's form: no separator after the last pattern, on which its file dialog fails a check.
        p->SetAttribute(wxPG_FILE_WILDCARD, U(PictureCommands::DialogFilter(kImageFilter)));
        return p;
    }
    default:
        return nullptr;
    }
}

void CObjPropertyBar::BuildGrid(const CDrawObj& obj) {
    wxPropertyGrid* pg = m_wndPropList->GetGrid();
    m_wndPropList->Freeze();
    pg->Clear();
    m_rows.clear();
    wxPGProperty* category = nullptr;
    wxPGProperty* locked = nullptr;
    int n = 0;
    for (const StencilPropertyRecord& rec : m_pCurStencil->m_listProperty) {
        const std::string id = "row" + std::to_string(n++);
        wxPGProperty* item = MakeItem(rec, id, obj);
        if (!item) continue;
        m_rows[U(id)] = Row{rec.m_strName, rec.m_nKind};
        item->SetHelpString(U(rec.m_strDescription));
        if (rec.m_nKind == 0) {
            pg->Append(item);
            category = item;
            if (rec.m_strName == "锁定") locked = item;
            continue;
        }
        // A sub-row before any category stands at the top level.
        if (rec.m_nLevel != 0 && category)
            pg->AppendIn(category, item);
        else
            pg->Insert(pg->GetRoot(), -1, item);
        if (rec.m_nKind != 6) item->Enable(rec.m_bEnabled != 0);
        if (rec.m_nLevel == 0 && rec.m_strName == "锁定") locked = item;
    }
    if (locked) pg->Collapse(locked);
    if (m_bAlphabetic) pg->EnableCategories(false);
    m_wndPropList->Thaw();
    m_wndPropList->Refresh();
}

wxPGProperty* CObjPropertyBar::FindRow(const std::string& name) const {
    for (const auto& [id, row] : m_rows)
        if (row.name == name) return m_wndPropList->GetGrid()->GetProperty(id);
    return nullptr;
}

void CObjPropertyBar::OnPropertyChanging(wxPropertyGridEvent& event) {
    wxPGProperty* p = event.GetProperty();
    // An edit goes to the drawing's selection, and only while the figure shown is what it holds.
    if (!p || !GetObject() || !m_sink) return;
    auto it = m_rows.find(p->GetName());
    if (it == m_rows.end()) return;
    const Row row = it->second;
    wxVariant v = event.GetValue();
    // A number row's own rule, the same whatever figure is shown (PropertyRowRules): what lies outside
    // it is refused with the message that names it; the rows that move the figure say that it would
    // leave the drawing's reach (a text's pick distance, which moves nothing, took 1e+11). The grid's
    // check has refused a row left without a number before this.
    if (row.kind == 2 || row.kind == 3) {
        if (v.IsNull()) {
            event.Veto();  // no number: the grid's own message
            return;
        }
        if (const std::optional<std::string> message = PropertyRowRules::Check(row.name, row.kind, v.GetDouble())) {
            event.Veto();
            event.SetValidationFailureMessage(U(*message));
            return;
        }
    }
    PropertyValue value;
    switch (row.kind) {
    case 1: value = v.GetBool() ? 1 : 0; break;
    case 2: value = float(v.GetDouble()); break;
    case 3: value = int(v.GetLong()); break;
    case 5: {
        wxColour col;
        if (v.GetType() == "wxColour") {
            col << v;
        } else {
            wxColourPropertyValue cpv;
            cpv << v;
            col = cpv.m_colour;
        }
        value = int(col.GetRGB() & 0xFFFFFF);
        break;
    }
    case 7:
        // The file chosen, with its folder: the row shows only its name.
        value = S(p->ValueToString(v, wxPG_FULL_VALUE));
        break;
    default:
        // Texts and options (their text).
        value = S(p->ValueToString(v));
        break;
    }
    // The figure took the value when the row, read from it, shows what was entered.
    const TookValue took = [row, value](const CDrawObj& figure) {
        const std::optional<PropertyValue> shown = RowValue(row.kind, row.name, figure);
        return !shown || *shown == value;
    };
    // A refusal takes the grid's own way for values it cannot read: its message, and the row keeps
    // the value it had, the figure's, its open editor too (CPropGrid). A value that would carry the
    // figure beyond the drawing's reach says so.
    const PropertyEdit edit = m_sink(row.name, value, took);
    if (edit != PropertyEdit::refused && edit != PropertyEdit::beyondReach) return;
    event.Veto();
    if (edit == PropertyEdit::beyondReach) event.SetValidationFailureMessage(U(kMsgEditBeyondReach));
}
