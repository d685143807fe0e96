#pragma once
// The menu "添加(&A)": the drawing tools grouped in the submenus "矩形类", "弧形类" and "三维" and in
// the menu itself, then the insert commands. The tools that only select or adjust stand in the tools
// menu ("工具(&T)") instead.
#include <span>

class wxMenu;

struct AddMenuEntry {
    const char* submenu;  // "矩形类", "弧形类", "三维", or null: the menu itself
    int command;          // ViewCmd id; 0 for a separator
    const char* text;     // the item's text, blanks included
};

// The menu's title.
inline constexpr const char* kAddMenuTitle = "添加(&A)";
// The entries in menu order (a submenu stands where its first entry does).
std::span<const AddMenuEntry> AddMenuLayout();
// A new menu laid out as AddMenuLayout gives it; the tool items are check items.
wxMenu* BuildAddMenu();
// Appends the tools that select or adjust rather than add ("选择", "调整", "填充调整工具",
// "任意变形工具") to the tools menu, after a separator.
void AppendAdjustingTools(wxMenu* tools);
