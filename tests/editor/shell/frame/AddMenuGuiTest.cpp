// The menu "添加(&A)" of the main frame: the items the drawing's figures are made from stand in the
// submenus and with the texts their figures name them by; every tool is in the menu bar once.
#include <gtest/gtest.h>

#include <map>

#include <wx/menu.h>

#include "../ShellFrameFixture.h"
#include "editor/shell/frame/AddMenu.h"
#include "editor/view/ToolCommands.h"

namespace {

using namespace ViewCmd;
using AddMenuTest = ShellFrameTest;

wxString U(const char* text) { return wxString::FromUTF8(text); }

wxMenu* MenuOf(wxMenuBar* bar, const char* title) {
    const int index = bar->FindMenu(U(title));
    return index == wxNOT_FOUND ? nullptr : bar->GetMenu(size_t(index));
}

// Every command item below 'menu': its id, the path of submenus to it ("" for the menu itself) and its
// text, blanks and all.
struct Found {
    std::string path;
    wxString text;
    int count = 0;
};
void Collect(wxMenu* menu, const std::string& path, std::map<int, Found>& items) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (wxMenu* sub = item->GetSubMenu()) {
            Collect(sub, path.empty() ? item->GetItemLabelText().utf8_string() : path + "/" + item->GetItemLabelText().utf8_string(),
                    items);
            continue;
        }
        Found& f = items[item->GetId()];
        f.path = path;
        f.text = item->GetItemLabelText();
        ++f.count;
    }
}

TEST_F(AddMenuTest, FiguresStandInTheirSubmenusWithTheirTexts) {
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    wxMenu* add = MenuOf(bar, kAddMenuTitle);
    ASSERT_NE(add, nullptr) << "no menu 添加(&A)";
    EXPECT_EQ(bar->GetMenuLabel(size_t(bar->FindMenu(U(kAddMenuTitle)))), U("添加(&A)"));
    std::map<int, Found> items;
    Collect(add, "", items);

    struct Case {
        int command;
        const char* path;  // null: anywhere in the menu
        const char* text;
    };
    const Case cases[] = {
        {kToolRoundRect, "矩形类", "园角矩形"},
        {kToolArcArrow, "矩形类", "弧形箭头"},
        {kToolPentacle, "弧形类", " 星形"},
        {kToolLineArc, "弧形类", "直线弧"},
        {kToolRandLine, "弧形类", "任意曲线"},
        {kToolLines, "弧形类", "任意多边形 "},
        {kToolArc, "弧形类", "圆弧"},
        {kToolCube, "三维", "立方体"},
        {kToolColumn, "三维", "圆柱"},
        {kToolRoundText, "", "圆弧文本"},
        {kToolPathText, "", "文本曲线"},
        {kToolDRoundRect, nullptr, " 双圆角矩形"},
        {kToolDEllipse, nullptr, " 双椭圆"},
        {kToolDPloy, nullptr, "平行线"},
        {kToolCross, nullptr, "交叉线"},
        {kToolTubal, nullptr, "管柱 "},
        {kToolPolygon, nullptr, "多边形"},
        {kToolCurve, nullptr, "曲线"},
        {kToolBezier, nullptr, "贝萨曲线"},
        {kToolLinkLine, nullptr, "连接"},
        {kToolText, nullptr, "文本工具"},
        {kToolDimension, nullptr, "标尺线 "},
        {kToolDistAxis, nullptr, "测量工具"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto it = items.find(c.command);
        ASSERT_NE(it, items.end());
        EXPECT_EQ(it->second.text, U(c.text));
        if (c.path) {
            EXPECT_EQ(it->second.path, c.path);
        }
        EXPECT_EQ(it->second.count, 1);
    }
    // The three submenus and nothing deeper.
    for (const auto& [id, f] : items)
        EXPECT_TRUE(f.path.empty() || f.path == "矩形类" || f.path == "弧形类" || f.path == "三维") << f.path;

    // The fill-adjustment tool is in the tools menu.
    wxMenu* tools = MenuOf(bar, "工具(&T)");
    ASSERT_NE(tools, nullptr);
    wxMenuItem* fill = tools->FindItem(kToolFill);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetItemLabelText(), U("填充调整工具"));

    // Every tool once in the whole menu bar, as a check item the current tool is checked by.
    std::map<int, Found> all;
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) Collect(bar->GetMenu(m), "", all);
    for (const ToolCommandEntry& e : ToolCommandTable()) {
        SCOPED_TRACE(e.text);
        ASSERT_EQ(all.count(e.command), 1u);
        EXPECT_EQ(all[e.command].count, 1);
        wxMenuItem* item = bar->FindItem(e.command);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsCheckable());
    }
}

}  // namespace
