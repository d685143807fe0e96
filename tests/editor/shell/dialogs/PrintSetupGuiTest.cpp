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

// The set-up opens on the active drawing's paper, its orientation too, not on the combo's caption
// ("纸张大小"): the page the editor takes without a printer is a letter page; a drawing's page of
// A4 laid across shows A4 landscape.
TEST_F(PrintSetupGui, TheDialogShowsTheActiveDrawingsPaper) {
    PrintSetup::Reset();
    struct Case {
        wxSize page;  // hundredths of an inch
        wxPaperSize paper;
        int orientation;  // the radio box: 0 portrait, 1 landscape
    };
    const Case cases[] = {
        {wxSize(850, 1100), wxPAPER_LETTER, 0},
        {wxSize(1169, 827), wxPAPER_A4, 1},
        {wxSize(583, 827), wxPAPER_A5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.x << " x " << c.page.y);
        ASSERT_NE(NewDrawing(), nullptr);
        Doc()->SetPageSize(c.page.x, c.page.y);
        wxString shown, caption;
        int orientation = -1;
        {
            ModalDriver<wxGenericPageSetupDialog> driver([&](wxGenericPageSetupDialog& dialog) {
                shown = dialog.m_paperTypeChoice->GetValue();
                orientation = dialog.m_orientationRadioBox->GetSelection();
                std::filesystem::create_directories("test-output");
                Capture(&dialog).SaveFile(wxString::Format("test-output/print-setup-%dx%d.png", c.page.x, c.page.y),
                                          wxBITMAP_TYPE_PNG);
                dialog.EndModal(wxID_CANCEL);
            });
            Command(ViewCmd::kFilePrintSetup);
            EXPECT_TRUE(driver.Driven());
        }
        const wxString name = wxThePrintPaperDatabase->ConvertIdToName(c.paper);
        EXPECT_TRUE(shown == name || shown == wxGetTranslation(name)) << shown.utf8_string() << " for " << name.utf8_string();
        EXPECT_EQ(orientation, c.orientation);
        EXPECT_EQ(Doc()->GetPageSize(), c.page);  // cancelled: the page is kept
    }
}

}  // namespace
