#pragma once
// The prompts of the editor's commands, as a string table holds them: "prompt" or "prompt\ntooltip".
// The status bar's message pane shows a command's prompt (what stands before the line break) while
// its menu item or toolbar button is pointed at, and the idle message "就绪" otherwise.
#include <wx/string.h>

namespace CommandPrompts {

// The idle message of the status bar's message pane.
inline constexpr const char* kIdleMessage = "就绪";

// The string of a command id ("绘制任意角度的星形", "汇制曲线文本\n曲线文本"); null when the table has
// none (commands that carry their prompt in their menu item, the bars' show-and-hide entries).
const char* Find(int id);
// The status-bar prompt of a command id: its string up to the line break; empty when it has none.
wxString Prompt(int id);

}  // namespace CommandPrompts
