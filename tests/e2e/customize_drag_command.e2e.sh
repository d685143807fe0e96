#!/usr/bin/env bash
# Customisation by drag with the real pointer, under the window manager's own settings (openbox takes
# Alt+drag for moving windows). With the customise dialog open: "打印预览" dragged from its command list
# onto the drawing toolbar stands where it is let go, before the ellipse; "退出" dragged onto the menu
# bar's "编辑" title goes at the end of that menu; the ellipse dragged without Alt into the drawing goes
# off its bar, and "打印", between two separators of the main toolbar, leaves one separator there. Once
# the dialog is closed a drag without Alt moves nothing. After the editor closes the settings file holds
# it all.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The drawing toolbar's buttons, 24 pixels apart: 选择, 矩形, 椭圆 (x 61 to 82), 圆角矩形, ...
ellipse_x=61; bar_y=94
# Pixels of the 22 x 22 box at x on the drawing toolbar that differ from those at x0 in the picture OTHER.
slot_diff() { ks_pixels "$1" same "$2" $bar_y $(( $2 + 21 )) $(( bar_y + 21 )) "$3" $(( $4 - $2 )) 0; }
# A drag in small steps, as a hand moves.
slow_drag() {
  local i
  xdotool mousemove --sync "$1" "$2" mousedown 1 sleep 0.2
  for i in $(seq 1 12); do xdotool mousemove --sync $(( $1 + ($3 - $1) * i / 12 )) $(( $2 + ($4 - $2) * i / 12 )) sleep 0.05; done
  xdotool sleep 0.3 mouseup 1
  ks_idle
}
# The height of the "编辑" menu opened by its key (its window: the editor's one window besides the main
# window and the dialog that are shown).
edit_menu_height() {
  local shown id h=0
  shown=$(xdotool search --onlyvisible --pid "$KS_PID" 2>/dev/null)
  ks_key alt+e
  ks_idle
  for id in $(xdotool search --onlyvisible --pid "$KS_PID" 2>/dev/null); do
    grep -qx "$id" <<<"$shown" || { read -r _ _ _ h < <(ks_geometry "$id"); break; }
  done
  ks_key Escape
  echo "$h"
}

ks_start
for i in $(seq 120); do before=$(ks_shot before); [ "$(slot_diff "$before" $ellipse_x "$before" $((ellipse_x + 24)))" -gt 20 ] && break; sleep 0.5; done
[ "$(slot_diff "$before" $ellipse_x "$before" $((ellipse_x + 24)))" -gt 20 ] || fail "the ellipse and round-rectangle buttons look alike"
edit_before=$(edit_menu_height)
[ "$edit_before" -gt 100 ] || fail "the 编辑 menu did not open by its key ($edit_before)"

# The drawing toolbar's customise button: its drop-down, then "自定义...".
read -r dlg dx dy dw dh < <(ks_customize_from_bar "$before") || fail "the customise dialog did not open from the drawing toolbar"
ks_idle
ks_shot_window "$dlg" dialog >/dev/null
# Page "命令", category "文件" (the first): its commands 23.4 pixels apart from "新建"; "打印预览" the
# eighth, "退出" the tenth.
entry_x=$(( dx + 300 )); entry_y() { echo $(( dy + 87 + ($1 - 1) * 234 / 10 )); }
slow_drag $entry_x "$(entry_y 8)" $(( ellipse_x + 4 )) 105
added() {
  [ "$(slot_diff "$1" $((ellipse_x + 24)) "$before" $ellipse_x)" -le 4 ] &&  # the ellipse one place on
  [ "$(slot_diff "$1" $ellipse_x "$before" $ellipse_x)" -gt 20 ]               # something else in its place
}
for i in $(seq 120); do shot=$(ks_shot added); added "$shot" && break; sleep 0.5; done
added "$shot" || fail "打印预览 dragged onto the drawing toolbar does not stand before the ellipse"
slow_drag $entry_x "$(entry_y 10)" 90 31

# Without Alt while the dialog is open: the ellipse into the drawing goes off its bar, the round
# rectangle then stands one place after the new button.
slow_drag $(( ellipse_x + 24 + 11 )) 105 700 600
gone() { [ "$(slot_diff "$1" $((ellipse_x + 24)) "$before" $((ellipse_x + 24)))" -le 4 ]; }
for i in $(seq 120); do shot=$(ks_shot ellipse_gone); gone "$shot" && break; sleep 0.5; done
gone "$shot" || fail "the ellipse dragged without Alt while the dialog is open is still on the drawing toolbar"
# "打印" on the main toolbar, between two separators, off the bars.
slow_drag 271 64 700 600
ks_click $(( dx + 627 )) $(( dy + 429 ))  # 关闭
ks_no_titled_window "自定义" 10 || fail "the customise dialog did not close"

# With the dialog closed, a drag without Alt moves nothing.
quiet=$(ks_shot closed)
slow_drag 47 105 700 600
after=$(ks_shot after_plain_drag)
[ "$(ks_pixels "$after" same 2 $bar_y 600 $(( bar_y + 21 )) "$quiet" 0 0)" -le 4 ] ||
  fail "a drag without Alt changed the drawing toolbar after the dialog closed"
edit_after=$(edit_menu_height)
[ "$edit_after" -gt "$edit_before" ] || fail "the 编辑 menu did not grow ($edit_before, now $edit_after): 退出 is not in it"

ks_clean_stderr
ks_quit
settings() { iconv -f GBK -t UTF-8 "$KS_DIR/home/DrawInterface.xml"; }
items() { settings | sed -n "/<$1>/,/<\/$1>/p" | grep '<Items>'; }
# 矩形 10042, 打印预览 11009, 圆角矩形 10057, 椭圆 10056; 打印 11007; 退出 5006 in menu 1 (编辑).
[[ "$(items DrawingBar)" == *" 10042 11009 10057 "* && "$(items DrawingBar)" != *10056* ]] ||
  fail "the settings file keeps the drawing toolbar as: $(items DrawingBar)"
main=$(items MainToolBar)
[[ "$main" != *11007* && "$main" == *'"'[1-9]* && "$main" != *" 0 0 "* && "$main" != *' 0"'* ]] ||
  fail "the settings file keeps the main toolbar as: $main"
[[ "$(settings | sed -n '/<Menu1>/,/<\/Menu1>/p' | tr -d '\r\n')" == *'<Title>"编辑"</Title><Items>"5006"</Items>'* ]] ||
  fail "the settings file keeps the menus as: $(settings | sed -n '/<MenuCommands>/,/<\/MenuCommands>/p' | tr -d '\r\n')"
