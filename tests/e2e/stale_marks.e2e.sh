#!/usr/bin/env bash
# Every change repaints where things were as well as where they are, handles and marks included;
# checked by the pixels of the screen:
# - a rectangle selected by a click on its top side's middle (where the light blue marker of a
#   connection point shows) and deleted leaves no marker behind;
# - after select all, copy and paste, the screen shows no piece of the earlier selection's frame and
#   handles: it is the same as after a repaint of the whole drawing (a scroll away and back);
# - while an ellipse is resized by a handle, the screen shows nothing of the outlines (and their
#   guides) it had before: the same as after a repaint of the whole drawing.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_start
# The drawing's area on the screen, between the rulers and the scroll bar (the panels, 280 pixels wide,
# stand at the window's right edge).
W=$(ks_geometry "$KS_WIN" | cut -d' ' -f3)
area="25 175 $(( W - 310 )) 955"
# The whole drawing repainted by a scroll of one wheel notch down and back up, the pointer where it is;
# prints how many pixels differ from the screen before (the smoothing of an edge painted in part may
# differ a little).
repaint_differs() {  # NAME
  local before after
  before=$(ks_shot "$1-shown")
  ks_wheel 5 1; ks_wheel 4 1; ks_idle
  after=$(ks_shot "$1-repainted")
  ks_pixels "$after" same $area "$before" 0 0 48
}

# The marker over a connection point, and Delete.
ks_click 47 105                      # drawing toolbar: 矩形
ks_drag 300 300 500 452
ks_click 22 105; ks_click 640 900   # 选择, then a click on an empty place
read -r x0 y0 x1 y1 < <(ks_pixels "$(ks_shot drawn)" bbox 250 250 550 500 000000 80)
[ "$x0" != none ] || fail "the rectangle was not drawn"
cx=$(( (x0 + x1) / 2 ))
marker() { ks_pixels "$(ks_shot "$1")" count $((cx - 8)) $((y0 - 8)) $((cx + 8)) $((y0 + 8)) 8080ff 30; }
ks_move $((cx + 20)) $((y0 + 20)); ks_move $cx $y0
shown() { [ "$(marker marker)" -gt 10 ]; }
ks_until 10 shown || fail "no marker over the top side's middle of the rectangle"
ks_click $cx $y0
ks_key Delete
deleted() { [ "$(ks_pixels "$(ks_shot deleted)" count $((x0 - 2)) $((y0 - 2)) $((x1 + 2)) $((y1 + 2)) 000000 80)" = 0 ]; }
ks_until 10 deleted || fail "Delete did not delete the rectangle"
[ "$(marker deleted-marker)" = 0 ] || fail "the marker stayed where the deleted rectangle's connection point was"

# Select all, copy, paste: nothing of the earlier frame stays.
ks_two_rectangles
ks_move 1000 800
ks_key ctrl+a; ks_key ctrl+c; ks_key ctrl+v
ks_idle
diff=$(repaint_differs paste)
[ "$diff" -le 30 ] || fail "after the paste $diff pixels of the drawing differ from a repaint of it: pieces of the earlier selection frame"

# An ellipse resized by its bottom-right handle, the pointer out and back in while the button is held.
ks_key ctrl+n
ks_click 71 105                      # drawing toolbar: 椭圆
ks_drag 400 300 600 420
ks_click 22 105
shot=$(ks_shot ellipse)
read -r e0 f0 e1 f1 < <(ks_pixels "$shot" bbox 350 250 650 470 00ff00 90)
[ "$e0" != none ] || fail "the ellipse is not selected after it was drawn"
# The bottom-right handle: the green square at that corner of the selection's frame; pressed on its
# middle (a point of the view's grid, as the ellipse's corner is).
read -r h0 g0 h1 g1 < <(ks_pixels "$shot" bbox $((e1 - 12)) $((f1 - 12)) $e1 $f1 00ff00 90)
hx=$(( (h0 + h1) / 2 )); hy=$(( (g0 + g1) / 2 ))
xdotool mousemove --sync $hx $hy mousedown 1 sleep 0.2
for p in "$((hx + 120)) $((hy + 200))" "$((hx + 200)) $((hy + 320))" "$((hx + 40)) $((hy + 60))" "$((hx - 60)) $((hy - 30))"; do
  xdotool mousemove --sync $p sleep 0.25
done
# The ellipse follows the handle (its outline, dotted blue, reaches towards the pointer).
[ "$(ks_pixels "$(ks_shot resizing)" count $((e0 - 5)) $((f0 - 5)) $((hx - 50)) $((hy - 20)) 0000f4 90)" -gt 30 ] ||
  fail "the ellipse's outline does not follow its handle"
diff=$(repaint_differs resize)
xdotool mouseup 1
[ "$diff" -le 30 ] || fail "during the resize $diff pixels of the drawing differ from a repaint of it: pieces of the outlines before"
ks_clean_stderr
