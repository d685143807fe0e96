#!/usr/bin/env bash
# Marks that must not stay on the canvas after three edits, checked by the pixels of the screen:
# - a Shift-click on the selected rectangle's connection point (where the light blue marker with its
#   red cross shows) takes the rectangle out of the selection and the marker off the screen, also
#   after a repaint;
# - a rectangle flipped by dragging its left side's handle past its right side shows its dotted green
#   frame on its sides, not 10 pixels beyond them, after the resize and when it is selected again;
# - a connector placed by clicks that go up, down and up again turns at each point it passes through:
#   no dead end sticks out beside a turn (ink on two sides of each point passed, on one of each end).
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_start
ks_view_box                          # the drawing window, for its empty places
# The whole drawing repainted by a scroll of one wheel notch down and back up, the pointer where it is.
repaint() { ks_wheel 5 1; ks_wheel 4 1; ks_idle; }

# The Shift-click on the connection point of the selected rectangle.
ks_key ctrl+n
ks_click 47 105                      # drawing toolbar: 矩形
ks_drag 300 250 500 400
ks_click 71 105                      # 椭圆
ks_drag 300 500 500 650
ks_click 22 105                      # 选择
ks_click_empty
ks_key ctrl+z                        # the ellipse goes; the rectangle shows selected
handles() { ks_pixels "$(ks_shot "$1")" count 290 240 510 410 00ff00 60; }
[ "$(handles undone)" -gt 20 ] || fail "the rectangle is not selected after the undo"
marker() { ks_pixels "$(ks_shot "$1")" count 290 308 310 336 8080ff 30; }
ks_move 300 320
[ "$(marker hover)" -gt 10 ] || fail "no marker over the left side's middle of the rectangle"
xdotool keydown shift; ks_click 300 320; xdotool keyup shift
ks_until 10 eval '[ "$(handles shift-clicked)" -eq 0 ]' || fail "the Shift-click left the rectangle selected"
[ "$(marker shift-click-marker)" = 0 ] || fail "the marker stayed on the rectangle's side after the Shift-click"
repaint
[ "$(marker shift-click-repainted)" = 0 ] || fail "the marker came back with a repaint after the Shift-click"

# The rectangle flipped by its left side's handle.
ks_key ctrl+n
ks_click 47 105
ks_drag 500 300 700 450
ks_click 22 105                      # the new rectangle stays selected
ks_drag 500 375 900 375
ks_move $(( KS_VX1 - 40 )) $(( KS_VY1 - 40 ))
# Frame pixels between 6 and 15 pixels beyond each side of the figure (its handles reach 5 out), and on
# its sides.
frame() {
  local shot; shot=$(ks_shot "$1")
  ks_pixels "$shot" counts 00ff00 60 685 290 694 460 906 290 915 460 699 310 701 440 899 310 901 440
}
flipped() {
  local beyond_left beyond_right left right
  read -r beyond_left beyond_right left right < <(frame "$1")
  [ "$left" -gt 10 ] && [ "$right" -gt 10 ] || fail "$1: the flipped rectangle's frame is not on its sides ($left $right)"
  [ "$beyond_left" = 0 ] && [ "$beyond_right" = 0 ] ||
    fail "$1: the flipped rectangle's frame lies beyond its sides ($beyond_left $beyond_right pixels)"
}
flipped flipped
ks_click_empty
ks_click 800 300                     # its top side: selected again
flipped reselected

# The connector through points that turn back, finished by a double click, then not selected.
ks_key ctrl+n
ks_click 455 105                     # 连接
ks_click 590 755
ks_move 625 660; ks_click 625 660
ks_move 670 730; ks_click 670 730
ks_move 710 660; ks_dclick 710 660
ks_click 22 105; ks_click_empty
# The sides of a point (X Y) that the connector's black reaches out to: boxes 5 to 8 pixels away on
# the right, left, below and above, 4 pixels either way across (the view puts points on its grid).
arms() {
  local x=$2 y=$3 n=0 c
  for c in $(ks_pixels "$1" counts 000000 110 \
               $((x + 5)) $((y - 4)) $((x + 8)) $((y + 4))  $((x - 8)) $((y - 4)) $((x - 5)) $((y + 4)) \
               $((x - 4)) $((y + 5)) $((x + 4)) $((y + 8))  $((x - 4)) $((y - 8)) $((x + 4)) $((y - 5))); do
    [ "$c" -gt 0 ] && n=$((n + 1))
  done
  echo $n
}
shot=$(ks_shot connector)
[ "$(arms "$shot" 590 755)" = 1 ] || fail "the connector does not start at the first click"
[ "$(arms "$shot" 710 660)" = 1 ] || fail "the connector does not end at the double click"
for p in "625 660" "670 730"; do
  n=$(arms "$shot" $p)
  [ "$n" = 2 ] || fail "at the point $p the connector reaches out to $n sides, not 2: a dead end beside the turn"
done
ks_clean_stderr
