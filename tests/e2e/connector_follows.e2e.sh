#!/usr/bin/env bash
# The connector tool under a real pointer: two rectangles connected by the middles of their facing sides
# (a click on the first, a double click on the second) give a connector that leaves the first rectangle
# and reaches the second there; when either rectangle is dragged away (and it moves by the drag, at its
# size), both ends stay on their rectangles.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

dark() { [ "$(ks_pixels "$1" count "$2" "$3" "$4" "$5" 000000 110)" -gt 0 ]; }
feedback() { [ "$(ks_pixels "$1" count "$2" "$3" "$4" "$5" 0000f4 120)" -gt 0 ]; }  # dotted blue, while drawn
deselect() { ks_click 22 105; ks_click_empty; }   # 选择, then a click on an empty place

ks_start
ks_two_rectangles
# Each spans its drag (200 x 152) within the grid's snap.
for v in "$(( ax1 - ax0 )) 200" "$(( ay1 - ay0 )) 152" "$(( bx1 - bx0 )) 200" "$(( by1 - by0 )) 152"; do
  set -- $v; [ $(( $1 - $2 )) -le 6 ] && [ $(( $2 - $1 )) -le 6 ] ||
    fail "the rectangles span $ax0 $ay0 $ax1 $ay1 and $bx0 $by0 $bx1 $by1, dragged 200 x 152"
done
aw=$(( ax1 - ax0 )); bw=$(( bx1 - bx0 ))

# Connect the middle of the first one's right side to the middle of the second one's left side.
ks_click 455 105                     # drawing toolbar: 连接
amid=$(( (ay0 + ay1) / 2 )); bmid=$(( (by0 + by1) / 2 ))
ks_move $(( ax1 - 20 )) "$amid"
ks_click "$ax1" "$amid"
ks_move 600 450
ks_move "$bx0" "$bmid"
shot=$(ks_shot rubber_band)
# The floating end follows the pointer: it reaches the second rectangle's side already.
feedback "$shot" $(( bx0 - 20 )) $(( bmid - 1 )) $(( bx0 - 4 )) $(( bmid + 1 )) || fail "the floating end does not reach the pointer"
ks_dclick "$bx0" "$bmid"
deselect

# Both ends on their rectangles: the connector leaves the first one's right side at its middle (not at
# the second one's height) and reaches the second one's left side at its middle.
check() {  # NAME: the ends at the rectangles' present places
  local shot; shot=$(ks_shot "$1")
  dark "$shot" $(( ax1 + 4 )) $(( amid - 1 )) $(( ax1 + 8 )) $(( amid + 1 )) ||
    fail "$1: the connector does not leave the first rectangle at ($ax1, $amid)"
  dark "$shot" $(( bx0 - 8 )) $(( bmid - 1 )) $(( bx0 - 4 )) $(( bmid + 1 )) ||
    fail "$1: the connector does not reach the second rectangle at ($bx0, $bmid)"
  if [ $(( amid - bmid )) -gt 8 ] || [ $(( bmid - amid )) -gt 8 ]; then
    ! dark "$shot" $(( ax1 + 4 )) $(( bmid - 1 )) $(( ax1 + 8 )) $(( bmid + 1 )) ||
      fail "$1: the connector leaves the first rectangle's side at the second one's height"
  fi
}
check connected

# A rectangle's present place: its edges seen in the half away from the connector (which meets the
# first rectangle on the right, the second on the left), the width as drawn. The boxes stay inside the
# drawing (below and right of the rulers).
top() { local v=$1; [ "$v" -lt 175 ] && v=175; echo "$v"; }
place_first() {
  local shot; shot=$(ks_shot "$1")
  read -r ax0 ay0 _ ay1 < <(ks_pixels "$shot" bbox $(( ax0 - 150 )) "$(top $(( ay0 - 150 )))" $(( ax0 + aw / 2 )) $(( ay1 + 150 )) 000000 80)
  ax1=$(( ax0 + aw )); amid=$(( (ay0 + ay1) / 2 ))
}
place_second() {
  local shot; shot=$(ks_shot "$1")
  read -r _ by0 bx1 by1 < <(ks_pixels "$shot" bbox $(( bx1 - bw / 2 )) "$(top $(( by0 - 150 )))" $(( bx1 + 150 )) $(( by1 + 150 )) 000000 80)
  bx0=$(( bx1 - bw )); bmid=$(( (by0 + by1) / 2 ))
}

# Each drag moves its rectangle by the drag, whole: FROM and TO are "x0 y0 y1" (the first one's left
# edge, the second one's right edge) before and after it.
moved_by() {  # NAME FROM TO DX DY
  local a b; read -r -a a <<<"$2"; read -r -a b <<<"$3"
  near() { [ $(( $1 - $2 )) -le 6 ] && [ $(( $2 - $1 )) -le 6 ]; }
  near $(( b[0] - a[0] )) "$4" && near $(( b[1] - a[1] )) "$5" && near $(( b[2] - b[1] )) $(( a[2] - a[1] )) ||
    fail "$1: the rectangle went from ($2) to ($3), dragged by ($4, $5)"
}

before="$ax0 $ay0 $ay1"
ks_drag $(( ax0 + 40 )) "$amid" $(( ax0 + 40 )) $(( amid - 100 ))   # the first rectangle up
deselect
place_first first_moved
moved_by first_moved "$before" "$ax0 $ay0 $ay1" 0 -100
check first_moved

before="$bx1 $by0 $by1"
ks_drag $(( bx1 - 40 )) "$bmid" $(( bx1 + 20 )) $(( bmid + 100 ))   # the second one down and right
deselect
place_second second_moved
moved_by second_moved "$before" "$bx1 $by0 $by1" 60 100
check second_moved
