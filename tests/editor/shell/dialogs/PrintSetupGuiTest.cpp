// "打印设置" from the file menu: the set-up dialog, its paper taken on OK, and the active drawing's
// page and canvas following it; cancel changes nothing.
#include <cmath>
#include <vector>

#include <wx/combobox.h>
#include <wx/generic/prntdlgg.h>
#include <wx/paper.h>
#include <wx/print.h>
#include <wx/radiobox.h>

#include "../../EditorGui.h"
#include "editor/shell/dialogs/PrintSetup.h"
#include "editor/view/DrawPrintout.h"
#include "editor/view/ViewCommands.h"

namespace {

class PrintSetupGui : public EditorGui {
protected:
    void TearDown() override {
        PrintSetup::Reset();
        EditorGui::TearDown();
    }
    CDrawDoc* Doc() const { return dynamic_cast<CDrawDoc*>(ActiveView()->GetDocument()); }
    // 文件 -> 打印预览 of the active drawing: the paper of the preview's page in millimetres (as the
    // preview hands it to the printout), the preview closed again.
    wxSize PreviewPaperMm() {
        Command(ViewCmd::kFilePrintPreview);
        CDrawPreviewFrame* preview = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* p = dynamic_cast<CDrawPreviewFrame*>(window); p && !p->IsBeingDeleted()) preview = p;
        if (!preview) {
            ADD_FAILURE() << "no preview";
            return wxSize();
        }
        wxPrintPreviewBase* print = preview->GetControlBar() ? preview->GetControlBar()->GetPrintPreview() : nullptr;
        wxSize mm;
        if (print && print->GetPrintout()) print->GetPrintout()->GetPageSizeMM(&mm.x, &mm.y);
        preview->Close(true);
        Settle();
        return mm;
    }
    // 文件 -> 打印设置 as the menu sends it, without the wait for the events after it (the modal
    // dialog runs its own loop; a table of hundreds of dialogs would otherwise mostly wait).
    void OpenSetup() {
        wxCommandEvent event(wxEVT_MENU, ViewCmd::kFilePrintSetup);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
    }
    // The same without the preview's window: the preview made of the page set-up data as the
    // command makes it, once the active drawing's paper has been put into them.
    wxSize PreparedPaperMm() {
        PrintSetup::PreparePrinting(*m_manager, Doc());
        wxPrintDialogData data(m_manager->GetPageSetupDialogData().GetPrintData());
        wxPrintPreview preview(ActiveView()->OnCreatePrintout(), nullptr, &data);
        wxSize mm;
        if (preview.GetPrintout()) preview.GetPrintout()->GetPageSizeMM(&mm.x, &mm.y);
        return mm;
    }
};

// The page of a paper (tenths of a millimetre) as a printer gives it: whole millimetres, then
// hundredths of an inch, each rounded.
wxSize PageOfPaper(const wxSize& tenths) {
    const auto hundredths = [](int t) { return int(std::lround(((t + 5) / 10) * 1000.0 / 254)); };
    return wxSize(hundredths(tenths.x), hundredths(tenths.y));
}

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

// Every paper the set-up offers, upright and across: after OK the drawing's page is that paper
// (turned for landscape), the set-up opened again shows that paper, not the combo's caption
// ("纸张大小"), with that orientation, and the preview's page is that paper laid that way, not A4.
// A letter page (215.9 x 279.4 mm) came back as no paper at all, and was previewed as A4.
TEST_F(PrintSetupGui, EveryPaperOfferedIsKeptShownAgainAndPreviewed) {
    PrintSetup::Reset();
    ASSERT_NE(NewDrawing(), nullptr);
    // The papers offered: the paper list, in its order.
    unsigned offered = 0;
    {
        ModalDriver<wxGenericPageSetupDialog> driver([&](wxGenericPageSetupDialog& dialog) {
            offered = dialog.m_paperTypeChoice->GetCount();
            dialog.EndModal(wxID_CANCEL);
        });
        Command(ViewCmd::kFilePrintSetup);
        ASSERT_TRUE(driver.Driven());
    }
    ASSERT_EQ(offered, unsigned(wxThePrintPaperDatabase->GetCount()));
    ASSERT_GE(offered, 40u);
    for (unsigned i = 0; i < offered; ++i) {
        const wxPrintPaperType* paper = wxThePrintPaperDatabase->Item(i);
        ASSERT_NE(paper, nullptr);
        for (int orientation : {0, 1}) {
            const wxString name = wxGetTranslation(paper->GetName());
            SCOPED_TRACE(testing::Message() << name.utf8_string() << (orientation ? ", landscape" : ", portrait"));
            {
                ModalDriver<wxGenericPageSetupDialog> driver([&](wxGenericPageSetupDialog& dialog) {
                    ASSERT_EQ(dialog.m_paperTypeChoice->GetString(i), name);
                    dialog.m_paperTypeChoice->SetSelection(int(i));
                    dialog.m_orientationRadioBox->SetSelection(orientation);
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    ok.SetEventObject(&dialog);
                    dialog.ProcessWindowEvent(ok);
                });
                OpenSetup();
                ASSERT_TRUE(driver.Driven());
            }
            const wxSize listed = paper->GetSize();  // tenths of a millimetre
            const wxSize laid = orientation ? wxSize(listed.y, listed.x) : listed;
            EXPECT_EQ(Doc()->GetPageSize(), PageOfPaper(laid));

            int shown = -2, shownOrientation = -1;
            {
                ModalDriver<wxGenericPageSetupDialog> driver([&](wxGenericPageSetupDialog& dialog) {
                    shown = dialog.m_paperTypeChoice->GetSelection();
                    shownOrientation = dialog.m_orientationRadioBox->GetSelection();
                    dialog.EndModal(wxID_CANCEL);
                });
                OpenSetup();
                ASSERT_TRUE(driver.Driven());
            }
            EXPECT_EQ(shown, int(i));
            EXPECT_EQ(shownOrientation, orientation);

            // The preview's page, as 文件 -> 打印预览 makes it (ThePreviewOfANewDrawingIsOfItsPage shows
            // the command itself): the paper in whole millimetres as the toolkit gives it, laid as chosen.
            EXPECT_EQ(PreparedPaperMm(), wxSize(laid.x / 10, laid.y / 10));
        }
    }
}

// A new drawing before any paper was chosen has a letter page: the set-up shows Letter, and the
// preview's page is a letter page too, not A4; so is it for a drawing opened with an A5 page laid across.
TEST_F(PrintSetupGui, ThePreviewOfANewDrawingIsOfItsPage) {
    PrintSetup::Reset();
    ASSERT_NE(NewDrawing(), nullptr);
    ASSERT_EQ(Doc()->GetPageSize(), wxSize(850, 1100));
    EXPECT_EQ(PreviewPaperMm(), wxSize(215, 279));
    Doc()->SetPageSize(827, 583);
    EXPECT_EQ(PreviewPaperMm(), wxSize(210, 148));
    // Back to the new drawing's page: the preview follows the drawing again.
    Doc()->SetPageSize(850, 1100);
    EXPECT_EQ(PreviewPaperMm(), wxSize(215, 279));
}

// The paper of a page: within a millimetre of a listed paper, the nearest; none farther off.
TEST_F(PrintSetupGui, ThePaperOfAPageIsTheListedPaperWithinAMillimetre) {
    struct Case {
        wxSize tenths;
        wxPaperSize paper;  // wxPAPER_NONE: none
    };
    const Case cases[] = {
        {wxSize(2159, 2794), wxPAPER_LETTER}, {wxSize(2159, 2789), wxPAPER_LETTER}, {wxSize(2150, 2794), wxPAPER_LETTER},
        {wxSize(2101, 2970), wxPAPER_A4},     {wxSize(2970, 2100), wxPAPER_A4_ROTATED},
        {wxSize(2149, 2794), wxPAPER_NONE},   {wxSize(2000, 2000), wxPAPER_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tenths.x << " x " << c.tenths.y);
        const wxPrintPaperType* found = PrintSetup::PaperOfSize(c.tenths);
        EXPECT_EQ(found ? found->GetId() : wxPAPER_NONE, c.paper);
    }
}

// A page that is no listed paper is put into the set-up as its size in whole millimetres, rounded:
// the page's tenths of a millimetre ending in .4 go down, in .5 to .9 up (they were cut, the page
// shown 1 mm short). Across, the paper is the page turned upright, laid across.
TEST_F(PrintSetupGui, APageOfNoListedPaperIsShownInWholeMillimetresRounded) {
    struct Case {
        wxSize page;   // hundredths of an inch
        wxSize tenths;  // the page in tenths of a millimetre (for the reader)
        wxSize mm;      // the paper upright
        int orientation;
    };
    const Case cases[] = {
        {wxSize(557, 657), wxSize(1415, 1669), wxSize(142, 167), wxPORTRAIT},
        {wxSize(407, 807), wxSize(1034, 2050), wxSize(103, 205), wxPORTRAIT},
        {wxSize(657, 407), wxSize(1669, 1034), wxSize(103, 167), wxLANDSCAPE},
        {wxSize(807, 557), wxSize(2050, 1415), wxSize(142, 205), wxLANDSCAPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.x << " x " << c.page.y);
        ASSERT_EQ(wxSize((c.page.x * 254 + 50) / 100, (c.page.y * 254 + 50) / 100), c.tenths);
        ASSERT_EQ(PrintSetup::PaperOfSize(c.tenths), nullptr);
        ASSERT_EQ(PrintSetup::PaperOfSize(wxSize(c.tenths.y, c.tenths.x)), nullptr);
        wxPageSetupDialogData data;
        PrintSetup::ShowPage(data, c.page.x, c.page.y);
        EXPECT_EQ(data.GetPrintData().GetPaperId(), wxPAPER_NONE);
        EXPECT_EQ(data.GetPaperSize(), c.mm);
        EXPECT_EQ(data.GetPrintData().GetPaperSize(), c.mm);
        EXPECT_EQ(data.GetPrintData().GetOrientation(), c.orientation);
    }
}

// A drawing of a page that is no listed paper, the set-up opened and taken with OK as it shows it:
// the page kept is the page shown, within half a millimetre of the drawing's page (the last digit of
// the tenths rounded, not cut), and opened again the set-up shows the same.
TEST_F(PrintSetupGui, ACustomPageTakenAsShownIsKeptWithinHalfAMillimetre) {
    PrintSetup::Reset();
    ASSERT_NE(NewDrawing(), nullptr);
    Doc()->SetPageSize(557, 657);  // 141.5 x 166.9 mm
    const auto shown = [this](bool ok) {
        wxSize mm;
        ModalDriver<wxGenericPageSetupDialog> driver([&](wxGenericPageSetupDialog& dialog) {
            dialog.TransferDataFromWindow();
            mm = dialog.GetPageSetupDialogData().GetPaperSize();
            if (!ok) {
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
            event.SetEventObject(&dialog);
            dialog.ProcessWindowEvent(event);
        });
        OpenSetup();
        EXPECT_TRUE(driver.Driven());
        return mm;
    };
    EXPECT_EQ(shown(true), wxSize(142, 167));
    int w = 0, h = 0;
    ASSERT_TRUE(PrintSetup::ChosenPaperMm(w, h));
    EXPECT_EQ(wxSize(w, h), wxSize(142, 167));
    const wxSize kept = Doc()->GetPageSize();
    EXPECT_LE(std::abs((kept.x - 557) * 254), 50 * 100) << kept.x;  // half a millimetre
    EXPECT_LE(std::abs((kept.y - 657) * 254), 50 * 100) << kept.y;
    EXPECT_EQ(shown(false), wxSize(142, 167));
    EXPECT_EQ(Doc()->GetPageSize(), kept);
}

}  // namespace
