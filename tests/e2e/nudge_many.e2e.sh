#!/usr/bin/env bash
# Nudges of many figures in a row, pressed as a user holds an arrow key: a drawing of 100,000
# rectangles opened, Ctrl+A, then Right ten times 20 ms apart. Once the editor answers (Ctrl+S saves
# the figures moved by ten steps), its resident memory stays under 1 GB (1024 MB): each nudge's undo
# step keeps the figures' other version without a copy of their records. Then Ctrl+Z ten times and
# Ctrl+S: the saved drawing holds every figure where it was.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

count=100000
drawing=$KS_DIR/many.vec
ks_open_large_drawing "$drawing" "$count"
list=$(dirname "$E2E_KORVO")/korvo_list_figures
"$list" "$drawing" >"$KS_DIR/original.txt" || fail "the drawing made does not list"
[ "$(wc -l <"$KS_DIR/original.txt")" = "$count" ] || fail "the drawing made does not hold $count figures"
# Ten nudges of one unit each to the right.
awk '{ print $1, $2 + 10, $3, $4 + 10, $5 }' "$KS_DIR/original.txt" >"$KS_DIR/moved.txt"

saved_as() { "$list" "$drawing" >"$KS_DIR/saved.txt" 2>/dev/null && cmp -s "$KS_DIR/saved.txt" "$1"; }
expect_saved() {  # FILE STEP
  ks_until 120 saved_as "$1" ||
    fail "after $2 the saved drawing does not hold the right figures within 120 s ($(wc -l <"$KS_DIR/saved.txt") listed)"
}
rss_mb() { awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$KS_PID/status"; }

ks_click_empty
xdotool key --delay 60 ctrl+a
ks_idle
opened_rss=$(rss_mb)
xdotool key --delay 20 Right Right Right Right Right Right Right Right Right Right
xdotool key --delay 60 ctrl+s
expect_saved "$KS_DIR/moved.txt" "ten presses of Right and Ctrl+S"
nudged_rss=$(rss_mb)
echo "RSS: opened and selected ${opened_rss} MB, after ten nudges ${nudged_rss} MB"
[ "$nudged_rss" -lt 1024 ] || fail "after ten nudges the editor holds ${nudged_rss} MB, not under 1 GB (opened: ${opened_rss} MB)"
ks_shot nudged >/dev/null

xdotool key --delay 60 ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+s
expect_saved "$KS_DIR/original.txt" "ten presses of Ctrl+Z and Ctrl+S"
ks_shot undone >/dev/null
ks_clean_stderr
