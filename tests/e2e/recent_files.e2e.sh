#!/usr/bin/env bash
# Two drawings saved, the editor closed and started again: 文件 holds one recent-file list of the two,
# the one saved last first; opening its first entry opens that drawing and leaves the list of two as
# it was. The list is measured by the height of the open 文件 menu: without a list, with one entry and
# with two (in the first run), and after the restart.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The height of the open 文件 menu (a shot NAME of it).
file_menu_height() { local w h; read -r w h < <(ks_menu_size alt+f "$1"); echo "$h"; }
# A rectangle in the active drawing, saved through the save dialog under the path $1.
draw_and_save() {
  ks_click 47 105                # drawing toolbar: 矩形
  ks_drag 300 350 500 480
  ks_key ctrl+s
  ks_dialog 10 >/dev/null || fail "no save dialog"
  ks_idle
  ks_key ctrl+a; ks_type "$1"; ks_key Return
  ks_wait_file "$1" 10 || fail "$1 was not written"
}

ks_start
none=$(file_menu_height menu-no-list)
draw_and_save "$KS_DIR/one.vec"
one=$(file_menu_height menu-one-entry)
ks_key ctrl+n
draw_and_save "$KS_DIR/two.vec"
two=$(file_menu_height menu-two-entries)
[ "$one" -gt "$none" ] && [ "$two" -gt "$one" ] || fail "the list does not grow as drawings are saved: $none, $one, $two"

ks_restart
restarted=$(file_menu_height menu-restarted)
[ "$restarted" -eq "$two" ] || fail "after the restart 文件 is $restarted pixels high, not $two as with one list of two"
# The first entry is the drawing saved last.
ks_key alt+f 1
for i in $(seq 600); do [ "$(ks_title "$KS_WIN")" = "two.vec - Korvo" ] && break; sleep 0.1; done
[ "$(ks_title "$KS_WIN")" = "two.vec - Korvo" ] || fail "the first entry opened \"$(ks_title "$KS_WIN")\""
after=$(file_menu_height menu-after-opening)
[ "$after" -eq "$two" ] || fail "after opening an entry 文件 is $after pixels high, not $two"

ks_quit
ks_clean_stderr
