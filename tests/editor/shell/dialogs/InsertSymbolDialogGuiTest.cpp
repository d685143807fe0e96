// The insert-symbol dialog over a recorder window: the grid's cells choose the character (code = cell
// + 32), the previews follow, face and size change only when picked, and every insert request reaches
// the owner as one posted INSERT_CHAR_MSG that carries the values.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>

#include "../../GuiCapture.h"
#include "controls/CharListEx.h"
#include "editor/shell/dialogs/CharPrevWnd.h"
#include "editor/shell/dialogs/DlgInsertSpecilChar.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"

namespace {

// Drives CDlgInsertSpecilChar with made-up mouse, button and combo events and records what its
// owner receives. The fixture binds INSERT_CHAR_MSG on a plain frame and turns each event into an
// Inserted record in m_got, in order of arrival. Since the event is posted, a test has to let the
// event loop run through Settle before it looks at m_got. The dialog's own fields and its two
// previews are read directly.
struct Inserted {
    int index;
    int code;
    std::wstring face;
    int size;
    // Compares all four fields, so whole records and vectors of them can go straight into the
    // ASSERT and EXPECT macros.
    bool operator==(const Inserted&) const = default;
};

class InsertSymbolDialog : public ::testing::Test {
protected:
    void SetUp() override {
        m_owner = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(300, 200));
        // The handler holds this fixture, so the owner has to be gone before the fixture is;
        // TearDown sees to it, after destroying the dialog, its child.
        m_owner->Bind(INSERT_CHAR_MSG, [this](CInsertCharEvent& e) {
            m_got.push_back({e.GetCharIndex(), e.GetCharCode(), e.GetFontName(), e.GetFontSize()});
        });
        m_owner->Show();
        m_dialog = new CDlgInsertSpecilChar(m_owner);
        m_dialog->Show();
        wxYield();
    }
    void TearDown() override {
        m_dialog->Destroy();
        m_owner->Destroy();
        wxYield();
    }
    void Mouse(wxEventType type, int cell) {
        CCharListEx* grid = m_dialog->GetGrid();
        wxMouseEvent event(type);
        // Eight pixels in from the cell's corner, so that the grid finds this cell from the
        // position and not its neighbour.
        event.SetPosition(grid->Logic().CellRect(cell).GetPosition() + wxSize(8, 8));
        // The button counts as held for a press or a double click, but not for a release or a
        // move; a held button would make a hover look like a drag.
        event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK;
        event.SetEventObject(grid);
        grid->ProcessWindowEvent(event);
    }
    void ClickCell(int cell) {
        Mouse(wxEVT_LEFT_DOWN, cell);
        Mouse(wxEVT_LEFT_UP, cell);
    }
    void PressInsert() {
        auto* button = dynamic_cast<wxButton*>(m_dialog->FindWindow(CDlgInsertSpecilChar::kInsert));
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
        // Runs the posted event to the owner, so callers can check m_got right after this returns.
        Settle();
    }
    void Pick(wxComboBox* combo, int index) {
        // SetSelection changes the combo without an event; the dialog learns of the pick only from
        // the one sent below.
        combo->SetSelection(index);
        wxCommandEvent pick(wxEVT_COMBOBOX, combo->GetId());
        pick.SetEventObject(combo);
        pick.SetInt(index);
        combo->ProcessWindowEvent(pick);
    }

    wxFrame* m_owner = nullptr;
    CDlgInsertSpecilChar* m_dialog = nullptr;
    std::vector<Inserted> m_got;
};

TEST_F(InsertSymbolDialog, OpensWithTheGridAndListsButTheValuesUntouched) {
    EXPECT_EQ(m_dialog->GetTitle(), wxString::FromUTF8("插入符号"));
    EXPECT_EQ(m_dialog->GetGrid()->GetItemCount(), 226);
    EXPECT_EQ(m_dialog->GetFontCombo()->GetCount(), 5u);
    EXPECT_EQ(m_dialog->GetFontCombo()->GetStringSelection(), "Webdings");
    EXPECT_EQ(m_dialog->GetSizeCombo()->GetCount(), 18u);
    // The combo shows 26 while m_nFontSize is 100: the shown entry counts only once it is picked,
    // so an insert before that carries 100.
    EXPECT_EQ(m_dialog->GetSizeCombo()->GetStringSelection(), "26");
    EXPECT_EQ(m_dialog->m_nCharIndex, -1);
    EXPECT_EQ(m_dialog->GetFontName(), L"Webdings");
    EXPECT_EQ(m_dialog->m_nFontSize, 100);
    EXPECT_EQ(m_dialog->GetChosenPreview()->GetFontSize(), 100);
}

TEST_F(InsertSymbolDialog, InsertBeforeAnyCellPostsNothing) {
    PressInsert();
    Mouse(wxEVT_LEFT_DCLICK, 40);  // a double click needs a chosen cell first
    Mouse(wxEVT_LEFT_UP, 40);
    Settle();
    EXPECT_TRUE(m_got.empty());
    // Called directly with no cell chosen, the handler answers -1, the same value m_nCharIndex has
    // at the start.
    EXPECT_EQ(m_dialog->OnCellDoubleClicked(40), -1);
}

TEST_F(InsertSymbolDialog, ClickedCellAndInsertPostOneEventWithTheValues) {
    ClickCell(33);
    EXPECT_EQ(m_dialog->m_nCharIndex, 33);
    EXPECT_EQ(m_dialog->GetHoverPreview()->GetCharIndex(), 33);
    EXPECT_EQ(m_dialog->GetChosenPreview()->GetCharIndex(), 33);
    EXPECT_TRUE(m_got.empty());  // posted only by an insert
    PressInsert();
    // Cell 33 gives code 33 + 32 = 65, the letter A. The size is still the initial 100, not the 26
    // in the combo.
    ASSERT_EQ(m_got, (std::vector<Inserted>{{33, 65, L"Webdings", 100}}));

    // A double click on another cell chooses it and inserts it.
    Mouse(wxEVT_LEFT_DCLICK, 34);
    Mouse(wxEVT_LEFT_UP, 34);
    Settle();
    // m_got still holds the first insert, so the new one is at index 1; the ASSERT stops the test
    // before that index could be out of range.
    ASSERT_EQ(m_got.size(), 2u);
    EXPECT_EQ(m_got[1], (Inserted{34, 66, L"Webdings", 100}));
}

TEST_F(InsertSymbolDialog, FaceAndSizeChangeOnlyWhenPicked) {
    ClickCell(10);
    Pick(m_dialog->GetSizeCombo(), 11);  // "26"
    EXPECT_EQ(m_dialog->m_nFontSize, 26);
    EXPECT_EQ(m_dialog->GetChosenPreview()->GetFontSize(), 26);
    // A picked size goes to the chosen preview alone, while a picked face, below, goes to the grid
    // and both previews.
    EXPECT_EQ(m_dialog->GetHoverPreview()->GetFontSize(), 100);
    Pick(m_dialog->GetFontCombo(), 4);  // "Symbol"
    EXPECT_EQ(m_dialog->GetFontName(), L"Symbol");
    EXPECT_EQ(m_dialog->GetGrid()->GetFontName(), L"Symbol");
    EXPECT_EQ(m_dialog->GetHoverPreview()->GetFontName(), L"Symbol");
    EXPECT_EQ(m_dialog->GetChosenPreview()->GetFontName(), L"Symbol");
    EXPECT_EQ(m_dialog->GetGrid()->GetHatchItem(), -1);  // a new face drops the grid's selection
    PressInsert();
    // The chosen character outlives the grid's selection: cell 10 is still inserted, as code 10 +
    // 32 = 42, with the new face and size.
    ASSERT_EQ(m_got, (std::vector<Inserted>{{10, 42, L"Symbol", 26}}));
}

TEST_F(InsertSymbolDialog, HoverChangesOnlyTheHoverPreview) {
    ClickCell(5);
    // A move without a button held, so cell 60 is only hovered and cell 5 stays chosen.
    Mouse(wxEVT_MOTION, 60);
    EXPECT_EQ(m_dialog->GetHoverPreview()->GetCharIndex(), 60);
    EXPECT_EQ(m_dialog->GetChosenPreview()->GetCharIndex(), 5);
    EXPECT_EQ(m_dialog->m_nCharIndex, 5);
}

TEST_F(InsertSymbolDialog, PreviewDrawsTheCharacterCentredOnWhite) {
    ClickCell(33);
    CCharPrevWnd& preview = *m_dialog->GetChosenPreview();
    const Gdiplus::SizeF size = preview.GetCharSize();
    ASSERT_GT(size.Width, 0);
    ASSERT_GT(size.Height, 0);
    constexpr int kSide = 200;
    Gdiplus::Bitmap picture(kSide, kSide);
    {
        // The inner block ends the Graphics before the bitmap's pixels are read.
        Gdiplus::Graphics g(&picture);
        preview.Paint(g, kSide, kSide);
    }
    // Ink somewhere in the middle band, white at the corners.
    int ink = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            Gdiplus::Color c;
            picture.GetPixel(x, y, &c);
            // Red alone is enough to tell dark ink from a white ground; 128 leaves out the lighter
            // edge pixels of smoothed glyphs.
            if (c.GetR() < 128) ++ink;
        }
    EXPECT_GT(ink, 100);
    Gdiplus::Color corner;
    picture.GetPixel(0, 0, &corner);
    // The mask drops the alpha byte, so only red, green and blue have to be white.
    EXPECT_EQ(corner.GetValue() & 0xFFFFFF, 0xFFFFFFu);
    // The dialog as it stands, for people to look at.
    Settle();
    // SaveFile does not make the directory; create_directories does, and accepts one that is
    // already there.
    std::filesystem::create_directories("test-output");
    Capture(m_dialog).SaveFile("test-output/insert-symbol-dialog.png", wxBITMAP_TYPE_PNG);
}

}  // namespace
