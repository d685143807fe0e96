// The extended list in a frame: clicks on check boxes, the radio column, disabled rows, header
// boxes, keys and in-place edits reach the parent as the list's messages, exactly once each.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include "ControlsGuiUtil.h"
#include "controls/ExtListCtrl.h"
#include "controls/MemDC.h"

using namespace ControlsGui;

namespace {

struct ExtListWindow : testing::Test {
    struct Message {
        wxEventType type;
        int row;
        long column;
        bool operator==(const Message&) const = default;
    };

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "extended list", wxDefaultPosition, wxSize(560, 320));
        panel = new wxPanel(frame);
        list = new CExtListCtrl;
        ASSERT_TRUE(list->Create(panel, 1024, wxPoint(5, 5), wxSize(520, 260)));
        images.reset(CExtHeaderCtrl::CreateCheckBoxImages(list));
        list->GetHeaderCtrl()->SetImageList(images.get());
        int column = 0;
        for (const char* name : {"图层名称", "可见", "打印", "活动", "锁定", "当前活动"}) {
            list->InsertColumn(column, name, EXTLIST_FMT_CENTER, column == 0 ? 110 : 70);
            list->SetHeaderCheckedState(column, column == 0 ? HEADER_NO_CHECKBOX : HEADER_UNCHECKED);
            ++column;
        }
        list->SetExtendedStyle(CExtListCtrl::LVS_EX_GRIDLINES | CExtListCtrl::LVS_EX_FULLROWSELECT);
        for (int row = 0; row < 3; ++row) {
            GUID id;
            id.Data1 = 0x100 + row;
            list->InsertItem(row, row == 1 ? "背景" : "Canvas", id);
            list->SetEdit(row, 0);
            for (int c = 1; c <= 5; ++c) list->SetCheckbox(row, c, c == 5 ? row == 0 : 1);
        }
        for (const auto& type : {WM_EXTLISTCTRL_CHECKBOX_CLICKED, WM_EXTLISTCTRL_EDIT_END})
            panel->Bind(type, [this](wxCommandEvent& e) { sent.push_back({e.GetEventType(), e.GetInt(), e.GetExtraLong()}); });
        panel->Bind(wxEVT_HEADER_CLICK, [this](wxHeaderCtrlEvent& e) { headerClicks.push_back(e.GetColumn()); });
        frame->Show();
        wxYield();
    }
    void TearDown() override {
        // The frame goes later, at idle time: it must not draw with the images going now.
        list->GetHeaderCtrl()->SetImageList(nullptr);
        frame->Destroy();
    }

    wxPoint CellCentre(int row, int column) {
        wxRect rect;
        EXPECT_TRUE(list->GetSubItemRect(row, column, rect));
        return rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2);
    }
    void Press(int row, int column) { Mouse(list->GetBody(), wxEVT_LEFT_DOWN, CellCentre(row, column)); }
    wxImage PaintBody() {
        wxBitmap bitmap(list->GetBody()->GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            list->PaintBody(dc);
        }
        return bitmap.ConvertToImage();
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    CExtListCtrl* list = nullptr;
    std::unique_ptr<wxImageList> images;
    std::vector<Message> sent;
    std::vector<int> headerClicks;
};

}  // namespace

TEST_F(ExtListWindow, CheckBoxesRadioColumnAndDisabledRows) {
    Press(2, 5);
    EXPECT_EQ(sent, (std::vector<Message>{{WM_EXTLISTCTRL_CHECKBOX_CLICKED, 2, 5}}));
    for (int row = 0; row < 3; ++row) EXPECT_EQ(list->GetCheckbox(row, 5), row == 2 ? 1 : 0);
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_TRUE(list->GetListModified());

    // The tick of a checked box is drawn in green.
    wxImage picture = PaintBody();
    auto greenIn = [&](int row, int column) {
        wxRect cell;
        list->GetSubItemRect(row, column, cell);
        int green = 0;
        for (int y = cell.y; y < cell.GetBottom(); ++y)
            for (int x = cell.x; x < cell.GetRight(); ++x)
                green += picture.GetGreen(x, y) > 0x80 && picture.GetRed(x, y) < 0x60 && picture.GetBlue(x, y) < 0x60;
        return green;
    };
    EXPECT_GE(greenIn(2, 5), 10);
    EXPECT_EQ(greenIn(0, 5), 0);

    // A disabled row takes no clicks and is skipped by the keys.
    list->SetEnabled(1, false);
    sent.clear();
    Press(1, 2);
    Press(1, 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(list->GetCheckbox(1, 2), 1);
    EXPECT_EQ(list->GetEdit(), nullptr);
    EXPECT_EQ(list->GetCurSel(), 2);
    Key(list->GetBody(), WXK_UP);
    EXPECT_EQ(list->GetCurSel(), 0);
    Key(list->GetBody(), WXK_DOWN);
    EXPECT_EQ(list->GetCurSel(), 2);
    // Tool tips are asked for by row and column.
    EXPECT_EQ(list->ToolHitTest(CellCentre(2, 3)), 2004);
    EXPECT_EQ(list->ToolHitTest(wxPoint(5, 3 * list->RowHeight() + 5)), -1);
    SavePicture(wxBitmap(PaintBody()), "extended-list.png");
}

TEST_F(ExtListWindow, HeaderBoxesFollowAndToggleColumns) {
    CExtHeaderCtrl* header = list->GetHeaderCtrl();
    // Every row checked in columns 1 to 4: their headers show checked boxes.
    EXPECT_EQ(list->GetHeaderCheckedState(1), HEADER_CHECKED);
    EXPECT_EQ(list->GetHeaderCheckedState(5), HEADER_UNCHECKED);
    wxHeaderCtrlEvent click(wxEVT_HEADER_CLICK, header->GetId());
    click.SetEventObject(header);
    click.SetColumn(2);
    header->ProcessWindowEvent(click);
    EXPECT_EQ(list->CountCheckedItems(2), 0);
    EXPECT_EQ(list->GetHeaderCheckedState(2), HEADER_UNCHECKED);
    EXPECT_EQ(headerClicks, std::vector<int>{2});  // passed on to the parent
    EXPECT_TRUE(sent.empty());

    // The header paints the check-box images of columns 1 to 5 and none for column 0.
    wxBitmap bitmap(header->GetClientSize());
    {
        wxMemoryDC dc(bitmap);
        CMemDC off(dc);
        EXPECT_TRUE(off.IsOffScreen());
        header->PaintHeader(*off);
    }
    wxImage picture = bitmap.ConvertToImage();
    auto darkIn = [&](int left, int right) {
        int dark = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = left; x < right; ++x) dark += picture.GetRed(x, y) < 0x80;
        return dark;
    };
    // Column 1 spans 110..180: its box lies at the left after the spacing (116..132).
    EXPECT_GT(darkIn(116, 132), 10);
    EXPECT_LT(darkIn(6, 20), 10);  // column 0 has no image, only text further right
    SavePicture(bitmap, "extended-list-header.png");

    // Unknown properties change nothing; known ones answer 1.
    EXPECT_EQ(header->ModifyProperty(5, 3), 0);
    EXPECT_EQ(header->GetSpacing(), 6);
    EXPECT_EQ(header->ModifyProperty(1, 6), 1);

    // Without divider lines the 3-D frame still closes the columns' total width (110 + 5 x 70).
    header->EnableDividerLines(false);
    {
        wxMemoryDC dc(bitmap);
        header->PaintHeader(dc);
    }
    picture = bitmap.ConvertToImage();
    const int mid = picture.GetHeight() / 2;
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    EXPECT_EQ(wxColour(picture.GetRed(179, mid), picture.GetGreen(179, mid), picture.GetBlue(179, mid)), face);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    ASSERT_GT(picture.GetWidth(), 460);
    EXPECT_EQ(wxColour(picture.GetRed(459, mid), picture.GetGreen(459, mid), picture.GetBlue(459, mid)), shadow);

    // SetColumnWidth widens by twice the spacing.
    list->SetColumnWidth(0, 100);
    EXPECT_EQ(list->GetColumnWidth(0), 112);
}

TEST_F(ExtListWindow, EditsEndWithExactlyOneMessage) {
    // Enter commits: one end message, even though closing the editor takes its focus away.
    Press(0, 0);
    ASSERT_NE(list->GetEdit(), nullptr);
    EXPECT_EQ(list->GetEdit()->GetValue(), "Canvas");
    int kills = 0;
    list->Bind(WM_XEDIT_KILL_FOCUS, [&](wxCommandEvent& e) {
        ++kills;
        e.Skip();
    });
    list->GetEdit()->ChangeValue(wxString::FromUTF8("前景"));
    Key(list->GetEdit(), WXK_RETURN);
    wxYield();
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(list->GetEdit(), nullptr);
    EXPECT_EQ(sent, (std::vector<Message>{{WM_EXTLISTCTRL_EDIT_END, 0, 0}}));
    EXPECT_EQ(list->GetItemText(0, 0), "前景");
    EXPECT_TRUE(list->GetModified(0, 0));

    // Escape puts the saved text back and sends nothing to the parent.
    sent.clear();
    Press(2, 0);
    ASSERT_NE(list->GetEdit(), nullptr);
    list->GetEdit()->ChangeValue("typed");
    Key(list->GetEdit(), WXK_ESCAPE);
    wxYield();
    EXPECT_EQ(list->GetEdit(), nullptr);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(list->GetItemText(2, 0), "Canvas");

    // An empty text keeps the saved one, unmodified, with one end message.
    Press(2, 0);
    ASSERT_NE(list->GetEdit(), nullptr);
    list->GetEdit()->ChangeValue("");
    Key(list->GetEdit(), WXK_RETURN);
    Key(list->GetEdit() ? list->GetEdit() : list->GetBody(), WXK_RETURN);
    wxYield();
    EXPECT_EQ(sent, (std::vector<Message>{{WM_EXTLISTCTRL_EDIT_END, 2, 0}}));
    EXPECT_EQ(list->GetItemText(2, 0), "Canvas");
    EXPECT_FALSE(list->GetModified(2, 0));

    // A press elsewhere in the list ends an open edit the same way.
    sent.clear();
    Press(2, 0);
    ASSERT_NE(list->GetEdit(), nullptr);
    Press(0, 3);
    EXPECT_EQ(list->GetEdit(), nullptr);
    EXPECT_EQ(sent.front(), (Message{WM_EXTLISTCTRL_EDIT_END, 2, 0}));
}

TEST_F(ExtListWindow, AnEmptyListSaysSo) {
    list->DeleteAllItems();
    wxImage picture = PaintBody();
    int dark = 0;
    for (int y = 8; y < 30; ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) dark += picture.GetRed(x, y) < 0x80;
    EXPECT_GT(dark, 30);
    EXPECT_EQ(list->GetExtItemData(0), nullptr);
}
