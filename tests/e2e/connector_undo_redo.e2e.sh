#!/usr/bin/env bash
# A connector through undo and redo under a real pointer and keyboard: two rectangles connected by the
# middles of their facing sides, each rectangle dragged away, both drags undone (Ctrl+Z) and redone
# (Ctrl+Y). After every step each rectangle is where that step leaves it (moved, or back where it was
# drawn), and the connector leaves the first rectangle and reaches the second at the middles of their
# sides as they are then, not where they were before the step.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

dark() { [ "$(ks_pixels "$1" count "$2" "$3" "$4" "$5" 000000 110)" -gt 0 ]; }
deselect() { ks_click 22 105; ks_click_empty; }   # 选择, then a click on an empty place
near() { [ $(( $1 - $2 )) -le "$3" ] && [ $(( $2 - $1 )) -le "$3" ]; }

ks_start
ks_two_rectangles
aw=$(( ax1 - ax0 )); ah=$(( ay1 - ay0 )); bw=$(( bx1 - bx0 )); bh=$(( by1 - by0 ))
A0="$ax0 $ay0"; B0="$bx1 $by0"        # the first one's top-left corner, the second one's top-right one

ks_click 455 105                     # drawing toolbar: 连接
amid=$(( (ay0 + ay1) / 2 )); bmid=$(( (by0 + by1) / 2 ))
ks_move $(( ax1 - 20 )) "$amid"
ks_click "$ax1" "$amid"
ks_move 600 450
ks_move "$bx0" "$bmid"
ks_dclick "$bx0" "$bmid"
deselect

# Where the rectangles are: the first one's left part and the second one's right part, away from the
# connector, over the places either can be at (the first one moves up, the second down and right).
place() {  # SHOT: sets ax0 ay0 ax1 ay1 amid and bx0 by0 bx1 by1 bmid
  local y0 _ y1
  read -r ax0 y0 _ y1 < <(ks_pixels "$1" bbox $(( ${A0% *} - 30 )) 175 $(( ${A0% *} + aw / 4 )) 560 000000 80)
  [ "$ax0" != none ] || fail "the first rectangle is gone"
  ay0=$y0; ay1=$(( y0 + ah )); ax1=$(( ax0 + aw )); amid=$(( (ay0 + ay1) / 2 ))
  [ $(( y1 - y0 )) -ge $(( ah - 4 )) ] || fail "the first rectangle is not whole: $y0 to $y1"
  read -r _ y0 bx1 y1 < <(ks_pixels "$1" bbox $(( ${B0% *} - bw / 4 )) 450 $(( ${B0% *} + 100 )) 800 000000 80)
  [ "$bx1" != none ] || fail "the second rectangle is gone"
  by0=$y0; by1=$(( y0 + bh )); bx0=$(( bx1 - bw )); bmid=$(( (by0 + by1) / 2 ))
  [ $(( y1 - y0 )) -ge $(( bh - 4 )) ] || fail "the second rectangle is not whole: $y0 to $y1"
}

# STEP A B: the rectangles' corners are A ("x y", the first one's top-left) and B (the second one's
# top-right), and the connector's ends are on the middles of their facing sides.
step() {
  local name=$1 shot x y; shot=$(ks_shot "$name")
  place "$shot"
  read -r x y <<<"$2"; near "$ax0" "$x" 4 && near "$ay0" "$y" 4 ||
    fail "$name: the first rectangle is at ($ax0, $ay0), not at ($x, $y)"
  read -r x y <<<"$3"; near "$bx1" "$x" 4 && near "$by0" "$y" 4 ||
    fail "$name: the second rectangle is at ($bx1, $by0), not at ($x, $y)"
  dark "$shot" $(( ax1 + 4 )) $(( amid - 1 )) $(( ax1 + 8 )) $(( amid + 1 )) ||
    fail "$name: the connector does not leave the first rectangle at ($ax1, $amid)"
  dark "$shot" $(( bx0 - 8 )) $(( bmid - 1 )) $(( bx0 - 4 )) $(( bmid + 1 )) ||
    fail "$name: the connector does not reach the second rectangle at ($bx0, $bmid)"
}

step connected "$A0" "$B0"
read -r x y <<<"$A0"; A1="$x $(( y - 100 ))"
read -r x y <<<"$B0"; B1="$(( x + 60 )) $(( y + 100 ))"

ks_drag $(( ax0 + 40 )) "$amid" $(( ax0 + 40 )) $(( amid - 100 ))   # the first rectangle up
deselect
step first_moved "$A1" "$B0"
ks_drag $(( bx1 - 40 )) "$bmid" $(( bx1 + 20 )) $(( bmid + 100 ))   # the second one down and right
deselect
step second_moved "$A1" "$B1"

ks_key ctrl+z; deselect
step second_undone "$A1" "$B0"
ks_key ctrl+z; deselect
step first_undone "$A0" "$B0"
ks_key ctrl+y; deselect
step first_redone "$A1" "$B0"
ks_key ctrl+y; deselect
step second_redone "$A1" "$B1"
ks_clean_stderr
