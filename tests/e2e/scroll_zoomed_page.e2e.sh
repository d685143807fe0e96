#!/usr/bin/env bash
# The drawing at 200 % under a real pointer: the view shows its scroll bars, the horizontal wheel brings
# the page's right side into the window (the page frame with the desk beyond it), the wheel with Shift
# the left side, and the wheel the bottom.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The drawing's area on the screen (right of the vertical ruler, below the horizontal one, left of the
# panels), and its colours: the desk around the page and the page frame. The panel group is docked at
# the frame's right edge: the area's right end and what is looked for near it are measured from that
# edge (R, the x just right of the frame's inside, 1600 on a frame 1600 wide), once the frame is up.
X0=24 Y0=160 Y1=940
DESK=9696c0 FRAME=c0c0ff
desk() { ks_pixels "$1" count "$2" "$3" "$4" "$5" "$DESK" 6; }
# The page's frame runs down the box as a solid line: the columns of X0..X1 that hold the frame colour
# along most of the drawing's height.
frame_column() { ks_pixels "$1" columns "$2" $(( Y0 + 20 )) "$3" $(( Y0 + 620 )) "$FRAME" 6 560; }

ks_start
R=$(ks_frame_right)
X1=$(( R - 240 ))
ks_click 450 64                      # the zoom combo on the main toolbar
ks_key ctrl+a
ks_type 200%
ks_key Return
ks_move 700 500
shot=$(ks_shot zoomed)
[ "$(desk "$shot" $X0 $Y0 $X1 $Y1)" -eq 0 ] || fail "at 200 % the page does not fill the window's width"
# The scroll bars beside the drawing: a trough with its thumb below it and on its right.
read -r hx0 hy0 hx1 hy1 < <(ks_pixels "$shot" bbox $X0 900 $X1 999 cecece 4)
[ "$hx0" != none ] && [ $(( hx1 - hx0 )) -gt $(( (X1 - X0) * 3 / 4 )) ] || fail "no horizontal scroll bar below the drawing"
read -r vx0 vy0 vx1 vy1 < <(ks_pixels "$shot" bbox $(( R - 300 )) $Y0 $(( R - 200 )) $Y1 cecece 4)
[ "$vx0" != none ] && [ $(( vy1 - vy0 )) -gt 600 ] || fail "no vertical scroll bar beside the drawing"

ks_wheel 7 60                        # the horizontal wheel, to the right
right_side() { local s; s=$(ks_shot right_side); [ "$(desk "$s" $(( R - 500 )) $Y0 $(( hx1 - 2 )) $(( hy0 - 4 )))" -gt 20000 ]; }
ks_until 10 right_side || fail "the horizontal wheel did not bring the desk right of the page into view"
shot="$E2E_OUT/right_side.png"
[ -n "$(frame_column "$shot" $(( R - 600 )) $(( R - 260 )))" ] || fail "the page's right side (its frame) is not in view"
[ "$(desk "$shot" $X0 $Y0 $(( R - 700 )) $Y1)" -eq 0 ] || fail "the view scrolled too far or the wrong way"

ks_wheel S4 60                       # Shift and the wheel turned away: to the left
left_side() { local s; s=$(ks_shot left_side); [ "$(desk "$s" $X0 $Y0 300 $(( hy0 - 4 )))" -gt 20000 ]; }
ks_until 10 left_side || fail "Shift and the wheel did not bring the desk left of the page into view"
[ -n "$(frame_column "$E2E_OUT/left_side.png" 40 400)" ] || fail "the page's left side (its frame) is not in view"

ks_wheel 5 100                       # the wheel towards the user: down to the page's bottom
bottom() { local s; s=$(ks_shot bottom); [ "$(desk "$s" 400 $(( hy0 - 80 )) $(( R - 600 )) $(( hy0 - 4 )))" -gt 10000 ]; }
ks_until 10 bottom || fail "the wheel did not bring the desk below the page into view"
