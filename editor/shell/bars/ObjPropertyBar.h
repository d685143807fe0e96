#pragma once
// The object property bar ("图元属性"): a panel with a two-button toolbar ("分类显示", "列表显示") over a
// property grid that shows the named properties of one figure. The rows come from the property set
// (`Stencil`) that the figure's ObjectKind selects; every edit is handed on, typed, to the edit sink
// (the active view's SetObjectProperty, one undo step "属性调整").
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/panel.h>

#include "editor/model/PropertyValue.h"
#include "editor/shell/bars/PropertyStencil.h"

class CDrawObj;
class wxPGProperty;
class wxPropertyGridEvent;
class wxPropertyGridManager;
class wxToolBar;

class CObjPropertyBar : public wxPanel {
public:
    // Where an edit goes: the property name and its typed value (int for yes/no, whole numbers and
    // colour references 0x00BBGGRR; float; text for texts, options and file names). False when there
    // is no view to take it.
    using EditSink = std::function<bool(const std::string& name, const PropertyValue& value)>;

    enum : int { kCategorized = 32898, kAlphabetic = 32899 };  // the two toolbar buttons

    // Loads every description of 'stencilFolder' once; files that cannot be read are skipped and
    // reported through wxLogWarning.
    CObjPropertyBar(wxWindow* parent, const std::string& stencilFolder, EditSink sink = {});
    ~CObjPropertyBar() override;

    // Shows the figure's properties (null: shows nothing). Without any loaded set nothing changes.
    // Until a figure has been shown the grid holds the category "调整 选择图形的属性", which no
    // null takes away.
    void SetObject(CDrawObj* obj);
    CDrawObj* GetObject() const { return m_pCurObject; }
    const Stencil* GetCurrentStencil() const { return m_pCurStencil; }
    const StencilList& GetStencils() const { return m_listStencil; }
    const std::vector<std::string>& GetLoadMessages() const { return m_loadMessages; }
    void SetEditSink(EditSink sink) { m_sink = std::move(sink); }

    wxPropertyGridManager* GetGrid() const { return m_wndPropList; }
    wxToolBar* GetToolBar() const { return m_wndToolBar; }
    // The grid item of the row with this property name (the first), or null.
    wxPGProperty* FindRow(const std::string& name) const;
    bool IsAlphabeticMode() const { return m_bAlphabetic; }
    void SetAlphabeticMode(bool alphabetic);

    // The options of a choice row by its name; empty for names without a list.
    static const std::vector<std::string>& OptionsOf(const std::string& name);
    // The option a choice row shows for a stored index.
    static std::string OptionText(const std::string& name, int index);

private:
    void BuildGrid();
    wxPGProperty* MakeItem(const StencilPropertyRecord& rec, const std::string& id);
    void OnPropertyChanged(wxPropertyGridEvent& event);

    wxToolBar* m_wndToolBar = nullptr;
    wxPropertyGridManager* m_wndPropList = nullptr;
    Stencil* m_pCurStencil = nullptr;
    StencilList m_listStencil;
    CDrawObj* m_pCurObject = nullptr;
    EditSink m_sink;
    bool m_bAlphabetic = false;
    std::map<wxString, std::string> m_rowNames;  // grid item name -> property name
    std::vector<std::string> m_loadMessages;
};
