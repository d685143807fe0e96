// Insert commands in the running editor: the insert-symbol dialog, opened from the menu, puts the
// character of the clicked cell into the drawing as a symbol shape; an icon format of the selection
// shows up in the icon preview window.
#include <filesystem>

#include <wx/button.h>
#include <wx/combobox.h>

#include "../EditorGui.h"
#include "SymbolTestUtil.h"
#include "controls/CharListEx.h"
#include "editor/shapes/text/DrawChar.h"
#include "editor/shell/dialogs/DlgInsertSpecilChar.h"
#include "editor/shell/dialogs/FormatDlgIcon.h"
#include "editor/shell/dialogs/IconFormatDlg.h"
#include "editor/view/ViewCommands.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"
#include "platform/IconImage.h"

namespace {

class InsertGui : public EditorGui {};

void PressButton(wxWindow* dialog, int id) {
    auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

TEST_F(InsertGui, InsertSymbolDialogInsertsTheClickedCharacter) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    const size_t steps = Layer()->m_lstUndoTitles.size();
    ModalDriver<CDlgInsertSpecilChar> driver([](CDlgInsertSpecilChar& dialog) {
        CCharListEx* grid = dialog.GetGrid();
        PressAt(grid, grid->Logic().CellRect(33).GetPosition() + wxSize(8, 8));
        PressButton(&dialog, CDlgInsertSpecilChar::kInsert);
        // "关闭" once the posted insert had its turn.
        dialog.CallAfter([&dialog] { PressButton(&dialog, wxID_CANCEL); });
    });
    Command(ViewCmd::kInsertSymbol);
    EXPECT_TRUE(driver.Driven());
    EXPECT_FALSE(driver.TimedOut());
    Settle();
    ASSERT_EQ(Layer()->GetMemberCount(), 1);
    ExpectWebdingsA(Layer()->GetMemberAt(0));
    EXPECT_EQ(Layer()->m_lstUndoTitles.size(), steps + 1);
    EXPECT_EQ(Layer()->m_lstUndoTitles.front(), "添加图形");
    EXPECT_TRUE(ActiveView()->GetDocument()->IsModified());
    std::filesystem::create_directories("test-output");
    Capture(m_frame).SaveFile("test-output/insert-symbol-drawing.png", wxBITMAP_TYPE_PNG);
}

TEST_F(InsertGui, AddIconShowsTheFormatInThePreviewWindow) {
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    Command(ViewCmd::kToolRect);
    Drag(300, 300, 420, 380);
    ASSERT_EQ(Layer()->GetMemberCount(), 1);
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);
    CDrawDoc* doc = view->GetDrawDoc();

    // The command with the dialog's defaults: 16 x 16 at 8 bits.
    ModalDriver<CIconFormatDlg> driver([](CIconFormatDlg& dialog) { PressButton(&dialog, wxID_OK); });
    Command(ViewCmd::kAddIcon);
    EXPECT_TRUE(driver.Driven());
    EXPECT_FALSE(driver.TimedOut());
    ASSERT_EQ(doc->GetIconFormats().GetCount(), 1);
    EXPECT_EQ(doc->GetIconFormats().m_images[0].m_nWidth, 16);
    EXPECT_EQ(doc->GetIconFormats().m_images[0].m_nBitCount, 8);
    CFormatDlgIcon* preview = view->GetIconFormatWindow(false);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(preview->GetCombo()->GetString(0), wxString::FromUTF8("16x16, 8 位颜色"));

    ASSERT_TRUE(view->AddIconFormat(48, 48, 32, false));
    EXPECT_EQ(preview->GetCurSelIcon(), 1);
    EXPECT_EQ(view->GetSelectedIcon(), 1);
    EXPECT_EQ(preview->SelectedImage(), &doc->GetIconFormats().m_images[1]);

    // Picking the first entry shows it alone, centred at its own size.
    preview->GetCombo()->SetSelection(0);
    preview->OnSelChangeIcon();
    EXPECT_EQ(view->GetSelectedIcon(), 0);
    Gdiplus::Bitmap picture(100, 100);
    {
        Gdiplus::Graphics g(&picture);
        preview->PaintPreview(CFormatDlgIcon::kColor, g, 100, 100);
    }
    auto rgb = [&](int x, int y) {
        Gdiplus::Color c;
        picture.GetPixel(x, y, &c);
        return c.GetValue() & 0xFFFFFF;
    };
    EXPECT_EQ(rgb(10, 10), 0xFFFFFFu);  // outside the 16 x 16 image at (42, 42)
    EXPECT_NE(rgb(50, 50), 0xFFFFFFu);  // the figure's fill
    preview->OnEditIcon();               // a format is selected: nothing happens

    // The colour preview as painted, for people to look at.
    wxImage shot(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const uint32_t c = rgb(x, y);
            shot.SetRGB(x, y, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
        }
    std::filesystem::create_directories("test-output");
    shot.SaveFile("test-output/icon-preview-color.png", wxBITMAP_TYPE_PNG);
}

}  // namespace
