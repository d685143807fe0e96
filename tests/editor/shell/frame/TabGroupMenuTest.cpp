#include "editor/shell/frame/MainFrame.h"
#include "editor/shell/frame/TabGroups.h"

namespace {

// Numbers: 33044 new horizontal group, 33045 new vertical, 33046 next group, 33047 previous,
// 33049 cancel, 57603 save, 57602 close; 0 a separator.
TEST(TabGroupMenu, EntriesFollowTheAllowedBits) {
    struct Case { int allowed; bool drop; std::vector<int> items; };
    const Case cases[] = {
        {0x0, true, {0, 33049}},
        {0xF, true, {33044, 33045, 33046, 33047, 0, 33049}},
        {0x2, true, {33044, 0, 33049}},
        {0x1, true, {33045, 0, 33049}},
        {0x8, true, {33046, 0, 33049}},
        {0x4, true, {33047, 0, 33049}},
        {0x0, false, {57603, 57602, 0}},
        {0xF, false, {57603, 57602, 0, 33044, 33045, 33046, 33047}},
        {0x5, false, {57603, 57602, 0, 33045, 33047}},
        {0x30, false, {57603, 57602, 0}},  // bits beyond the four mean nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "allowed " << c.allowed << " drop " << c.drop);
        EXPECT_EQ(CMainFrame::TabGroupMenuNumbers(c.allowed, c.drop), c.items);
    }
}

// Which group entries the menu offers for the active drawing: new groups need a second drawing in its
// group, moves a group on that side.
TEST(TabGroupMenu, AllowedEntriesFollowTheGroups) {
    struct Case { int groups, group, pages, allowed; };
    const Case cases[] = {
        {1, 0, 1, 0x0},       // one drawing alone
        {1, 0, 3, 0x3},       // one group of three: split only
        {2, 0, 1, 0x8},       // first of two groups: to the next
        {2, 1, 1, 0x4},       // last of two: to the previous
        {3, 1, 2, 0x3 | 0xC}, // middle group of two drawings: everything
        {2, 2, 1, 0x0},       // no such group
        {2, -1, 1, 0x0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabGroupMenuAllowed(c.groups, c.group, c.pages), c.allowed)
            << c.groups << " " << c.group << " " << c.pages;
}

}  // namespace
