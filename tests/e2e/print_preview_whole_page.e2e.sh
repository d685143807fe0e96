#!/usr/bin/env bash
# Two rectangles drawn on the white page near its left and right edges, at 100 % (the left one starts
# in the white margin left of the page's frame, the right one ends in the margin right of it), on the
# page the editor takes without a printer (8.5 x 11 inches) while the preview's paper is another one:
# 文件 -> 打印预览 shows both whole on the paper, each with its four edges, none at the paper's edge,
# in the proportions they have on screen; nothing on the way writes a toolkit warning.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_start
started=$(ks_stderr_lines)
ks_click 47 105                      # drawing toolbar: 矩形
ks_drag 222 300 300 400
ks_click 47 105
ks_drag 1000 300 1095 400
ks_click 22 105; ks_click_empty      # 选择, then a click on an empty place
shot=$(ks_shot drawing)
# The white page on screen and the rectangles' outlines (as the grid's snap left them).
read -r sx0 sy0 sx1 sy1 < <(ks_pixels "$shot" paper 100 1300 700)
[ "$sx0" != none ] || fail "no page on screen"
read -r ax0 ay0 ax1 ay1 < <(ks_pixels "$shot" bbox 150 250 600 450 000000 80)
read -r bx0 by0 bx1 by1 < <(ks_pixels "$shot" bbox 900 250 1150 450 000000 80)
[ "$ax0" != none ] && [ "$bx0" != none ] || fail "the rectangles were not drawn"
# They lie on the white page, reaching past its frame into the margin.
[ "$ax0" -gt "$sx0" ] && [ "$bx1" -lt "$sx1" ] || fail "the rectangles ($ax0..$bx1) are not on the page ($sx0..$sx1)"

# 文件 -> 打印预览 (the eighth item).
ks_key alt+f
ks_key Down Down Down Down Down Down Down Return
read -r pid px py pw ph < <(ks_window_titled 预览打印 10) || fail "no preview window"
ks_idle
preview=$(ks_shot_window "$pid" preview)

# The paper in the preview: the longest white run across its lower half (no figure there), and down it.
read -r qx0 qy0 qx1 qy1 < <(ks_pixels "$preview" paper 0 $((pw - 1)) $((ph * 3 / 4)))
[ "$qx0" != none ] || fail "no paper in the preview"
[ $((qx1 - qx0)) -gt 200 ] && [ $((qy1 - qy0)) -gt 300 ] || fail "the preview's paper is $qx0 $qy0 $qx1 $qy1"
# The outlines of the rectangles on the paper: the left and the right half, the paper's border left out.
mid=$(( (qx0 + qx1) / 2 ))
read -r lx0 ly0 lx1 ly1 < <(ks_pixels "$preview" bbox "$qx0" "$qy0" "$mid" "$qy1" 000000 170)
read -r rx0 ry0 rx1 ry1 < <(ks_pixels "$preview" bbox "$mid" "$qy0" "$qx1" "$qy1" 000000 170)
[ "$lx0" != none ] && [ "$rx0" != none ] || fail "the preview does not show both rectangles"
# None reaches the paper's edge: each is whole, with paper all round it.
[ "$lx0" -gt $((qx0 + 2)) ] || fail "the left rectangle is cut at the paper's left edge ($lx0, paper from $qx0)"
[ "$rx1" -lt $((qx1 - 2)) ] || fail "the right rectangle is cut at the paper's right edge ($rx1, paper to $qx1)"
[ "$ly0" -gt $((qy0 + 2)) ] && [ "$ry0" -gt $((qy0 + 2)) ] || fail "a rectangle is cut at the paper's top"
# Each of the four edges of each rectangle is there, end to end.
for box in "$lx0 $ly0 $lx1 $ly1" "$rx0 $ry0 $rx1 $ry1"; do
  set -- $box; x0=$1 y0=$2 x1=$3 y1=$4
  for edge in "$x0 $y0 $x1 $y0" "$x0 $y1 $x1 $y1" "$x0 $y0 $x0 $y1" "$x1 $y0 $x1 $y1"; do
    set -- $edge
    n=$(ks_pixels "$preview" count $edge 000000 170); want=$(( ($3 - $1) + ($4 - $2) + 1 ))
    [ "$n" -ge $(( want * 9 / 10 )) ] || fail "edge $edge of the rectangle $box has $n dark pixels of $want"
  done
done
# The proportions of the screen: each rectangle's width to its height, and the span of the two to
# their height, within a pixel or two of the preview's smaller scale.
ratio_ok() {  # screen W H, preview W H: W/H the same within 6 %
  awk -v a="$1" -v b="$2" -v c="$3" -v d="$4" 'BEGIN { r = (a / b) / (c / d); exit !(r > 0.94 && r < 1.06) }'
}
ratio_ok $((ax1 - ax0)) $((ay1 - ay0)) $((lx1 - lx0)) $((ly1 - ly0)) ||
  fail "the left rectangle is $((lx1 - lx0)) x $((ly1 - ly0)) in the preview, $((ax1 - ax0)) x $((ay1 - ay0)) on screen"
ratio_ok $((bx1 - bx0)) $((by1 - by0)) $((rx1 - rx0)) $((ry1 - ry0)) ||
  fail "the right rectangle is $((rx1 - rx0)) x $((ry1 - ry0)) in the preview, $((bx1 - bx0)) x $((by1 - by0)) on screen"
ratio_ok $((bx1 - ax0)) $((ay1 - ay0)) $((rx1 - lx0)) $((ly1 - ly0)) ||
  fail "the rectangles span $((rx1 - lx0)) x $((ly1 - ly0)) in the preview, $((bx1 - ax0)) x $((ay1 - ay0)) on screen"
# The white page is as wide on the paper, relative to the span of the two, as on screen: the
# rectangles sit where they were drawn on it.
ratio_ok $((sx1 - sx0)) $((bx1 - ax0)) $((qx1 - qx0)) $((rx1 - lx0)) ||
  fail "the paper is $((qx1 - qx0)) wide for a span of $((rx1 - lx0)); on screen the page is $((sx1 - sx0)) for $((bx1 - ax0))"

ks_click $((px + pw - 50)) $((py + 21))   # 关闭(C), the control bar's last button
ks_no_titled_window 预览打印 10 || fail "the preview did not close"
ks_quit_discarding
ks_clean_stderr_after "$started"
