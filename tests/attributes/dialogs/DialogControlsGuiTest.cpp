// The dialogs' controls in real windows: message delivery (sent versus posted), mouse and keys routed
// to the controls, the lists and dialogs, and the off-screen picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/textctrl.h>

#include "attributes/dialogs/ColorStopBar.h"
#include "attributes/dialogs/DigitalEdit.h"
#include "attributes/dialogs/FontCombo.h"
#include "attributes/dialogs/LineCombos.h"
#include "attributes/dialogs/Pickers.h"
#include "attributes/dialogs/Previews.h"
#include "attributes/dialogs/RichEditEx.h"
#include "attributes/dialogs/StyleWells.h"
#include "attributes/records/PenAndBrush.h"
#include "tests/controls/ControlsGuiUtil.h"

namespace {

// A page stand-in that logs every attribute message it receives, in order.
class Recorder : public wxPanel, public IDigitalEditPage {
public:
    // The fields are copied out because the event itself is only lent to the handler for the
    // length of the call. The sheet pointer is not owned.
    struct Got {
        wxEventType type;
        intptr_t w, l;
        double value;
        wxWindow* sheet;
    };
    // One handler is bound for each listed type. A type missing from the list is never recorded
    // and Count gives 0 for it, so a test that watches a new message has to add it here.
    explicit Recorder(wxWindow* parent) : wxPanel(parent) {
        for (wxEventType t : {OBJECTM_RESET_FILLATTR, OBJECTM_SHEMELINEATTR, WM_ATTR_CENTERCHOSEN, WM_ATTR_CHANGESTOP,
                              WM_ATTR_DELETESTOP, WM_ATTR_WELLFOCUS, WM_ATTR_WELLCHOSEN, WM_ATTR_WIDTHCHOSEN,
                              WM_ATTR_TEXTCHANGED, WM_ATTR_ROTANGLE})
            Bind(wxEventTypeTag<CAttrMessageEvent>(t), [this](CAttrMessageEvent& e) {
                got.push_back({e.GetEventType(), e.GetWParam(), e.GetLParam(), e.GetValue(), e.GetSheet()});
                // This is the value a sender gets back from SendAttrMessage.
                e.SetResult(1);
            });
    }
    // The number field reports through this interface and not by message, so its values go into a
    // list of their own.
    void OnSelPatternDigital(wxTextCtrl* edit) override { digits.push_back(edit->GetValue().ToStdString()); }
    size_t Count(wxEventType t) const {
        return size_t(std::count_if(got.begin(), got.end(), [t](const Got& g) { return g.type == t; }));
    }
    std::vector<Got> got;
    std::vector<std::string> digits;
};

// Gives each test a fresh shown frame with a Recorder filling it. Controls that tests create with
// new belong to their parent window and are destroyed with the frame, so no test deletes them.
class DialogControls : public testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "attribute controls", wxDefaultPosition, wxSize(800, 600));
        page = new Recorder(frame);
        page->SetSize(800, 600);
        frame->Show();
        // Lets the show and size events run before a test starts clicking at fixed coordinates.
        wxYield();
    }
    void TearDown() override {
        frame->Destroy();
        // Destroy on a top-level window only schedules the deletion, so the loop is given a turn
        // before the next test builds its own frame.
        wxYield();
    }
    static void Mouse(wxWindow* w, wxEventType type, int x, int y) { ControlsGui::Mouse(w, type, wxPoint(x, y)); }
    static void Key(wxWindow* w, wxEventType type, int code) { ControlsGui::Key(w, code, type); }
    wxFrame* frame = nullptr;
    Recorder* page = nullptr;
};

using ControlsGui::OutputFolder;

}  // namespace

TEST_F(DialogControls, SentMessagesArriveAtOncePostedOnesFromTheLoop) {
    // The 1 was set by the Recorder's handler, which shows that the handler ran before the call
    // returned.
    EXPECT_EQ(SendAttrMessage(page, OBJECTM_RESET_FILLATTR, 0, 0, frame), 1);
    ASSERT_EQ(page->got.size(), 1u);
    EXPECT_EQ(page->got[0].sheet, frame);  // the sheet in place of a window handle

    PostAttrMessage(page, OBJECTM_SHEMELINEATTR, 0, 0, frame);
    EXPECT_EQ(page->got.size(), 1u);  // not yet
    // Posting only queues the event. Running the pending queue by hand delivers it without
    // entering a main loop.
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(page->got.size(), 2u);
    EXPECT_EQ(page->got[1].type, OBJECTM_SHEMELINEATTR);
}

// The chosen point is a percentage of the 90 pixel picker, cut to a whole number: 44 * 100 / 90
// gives 48, 9 * 100 / 90 gives 10, and 45 gives 50. The press and the motion are posted, while the
// release is sent.
TEST_F(DialogControls, CentrePickerPostsWhileDraggingAndSendsAtRelease) {
    auto* picker = new CCenterPoint(page, wxID_ANY, wxPoint(10, 10), wxSize(90, 90));
    picker->m_FillType = 62;
    wxYield();
    Mouse(picker, wxEVT_LEFT_DOWN, 44, 9);
    ASSERT_TRUE(picker->HasCapture());
    Mouse(picker, wxEVT_MOTION, 45, 45);
    EXPECT_EQ(page->Count(WM_ATTR_CENTERCHOSEN), 0u);  // posted: still queued
    Mouse(picker, wxEVT_LEFT_UP, 45, 45);
    ASSERT_EQ(page->Count(WM_ATTR_CENTERCHOSEN), 1u);  // the release is sent
    EXPECT_EQ(page->got.back().w, 50);
    EXPECT_FALSE(picker->HasCapture());
    // The sent release overtook the queue, so the order of arrival is release, press, motion, and
    // got[1] holds the press at (44, 9).
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(page->Count(WM_ATTR_CENTERCHOSEN), 3u);  // the two drag updates arrive afterwards
    EXPECT_EQ(page->got[1].w, 48);
    EXPECT_EQ(page->got[1].l, 10);
}

// Repeats the model's drag and delete through real mouse events. x = 90 picks stop 3 at 0.45, and
// x = 100 moves it to 500 thousandths.
TEST_F(DialogControls, StopBarSendsMovesAndPostsRemovals) {
    auto* bar = new CCustomAdjustWnd(page, wxID_ANY, wxPoint(0, 0), wxSize(200, 30));
    wxYield();
    Mouse(bar, wxEVT_LEFT_DOWN, 90, 25);
    Mouse(bar, wxEVT_MOTION, 100, 5);
    ASSERT_EQ(page->Count(WM_ATTR_CHANGESTOP), 1u);
    EXPECT_EQ(page->got.back().w, 500);
    EXPECT_EQ(page->got.back().l, 3);
    Mouse(bar, wxEVT_LEFT_UP, 100, 5);
    // x = 10 lies in the first segment, so stop 0 is removed. The bar changes its own stops during
    // the click, and the page hears of it only when the queue runs.
    Mouse(bar, wxEVT_LEFT_DCLICK, 10, 5);
    EXPECT_EQ(page->Count(WM_ATTR_DELETESTOP), 0u);
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(page->Count(WM_ATTR_DELETESTOP), 1u);
    EXPECT_EQ(page->got.back().w, 0);
    EXPECT_EQ(bar->m_RealArray.front(), 0.0f);
}

// The parent is the frame but the messages must reach the page, so m_pOwner decides who is told,
// not the window tree.
TEST_F(DialogControls, WellTellsItsOwner) {
    auto* well = new CHatchWellWnd(frame, wxID_ANY, wxPoint(0, 0));
    well->m_pOwner = page;
    // The window is created without a size; InitCells gives it one that fits the cells.
    well->InitCells();
    EXPECT_EQ(well->GetSize(), wxSize(354, 249));
    // Each arrow key sends a focus message. Down and then Right leave the focus on cell 1, and
    // Return reports that index as the chosen one. All three are sent, so no queue has to be run.
    Key(well, wxEVT_KEY_DOWN, WXK_DOWN);
    Key(well, wxEVT_KEY_DOWN, WXK_RIGHT);
    Key(well, wxEVT_KEY_DOWN, WXK_RETURN);
    ASSERT_EQ(page->Count(WM_ATTR_WELLFOCUS), 2u);
    ASSERT_EQ(page->Count(WM_ATTR_WELLCHOSEN), 1u);
    EXPECT_EQ(page->got.back().w, 1);
}

TEST_F(DialogControls, WidthListReportsTheChosenWidth) {
    auto* list = new CLineWidthComboBox(page);
    // Answers the question for a custom width in place of a modal dialog, which would block the
    // test. Width and unit come back through the references, and true says that a width was given.
    list->m_askCustom = [](double& w, int& unit) {
        w = 2.5;
        unit = 1;
        return true;
    };
    list->SetSelection(3);
    // SetSelection raises no event of its own, so the user's pick is imitated by sending the
    // command event after each selection.
    wxCommandEvent pick(wxEVT_COMBOBOX, list->GetId());
    pick.SetEventObject(list);
    list->ProcessWindowEvent(pick);
    // Entry 3 stands for width 4, but entry 7 asks for a custom one. wParam can only carry the
    // whole part, 2, so the exact 2.5 travels in the event's value and the unit in lParam.
    list->SetSelection(7);
    list->ProcessWindowEvent(pick);
    ASSERT_EQ(page->Count(WM_ATTR_WIDTHCHOSEN), 2u);
    EXPECT_EQ(page->got[0].w, 4);
    EXPECT_EQ(page->got[1].w, 2);
    EXPECT_DOUBLE_EQ(page->got[1].value, 2.5);
    EXPECT_EQ(page->got[1].l, 1);
    EXPECT_EQ(list->m_strWidth, "  2.50 ");

    auto* styles = new CLineStyleComboBox(page);
    styles->FillStyles(22);
    EXPECT_EQ(styles->GetCount(), 22u);
    EXPECT_EQ(styles->GetSelection(), 0);
    auto* arrows = new CLineEndArrowComboBox(page);
    // The arrow list gets one entry more than the number passed and starts on its last, index 42,
    // whereas the style list gets exactly the number passed and starts on its first.
    arrows->FillArrowStyles(42);
    EXPECT_EQ(arrows->GetCount(), 43u);
    EXPECT_EQ(arrows->GetSelection(), 42);
    // No entry has width 0, so the selection is cleared and does not stay on the entry picked
    // before.
    list->SelectWidth(0);
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
}

TEST_F(DialogControls, CustomWidthDialogTakesTheTypedWidth) {
    CCustLineSize dialog(frame);
    EXPECT_EQ(dialog.GetTitle(), wxString::FromUTF8("自定义线条宽度"));
    // ShowModal blocks until the dialog ends, so the typing and the click are queued beforehand
    // and run inside the modal loop.
    dialog.CallAfter([&] {
        auto* width = wxDynamicCast(dialog.FindWindow(1028), wxTextCtrl);
        width->SetValue("3.25");
        // The click has to reach the dialog through its OK button. Without it nothing would end
        // the modal loop and the test would hang.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_FLOAT_EQ(dialog.m_fWidth, 3.25f);
    EXPECT_EQ(dialog.m_nUnit, 0);
}

// Each typed character must be reported and still be inserted, so the handler that tells the page
// may not swallow the key.
TEST_F(DialogControls, RichEditTellsEveryCharacterAndGivesRtf) {
    CRichEditEx edit;
    ASSERT_TRUE(edit.Create(page, wxID_ANY, wxPoint(0, 0), wxSize(200, 80)));
    wxRichTextCtrl* window = edit.GetWindow();
    for (int c : {'a', 'b'}) {
        wxKeyEvent e(wxEVT_CHAR);
        // Both the key code and the Unicode character are filled in, as in a real key press.
        e.m_keyCode = c;
        e.m_uniChar = wchar_t(c);
        e.SetEventObject(window);
        window->ProcessWindowEvent(e);
    }
    EXPECT_EQ(page->Count(WM_ATTR_TEXTCHANGED), 2u);
    EXPECT_EQ(window->GetValue(), "ab");
    EXPECT_NE(edit.GetRichText().find("ab"), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this tests for the
    // RTF header as a prefix.
    EXPECT_EQ(edit.GetRichText().rfind("{\\rtf", 0), 0u);

    // The menu is built from a plain state value, so its enabling can be checked without preparing
    // an edit window. The default state has nothing to undo, cut or paste. The caller owns the
    // menu.
    std::unique_ptr<wxMenu> empty(CRichEditEx::BuildMenu(CRichEditEx::MenuState{}));
    EXPECT_EQ(empty->GetMenuItemCount(), 10u);
    EXPECT_FALSE(empty->IsEnabled(CRichEditEx::ID_UNDO));
    EXPECT_FALSE(empty->IsEnabled(CRichEditEx::ID_CUT));
    EXPECT_FALSE(empty->IsEnabled(CRichEditEx::ID_PASTE));
    EXPECT_TRUE(empty->IsEnabled(CRichEditEx::ID_SELECT_ALL));
    EXPECT_TRUE(empty->IsEnabled(CRichEditEx::ID_SELECT_FONT));
    EXPECT_EQ(empty->GetLabelText(CRichEditEx::ID_COPY), "Copy");
    window->SelectAll();
    EXPECT_TRUE(edit.CurrentMenuState().hasSelection);
}

TEST_F(DialogControls, DigitEditUndoesWhatIsNoNumber) {
    auto* edit = new CDigitalEdit(page);
    // SetValue raises a text event, unlike ChangeValue, so it can stand in for typing.
    edit->SetValue("-20");
    edit->SetValue("1a2");
    EXPECT_EQ(edit->GetValue(), "-20");
    EXPECT_EQ(edit->GetInsertionPoint(), edit->GetLastPosition());  // the caret at the end
    edit->SetValue("12.5");
    // The refused "1a2" never reaches the page, and putting "-20" back adds no second entry for
    // it.
    EXPECT_EQ(page->digits, (std::vector<std::string>{"-20", "12.5"}));
}

// Needs WenQuanYi Micro Hei to be installed. The name must match exactly: with a trailing blank
// the refilled list ends up with no selection.
TEST_F(DialogControls, FontListSelectsTheExactFace) {
    auto* fonts = new CFontCombo(page);
    fonts->FillFontList("WenQuanYi Micro Hei");
    EXPECT_GT(fonts->GetCount(), 0u);
    EXPECT_EQ(fonts->GetSelectedFont(), "WenQuanYi Micro Hei");
    EXPECT_TRUE(fonts->GetItemType(fonts->GetSelection()) & FontList::TrueTypeType);
    fonts->FillFontList("WenQuanYi Micro Hei ");
    EXPECT_EQ(fonts->GetSelection(), wxNOT_FOUND);
}

TEST_F(DialogControls, OffScreenPictureLandsAtItsRegion) {
    wxBitmap target(100, 100);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxBLUE_BRUSH);
        dc.Clear();
        // The picture starts out white and is copied to the target when mem is destroyed. Being
        // declared after dc, it goes first, while dc can still be drawn on.
        Quorra::CMemDC mem(dc, CRect(10, 10, 60, 60));
        const Gdiplus::SolidBrush red(Gdiplus::Color(0xFFFF0000));
        mem.Graphics().FillRectangle(&red, 20.0f, 20.0f, 10.0f, 10.0f);  // target coordinates
    }
    // Read only after the block has ended, when the copy is done and the bitmap is no longer
    // selected into a DC. (50, 50) is inside the region but unpainted, and (5, 5) lies outside it.
    const wxImage image = target.ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(25, 25), image.GetGreen(25, 25), image.GetBlue(25, 25)), *wxRED);
    EXPECT_EQ(wxColour(image.GetRed(50, 50), image.GetGreen(50, 50), image.GetBlue(50, 50)), *wxWHITE);
    EXPECT_EQ(wxColour(image.GetRed(5, 5), image.GetGreen(5, 5), image.GetBlue(5, 5)), *wxBLUE);
}

// A sheet of the controls, kept with the test output for people to look at.
TEST_F(DialogControls, SheetOfControls) {
    const int w = 760, h = 330;
    auto sheet = DialogPaint::Render(w, h, [](Gdiplus::Graphics& g, const CRect&) {
        // Moves the origin so that each control can paint into a rectangle starting at (0, 0). The
        // reset afterwards keeps the offsets from adding up.
        auto at = [&](int x, int y, int cw, int ch, const std::function<void(const CRect&)>& paint) {
            g.TranslateTransform(float(x), float(y));
            paint(CRect(0, 0, cw, ch));
            g.ResetTransform();
        };
        // The models are painted directly, with neither a window nor a host set.
        CHatchWell hatch;
        hatch.InitCells();
        hatch.m_nFocus = 12;
        at(0, 0, 354, 249, [&](const CRect& r) { hatch.Paint(g, r); });
        CShadowStyleWell shadow;
        shadow.InitCells();
        at(0, 255, 364, 64, [&](const CRect& r) { shadow.Paint(g, r); });
        CCustomAdjustModel bar;
        at(370, 0, 200, 30, [&](const CRect& r) { bar.Paint(g, r); });
        CCustomPrevModel custom;
        custom.m_FillType = 63;
        at(370, 40, 120, 80, [&](const CRect& r) { custom.Paint(g, r); });
        CCenterPointModel centre;
        centre.m_FillType = 62;
        centre.m_FillXCenter = 30;
        at(500, 40, 80, 80, [&](const CRect& r) { centre.Paint(g, r); });
        CRotAngleModel dial;
        dial.m_RotAngle = 45;
        at(590, 40, 80, 80, [&](const CRect& r) { dial.Paint(g, r); });
        CShadowPrevModel shadowPrev;
        shadowPrev.m_ShadowStruct.SetShadowType(0);
        shadowPrev.m_ShadowStruct.SetShadowStyle(2);
        shadowPrev.m_ShadowStruct.SetRotAngle(30);
        shadowPrev.m_ShadowStruct.m_Brush.SetFillType(12);
        at(370, 130, 120, 120, [&](const CRect& r) { shadowPrev.Paint(g, r); });
        CPrevLineModel line;
        line.m_LineStruct.SetLineStyle(2);
        line.m_LineStruct.SetLineWidth(3);
        line.m_LineStruct.SetLineEndArrowStyle(3);
        at(500, 130, 120, 120, [&](const CRect& r) { line.Paint(g, r); });
        // Five rows of 14 pixels from y = 260 end exactly at the sheet's height of 330.
        for (int i = 0; i < 5; ++i)
            at(370, 260 + i * 14, 200, 14, [&](const CRect& r) {
                LineLists::PaintItem(g, LineLists::Kind::Style, i + 1, r, 6, Gdiplus::Color(0xFF000000), "");
            });
    });
    CLSID png;
    // Stops here if no PNG encoder is found, since Save needs a valid class id.
    ASSERT_GE(GetEncoderClsid(L"image/png", &png), 0);
    const auto file = OutputFolder() / "attribute-dialog-controls.png";
    EXPECT_EQ(sheet->Save(file.c_str(), &png), Gdiplus::Ok);
    EXPECT_TRUE(std::filesystem::exists(file));
}
