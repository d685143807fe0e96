// The HTML list in a frame: painting, and the notifications that mouse and keys make it send.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "ControlsGuiUtil.h"
#include "controls/HtmlListCtrl.h"

using namespace ControlsGui;

TEST(HtmlListWindow, PaintsItemsAndNotifiesItsParent) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "html list", wxDefaultPosition, wxSize(420, 320));
    auto* panel = new wxPanel(frame);
    auto* list = new CHtmlListCtrl;
    ASSERT_TRUE(list->Create(panel, wxRect(10, 10, 220, 200), 1054));
    std::vector<NM_HTMLLISTCTRL> sent;
    panel->Bind(wxEVT_HTMLLISTCTRL, [&](CHtmlListEvent& e) { sent.push_back(e.GetRecord()); });
    list->InsertItem("entry-a", "<b><font color=#ff0000> C:\\drawings\\plan.vec  </font> </b> <br>  <b>2026年12月14日-20:48</b>",
                     0, HTML_TEXT_HTML);
    list->InsertItem("entry-b", "plain text that wraps at word boundaries when the list is narrow", 0, HTML_TEXT_NORMAL);
    list->InsertItem("entry-c", "/home/user/a/rather/long/folder/name/drawing.vec", 0, HTML_TEXT_FILEPATH);
    frame->Show();
    wxYield();

    // Two lines of HTML are taller than one line of a path.
    const HTMLLIST_ITEM* html = list->GetInternalData(0);
    const HTMLLIST_ITEM* path = list->GetInternalData(2);
    ASSERT_TRUE(html && path);
    EXPECT_GT(html->height, path->height);

    auto paint = [&] {
        wxBitmap bitmap(list->GetClientSize());
        wxMemoryDC dc(bitmap);
        list->PaintAll(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    wxImage picture = paint();
    int red = 0;
    for (int y = html->itemRect.y; y < html->itemRect.GetBottom(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            if (picture.GetRed(x, y) > 200 && picture.GetGreen(x, y) < 80 && picture.GetBlue(x, y) < 80) ++red;
    EXPECT_GT(red, 10);  // the path in red

    // A click on the second item: button-down with no item, then the selection.
    wxRect second = list->GetItemRect(1);
    Mouse(list, wxEVT_LEFT_DOWN, second.GetPosition() + wxSize(150, second.height / 2));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].hdr.code, HTMLLIST_LBUTTONDOWN);
    EXPECT_EQ(sent[0].itemId, -1);
    EXPECT_EQ(sent[1].hdr.code, HTMLLIST_SELECTIONCHANGED);
    EXPECT_EQ(sent[1].hdr.idFrom, 1054);
    EXPECT_EQ(sent[1].hdr.hwndFrom, list);
    EXPECT_EQ(sent[1].stringId, "entry-b");
    EXPECT_EQ(list->GetSelectedItem(), 1);

    // Down selects the path; a double click reports code 4 with no item.
    Key(list, WXK_DOWN);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].hdr.code, HTMLLIST_SELECTIONCHANGED);
    EXPECT_EQ(sent[2].stringId, "entry-c");
    Mouse(list, wxEVT_LEFT_DCLICK, second.GetPosition());
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[3].hdr.code, HTMLLIST_LBUTTONDBLCLICK);
    EXPECT_EQ(sent[3].itemId, -1);

    // The selected item is painted in the selection colour.
    picture = paint();
    wxRect third = list->GetItemRect(2);
    wxPoint probe(third.GetRight() - 3, third.y + 2);
    EXPECT_EQ(picture.GetRed(probe.x, probe.y), 0x7F);
    EXPECT_EQ(picture.GetGreen(probe.x, probe.y), 0xCA);
    EXPECT_EQ(picture.GetBlue(probe.x, probe.y), 0xFE);
    SavePicture(wxBitmap(picture), "html-list.png");
    frame->Destroy();
}
