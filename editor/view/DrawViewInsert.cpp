// The drawing view's insert commands: a symbol from the insert-symbol dialog, the figures of a figure
// file, and icon formats of the selection with their preview window.
#include <cmath>
#include <memory>
#include <optional>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/model/DrawObj.h"
#include "editor/shapes/text/DrawChar.h"
#include "editor/shell/dialogs/DlgInsertSpecilChar.h"
#include "editor/shell/dialogs/FormatDlgIcon.h"
#include "editor/shell/dialogs/IconFormatDlg.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/InsertCommands.h"
#include "editor/view/SheetCommands.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"
#include "platform/GdiplusMatrix.h"
#include "platform/IconImage.h"
#include "platform/TextCodec.h"

namespace {

void ShowMessage(const std::string& text) { GetDocServices().ShowMessage(text); }

}  // namespace

// --- symbol ---------------------------------------------------------------------------------------

void CDrawView::OnInsertSymbolCommand(wxCommandEvent&) {
    // The window is both the dialog's parent and the receiver of its events, and the symbols need
    // a layer to go to.
    if (!m_pWindow || !GetCurrentLayer()) return;
    CDlgInsertSpecilChar dialog(m_pWindow);
    dialog.ShowModal();  // the symbols arrive as INSERT_CHAR_MSG events on the window
}

void CDrawView::OnInsertChar(CInsertCharEvent& event) {
    InsertSymbol(event.GetCharIndex(), event.GetFontName(), event.GetFontSize());
}

// Adds one symbol to the current layer. charIndex counts from the space character, so 0 to 223
// stand for the codes 32 to 255: index 33 becomes 65, the letter A. An index outside that range,
// or a size of 0 or less, returns false before anything is touched.
bool CDrawView::InsertSymbol(int charIndex, const std::wstring& face, int points) {
    CCanvas* layer = GetCurrentLayer();
    if (!layer || charIndex < 0 || charIndex >= 224 || points <= 0) return false;
    // An open text edit is closed before the layer changes; this happens even if the glyph then
    // can't be built.
    FinishTextEdit();
    const std::u16string symbol(1, char16_t(charIndex + 32));
    const std::string faceName = TextCodec::WideToUtf8(face);
    // The glyph first: nothing reaches the layer when it cannot be built.
    std::unique_ptr<Gdiplus::GraphicsPath> glyph = CDrawChar::BuildGlyphPath(symbol, faceName, points);
    if (!glyph) return false;
    auto shape = std::make_unique<CDrawChar>(layer);
    shape->SetRectFromGlyph(*glyph);
    shape->RecalcPath();
    shape->SetFontName(faceName);
    shape->SetTextFontSize(points);
    shape->SetSymbolString(symbol);
    // release() ends the unique_ptr's ownership, so from here on the shape is not deleted by this
    // function; AddObjects receives the raw pointer.
    CObjList added{shape.release()};
    layer->AddObjects(added, "插入符号");
    layer->m_bModified = 1;
    SetModified();
    InvalidateAll(false);
    return true;
}

// --- figure file ------------------------------------------------------------------------------------

void CDrawView::OnInsertFigure(wxCommandEvent&) {
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return;
    FinishTextEdit();
    // Once a file is chosen, reading and inserting its figures (their repaint included) works under
    // the busy cursor, as any read of a file does.
    std::optional<wxBusyCursor> busy;
    // Handed to InsertFigureFile to get the path. On cancel it returns false with path unchanged
    // and no busy cursor; the cursor starts only after the dialog has closed, so the dialog itself
    // is used with the normal one.
    auto ask = [&busy](std::string& path) {
        wxFileDialog dialog(nullptr, wxString::FromUTF8("打开"), wxString(), wxString(),
                            wxString::FromUTF8(SheetCommands::kFigureFilter), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK) return false;
        path = dialog.GetPath().utf8_string();
        busy.emplace();
        return true;
    };
    // The busy cursor ends before the message opens, as the user has to answer it.
    auto show = [&busy](const std::string& text) {
        busy.reset();
        ShowMessage(text);
    };
    // A cancelled or failed insertion stops here, so the document is not marked as modified.
    if (!InsertCommands::InsertFigureFile(*layer, ask, show)) return;
    SetModified();
    InvalidateAll(false);
    // Update() paints at once instead of waiting for the event loop. That keeps the repaint under
    // the busy cursor, which ends when busy goes out of scope.
    if (m_pWindow) m_pWindow->Update();
}

// --- icon formats -------------------------------------------------------------------------------------

CFormatDlgIcon* CDrawView::GetIconFormatWindow(bool create) {
    // Created on first demand and reused afterwards. The result is null if there is none yet and
    // create is false or the view has no window, so callers test it.
    if (!m_pIconDlg && create && m_pWindow) m_pIconDlg = new CFormatDlgIcon(this, m_pWindow);
    return m_pIconDlg;
}

void CDrawView::OnIconFormat(wxCommandEvent&) {
    if (CFormatDlgIcon* window = GetIconFormatWindow(true)) window->Show();
}

void CDrawView::OnUpdateIconFormat(wxUpdateUIEvent& event) {
    CDrawDoc* doc = GetDrawDoc();
    event.Enable(doc && doc->GetIconFormats().GetCount() > 0);
}

void CDrawView::OnAddIcon(wxCommandEvent&) {
    CCanvas* layer = GetCurrentLayer();
    if (!layer) return;
    // Checked before any dialog opens, so the user doesn't fill in a format that can't be used.
    // AddIconFormat checks again because it can also be called without this handler.
    if (layer->m_lstSelection.empty()) {
        ShowMessage(InsertCommands::kMsgNothingSelected);
        return;
    }
    // The preview window comes up before the format dialog and stays open if that dialog is
    // cancelled.
    if (CFormatDlgIcon* window = GetIconFormatWindow(true)) window->Show();
    CIconFormatDlg dialog(nullptr);
    if (dialog.ShowModal() != wxID_OK) return;
    AddIconFormat(dialog.m_nWidth, dialog.m_nHeight, dialog.m_nBitCount, dialog.IsTransparent());
}

// Adds an icon format to the document's list, with the picture supplied by the render callback.
// The preview window is told only after InsertCommands::AddIconFormat has succeeded, so on failure
// it gets no new entry.
bool CDrawView::AddIconFormat(int width, int height, int bitCount, bool transparent) {
    CDrawDoc* doc = GetDrawDoc();
    CCanvas* layer = GetCurrentLayer();
    if (!doc || !layer) return false;
    if (layer->m_lstSelection.empty()) {
        ShowMessage(InsertCommands::kMsgNothingSelected);
        return false;
    }
    auto show = [](const std::string& text) { ShowMessage(text); };
    const InsertCommands::IconRequest request{width, height, bitCount, transparent};
    auto render = [this](IconFormatImage& image) { return RenderSelectionBitmap(image); };
    if (!InsertCommands::AddIconFormat(doc->GetIconFormats(), request, render, show))
        return false;
    // The entry's name is made of width, height and bit count; transparency is not part of it.
    if (CFormatDlgIcon* window = GetIconFormatWindow(true))
        window->AddAndSelectIcon(wxString::FromUTF8(InsertCommands::IconFormatName(width, height, bitCount)));
    return true;
}

bool CDrawView::RenderSelectionBitmap(IconFormatImage& image) const {
    CCanvas* layer = GetCurrentLayer();
    if (!layer || layer->m_lstSelection.empty()) return false;
    // Only the first selection entry is drawn. When that entry is a selection group, it stands for
    // the several figures selected.
    return InsertCommands::RenderIconImage(*layer->m_lstSelection.front(), image);
}
