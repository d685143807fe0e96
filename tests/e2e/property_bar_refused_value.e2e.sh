#!/usr/bin/env bash
# A value the figure refuses, typed into the property bar: after a real edit of a rectangle's line width
# (5, the outline thickens), -3 typed into the same row brings up the grid's message "属性错误"; once it
# is dismissed the row is not marked red, and it shows 5 again, the outline keeps its width. Letters
# typed into the row take the same road: the message, then at once the row's editor shows 5, no red.
# One Ctrl+Z takes back the real edit (no empty step was left by the refused ones).
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The property bar's category bands ("基本", "填充", "线条", ...) in a screenshot: "top bottom" of each,
# one a line, from the top, down a column near the bar's right end (the bar is in the panel group,
# docked at the frame's right edge).
bands() { ks_pixels "$1" runs $(( R - 10 )) 120 "$KS_SCREEN_H" c8ecd1 12; }
# Dark pixels of the rectangle's left edge (drawn at x 400) over 11 rows at its middle, the selection's
# handles and frame out of the way.
edge_ink() {
  ks_click 850 800                     # an empty place of the drawing: nothing selected
  ks_pixels "$(ks_shot "$1")" count 385 395 415 405 000000 90
}
# The value cell of the line-width row in a shot, compared with REF: the count of differing pixels.
width_cell() { ks_pixels "$1" same $(( R - 85 )) $(( row - 8 )) $(( R - 10 )) $(( row + 8 )) "$2" 0 0 8; }
# Red pixels of the line-width row, its name and its value, in a shot: the grid's mark of a refused value.
red_row() { ks_pixels "$1" count $(( R - 260 )) $(( row - 8 )) $(( R - 4 )) $(( row + 8 )) ff0000 60; }
edit_width() {                         # types the keys into the line-width row, then Return
  ks_dclick $(( R - 50 )) "$row"
  ks_key ctrl+a
  ks_key "$@"
  ks_key Return
}

ks_start
R=$(ks_frame_right)                    # the bar's rows end at the frame's right edge
started=$(ks_stderr_lines)
ks_click 47 105                        # drawing toolbar: 矩形
ks_drag 400 300 700 500                # the new rectangle stays selected; the bar shows its rows
ks_click 22 105                        # 选择
ks_click 400 400                       # the rectangle's left edge: selected
mapfile -t b < <(bands "$(ks_shot rows)")
[ "${#b[@]}" -ge 4 ] || fail "the property bar shows no rows (${#b[@]} category bands)"
read -r _ line_bottom <<<"${b[2]}"     # the third band, "线条"; its first row is the line width
row=$(( line_bottom + 11 ))

thin=$(edge_ink thin)
[ "$thin" -ge 8 ] && [ "$thin" -le 24 ] || fail "the new rectangle's edge is not one pixel wide ($thin dark pixels)"

# A real edit: width 5.
ks_click 400 400
edit_width 5
thick=$(edge_ink thick)
[ "$thick" -ge 44 ] || fail "the width 5 typed into the bar did not thicken the outline ($thick dark pixels)"

# The refused value: the grid's message, then the row shows 5 again and the figure keeps it.
ks_click 400 400                       # selected again: the bar's rows are read from the figure
ref=$(ks_shot width-5)
edit_width minus 3
read -r dlg _ < <(ks_window_titled "属性错误" 10) || fail "no message came up for the refused width"
ks_shot_window "$dlg" refused-message >/dev/null
ks_key Return
ks_no_titled_window "属性错误" 10 || fail "the message did not go on Return"
ks_idle
red=$(red_row "$(ks_shot after-message)")
[ "$red" -eq 0 ] || fail "after the refusal the row is marked red ($red red pixels)"
ks_key Escape
ks_click $(( R - 200 )) $(( row + 22 ))   # the next row's label: the width row shows its value plainly
shown=$(ks_shot after-refusal)
diff=$(width_cell "$shown" "$ref")
[ "$diff" -le 20 ] || fail "after the refusal the row does not show 5 again ($diff pixels differ from it)"
kept=$(edge_ink kept)
[ "$kept" -ge 44 ] || fail "the refused value changed the outline ($kept dark pixels)"

# Letters: the editor lets none in, so the number is gone; the grid's message, and once it is dismissed
# the open editor shows 5 again, as it does when it opens on the row, and the row is not marked red.
ks_click 400 400
ks_dclick $(( R - 50 )) "$row"
ks_key End
opened=$(ks_shot editor-opened)
ks_key ctrl+a
ks_key a b c
ks_key Return
read -r dlg _ < <(ks_window_titled "属性错误" 10) || fail "no message came up for the letters"
ks_key Return
ks_no_titled_window "属性错误" 10 || fail "the message did not go on Return"
ks_idle
ks_key End                             # the caret where it stood in the shot of the opened editor
shown=$(ks_shot after-letters)
red=$(red_row "$shown")
[ "$red" -eq 0 ] || fail "after the letters the row is marked red ($red red pixels)"
diff=$(width_cell "$shown" "$opened")
[ "$diff" -le 20 ] || fail "after the letters the row's editor does not show 5 ($diff pixels differ from it)"
ks_key Escape
kept=$(edge_ink kept-after-letters)
[ "$kept" -ge 44 ] || fail "the letters changed the outline ($kept dark pixels)"

# One Ctrl+Z takes back the width 5: nothing was recorded for the refused values.
ks_key ctrl+z
undone=$(edge_ink undone)
[ "$undone" -le 24 ] || fail "one Ctrl+Z did not take back the width 5 ($undone dark pixels): an empty step was left"
ks_clean_stderr_after "$started"
