#!/usr/bin/env bash
# A rectangle drawn with the drawing toolbar's rectangle tool under a real pointer shows its whole
# outline where it was dragged; a clean start and close leave no toolkit warning on stderr.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_start
ks_click 47 105                      # drawing toolbar: 矩形
ks_drag 400 300 700 500
ks_click 22 105                      # 选择 tool
ks_click_empty                       # an empty place: the selection handles go
shot=$(ks_shot rectangle)
# The outline: the dark pixels around the place dragged span the drag (within the grid's snap), and each
# edge is whole.
read -r x0 y0 x1 y1 < <(ks_pixels "$shot" bbox 350 250 750 550 000000 80)
for v in "$x0 400" "$y0 300" "$x1 700" "$y1 500"; do
  set -- $v; [ $(( $1 - $2 )) -le 6 ] && [ $(( $2 - $1 )) -le 6 ] || fail "the outline spans $x0 $y0 $x1 $y1, dragged 400 300 700 500"
done
for edge in "$x0 $y0 $x1 $y0" "$x0 $y1 $x1 $y1" "$x0 $y0 $x0 $y1" "$x1 $y0 $x1 $y1"; do
  set -- $edge
  n=$(ks_pixels "$shot" count $edge 000000 80); want=$(( ($3 - $1) + ($4 - $2) - 4 ))
  [ "$n" -ge "$want" ] || fail "edge $edge of the rectangle has $n dark pixels of $want"
done
[ "$(ks_pixels "$shot" count 450 350 650 450 ffffff 8)" -gt 19000 ] || fail "the rectangle's inside is not white"
ks_quit_discarding
ks_clean_stderr
