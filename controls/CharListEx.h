#pragma once
// CCharListEx: the character grid. The characters with codes 32 to 255 of one font, one cell per
// list item (cell i shows code i + 32; only items 0 to 223 are cells), drawn through the Gdiplus
// layer. Pointing at a cell highlights it, clicking selects it, double-clicking selects it too; the
// parent hears of each through WM_CHARLISTEX_* events whose GetInt() is the cell index.
//
// CharGridLogic keeps the geometry, the hit test and the hover and selection rules without a
// window; CCharListEx routes the mouse through it and paints with its custom-draw hooks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/window.h>

#include "controls/CharCodeMap.h"
#include "platform/Gdiplus.h"
#include "platform/PlainText.h"

// Private messages to the parent; GetInt() (wParam) is the cell, GetExtraLong() the message number.
enum : int { CHARLISTEX_MSG_CLICKED = 1024 + 600, CHARLISTEX_MSG_HOVER = 1024 + 601, CHARLISTEX_MSG_DBLCLICKED = 1024 + 602 };
wxDECLARE_EXPORTED_EVENT(, WM_CHARLISTEX_CLICKED, wxCommandEvent);
wxDECLARE_EXPORTED_EVENT(, WM_CHARLISTEX_HOVER, wxCommandEvent);
wxDECLARE_EXPORTED_EVENT(, WM_CHARLISTEX_DBLCLICKED, wxCommandEvent);

class CharGridLogic {
public:
    static constexpr int kCellCount = 224;  // codes 32 to 255
    static constexpr int kFirstCode = 32;

    // Item pitch: the label rectangle of an item is itemWidth wide and labelHeight high; a cell is
    // that rectangle moved 2 pixels right at its left edge and 3 label heights + 1 high.
    int itemWidth = 44;
    int labelHeight = 13;

    int RowHeight() const { return 3 * labelHeight + 1; }
    int Columns() const { return m_clientWidth >= itemWidth ? m_clientWidth / itemWidth : 1; }
    void SetClientWidth(int width) { m_clientWidth = width; }
    void SetItemCount(int count) { m_itemCount = count; }
    int GetItemCount() const { return m_itemCount; }
    int ContentHeight() const { return (m_itemCount + Columns() - 1) / Columns() * RowHeight(); }
    void SetScrollY(int y) { m_scrollY = y; }
    int ScrollY() const { return m_scrollY; }

    // The rectangle of item i in client coordinates.
    wxRect CellRect(int item) const;
    // The first cell (0 to 223) whose rectangle holds the point; -1 for none.
    int HitTest(const wxPoint& point) const;

    int Hover() const { return m_hover; }
    int Selected() const { return m_selected; }
    void ClearSelection() { m_selected = -1; }

    // Each answers the cells to repaint (empty when nothing changed, so nothing is sent).
    // The mouse moved: a cell other than the hover cell becomes the hover cell.
    std::vector<int> MoveTo(const wxPoint& point);
    // A click or a double click: a hit cell becomes the selected cell.
    std::vector<int> Click(const wxPoint& point);

private:
    int m_clientWidth = 0;
    int m_itemCount = 0;
    int m_scrollY = 0;
    int m_hover = -1;
    int m_selected = -1;
};

class CCharListEx : public wxWindow {
public:
    static constexpr Gdiplus::ARGB kSelectedFill = 0xC8FF0000;
    static constexpr Gdiplus::ARGB kHoverFill = 0xC800FFFF;
    static constexpr Gdiplus::ARGB kCharColor = 0xC8000000;
    static constexpr float kFontPoints = 25;

    CCharListEx();
    ~CCharListEx() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxVSCROLL | wxBORDER_SUNKEN);

    // Items (the insert-symbol dialog inserts 226 with the texts "0" to "225").
    int InsertItem(int index, const std::string& text);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_texts.size()); }

    // A new face: the selection is dropped, the hover cell kept; the same face changes nothing.
    void SetFontName(const std::wstring& name);
    const std::wstring& GetFontName() const { return m_fontName; }
    const CharCodeMap& GetCharMap() const { return *m_charMap; }
    int GetHatchItem() const { return m_logic.Selected(); }

    const CharGridLogic& Logic() const { return m_logic; }

    // Paints the visible cells (what the window shows) as a list control paints its items: each
    // stage of the custom drawing is a notification to OnNMCustomdraw, whose answer says which
    // notifications follow and whether the default drawing of the item is skipped.
    void Paint(Gdiplus::Graphics& g);

    // ---- custom drawing ----
    // Drawing stages and the answers of OnNMCustomdraw (the list control's values).
    enum : int {
        kPrePaint = 0x1,
        kPostPaint = 0x2,
        kItem = 0x10000,
        kSubItem = 0x20000,
        kItemPrePaint = kItem | kPrePaint,
        kItemPostPaint = kItem | kPostPaint,
        kSubItemPrePaint = kSubItem | kItemPrePaint,
        kSubItemPostPaint = kSubItem | kItemPostPaint,
    };
    enum : int { kDoDefault = 0x0, kSkipDefault = 0x4, kNotifyPostPaint = 0x10, kNotifyItemDraw = 0x20, kNotifySubItemDraw = 0x20 };
    // Item states handed to the hooks.
    enum : unsigned { kStateSelected = 0x1, kStateHot = 0x40 };
    // What a paint draws with: the target and the font selected for the default drawing of items,
    // which a hook's font replaces until the item's post-paint stage selects the old one back.
    struct DrawContext {
        Gdiplus::Graphics& g;
        const PlainText::FontSpec* font;
    };
    // One notification. The colours are those of the default drawing of the item (none: the
    // control's own, black text on the window's background).
    struct CustomDraw {
        int stage = kPrePaint;
        DrawContext* dc = nullptr;
        wxRect rect;
        int item = -1;
        int subItem = 0;
        unsigned state = 0;
        uintptr_t data = 0;
        std::optional<Gdiplus::Color> textColor;
        std::optional<Gdiplus::Color> backColor;
    };
    // Hands one stage to the hooks below; answers the flags that steer the painting.
    int OnNMCustomdraw(CustomDraw& cd);

    // ---- custom-draw hooks: whether to take over each stage, fonts and colours ----
    // A font a hook hands out must live until the item's post-paint stage.
    virtual bool IsDraw() { return false; }
    virtual bool OnDraw(DrawContext& dc, const wxRect& rect) { return false; }
    virtual bool IsNotifyItemDraw() { return true; }
    virtual bool IsNotifyPostPaint() { return false; }
    virtual bool IsPostDraw() { return false; }
    virtual bool OnPostDraw(DrawContext& dc, const wxRect& rect) { return false; }
    virtual const PlainText::FontSpec* FontForItem(int item, unsigned state, uintptr_t data) { return nullptr; }
    virtual std::optional<Gdiplus::Color> TextColorForItem(int item, unsigned state, uintptr_t data) { return {}; }
    virtual std::optional<Gdiplus::Color> BkColorForItem(int item, unsigned state, uintptr_t data) { return {}; }
    virtual bool IsItemDraw(int item, unsigned state, uintptr_t data) { return true; }
    // Draws cell 'item' (nothing beyond the cells); true skips the default drawing of the item.
    virtual bool OnItemDraw(DrawContext& dc, int item, unsigned state, uintptr_t data);
    virtual bool IsNotifySubItemDraw(int item, unsigned state, uintptr_t data) { return false; }
    virtual bool IsNotifyItemPostPaint(int item, unsigned state, uintptr_t data) { return false; }
    virtual bool IsItemPostDraw(int item, unsigned state, uintptr_t data) { return false; }
    virtual bool OnItemPostDraw(DrawContext& dc, int item, unsigned state, uintptr_t data) { return false; }
    virtual const PlainText::FontSpec* FontForSubItem(int item, int subItem, unsigned state, uintptr_t data) { return nullptr; }
    virtual std::optional<Gdiplus::Color> TextColorForSubItem(int item, int subItem, unsigned state, uintptr_t data) { return {}; }
    virtual std::optional<Gdiplus::Color> BkColorForSubItem(int item, int subItem, unsigned state, uintptr_t data) { return {}; }
    virtual bool IsSubItemDraw(int item, int subItem, unsigned state, uintptr_t data) { return false; }
    virtual bool OnSubItemDraw(DrawContext& dc, int item, int subItem, unsigned state, uintptr_t data) { return false; }
    virtual bool IsNotifySubItemPostPaint(int item, int subItem, unsigned state, uintptr_t data) { return false; }
    virtual bool IsSubItemPostDraw(int item, int subItem, unsigned state, uintptr_t data) { return false; }
    virtual bool OnSubItemPostDraw(DrawContext& dc, int item, int subItem, unsigned state, uintptr_t data) { return false; }

    // The font of the items' default drawing.
    static const PlainText::FontSpec& DefaultItemFont();

private:
    // The list control's own drawing of an item: its text in the selected font and the colours of
    // the notification.
    void DrawItemDefault(const CustomDraw& cd);
    void Send(const wxEventType& type, int message, int cell);
    void RefreshCells(const std::vector<int>& cells);
    void UpdateScrollBar();
    void OnPaint(wxPaintEvent&);
    void OnSize(wxSizeEvent&);
    void OnLeftDown(wxMouseEvent&);
    void OnLeftUp(wxMouseEvent&);
    void OnDoubleClick(wxMouseEvent&);
    void OnMotion(wxMouseEvent&);
    void OnCaptureLost(wxMouseCaptureLostEvent&);
    void OnScroll(wxScrollWinEvent&);

    CharGridLogic m_logic;
    std::vector<std::string> m_texts;
    std::wstring m_fontName = L"Webdings";
    std::unique_ptr<CharCodeMap> m_charMap;
    // The fonts selected before a hook's font, put back at the item's (sub-item's) post-paint stage.
    const PlainText::FontSpec* m_pOldItemFont = nullptr;
    const PlainText::FontSpec* m_pOldSubItemFont = nullptr;
};
