// Lists of commands as the user arranged them, holding commands that do not show at the moment: what
// does not show, and where it stays when the user changes what shows.
#include <gtest/gtest.h>

#include <vector>

#include "editor/shell/frame/CommandCatalog.h"

namespace {

using Ids = std::vector<int>;

TEST(CommandCatalog, UnshownAreTheArrangedCommandsThatDoNotShow) {
    EXPECT_EQ(CCommandCatalog::Unshown({1, 9, 2, 0, 8}, {1, 2, 0}), (Ids{9, 8}));
    EXPECT_EQ(CCommandCatalog::Unshown({1, 2}, {1, 2}), Ids{});
    EXPECT_EQ(CCommandCatalog::Unshown({9, 9}, {}), (Ids{9, 9}));
    // What shows is no part of the list: nothing is taken for unshown.
    EXPECT_EQ(CCommandCatalog::Unshown({1, 2}, {2, 1}), Ids{});
}

TEST(CommandCatalog, UnshownCommandsKeepTheirPlacesWhenWhatShowsChanges) {
    struct Case {
        const char* what;
        Ids arranged, before, after, expected;
    };
    const Case cases[] = {
        {"nothing unshown: the new list", {1, 2}, {1, 2}, {2, 1, 3}, {2, 1, 3}},
        {"a command added at the end", {1, 9, 2}, {1, 2}, {1, 2, 3}, {1, 9, 2, 3}},
        {"unshown at the end stay at the end", {1, 2, 9, 8}, {1, 2}, {1, 2, 3}, {1, 2, 9, 8, 3}},
        {"unshown at the front stay at the front", {9, 1, 2}, {1, 2}, {2, 1}, {9, 2, 1}},
        {"follows its item when that moves", {1, 9, 2, 3}, {1, 2, 3}, {2, 3, 1}, {2, 3, 1, 9}},
        {"its item gone: the same count of shown items before it", {1, 2, 9, 3}, {1, 2, 3}, {1, 3}, {1, 3, 9}},
        {"its item gone, the list shorter than that count", {1, 2, 3, 9}, {1, 2, 3}, {1}, {1, 9}},
        {"the same occurrence of a repeated item", {0, 5, 0, 9, 6}, {0, 5, 0, 6}, {0, 0, 5, 6}, {0, 0, 9, 5, 6}},
        {"everything taken out", {1, 9, 2}, {1, 2}, {}, {9}},
        {"what showed is no part of the list: the new list", {1, 2}, {3}, {3, 4}, {3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCommandCatalog::KeepUnshown(c.arranged, c.before, c.after), c.expected) << c.what;
}

}  // namespace
