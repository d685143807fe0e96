#!/usr/bin/env bash
# A value the figure refuses, typed into the property bar: after a real edit of a rectangle's line width
# (5, the outline thickens), -3 typed into the same row brings up the grid's message "属性错误"; once it
# is dismissed the row shows 5 again, the outline keeps its width, and one Ctrl+Z takes back the real
# edit (no empty step was left by the refused one).
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The property bar's category bands ("基本", "填充", "线条", ...) in a screenshot: "top bottom" of each,
# one a line, from the top.
bands() {
  python3 - "$1" <<'EOF'
import os, sys
sys.path.insert(0, os.environ["E2E_HERE"])
import pixels
w, h, px = pixels.load(sys.argv[1])
x, start = 1590, None
for y in range(120, h):
    i = (y * w + x) * 3
    hit = pixels.matches((px[i], px[i + 1], px[i + 2]), (0xc8, 0xec, 0xd1), 12)
    if hit and start is None:
        start = y
    elif not hit and start is not None:
        print(start, y - 1)
        start = None
EOF
}
export E2E_HERE
# Dark pixels of the rectangle's left edge (drawn at x 400) over 11 rows at its middle, the selection's
# handles and frame out of the way.
edge_ink() {
  ks_click 1000 800                    # an empty place: nothing selected
  ks_pixels "$(ks_shot "$1")" count 385 395 415 405 000000 90
}
# The value cell of the line-width row in a shot, compared with REF: the count of differing pixels.
width_cell() { ks_pixels "$1" same 1515 $(( row - 8 )) 1590 $(( row + 8 )) "$2" 0 0 8; }
edit_width() {                         # types the keys into the line-width row, then Return
  ks_dclick 1550 "$row"
  ks_key ctrl+a
  ks_key "$@"
  ks_key Return
}

ks_start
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
ks_shot after-message >/dev/null
ks_key Escape
ks_click 1400 $(( row + 22 ))          # the next row's label: the width row shows its value plainly
shown=$(ks_shot after-refusal)
diff=$(width_cell "$shown" "$ref")
[ "$diff" -le 20 ] || fail "after the refusal the row does not show 5 again ($diff pixels differ from it)"
kept=$(edge_ink kept)
[ "$kept" -ge 44 ] || fail "the refused value changed the outline ($kept dark pixels)"

# One Ctrl+Z takes back the width 5: nothing was recorded for the refused value.
ks_key ctrl+z
undone=$(edge_ink undone)
[ "$undone" -le 24 ] || fail "one Ctrl+Z did not take back the width 5 ($undone dark pixels): an empty step was left"
ks_clean_stderr_after "$started"
