#!/usr/bin/env bash
# The customise dialog opened from the drawing toolbar's own "自定义..." button takes the ellipse button
# off that bar; the bar shows the change at once and again after the editor is closed and started anew,
# as the settings file keeps it.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_start
# The drawing toolbar's buttons, 24 pixels apart: 选择, 矩形, 椭圆 (x 61 to 82), 圆角矩形, ...
ellipse_x=61; bar_y=94
# The picture at each slot (waited for until the bar is drawn): the ellipse button is there, unlike the
# round rectangle beside it.
slots_differ() { [ "$(ks_pixels "$1" same $ellipse_x $bar_y $((ellipse_x + 21)) $((bar_y + 21)) "$1" 24 0)" -gt 20 ]; }
for i in $(seq 120); do before=$(ks_shot before); slots_differ "$before" && break; sleep 0.5; done
slots_differ "$before" || fail "the ellipse and round-rectangle buttons look alike"

# The bar's customise button: the drop-down at its end, then its one entry "自定义...".
read -r dlg dx dy dw dh < <(ks_customize_from_bar "$before") || fail "the customise dialog did not open from the drawing toolbar"
ks_idle  # laid out and shown
ks_shot_window "$dlg" dialog_commands >/dev/null
# Page "工具条", the bar "图形工具条", its button "绘制椭圆", then "删除按钮".
ks_click $((dx + 110)) $((dy + 25))
ks_click $((dx + 80)) $((dy + 133))
ks_click $((dx + 420)) $((dy + 133))
ks_shot_window "$dlg" dialog_toolbars >/dev/null
ks_click $((dx + 617)) $((dy + 87))
ks_shot_window "$dlg" dialog_removed >/dev/null
ks_key Escape
ks_no_titled_window "自定义" 10 || fail "the customise dialog did not close"

# The round rectangle moved into the ellipse's place.
slot_moved() { [ "$(ks_pixels "$1" same $ellipse_x $bar_y $((ellipse_x + 21)) $((bar_y + 21)) "$before" 24 0)" -le 4 ]; }
for i in $(seq 120); do changed=$(ks_shot changed); slot_moved "$changed" && break; sleep 0.5; done
slot_moved "$changed" || fail "the ellipse button is still on the drawing toolbar"

ks_restart
# The restarted window's drawing toolbar (waited for: under load the first pictures may come early).
# (From x = 2: the window's edge shows whether it has the focus.)
start_same() { [ "$(ks_pixels "$1" same 2 $bar_y $((ellipse_x - 1)) $((bar_y + 21)) "$before" 0 0)" -le 4 ]; }
for i in $(seq 120); do
  after=$(ks_shot restarted)
  slot_moved "$after" && start_same "$after" && break
  ks_idle
done
slot_moved "$after" || fail "after the restart the drawing toolbar has its ellipse button again"
start_same "$after" || fail "after the restart the buttons before the ellipse's place changed"
# The settings file holds the bar without the ellipse (command 10056) and with the round rectangle (10057).
items=$(iconv -f GBK -t UTF-8 "$KS_DIR/home/DrawInterface.xml" | sed -n '/<DrawingBar>/,/<\/DrawingBar>/p' | grep '<Items>')
[[ "$items" == *" 10057 "* ]] && [[ "$items" != *10056* ]] || fail "the settings file keeps the drawing toolbar as: $items"
ks_quit
