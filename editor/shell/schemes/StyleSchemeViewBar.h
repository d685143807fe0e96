#pragma once
// The style-scheme panel "调整方案": a kind chooser over a list that shows one preview per scheme of
// the chosen kind. The list's context menu applies the selected scheme to the selection of the
// active drawing ("应用当前设置", one undo step), makes it the current layer's default
// ("设定为默认样式"), edits it, deletes it or adds a new one through the one-page attribute
// sheets, which hand their records back to the panel by their registered messages. The drawing
// view's "导出填充到方案" appends the selected figure's fill.
//
// The panel owns the five lists and their file: read when the panel is made, written in place of the
// file (beside it, then renamed) whenever the schemes change and once more when the panel goes.
#include <functional>
#include <string>

#include <wx/panel.h>
#include <wx/vlbox.h>

#include "editor/shell/schemes/StyleSchemes.h"
#include "editor/view/SheetCommands.h"
#include "platform/Gdiplus.h"

class CAttrMessageEvent;
class CAttrSheetBase;
class CDrawView;
class CStyleSchemeViewBar;
class wxChoice;

class CStyleSchemeListBox : public wxVListBox {
public:
    // Context-menu commands (numbers; ids are ViewCmd::Cmd of them).
    enum : int { kApply = 33064, kEdit = 33065, kSetDefault = 33066, kDelete = 33068, kAdd = 33070 };
    enum : int { kControlId = 1525 };

    CStyleSchemeListBox(CStyleSchemeViewBar* bar, wxWindowID id);

    int GetSelected() const { return m_nSelected; }
    int GetHot() const { return m_nHot; }
    bool IsEditing() const { return m_bEditing; }
    // Selection -1, no items.
    void ClearItems();
    // One more item at the end.
    void AddItem();

    // The commands and their enabling, as the menu runs them.
    void OnApplyScheme();
    void OnSetDefaultScheme();
    void OnEditScheme();
    void OnDeleteScheme();
    void OnAddScheme();
    bool CanApply() const;
    bool CanUseItem() const;  // set as default, edit, delete
    bool CanAdd() const;

    // The item under a client point, -1 for none.
    int ItemAt(const wxPoint& point) const;
    // The mouse as the list gets it (tests send the same through these).
    void OnButtonUp(const wxPoint& point);
    void OnMove(const wxPoint& point);
    void OnDoubleClick();

    // Paints item n into a picture of the item's size (white, frames, preview).
    void PaintItem(Gdiplus::Graphics& g, int width, int height, int n) const;

    // How a sheet runs (modally by default; tests press its buttons instead).
    std::function<int(CAttrSheetBase&)> m_runSheet;

private:
    wxCoord OnMeasureItem(size_t n) const override;
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC&, const wxRect&, size_t) const override {}
    void RefreshItemAt(int n);
    void SelectItem(int n);
    void OnKey(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void RunSheet(bool editing);

    CStyleSchemeViewBar* m_pBar;
    int m_nSelected = 0;
    int m_nHot = 0;
    bool m_bEditing = false;
};

class CStyleSchemeViewBar : public wxPanel, public StyleSchemeFile, public SheetCommands::IFillSchemeSink {
public:
    // The bar's number (its window takes a free id: wx ids stop below 32767).
    enum : int { kBarId = 33063, kKindComboId = 1524 };
    static constexpr const char* kPaneName = "StyleScheme";
    static constexpr const char* kTitle = "调整方案";
    static constexpr const char* kMenuPrompt = "显示隐藏配色方案\n配色方案";

    // Reads the scheme file at 'path' and fills the list with the first kind. 'showMessage' reports
    // a file that cannot be read or written (the document services' message when empty).
    CStyleSchemeViewBar(wxWindow* parent, const std::string& path = StyleSchemeFile::DefaultPath(),
                        std::function<void(const std::string&)> showMessage = {});
    ~CStyleSchemeViewBar() override;

    int m_nSchemeKind = -1;

    CStyleSchemeListBox* GetList() const { return m_pList; }
    wxChoice* GetKindCombo() const { return m_pKindCombo; }
    // The kind shown follows the chooser; another kind refills the list (selection -1).
    void OnKindChanged();
    void SelectKind(int kind);
    // One more item for an element appended to the shown kind's list from outside.
    void AddListItem();
    // The lists changed: the file is written now. A failure is reported once per run.
    void SchemesChanged();

    // The fill exported from a drawing (the view's "导出填充到方案").
    void AddBrush(const BrushStruct& brush) override;
    void AddTexture(const TextureStruct& texture) override;
    void AddCustom(const CustomStruct& custom) override;

    // The drawing the list's commands act on (the document manager's current view by default).
    std::function<CDrawView*()> m_activeView;
    // Shows a message to the user (through the message function the bar was given, if any).
    void Report(const std::string& text);

private:
    void AdjustLayout();
    void OnSchemeMessage(CAttrMessageEvent& event);
    template <class Record> void Append(std::vector<Record>& list, int kind, const Record& record);

    wxChoice* m_pKindCombo = nullptr;
    CStyleSchemeListBox* m_pList = nullptr;
    std::function<void(const std::string&)> m_showMessage;
    bool m_bSaveReported = false;
    bool m_bDirty = false;  // changed since the last successful write
};
