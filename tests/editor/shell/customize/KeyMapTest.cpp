// The key map: keys given to and taken from commands, a key belonging to one command only, the keys
// that cannot be given, the reset, and the map kept in the settings store.
#include <gtest/gtest.h>

#include <wx/defs.h>

#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/customize/KeyMap.h"

namespace {

constexpr int kNew = 5002, kOpen = 5000, kGrid = 10125;

class KeyMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        CDrawXmlSetting::UserRoot().Clear();
        map.SetBuiltIn({{kNew, {"Ctrl+N"}}, {kOpen, {"Ctrl+O"}}});
    }
    void TearDown() override { CDrawXmlSetting::UserRoot().Clear(); }
    CKeyMap map;
};

TEST(KeyMapText, KeysAreWrittenOneWay) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"ctrl+shift+r", "Ctrl+Shift+R"}, {"Shift+Ctrl+R", "Ctrl+Shift+R"}, {"Alt+F4", "Alt+F4"},
                 {"Delete", "Delete"}, {"F5", "F5"}, {"", ""}, {"Ctrl+", ""}, {"nonsense+key", ""}};
    for (const auto& c : cases) EXPECT_EQ(CKeyMap::Normalize(c.in), c.out) << c.in;
}

TEST(KeyMapText, APressedKeyIsNamedWithItsModifiers) {
    EXPECT_EQ(CKeyMap::KeyText(wxMOD_CONTROL | wxMOD_SHIFT, 'R'), "Ctrl+Shift+R");
    EXPECT_EQ(CKeyMap::KeyText(wxMOD_CONTROL, 'r'), "Ctrl+R");
    EXPECT_EQ(CKeyMap::KeyText(wxMOD_ALT, WXK_F4), "Alt+F4");
    EXPECT_EQ(CKeyMap::KeyText(wxMOD_NONE, WXK_DELETE), "Delete");
    // A modifier pressed on its own names no key yet.
    EXPECT_EQ(CKeyMap::KeyText(wxMOD_CONTROL, WXK_CONTROL), "");
    EXPECT_EQ(CKeyMap::KeyText(wxMOD_SHIFT, WXK_SHIFT), "");
}

TEST(KeyMapText, OnlyKeysThatLeaveTypingAloneCanBeGiven) {
    const struct {
        const char* key;
        bool assignable;
    } cases[] = {{"Ctrl+Shift+R", true}, {"Alt+X", true}, {"F7", true}, {"Shift+F7", true}, {"Delete", true},
                 {"R", false}, {"Shift+R", false}, {"Return", false},
                 // the frame's hot keys
                 {"Ctrl+Up", false}, {"Ctrl+Tab", false}, {"Ctrl+Shift+Up", true}};
    for (const auto& c : cases) EXPECT_EQ(CKeyMap::IsAssignable(c.key), c.assignable) << c.key;
}

TEST_F(KeyMapTest, AssignedKeysFollowTheCommandsOwnAndRunOnlyOneCommand) {
    ASSERT_TRUE(map.Assign(kGrid, "ctrl+shift+r"));
    EXPECT_EQ(map.KeysOf(kGrid), CKeyMap::Keys({"Ctrl+Shift+R"}));
    EXPECT_EQ(map.CommandOf("Ctrl+Shift+R"), kGrid);
    // A second key goes after the first: the menu shows the first, the accelerators hold the other.
    ASSERT_TRUE(map.Assign(kNew, "Ctrl+Shift+R"));
    EXPECT_EQ(map.KeysOf(kNew), CKeyMap::Keys({"Ctrl+N", "Ctrl+Shift+R"}));
    EXPECT_TRUE(map.KeysOf(kGrid).empty());
    EXPECT_EQ(map.MenuKeys().at(kNew), "Ctrl+N");
    const std::vector<std::pair<std::string, int>> extra = {{"Ctrl+Shift+R", kNew}};
    EXPECT_EQ(map.ExtraKeys(), extra);
    EXPECT_FALSE(map.Assign(kGrid, "R"));
    EXPECT_FALSE(map.Assign(kGrid, "Ctrl+Tab"));
    EXPECT_TRUE(map.IsCustomized());
}

TEST_F(KeyMapTest, RemovedKeysRunNothingAndTheResetBringsTheBuiltInKeysBack) {
    ASSERT_TRUE(map.Remove(kNew, "Ctrl+N"));
    EXPECT_FALSE(map.Remove(kNew, "Ctrl+N"));
    EXPECT_EQ(map.CommandOf("Ctrl+N"), 0);
    EXPECT_EQ(map.MenuKeys().count(kNew), 0u);
    map.Assign(kOpen, "Ctrl+Shift+O");
    map.Reset();
    EXPECT_FALSE(map.IsCustomized());
    EXPECT_EQ(map.KeysOf(kNew), CKeyMap::Keys({"Ctrl+N"}));
    EXPECT_EQ(map.KeysOf(kOpen), CKeyMap::Keys({"Ctrl+O"}));
}

TEST_F(KeyMapTest, TheChangedMapIsKeptAndTheBuiltInOneLeavesNothingBehind) {
    map.Remove(kNew, "Ctrl+N");
    map.Assign(kGrid, "Ctrl+Shift+R");
    map.Assign(kGrid, "F9");
    map.Save();
    // The stored form: one value a key, "<command> <key>".
    CDrawXmlSetting store;
    ASSERT_TRUE(store.FindKey(CKeyMap::kStoreKey));
    std::string value;
    ASSERT_TRUE(store.Read("Key0", value));
    EXPECT_EQ(value, "5000 Ctrl+O");

    CKeyMap next;
    next.SetBuiltIn({{kNew, {"Ctrl+N"}}, {kOpen, {"Ctrl+O"}}});
    ASSERT_TRUE(next.Load({kNew, kOpen, kGrid}));
    EXPECT_EQ(next.GetMap(), map.GetMap());
    // A command that is gone from the menus loses its keys.
    CKeyMap fewer;
    fewer.SetBuiltIn({});
    ASSERT_TRUE(fewer.Load({kNew, kOpen}));
    EXPECT_TRUE(fewer.KeysOf(kGrid).empty());

    map.Reset();
    map.Save();
    EXPECT_FALSE(CDrawXmlSetting().FindKey(CKeyMap::kStoreKey));
}

TEST_F(KeyMapTest, AStoredMapWithBrokenEntriesKeepsTheGoodOnes) {
    CDrawXmlSetting store;
    ASSERT_TRUE(store.OpenKey(CKeyMap::kStoreKey));
    store.Write("Key0", "5002 Ctrl+Shift+N");
    store.Write("Key1", "5000");                 // no key
    store.Write("Key2", "x5000 Ctrl+O");         // no command
    store.Write("Key3", "5000 Q");               // a key that cannot be given
    store.Write("Key4", "5000 Ctrl+Shift+N");    // taken by the first entry
    store.Write("Key5", "5000 Ctrl+O");
    ASSERT_TRUE(map.Load({kNew, kOpen}));
    EXPECT_EQ(map.KeysOf(kNew), CKeyMap::Keys({"Ctrl+Shift+N"}));
    EXPECT_EQ(map.KeysOf(kOpen), CKeyMap::Keys({"Ctrl+O"}));
}

}  // namespace
