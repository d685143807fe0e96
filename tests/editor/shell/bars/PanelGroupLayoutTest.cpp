// Which panels share the tabbed group, in which order, shown or not, and the text the settings store
// keeps of it.
#include <gtest/gtest.h>

#include <functional>

#include "editor/shell/bars/PanelGroupLayout.h"

namespace {

using Names = std::vector<std::string>;

// The first-start group: three tabs and the help panel hidden.
PanelGroupLayout FirstStart() {
    // Built afresh on each call, so a test can change its layout, or call Restored on a temporary
    // one, without affecting any other test.
    PanelGroupLayout layout;
    layout.Add("ObjProperty", true);
    layout.Add("DrawStencilBar", true);
    layout.Add("StyleScheme", true);
    // Hidden, yet still a member: it holds the fourth place in the group, and that place decides
    // where its tab appears once it is shown.
    layout.Add("HelpView", false);
    return layout;
}

// Tabs and TabIndex see only the shown members, while IsMember and Save also count the hidden
// ones. So HelpView is a member with index -1, and StyleScheme is tab 2. No SetActive was called,
// so the active tab is simply the first one added.
TEST(PanelGroupLayout, FirstStartHasThreeTabsAndTheHelpPanelHidden) {
    const PanelGroupLayout layout = FirstStart();
    EXPECT_EQ(layout.Tabs(), (Names{"ObjProperty", "DrawStencilBar", "StyleScheme"}));
    EXPECT_TRUE(layout.IsMember("HelpView"));
    EXPECT_FALSE(layout.IsShown("HelpView"));
    EXPECT_EQ(layout.TabIndex("HelpView"), -1);
    EXPECT_EQ(layout.TabIndex("StyleScheme"), 2);
    EXPECT_EQ(layout.Active(), "ObjProperty");
    // Three fields parted by semicolons, names parted by commas in member order. A leading minus
    // marks a hidden member, and a field with nothing in it is still written, as with out here.
    EXPECT_EQ(layout.Save(), "members=ObjProperty,DrawStencilBar,StyleScheme,-HelpView;out=;active=ObjProperty");
}

// Each step on the first-start group: the tabs, the panels out of the group and the active tab after it.
TEST(PanelGroupLayout, StepsKeepTabsAndActiveTab) {
    // The steps run one after another on a single layout, so each expectation is the state left by
    // all steps before it. Adding, dropping or moving a step changes what the later ones must
    // expect.
    struct Step {
        const char* what;
        std::function<bool(PanelGroupLayout&)> run;
        // What run returns. The steps that only call SetActive return a fixed true, so for them
        // the check lies in the active name alone.
        bool result;
        Names tabs;
        Names out;
        std::string active;
    };
    // The full member order, hidden panel included, explains the last rows. After the properties
    // come back at 7 it is DrawStencilBar, StyleScheme, -HelpView, ObjProperty. Reorder then fills
    // only the slots of shown members, 0, 1 and 3, with the new sequence and leaves slot 2 alone.
    const Step steps[] = {
        {"show the help panel: a tab at its place, not active", [](auto& l) { return l.SetShown("HelpView", true); }, true,
         {"ObjProperty", "DrawStencilBar", "StyleScheme", "HelpView"}, {}, "ObjProperty"},
        {"activate it", [](auto& l) { l.SetActive("HelpView"); return true; }, true,
         {"ObjProperty", "DrawStencilBar", "StyleScheme", "HelpView"}, {}, "HelpView"},
        {"hide the active last tab: the one before takes over", [](auto& l) { return l.SetShown("HelpView", false); }, true,
         {"ObjProperty", "DrawStencilBar", "StyleScheme"}, {}, "StyleScheme"},
        {"a hidden member cannot be active", [](auto& l) { l.SetActive("HelpView"); return true; }, true,
         {"ObjProperty", "DrawStencilBar", "StyleScheme"}, {}, "StyleScheme"},
        {"drag the libraries out", [](auto& l) { return l.TakeOut("DrawStencilBar"); }, true,
         {"ObjProperty", "StyleScheme"}, {"DrawStencilBar"}, "StyleScheme"},
        {"a panel out of the group is no member", [](auto& l) { return l.SetShown("DrawStencilBar", true); }, false,
         {"ObjProperty", "StyleScheme"}, {"DrawStencilBar"}, "StyleScheme"},
        {"drag the active tab out: the tab after it takes over", [](auto& l) {
             // StyleScheme is active after the earlier steps, so the first tab has to be activated
             // here; otherwise taking it out would not test the handover.
             l.SetActive("ObjProperty");
             return l.TakeOut("ObjProperty");
         }, true, {"StyleScheme"}, {"DrawStencilBar", "ObjProperty"}, "StyleScheme"},
        {"the libraries back before the first tab, active", [](auto& l) { return l.PutBack("DrawStencilBar", 0); }, true,
         {"DrawStencilBar", "StyleScheme"}, {"ObjProperty"}, "DrawStencilBar"},
        {"a member cannot come back", [](auto& l) { return l.PutBack("StyleScheme", 0); }, false,
         {"DrawStencilBar", "StyleScheme"}, {"ObjProperty"}, "DrawStencilBar"},
        {"a stranger cannot come back", [](auto& l) { return l.PutBack("Probe", 0); }, false,
         {"DrawStencilBar", "StyleScheme"}, {"ObjProperty"}, "DrawStencilBar"},
        {"the properties back past the last tab: at the end, after the hidden help panel",
         [](auto& l) { return l.PutBack("ObjProperty", 7); }, true, {"DrawStencilBar", "StyleScheme", "ObjProperty"}, {},
         "ObjProperty"},
        {"tabs moved among themselves", [](auto& l) { return l.Reorder({"ObjProperty", "DrawStencilBar", "StyleScheme"}); },
         true, {"ObjProperty", "DrawStencilBar", "StyleScheme"}, {}, "ObjProperty"},
        {"another set of tabs changes nothing", [](auto& l) { return l.Reorder({"ObjProperty", "HelpView", "StyleScheme"}); },
         false, {"ObjProperty", "DrawStencilBar", "StyleScheme"}, {}, "ObjProperty"},
    };
    PanelGroupLayout layout = FirstStart();
    for (const Step& step : steps) {
        // All steps share the same four checks, so the trace is what tells which step failed.
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.run(layout), step.result);
        EXPECT_EQ(layout.Tabs(), step.tabs);
        EXPECT_EQ(layout.Out(), step.out);
        EXPECT_EQ(layout.Active(), step.active);
    }
    // The hidden help panel kept its slot among the members (third) while the tabs moved around it.
    EXPECT_EQ(layout.Save(), "members=ObjProperty,DrawStencilBar,-HelpView,StyleScheme;out=;active=ObjProperty");
}

// One panel is out, the hidden one is shown and a tab other than the first is active, so each of
// the three fields differs from the first-start text and a field lost on the way back would show.
TEST(PanelGroupLayout, SavedTextComesBack) {
    PanelGroupLayout layout = FirstStart();
    layout.TakeOut("DrawStencilBar");
    layout.SetShown("HelpView", true);
    layout.SetActive("HelpView");
    const std::string text = layout.Save();
    EXPECT_EQ(text, "members=ObjProperty,StyleScheme,HelpView;out=DrawStencilBar;active=HelpView");
    // Restored is called on a new first-start layout, not on the one that was saved, so the equal
    // text below can only come from the parsed string.
    const std::optional<PanelGroupLayout> restored = FirstStart().Restored(text);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->Save(), text);
}

// A saved text applied to the first-start group.
TEST(PanelGroupLayout, RestoredFromSavedTexts) {
    struct Case {
        const char* text;
        const char* result;  // the layout's own text; null: the text is refused
    };
    // The rows without a note: a group with all its panels out is valid and has an empty active
    // name. Refused are an empty text, one without members, a key given twice, an unknown key, and
    // a part without an equals sign. A missing out field is accepted, as the second row shows.
    // Panels that a text leaves out join with their first-start state, so there DrawStencilBar and
    // StyleScheme come back shown and HelpView hidden.
    const Case cases[] = {
        {"members=StyleScheme,-ObjProperty;out=DrawStencilBar;active=StyleScheme",
         // the help panel the text does not name joins at the end as it was
         "members=StyleScheme,-ObjProperty,-HelpView;out=DrawStencilBar;active=StyleScheme"},
        {"members=ObjProperty;active=HelpView",
         // a hidden active tab gives way to the first tab
         "members=ObjProperty,DrawStencilBar,StyleScheme,-HelpView;out=;active=ObjProperty"},
        {"members=Gone,ObjProperty,ObjProperty,-;out=Gone,StyleScheme;active=Gone",
         // unknown, doubled and empty names are dropped
         "members=ObjProperty,DrawStencilBar,-HelpView;out=StyleScheme;active=ObjProperty"},
        {"members=;out=ObjProperty,DrawStencilBar,StyleScheme,HelpView;active=",
         "members=;out=ObjProperty,DrawStencilBar,StyleScheme,HelpView;active="},
        {"", nullptr},
        {"out=ObjProperty", nullptr},
        {"members=ObjProperty;members=StyleScheme", nullptr},
        {"members=ObjProperty;colour=red", nullptr},
        {"members=ObjProperty;StyleScheme", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<PanelGroupLayout> restored = FirstStart().Restored(c.text);
        if (!c.result) {
            EXPECT_FALSE(restored);
            // A refused text leaves the optional empty, so the row must end before the dereference
            // below.
            continue;
        }
        ASSERT_TRUE(restored);
        // Compared with result rather than text, because an accepted text may be normalised: names
        // dropped, missing panels added, the active tab replaced.
        EXPECT_EQ(restored->Save(), c.result);
    }
}

}  // namespace
