/*
 * Shows the stored style schemes of one kind at a time and lets the user apply, add, edit and
 * delete them. The panel holds the record lists and the chosen kind; the list box keeps only an
 * item count and the selected and hot indexes, and fetches the records through m_pBar when it
 * paints. Adding and editing run a modal attribute sheet, whose message OnSchemeMessage turns into
 * a new or an overwritten record. A change goes into the record list first, then into the item
 * count, and SchemesChanged writes it to the file.
 */
#include "editor/shell/schemes/StyleSchemeViewBar.h"

#include <memory>

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "attributes/dialogs/AttrMessages.h"
#include "attributes/dialogs/AttrSheets.h"
#include "attributes/dialogs/DialogPaint.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/shell/schemes/StyleSchemePreview.h"
#include "editor/view/DrawView.h"
#include "editor/view/ViewCommands.h"

namespace {

wxString U(const char* text) { return wxString::FromUTF8(text); }

struct MenuEntry {
    int number;
    const char* text;
    const char* prompt;
};
// The order here is the order in the menu. Menu and constructor both pass the numbers through
// ViewCmd::Cmd, so a new entry also needs a handler bound there under the same mapping.
const MenuEntry kMenu[] = {
    {CStyleSchemeListBox::kApply, "应用当前设置", "使用当前的设制来设定选择的图元\n启用当前的设制"},
    {CStyleSchemeListBox::kSetDefault, "设定为默认样式", "设定为默认的样式\n设定为默认样式"},
    {CStyleSchemeListBox::kEdit, "编辑样式......", "编辑当前的样式\n编辑当前的样式"},
    {CStyleSchemeListBox::kDelete, "删除该样式", "删除当前选择的样式\n删除该样式"},
    {CStyleSchemeListBox::kAdd, "添加样式", "添加样式模板\n添加样式模板"},
};

// The status-bar text of a prompt: what stands before its line break.
wxString PromptText(const char* prompt) { return U(prompt).BeforeFirst('\n'); }

}  // namespace

// ---- the list ---------------------------------------------------------------------------------------

CStyleSchemeListBox::CStyleSchemeListBox(CStyleSchemeViewBar* bar, wxWindowID id)
    : wxVListBox(bar, id, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxTAB_TRAVERSAL | wxWANTS_CHARS),
      m_pBar(bar) {
    SetBackgroundColour(*wxWHITE);
    // The framed item is m_nSelected, kept apart from the base list's own selection. Skipping the
    // event lets the base class handle the mouse as well.
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        OnButtonUp(e.GetPosition());
        e.Skip();
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        e.Skip();
        OnMove(e.GetPosition());
    });
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
        OnDoubleClick();
        e.Skip();
    });
    Bind(wxEVT_KEY_DOWN, &CStyleSchemeListBox::OnKey, this);
    Bind(wxEVT_CONTEXT_MENU, &CStyleSchemeListBox::OnContextMenu, this);
    using ViewCmd::Cmd;
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnApplyScheme(); }, Cmd(kApply));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSetDefaultScheme(); }, Cmd(kSetDefault));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnEditScheme(); }, Cmd(kEdit));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnDeleteScheme(); }, Cmd(kDelete));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnAddScheme(); }, Cmd(kAdd));
    // Applying has a stricter condition than the other item commands, since it also needs selected
    // objects in the drawing.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanApply()); }, Cmd(kApply));
    for (int number : {kSetDefault, kEdit, kDelete})
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanUseItem()); }, Cmd(number));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanAdd()); }, Cmd(kAdd));
    // Kept as a function so that the way a sheet is run can be replaced; RunSheet calls nothing
    // else for it.
    m_runSheet = [](CAttrSheetBase& sheet) { return sheet.DoModal(); };
}

void CStyleSchemeListBox::ClearItems() {
    // An index kept from the previous content could point at an unrelated scheme of another kind.
    m_nSelected = -1;
    SetItemCount(0);
    Refresh(true);
}

void CStyleSchemeListBox::AddItem() {
    // Only the count grows, so the record must already be at the end of the panel's list when this
    // is called.
    SetItemCount(GetItemCount() + 1);
    Refresh(true);
}

wxCoord CStyleSchemeListBox::OnMeasureItem(size_t) const { return StyleSchemePreview::kItemHeight; }

void CStyleSchemeListBox::PaintItem(Gdiplus::Graphics& g, int width, int height, int n) const {
    const StyleSchemeLists& lists = *m_pBar;
    const int kind = m_pBar->m_nSchemeKind;
    auto preview = [&](Gdiplus::Graphics& pg, const CRect& rc) {
        // The item count and the record list are changed in separate steps. An item without a
        // record is drawn without a preview instead of reading past the end.
        if (n < 0 || n >= lists.Count(kind)) return;
        const size_t i = size_t(n);
        switch (kind) {
        case kSchemeBrush: StyleSchemePreview::DrawBrushPreview(pg, rc, lists.m_arrBrush[i]); break;
        case kSchemeTexture: StyleSchemePreview::DrawTexturePreview(pg, rc, lists.m_arrTexture[i]); break;
        case kSchemeCustom: StyleSchemePreview::DrawCustomPreview(pg, rc, lists.m_arrCustom[i]); break;
        case kSchemeLine: StyleSchemePreview::DrawLinePreview(pg, rc, lists.m_arrLine[i]); break;
        case kSchemeShadow: StyleSchemePreview::DrawShadowPreview(pg, rc, lists.m_arrShadow[i]); break;
        default: break;
        }
    };
    StyleSchemePreview::DrawItem(g, width, height, n == m_nSelected, n != m_nSelected && n == m_nHot, preview);
}

void CStyleSchemeListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    // Drawn off screen and copied in one block.
    auto picture = DialogPaint::Render(rect.width, rect.height, [&](Gdiplus::Graphics& g, const CRect&) {
        PaintItem(g, rect.width, rect.height, int(n));
    });
    dc.DrawBitmap(DialogPaint::ToWxBitmap(*picture), rect.x, rect.y);
}

int CStyleSchemeListBox::ItemAt(const wxPoint& point) const {
    // VirtualHitTest looks at the height only, so the horizontal position is checked here. A point
    // beside the items or below the last one gives -1.
    const int n = VirtualHitTest(point.y);
    return n == wxNOT_FOUND || point.x < 0 || point.x >= GetClientSize().x ? -1 : n;
}

void CStyleSchemeListBox::RefreshItemAt(int n) {
    // Callers pass the old index unchecked, and it may be -1 or lie beyond a list that has become
    // shorter.
    if (n >= 0 && size_t(n) < GetItemCount()) RefreshRow(size_t(n));
}

void CStyleSchemeListBox::OnButtonUp(const wxPoint& point) {
    const int n = ItemAt(point);
    // A click on the free space gives -1 and so removes the selection. Both the old and the new
    // row are repainted, since the frame moves from one to the other.
    if (n == m_nSelected) return;
    RefreshItemAt(m_nSelected);
    m_nSelected = n;
    RefreshItemAt(n);
}

void CStyleSchemeListBox::OnMove(const wxPoint& point) {
    const int n = ItemAt(point);
    // Moving off the items does not clear the hot frame; it stays on the last item until another
    // one is reached.
    if (n < 0 || n == m_nHot) return;
    RefreshItemAt(m_nHot);
    m_nHot = n;
    RefreshItemAt(n);
}

void CStyleSchemeListBox::SelectItem(int n) {
    RefreshItemAt(m_nSelected);
    m_nSelected = n;
    RefreshItemAt(n);
}

void CStyleSchemeListBox::OnKey(wxKeyEvent& event) {
    // The framed item follows the keyboard one key press behind the list's own caret.
    const int caret = GetSelection();
    const int count = int(GetItemCount());
    if (event.GetKeyCode() == WXK_UP && caret > 0 && caret < count && caret != m_nSelected) SelectItem(caret);
    if (event.GetKeyCode() == WXK_DOWN && caret >= 0 && caret < count && caret != m_nSelected) SelectItem(caret);
    event.Skip();
}

void CStyleSchemeListBox::OnDoubleClick() {
    if (m_nSelected < 0) return;
    // m_activeView may be unset, may find no drawing view, and the view may have no current layer;
    // in each case the double click does nothing.
    CDrawView* view = m_pBar->m_activeView ? m_pBar->m_activeView() : nullptr;
    CCanvas* layer = view ? view->GetCurrentLayer() : nullptr;
    if (!layer) return;
    // With nothing selected in the drawing there is no object to apply to, so the scheme becomes
    // the layer's default.
    if (layer->m_lstSelection.empty()) OnSetDefaultScheme();
    else OnApplyScheme();
}

void CStyleSchemeListBox::OnContextMenu(wxContextMenuEvent& event) {
    SetFocus();
    wxMenu menu;
    for (const MenuEntry& e : kMenu) menu.Append(ViewCmd::Cmd(e.number), U(e.text), PromptText(e.prompt));
    wxPoint at = event.GetPosition();
    // A menu opened from the keyboard has no position and appears at the list's top left corner.
    at = at == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(at);
    PopupMenu(&menu, at);
}

// The kind is negative while the choice has no selection.
bool CStyleSchemeListBox::CanUseItem() const { return m_nSelected >= 0 && m_pBar->m_nSchemeKind >= 0; }

bool CStyleSchemeListBox::CanAdd() const { return m_pBar->m_nSchemeKind >= 0; }

bool CStyleSchemeListBox::CanApply() const {
    if (!CanUseItem()) return false;
    CDrawView* view = m_pBar->m_activeView ? m_pBar->m_activeView() : nullptr;
    CCanvas* layer = view ? view->GetCurrentLayer() : nullptr;
    return layer && !layer->m_lstSelection.empty();
}

void CStyleSchemeListBox::OnApplyScheme() {
    CDrawView* view = m_pBar->m_activeView ? m_pBar->m_activeView() : nullptr;
    CCanvas* layer = view ? view->GetCurrentLayer() : nullptr;
    // Also reached by double click, where no menu state has been checked, so the layer is tested
    // here and ApplyScheme's result decides. Without success the drawing is not marked as
    // modified.
    if (!layer || !m_pBar->ApplyScheme(*layer, m_pBar->m_nSchemeKind, m_nSelected)) return;
    view->SetModified();
    view->UpdatePropertyBar();
    view->InvalidateAll(true);
}

void CStyleSchemeListBox::OnSetDefaultScheme() {
    CDrawView* view = m_pBar->m_activeView ? m_pBar->m_activeView() : nullptr;
    CCanvas* layer = view ? view->GetCurrentLayer() : nullptr;
    // The view is touched only after the default was really set, so a refused call leaves the
    // drawing unmodified.
    if (!layer || !m_pBar->SetDefaultScheme(*layer, m_pBar->m_nSchemeKind, m_nSelected)) return;
    view->SetModified();  // the layer's defaults are stored with it
    view->InvalidateAll(true);
}

void CStyleSchemeListBox::RunSheet(bool editing) {
    const StyleSchemeLists& lists = *m_pBar;
    // Meaningful only when editing; OnEditScheme checks the index first. When adding with no
    // selection it is a huge number, which 'take' does not use.
    const size_t i = size_t(m_nSelected);
    std::unique_ptr<CAttrSheetBase> sheet;
    // The sheet of the kind, its page showing the selected scheme when one is edited.
    auto take = [&](auto* made, auto& pageRecord, const auto& list) {
        // The record is copied into the page before the sheet runs. When adding, the page keeps
        // the values it was created with.
        if (editing) pageRecord = list[i];
        sheet.reset(made);
    };
    switch (m_pBar->m_nSchemeKind) {
    case kSchemeBrush: {
        auto* s = new CObjectBrushSheet(m_pBar);
        take(s, s->m_Page->m_BrushStruct, lists.m_arrBrush);
        break;
    }
    case kSchemeTexture: {
        auto* s = new CObjectTextureSheet(m_pBar);
        take(s, s->m_Page->m_TextureStruct, lists.m_arrTexture);
        break;
    }
    case kSchemeCustom: {
        auto* s = new CObjectCustomSheet(m_pBar);
        take(s, s->m_Page->m_CustomStruct, lists.m_arrCustom);
        break;
    }
    case kSchemeLine: {
        auto* s = new CObjectLineSheet(m_pBar);
        take(s, s->m_Page->m_LineStruct, lists.m_arrLine);
        break;
    }
    case kSchemeShadow: {
        auto* s = new CObjectShadowSheet(m_pBar);
        take(s, s->m_Page->m_ShadowStruct, lists.m_arrShadow);
        break;
    }
    // Leaves before the editing flag is set and before any sheet exists.
    default: return;
    }
    // Set only while the sheet runs, because OnSchemeMessage asks the list whether it is editing.
    // Left on, it would make a later added scheme overwrite the selected one.
    m_bEditing = editing;
    m_runSheet(*sheet);
    m_bEditing = false;
    // Destroy takes care of deleting the window, so the pointer must be released as well, or its
    // destructor would delete the same object again.
    sheet->Destroy();
    sheet.release();  // the window goes through Destroy
}

void CStyleSchemeListBox::OnEditScheme() {
    // The upper bound matters too, since RunSheet indexes the record list without a check.
    if (m_nSelected < 0 || m_nSelected >= m_pBar->Count(m_pBar->m_nSchemeKind)) return;
    RunSheet(true);
}

// Needs no selected item; with no valid kind RunSheet returns without showing anything.
void CStyleSchemeListBox::OnAddScheme() { RunSheet(false); }

void CStyleSchemeListBox::OnDeleteScheme() {
    if (m_nSelected < 0 || !m_pBar->RemoveScheme(m_pBar->m_nSchemeKind, m_nSelected)) return;
    // Nothing stays selected, so a repeated delete command cannot remove the scheme that moved up
    // into the free place.
    m_nSelected = -1;
    // Counted anew from the record list, which RemoveScheme has already shortened.
    SetItemCount(size_t(m_pBar->Count(m_pBar->m_nSchemeKind)));
    Refresh(true);
    m_pBar->SchemesChanged();
}

// ---- the panel --------------------------------------------------------------------------------------

CStyleSchemeViewBar::CStyleSchemeViewBar(wxWindow* parent, const std::string& path,
                                         std::function<void(const std::string&)> showMessage)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(220, 300), wxCLIP_CHILDREN | wxTAB_TRAVERSAL),
      StyleSchemeFile(path), m_showMessage(std::move(showMessage)) {
    SetName(kPaneName);
    // The message waits until the panel and the frame around it stand.
    if (LoadFile() == LoadResult::Damaged) CallAfter([this] { Report(kMsgDamaged); });
    m_pKindCombo = new wxChoice(this, kKindComboId);
    m_pKindCombo->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // Appended in the order of the kinds, so the index chosen in the box is the kind itself.
    // OnKindChanged relies on this.
    for (int kind = 0; kind < kSchemeKindCount; ++kind) m_pKindCombo->Append(U(KindText(kind)));
    m_pKindCombo->SetSelection(0);
    m_pList = new CStyleSchemeListBox(this, CStyleSchemeListBox::kControlId);
    // The default looks up the current view at each call and gives null when there is no document
    // manager or the view is not a drawing view.
    m_activeView = [] {
        wxDocManager* manager = wxDocManager::GetDocumentManager();
        return manager ? dynamic_cast<CDrawView*>(manager->GetCurrentView()) : nullptr;
    };
    m_pKindCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnKindChanged(); });
    // One handler serves the five message types and tells them apart by the event type.
    for (wxEventType type : {OBJECTM_SHEMEFILLATTR, OBJECTM_SHEMETEXTTUREATTR, OBJECTM_SHEMECUSTOMATTR,
                             OBJECTM_SHEMELINEATTR, OBJECTM_SHEMESHADOWATTR})
        Bind(wxEventTypeTag<CAttrMessageEvent>(type), &CStyleSchemeViewBar::OnSchemeMessage, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        AdjustLayout();
    });
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        // Only the outline is drawn, in the edge that AdjustLayout leaves free around the list.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        const wxSize s = GetClientSize();
        dc.DrawRectangle(0, 0, s.x, s.y);
    });
    // Setting the selection in code sends no event, so the first filling is started by hand. It
    // comes after LoadFile, whose records are counted, and after the list was created.
    OnKindChanged();
    AdjustLayout();
}

CStyleSchemeViewBar::~CStyleSchemeViewBar() {
    // Changes not yet on the disk (a write that failed earlier) get one more try.
    if (m_bDirty) SaveFile();
}

void CStyleSchemeViewBar::AdjustLayout() {
    if (!m_pKindCombo || !m_pList) return;
    const wxSize s = GetClientSize();
    const int hc = m_pKindCombo->GetSize().y;
    // Too small an area leaves the controls as they are, as the sizes below would not be positive.
    // With 220 x 300 and a choice 30 high, the list goes to (1, 31) with 218 x 268 and so keeps
    // one pixel free on the left, right and bottom.
    if (s.x <= 2 || s.y <= hc + 2) return;
    m_pKindCombo->SetSize(2, 0, s.x - 2, hc);
    m_pList->SetSize(1, hc + 1, s.x - 2, s.y - hc - 2);
    m_pList->Refresh();
}

void CStyleSchemeViewBar::OnKindChanged() {
    const int kind = m_pKindCombo->GetSelection();
    // Choosing the same kind again keeps the selected scheme.
    if (kind == m_nSchemeKind) return;
    m_nSchemeKind = kind;
    // The old selection is dropped before the new count is set, so an index of the former kind is
    // not carried over to the new one.
    m_pList->ClearItems();
    m_pList->SetItemCount(size_t(Count(kind)));
    m_pList->Refresh(true);
}

void CStyleSchemeViewBar::SelectKind(int kind) {
    // SetSelection sends no choice event, hence the direct call.
    m_pKindCombo->SetSelection(kind);
    OnKindChanged();
}

void CStyleSchemeViewBar::AddListItem() { m_pList->AddItem(); }

void CStyleSchemeViewBar::Report(const std::string& text) {
    // The function given to the constructor takes precedence; without one the document services
    // show the text.
    if (m_showMessage) m_showMessage(text);
    else GetDocServices().ShowMessage(text);
}

void CStyleSchemeViewBar::SchemesChanged() {
    // Marked before writing and cleared only after success. After a failed write the mark remains,
    // and the destructor tries once more.
    m_bDirty = true;
    if (SaveFile()) {
        m_bDirty = false;
        return;
    }
    // A damaged file was reported when it was read; a failed write is reported once.
    if (!IsLoadFailed() && !m_bSaveReported) {
        m_bSaveReported = true;
        Report(kMsgSaveFailed);
    }
}

template <class Record> void CStyleSchemeViewBar::Append(std::vector<Record>& list, int kind, const Record& record) {
    // The record goes in before the item, so a repaint finds it. If another kind is shown, the
    // count is left alone and OnKindChanged picks up the new record when its kind is chosen.
    list.push_back(record);
    if (m_nSchemeKind == kind) AddListItem();
    SchemesChanged();
}

void CStyleSchemeViewBar::AddBrush(const BrushStruct& brush) { Append(m_arrBrush, kSchemeBrush, brush); }
void CStyleSchemeViewBar::AddTexture(const TextureStruct& texture) { Append(m_arrTexture, kSchemeTexture, texture); }
void CStyleSchemeViewBar::AddCustom(const CustomStruct& custom) { Append(m_arrCustom, kSchemeCustom, custom); }

void CStyleSchemeViewBar::OnSchemeMessage(CAttrMessageEvent& event) {
    event.SetResult(1);
    wxWindow* sheet = event.GetSheet();
    const wxEventType type = event.GetEventType();
    // Appended while the list only adds, written over the selected scheme while it edits.
    bool taken = false;
    auto handle = [&](auto* s, auto& list, int kind, const auto& record) {
        if (!s) return;
        taken = true;
        // While adding, each message appends a record, so two messages from one sheet give two
        // schemes. The list box grows only if the record's kind is the one shown.
        if (!m_pList->IsEditing()) {
            list.push_back(record);
            if (m_nSchemeKind == kind) m_pList->AddItem();
        } else if (const int n = m_pList->GetSelected(); n >= 0 && size_t(n) < list.size()) {
            list[size_t(n)] = record;
        }
    };
    if (type == OBJECTM_SHEMEFILLATTR) {
        auto* s = dynamic_cast<CObjectBrushSheet*>(sheet);
        // The message type must match the class of the sheet. If the cast fails, 'taken' stays
        // false, so no list changes and nothing is written. The other branches work in the same
        // way.
        if (s) handle(s, m_arrBrush, kSchemeBrush, s->m_Page->m_BrushStruct);
    } else if (type == OBJECTM_SHEMETEXTTUREATTR) {
        auto* s = dynamic_cast<CObjectTextureSheet*>(sheet);
        if (s) handle(s, m_arrTexture, kSchemeTexture, s->m_Page->m_TextureStruct);
    } else if (type == OBJECTM_SHEMECUSTOMATTR) {
        auto* s = dynamic_cast<CObjectCustomSheet*>(sheet);
        if (s) handle(s, m_arrCustom, kSchemeCustom, s->m_Page->m_CustomStruct);
    } else if (type == OBJECTM_SHEMELINEATTR) {
        auto* s = dynamic_cast<CObjectLineSheet*>(sheet);
        if (s) handle(s, m_arrLine, kSchemeLine, s->m_Page->m_LineStruct);
    } else if (type == OBJECTM_SHEMESHADOWATTR) {
        auto* s = dynamic_cast<CObjectShadowSheet*>(sheet);
        if (s) handle(s, m_arrShadow, kSchemeShadow, s->m_Page->m_ShadowStruct);
    }
    // Needed after editing, where a record changes but the item count does not.
    m_pList->Refresh(true);
    if (taken) SchemesChanged();
}
