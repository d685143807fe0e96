// The drawing view's commands in the menus and on the toolbars: greyed while no drawing is open (no
// window on the command route takes them), enabled again when a drawing is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "../../EditorGui.h"
#include "editor/shell/customize/Customization.h"
#include "editor/view/ViewCommandTable.h"
#include "editor/view/ViewCommands.h"

namespace {

class ViewCommandStatesGui : public EditorGui {
protected:
    // The items of a menu of the menu bar (submenus included) as the menu shows them once it has
    // asked the frame for their states, as it does before it opens.
    std::vector<wxMenuItem*> UpdatedItems(const char* title) {
        wxMenuBar* bar = m_frame->GetMenuBar();
        const int index = bar->FindMenu(wxString::FromUTF8(title));
        EXPECT_NE(index, wxNOT_FOUND) << title;
        std::vector<wxMenuItem*> items;
        if (index == wxNOT_FOUND) return items;
        wxMenu* menu = bar->GetMenu(size_t(index));
        menu->UpdateUI(m_frame);
        Collect(menu, items);
        return items;
    }
    static void Collect(wxMenu* menu, std::vector<wxMenuItem*>& items) {
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator()) continue;
            if (item->IsSubMenu()) Collect(item->GetSubMenu(), items);
            else items.push_back(item);
        }
    }
    // A toolbar button's state, as the toolbar asks the frame for it.
    bool ToolEnabled(int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(m_frame);
        return !m_frame->ProcessWindowEvent(event) || !event.GetSetEnabled() || event.GetEnabled();
    }
    static std::string Label(const wxMenuItem* item) { return item->GetItemLabelText().utf8_string(); }
};

TEST_F(ViewCommandStatesGui, TheViewsCommandsAreGreyedWithoutADrawingAndEnabledWithOne) {
    // No drawing open: every entry of 编辑, 排列 and 工具 is a command of the drawing view and greyed,
    // but for the frame's own in 工具 (the user tools, customising and the key map), which stay enabled.
    const auto frameOwn = [](int id) {
        return (id >= CCustomization::kUserToolFirst && id <= CCustomization::kUserToolLast) ||
               id == CCustomization::kCustomizeCommand || id == CCustomization::kKeyMapCommand;
    };
    for (const char* title : {"编辑(&E)", "排列(&A)", "工具(&T)"}) {
        SCOPED_TRACE(title);
        const std::vector<wxMenuItem*> items = UpdatedItems(title);
        EXPECT_FALSE(items.empty());
        for (wxMenuItem* item : items) {
            if (frameOwn(item->GetId())) {
                EXPECT_TRUE(item->IsEnabled()) << Label(item);
                continue;
            }
            EXPECT_TRUE(ViewCommandTable::IsViewCommand(item->GetId())) << Label(item);
            EXPECT_FALSE(item->IsEnabled()) << Label(item);
        }
    }
    for (int id : {ViewCmd::kToolRect, ViewCmd::kToolSelect, ViewCmd::kBringToFront, ViewCmd::kZoom, ViewCmd::kEditUndo})
        EXPECT_FALSE(ToolEnabled(id)) << id;
    // The frame's own entries stay as they were.
    for (wxMenuItem* item : UpdatedItems("窗口(&W)"))
        if (item->GetId() == ViewCmd::Cmd(32804)) EXPECT_TRUE(item->IsEnabled()) << Label(item);

    // With a drawing: the commands without a rule of their own are enabled, those with one follow it.
    ASSERT_NE(NewDrawing(), nullptr);
    const std::vector<int> enabled = {ViewCmd::kTextSettings, ViewCmd::kLineSettings, ViewCmd::kFillSettings,
                                      ViewCmd::kPictureFill, ViewCmd::kPaperColor, ViewCmd::kLayerProperties,
                                      ViewCmd::kSaveFigure, ViewCmd::kToolFill, ViewCmd::kToolShear,
                                      ViewCmd::kEditPasteSpecial, ViewCmd::kLock, ViewCmd::kUnlock};
    const std::vector<int> disabled = {ViewCmd::kEditUndo, ViewCmd::kEditClear, ViewCmd::kBringToFront, ViewCmd::kGroup};
    for (const char* title : {"编辑(&E)", "排列(&A)", "工具(&T)"}) {
        SCOPED_TRACE(title);
        for (wxMenuItem* item : UpdatedItems(title)) {
            if (std::find(enabled.begin(), enabled.end(), item->GetId()) != enabled.end())
                EXPECT_TRUE(item->IsEnabled()) << Label(item);
            if (std::find(disabled.begin(), disabled.end(), item->GetId()) != disabled.end())
                EXPECT_FALSE(item->IsEnabled()) << Label(item) << " (nothing to undo, nothing selected)";
        }
    }
    for (wxMenuItem* item : UpdatedItems("视图(&V)"))
        if (item->GetId() == ViewCmd::kGrid) EXPECT_TRUE(item->IsEnabled() && item->IsChecked());
    for (int id : {ViewCmd::kToolRect, ViewCmd::kToolSelect, ViewCmd::kZoom}) EXPECT_TRUE(ToolEnabled(id)) << id;

    // The drawing closed: greyed again.
    for (wxDocument* doc : m_manager->GetDocumentsVector()) doc->Modify(false);
    ASSERT_TRUE(m_manager->CloseDocuments(true));
    Settle();
    for (wxMenuItem* item : UpdatedItems("工具(&T)"))
        if (!frameOwn(item->GetId())) EXPECT_FALSE(item->IsEnabled()) << Label(item);
    EXPECT_FALSE(ToolEnabled(ViewCmd::kToolRect));
}

// Two entries of one menu never read the same, so that each can be told apart: the quarter turns of
// 排列 read as the command table names them.
TEST_F(ViewCommandStatesGui, TheEntriesOfAMenuReadDifferently) {
    wxMenuBar* bar = m_frame->GetMenuBar();
    std::vector<wxMenu*> menus;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) menus.push_back(bar->GetMenu(i));
    for (size_t m = 0; m < menus.size(); ++m) {
        std::vector<std::string> labels;
        for (wxMenuItem* item : menus[m]->GetMenuItems()) {
            if (item->IsSeparator()) continue;
            if (item->IsSubMenu()) menus.push_back(item->GetSubMenu());
            const std::string label = Label(item);
            EXPECT_EQ(std::count(labels.begin(), labels.end(), label), 0) << label;
            labels.push_back(label);
        }
    }
    const int arrange = bar->FindMenu(wxString::FromUTF8("排列(&A)"));
    ASSERT_NE(arrange, wxNOT_FOUND);
    wxMenuItem* cw = bar->GetMenu(size_t(arrange))->FindItem(ViewCmd::kRotate90CW);
    wxMenuItem* ccw = bar->GetMenu(size_t(arrange))->FindItem(ViewCmd::kRotate90CCW);
    ASSERT_NE(cw, nullptr);
    ASSERT_NE(ccw, nullptr);
    EXPECT_EQ(Label(cw), "顺时针旋转90度");
    EXPECT_EQ(Label(ccw), "逆时针旋转90度");
}

}  // namespace
