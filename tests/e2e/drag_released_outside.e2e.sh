#!/usr/bin/env bash
# Drags let go beyond the drawing: a rectangle moved by its top edge and let go over the vertical
# scroll bar beside the drawing lands at the drawing's right edge, and afterwards nothing follows the
# pointer (no outline, no move); the move is one step that undo takes back. Escape during a move
# leaves the rectangle where it was, and a new rectangle dragged out over the scroll bar reaches the
# drawing's edge. Each is checked by the pixels of the screen.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_start
ks_click 47 105                      # drawing toolbar: 矩形
ks_drag 300 300 500 452
ks_click 22 105; ks_click 640 900   # 选择, then a click on an empty place
shot=$(ks_shot drawn)
read -r x0 y0 x1 y1 < <(ks_pixels "$shot" bbox 250 250 550 500 000000 80)
[ "$x0" != none ] || fail "the rectangle was not drawn"
cx=$(( (x0 + x1) / 2 ))

# The drawing's right edge: the last column of the desk (the blue-grey around the page) in the middle
# rows; the vertical scroll bar stands just right of it.
edge=$(ks_pixels "$shot" columns 900 400 1500 800 9696c0 6 300 | tail -n 1)
[ -n "$edge" ] || fail "the drawing's right edge was not found"
bar=$(( edge + 8 ))
[ "$(ks_pixels "$shot" count $bar 400 $bar 800 9696c0 6)" = 0 ] || fail "no scroll bar right of the drawing at x $bar"

# The move: pressed on the top edge, carried right and let go over the scroll bar, 60 pixels lower.
xdotool mousemove --sync $cx $y0 mousedown 1 sleep 0.2
for x in $(( cx + 150 )) $(( cx + 400 )) $(( cx + 650 )) $(( edge - 20 )) $bar; do
  xdotool mousemove --sync $x $(( y0 + 60 )) sleep 0.15
done
xdotool mouseup 1; sleep 0.5
# The rectangle left its place; its top edge's middle is at the drawing's edge (the 4-pixel grid and the
# pen allowing a few pixels), 60 pixels lower, and its left side as far from there as before.
moved_away() { [ "$(ks_pixels "$(ks_shot released)" count $((x0 - 2)) $((y0 - 2)) $((x1 + 2)) $((y1 + 2)) 000000 80)" = 0 ]; }
ks_until 10 moved_away || fail "the rectangle is still where it was: the move let go over the scroll bar was lost"
shot=$(ks_shot released)

# The pointer moves on without a button: nothing follows it (the picture around the rectangle stays).
ks_move 700 650; ks_move 600 500
after=$(ks_shot pointer-moved)
diff=$(ks_pixels "$after" same $((edge - 400)) $((y0 - 40)) $edge $((y1 + 120)) "$shot" 0 0 40)
[ "$diff" -le 10 ] || fail "$diff pixels changed around the rectangle when the pointer moved on after the release"
[ "$(ks_pixels "$after" count $((x0 - 2)) $((y0 - 2)) $((x1 + 2)) $((y1 + 2)) 000000 80)" = 0 ] ||
  fail "the rectangle came back to its old place"

# Deselected, the rectangle's black sides show where it is.
ks_click 640 900
read -r m0 n0 m1 n1 < <(ks_pixels "$(ks_shot moved)" bbox $((x0 + 100)) $((y0 + 20)) $((edge + 1)) $((y1 + 100)) 000000 80)
[ "$m0" != none ] || fail "the moved rectangle is nowhere in the drawing"
want_left=$(( edge - (cx - x0) ))
[ $(( m0 - want_left )) -le 8 ] && [ $(( want_left - m0 )) -le 8 ] || fail "moved rectangle's left side at $m0, expected about $want_left"
[ $(( n0 - y0 - 60 )) -le 6 ] && [ $(( y0 + 60 - n0 )) -le 6 ] || fail "moved rectangle's top at $n0, expected about $((y0 + 60))"

# One step: undo puts the rectangle back.
ks_key ctrl+z
# (A click on an empty place first: the handles of a selected rectangle have black outlines too.)
back() { ks_click 640 900; [ "$(ks_pixels "$(ks_shot back)" bbox 250 250 550 500 000000 80)" = "$x0 $y0 $x1 $y1" ]; }
ks_until 10 back || fail "undo did not put the rectangle back where it was"

# Escape during a move: the outline goes, the release changes nothing.
xdotool mousemove --sync $cx $y0 mousedown 1 sleep 0.2 mousemove --sync $((cx + 200)) $((y0 + 150)) sleep 0.2 \
        mousemove --sync $((cx + 300)) $((y0 + 250)) sleep 0.4
outline=$(ks_pixels "$(ks_shot escape-dragging)" count $((x0 + 250)) $((y0 + 200)) $((x1 + 330)) $((y1 + 280)) 0000f4 90)
[ "$outline" -gt 50 ] || fail "no outline followed the pointer during the move ($outline pixels)"
ks_key Escape
gone() { [ "$(ks_pixels "$(ks_shot escaped)" count $((x0 + 250)) $((y0 + 200)) $((x1 + 330)) $((y1 + 280)) 0000f4 90)" -le 5 ]; }
ks_until 10 gone || fail "the outline stayed after Escape"
xdotool mousemove --sync $((cx + 320)) $((y0 + 260)) sleep 0.2 mouseup 1; sleep 0.5
ks_until 10 back || fail "the rectangle moved although Escape ended the move"

# A new rectangle dragged from inside the drawing out over the scroll bar reaches the drawing's edge.
ks_click 47 105
xdotool mousemove --sync $((edge - 250)) 650 mousedown 1 sleep 0.2 mousemove --sync $((edge - 100)) 700 sleep 0.15 \
        mousemove --sync $((edge - 10)) 740 sleep 0.15 mousemove --sync $bar 760 sleep 0.3 mouseup 1; sleep 0.5
ks_click 22 105; ks_click 640 900
made() {
  read -r r0 s0 r1 s1 < <(ks_pixels "$(ks_shot made)" bbox $((edge - 300)) 600 $((edge + 1)) 800 000000 80)
  [ "$r0" != none ] && [ $(( edge - r1 )) -le 6 ] && [ $(( s1 - 760 )) -le 6 ] && [ $(( 760 - s1 )) -le 6 ]
}
ks_until 10 made || fail "the rectangle dragged out over the scroll bar spans $r0 $s0 $r1 $s1, not up to the edge at $edge"
ks_clean_stderr
