// The text the settings store keeps of the unpinned panels and where each was docked.
#include <gtest/gtest.h>

#include "editor/shell/bars/AutoHideLayout.h"

namespace {

using Entry = AutoHideLayout::Entry;

TEST(AutoHideLayout, TextHoldsEachPanelsSidePlaceAndSize) {
    AutoHideLayout layout;
    ASSERT_TRUE(layout.Add({"PanelGroup", AutoHideLayout::kRight, 0, 0, 0, 280, 834, true}));
    ASSERT_TRUE(layout.Add({"RestoreData", AutoHideLayout::kLeft, 2, 1, 3, 220, 300, false}));
    ASSERT_TRUE(layout.Add({"StencilBar7", AutoHideLayout::kBottom, 1, 0, 0, 600, 150, true}));
    ASSERT_TRUE(layout.Add({"Notes", AutoHideLayout::kTop, 0, 4, 0, 0, 0, true}));
    const std::string text = "PanelGroup:right,0,0,0,280,834;-RestoreData:left,2,1,3,220,300;"
                             "StencilBar7:bottom,1,0,0,600,150;Notes:top,0,4,0,0,0";
    EXPECT_EQ(layout.Save(), text);
    const std::optional<AutoHideLayout> read = AutoHideLayout::Parse(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Entries(), layout.Entries());
    EXPECT_EQ(read->Save(), text);
    // Nothing unpinned: the empty text, both ways.
    EXPECT_EQ(AutoHideLayout().Save(), "");
    ASSERT_TRUE(AutoHideLayout::Parse("").has_value());
    EXPECT_TRUE(AutoHideLayout::Parse("")->Entries().empty());
}

TEST(AutoHideLayout, AMalformedTextGivesNothing) {
    const char* texts[] = {
        "PanelGroup",                              // no side and place
        "PanelGroup:",                             // no fields
        ":right,0,0,0,280,400",                    // no name
        "-:right,0,0,0,280,400",                   // a hidden mark without a name
        "PanelGroup:middle,0,0,0,280,400",         // no such side
        "PanelGroup:Right,0,0,0,280,400",          // sides are lower case
        "PanelGroup:right,0,0,0,280",              // a number short
        "PanelGroup:right,0,0,0,280,400,1",        // a number too many
        "PanelGroup:right,-1,0,0,280,400",         // negative
        "PanelGroup:right,0,0,0,280,x400",         // not a number
        "PanelGroup:right,0,0,0,,400",             // an empty number
        "PanelGroup:right,0,0,0,280,100001",       // beyond any screen
        "PanelGroup:right,0,0,0,280,99999999999",  // beyond an int
        "PanelGroup:right,0,0,0,280,400;",         // an empty entry
        "A:right,0,0,0,1,1;B",                     // one good entry does not save the text
    };
    for (const char* text : texts) EXPECT_FALSE(AutoHideLayout::Parse(text).has_value()) << text;
}

TEST(AutoHideLayout, ANameGivenTwiceKeepsItsFirstEntry) {
    const std::optional<AutoHideLayout> layout =
        AutoHideLayout::Parse("A:right,0,0,0,10,20;B:left,0,0,0,30,40;A:top,1,1,1,50,60");
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->Save(), "A:right,0,0,0,10,20;B:left,0,0,0,30,40");
}

TEST(AutoHideLayout, OnlyWritableEntriesAreAdded) {
    const Entry refused[] = {
        {"", AutoHideLayout::kRight},        {"a:b", AutoHideLayout::kRight}, {"a;b", AutoHideLayout::kRight},
        {"a,b", AutoHideLayout::kRight},     {"-a", AutoHideLayout::kRight},  {"a", 0},
        {"a", 5},                            {"a", AutoHideLayout::kLeft, -1},
        {"a", AutoHideLayout::kLeft, 0, 0, 0, 100001, 10},
    };
    for (const Entry& entry : refused) {
        AutoHideLayout layout;
        EXPECT_FALSE(layout.Add(entry)) << entry.name << " " << entry.side;
        EXPECT_EQ(layout.Save(), "");
    }
    AutoHideLayout layout;
    EXPECT_TRUE(layout.Add({"a", AutoHideLayout::kLeft}));
    EXPECT_FALSE(layout.Add({"a", AutoHideLayout::kRight}));
    EXPECT_EQ(layout.Save(), "a:left,0,0,0,0,0");
}

}  // namespace
