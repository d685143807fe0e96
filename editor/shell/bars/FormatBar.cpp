/*
 * Builds the format toolbar's controls, opens the galleries, colour popups and palettes, and turns
 * a choice into a menu event that the frame handles. The popup and the menu of a colour share one
 * route: ChoiceHits lists the choices in order, ChooseColor stores the picked one in m_colors, and
 * the command follows. In the other direction, an update-UI event on the font combo copies the
 * font of the first selected figure into the two combos. Command state and document colours are
 * read when a popup opens or a menu is filled, so they belong to that moment. The adjust bar's
 * palettes need no CFormatBar object and work from the toolbar and frame pointers alone.
 */
#include "editor/shell/bars/FormatBar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include <wx/aui/auibar.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/odcombo.h>

#include "attributes/dialogs/ColorRules.h"
#include "attributes/dialogs/DialogPaint.h"
#include "editor/model/Canvas.h"
#include "editor/model/DrawObj.h"
#include "editor/shell/bars/FormatGalleries.h"
#include "editor/shell/frame/ShellIcons.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/ViewCommands.h"
#include "platform/FontFiles.h"

using Gdiplus::Color;
using Gdiplus::Graphics;

namespace {

// The labels here are UTF-8 literals. Converting them explicitly keeps the Chinese text intact
// whatever the current locale is.
wxString U(const char* text) { return wxString::FromUTF8(text); }

// A 16 x 16 toolbar picture drawn through the drawing layer on a transparent ground.
wxBitmap DrawnIcon(const std::function<void(Graphics&)>& paint) {
    Gdiplus::Bitmap picture(16, 16);
    {
        // The inner scope ends the Graphics before the pixels are locked, so that no drawing is
        // still pending when they are read.
        Graphics g(&picture);
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        paint(g);
    }
    wxImage image(16, 16, false);
    image.InitAlpha();
    Gdiplus::BitmapData data;
    if (picture.LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
        for (int y = 0; y < 16; ++y) {
            // Stride is the byte distance between rows, which may be more than 16 * 4 and may be
            // negative for a bottom-up picture. The signed ptrdiff_t product handles both.
            const auto* row = static_cast<const uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride;
            for (int x = 0; x < 16; ++x) {
                // A 32-bit ARGB pixel lies in memory as blue, green, red, alpha, so the red for
                // SetRGB comes from offset 2. The format is not premultiplied, and wxImage also
                // keeps colour and alpha apart, so the bytes are copied unscaled.
                image.SetRGB(x, y, row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                image.SetAlpha(x, y, row[4 * x + 3]);
            }
        }
        picture.UnlockBits(&data);
    }
    return wxBitmap(image);
}

const Color kInk(0xFF28283C);

void Box(Graphics& g, float x, float y, float w, float h, Color fill) {
    Gdiplus::SolidBrush b(fill);
    g.FillRectangle(&b, x, y, w, h);
    Gdiplus::Pen p(kInk, 1);
    // The half-pixel inset puts a pen of width 1 on whole pixels just inside the filled area. With
    // x = 2 and w = 10 the outline runs from 2.5 to 11.5 and covers pixels 2 and 11, the first and
    // last of the fill.
    g.DrawRectangle(&p, x + 0.5f, y + 0.5f, w - 1, h - 1);
}

// The pictures of the align and spacing commands in a square of side s at (x, y): small boxes and
// the guide they are lined up on.
void PaintArrangeIcon(Graphics& g, float x, float y, float s, int number, bool enabled) {
    const Color fill = enabled ? Color(0xFF4678C8) : Color(0xFFB4B4B4);
    const Color guide = enabled ? Color(0xFFC82828) : Color(0xFFA0A0A0);
    // The shapes below are given on a 16 x 16 grid, and u is the size of one grid unit. At s = 16
    // it is 1, so the coordinates are pixels.
    const float u = s / 16;
    Gdiplus::Pen line(guide, 1);
    auto hline = [&](float at) { g.DrawLine(&line, x + u, y + at * u, x + 15 * u, y + at * u); };
    auto vline = [&](float at) { g.DrawLine(&line, x + at * u, y + u, x + at * u, y + 15 * u); };
    auto box = [&](float bx, float by, float bw, float bh) { Box(g, x + bx * u, y + by * u, bw * u, bh * u, fill); };
    switch (number) {
    case 33006: vline(2); box(2, 3, 10, 4); box(2, 9, 6, 4); break;    // left
    case 33007: vline(14); box(4, 3, 10, 4); box(8, 9, 6, 4); break;   // right
    case 33008: hline(2); box(3, 2, 4, 10); box(9, 2, 4, 6); break;    // top
    case 33009: hline(14); box(3, 4, 4, 10); box(9, 8, 4, 6); break;   // bottom
    case 33010: vline(8); box(3, 3, 10, 4); box(5, 9, 6, 4); break;    // centres left and right
    case 33011: hline(8); box(3, 3, 4, 10); box(9, 5, 4, 6); break;    // centres up and down
    default: {
        // This branch expects 33050 to 33057. For example 33051 gives i = 1: vertical, with a
        // guide through each box. 33054 gives i = 4: horizontal, and i % 4 = 0 means no guide.
        const int i = number - 33050;  // 0-3 vertical spacing, 4-7 horizontal
        const bool vertical = i < 4;
        // The three boxes step down a diagonal. In the vertical case the last one starts at (8,
        // 11) and ends at (14, 15), still inside the 16 units.
        for (int k = 0; k < 3; ++k) {
            if (vertical) box(4 + 2 * k, 1 + 5 * k, 6, 4);
            else box(1 + 5 * k, 4 + 2 * k, 4, 6);
        }
        // How far into a box its guide lies, scaled by 0.8 because a box is 4 units deep in the
        // spacing direction. The values give 1.2, 2.4 and 4, so the last guide falls on the box's
        // far edge.
        const float at[] = {0, 1.5f, 3, 5};
        const float a = at[i % 4];
        for (int k = 0; k < 3; ++k) {
            if (i % 4 == 0) continue;  // the gaps: no guide
            if (vertical) hline(1 + 5 * k + a * 0.8f);
            else vline(1 + 5 * k + a * 0.8f);
        }
        break;
    }
    }
}

// The order in these two arrays is the order of the palette's cells, filled row by row.
constexpr int kAlignCommands[] = {33006, 33007, 33008, 33009, 33010, 33011};
constexpr int kSpacingCommands[] = {33050, 33051, 33052, 33053, 33054, 33055, 33056, 33057};

// Asks the frame (and through it the active view) whether a command is enabled and checked.
void QueryCommand(wxWindow* frame, int number, bool& enabled, bool& checked) {
    // This is the event wxWidgets itself uses to refresh menus and toolbars, so a palette cell
    // takes its state from the same handlers as a menu entry for the command.
    wxUpdateUIEvent ev(ViewCmd::Cmd(number));
    ev.SetEventObject(frame);
    frame->ProcessWindowEvent(ev);
    // A handler that sets nothing leaves the command enabled but unchecked. Only an explicit
    // Enable(false) greys it, and only an explicit Check(true) marks it.
    enabled = !ev.GetSetEnabled() || ev.GetEnabled();
    checked = ev.GetSetChecked() && ev.GetChecked();
}

// Sends the command as if it had been chosen in a menu. The event is processed at once, so its
// handlers have run by the time this returns.
void SendTo(wxWindow* frame, int number) {
    wxCommandEvent ev(wxEVT_MENU, ViewCmd::Cmd(number));
    ev.SetEventObject(frame);
    frame->ProcessWindowEvent(ev);
}

// The font-name combo: every face name drawn in its own font.
class CToolbarFontCombo : public wxOwnerDrawnComboBox {
public:
    CToolbarFontCombo(wxWindow* parent, int width)
        : wxOwnerDrawnComboBox(parent, ViewCmd::kFontName, wxEmptyString, wxDefaultPosition, wxSize(width, -1), 0,
                               nullptr, wxTE_PROCESS_ENTER) {
        wxArrayString names;
        std::set<std::string> seen;
        // The set only filters out names that come again. The names keep the order in which the
        // faces are listed.
        for (const FontFiles::Face& face : FontFiles::InstalledFaces())
            if (seen.insert(face.name).second) names.Add(wxString::FromUTF8(face.name));
        Append(names);
    }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override {
        // The closed control is painted with wxNOT_FOUND when no list item is selected, and
        // GetString needs a valid index.
        if (item == wxNOT_FOUND) return;
        const wxString face = GetString(unsigned(item));
        // Only the rows of the open list use the face itself. The closed control keeps its own
        // font, and so does a row whose font cannot be made.
        if (!(flags & wxODCB_PAINTING_CONTROL)) {
            wxFont font(wxFontInfo(10).FaceName(face));
            if (font.IsOk()) dc.SetFont(font);
        }
        // The character height is asked for after the font is set, so each name is centred by its
        // own font: a height of 16 in a row of 22 gives an offset of 3.
        dc.DrawText(face, rect.x + 3, rect.y + (rect.height - dc.GetCharHeight()) / 2);
    }
    // The height comes from the control's own font, not from the face of the row, so all rows are
    // equally high however tall a face is.
    wxCoord OnMeasureItem(size_t) const override { return GetCharHeight() + 6; }
};

}  // namespace

// --- building --------------------------------------------------------------------------------------------

CFormatBar::CFormatBar(wxAuiToolBar* bar, wxWindow* frame, std::function<CDrawView*()> activeView)
    : m_bar(bar), m_frame(frame), m_activeView(std::move(activeView)) {
    // These three keys decide which commands the bar takes as colours: ChooseColor, SetColor,
    // OpenColorPopup and GetColorByCommand refuse a command that has no entry. The starting value
    // 0 is black.
    m_colors[FormatCommands::kTextColor] = 0;
    m_colors[FormatCommands::kLineColor] = 0;
    m_colors[FormatCommands::kFillColor] = 0;
}

CFormatBar::~CFormatBar() {
    // Another bar may have registered itself since. Its registration must survive the end of this
    // one.
    if (FormatCommands::GetFormatControls() == this) FormatCommands::SetFormatControls(nullptr);
}

CFormatBar* CFormatBar::Populate(wxAuiToolBar* bar, wxWindow* frame, std::function<CDrawView*()> activeView) {
    auto* format = new CFormatBar(bar, frame, std::move(activeView));
    bar->SetClientObject(format);  // the bar owns it
    format->Build();
    // Registration comes after Build because the answers read the two combos without a null test,
    // and these exist only once Build has run.
    FormatCommands::SetFormatControls(format);
    return format;
}

const std::vector<int>& CFormatBar::StandardSizes() {
    static const std::vector<int> sizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

int CFormatBar::TwipsOfText(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    const double points = std::strtod(s, &end);
    // strtod leaves end at s when the text starts with no number, and it accepts "inf" and "nan",
    // which isfinite rejects. Text after a number is ignored, so "12pt" gives 240. The upper limit
    // keeps points * 20 at 20,000,000 or less, well within an int.
    if (end == s || !std::isfinite(points) || points <= 0 || points > 1e6) return -2;
    return int(std::lround(points * 20));
}

void CFormatBar::Build() {
    using namespace ViewCmd;
    const int charWidth = m_bar->GetCharWidth();
    // Half of 80 average characters: a character width of 7 gives 280 pixels.
    m_fontCombo = new CToolbarFontCombo(m_bar, int(charWidth * 80 * 0.5));
    m_bar->AddControl(m_fontCombo, U("字体"));
    wxArrayString sizes;
    for (int s : StandardSizes()) sizes.Add(wxString::Format("%d", s));
    // GTK's combo boxes need room for their button beside the text.
    m_sizeCombo = new wxComboBox(m_bar, kFontSize, wxEmptyString, wxDefaultPosition,
                                 wxSize((charWidth + 2) * 10 + 40, -1), sizes, wxTE_PROCESS_ENTER);
    m_bar->AddControl(m_sizeCombo, U("字体大小"));
    // wxWidgets sends update-UI events again and again while the program is idle. This one handler
    // therefore keeps both combos current, without any notice from the view that the selection
    // changed.
    m_fontCombo->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) { SyncWithSelection(); });

    const struct {
        int id;
        ShellIcon icon;
        const char* tip;
    } colors[] = {{kTextColor, ShellIcon::TextColor, "文本颜色..."},
                  {kLineColor, ShellIcon::LineColor, "线条颜色..."},
                  {kFillColor, ShellIcon::FillColor, "填充颜色..."}};
    for (const auto& c : colors) {
        m_bar->AddTool(c.id, U(c.tip), MakeShellIcon(c.icon), U(c.tip));
        m_bar->SetToolDropDown(c.id, true);
        // The tool must already be on the bar, since this replaces its bitmap. Number turns the
        // tool's id back into the command number that keys m_colors, and UpdateColorIcon goes the
        // other way with Cmd.
        UpdateColorIcon(Number(c.id));
    }
    m_bar->AddSeparator();
    const Color grey(0xFF404040);
    // The painter may capture grey by reference because DrawnIcon runs it before returning. The
    // three lines lie at y = 3, 8 and 13 with widths of 1, 2 and 3.
    m_bar->AddTool(kLineWidthButton, U("线条宽度"), DrawnIcon([&](Graphics& g) {
                       for (int k = 0; k < 3; ++k) {
                           Gdiplus::Pen p(grey, float(k + 1));
                           g.DrawLine(&p, 2.0f, 3.0f + 5 * k, 14.0f, 3.0f + 5 * k);
                       }
                   }),
                   U("线条宽度"));
    m_bar->AddTool(kLineStyleButton, U("线条风格"), DrawnIcon([&](Graphics& g) {
                       // Dash lengths count in pen widths: with the pen of width 2, {4, 1} draws 8
                       // pixels and leaves 2 free.
                       const Gdiplus::REAL dashes[][2] = {{4, 1}, {1, 1}, {3, 2}};
                       for (int k = 0; k < 3; ++k) {
                           Gdiplus::Pen p(grey, 2);
                           p.SetDashPattern(dashes[k], 2);
                           g.DrawLine(&p, 2.0f, 3.0f + 5 * k, 14.0f, 3.0f + 5 * k);
                       }
                   }),
                   U("线条风格"));
    m_bar->AddTool(kArrowButton, U("箭头样式"), DrawnIcon([&](Graphics& g) {
                       Gdiplus::Pen p(grey, 1.5f);
                       g.DrawLine(&p, 2.0f, 13.0f, 13.0f, 3.0f);
                       const Gdiplus::PointF head[] = {{14, 2}, {8, 4}, {12, 8}};
                       Gdiplus::SolidBrush b(grey);
                       g.FillPolygon(&b, head, 3);
                   }),
                   U("箭头样式"));
    for (int id : {int(kLineWidthButton), int(kLineStyleButton), int(kArrowButton)}) m_bar->SetToolDropDown(id, true);
    m_bar->AddSeparator();
    m_bar->AddTool(kTextSettings, U("设置文本"), MakeShellIcon(ShellIcon::TextSettings), U("设置文本"));
    m_bar->AddTool(kLineSettings, U("设置线条"), MakeShellIcon(ShellIcon::LineSettings), U("设置线条"));
    m_bar->AddTool(kFillSettings, U("填充设置"), MakeShellIcon(ShellIcon::FillSettings), U("填充设置"));

    m_bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, [this](wxAuiToolBarEvent& event) {
        const int id = event.GetId();
        if (id == kLineWidthButton || id == kLineStyleButton || id == kArrowButton) {
            OpenGallery(id);
            return;
        }
        // Only the arrow part of a colour button opens the popup. A click on the picture is
        // skipped, so the toolbar goes on to send the button's own command, which applies the
        // colour already shown.
        if (event.IsDropDownClicked() && (id == kTextColor || id == kLineColor || id == kFillColor)) {
            OpenColorPopup(Number(id));
            return;
        }
        event.Skip();
    });
    // A gallery button has no command: a click anywhere on it opens its gallery.
    m_bar->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OpenGallery(event.GetId()); }, kLineWidthButton,
                kArrowButton);
}

wxBitmap CFormatBar::ArrangeIcon(int number) {
    return DrawnIcon([number](Graphics& g) { PaintArrangeIcon(g, 0, 0, 16, number, true); });
}

void CFormatBar::PopulateAdjustBar(wxAuiToolBar* bar, wxWindow* frame) {
    bar->AddSeparator();
    bar->AddTool(kAlignPalette, U("排列"), DrawnIcon([](Graphics& g) { PaintArrangeIcon(g, 0, 0, 16, 33006, true); }),
                 U("排列"));
    bar->AddTool(kSpacingPalette, U("分布"), DrawnIcon([](Graphics& g) { PaintArrangeIcon(g, 0, 0, 16, 33054, true); }),
                 U("分布"));
    bar->SetToolDropDown(kAlignPalette, true);
    bar->SetToolDropDown(kSpacingPalette, true);
    // The handlers capture plain pointers, so the frame must live as long as the toolbar can send
    // events.
    bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, [bar, frame](wxAuiToolBarEvent& event) {
        if (event.GetId() == kAlignPalette || event.GetId() == kSpacingPalette) OpenPalette(bar, frame, event.GetId());
        else event.Skip();
    });
    bar->Bind(wxEVT_MENU, [bar, frame](wxCommandEvent& event) { OpenPalette(bar, frame, event.GetId()); },
              kAlignPalette, kSpacingPalette);
}

// --- the drop-downs -------------------------------------------------------------------------------------------

namespace {

wxRect ScreenRectOfTool(wxAuiToolBar* bar, int id) {
    // The tool's rectangle is relative to the toolbar, while the popup is placed on the screen.
    // Only the corner needs converting, as the size stays the same.
    const wxRect r = bar->GetToolRect(id);
    return wxRect(bar->ClientToScreen(r.GetTopLeft()), r.GetSize());
}

}  // namespace

CDropDownPopup* CFormatBar::OpenPalette(wxAuiToolBar* bar, wxWindow* frame, int buttonId) {
    std::vector<int> commands;
    if (buttonId == kAlignPalette) commands.assign(std::begin(kAlignCommands), std::end(kAlignCommands));
    else if (buttonId == kSpacingPalette) commands.assign(std::begin(kSpacingCommands), std::end(kSpacingCommands));
    else return nullptr;
    // Two rows.
    const int columns = int(commands.size() + 1) / 2, cell = 26;
    std::vector<CDropDownPopup::Cell> cells;
    for (size_t i = 0; i < commands.size(); ++i) {
        const int number = commands[i];
        bool enabled = true, checked = false;
        QueryCommand(frame, number, enabled, checked);
        // Six align commands give 3 columns and eight spacing commands give 4. With 3 columns,
        // command i = 4 falls in column 1 of row 1, at x = 28 and y = 28. The 2 is the margin
        // around the cells.
        const int x = 2 + int(i % size_t(columns)) * cell, y = 2 + int(i / size_t(columns)) * cell;
        CDropDownPopup::Cell c;
        c.rect = CRect(x, y, x + cell, y + cell);
        c.enabled = enabled;
        // Number and state are captured by value, as the popup paints after this function has
        // returned.
        c.paint = [number, enabled](Graphics& g, const CRect& r, bool highlight) {
            if (highlight) {
                Gdiplus::SolidBrush b(Color(0xFFC1D2EE));
                g.FillRectangle(&b, float(r.left), float(r.top), float(r.Width()), float(r.Height()));
            }
            // An inset of 5 centres the 16-pixel picture in the 26-pixel cell.
            PaintArrangeIcon(g, float(r.left + 5), float(r.top + 5), 16, number, enabled);
        };
        c.action = [frame, number] { SendTo(frame, number); };
        cells.push_back(std::move(c));
    }
    auto* popup = new CDropDownPopup(bar, std::move(cells), wxSize(4 + columns * cell, 4 + 2 * cell));
    popup->ShowUnder(ScreenRectOfTool(bar, buttonId));
    return popup;
}

CDropDownPopup* CFormatBar::OpenGallery(int buttonId) {
    GalleryMenu menu;
    switch (buttonId) {
    case kLineWidthButton: menu = LineWidthMenu(); break;
    case kLineStyleButton: menu = LineStyleMenu(); break;
    case kArrowButton: menu = ArrowMenu(); break;
    default: return nullptr;
    }
    const int textHeight = DialogPaint::TextHeight("0");
    const int width = 130;
    std::vector<CDropDownPopup::Cell> cells;
    int y = 2;
    // Each item is a copy: the check mark is written into it just below, and the paint function
    // then keeps its own copy beyond the life of the menu.
    for (GalleryItem item : menu.items) {
        bool enabled = true;
        QueryCommand(m_frame, item.command, enabled, item.checked);
        // Items may differ in height, so y adds up the real heights instead of multiplying a fixed
        // one.
        const int h = GalleryItemSize(item, textHeight).cy;
        CDropDownPopup::Cell c;
        c.rect = CRect(2, y, 2 + width, y + h);
        c.paint = [item](Graphics& g, const CRect& r, bool highlight) { DrawGalleryItem(g, r, item, highlight); };
        c.action = [this, command = item.command] { SendCommand(command); };
        cells.push_back(std::move(c));
        y += h;
    }
    // The last row is not a gallery item. It shows the menu's closing text and sends its separate
    // command.
    CDropDownPopup::Cell more;
    more.rect = CRect(2, y, 2 + width, y + textHeight + 8);
    more.paint = [text = menu.moreText](Graphics& g, const CRect& r, bool highlight) {
        Gdiplus::SolidBrush b(Color(highlight ? 0xFFC1D2EE : 0xFFF0F0F0));
        g.FillRectangle(&b, float(r.left), float(r.top), float(r.Width()), float(r.Height()));
        DialogPaint::WriteText(g, r.left + 6, r.top + 4, text);
    };
    more.action = [this, command = menu.moreCommand] { SendCommand(command); };
    cells.push_back(std::move(more));
    // The popup's height has to be read from the last cell before the vector is moved into the
    // popup, which leaves it without usable contents.
    y = cells.back().rect.bottom + 2;
    auto* popup = new CDropDownPopup(m_bar, std::move(cells), wxSize(width + 4, y));
    popup->ShowUnder(ScreenRectOfTool(m_bar, buttonId));
    return popup;
}

std::vector<COLORREF> CFormatBar::DocumentColors(int command) const {
    std::vector<COLORREF> colors;
    CDrawView* view = m_activeView ? m_activeView() : nullptr;
    CCanvas* layer = view ? view->GetCurrentLayer() : nullptr;
    // Without a drawing the list is empty, and the choices are then offered without document
    // colours.
    if (!layer) return colors;
    for (CDrawObj* obj : layer->m_lstMembers) {
        // The mask drops the top byte of the fill value, so that two fills with the same red,
        // green and blue count as one colour.
        const COLORREF c = command == FormatCommands::kTextColor ? ColorRefOf(obj->m_text->m_Brush.GetFillColor())
                           : command == FormatCommands::kLineColor ? ColorRefOf(obj->m_line->GetLineColor())
                                                                   : obj->GetFillColorRef() & 0xFFFFFF;
        // A linear search keeps the colours in the order in which the figures first use them. With
        // 16 colours at most it stays cheap.
        if (std::find(colors.begin(), colors.end(), c) == colors.end()) colors.push_back(c);
        if (colors.size() >= 16) break;
    }
    return colors;
}

std::shared_ptr<CColorPopupModel> CFormatBar::ColorChoices(int command) const {
    // The model is shared because it outlives this call: the popup's cells and paint function hold
    // it, and so does m_menuChoices.
    return std::make_shared<CColorPopupModel>(command == FormatCommands::kFillColor ? "模板颜色" : "Document's Colors",
                                              DocumentColors(command));
}

std::vector<int> CFormatBar::ChoiceHits(const CColorPopupModel& choices) {
    std::vector<int> hits = {CColorPopupModel::kAutomatic};
    // The hit of a named colour is simply its index in the table.
    for (int i = 0; i < kNamedColorCount; ++i) hits.push_back(i);
    hits.push_back(CColorPopupModel::kOther);
    // The model is not asked how many document colours it has. The first empty cell rectangle
    // marks the end.
    for (int j = 0; !choices.CellRect(CColorPopupModel::kDocumentFirst + j).IsRectEmpty(); ++j)
        hits.push_back(CColorPopupModel::kDocumentFirst + j);
    return hits;
}

namespace {

// While this is empty, ChooseColor shows the real colour dialog.
std::function<bool(COLORREF&)> s_otherColorForTest;

// The colour commands in the order of their blocks of menu ids.
constexpr int kColorCommands[] = {FormatCommands::kTextColor, FormatCommands::kLineColor, FormatCommands::kFillColor};
// Ids set aside for one colour's menu. With 40 named colours a full menu needs 1 + 40 + 1 + 16 =
// 58, which fits.
constexpr int kColorMenuBlock = 64;

// A menu entry's picture of a colour: the colour in a grey frame.
wxBitmap Swatch(COLORREF color) {
    wxImage image(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Pixels 1 and 14 form the frame and 2 to 13 the colour. The frame test also colours
            // the ends of these lines in the outermost ring, which the alpha pass below makes
            // transparent.
            const bool frame = x == 1 || y == 1 || x == 14 || y == 14;
            const bool inside = x > 1 && y > 1 && x < 14 && y < 14;
            // The red of a COLORREF is in its lowest byte, so 0x0000FF is pure red.
            if (frame) image.SetRGB(x, y, 128, 128, 128);
            else if (inside) image.SetRGB(x, y, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        }
    image.InitAlpha();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) image.SetAlpha(x, y, x >= 1 && y >= 1 && x <= 14 && y <= 14 ? 255 : 0);
    return wxBitmap(image);
}

}  // namespace

void CFormatBar::SetOtherColorForTest(std::function<bool(COLORREF&)> ask) { s_otherColorForTest = std::move(ask); }

bool CFormatBar::ChooseColor(int command, const CColorPopupModel& choices, int hit) {
    if (!m_colors.count(command)) return false;
    COLORREF color = 0;
    if (hit == CColorPopupModel::kOther) {
        // The dialog opens on the button's present colour. If it is cancelled, nothing is stored
        // or sent.
        color = m_colors[command];
        if (s_otherColorForTest) {
            if (!s_otherColorForTest(color)) return false;
        } else {
            wxColourData data;
            data.SetColour(wxColour(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
            wxColourDialog dialog(m_frame, &data);
            if (dialog.ShowModal() != wxID_OK) return false;
            const wxColour c = dialog.GetColourData().GetColour();
            color = MakeColorRef(c.Red(), c.Green(), c.Blue());
        }
    } else if (!choices.ColorOf(hit, color)) {
        return false;
    }
    // The colour is stored before the command is sent, because a handler asks for it through
    // GetColorByCommand. In the opposite order it would be given the previous colour.
    SetColor(command, color);
    SendCommand(command);
    return true;
}

wxMenu* CFormatBar::MakeColorMenu(int command) {
    auto* menu = new wxMenu;
    FillColorMenu(*menu, command);
    return menu;
}

void CFormatBar::FillColorMenu(wxMenu& out, int command) {
    // An unknown command gives block 3, and the menu is then left as it was, not emptied.
    const int block = int(std::find(std::begin(kColorCommands), std::end(kColorCommands), command) - std::begin(kColorCommands));
    if (block >= int(std::size(kColorCommands))) return;
    while (out.GetMenuItemCount() > 0) out.Destroy(out.FindItemByPosition(0));
    wxMenu* menu = &out;
    const std::shared_ptr<CColorPopupModel> choices = ColorChoices(command);
    m_menuChoices[command] = choices;  // what a choice of this menu means
    const std::vector<int> hits = ChoiceHits(*choices);
    // The limit keeps a long list from running into the ids of the next colour's block.
    for (size_t k = 0; k < hits.size() && int(k) < kColorMenuBlock; ++k) {
        // The id holds the colour and the position in the list. The fill colour is block 2, so its
        // entry at k = 41 gets 12800 + 128 + 41 = 12969.
        const int hit = hits[k], id = kColorMenuFirst + block * kColorMenuBlock + int(k);
        COLORREF color = 0;
        // Only an entry for which the model gives a colour gets a swatch.
        const bool colored = choices->ColorOf(hit, color);
        wxString text;
        if (hit == CColorPopupModel::kAutomatic) {
            text = U("默认");
        } else if (hit == CColorPopupModel::kOther) {
            menu->AppendSeparator();
            text = U("更多颜色...");
        } else if (hit < kNamedColorCount) {
            text = U(NamedColorName(hit));
        } else {
            if (hit == CColorPopupModel::kDocumentFirst) {
                menu->AppendSeparator();
                // The title is a disabled entry with an automatic id, so it takes none of the
                // block and does not shift the positions that ChooseFromMenu works out.
                menu->Append(wxID_ANY, U(choices->DocumentTitle().c_str()))->Enable(false);
            }
            text = wxString::Format("#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        }
        auto* item = new wxMenuItem(menu, id, text);
        if (colored) item->SetBitmap(Swatch(color));
        menu->Append(item);
        if (hit == CColorPopupModel::kAutomatic) menu->AppendSeparator();
    }
}

bool CFormatBar::ChooseFromMenu(int id) {
    // The range check also guards the array access below: within it the division gives only 0, 1
    // or 2.
    if (id < kColorMenuFirst || id > kColorMenuLast) return false;
    // This reverses the numbering of FillColorMenu: 12969 - 12800 = 169, which is block 2, the
    // fill colour, and position 41.
    const int command = kColorCommands[(id - kColorMenuFirst) / kColorMenuBlock];
    const size_t k = size_t((id - kColorMenuFirst) % kColorMenuBlock);
    // The position is looked up in the choices the menu was filled with, not in a fresh list. The
    // document's colours may have changed since, and the entry would then mean another colour.
    // Nothing is found if this colour's menu was never filled.
    auto it = m_menuChoices.find(command);
    if (it == m_menuChoices.end()) return false;
    // The local copy keeps the choices alive while ChooseColor runs, even if the menu is filled
    // again during the command and the map entry is replaced.
    const std::shared_ptr<CColorPopupModel> choices = it->second;
    const std::vector<int> hits = ChoiceHits(*choices);
    return k < hits.size() && ChooseColor(command, *choices, hits[k]);
}

CDropDownPopup* CFormatBar::OpenColorPopup(int command) {
    if (!m_colors.count(command)) return nullptr;
    const std::shared_ptr<CColorPopupModel> model = ColorChoices(command);
    const std::vector<int> hits = ChoiceHits(*model);
    std::vector<CDropDownPopup::Cell> cells;
    for (int hit : hits) {
        CDropDownPopup::Cell c;
        // The rectangles come from the model, so the clickable areas match what it paints. Cells
        // are added in the order of hits, which lets the paint function below use a cell's index
        // as an index into hits.
        c.rect = hit == CColorPopupModel::kAutomatic ? model->AutomaticRect()
                 : hit == CColorPopupModel::kOther   ? model->OtherRect()
                                                     : model->CellRect(hit);
        c.action = [this, model, hit, command] { ChooseColor(command, *model, hit); };
        cells.push_back(std::move(c));
    }
    const COLORREF current = m_colors[command];
    // The model paints the popup as a whole, so the cells have no paint function of their own. A
    // hot index outside the list, such as -1, highlights nothing.
    auto paintAll = [model, hits, current](Graphics& g, int hot) {
        model->Paint(g, hot >= 0 && hot < int(hits.size()) ? hits[size_t(hot)] : CColorPopupModel::kNothing, current);
    };
    const CSize size = model->Size();
    auto* popup = new CDropDownPopup(m_bar, std::move(cells), wxSize(size.cx, size.cy), paintAll);
    popup->ShowUnder(ScreenRectOfTool(m_bar, ViewCmd::Cmd(command)));
    return popup;
}

void CFormatBar::SendCommand(int number) { SendTo(m_frame, number); }

// --- the controls as the view reads them ----------------------------------------------------------------

bool CFormatBar::GetFontDesc(FormatCommands::FontDesc& font) {
    const std::string face = m_fontCombo->GetValue().utf8_string();
    if (face.empty()) return false;
    font.face = face;
    font.charSet = 1;
    font.pitchAndFamily = 0;
    return true;
}

bool CFormatBar::GetFontSizeTwips(int& twips) {
    twips = TwipsOfText(m_sizeCombo->GetValue().utf8_string());
    // The result is handed on even when it is -2, but only sizes from 1 to 1638 points are
    // remembered, so GetFontSizeTwipsLast still gives the last usable size after a wrong entry.
    if (twips >= 20 && twips <= 32760) m_lastTwips = twips;
    return true;
}

void CFormatBar::RebuildFontSizes(const std::string&, int twips) {
    // Every face offers the same sizes: the faces the editor lists are scalable.
    m_sizeCombo->Clear();
    for (int s : StandardSizes()) m_sizeCombo->Append(wxString::Format("%d", s));
    // A size outside the range refills the list only: no text is set and the remembered size
    // stays.
    if (twips >= 20 && twips <= 32760) {
        m_lastTwips = twips;
        // ChangeValue, unlike SetValue, sends no text event, so this does not look like typing by
        // the user. 240 twips give "12", and 210 leave a remainder and give "10.5".
        m_sizeCombo->ChangeValue(twips % 20 ? wxString::Format("%.1f", twips / 20.0) : wxString::Format("%d", twips / 20));
    }
}

bool CFormatBar::GetColorByCommand(int command, COLORREF& color) {
    // A lookup with [] would add an entry for an unknown command and so make it count as a colour
    // from then on.
    auto it = m_colors.find(command);
    if (it == m_colors.end()) return false;
    color = it->second;
    return true;
}

void CFormatBar::SetColor(int command, COLORREF color) {
    if (!m_colors.count(command)) return;
    m_colors[command] = color;
    UpdateColorIcon(command);
}

void CFormatBar::UpdateColorIcon(int command) {
    const ShellIcon icon = command == FormatCommands::kTextColor   ? ShellIcon::TextColor
                           : command == FormatCommands::kLineColor ? ShellIcon::LineColor
                                                                   : ShellIcon::FillColor;
    // The picture starts from the plain icon each time, so nothing of an earlier colour remains in
    // it.
    wxImage image = MakeShellIcon(icon).ConvertToImage();
    // SetAlpha below needs an alpha channel to write to.
    if (!image.HasAlpha()) image.InitAlpha();
    const COLORREF c = m_colors[command];
    // The chosen colour as a strip along the bottom of the picture.
    for (int y = 13; y < 16; ++y)
        for (int x = 1; x < 15; ++x) {
            image.SetRGB(x, y, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            // The icon may be transparent here, and the strip would then not show.
            image.SetAlpha(x, y, 255);
        }
    m_bar->SetToolBitmap(ViewCmd::Cmd(command), wxBitmap(image));
    // Setting a tool's bitmap does not repaint the bar, so it is asked for here, without erasing
    // the background first.
    m_bar->Refresh(false);
}

void CFormatBar::SyncWithSelection() {
    CDrawView* view = m_activeView ? m_activeView() : nullptr;
    if (!view || !view->GetWindow() || !view->HasFocus()) return;
    CCanvas* layer = view->GetCurrentLayer();
    // With nothing selected the combos keep what they show.
    if (!layer || layer->m_lstSelection.empty()) return;
    const CDrawObj* first = layer->m_lstSelection.front();
    const wxString face = wxString::FromUTF8(first->GetFontName());
    wxWindow* focus = wxWindow::FindFocus();
    // The focus is often in a combo's inner text field and not in the combo itself, so child
    // windows count too. A combo in use is left alone, or the text would change under the user's
    // typing.
    auto hasFocus = [focus](wxWindow* w) { return focus && (focus == w || w->IsDescendant(focus)); };
    // This runs at every update event, so the value is written only when it differs, which avoids
    // needless repainting and a lost cursor position.
    if (!hasFocus(m_fontCombo) && m_fontCombo->GetValue() != face) m_fontCombo->ChangeValue(face);
    if (!hasFocus(m_sizeCombo)) {
        // Refilling also writes the last remembered size into the field, so the figure's own size
        // is compared and set after it.
        if (!face.empty() && m_sizeCombo->GetCount() == 0) RebuildFontSizes(face.utf8_string(), m_lastTwips);
        const wxString size = wxString::Format("%d", first->m_text->GetTextFontSize());
        if (m_sizeCombo->GetValue() != size) m_sizeCombo->ChangeValue(size);
    }
}
