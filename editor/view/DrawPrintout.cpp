#include "editor/view/DrawPrintout.h"

#include <algorithm>
#include <memory>

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcprint.h>
#include <wx/display.h>
#include <wx/graphics.h>

#include "editor/model/DrawDoc.h"
#include "editor/view/DrawView.h"
#include "platform/GdiplusGraphics.h"

CDrawPrintout::CDrawPrintout(CDrawView* view)
    : wxPrintout(view && view->GetDocument() ? view->GetDocument()->GetUserReadableName() : wxString("Korvo")),
      m_pView(view) {}

void CDrawPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool CDrawPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (page != 1 || !dc || !m_pView) return false;
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    int pagePxW = 0, pagePxH = 0, dcW = 0, dcH = 0;
    GetPageSizePixels(&pagePxW, &pagePxH);
    dc->GetSize(&dcW, &dcH);
    // A preview draws the printer's page on a smaller surface: scale the resolution alike.
    const double sx = pagePxW > 0 ? double(dcW) / pagePxW : 1.0, sy = pagePxH > 0 ? double(dcH) / pagePxH : 1.0;
    std::unique_ptr<wxGraphicsContext> gc;
    if (auto* printer = wxDynamicCast(dc, wxPrinterDC)) gc.reset(wxGraphicsContext::Create(*printer));
    else if (auto* memory = wxDynamicCast(dc, wxMemoryDC)) gc.reset(wxGraphicsContext::Create(*memory));
    else if (auto* window = wxDynamicCast(dc, wxWindowDC)) gc.reset(wxGraphicsContext::Create(*window));
    if (!gc) return false;
    Gdiplus::Graphics g(static_cast<cairo_t*>(gc->GetNativeContext()));
    m_pView->Paint(g, m_pView->PrintTarget(dcW, dcH, ppiX * sx, ppiY * sy));
    return true;
}

CDrawPreviewFrame::CDrawPreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent, const wxString& title)
    : wxPreviewFrame(preview, parent, title) {
#ifdef __WXGTK__
    // Shown at once rather than held back until the window manager has told the size of its
    // decorations: while held back GTK lays the frame out a few pixels high, too small for the
    // buttons of its control bar.
    m_deferShow = false;
#endif
    // Escape closes the preview, wherever in it the focus is.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
            Close();
            return;
        }
        event.Skip();
    });
}

void CDrawPreviewFrame::Initialize() {
    wxPreviewFrame::Initialize();
    const int display = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    wxSize size = GetSize();
    size.DecTo(wxSize(area.width * 9 / 10, area.height * 9 / 10));
    SetSize(size);
    Centre(wxBOTH);
    wxRect rect = GetRect();
    rect.x = std::clamp(rect.x, area.x, area.GetRight() + 1 - rect.width);
    rect.y = std::clamp(rect.y, area.y, area.GetBottom() + 1 - rect.height);
    Move(rect.GetPosition());
    Layout();
    ZoomToWholePage();
    // The preview takes the focus once it is shown (the document manager shows it after this), so
    // that its keys work at once.
    CallAfter([this] {
        if (IsBeingDeleted()) return;
        Raise();
        if (m_previewCanvas) m_previewCanvas->SetFocus();
        else SetFocus();
    });
}

std::vector<int> CDrawPreviewFrame::ZoomChoices() const {
    std::vector<int> zooms;
    if (!m_controlBar) return zooms;
    for (wxWindow* child : m_controlBar->GetChildren())
        if (auto* choice = wxDynamicCast(child, wxChoice))
            for (unsigned i = 0; i < choice->GetCount(); ++i) {
                long percent = 0;
                if (choice->GetString(i).BeforeFirst('%').ToLong(&percent) && percent > 0) zooms.push_back(int(percent));
            }
    std::sort(zooms.begin(), zooms.end());
    return zooms;
}

bool CDrawPreviewFrame::ShowsWholePage() const {
    if (!m_previewCanvas) return false;
    // The canvas scrolls over the paper and its margins; nothing to scroll: all of it is in view.
    const wxSize all = m_previewCanvas->GetVirtualSize(), shown = m_previewCanvas->GetClientSize();
    return all.x <= shown.x && all.y <= shown.y;
}

void CDrawPreviewFrame::ZoomToWholePage() {
    if (!m_printPreview || !m_previewCanvas) return;
    const std::vector<int> zooms = ZoomChoices();
    if (zooms.empty()) return;
    // The largest of the zooms offered at which the whole page is in view (the preview lays the page
    // out for each), the smallest when none is.
    int zoom = zooms.front();
    for (auto it = zooms.rbegin(); it != zooms.rend(); ++it) {
        m_printPreview->SetZoom(*it);
        if (ShowsWholePage()) {
            zoom = *it;
            break;
        }
    }
    m_printPreview->SetZoom(zoom);
    if (m_controlBar) m_controlBar->SetZoomControl(zoom);
}
