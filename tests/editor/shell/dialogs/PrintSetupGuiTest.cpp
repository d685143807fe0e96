// "打印设置" from the file menu: the set-up dialog, its paper taken on OK, and the active drawing's
// page and canvas following it; cancel changes nothing.
#include <wx/combobox.h>
#include <wx/generic/prntdlgg.h>
#include <wx/paper.h>
#include <wx/radiobox.h>

#include "../../EditorGui.h"
#include "editor/shell/dialogs/PrintSetup.h"
#include "editor/view/ViewCommands.h"

namespace {

class PrintSetupGui : public EditorGui {
protected:
    void TearDown() override {
        PrintSetup::Reset();
        EditorGui::TearDown();
    }
    CDrawDoc* Doc() const { return dynamic_cast<CDrawDoc*>(ActiveView()->GetDocument()); }
};

TEST_F(PrintSetupGui, TheChosenPaperBecomesThePageOfTheActiveDrawing) {
    PrintSetup::Reset();
    CDrawView* view = NewDrawing();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Doc()->GetPageSize(), wxSize(850, 1100));  // no printer known yet

    // Cancel: nothing changes.
    {
        ModalDriver<wxGenericPageSetupDialog> driver([](wxGenericPageSetupDialog& dialog) { dialog.EndModal(wxID_CANCEL); });
        Command(ViewCmd::kFilePrintSetup);
        EXPECT_TRUE(driver.Driven());
    }
    EXPECT_EQ(Doc()->GetPageSize(), wxSize(850, 1100));
    int w = 0, h = 0;
    EXPECT_FALSE(PrintSetup::ChosenPaperMm(w, h));

    // A5 landscape: 210 x 148 mm, the page 827 x 583 hundredths of an inch, the canvas 1.2 times.
    {
        ModalDriver<wxGenericPageSetupDialog> driver([](wxGenericPageSetupDialog& dialog) {
            const wxString a5 = wxThePrintPaperDatabase->ConvertIdToName(wxPAPER_A5);
            ASSERT_NE(dialog.m_paperTypeChoice->FindString(a5), wxNOT_FOUND);
            dialog.m_paperTypeChoice->SetSelection(dialog.m_paperTypeChoice->FindString(a5));
            dialog.m_orientationRadioBox->SetSelection(1);
            std::filesystem::create_directories("test-output");
            Capture(&dialog).SaveFile("test-output/print-setup.png", wxBITMAP_TYPE_PNG);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);  // as the button sends it: the fields are taken first
            ok.SetEventObject(&dialog);
            dialog.ProcessWindowEvent(ok);
        });
        Command(ViewCmd::kFilePrintSetup);
        EXPECT_TRUE(driver.Driven());
        EXPECT_FALSE(driver.TimedOut());
    }
    ASSERT_TRUE(PrintSetup::ChosenPaperMm(w, h));
    EXPECT_EQ(wxSize(w, h), wxSize(210, 148));
    EXPECT_EQ(Doc()->GetPageSize(), wxSize(827, 583));
    EXPECT_EQ(Doc()->GetCanvasSize(), wxSize(992, 699));
    // A new drawing takes the chosen paper too.
    ASSERT_NE(NewDrawing(), nullptr);
    EXPECT_EQ(Doc()->GetPageSize(), wxSize(827, 583));
}

}  // namespace
