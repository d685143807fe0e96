#pragma once
// The attribute sheets: the six-page object property sheet, the five one-page scheme sheets and
// the three-page fill chooser. Pages sit in a list book with an icon each.
//
// A sheet is built by its caller with the window to notify, gets its records assigned, runs
// modally (DoModal) and hands results back only by sending a registered message to the notify window
// while it handles OK or Apply; the receiver reads the sheet's public records from the event's
// GetSheet(). Nothing is read from a sheet after DoModal returns.
//
// OK and Apply first check every page's numeric fields: a field without a number shows a message,
// brings its page forward and sends nothing (the sheet stays open with its changes kept).
#include <functional>
#include <string>
#include <vector>

#include <wx/propdlg.h>

#include "attributes/dialogs/AttrPages.h"
#include "attributes/dialogs/SheetRules.h"

class CAttrSheetBase : public wxPropertySheetDialog {
public:
    // The message shown for a numeric field without a number.
    static constexpr const char* kNotANumber = "请输入一个数字。";

    CAttrSheetBase(wxWindow* notify, const wxString& caption);

    // Shows the records in the pages (once) and runs the sheet modally.
    int DoModal();
    // Shows the records in the pages; DoModal calls it. Idempotent.
    void Start();
    // What a press of OK (wxID_OK), Apply (wxID_APPLY) or Cancel (wxID_CANCEL) does. False when the
    // sheet refused (a numeric field without a number).
    bool PressButton(int id);
    void SetActivePage(int index);
    int GetActivePage() const;
    int GetPageCount() const { return int(m_pages.size()); }
    CAttrPage* GetPage(int index) const { return m_pages.at(size_t(index)); }

    wxWindow* m_pNotifyWnd;
    // The message box (replaceable: tests record the text); it is handed to the pages too.
    std::function<void(const std::string&)> m_showMessage;

protected:
    void AddPage(CAttrPage* page, int icon);
    // Finishes the layout once the pages are in (buttons OK, Cancel, Apply).
    void FinishLayout();
    // Copies the sheet's records into the pages before they are shown.
    virtual void CopyRecordsToPages() {}
    virtual void PageModified(int index) = 0;
    // OK (isOk), Apply, or Cancel (isCancel): send what is due.
    virtual void SendChanges(bool isOk, bool isCancel) = 0;
    long Send(wxEventType type, intptr_t lParam);

    std::vector<CAttrPage*> m_pages;

private:
    bool m_bStarted = false;
};

class CObjectPropertySheet : public CAttrSheetBase, public CObjectSheetRecords {
public:
    explicit CObjectPropertySheet(wxWindow* notify = nullptr);

    CObjectTextPage* m_TextPage;
    CObjectPatternPage* m_PatternPage;
    CObjectShadowPage* m_ShadowPage;
    CObjectPicPage* m_PicPage;
    CObjectLinePage* m_LinePage;
    CObjectCustomFillPage* m_CustomFillPage;

protected:
    void CopyRecordsToPages() override;
    void PageModified(int index) override;
    void SendChanges(bool isOk, bool isCancel) override;
};

// A sheet whose change is one page index (the scheme sheets and the fill chooser).
class CChangedPageSheet : public CAttrSheetBase, public COnePageState {
public:
    CChangedPageSheet(wxWindow* notify, const wxString& caption, wxEventType message);

protected:
    void PageModified(int index) override { COnePageState::PageChanged(index); }
    void SendChanges(bool isOk, bool isCancel) override;

private:
    wxEventType m_message;
};

template <class Page>
class CSchemeSheet : public CChangedPageSheet {
public:
    CSchemeSheet(wxWindow* notify, const wxString& caption, wxEventType message, int icon)
        : CChangedPageSheet(notify, caption, message) {
        m_Page = new Page(GetBookCtrl());
        AddPage(m_Page, icon);
        FinishLayout();
    }
    Page* m_Page;
};

class CObjectBrushSheet : public CSchemeSheet<CObjectPatternPage> {
public:
    explicit CObjectBrushSheet(wxWindow* notify = nullptr);
};
class CObjectTextureSheet : public CSchemeSheet<CObjectPicPage> {
public:
    explicit CObjectTextureSheet(wxWindow* notify = nullptr);
};
class CObjectCustomSheet : public CSchemeSheet<CObjectCustomFillPage> {
public:
    explicit CObjectCustomSheet(wxWindow* notify = nullptr);
};
class CObjectLineSheet : public CSchemeSheet<CObjectLinePage> {
public:
    explicit CObjectLineSheet(wxWindow* notify = nullptr);
};
class CObjectShadowSheet : public CSchemeSheet<CObjectShadowPage> {
public:
    explicit CObjectShadowSheet(wxWindow* notify = nullptr);
};

// The fill chooser "填充颜色图案": pattern (0), texture (1) and custom fill (2) pages; OK or Apply
// after a change sends WM_ATTR_FILLSOURCE to the page that opened it, lParam the changed page.
class CObjectPatternSheet : public CChangedPageSheet {
public:
    explicit CObjectPatternSheet(wxWindow* notify = nullptr);

    CObjectPatternPage* m_PatternPage;
    CObjectPicPage* m_PicPage;
    CObjectCustomFillPage* m_CustomFillPage;
};
