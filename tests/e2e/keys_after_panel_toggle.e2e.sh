#!/usr/bin/env bash
# Keys go on working after a panel is hidden by its key or its toolbar button.
# By its key: through 工具 > 键盘映射... the toggle of "调整方案" (category 视图) gets Ctrl+Shift+K; a
# rectangle drawn and a click on the page, the key hides the panel; then Ctrl+N makes a drawing at once,
# the key shows the panel again, Ctrl+N makes a drawing at once with the focus in the template library
# floating on its own, and Ctrl+Q asks at once whether to save the drawing.
# By its button: through 工具 > 自定义... "调整方案" is put on the main toolbar; started again, a click
# on the button hides the panel and the pointer moves away: the first Ctrl+Q ends the editor. Started
# again (the panel hidden, as it was left), the button shows it, a rectangle is drawn, a click on the
# page, the button hides the panel: the first Ctrl+Q asks whether to save the drawing.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The tab of "调整方案", the last of the panel group's tabs at the bottom right: its dark letters.
scheme_tab() { ks_pixels "$1" bbox $(( $(ks_frame_right) - 120 )) 950 $(( $(ks_frame_right) - 2 )) 968 000000 100; }
panel_shown() { [ "$(scheme_tab "$(ks_shot "$1")")" != none ]; }
panel_hidden() { [ "$(scheme_tab "$(ks_shot "$1")")" = none ]; }
# A key pressed at the main window, as a user presses it there.
press() { xdotool windowactivate --sync "$KS_WIN" key --clearmodifiers "$1"; }
drawing_titled() { ks_title "$KS_WIN" | grep -q "^$1"; }
# Ctrl+Q pressed once: the question whether to save comes up at once (no second press), and is
# answered 否(N), which ends the editor.
quit_asks_at_once() {
  local asked
  press ctrl+q
  asked=$(ks_dialog 5) || fail "the first Ctrl+Q asked nothing after $2"
  ks_idle
  ks_shot_window "$asked" "asked-after-$1" >/dev/null
  ks_key alt+n
  ks_wait_end
}
# The drawing toolbar's rectangle, a rectangle, the select tool and a click on an empty place.
draw_rectangle() {
  ks_click 47 105
  ks_drag 300 300 500 452
  ks_click 22 105
  ks_click 700 650
}

# --- the toggle's key ---------------------------------------------------------------------------------
ks_start
xdotool windowactivate --sync "$KS_WIN"
ks_key alt+t
ks_key Up Return                         # 键盘映射..., the last entry
read -r dlg dx dy _ _ < <(ks_window_titled "键盘映射" 10) || fail "the key-map dialog did not open"
ks_idle
ks_click $((dx + 150)) $((dy + 45))      # 类别
ks_key Down Down Return                  # 文件, 编辑, 视图
ks_click $((dx + 100)) $((dy + 103))
ks_key End Up Up Up Up                   # 全屏显示, 状态栏, 自定义, 实时在线帮助, 调整方案
ks_click $((dx + 460)) $((dy + 268))     # the field "按新快捷键"
xdotool key ctrl+shift+k; ks_idle
ks_click $((dx + 350)) $((dy + 327))     # 指定
ks_shot_window "$dlg" key-given >/dev/null
ks_click $((dx + 567)) $((dy + 369))     # 关闭
ks_no_titled_window "键盘映射" 10 || fail "the key-map dialog did not close"

draw_rectangle
ks_until 5 panel_shown key-before || fail "the style-scheme panel is not shown at the start"
press ctrl+shift+k
ks_until 5 panel_hidden key-hid || fail "Ctrl+Shift+K did not hide the style-scheme panel"
press ctrl+n
ks_until 3 drawing_titled "未命名2" || fail "Ctrl+N after the panel was hidden made no drawing (the title is '$(ks_title "$KS_WIN")')"
press ctrl+shift+k
ks_until 3 panel_shown key-showed || fail "Ctrl+Shift+K did not show the style-scheme panel again"
# The template library floating (its tab dragged out of the group into the drawings) and a click in
# it: the keys reach the frame's commands from the floating panel as well.
ks_slow_drag $(( $(ks_frame_right) - 153 )) 959 760 480
read -r lib lx ly lw lh < <(ks_window_titled "模版库" 10) || fail "the template library does not float"
ks_click $(( lx + 60 )) $(( ly + 70 ))
ks_shot_all library-floating >/dev/null
xdotool key --clearmodifiers ctrl+n
ks_until 3 drawing_titled "未命名3" || fail "Ctrl+N in the floating template library made no drawing (the title is '$(ks_title "$KS_WIN")')"
# Its caption double-clicked: a tab of the group again.
ks_dclick $(( lx + 60 )) $(( ly + 8 ))
ks_no_titled_window "模版库" 10 || fail "the template library did not dock back"
quit_asks_at_once key "the key hid the panel"
ks_clean_stderr

# --- the toolbar button -------------------------------------------------------------------------------
# The end of the main toolbar, after the nudge-distance combo; the button shows the panel as checked
# (framed in the selection blue).
BAR="620 46 800 80"
button_there() { read -r bx0 _ bx1 _ < <(ks_pixels "$(ks_shot button-there)" bbox $BAR 3584e4 40); [ "$bx0" != none ]; }
ks_start
ks_view_command_to_main_bar 4 button-added   # 调整方案
ks_no_titled_window "自定义" 10 || fail "the customise dialog did not close"
press ctrl+q                             # nothing modified: the editor ends
ks_wait_end

ks_start
ks_until 5 button_there || fail "no checked button of the style-scheme panel on the main toolbar"
button=$(( (bx0 + bx1) / 2 ))
ks_click "$button" 63
ks_until 5 panel_hidden button-hid || fail "the button did not hide the style-scheme panel"
ks_move 700 650
press ctrl+q                             # nothing modified: the editor ends at once
for i in $(seq 600); do ks_alive "$KS_PID" || break; sleep 0.1; done
ks_alive "$KS_PID" && fail "the first Ctrl+Q after the button hid the panel did not end the editor"
ks_wait_end

ks_start
ks_until 5 panel_hidden button-start || fail "the style-scheme panel is not hidden as it was left"
ks_click "$button" 63
ks_until 5 panel_shown button-showed || fail "the button did not show the style-scheme panel"
draw_rectangle
ks_click "$button" 63
ks_until 5 panel_hidden button-hid-again || fail "the button did not hide the style-scheme panel after a click on the page"
ks_move 700 650
quit_asks_at_once button "the button hid the panel"
ks_clean_stderr
