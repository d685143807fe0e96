// The extended list without a window: cell records, check boxes with the radio column and the
// header boxes, disabled rows, keyboard moves and the in-place edit's states and messages.
#include <gtest/gtest.h>

#include "controls/ExtListLogic.h"

namespace {

struct Recorder : ExtListSink {
    struct Message {
        wxEventType type;
        int row, column;
        bool operator==(const Message&) const = default;
    };
    void Notify(const wxEventType& type, int row, int column) override { messages.push_back({type, row, column}); }
    void RepaintCell(int row, int column) override { ++repaints; }
    std::vector<Message> messages;
    int repaints = 0;
};

// The layer dialog's list: a name column and five check-box columns, one row per layer.
struct LayerList : testing::Test {
    LayerList() : list(&sink) {
        for (const char* name : {"图层名称", "可见", "打印", "活动", "锁定", "当前活动"})
            list.InsertColumn(list.GetColumns(), name, EXTLIST_FMT_CENTER, 60);
        for (int row = 0; row < 3; ++row) {
            GUID id;
            id.Data1 = 100 + row;
            list.InsertItem(row, "Canvas", 0xFFFFFFFF, 0xFFFFFFFF, id);
            for (int column = 1; column <= 5; ++column) list.SetCheckbox(row, column, column == 5 ? row == 0 : 1);
        }
        sink.messages.clear();
    }
    Recorder sink;
    ExtListLogic list;
};

}  // namespace

TEST_F(LayerList, CellsAreCheckedAgainstTheRowsOwnSize) {
    list.InsertColumn(6, "later");  // after the rows: they have no cell for it
    EXPECT_EQ(list.GetColumns(), 7);
    EXPECT_EQ(list.GetExtItemData(0)->size(), 6u);
    EXPECT_EQ(list.Cell(0, 6), nullptr);
    EXPECT_EQ(list.GetCheckbox(0, 6), -1);
    list.SetCheckbox(0, 6, 1);  // nothing to write into
    EXPECT_FALSE(list.SetItemText(0, 6, "x"));
    EXPECT_EQ(list.Cell(3, 0), nullptr);
    EXPECT_EQ(list.Cell(0, -1), nullptr);
    // Row data and canvas ids are column 0's; user values keep all their bits.
    EXPECT_EQ(list.GetItemCanvasID(2).Data1, 102u);
    EXPECT_TRUE(list.GetItemCanvasID(9).IsNil());
    const uintptr_t big = static_cast<uintptr_t>(0x1234567890ABCDEFull);
    list.SetItemData(1, big);
    EXPECT_EQ(list.GetItemData(1), big);
    EXPECT_EQ(list.FindDataItem(big), 1);
    EXPECT_EQ(list.FindDataItem(big & 0xFFFFFFFF), -1);
    EXPECT_EQ((*list.GetExtItemData(1))[0].dwItemData, big);
    EXPECT_EQ(list.InsertItem(-1, "no"), -1);
}

TEST_F(LayerList, RadioColumnLeavesExactlyTheClickedRowChecked) {
    EXPECT_EQ(list.LeftDown(2, 5), ExtListLogic::Click::Default);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list.GetCheckbox(row, 5), row == 2 ? 1 : 0) << row;
        EXPECT_EQ(list.Cell(row, 5)->bModified, 1) << row;
    }
    EXPECT_EQ(sink.messages, (std::vector<Recorder::Message>{{WM_EXTLISTCTRL_CHECKBOX_CLICKED, 2, 5}}));
    EXPECT_TRUE(list.GetListModified());
    // Clicking the checked radio box again keeps it checked.
    list.LeftDown(2, 5);
    EXPECT_EQ(list.CountCheckedItems(5), 1);
    EXPECT_EQ(list.GetCheckbox(2, 5), 1);
    // An ordinary check-box column toggles.
    list.LeftDown(1, 2);
    EXPECT_EQ(list.GetCheckbox(1, 2), 0);
    EXPECT_EQ(list.Cell(1, 2)->bModified, 1);
    EXPECT_EQ(list.Cell(0, 2)->bModified, 0);
}

TEST_F(LayerList, HeaderBoxesCheckWholeColumnsExceptTheRadioColumn) {
    for (int column = 1; column <= 5; ++column) list.SetHeaderCheckedState(column, HEADER_UNCHECKED);
    list.SetCheckbox(0, 1, 0);
    list.SetCheckbox(0, 1, 1);  // the last unchecked row of column 1: the header follows
    EXPECT_EQ(list.GetHeaderCheckedState(1), HEADER_CHECKED);
    list.HeaderClick(1);
    EXPECT_EQ(list.GetHeaderCheckedState(1), HEADER_UNCHECKED);
    EXPECT_EQ(list.CountCheckedItems(1), 0);
    list.HeaderClick(1);
    EXPECT_EQ(list.CountCheckedItems(1), 3);
    EXPECT_EQ(list.GetHeaderCheckedState(1), HEADER_CHECKED);
    // Column 5 only toggles its header.
    list.HeaderClick(5);
    EXPECT_EQ(list.GetHeaderCheckedState(5), HEADER_CHECKED);
    EXPECT_EQ(list.CountCheckedItems(5), 1);
    EXPECT_EQ(list.Cell(1, 5)->bModified, 0);
    // Column 0 has no header box: nothing happens.
    list.HeaderClick(0);
    EXPECT_EQ(list.GetHeaderCheckedState(0), HEADER_NO_CHECKBOX);
    EXPECT_TRUE(sink.messages.empty());  // header clicks notify nobody
}

TEST_F(LayerList, DisabledRowsIgnoreInput) {
    list.SetEnabled(1, false);
    list.Cell(1, 0)->bEditable = 1;
    list.SetCurSel(0);
    EXPECT_EQ(list.LeftDown(1, 2), ExtListLogic::Click::Swallow);
    EXPECT_EQ(list.LeftDown(1, 0), ExtListLogic::Click::Swallow);
    EXPECT_EQ(list.GetCheckbox(1, 2), 1);
    EXPECT_TRUE(list.RightDownSwallowed(1));
    EXPECT_FALSE(list.RightDownSwallowed(0));
    EXPECT_FALSE(list.BeginEdit(1, 0));
    EXPECT_TRUE(sink.messages.empty());

    // Keys walk past disabled rows; where nothing enabled lies ahead they turn or stay.
    struct Case {
        std::vector<int> disabled;
        int selected, key, expected;
    };
    const Case cases[] = {
        {{1}, 0, WXK_DOWN, 2},
        {{1}, 2, WXK_UP, 0},
        {{2}, 1, WXK_DOWN, 1},     // the last row disabled: the selection stays
        {{0}, 1, WXK_UP, 1},       // the first row disabled: turns back down to row 1
        {{0, 1}, 2, WXK_UP, 2},
        {{1, 2}, 0, WXK_END, 0},   // other keys go back to the row before
        {{}, 0, WXK_PAGEDOWN, 2},
        {{}, 1, 'A', 1},
    };
    for (const Case& c : cases) {
        for (int row = 0; row < 3; ++row)
            list.SetEnabled(row, std::find(c.disabled.begin(), c.disabled.end(), row) == c.disabled.end());
        list.SetCurSel(c.selected);
        EXPECT_EQ(list.KeyTarget(c.key, 10), c.expected) << c.selected << " key " << c.key;
    }
}

TEST_F(LayerList, EditsCommitCancelAndKeepEmptyText) {
    list.Cell(1, 0)->bEditable = 1;
    EXPECT_EQ(list.LeftDown(1, 0), ExtListLogic::Click::DefaultThenEdit);
    struct Case {
        const char* typed;     // nullptr: Escape
        const char* text;      // the cell afterwards
        int modified;          // the cell's flag afterwards
        size_t endMessages;    // WM_EXTLISTCTRL_EDIT_END sent
    };
    const Case cases[] = {
        {"Canvas", "Canvas", 0, 1},  // unchanged text: committed, not modified
        {"", "Canvas", 0, 1},        // empty: the saved text stays
        {nullptr, "Canvas", 0, 0},   // Escape: nothing sent
        {"背景", "背景", 1, 1},
    };
    for (const Case& c : cases) {
        sink.messages.clear();
        ASSERT_TRUE(list.BeginEdit(1, 0));
        EXPECT_FALSE(list.BeginEdit(1, 0));  // one editor at a time
        list.SetItemText(1, 0, "being typed");
        if (c.typed)
            list.CommitEdit(c.typed);
        else
            list.CancelEdit();
        list.CommitEdit("late");  // a second end after the first does nothing
        EXPECT_FALSE(list.IsEditing());
        EXPECT_EQ(list.GetItemText(1, 0), c.text);
        EXPECT_EQ(list.Cell(1, 0)->bModified, c.modified);
        EXPECT_EQ(sink.messages.size(), c.endMessages);
        if (c.endMessages) {
            EXPECT_EQ(sink.messages[0], (Recorder::Message{WM_EXTLISTCTRL_EDIT_END, 1, 0}));
        }
    }
    // Narrow columns are not edited.
    list.Column(0)->width = 4;
    EXPECT_FALSE(list.BeginEdit(1, 0));
}

TEST(ExtEdit, OnlyTheFirstEndSendsItsMessage) {
    struct Case {
        std::vector<int> keys;  // 0: focus lost
        ExtEditLogic::Message first;
    };
    const Case cases[] = {
        {{WXK_RETURN, 0}, ExtEditLogic::KillFocus},  // Enter, then the focus loss of the editor's end
        {{WXK_ESCAPE, 0, WXK_RETURN}, ExtEditLogic::Escape},
        {{'a', 0, WXK_ESCAPE}, ExtEditLogic::KillFocus},
    };
    for (const Case& c : cases) {
        ExtEditLogic edit;
        std::vector<ExtEditLogic::Message> sent;
        for (int key : c.keys) {
            ExtEditLogic::Message m = key ? edit.OnKey(key) : edit.OnFocusLost();
            if (m != ExtEditLogic::None) sent.push_back(m);
        }
        EXPECT_EQ(sent, std::vector<ExtEditLogic::Message>{c.first});
    }
}
