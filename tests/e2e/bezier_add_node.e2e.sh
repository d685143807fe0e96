#!/usr/bin/env bash
# Nodes added to a Bezier path under a real pointer: a path drawn with the Bezier tool and selected, a
# click on its curve (wherever the view's grid would put the press) inserts a node there, which becomes
# the current node and shows its filled anchor and its controls; the path stays where it was. Three
# clicks on three places of the curve give three nodes, and three undo steps take them away again.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

CURRENT=ff8b00                       # the fill of the current node's anchor
dark() { ks_pixels "$1" count "$2" "$3" "$4" "$5" 000000 80; }
current_at() { ks_pixels "$1" count $(( $2 - 5 )) $(( $3 - 5 )) $(( $2 + 5 )) $(( $3 + 5 )) $CURRENT 40; }

ks_start
started=$(ks_stderr_lines)
ks_click 168 105                     # drawing toolbar: 贝塞尔曲线
ks_click 500 600                     # a corner
ks_move 600 500
ks_drag 700 450 800 450              # a smooth node, its controls pulled out level
ks_move 850 550
ks_dclick 900 650                    # the last node; the double click ends the path
ks_click 700 450                     # a press on the path selects it
ks_move 1000 850                     # away: the pointer on an anchor shows the connection marker over it
shot=$(ks_shot selected)
[ "$(dark "$shot" 480 430 920 670)" -gt 400 ] || fail "no path was drawn"
[ "$(ks_pixels "$shot" count 470 420 930 680 00ff00 40)" -gt 50 ] || fail "the path is not selected (no box handles)"

# Points of the curve, away from the frame, the box handles and the controls of the middle node.
curve_y() { local y0; read -r _ y0 _ _ < <(ks_pixels "$shot" bbox "$1" 445 "$1" 650 000000 80); echo "$y0"; }
points=()
for x in 530 850 650; do
  y=$(curve_y "$x"); [ "$y" != none ] || fail "no curve in column $x"
  points+=("$x $y")
done
ends_before=$(dark "$shot" 490 590 510 610)

n=0
for p in "${points[@]}"; do
  set -- $p; n=$(( n + 1 ))
  ks_move $(( $1 - 40 )) $(( $2 + 30 ))
  ks_click "$1" "$2"
  ks_move 1000 850
  inserted() { local s; s=$(ks_shot "node_$n"); [ "$(current_at "$s" "$1" "$2")" -gt 10 ]; }
  ks_until 5 inserted "$1" "$2" || fail "a click on the curve at $1 $2 added no node there"
done
shot="$E2E_OUT/node_3.png"
# The path stayed where it was: its first anchor and the curve at the first point are in place.
[ "$(dark "$shot" 490 590 510 610)" -ge $(( ends_before / 2 )) ] || fail "the path moved away from its first anchor"
set -- ${points[0]}
[ "$(dark "$shot" $(( $1 - 2 )) $(( $2 - 3 )) $(( $1 + 2 )) $(( $2 + 3 )))" -gt 0 ] || fail "the curve moved away from $1 $2"

# Each node is one undo step: after three undos no node is current at the points, and the path is there.
ks_key ctrl+z ctrl+z ctrl+z
back() { local s; s=$(ks_shot undone); for p in "${points[@]}"; do set -- $p; [ "$(current_at "$s" "$1" "$2")" -eq 0 ] || return 1; done; }
ks_until 5 back || fail "a node added on the curve is still there after three undos"
[ "$(dark "$E2E_OUT/undone.png" 480 430 920 670)" -gt 400 ] || fail "the path went with the undos"
ks_clean_stderr_after "$started"
