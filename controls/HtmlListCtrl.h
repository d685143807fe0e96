#pragma once
// CHtmlListCtrl: a vertically scrolling list of text blocks of variable height (plain wrapped text,
// a path shortened to fit, or the HTML subset of HtmlText), with optional check boxes and images.
// It reports to its parent through wxEVT_HTMLLISTCTRL events carrying an NM_HTMLLISTCTRL record.
//
// HtmlListLogic holds the items, the selection, the scroll position and the rules of the keys and
// the mouse without a window; CHtmlListCtrl measures, paints and routes input through it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

class wxDC;
class wxImageList;

// Text kinds of an item.
enum HtmlTextType : int { HTML_TEXT_HTML = 1, HTML_TEXT_NORMAL = 2, HTML_TEXT_FILEPATH = 3 };

// Extended styles.
enum : unsigned long { HTMLLIST_STYLE_CHECKBOX = 0x1, HTMLLIST_STYLE_GRIDLINES = 0x2, HTMLLIST_STYLE_IMAGES = 0x4 };

// Notification codes.
enum HtmlListNotification : int {
    HTMLLIST_SELECTIONCHANGED = 1,
    HTMLLIST_LBUTTONDOWN = 2,
    HTMLLIST_RBUTTONDOWN = 3,
    HTMLLIST_LBUTTONDBLCLICK = 4,
    HTMLLIST_ITEMCHECKED = 5,
};

struct HTMLLIST_ITEM {
    int itemId = -1;  // always the item's position in display order
    int height = 0;
    int textType = HTML_TEXT_NORMAL;
    std::string text;  // UTF-8
    intptr_t itemData = 0;
    wxRect itemRect;  // where the item was last placed, in client coordinates
    bool checked = false;
    bool fixedHeight = false;
    unsigned image = 0;
    std::string stringId;
};

struct NMHDR_HTML {
    wxWindow* hwndFrom = nullptr;
    int idFrom = 0;
    int code = 0;
};

struct NM_HTMLLISTCTRL {
    NMHDR_HTML hdr;
    int itemId = -1;
    std::string itemText;
    intptr_t itemData = 0;
    bool checked = false;
    std::string stringId;
};

// The notification event; GetInt() is the code as well.
class CHtmlListEvent : public wxCommandEvent {
public:
    CHtmlListEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    const NM_HTMLLISTCTRL& GetRecord() const { return m_record; }
    void SetRecord(const NM_HTMLLISTCTRL& record) {
        m_record = record;
        SetInt(record.hdr.code);
    }
    wxEvent* Clone() const override { return new CHtmlListEvent(*this); }

private:
    NM_HTMLLISTCTRL m_record;
};

wxDECLARE_EXPORTED_EVENT(, wxEVT_HTMLLISTCTRL, CHtmlListEvent);

class HtmlListLogic {
public:
    // Scroll steps in pixels.
    static constexpr int kScrollStep = 50;
    static constexpr int kWheelStep = 40;
    // The check box of an item: left + 3 to left + 18, 15 high, centred vertically.
    static wxRect CheckBoxRect(const wxRect& item) { return {item.x + 3, item.y + item.height / 2 - 8, 15, 15}; }

    using Notify = std::function<void(int code, const HTMLLIST_ITEM* item)>;
    using Measure = std::function<int(const HTMLLIST_ITEM& item)>;

    HtmlListLogic(Notify notify, Measure measure) : m_notify(std::move(notify)), m_measure(std::move(measure)) {}

    int InsertItem(const std::string& stringId, const std::string& text, unsigned image, int textType, int fixedHeight);
    bool DeleteItem(int id);
    void DeleteAllItems();
    // With 'recompute' the item loses its fixed height and every height is computed again.
    bool SetItemText(int id, const std::string& text, bool recompute);

    HTMLLIST_ITEM* Item(int id);
    const HTMLLIST_ITEM* Item(int id) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int GetSelectedItem() const { return m_selected; }
    int TotalHeight() const { return m_totalHeight; }

    // Ids renumbered in display order; heights that are not fixed computed again.
    void ReArrangeItems();
    void ReArrangeWholeLayout();

    // Client size and scrolling.
    void SetClientSize(int width, int height) {
        m_clientWidth = width;
        m_clientHeight = height;
    }
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }
    int ScrollPos() const { return m_scrollPos; }
    int ScrollLimit() const { return std::max(0, m_totalHeight - m_clientHeight); }
    void SetScrollPos(int pos) { m_scrollPos = std::clamp(pos, 0, ScrollLimit()); }
    // Line or page step (-1 up, +1 down); false when already at that bound.
    bool ScrollStep(int direction);
    void Wheel(int delta);
    // Scrolls the least distance that shows the item whole.
    void EnsureVisible(int id);

    // Places the items from the top of the client area moved up by the scroll position (what
    // painting does) and stores their rectangles.
    void PlaceItems();

    // Input: the extended style decides about check boxes.
    void SetExtendedStyle(unsigned long style) { m_style = style; }
    unsigned long GetExtendedStyle() const { return m_style; }
    void ButtonDown(const wxPoint& point, bool right);
    void DoubleClick() { m_notify(HTMLLIST_LBUTTONDBLCLICK, nullptr); }
    // Up, Down and Space; false for other keys.
    bool KeyDown(int key);

    void SendSelectionChangeNotification(int id);
    void SendCheckStateChangedNotification(int id);

private:
    Notify m_notify;
    Measure m_measure;
    std::vector<std::unique_ptr<HTMLLIST_ITEM>> m_items;
    int m_totalHeight = 0;
    int m_clientWidth = 0, m_clientHeight = 0;
    int m_scrollPos = 0;
    int m_selected = -1;
    unsigned long m_style = 0;
};

class CHtmlListCtrl : public wxWindow {
public:
    static constexpr uint32_t kSelectionColor = 0xFECA7F;  // colour reference

    CHtmlListCtrl();
    ~CHtmlListCtrl() override;

    bool Create(wxWindow* parent, const wxRect& rect, wxWindowID id, long style = wxVSCROLL | wxBORDER_SIMPLE | wxWANTS_CHARS);

    int InsertItem(const std::string& stringId, const std::string& text, unsigned image = 0,
                   int textType = HTML_TEXT_NORMAL, int fixedHeight = 0);
    bool DeleteItem(int id);
    void DeleteAllItems();
    void SetItemText(int id, const std::string& text, bool recompute = false);
    std::string GetItemText(int id) const;
    std::string GetItemStrID(int id) const;
    intptr_t GetItemData(int id) const;
    void SetItemData(int id, intptr_t data);
    bool GetItemCheck(int id) const;
    void SetItemCheck(int id, bool checked);
    unsigned GetImage(int id) const;
    void SetImage(int id, unsigned image);
    wxRect GetItemRect(int id) const;
    int GetItemCount() const { return m_logic.GetItemCount(); }
    int GetSelectedItem() const { return m_logic.GetSelectedItem(); }
    void SetImageList(wxImageList* images) { m_images = images; }
    wxImageList* GetImageList() const { return m_images; }
    void SetExtendedStyle(unsigned long style);
    unsigned long GetExtendedStyle() const { return m_logic.GetExtendedStyle(); }
    void EnsureVisible(int id);
    void SendSelectionChangeNotification(int id) { m_logic.SendSelectionChangeNotification(id); }
    void SendCheckStateChangedNotification(int id) { m_logic.SendCheckStateChangedNotification(id); }
    void ReArrangeItems() { m_logic.ReArrangeItems(); }
    void ReArrangeWholeLayout() { m_logic.ReArrangeWholeLayout(); }
    const HTMLLIST_ITEM* GetInternalData(int id) const { return m_logic.Item(id); }
    static bool IsRectVisible(const wxRect& a, const wxRect& b) { return b.GetBottom() >= a.y && a.GetBottom() >= b.y; }

    // Height of an item's text at a width (text kind outside 1 to 3: 0).
    virtual int CalculateItemHeight(const std::string& text, int textType, unsigned image, int width);
    // Paints one item; the window's paint and tests call it.
    virtual void DrawItem(wxDC& dc, const wxRect& rect, const HTMLLIST_ITEM& item, bool selected);
    // Paints the whole list into the DC (what the paint handler draws off-screen).
    void PaintAll(wxDC& dc);

    const HtmlListLogic& Logic() const { return m_logic; }
    HtmlListLogic& Logic() { return m_logic; }

private:
    void Notify(int code, const HTMLLIST_ITEM* item);
    void ResetScrollBar();
    int ImageAllowance(unsigned image) const;
    void OnPaint(wxPaintEvent&);
    void OnSize(wxSizeEvent&);
    void OnFocus(wxFocusEvent&);
    void OnMouseDown(wxMouseEvent&);
    void OnDoubleClick(wxMouseEvent&);
    void OnKeyDown(wxKeyEvent&);
    void OnScroll(wxScrollWinEvent&);
    void OnWheel(wxMouseEvent&);

    HtmlListLogic m_logic;
    wxFont m_font;
    wxImageList* m_images = nullptr;  // not owned
    bool m_hasFocus = false;
};
