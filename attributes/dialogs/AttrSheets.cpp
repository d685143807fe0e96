/*
 * Builds the attribute sheets and carries edits from their pages to the notify window. A
 * constructor creates its pages with the book as parent, registers them with AddPage and then
 * calls FinishLayout. DoModal runs Start, which copies the sheet's records into the pages before
 * they initialise. After that a page edit calls back into PageModified, and PressButton checks the
 * fields, lets SendChanges send the messages and then closes or hides the sheet on OK and Cancel.
 * Pages are known by the order in which they were added, and the derived sheets rely on that
 * index.
 */
#include "attributes/dialogs/AttrSheets.h"

#include <wx/bookctrl.h>
#include <wx/combo.h>
#include <wx/imaglist.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "attributes/dialogs/DialogPaint.h"

namespace {

// The 32 x 32 icons of the pages: 0 text, 1 pattern, 2 shadow, 3 picture, 4 line, 5 custom fill.
wxBitmap PageIcon(int icon) {
    using namespace Gdiplus;
    auto picture = DialogPaint::Render(32, 32, [icon](Graphics& g, const CRect&) {
        g.SetSmoothingMode(SmoothingModeHighQuality);
        switch (icon) {
        case 0: {
            SolidBrush ink(Color(0xFF202080));
            g.FillRectangle(&ink, 6, 5, 20, 4);
            g.FillRectangle(&ink, 14, 5, 4, 22);
            break;
        }
        case 1: {
            Pen pen(Color(0xFF006000), 2);
            // The lines start left of the icon so that the upper left corner is hatched too: the
            // one for d = -24 enters at (0, 8) and leaves at (8, 0).
            for (int d = -24; d < 32; d += 6) g.DrawLine(&pen, d, 32, d + 32, 0);
            break;
        }
        case 2: {
            SolidBrush shadow(Color(0xFF909090)), figure(Color(0xFF4060C0));
            // The shadow goes first, so the figure, 6 pixels up and to the left, covers the
            // overlap and only an edge of grey remains.
            g.FillRectangle(&shadow, 10, 10, 18, 18);
            g.FillRectangle(&figure, 4, 4, 18, 18);
            break;
        }
        case 3: {
            SolidBrush sky(Color(0xFF80C0FF)), hill(Color(0xFF208020)), sun(Color(0xFFFFD000));
            g.FillRectangle(&sky, 2, 4, 28, 24);
            g.FillEllipse(&sun, 20, 7, 7, 7);
            // The ellipse reaches down to y = 38, past the 32 pixel icon, so only its upper part
            // shows, as a hill.
            g.FillEllipse(&hill, 0, 18, 32, 20);
            break;
        }
        case 4: {
            Pen pen(Color(0xFF000000), 3);
            g.DrawLine(&pen, 4, 26, 28, 6);
            break;
        }
        default: {
            LinearGradientBrush brush(PointF(0, 0), PointF(32, 0), Color(0xFFFF0000), Color(0xFF0000FF));
            g.FillRectangle(&brush, 2, 6, 28, 20);
            break;
        }
        }
    });
    return DialogPaint::ToWxBitmap(*picture);
}

// Closes the open drop-down list among the window's descendants; false when none is open.
bool DismissOpenPopup(wxWindow* window) {
    // The search goes depth first and stops at the first open list, so one call closes at most
    // one.
    for (wxWindow* child : window->GetChildren()) {
        if (auto* combo = dynamic_cast<wxComboCtrl*>(child); combo && combo->IsPopupShown()) {
            combo->Dismiss();
            return true;
        }
        if (DismissOpenPopup(child)) return true;
    }
    return false;
}

}  // namespace

// --- base -------------------------------------------------------------------------------------------

CAttrSheetBase::CAttrSheetBase(wxWindow* notify, const wxString& caption) : m_pNotifyWnd(notify) {
    // The style must be set before Create, which builds the book control according to it.
    SetSheetStyle(wxPROPSHEET_LISTBOOK);
    Create(notify, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* images = new wxImageList(32, 32, true);
    // The position in this list is the icon number that AddPage takes, so the loop must follow the
    // numbering of PageIcon.
    for (int i = 0; i < 6; ++i) images->Add(PageIcon(i));
    // The book takes ownership of the image list and deletes it.
    GetBookCtrl()->AssignImageList(images);
    m_showMessage = [this](const std::string& text) {
        wxMessageBox(wxString::FromUTF8(text), GetTitle(), wxOK | wxICON_EXCLAMATION, this);
    };
    // Escape in an open drop-down of a page closes that drop-down, not the sheet (the key reaches
    // the sheet's hook first, which would take it for Cancel and drop every edit).
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        // Returning without Skip uses up the key. The next Escape, with no list open, goes on to
        // the sheet as usual.
        if (e.GetKeyCode() == WXK_ESCAPE && DismissOpenPopup(this)) return;
        e.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        const int id = e.GetId();
        // The three sheet buttons are not skipped, so the dialog's own handling cannot close it
        // after PressButton has refused. Other button commands that come up from the pages pass
        // on.
        if (id == wxID_OK || id == wxID_APPLY || id == wxID_CANCEL)
            PressButton(id);
        else
            e.Skip();
    });
}

// The index is taken before the page is stored, so it equals the page's place both in m_pages and
// in the book. The callback keeps that number, therefore pages must not be reordered or removed
// later. The first page added becomes the selected one. m_pages only refers to the pages; as
// windows of the book they are destroyed with it.
void CAttrSheetBase::AddPage(CAttrPage* page, int icon) {
    const int index = int(m_pages.size());
    m_pages.push_back(page);
    page->m_onModified = [this, index](CAttrPage*) { PageModified(index); };
    // Calls through the sheet's member instead of copying it, so a message function assigned later
    // reaches the pages as well.
    page->m_showMessage = [this](const std::string& text) { m_showMessage(text); };
    GetBookCtrl()->AddPage(page, page->GetTitle(), index == 0, icon);
}

// Must follow the last AddPage, because the layout takes its size from the pages present at that
// time.
void CAttrSheetBase::FinishLayout() {
    CreateButtons(wxOK | wxCANCEL | wxAPPLY);
    LayoutDialog();
}

void CAttrSheetBase::Start() {
    if (m_bStarted) return;
    // Set before the copying, so a second call cannot overwrite edits in the pages with the
    // sheet's records. Records have to be assigned before the first call.
    m_bStarted = true;
    wxBusyCursor wait;
    // The copy comes before InitPage, so that the pages already hold the sheet's records when they
    // initialise.
    CopyRecordsToPages();
    for (CAttrPage* page : m_pages) page->InitPage();
    Layout();
    Fit();
}

int CAttrSheetBase::DoModal() {
    Start();
    return ShowModal();
}

void CAttrSheetBase::SetActivePage(int index) {
    // An index out of range is ignored and the current page stays.
    if (index >= 0 && index < GetPageCount()) GetBookCtrl()->SetSelection(size_t(index));
}

int CAttrSheetBase::GetActivePage() const { return GetBookCtrl()->GetSelection(); }

// Without a notify window nothing is sent and the result is 0. The sheet passes itself along,
// which is how the receiver gets at the records.
long CAttrSheetBase::Send(wxEventType type, intptr_t lParam) {
    if (!m_pNotifyWnd) return 0;
    return SendAttrMessage(m_pNotifyWnd->GetEventHandler(), type, 0, lParam, this);
}

// Cancel skips the field check, so a half-typed number cannot keep the sheet open. Apply is
// whatever is neither OK nor Cancel: it sends and leaves the sheet up.
bool CAttrSheetBase::PressButton(int id) {
    const bool ok = id == wxID_OK, cancel = id == wxID_CANCEL;
    if (!cancel) {
        // Nothing goes out while a numeric field holds no number: a half-sent set of records would
        // leave the figure changed in part.
        for (size_t i = 0; i < m_pages.size(); ++i) {
            std::string field;
            if (!m_pages[i]->CheckFields(field)) {
                // Stops at the first page that fails, so the user gets one message with the page
                // concerned in front.
                SetActivePage(int(i));
                m_showMessage(kNotANumber);
                return false;
            }
        }
    }
    // Sending comes before closing, so the receiver reads the records while DoModal is still
    // running. Cancel is passed on too, and the derived sheet decides what it means.
    SendChanges(ok, cancel);
    if (ok || cancel) {
        // EndModal is valid only inside ShowModal; a sheet that was started and shown without it
        // is hidden instead.
        if (IsModal())
            EndModal(ok ? wxID_OK : wxID_CANCEL);
        else
            Hide();
    }
    return true;
}

// --- object property sheet ------------------------------------------------------------------------

CObjectPropertySheet::CObjectPropertySheet(wxWindow* notify) : CAttrSheetBase(notify, wxString::FromUTF8("图元对象属性设置")) {
    wxBookCtrlBase* book = GetBookCtrl();
    m_TextPage = new CObjectTextPage(book);
    m_PatternPage = new CObjectPatternPage(book);
    m_ShadowPage = new CObjectShadowPage(book);
    m_PicPage = new CObjectPicPage(book);
    m_LinePage = new CObjectLinePage(book);
    m_CustomFillPage = new CObjectCustomFillPage(book);
    // The order of these calls sets the indexes that PageModified switches on, so it must agree
    // with the page constants there.
    AddPage(m_TextPage, 0);
    AddPage(m_PatternPage, 1);
    AddPage(m_ShadowPage, 2);
    AddPage(m_PicPage, 3);
    AddPage(m_LinePage, 4);
    AddPage(m_CustomFillPage, 5);
    FinishLayout();
}

// The fill record is split over three pages: its brush, texture and custom parts go to the
// pattern, picture and custom fill pages. Pages edit these copies, and changes come back through
// PageModified.
void CObjectPropertySheet::CopyRecordsToPages() {
    m_PatternPage->m_BrushStruct = m_FillStruct.m_Brush;
    m_ShadowPage->m_ShadowStruct = m_ShadowStruct;
    m_LinePage->m_LineStruct = m_LineStruct;
    m_PicPage->m_TextureStruct = m_FillStruct.m_Texture;
    m_CustomFillPage->m_CustomStruct = m_FillStruct.m_Custom;
    m_TextPage->m_TextStruct = m_TextStruct;
}

// Runs on every change a page reports and hands that page's struct to the matching Take method, so
// the records are up to date before a button is pressed.
void CObjectPropertySheet::PageModified(int index) {
    switch (index) {
    case kTextPage: TakeText(m_TextPage->m_TextStruct); break;
    case kPatternPage: TakeBrush(m_PatternPage->m_BrushStruct); break;
    case kShadowPage: TakeShadow(m_ShadowPage->m_ShadowStruct); break;
    case kPicPage: TakeTexture(m_PicPage->m_TextureStruct); break;
    case kLinePage: TakeLine(m_LinePage->m_LineStruct); break;
    case kCustomPage: TakeCustom(m_CustomFillPage->m_CustomStruct); break;
    default: break;
    }
}

// OK and Apply are treated alike: one message goes out for each type TakeSends returns, in its
// order, with lParam 0. The receiver finds the values in the sheet's records.
void CObjectPropertySheet::SendChanges(bool isOk, bool isCancel) {
    if (isCancel) return;
    for (wxEventType type : TakeSends()) Send(type, 0);
}

// --- one changed page ------------------------------------------------------------------------------

CChangedPageSheet::CChangedPageSheet(wxWindow* notify, const wxString& caption, wxEventType message)
    : CAttrSheetBase(notify, caption), m_message(message) {}

void CChangedPageSheet::SendChanges(bool isOk, bool isCancel) {
    // A negative result means there is nothing to send; otherwise the page index travels as
    // lParam.
    const int page = Button(isOk, isCancel);
    if (page >= 0) Send(m_message, page);
}

// The five scheme sheets differ only in page class, caption, message and icon. The last argument
// picks the icon and is not a page index: their single page has index 0.
CObjectBrushSheet::CObjectBrushSheet(wxWindow* notify)
    : CSchemeSheet(notify, wxString::FromUTF8("填充颜色图案"), OBJECTM_SHEMEFILLATTR, 1) {}
CObjectTextureSheet::CObjectTextureSheet(wxWindow* notify)
    : CSchemeSheet(notify, wxString::FromUTF8("纹理填充"), OBJECTM_SHEMETEXTTUREATTR, 3) {}
CObjectCustomSheet::CObjectCustomSheet(wxWindow* notify)
    : CSchemeSheet(notify, wxString::FromUTF8("自定义颜色填充"), OBJECTM_SHEMECUSTOMATTR, 5) {}
CObjectLineSheet::CObjectLineSheet(wxWindow* notify)
    : CSchemeSheet(notify, wxString::FromUTF8("线条属性"), OBJECTM_SHEMELINEATTR, 4) {}
CObjectShadowSheet::CObjectShadowSheet(wxWindow* notify)
    : CSchemeSheet(notify, wxString::FromUTF8("阴影填充"), OBJECTM_SHEMESHADOWATTR, 2) {}

CObjectPatternSheet::CObjectPatternSheet(wxWindow* notify)
    : CChangedPageSheet(notify, wxString::FromUTF8("填充颜色图案"), WM_ATTR_FILLSOURCE) {
    wxBookCtrlBase* book = GetBookCtrl();
    m_PatternPage = new CObjectPatternPage(book);
    m_PicPage = new CObjectPicPage(book);
    m_CustomFillPage = new CObjectCustomFillPage(book);
    // Icon and index differ here: icons 1, 3 and 5 belong to pages 0, 1 and 2, and the index is
    // what PageModified receives.
    AddPage(m_PatternPage, 1);
    AddPage(m_PicPage, 3);
    AddPage(m_CustomFillPage, 5);
    FinishLayout();
}
