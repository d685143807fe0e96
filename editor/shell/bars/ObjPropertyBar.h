#pragma once
// The object property bar ("图元属性"): a panel with a two-button toolbar ("分类显示", "列表显示") over a
// property grid that shows the named properties of one figure. The rows come from the property set
// (`Stencil`) that the figure's ObjectKind selects; every edit is handed on, typed, to the edit sink
// (the active view's SetObjectProperty, one undo step "属性调整"). A number outside its row's own
// rule (PropertyRowRules) is refused with the message that names the rule; an edit the figure
// refuses is refused as the grid refuses a value it cannot read (letters in a number): the grid's
// message (one saying so when the value would carry the figure beyond the drawing's reach). Either
// way the row keeps the figure's value.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <wx/panel.h>

#include "editor/model/PropertyValue.h"
#include "editor/shell/bars/PropertyStencil.h"
#include "editor/view/ObjectPropertyEdit.h"
#include "platform/Guid.h"

class CDrawObj;
class wxPGProperty;
class wxPropertyGridEvent;
class wxPropertyGridManager;
class wxToolBar;

class CObjPropertyBar : public wxPanel {
public:
    // Where an edit goes: the property name, its typed value (int for yes/no, whole numbers and
    // colour references 0x00BBGGRR; float; text for texts, options and file names) and the test of
    // whether a figure holds that value as the row would show it. Answers what became of the edit;
    // with no view to take it, unchanged (the row keeps what was typed).
    using EditSink = std::function<PropertyEdit(const std::string& name, const PropertyValue& value, const TookValue& took)>;
    // Where the figure shown is found as it is now: the selected entry with its GUID in the drawing
    // edited now, or null when none is selected there. An edit puts a changed copy, with the GUID,
    // in the place of the figure (and of a selection group) and keeps the old one in the undo history
    // or frees it, so the bar holds no pointer to the figure it was given: whatever it reads is the
    // figure in the drawing now.
    using FigureSource = std::function<CDrawObj*(const GUID& guid)>;

    enum : int { kCategorized = 32898, kAlphabetic = 32899 };  // the two toolbar buttons

    // Loads every description of 'stencilFolder' once; files that cannot be read are skipped and
    // reported through wxLogWarning.
    CObjPropertyBar(wxWindow* parent, const std::string& stencilFolder, EditSink sink = {});
    ~CObjPropertyBar() override;

    // Shows the figure's properties (null: shows nothing). Without any loaded set nothing changes.
    // Until a figure has been shown the grid holds the category "调整 选择图形的属性", which no
    // null takes away.
    void SetObject(CDrawObj* obj);
    // The figure shown, as the figure source finds it now (null when none is shown, or when it is no
    // longer selected). Without a source, the figure given to SetObject, which its caller keeps.
    CDrawObj* GetObject() const;
    void SetFigureSource(FigureSource source) { m_source = std::move(source); }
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
    // The value a row of the kind shows for the figure, in the form the edit sink gets (nothing for a
    // file row, which does not ask the figure).
    static std::optional<PropertyValue> RowValue(int kind, const std::string& name, const CDrawObj& obj);

private:
    struct Row {
        std::string name;  // the property name
        int kind = 0;      // the record's kind
    };
    void BuildGrid(const CDrawObj& obj);
    wxPGProperty* MakeItem(const StencilPropertyRecord& rec, const std::string& id, const CDrawObj& obj);
    // Hands the value being entered to the sink before the grid takes it, and vetoes it when the
    // figure refuses it.
    void OnPropertyChanging(wxPropertyGridEvent& event);

    wxToolBar* m_wndToolBar = nullptr;
    wxPropertyGridManager* m_wndPropList = nullptr;
    Stencil* m_pCurStencil = nullptr;
    StencilList m_listStencil;
    bool m_bShowsObject = false;     // a figure is shown
    GUID m_guidCurObject;            // its GUID
    CDrawObj* m_pCurObject = nullptr;  // the figure itself, only while there is no figure source
    FigureSource m_source;
    EditSink m_sink;
    bool m_bAlphabetic = false;
    std::map<wxString, Row> m_rows;  // grid item name -> its row
    std::vector<std::string> m_loadMessages;
};
