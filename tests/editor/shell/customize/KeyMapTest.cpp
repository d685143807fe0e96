// The key map: keys given to and taken from commands, a key belonging to one command only, the keys
// that cannot be given, the reset, and the map kept in the settings store.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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
    // A changed map stored: Ctrl+N taken from 新建, two keys given to the grid command.
    void StoreGridKeys() {
        map.Remove(kNew, "Ctrl+N");
        map.Assign(kGrid, "Ctrl+Shift+R");
        map.Assign(kGrid, "F9");
        map.Save();
    }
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

TEST(KeyMapText, TheKeysTheInputMethodTakesCannotBeGiven) {
    const struct {
        const char* key;
        bool inputMethod;
    } cases[] = {{"Ctrl+Shift+U", true}, {"ctrl+shift+u", true}, {"Shift+Ctrl+U", true},
                 {"Ctrl+U", false},      {"Alt+Shift+U", false}, {"Ctrl+Shift+Y", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(CKeyMap::IsInputMethodKey(c.key), c.inputMethod) << c.key;
        EXPECT_EQ(CKeyMap::IsAssignable(c.key), !c.inputMethod) << c.key;
        CKeyMap map;
        map.SetBuiltIn({{1, {}}});
        EXPECT_EQ(map.Assign(1, c.key), !c.inputMethod) << c.key;
        EXPECT_EQ(map.CommandOf(c.key), c.inputMethod ? 0 : 1) << c.key;
    }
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
    StoreGridKeys();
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
    // A command that is not in the menus has no keys in force: they are kept for it.
    CKeyMap fewer;
    fewer.SetBuiltIn({});
    ASSERT_TRUE(fewer.Load({kNew, kOpen}));
    EXPECT_TRUE(fewer.KeysOf(kGrid).empty());
    EXPECT_EQ(fewer.CommandOf("F9"), 0);
    EXPECT_EQ(fewer.GetKept(), (std::map<int, CKeyMap::Keys>{{kGrid, {"Ctrl+Shift+R", "F9"}}}));

    map.Reset();
    map.Save();
    EXPECT_FALSE(CDrawXmlSetting().FindKey(CKeyMap::kStoreKey));
}

// The values under the store's key, in order.
std::vector<std::string> StoredValues() {
    std::vector<std::string> values;
    CDrawXmlSetting store;
    if (!store.FindKey(CKeyMap::kStoreKey)) return values;
    for (size_t i = 0; i < store.GetCurrentKey()->GetChildCount(); ++i) {
        const CDrawXMLNode* value = store.GetCurrentKey()->GetChild(i);
        values.push_back(value->GetName() + "=" + value->GetValue());
    }
    return values;
}

TEST_F(KeyMapTest, KeysOfACommandNotThereAreKeptAndComeInForceWhenItIs) {
    // Stored in a run that has the grid command.
    StoreGridKeys();

    // A run without it: its keys run nothing and show nowhere.
    CKeyMap run;
    run.SetBuiltIn({{kNew, {"Ctrl+N"}}, {kOpen, {"Ctrl+O"}}});
    ASSERT_TRUE(run.Load({kNew, kOpen}));
    EXPECT_EQ(run.GetMap(), (std::map<int, CKeyMap::Keys>{{kOpen, {"Ctrl+O"}}}));
    EXPECT_EQ(run.CommandOf("Ctrl+Shift+R"), 0);
    EXPECT_TRUE(run.MenuKeys().count(kGrid) == 0 && run.ExtraKeys().empty());
    EXPECT_TRUE(run.IsCustomized());
    // Another key changed there: the store holds the grid's keys still, in the order of the commands.
    ASSERT_TRUE(run.Assign(kOpen, "Ctrl+Shift+O"));
    run.Save();
    const std::vector<std::string> stored = {"Key0=5000 Ctrl+O", "Key1=5000 Ctrl+Shift+O", "Key2=10125 Ctrl+Shift+R",
                                             "Key3=10125 F9"};
    EXPECT_EQ(StoredValues(), stored);
    // Nothing else but this change: the same store again.
    ASSERT_TRUE(run.Load({kNew, kOpen}));
    run.Save();
    EXPECT_EQ(StoredValues(), stored);

    // The command there from the start of a run, or coming later in it.
    for (bool late : {false, true}) {
        SCOPED_TRACE(late);
        CKeyMap next;
        next.SetBuiltIn({{kNew, {"Ctrl+N"}}, {kOpen, {"Ctrl+O"}}});
        ASSERT_TRUE(next.Load(late ? std::vector<int>{kNew, kOpen} : std::vector<int>{kNew, kOpen, kGrid}));
        if (late) {
            EXPECT_FALSE(next.CommandsArrived({kNew, kOpen}));
            EXPECT_TRUE(next.CommandsArrived({kNew, kOpen, kGrid}));
        }
        EXPECT_EQ(next.KeysOf(kGrid), CKeyMap::Keys({"Ctrl+Shift+R", "F9"}));
        EXPECT_EQ(next.CommandOf("F9"), kGrid);
        EXPECT_EQ(next.KeysOf(kOpen), CKeyMap::Keys({"Ctrl+O", "Ctrl+Shift+O"}));
        EXPECT_TRUE(next.GetKept().empty());
    }

    // A kept key given to another command is that one's: the grid comes back without it.
    CKeyMap taken;
    taken.SetBuiltIn({{kNew, {"Ctrl+N"}}, {kOpen, {"Ctrl+O"}}});
    ASSERT_TRUE(taken.Load({kNew, kOpen}));
    ASSERT_TRUE(taken.Assign(kNew, "F9"));
    taken.Save();
    ASSERT_TRUE(taken.Load({kNew, kOpen}));
    EXPECT_TRUE(taken.CommandsArrived({kNew, kOpen, kGrid}));
    EXPECT_EQ(taken.KeysOf(kGrid), CKeyMap::Keys({"Ctrl+Shift+R"}));
    EXPECT_EQ(taken.CommandOf("F9"), kNew);

    // The reset takes the kept keys too.
    ASSERT_TRUE(taken.Load({kNew, kOpen}));
    taken.Reset();
    EXPECT_FALSE(taken.IsCustomized());
    taken.Save();
    EXPECT_TRUE(StoredValues().empty());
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
    store.Write("Key6", "0 Ctrl+Shift+Z");      // no command
    store.Write("Key7", "-1 Ctrl+Shift+Z");
    store.Write("Key8", "10125 Ctrl+O");        // taken, by a command that is not there
    ASSERT_TRUE(map.Load({kNew, kOpen}));
    EXPECT_EQ(map.KeysOf(kNew), CKeyMap::Keys({"Ctrl+Shift+N"}));
    EXPECT_EQ(map.KeysOf(kOpen), CKeyMap::Keys({"Ctrl+O"}));
    EXPECT_TRUE(map.GetKept().empty());
}

}  // namespace
