#!/usr/bin/env bash
# Numbers typed into the property bar's number rows: "2,5" typed into a rectangle's line width is not
# taken as 25 (the row's editor once dropped the comma): the grid's message "属性错误" comes up, as for
# letters, and the outline keeps its width of 1; "3" typed then is taken (the outline thickens).
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The property bar's category bands ("基本", "填充", "线条", ...): "top bottom" of each, from the top.
bands() { ks_pixels "$1" runs $(( R - 10 )) 120 "$KS_SCREEN_H" c8ecd1 12; }
# Dark pixels of the rectangle's left edge (drawn at x 400) over 11 rows at its middle.
edge_ink() {
  ks_click 850 800                     # an empty place of the drawing: nothing selected
  ks_pixels "$(ks_shot "$1")" count 385 395 415 405 000000 90
}
edit_row() {                           # ROW then keys typed into that row, then Return
  local at=$1; shift
  ks_dclick $(( R - 50 )) "$at"
  ks_key ctrl+a
  ks_type "$1"
  ks_key Return
}
message_then_return() {                # the grid's message comes, and goes on Return
  read -r dlg _ < <(ks_window_titled "属性错误" 10) || { ks_shot_all no-message >/dev/null; fail "no message came up for $1"; }
  ks_shot_window "$dlg" "message-$2" >/dev/null
  ks_key Return
  ks_no_titled_window "属性错误" 10 || fail "the message for $1 did not go on Return"
  sleep 0.5
  ks_key Escape
}

ks_start
R=$(ks_frame_right)
started=$(ks_stderr_lines)
ks_click 47 105                        # drawing toolbar: 矩形
ks_drag 400 300 700 500
ks_click 22 105                        # 选择
ks_click 400 400                       # the rectangle's left edge: selected
mapfile -t b < <(bands "$(ks_shot rows)")
[ "${#b[@]}" -ge 4 ] || fail "the property bar shows no rows (${#b[@]} category bands)"
read -r _ line_bottom <<<"${b[2]}"     # the third band, "线条"; its first row is the line width
width_row=$(( line_bottom + 11 ))
thin=$(edge_ink thin)
[ "$thin" -ge 8 ] && [ "$thin" -le 24 ] || fail "the new rectangle's edge is not one pixel wide ($thin dark pixels)"

ks_click 400 400
edit_row "$width_row" "2,5"
message_then_return '"2,5" in the line width' comma
kept=$(edge_ink after-comma)
[ "$kept" -le 24 ] || fail "\"2,5\" changed the outline ($kept dark pixels: taken as 25?)"

ks_click 400 400
edit_row "$width_row" "3"
thick=$(edge_ink width-3)
[ "$thick" -ge 30 ] || fail "the width 3 typed into the bar did not thicken the outline ($thick dark pixels)"
ks_clean_stderr_after "$started"
