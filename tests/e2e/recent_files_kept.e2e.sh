#!/usr/bin/env bash
# Ten drawings opened through 文件 > 打开, the editor closed and started again: 文件 shows the same list,
# as wide and as high (one form for the names, all ten entries), and its last entry opens the drawing
# opened first. A drawing deleted meanwhile: its entry says "打开文件失败!" and leaves the list, which
# stays one entry shorter after another restart.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# "WIDTH HEIGHT" of the open 文件 menu (a shot NAME of it).
file_menu_size() { ks_menu_size alt+f "$1"; }
title_is() { [ "$(ks_title "$KS_WIN")" = "$1" ]; }

for i in $(seq 0 9); do
  cp "$E2E_HERE/../../fuzz/fixtures/drawing_file/two-lines-of-the-largest-font.vec" "$KS_DIR/d$i.vec"
done
ks_start
read -r _ empty_h < <(file_menu_size menu-empty)
for i in $(seq 0 9); do
  ks_key ctrl+o
  ks_dialog 10 >/dev/null || fail "no open dialog"
  ks_idle
  ks_type "$KS_DIR/d$i.vec"; ks_key Return
  ks_until 10 title_is "d$i.vec - Korvo" || fail "d$i.vec did not open (the title is \"$(ks_title "$KS_WIN")\")"
done
read -r w h < <(file_menu_size menu-ten)
[ "$h" -gt $(( empty_h + 9 * 15 )) ] || fail "文件 is $h pixels high with ten recent drawings, $empty_h without"

ks_restart
read -r rw rh < <(file_menu_size menu-ten-restarted)
[ "$rw" -eq "$w" ] && [ "$rh" -eq "$h" ] ||
  fail "after the restart 文件 is $rw x $rh pixels, not $w x $h as before it: other names or other entries"
# The last entry (Up from the first item wraps to it) is the drawing opened first.
ks_key alt+f
ks_dialog 10 >/dev/null || fail "the 文件 menu did not open"
ks_idle
ks_key Up Return
ks_until 10 title_is "d0.vec - Korvo" || fail "the last entry opened \"$(ks_title "$KS_WIN")\", not d0.vec"

# d5 deleted: its entry (d0 now first, so d5 is the sixth) reports the failure and leaves the list.
rm "$KS_DIR/d5.vec"
ks_key alt+f 6
message=$(ks_dialog 10) || fail "no message for the deleted drawing"
ks_idle
ks_shot_window "$message" open-failed >/dev/null
ks_key Return
ks_until 5 sh -c "! xwininfo -id $message 2>/dev/null | grep -q IsViewable" || fail "the message did not close"
read -r _ shorter < <(file_menu_size menu-nine)
[ "$shorter" -lt "$h" ] || fail "the deleted drawing's entry stayed: 文件 is $shorter pixels high, as with ten"
ks_restart
read -r _ kept < <(file_menu_size menu-nine-restarted)
[ "$kept" -eq "$shorter" ] || fail "after another restart 文件 is $kept pixels high, not $shorter"
ks_quit
ks_clean_stderr
