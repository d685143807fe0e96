#!/usr/bin/env bash
# On a 1024 x 768 screen every bar's buttons are within reach: the toolbars that do not fit beside each
# other take rows of their own. The format bar's fill colour, past the font combos, fills a selected
# rectangle red; the align and snap bar, shown checked in the bars' menu, is on the screen and its
# "网格线" hides the grid. None of it writes to the editor's stderr.
export KORVO_E2E_SCREEN=1024x768
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# Where the bars are laid at this width: the main bar alone on the first row, the format bar on the
# second, the drawing bar and the adjust bar (cut at the edge, its palettes in its end menu) on the
# third, the align and snap bar on the fourth.
FORMAT_Y=105 DRAWING_Y=145 ALIGN_Y=178
FILL_ARROW=583    # the arrow of the format bar's fill colour button
GRID_BUTTON=176   # the align and snap bar's "网格线"

ks_no_window_of() { local i; for i in $(seq 50); do xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0; sleep 0.1; done; }
# Pixels of the grid's light blue on the page, right of the rectangle.
grid_pixels() { ks_pixels "$(ks_shot "$1")" count 450 320 700 700 c0c0ff 10; }
# Pixels of the red fill inside the rectangle.
red_inside() { ks_pixels "$(ks_shot "$1")" count 170 370 330 480 ff3737 12; }

ks_start
started=$(ks_stderr_lines)
ks_until 20 eval '[ "$(grid_pixels start)" -gt 1000 ]' || fail "no grid on the page ($(grid_pixels start) pixels)"
# The four rows of bars, each on the screen: something drawn on each, up to the frame's right edge.
bars=$(ks_shot bars)
for y in 64 $FORMAT_Y $DRAWING_Y $ALIGN_Y; do
  [ "$(ks_pixels "$bars" differ 10 $(( y - 6 )) 1020 $(( y + 6 )) efebe7 40)" -gt 100 ] || fail "no bar on the row at y $y"
done

ks_click 47 "$DRAWING_Y"                 # 矩形
ks_drag 150 350 350 500
ks_click 22 "$DRAWING_Y"                 # 选择
ks_drag 120 320 400 530                  # a rubber band round the rectangle

# The fill colour's drop-down, red in it.
ks_click "$FILL_ARROW" "$FORMAT_Y"
popup=$(ks_dialog 5) || fail "the fill colour's drop-down did not open"
read -r px py pw ph < <(ks_geometry "$popup")
box=none
for i in $(seq 20); do
  box=$(ks_pixels "$(ks_shot_all fill-drop-down)" bbox "$px" "$py" $(( px + pw - 1 )) $(( py + ph - 1 )) ff0000 8)
  [ "$box" != none ] && break; sleep 0.5
done
[ "$box" != none ] || fail "the fill colour's drop-down shows no red"
read -r x0 y0 x1 y1 <<<"$box"
ks_click $(( (x0 + x1) / 2 )) $(( (y0 + y1) / 2 ))
ks_no_window_of "$popup"
ks_click 600 650                         # an empty place: the selection's frame goes
ks_until 10 eval '[ "$(red_inside red-fill)" -ge 10000 ]' || fail "the rectangle is not filled red ($(red_inside red-fill) pixels)"

# "网格线" on the align and snap bar.
grid_on=$(grid_pixels grid-on)
ks_click "$GRID_BUTTON" "$ALIGN_Y"
ks_until 10 eval '[ "$(grid_pixels grid-off)" -lt $(( grid_on / 10 )) ]' || fail "网格线 on the align and snap bar did not hide the grid"
ks_clean_stderr_after "$started"
ks_quit_discarding
