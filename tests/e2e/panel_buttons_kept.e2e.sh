#!/usr/bin/env bash
# The panels' commands put on a toolbar come back after the editor ends and starts again: through
# 工具 > 自定义..., page 命令, category 视图, "图元属性", "数据库模版", "调整方案" and "实时在线帮助" are
# added to the main toolbar (the first three show their shown panels as checked buttons, the help
# panel's is plain); Ctrl+Q ends the editor; started again, the main toolbar ends in the same four
# buttons, and so after a second end and start (the first end stored them all again).
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The end of the main toolbar, after the nudge-distance combo.
BAR="620 46 800 80"
# Checked buttons are framed in the selection blue; the help panel's button has the picture of a
# command without one of its own (its first letter framed in grey-blue).
checked_box() { ks_pixels "$1" bbox $BAR 3584e4 40; }
letters() { ks_pixels "$1" count $2 48 $3 78 5a6482 30; }
# Ends the editor with Ctrl+Q, as the issue's user does, and waits until it is gone.
quit_by_keys() {
  xdotool windowactivate --sync "$KS_WIN" key --clearmodifiers ctrl+q
  ks_wait_end
}

ks_start
first=$(ks_shot first-start)
[ "$(checked_box "$first")" = none ] || fail "the main toolbar has checked buttons before any was added"

# 工具 > 自定义... (the entry before the last, "键盘映射...").
xdotool windowactivate --sync "$KS_WIN"
ks_key alt+t
ks_key Up Up Return
read -r dlg dx dy dw dh < <(ks_window_titled "自定义" 10) || fail "the customise dialog did not open"
ks_idle
dialog_lines=$(ks_stderr_lines)
# Page 命令: the category 视图, then in its commands "图元属性", the seventh from the end (after it
# come "数据库模版", "调整方案", "实时在线帮助", "自定义", "状态栏", "全屏显示").
ks_click $((dx + 35)) $((dy + 133))
ks_click $((dx + 400)) $((dy + 87))
ks_key End Up Up Up Up Up Up
chosen=$(ks_shot_window "$dlg" dialog-chosen)
read -r _ sy0 _ sy1 < <(ks_pixels "$chosen" bbox 280 80 650 350 3584e4 40)
[ -n "${sy1:-}" ] && [ "$sy0" != none ] || fail "no command is chosen in the dialog's list"
row=$(( dy + (sy0 + sy1) / 2 ))
step=$(( sy1 - sy0 + 1 ))
# "图元属性" and the three after it, each added to the first target, "主工具条".
for k in 0 1 2 3; do
  ks_click $((dx + 320)) $((row + k * step))
  ks_click $((dx + 617)) $((dy + 378))
done
ks_shot_window "$dlg" dialog-added >/dev/null
ks_click $((dx + 626)) $((dy + 430))
ks_no_titled_window "自定义" 10 || fail "the customise dialog did not close"

# Three checked buttons in a row, then the plain one with a letter.
added_ok() {
  added=$(ks_shot added)
  read -r cx0 _ cx1 _ < <(checked_box "$added")
  [ "$cx0" != none ] && [ $(( cx1 - cx0 )) -ge 60 ] && [ "$(letters "$added" $(( cx1 + 1 )) $(( cx1 + 30 )))" -gt 10 ]
}
ks_until 10 added_ok || fail "the main toolbar does not end in three checked panel buttons and the help panel's button"
ks_clean_stderr_after "$dialog_lines"

# Ctrl+Q, and the editor started again on the same data: the same buttons at the same place.
same_bar() { [ "$(ks_pixels "$1" same $BAR "$added" 0 0 16)" -le 20 ]; }
quit_by_keys
ks_start
restarted() { again=$(ks_shot restarted); same_bar "$again"; }
ks_until 10 restarted || fail "after a restart the main toolbar's end differs from what was added ($(checked_box "$again") checked)"
quit_by_keys
ks_start
restarted_twice() { twice=$(ks_shot restarted-twice); same_bar "$twice"; }
ks_until 10 restarted_twice || fail "after a second restart the main toolbar's end differs ($(checked_box "$twice") checked)"
ks_clean_stderr_after "$dialog_lines"
ks_quit
