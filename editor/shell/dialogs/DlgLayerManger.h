#pragma once
// The layer manager "图层管理" (command "图层属性" of the drawing view): one row per layer of the view's
// drawing, bottom layer first, with its name (edited in place) and the check boxes "可见", "打印",
// "活动", "锁定" and "当前活动" (one row at most). "添加", "删除", "置顶" and "置低" change the drawing's
// layers at once, as does the transparency slider for the selected row's layer; names and check boxes
// reach the layers at "应用". None of these is an undo step; each marks the drawing modified.
//
// The drawing always keeps a current layer that is one of its layers, flagged current alone: the only
// layer cannot be deleted, deleting the current layer makes another one current, and "应用" clears the
// current flag of every layer but the current one.
#include <cstdint>
#include <memory>

#include <wx/dialog.h>

class CCanvas;
class CDrawDoc;
class CDrawView;
class CExtListCtrl;
class wxImageList;
class wxSlider;
class wxTextCtrl;

class CDlgLayerManger : public wxDialog {
public:
    // Control ids.
    enum : int {
        kAdd = 1019, kDelete = 1020, kApply = 1021, kSlider = 1022, kPercent = 1023, kList = 1024, kToTop = 1025,
        kToBottom = 1026,
    };
    // List columns: name, then the five flags.
    enum : int { kColName = 0, kColVisible, kColPrintable, kColActive, kColLocked, kColCurrent, kColumns };
    // Text colours of edited cells (colour references).
    static constexpr uint32_t kModifiedColor = 0x0000FF, kPlainColor = 0x000000;

    // The dialog over the view's window (or none, for a view without one).
    explicit CDlgLayerManger(CDrawView* view);
    ~CDlgLayerManger() override;

    void InitControls();
    // The rows anew from the drawing's layers.
    void FillLayerList();

    void OnAdd();
    void OnDelete();
    void OnApply();
    void OnToTop();
    void OnToBottom();
    // The percent text follows the slider; releasing it sets the selected row's layer's transparency.
    void OnSliderDraw();
    void OnSliderReleased();

    CExtListCtrl* GetList() const { return m_pList; }
    wxSlider* GetSlider() const { return m_pSlider; }
    wxString GetPercentText() const;

private:
    CDrawDoc* Doc() const;
    // After the layers changed: the view back to the select tool on the current layer, repainted.
    void AfterLayerChange(bool toolToo);
    // The rows' "当前活动" boxes as the layers' current flags stand.
    void ShowCurrentFlags();
    void AppendRow(CCanvas& layer);
    void MoveSelectedLayer(bool toTop);
    void OnEditEnd(wxCommandEvent& event);
    void OnComboSelection(wxCommandEvent& event);
    void OnCheckboxClicked(wxCommandEvent& event);

    CDrawView* m_pView;
    CExtListCtrl* m_pList = nullptr;
    wxSlider* m_pSlider = nullptr;
    wxTextCtrl* m_pPercent = nullptr;
    std::unique_ptr<wxImageList> m_images;  // the header's check boxes
};
