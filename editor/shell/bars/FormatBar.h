#pragma once
// The format toolbar ("属性设置") and the adjust toolbar's palettes.
//
// The format bar holds the font-name and font-size combos, the text, line and fill colour drop-downs
// (the 40 named colours, "默认", "更多颜色..." and the document's colours; in a menu, a submenu of the
// same choices stands in for a drop-down), the line-width, line-style
// and arrow galleries, and the attribute-sheet buttons. While the active drawing's window has the
// keyboard focus, the two combos show the font of the first selected figure. The bar answers the
// view's questions about its controls (FormatCommands::IFormatControls) while it exists.
//
// The adjust bar gets two palette drop-downs: "排列" (the align commands) and "分布" (the equal
// spacing commands), two rows each.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/clntdata.h>

#include "editor/view/FormatCommands.h"

class CColorPopupModel;
class CDrawView;
class CDropDownPopup;
class wxAuiToolBar;
class wxMenu;
class wxComboBox;
class wxOwnerDrawnComboBox;
class wxWindow;

class CFormatBar : public wxClientData, public FormatCommands::IFormatControls {
public:
    // Tool ids of the gallery buttons (they carry no command of their own).
    enum : int { kLineWidthButton = 12300, kLineStyleButton, kArrowButton, kAlignPalette, kSpacingPalette };

    // Fills the empty toolbar 'bar' and lives as long as it. Commands go to 'frame' (which hands them
    // to the active view); 'activeView' answers the active drawing view or null.
    static CFormatBar* Populate(wxAuiToolBar* bar, wxWindow* frame, std::function<CDrawView*()> activeView);
    // Appends the two palettes to the adjust toolbar.
    static void PopulateAdjustBar(wxAuiToolBar* bar, wxWindow* frame);
    ~CFormatBar() override;

    // --- IFormatControls ---------------------------------------------------------------------------
    bool GetFontDesc(FormatCommands::FontDesc& font) override;
    bool GetFontSizeTwips(int& twips) override;
    int GetFontSizeTwipsLast() override { return m_lastTwips; }
    void RebuildFontSizes(const std::string& face, int twips) override;
    bool GetColorByCommand(int command, COLORREF& color) override;

    // The combos follow the first selected figure of the active view while its window has the focus.
    void SyncWithSelection();
    wxOwnerDrawnComboBox* GetFontCombo() const { return m_fontCombo; }
    wxComboBox* GetSizeCombo() const { return m_sizeCombo; }
    void SetColor(int command, COLORREF color);

    // The drop-downs of the bar's buttons (opened under their buttons; tests use the returned popup).
    CDropDownPopup* OpenGallery(int buttonId);
    CDropDownPopup* OpenColorPopup(int command);
    static CDropDownPopup* OpenPalette(wxAuiToolBar* bar, wxWindow* frame, int buttonId);
    // --- the colour choices -------------------------------------------------------------------------
    // The choices of the text (32830), line (32834) or fill (32835) colour: "默认", the 40 named colours,
    // "更多颜色..." and the document's colours (for the fill: the template's) under their title. The
    // drop-down under the button and a menu (MakeColorMenu) offer these same choices, with one effect.
    std::shared_ptr<CColorPopupModel> ColorChoices(int command) const;
    // The choices' hits (CColorPopupModel) in the order they are offered: "默认", the named colours,
    // "更多颜色...", the document's colours.
    static std::vector<int> ChoiceHits(const CColorPopupModel& choices);
    // Choice 'hit' for 'command': the button shows the colour and the selection takes it ("更多颜色..."
    // asks for it first). False when nothing was chosen.
    bool ChooseColor(int command, const CColorPopupModel& choices, int hit);
    // The choices as a menu, each entry with its colour: in a menu a submenu stands in for the
    // drop-down button. Its entries' ids run from kColorMenuFirst; ChooseFromMenu takes them.
    enum : int { kColorMenuFirst = 12800, kColorMenuLast = kColorMenuFirst + 3 * 64 - 1 };
    wxMenu* MakeColorMenu(int command);
    // The menu's entries made anew (the document's colours as they are now).
    void FillColorMenu(wxMenu& menu, int command);
    bool ChooseFromMenu(int id);
    // Tests: answers what "更多颜色..." asks (false: cancelled) in place of the colour dialog.
    static void SetOtherColorForTest(std::function<bool(COLORREF&)> ask);

    // The toolbar picture of an align (33006 to 33011) or equal-spacing (33050 to 33057) command.
    static wxBitmap ArrangeIcon(int number);

    // Size text of twips and twips of a typed size ("10.5" -> 210); -2 for text that is no size.
    static int TwipsOfText(const std::string& text);
    // The sizes the size combo offers for a face.
    static const std::vector<int>& StandardSizes();

private:
    CFormatBar(wxAuiToolBar* bar, wxWindow* frame, std::function<CDrawView*()> activeView);
    void Build();
    void SendCommand(int number);
    void UpdateColorIcon(int command);
    std::vector<COLORREF> DocumentColors(int command) const;

    wxAuiToolBar* m_bar;
    wxWindow* m_frame;
    std::function<CDrawView*()> m_activeView;
    wxOwnerDrawnComboBox* m_fontCombo = nullptr;
    wxComboBox* m_sizeCombo = nullptr;
    int m_lastTwips = 240;
    std::map<int, COLORREF> m_colors;  // by command number
    std::map<int, std::shared_ptr<CColorPopupModel>> m_menuChoices;  // what the last menu offered, by command
};
