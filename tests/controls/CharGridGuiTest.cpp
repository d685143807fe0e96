// The character grid in a frame: hover, click and double click reach the parent once each, and
// the cells are painted with their highlights and characters.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include "ControlsGuiUtil.h"
#include "controls/CharListEx.h"

using namespace ControlsGui;

TEST(CharGridWindow, MouseReachesTheParentAndCellsPaint) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "character grid", wxDefaultPosition, wxSize(520, 420));
    auto* panel = new wxPanel(frame);
    auto* grid = new CCharListEx;
    ASSERT_TRUE(grid->Create(panel, 1055, wxPoint(5, 5), wxSize(460, 360)));
    for (int i = 0; i < 226; ++i) grid->InsertItem(i, std::to_string(i));
    struct Sent {
        wxEventType type;
        int cell;
        long message;
    };
    std::vector<Sent> sent;
    for (const auto& type : {WM_CHARLISTEX_CLICKED, WM_CHARLISTEX_HOVER, WM_CHARLISTEX_DBLCLICKED})
        panel->Bind(type, [&](wxCommandEvent& e) { sent.push_back({e.GetEventType(), e.GetInt(), e.GetExtraLong()}); });
    frame->Show();
    wxYield();

    const CharGridLogic& logic = grid->Logic();
    const wxPoint cell33 = logic.CellRect(33).GetPosition() + wxSize(10, 10);
    const wxPoint cell34 = logic.CellRect(34).GetPosition() + wxSize(10, 10);
    // Moving within one cell reports it once.
    Mouse(grid, wxEVT_MOTION, cell33);
    Mouse(grid, wxEVT_MOTION, cell33 + wxSize(5, 5));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, WM_CHARLISTEX_HOVER);
    EXPECT_EQ(sent[0].cell, 33);
    EXPECT_EQ(sent[0].message, CHARLISTEX_MSG_HOVER);

    // A click selects the cell; a click outside every cell sends nothing but frees the mouse.
    Mouse(grid, wxEVT_LEFT_DOWN, cell33);
    Mouse(grid, wxEVT_LEFT_UP, cell33);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].type, WM_CHARLISTEX_CLICKED);
    EXPECT_EQ(sent[1].cell, 33);
    EXPECT_EQ(grid->GetHatchItem(), 33);
    Mouse(grid, wxEVT_LEFT_DOWN, wxPoint(1, 1));
    EXPECT_TRUE(grid->HasCapture());
    Mouse(grid, wxEVT_LEFT_UP, wxPoint(1, 1));
    EXPECT_FALSE(grid->HasCapture());
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(grid->GetHatchItem(), 33);

    // The same face keeps the selection; hover moves to 34 and a double click selects it.
    grid->SetFontName(L"Webdings");
    EXPECT_EQ(grid->GetHatchItem(), 33);
    Mouse(grid, wxEVT_MOTION, cell34);
    Mouse(grid, wxEVT_LEFT_DCLICK, cell34);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2].type, WM_CHARLISTEX_HOVER);
    EXPECT_EQ(sent[3].type, WM_CHARLISTEX_DBLCLICKED);
    EXPECT_EQ(sent[3].cell, 34);
    EXPECT_EQ(sent[3].message, CHARLISTEX_MSG_DBLCLICKED);
    Mouse(grid, wxEVT_LEFT_UP, cell34);  // the release of a double click is no click
    EXPECT_EQ(sent.size(), 4u);

    // Painting: the selected cell in red, the hover cell (not selected) in cyan, both at alpha 200
    // over white; characters in black.
    Mouse(grid, wxEVT_MOTION, cell33);
    const wxSize client = grid->GetClientSize();
    Gdiplus::Bitmap picture(client.x, client.y);
    {
        Gdiplus::Graphics g(&picture);
        grid->Paint(g);
    }
    auto at = [&](wxPoint p) {
        Gdiplus::Color c;
        picture.GetPixel(p.x, p.y, &c);
        return c.GetValue() | 0xFF000000;
    };
    const wxRect selected = logic.CellRect(34), hover = logic.CellRect(33);
    EXPECT_EQ(at(selected.GetPosition() + wxSize(2, 2)), 0xFFFF3737u);
    EXPECT_EQ(at(hover.GetPosition() + wxSize(2, 2)), 0xFF37FFFFu);
    EXPECT_EQ(at(selected.GetPosition()), 0xFF000000u);  // the outline
    int ink = 0;
    const wxRect letter = logic.CellRect('A' - 32);
    for (int y = letter.y; y < letter.GetBottom(); ++y)
        for (int x = letter.x + 1; x < letter.GetRight(); ++x) ink += (at({x, y}) & 0xFF) < 0x60;
    EXPECT_GT(ink, 20) << "the symbol for code 65";

    // The hover highlight is not drawn on the selected cell.
    Mouse(grid, wxEVT_MOTION, cell34);
    {
        Gdiplus::Graphics g(&picture);
        grid->Paint(g);
    }
    EXPECT_EQ(at(selected.GetPosition() + wxSize(2, 2)), 0xFFFF3737u);
    EXPECT_EQ(at(hover.GetPosition() + wxSize(2, 2)), 0xFFFFFFFFu);

    // Another face drops the selection.
    grid->SetFontName(L"DejaVu Sans");
    EXPECT_EQ(grid->GetHatchItem(), -1);
    SavePicture(wxBitmap(ToImage(picture)), "character-grid.png");
    frame->Destroy();
}
