#!/usr/bin/env bash
# A paste of many figures, with the keys pressed at once as a user types them: a drawing of 20,000
# rectangles opened, Ctrl+A, Ctrl+C, Ctrl+V and Ctrl+S in one go (the save pressed while the paste
# runs), then Ctrl+Z with Ctrl+S, and Ctrl+Y with Ctrl+S. After each, the saved drawing holds the
# right figures within a short wait: the copies (the originals moved by 10, 10, on top in their
# order), then the originals alone, then the copies again. A paste that took minutes (one that
# grew with the square of the figures) leaves the file unsaved there.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

count=20000
drawing=$KS_DIR/many.vec
ks_open_large_drawing "$drawing" "$count"
list=$(dirname "$E2E_KORVO")/korvo_list_figures
"$list" "$drawing" >"$KS_DIR/original.txt" || fail "the drawing made does not list"
[ "$(wc -l <"$KS_DIR/original.txt")" = "$count" ] || fail "the drawing made does not hold $count figures"
# The copies as pasted: every figure moved by 10, 10.
awk '{ print $1, $2 + 10, $3 + 10, $4 + 10, $5 + 10 }' "$KS_DIR/original.txt" >"$KS_DIR/moved.txt"
cat "$KS_DIR/original.txt" "$KS_DIR/moved.txt" >"$KS_DIR/pasted.txt"

# The saved drawing lists as FILE does (it is read while the editor may still write it: a short or
# unreadable file only means "not yet").
saved_as() { "$list" "$drawing" >"$KS_DIR/saved.txt" 2>/dev/null && cmp -s "$KS_DIR/saved.txt" "$1"; }
expect_saved() {  # FILE STEP
  ks_until 30 saved_as "$1" ||
    fail "after $2 the saved drawing does not hold the right figures within 30 s ($(wc -l <"$KS_DIR/saved.txt") listed)"
}

ks_click_empty
xdotool key --delay 60 ctrl+a ctrl+c ctrl+v ctrl+s
expect_saved "$KS_DIR/pasted.txt" "Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+S"
xdotool key --delay 60 ctrl+z ctrl+s
expect_saved "$KS_DIR/original.txt" "Ctrl+Z, Ctrl+S"
xdotool key --delay 60 ctrl+y ctrl+s
expect_saved "$KS_DIR/pasted.txt" "Ctrl+Y, Ctrl+S"
ks_shot pasted >/dev/null
ks_clean_stderr
