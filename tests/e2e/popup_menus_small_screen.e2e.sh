#!/usr/bin/env bash
# On a 1280 x 1024 screen the align and snap toolbar keeps its last buttons, "网格线", "网格吸附" and
# "边界吸附", in the menu of the button at its end. Opened, that menu shows the three as check items,
# checked while they are on; "网格线" chosen there hides the grid, and the menu opened again shows it
# unchecked and the two snaps still checked. After a crash, a right click on the recovery panel's row
# offers "视图", "保存" and "关闭", and "视图" opens the copy. None of it writes to the editor's stderr.
export KORVO_E2E_SCREEN=1280x1024
source "$(dirname "$0")/session.sh"; e2e_init "$@"

trace=$KS_DIR/trace.log
store=$KS_DIR/home/Library/file.korvo

# The popup menu that the last action opened: a window of the editor that was not there before
# (the ids in $1); prints "ID X Y WIDTH HEIGHT".
new_menu() {
  local id i
  for i in $(seq 600); do
    for id in $(xdotool search --onlyvisible --pid "$KS_PID" 2>/dev/null); do
      grep -qx "$id" <<<"$1" && continue
      read -r x y w h < <(ks_geometry "$id")
      [ "$w" -gt 50 ] && [ "$h" -gt 50 ] && { echo "$id $x $y $w $h"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
windows_now() { xdotool search --onlyvisible --pid "$KS_PID" 2>/dev/null; }

# The align and snap toolbar's menu, from the button at its end (the frame's right edge, on the
# toolbars' second row); sets menu mx my mw mh and writes pictures NAME (whole screen) and NAME-menu.
open_overflow() {
  local before; before=$(windows_now)
  ks_click $(( $(ks_frame_right) - 9 )) 104
  read -r menu mx my mw mh < <(new_menu "$before") || fail "the align and snap toolbar's menu did not open ($1)"
  ks_idle
  ks_shot_all "$1" >/dev/null
  shot=$(ks_shot_window "$menu" "$1-menu")
}
# The dark pixels of the check box of row N (0 the first) of the menu picture $shot: the rows are
# 25 pixels apart, the first one's middle 17 pixels below the menu's top; the box is at its left.
mark() { ks_pixels "$shot" count 9 $(( 17 + 25 * $1 - 4 )) 19 $(( 17 + 25 * $1 + 4 )) 2e3436 90; }
# The grid's light blue on the page.
grid_pixels() { ks_pixels "$(ks_shot "$1")" count 300 300 800 800 c0c0ff 10; }

KORVO_TRACE_MOTION=$trace ks_start
ks_click 47 105                          # 矩形
ks_drag 300 300 500 452
grid_on=$(grid_pixels grid-on)
[ "$grid_on" -gt 1000 ] || fail "no grid on the page ($grid_on pixels)"

open_overflow overflow-open
[ "$mw" -lt 200 ] && [ "$mh" -ge 90 ] && [ "$mh" -le 130 ] || fail "the menu is $mw x $mh (four entries expected)"
for row in 0 1 2; do
  [ "$(mark $row)" -ge 12 ] || fail "entry $row of the menu shows no check mark ($(mark $row) dark pixels)"
done
[ "$(mark 3)" -le 2 ] || fail "the last entry (自定义...) shows a check box"
ks_clean_stderr
# "网格线" chosen there.
ks_click $(( mx + mw / 2 )) $(( my + 17 ))
grid_gone() { [ "$(grid_pixels grid-off)" -lt $(( grid_on / 10 )) ]; }
ks_until 5 grid_gone || fail "the grid did not go when 网格线 was chosen from the menu"

open_overflow overflow-grid-off
[ "$(mark 0)" -le 2 ] || fail "网格线 still shows a check mark ($(mark 0) dark pixels)"
for row in 1 2; do
  [ "$(mark $row)" -ge 12 ] || fail "entry $row lost its check mark"
done
ks_key Escape
ks_clean_stderr

# A copy written by the autosave, and the editor killed.
ks_until 20 grep -q ' autosave [0-9.]* 1 ' "$trace" || fail "no autosave tick wrote a copy of the drawing"
ks_wait_file "$store" 20 || fail "the autosave's copy did not reach the recovery store"
kill -9 "$KS_PID"; wait "$KS_PID" 2>/dev/null; KS_PID=

# The next start offers it in the recovery panel; a right click on its row opens the panel's menu.
ks_start
row=none
for i in $(seq 120); do row=$(ks_pixels "$(ks_shot panel)" bbox 0 150 230 280 ff0000 80); [ "$row" != none ] && break; sleep 0.5; done
[ "$row" != none ] || fail "the recovery panel does not show the copy"
read -r rx0 ry0 rx1 ry1 <<<"$row"
before=$(windows_now)
ks_rclick $(( (rx0 + rx1) / 2 )) $(( ry1 + 3 ))
read -r menu mx my mw mh < <(new_menu "$before") || fail "the recovery panel's menu did not open"
ks_idle
ks_shot_all recovery-menu >/dev/null
ks_shot_window "$menu" recovery-menu-only >/dev/null
[ "$mh" -ge 60 ] && [ "$mh" -le 110 ] || fail "the recovery panel's menu is $mw x $mh (three entries expected)"
ks_clean_stderr
# "视图": the copy opens as a drawing of its own.
ks_click $(( mx + mw / 2 )) $(( my + 17 ))
restored() { ks_title "$KS_WIN" | grep -q '^恢复数据_1'; }
ks_until 10 restored || fail "视图 did not open the copy (the title is '$(ks_title "$KS_WIN")')"
ks_shot restored >/dev/null
ks_clean_stderr
ks_quit_discarding
