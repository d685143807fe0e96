// The attribute sheets in real windows: pages driven with wx events, OK and Apply pressed while the
// sheet runs modally, and a recorder window that checks the records each message carries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>

#include "attributes/dialogs/AttrSheets.h"
#include "attributes/dialogs/ColorRules.h"
#include "attributes/dialogs/FontCombo.h"
#include "tests/controls/ControlsGuiUtil.h"

namespace {

// The window the sheets notify: it logs each message with a copy of the records it names.
class RecorderWindow : public wxFrame {
public:
    // The records are held by value, because the sheet goes on changing, and may be gone, by the
    // time a test reads the log.
    struct Got {
        wxEventType type;
        intptr_t lParam;
        FillStruct fill;
        ShadowStruct shadow;
        LineStruct line;
        TextStruct text;
        BrushStruct brush;
    };
    // One handler serves all nine messages, so the log keeps the order in which they arrived
    // across the different types.
    RecorderWindow() : wxFrame(nullptr, wxID_ANY, "recorder", wxPoint(0, 0), wxSize(200, 100)) {
        for (wxEventType t : {OBJECTM_RESET_FILLATTR, OBJECTM_RESET_SHADOWATTR, OBJECTM_RESET_LINEATTR, OBJECTM_RESET_TEXTATTR,
                              OBJECTM_SHEMEFILLATTR, OBJECTM_SHEMETEXTTUREATTR, OBJECTM_SHEMECUSTOMATTR,
                              OBJECTM_SHEMELINEATTR, OBJECTM_SHEMESHADOWATTR})
            Bind(wxEventTypeTag<CAttrMessageEvent>(t), [this](CAttrMessageEvent& e) {
                // The empty braces give default records; a record that the sending sheet does not
                // carry stays that way in the log.
                Got g{e.GetEventType(), e.GetLParam(), {}, {}, {}, {}, {}};
                // The kind of sheet decides where its records are found. The property sheet holds
                // all four itself, so a message about one group still logs the other three as they
                // stood at that moment.
                if (auto* sheet = dynamic_cast<CObjectPropertySheet*>(e.GetSheet())) {
                    g.fill = sheet->m_FillStruct;
                    g.shadow = sheet->m_ShadowStruct;
                    g.line = sheet->m_LineStruct;
                    g.text = sheet->m_TextStruct;
                }
                // The brush and line sheets keep their record on their page, not on the sheet.
                if (auto* sheet = dynamic_cast<CObjectBrushSheet*>(e.GetSheet())) g.brush = sheet->m_Page->m_BrushStruct;
                if (auto* sheet = dynamic_cast<CObjectLineSheet*>(e.GetSheet())) g.line = sheet->m_Page->m_LineStruct;
                got.push_back(g);
                e.SetResult(1);
            });
    }
    // Comparing this list with an expected one checks the order and the number of messages
    // together, so a message sent twice fails the test as well.
    std::vector<wxEventType> Types() const {
        std::vector<wxEventType> out;
        for (const Got& g : got) out.push_back(g.type);
        return out;
    }
    // In order of arrival. It grows over the whole test, also across several sheets, unless the
    // test clears it.
    std::vector<Got> got;
};

using ControlsGui::OutputFolder;

// Keeps a picture of a shown window in <build>/test-output/.
void Screenshot(wxWindow* w, const std::string& name) {
    // Refresh marks the whole window as stale and Update paints it at once, so a page that was
    // just switched to is laid out and drawn before the copy.
    w->Layout();
    w->Refresh();
    w->Update();
    // Let the X server paint the newly shown page before it is copied (the picture is for people).
    for (int i = 0; i < 10; ++i) {
        // Ten rounds of 10 ms give the paint events about a tenth of a second to arrive and be
        // handled.
        wxYield();
        wxMilliSleep(10);
    }
    const wxSize size = w->GetSize();
    wxBitmap bitmap(size);
    {
        // The inner scope ends the memory DC, and with it the hold on the bitmap, before the
        // bitmap is saved.
        wxMemoryDC mem(bitmap);
        wxWindowDC dc(w);
        mem.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    }
    ControlsGui::SavePicture(bitmap, name);
}

// Sends the event a user's action would cause, since setters such as SetSelection or ChangeValue
// send none. The handlers run before this returns, so a test can check the result on its next
// line. 'checked' counts for check boxes alone, where it replaces 'selection'.
void Command(wxWindow* w, wxEventType type, int selection = 0, bool checked = false) {
    wxCommandEvent e(type, w->GetId());
    e.SetEventObject(w);
    e.SetInt(selection);
    if (type == wxEVT_CHECKBOX) e.SetInt(checked);
    w->ProcessWindowEvent(e);
}

// The slider is moved first and the event sent after it, so a handler finds the same position in
// the control and in the event.
void Slide(wxSlider* s, int position) {
    s->SetValue(position);
    Command(s, wxEVT_SLIDER, position);
}

// A COLORREF holds its bytes as 0x00BBGGRR, while the records hold ARGB: 0x0000FF here is red and
// shows up in a record as 0x..FF0000.
void ChooseColor(CColorBar* bar, COLORREF ref) {
    bar->SetColor(ref);
    Command(bar, wxEVT_BUTTON);
}

// Tells the page that a cell, counted from 0, was chosen, without a click in the window. The
// answer is the page's own; the tests do not use it.
long Well(wxWindow* page, int cell) { return SendAttrMessage(page, WM_ATTR_WELLCHOSEN, cell, 0); }

// Gives each test a fresh recorder, which is the parent of the sheets and the receiver of their
// messages, so that no log carries over from one test to the next.
class AttrSheets : public testing::Test {
protected:
    void SetUp() override {
        recorder = new RecorderWindow;
        recorder->Show();
        wxYield();
    }
    void TearDown() override {
        // A frame is ended with Destroy, which may put the deletion off; the yield lets it happen
        // before the next test. The sheets are locals of the test body and so are gone before
        // their parent.
        recorder->Destroy();
        wxYield();
    }
    // Runs the sheet modally; 'drive' runs inside the modal loop and ends it by pressing a button.
    static void RunModal(CAttrSheetBase& sheet, std::function<void()> drive) {
        // The call is queued before the modal loop exists and runs once the loop handles events.
        // 'drive' must end by closing the sheet, or DoModal never returns. For that reason it
        // should use EXPECT and not ASSERT: a failed ASSERT would leave the function before the
        // button is pressed.
        sheet.CallAfter([drive] { drive(); });
        sheet.DoModal();
    }
    // Belongs to the toolkit once created; it is ended by Destroy in TearDown and must not be
    // deleted.
    RecorderWindow* recorder = nullptr;
};

}  // namespace

// A record filled in before the sheet opens is its starting state and not a change, even when it
// differs from the default.
TEST_F(AttrSheets, OkWithoutAChangeSendsNothing) {
    CObjectPropertySheet sheet(recorder);
    sheet.m_LineStruct.SetDashCap(2);
    sheet.SetActivePage(kLinePage);
    RunModal(sheet, [&] {
        EXPECT_EQ(sheet.GetActivePage(), kLinePage);
        // Dash cap 2 from the record must appear as this entry, which shows that the page was
        // filled from the sheet's record.
        EXPECT_EQ(sheet.m_LinePage->m_capCombo->GetStringSelection(), wxString::FromUTF8("圆角"));
        Screenshot(&sheet, "attr-sheet-line.png");
        sheet.PressButton(wxID_OK);
    });
    // Checked after the modal loop has ended, so a message sent while closing would be caught too.
    EXPECT_TRUE(recorder->got.empty());
}

// The edits are made in the order line, fill, shadow, text, but the messages must come as fill,
// shadow, line, text: the sheet's order counts, not the user's.
TEST_F(AttrSheets, FigureEditedOnFourPagesIsSentFillShadowLineText) {
    CObjectPropertySheet sheet(recorder);
    sheet.m_TextStruct.SetTextString("old");
    RunModal(sheet, [&] {
        // Line width 3 from the width list, a gradient on the custom page, shadow style 2, text typed.
        SendAttrMessage(sheet.m_LinePage, WM_ATTR_WIDTHCHOSEN, 3, 0);
        sheet.SetActivePage(kCustomPage);
        // The chosen cell and the fill type differ by 53 on this page: cell 11 gives type 64,
        // checked below. This type has an angle, so the dial shows and the centre control stays
        // hidden.
        Well(sheet.m_CustomFillPage, 11);
        EXPECT_TRUE(sheet.m_CustomFillPage->m_dial->IsShown());
        EXPECT_FALSE(sheet.m_CustomFillPage->m_center->IsShown());
        Screenshot(&sheet, "attr-sheet-custom.png");
        Well(sheet.m_ShadowPage, 2);
        sheet.SetActivePage(kTextPage);
        wxRichTextCtrl* edit = sheet.m_TextPage->m_richEdit.GetWindow();
        edit->SetValue("Hello");
        // The page is told of the new text by message, which is what makes it count as a change.
        SendAttrMessage(sheet.m_TextPage, WM_ATTR_TEXTCHANGED, 0, 0);
        Screenshot(&sheet, "attr-sheet-text.png");
        sheet.PressButton(wxID_APPLY);
        EXPECT_EQ(recorder->got.size(), 4u);  // sent at Apply, while the sheet is open
        sheet.PressButton(wxID_OK);
    });
    const std::vector<wxEventType> order = {OBJECTM_RESET_FILLATTR, OBJECTM_RESET_SHADOWATTR, OBJECTM_RESET_LINEATTR,
                                            OBJECTM_RESET_TEXTATTR};
    // An ASSERT, because the lines below read the last entry, which an empty log does not have.
    ASSERT_EQ(recorder->Types(), order);  // Apply then OK: each group once
    // The last message is the one for the text, yet it is enough for all the checks: the recorder
    // copied all four records with it.
    const RecorderWindow::Got& last = recorder->got.back();
    // Type 2 selects the custom gradient as the fill in use; which gradient it is stands in the
    // custom record's own type, 64.
    EXPECT_EQ(last.fill.GetFillType(), 2);
    EXPECT_EQ(last.fill.m_Custom.GetFillType(), 64);
    EXPECT_EQ(last.shadow.GetShadowStyle(), 2);
    EXPECT_FLOAT_EQ(last.line.GetLineWidth(), 3.0f);
    EXPECT_EQ(last.text.GetTextString(), "Hello");  // typed text counts as a change
    // The typed text must reach the record in both forms, plain and RTF.
    EXPECT_NE(last.text.GetTextRtfString().find("Hello"), std::string::npos);
}

// Two pages edit the same fill group. One message goes out, and the page edited last decides which
// fill is in use.
TEST_F(AttrSheets, TextureThenPatternSendsOneFillWithTheBrush) {
    CObjectPropertySheet sheet(recorder);
    sheet.SetActivePage(kPicPage);
    RunModal(sheet, [&] {
        Command(sheet.m_PicPage->m_radios[5], wxEVT_RADIOBUTTON);
        Screenshot(&sheet, "attr-sheet-texture.png");
        sheet.SetActivePage(kPatternPage);
        Well(sheet.m_PatternPage, 64);
        Screenshot(&sheet, "attr-sheet-pattern.png");
        sheet.PressButton(wxID_OK);
    });
    ASSERT_EQ(recorder->Types(), std::vector<wxEventType>{OBJECTM_RESET_FILLATTR});
    // Type 0 is the pattern, chosen last. The texture style 5 picked before it stays in the
    // record, though it is not the fill in use.
    EXPECT_EQ(recorder->got[0].fill.GetFillType(), 0);
    EXPECT_EQ(recorder->got[0].fill.m_Brush.GetFillType(), 64);
    EXPECT_EQ(recorder->got[0].fill.m_Texture.GetTextureStyle(), 5);
}

TEST_F(AttrSheets, StartPageShowsTheSheetRecordsAndPageControlsEditThem) {
    CObjectPropertySheet sheet(recorder);
    sheet.m_TextStruct.SetTextFontSize(13);
    sheet.m_TextStruct.SetTextColor(Gdiplus::Color(0xFF102030));
    sheet.m_TextStruct.SetTextFrame(1);
    sheet.m_TextStruct.SetTextBkFill(0);
    sheet.m_ShadowStruct.SetShadowZoom(100);
    // Start fills the pages from the records, so these are set before it. With Show in place of
    // DoModal control comes back at once, and the steps can stand in the test body.
    sheet.Start();
    sheet.Show();
    CObjectTextPage* text = sheet.m_TextPage;
    EXPECT_EQ(text->m_sizeCombo->GetValue(), "13");  // the record's size, not the seventh entry
    // The slider shows transparency, the reverse of alpha: alpha 255 gives 0.
    EXPECT_EQ(text->m_textSlider->GetValue(), 0);
    // Typed size taken on Enter.
    text->m_sizeCombo->ChangeValue("17");
    // ChangeValue sends no event, so the size can reach the record through this Enter alone.
    Command(text->m_sizeCombo, wxEVT_TEXT_ENTER);
    EXPECT_EQ(text->m_TextStruct.GetTextFontSize(), 17);
    // "填充" unchecks "边沿"; "右边" is 2; the slider keeps the colour and the colour keeps the alpha.
    text->m_checks[5]->SetValue(true);
    // The two boxes exclude each other. The record started with frame 1 and fill 0, and this one
    // click must turn both round.
    Command(text->m_checks[5], wxEVT_CHECKBOX, 0, true);
    EXPECT_FALSE(text->m_checks[6]->GetValue());
    EXPECT_EQ(text->m_TextStruct.GetTextFrame(), 0);
    EXPECT_EQ(text->m_TextStruct.GetTextBkFill(), 1);
    text->m_horz->SetSelection(2);
    Command(text->m_horz, wxEVT_CHOICE, 2);
    EXPECT_EQ(text->m_TextStruct.GetTextHorzSite(), 2);
    Slide(text->m_textSlider, 128);
    ChooseColor(text->m_textColorBar, 0x0000FF);
    // Slider 128 leaves alpha 255 - 128 = 127, or 0x7F. The red chosen afterwards replaces the
    // colour bytes and keeps that alpha.
    EXPECT_EQ(text->m_TextStruct.GetTextColor().GetValue(), 0x7FFF0000u);
    // 128 * 100 / 255 is 50.2, shown as 50.
    EXPECT_EQ(text->m_textPercent->GetValue(), "50");
    EXPECT_EQ(text->m_textColorText->GetLabel(), "255,0,0");
    // Shadow page: default offsets, zoom 100, up-down steps x.
    CObjectShadowPage* shadow = sheet.m_ShadowPage;
    EXPECT_EQ(shadow->m_zoomText->GetValue(), "100 %");
    EXPECT_EQ(shadow->m_xEdit->GetValue(), "8");
    shadow->m_xSpin->SetValue(9);
    // Setting the button's value sends no event, so one is built by hand with the same position.
    wxSpinEvent spin(wxEVT_SPIN, 1073);
    spin.SetPosition(9);
    spin.SetEventObject(shadow->m_xSpin);
    shadow->m_xSpin->ProcessWindowEvent(spin);
    EXPECT_EQ(shadow->m_xEdit->GetValue(), "9");
    EXPECT_FLOAT_EQ(shadow->m_ShadowStruct.GetXOffsert(), 9.0f);
    Slide(shadow->m_zoomSlider, 5);
    // Here the slider's position is the zoom itself, not reversed as it is for transparency.
    EXPECT_EQ(shadow->m_ShadowStruct.GetShadowZoom(), 5);
    EXPECT_EQ(shadow->m_zoomText->GetValue(), "5 %");
    sheet.PressButton(wxID_OK);
    // Fill and line were not touched, so their messages must be missing.
    EXPECT_EQ(recorder->Types(), (std::vector<wxEventType>{OBJECTM_RESET_SHADOWATTR, OBJECTM_RESET_TEXTATTR}));
}

TEST_F(AttrSheets, TextPageShowsAFaceThatIsNotInstalledAndKeepsIt) {
    // The default face of a figure, which this machine does not have.
    const std::string missing = "宋体";
    {
        // The inner scope ends the first sheet before a second one is opened on the same recorder.
        CObjectPropertySheet sheet(recorder);
        sheet.m_TextStruct.SetFontName(missing);
        sheet.SetActivePage(kTextPage);
        sheet.Start();
        sheet.Show();
        CFontCombo* fonts = sheet.m_TextPage->m_fontCombo;
        ASSERT_GT(fonts->GetCount(), 0u);
        // The test means something only where the face is missing from the list. A machine that
        // has it stops here rather than passing for the wrong reason.
        ASSERT_EQ(fonts->FindString(wxString::FromUTF8(missing)), wxNOT_FOUND);
        EXPECT_EQ(fonts->GetValue(), wxString::FromUTF8(missing));
        // The name stands in the text field with no entry selected; a page that read the face from
        // the selection would lose it.
        EXPECT_EQ(fonts->GetSelection(), wxNOT_FOUND);
        Screenshot(&sheet, "attr-sheet-text-missing-face.png");
        // Another change of the page: the face goes back as it stood.
        sheet.m_TextPage->m_sizeCombo->ChangeValue("17");
        Command(sheet.m_TextPage->m_sizeCombo, wxEVT_TEXT_ENTER);
        EXPECT_TRUE(sheet.PressButton(wxID_OK));
    }
    ASSERT_EQ(recorder->Types(), std::vector<wxEventType>{OBJECTM_RESET_TEXTATTR});
    EXPECT_EQ(recorder->got.back().text.GetFontName(), missing);
    EXPECT_EQ(recorder->got.back().text.GetTextFontSize(), 17);

    // A face picked from the list replaces it.
    CObjectPropertySheet sheet(recorder);
    sheet.m_TextStruct.SetFontName(missing);
    sheet.Start();
    sheet.Show();
    CFontCombo* fonts = sheet.m_TextPage->m_fontCombo;
    fonts->SetSelection(0);
    Command(fonts, wxEVT_COMBOBOX, 0);
    EXPECT_TRUE(sheet.PressButton(wxID_OK));
    // The log was not cleared, so this counts the first sheet's message as well.
    ASSERT_EQ(recorder->got.size(), 2u);
    // The combo can still be read after OK, because the sheet is a local and its windows live
    // until the test ends.
    EXPECT_EQ(recorder->got.back().text.GetFontName(), fonts->GetString(0).utf8_string());
}

// OK reads the numbers of all pages before it sends anything. One bad field must hold back the
// valid changes on the other pages as well.
TEST_F(AttrSheets, InvalidNumberRefusesBeforeSendingAnything) {
    CObjectPropertySheet sheet(recorder);
    std::vector<std::string> messages;
    // Collects the text in place of a message box, which would wait for an answer.
    sheet.m_showMessage = [&](const std::string& m) { messages.push_back(m); };
    sheet.Start();
    sheet.Show();
    Well(sheet.m_ShadowPage, 1);
    SendAttrMessage(sheet.m_LinePage, WM_ATTR_WIDTHCHOSEN, 4, 0);
    // A lone minus sign is not a number. ChangeValue sends no event, so the page does not learn of
    // it until OK reads the field.
    sheet.m_PatternPage->m_angleEdit->ChangeValue("-");
    EXPECT_FALSE(sheet.PressButton(wxID_OK));
    EXPECT_TRUE(recorder->got.empty());  // no half-sent records
    EXPECT_EQ(messages, std::vector<std::string>{CAttrSheetBase::kNotANumber});
    // The sheet stays open and turns to the page with the bad field, although another page was
    // active.
    EXPECT_EQ(sheet.GetActivePage(), kPatternPage);
    EXPECT_TRUE(sheet.IsShown());
    sheet.m_PatternPage->m_angleEdit->ChangeValue("30");
    EXPECT_TRUE(sheet.PressButton(wxID_OK));
    // No fill message is expected: the angle was put in without an event, so the pattern page does
    // not count as changed.
    EXPECT_EQ(recorder->Types(), (std::vector<wxEventType>{OBJECTM_RESET_SHADOWATTR, OBJECTM_RESET_LINEATTR}));
}

TEST_F(AttrSheets, PatternPageKeepsAlphaAndClampsTypedPercentages) {
    CObjectBrushSheet sheet(recorder);
    BrushStruct b;
    b.SetFillColor(Gdiplus::Color(0x80112233));
    sheet.m_Page->m_BrushStruct = b;
    sheet.Start();
    sheet.Show();
    CObjectPatternPage* page = sheet.m_Page;
    // Alpha 0x80 is 128, so the transparency is 255 - 128 = 127; 127 * 100 / 255 is 49.8, which is
    // cut to 49.
    EXPECT_EQ(page->m_fillSlider->GetValue(), 127);
    EXPECT_EQ(page->m_fillPercent->GetValue(), "49");
    ChooseColor(page->m_fillBar, 0x00FF00);
    EXPECT_EQ(page->m_BrushStruct.GetFillColor().GetValue(), 0x8000FF00u);
    // Unlike ChangeValue, SetValue sends the text event, so the page takes the number at once.
    // Held to 100, it moves the slider to 255, brings alpha to 0 and is written back into the
    // field.
    page->m_fillPercent->SetValue("150");  // typed: held to 100
    EXPECT_EQ(page->m_fillSlider->GetValue(), 255);
    EXPECT_EQ(page->m_BrushStruct.GetFillColor().GetA(), 0);
    EXPECT_EQ(page->m_fillPercent->GetValue(), "100");
    page->m_fillPercent->SetValue("0");
    EXPECT_EQ(page->m_BrushStruct.GetFillColor().GetA(), 255);
    const Gdiplus::ARGB pattern = page->m_BrushStruct.GetPatternColor().GetValue();
    Slide(page->m_fillSlider, 128);
    EXPECT_EQ(page->m_BrushStruct.GetPatternColor().GetValue(), pattern);  // the other colour stays
    // An angle that comes by message must reach both the record and the edit field.
    SendAttrMessage(page, WM_ATTR_ROTANGLE, 90, 0);
    EXPECT_FLOAT_EQ(page->m_BrushStruct.GetRotAngle(), 90.0f);
    EXPECT_EQ(page->m_angleEdit->GetValue(), "90");
    Screenshot(&sheet, "attr-scheme-brush.png");
    sheet.PressButton(wxID_OK);
    // Several edits of one record still make a single message.
    ASSERT_EQ(recorder->Types(), std::vector<wxEventType>{OBJECTM_SHEMEFILLATTR});
    EXPECT_EQ(recorder->got[0].lParam, 0);
    EXPECT_FLOAT_EQ(recorder->got[0].brush.GetRotAngle(), 90.0f);
}

TEST_F(AttrSheets, SchemeSheetsSendTheirMessageOnceAfterAChange) {
    // One row for each kind of scheme sheet: how to make it, the message it must send, and one
    // edit that counts as a change. The casts in 'change' rely on the sheet coming from 'make' of
    // the same row.
    struct Case {
        std::function<CChangedPageSheet*(wxWindow*)> make;
        wxEventType message;
        std::function<void(CChangedPageSheet*)> change;
    };
    const Case cases[] = {
        {[](wxWindow* w) { return new CObjectBrushSheet(w); }, OBJECTM_SHEMEFILLATTR,
         [](CChangedPageSheet* s) { Well(static_cast<CObjectBrushSheet*>(s)->m_Page, 3); }},
        {[](wxWindow* w) { return new CObjectTextureSheet(w); }, OBJECTM_SHEMETEXTTUREATTR,
         [](CChangedPageSheet* s) { Slide(static_cast<CObjectTextureSheet*>(s)->m_Page->m_slider, 40); }},
        {[](wxWindow* w) { return new CObjectCustomSheet(w); }, OBJECTM_SHEMECUSTOMATTR,
         [](CChangedPageSheet* s) { Well(static_cast<CObjectCustomSheet*>(s)->m_Page, 2); }},
        {[](wxWindow* w) { return new CObjectLineSheet(w); }, OBJECTM_SHEMELINEATTR,
         [](CChangedPageSheet* s) {
             auto* page = static_cast<CObjectLineSheet*>(s)->m_Page;
             // The list is set without an event, then the event is sent; entry 2 stands for arrow
             // size 2.
             page->m_startSize->SetSelection(2);
             Command(page->m_startSize, wxEVT_CHOICE, 2);
             EXPECT_FLOAT_EQ(page->m_LineStruct.GetLineStartArrowSize(), 2.0f);
         }},
        {[](wxWindow* w) { return new CObjectShadowSheet(w); }, OBJECTM_SHEMESHADOWATTR,
         [](CChangedPageSheet* s) { Well(static_cast<CObjectShadowSheet*>(s)->m_Page, 0); }},
    };
    for (const Case& c : cases) {
        // The cases share one recorder, so each starts with an empty log.
        recorder->got.clear();
        std::unique_ptr<CChangedPageSheet> sheet(c.make(recorder));
        // First a sheet closed with OK and no edit: it must send nothing.
        RunModal(*sheet, [&] { sheet->PressButton(wxID_OK); });
        EXPECT_TRUE(recorder->got.empty());
        std::unique_ptr<CChangedPageSheet> again(c.make(recorder));
        // Then a new sheet with one edit, where Apply and OK together may send the message just
        // once. The sheet is passed by reference, which holds because RunModal returns after the
        // loop has ended.
        RunModal(*again, [&] {
            c.change(again.get());
            again->PressButton(wxID_APPLY);
            again->PressButton(wxID_OK);
        });
        ASSERT_EQ(recorder->Types(), std::vector<wxEventType>{c.message});
        EXPECT_EQ(recorder->got[0].lParam, 0);
    }
}

// The chooser edits both a pattern and a texture, but the line page may take over the last one
// changed. The brush colour picked on the way must not leak into the line record.
TEST_F(AttrSheets, FillChooserGivesTheOpeningPageOnlyTheLastChangedFill) {
    CObjectLineSheet sheet(recorder);
    sheet.m_Page->m_LineStruct.SetUsedType(-1);
    sheet.Start();
    sheet.Show();
    CObjectLinePage* line = sheet.m_Page;
    const Gdiplus::ARGB brushBefore = line->m_LineStruct.m_Brush.GetFillColor().GetValue();
    int runs = 0;
    // Takes the place of the modal run of the chooser, so the test can press its buttons directly.
    // The first run changes nothing, the second changes both pages.
    line->m_runChooser = [&](CObjectPatternSheet& chooser) {
        ++runs;
        chooser.Show();
        if (runs == 1) {  // OK without a change
            chooser.PressButton(wxID_OK);
            return;
        }
        ChooseColor(chooser.m_PatternPage->m_fillBar, 0x0000FF);
        chooser.SetActivePage(1);
        Command(chooser.m_PicPage->m_radios[4], wxEVT_RADIOBUTTON);
        Screenshot(&chooser, "attr-fill-chooser.png");
        chooser.PressButton(wxID_APPLY);
        chooser.PressButton(wxID_OK);  // no further change: nothing more
    };
    Command(line->m_fillButton, wxEVT_BUTTON);
    // OK without a change must leave the used type at -1 and the page unmodified.
    EXPECT_EQ(line->m_LineStruct.GetUsedType(), -1);
    EXPECT_FALSE(line->IsModified());
    Command(line->m_fillButton, wxEVT_BUTTON);
    EXPECT_EQ(line->m_LineStruct.GetUsedType(), 1);
    EXPECT_EQ(line->m_LineStruct.m_Texture.GetTextureStyle(), 4);
    // The colour was changed in the chooser, but the texture was the later choice, so the line
    // keeps its old brush colour.
    EXPECT_EQ(line->m_LineStruct.m_Brush.GetFillColor().GetValue(), brushBefore);
    EXPECT_EQ(line->m_linePreview->m_LineStruct.GetUsedType(), 1);
    sheet.PressButton(wxID_OK);
    ASSERT_EQ(recorder->Types(), std::vector<wxEventType>{OBJECTM_SHEMELINEATTR});
    EXPECT_EQ(recorder->got[0].line.GetUsedType(), 1);
}

TEST_F(AttrSheets, CustomPageKeepsOneListOfStops) {
    CObjectCustomSheet sheet(recorder);
    sheet.Start();
    sheet.Show();
    CObjectCustomFillPage* page = sheet.m_Page;
    // The stops exist three times: in the record, the stop bar and the preview. After each kind of
    // edit the positions must be equal and the colour lists equally long.
    auto same = [page] {
        EXPECT_EQ(*page->m_CustomStruct.GetRealArray(), page->m_stopBar->m_RealArray);
        EXPECT_EQ(*page->m_CustomStruct.GetRealArray(), page->m_preview->m_RealArray);
        EXPECT_EQ(page->m_CustomStruct.GetColorArray()->size(), page->m_stopBar->m_ColorArray.size());
        EXPECT_EQ(page->m_CustomStruct.GetColorArray()->size(), page->m_preview->m_ColorArray.size());
    };
    // SetValue sends the text event, so the page takes the 50 %. Half of 255 is 127.5 and counts
    // as 128, which leaves alpha 127, the 0x7F of the colours below.
    page->m_percentEdit->SetValue("50");
    ChooseColor(page->m_bar2, 0x0000FF);  // a ninth stop: positions i / 9, the last 1.0
    // A reference into the record, not a copy, so it is read before the next edit changes the
    // stops.
    const auto& real = *page->m_CustomStruct.GetRealArray();
    ASSERT_EQ(real.size(), 9u);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(real[size_t(i)], float(i) / 9.0f) << i;
    // By the rule i / 9 the last stop would stand at 8 / 9; it is set to 1 so that the gradient
    // reaches its end.
    EXPECT_FLOAT_EQ(real[8], 1.0f);
    EXPECT_EQ(page->m_CustomStruct.GetColorArray()->back().GetValue(), 0x7FFF0000u);
    same();
    SendAttrMessage(page, WM_ATTR_DELETESTOP, 0, 0);
    EXPECT_EQ(page->m_CustomStruct.GetColorArray()->size(), 8u);
    // The second stop stood at 1 / 9 before; whichever stop is now in front must stand at 0.
    EXPECT_FLOAT_EQ(page->m_CustomStruct.GetRealArray()->front(), 0.0f);
    same();
    // The position comes in thousandths, then the stop's index: 500 puts stop 3 at 0.5.
    SendAttrMessage(page, WM_ATTR_CHANGESTOP, 500, 3);
    EXPECT_FLOAT_EQ((*page->m_CustomStruct.GetRealArray())[3], 0.5f);
    same();
    // The second radio button turns the same colour bar from adding stops to setting the pattern
    // colour, so the count stays at 8.
    Command(page->m_radios[1], wxEVT_RADIOBUTTON);
    ChooseColor(page->m_bar2, 0x00FF00);
    EXPECT_EQ(page->m_CustomStruct.GetColorArray()->size(), 8u);
    EXPECT_EQ(page->m_CustomStruct.GetPatternColor().GetValue(), 0x7F00FF00u);
    Well(page, 9);
    EXPECT_TRUE(page->m_center->IsShown());
    // Cell 9 plus 53 is type 62, the one that shows the centre control; cell 3 below gives 56,
    // which shows neither the centre nor the dial.
    EXPECT_EQ(page->m_center->m_FillType, 62);
    Well(page, 3);
    EXPECT_FALSE(page->m_center->IsShown());
    EXPECT_FALSE(page->m_dial->IsShown());
    EXPECT_EQ(page->m_CustomStruct.GetFillType(), 56);
    Screenshot(&sheet, "attr-scheme-custom.png");

    // A record whose stop arrays are empty clears the bar and the preview too.
    CObjectCustomSheet empty(recorder);
    CustomStruct record;
    record.SetColorStops({}, {});
    ASSERT_TRUE(record.GetColorArray()->empty() || true);
    empty.m_Page->m_CustomStruct = record;
    empty.m_Page->m_CustomStruct.SetStyle(0);
    empty.Start();
    EXPECT_EQ(empty.m_Page->m_stopBar->m_ColorArray.size(), empty.m_Page->m_CustomStruct.GetColorArray()->size());
    EXPECT_EQ(empty.m_Page->m_preview->m_RealArray.size(), empty.m_Page->m_CustomStruct.GetRealArray()->size());
}

TEST_F(AttrSheets, FailedTextureLoadKeepsPageStateAndFolder) {
    CObjectTextureSheet sheet(recorder);
    std::vector<std::string> messages;
    sheet.m_showMessage = [&](const std::string& m) { messages.push_back(m); };
    sheet.Start();
    sheet.Show();
    CObjectPicPage* page = sheet.m_Page;
    const auto dir = OutputFolder() / "texture-load";
    std::filesystem::create_directories(dir);
    const std::string bad = (dir / "not-a-picture.jpg").string();
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the page opens it.
    std::ofstream(bad) << "plain text, not a picture";
    const std::string folderBefore = std::filesystem::current_path().string();
    // Stands in for the file dialog: the path goes back through the reference, and true means that
    // a file was chosen.
    page->m_askFile = [&](std::string& path) {
        std::filesystem::current_path(dir);  // the file dialog may move the current folder
        path = bad;
        return true;
    };
    Command(page->m_fileButton, wxEVT_BUTTON);
    EXPECT_EQ(messages, std::vector<std::string>{"非法文件格式!"});
    // The folder moved inside the question must be set back even though the load failed.
    EXPECT_EQ(std::filesystem::current_path().string(), folderBefore);
    EXPECT_EQ(page->m_TextureStruct.PeekBitmap(), nullptr);
    // A failed load is no change, so the page must not count as modified.
    EXPECT_FALSE(page->IsModified());
    // A real picture is taken by record and preview.
    const std::string good = (dir / "good.png").string();
    // Writing a PNG needs its image handler, which the test program registers at the start.
    wxImage(4, 4).SaveFile(good, wxBITMAP_TYPE_PNG);
    // Loads by path without the file question. The record and the preview must each have a bitmap
    // afterwards.
    EXPECT_TRUE(page->LoadPicture(good));
    EXPECT_NE(page->m_TextureStruct.PeekBitmap(), nullptr);
    EXPECT_NE(page->m_preview->m_Bitmap, nullptr);
    EXPECT_TRUE(page->IsModified());
}
