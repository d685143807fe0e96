#!/usr/bin/env bash
# An ellipse and a rectangle drawn with the drawing toolbar's tools, exported through 文件 -> 保存图片 as
# a PNG of the whole drawing ("整个页面"): the picture holds both figures with whole outlines, the
# strokes on its borders included; nothing on the way writes a toolkit warning.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_start
started=$(ks_stderr_lines)
ks_ellipse_and_rectangle            # nothing selected
ks_shot drawing >/dev/null

# 文件 -> 保存图片 (the sixth item), a file name typed into the file dialog.
ks_key alt+f
ks_shot_all file-menu >/dev/null
ks_key Down Down Down Down Down Return
ks_titled_window 保存图片 10 >/dev/null || fail "no file dialog titled 保存图片"
ks_idle
picture=$KS_DIR/drawing.png
ks_type "$picture"
ks_key Return
ks_titled_window 图片属性 10 >/dev/null || fail "no picture export dialog"
ks_idle
# The scope group is the third stop of the focus chain (width, height, units); 整个页面 is its last
# button, which Down reaches from the one offered and stays on. OK takes the proposed size.
ks_key Tab Tab Tab Down Down
ks_shot_all export-dialog >/dev/null
ks_key Return
ks_wait_file "$picture" 10 || { ks_shot_all no-picture >/dev/null; fail "no picture was written"; }
cp "$picture" "$E2E_OUT/exported.png"
ks_shot_all after-export >/dev/null

read -r w h < <(identify -format '%w %h\n' "$picture")
[ "$w" -ge 480 ] && [ "$w" -le 520 ] && [ "$h" -ge 140 ] && [ "$h" -le 170 ] || fail "the picture is $w x $h"
# The strokes reach every border of the picture, none cut off.
read -r x0 y0 x1 y1 < <(ks_pixels "$picture" bbox 0 0 $((w - 1)) $((h - 1)) 000000 80)
[ "$x0 $y0 $x1 $y1" = "0 0 $((w - 1)) $((h - 1))" ] || fail "the outlines span $x0 $y0 $x1 $y1 of $w x $h"

# The rectangle: the right part of the picture; each of its four edges whole.
read -r rx0 ry0 rx1 ry1 < <(ks_pixels "$picture" bbox $((w * 11 / 20)) 0 $((w - 1)) $((h - 1)) 000000 80)
[ "$rx0" != none ] || fail "no rectangle in the picture"
for edge in "$rx0 $ry0 $rx1 $ry0" "$rx0 $ry1 $rx1 $ry1" "$rx0 $ry0 $rx0 $ry1" "$rx1 $ry0 $rx1 $ry1"; do
  set -- $edge
  n=$(ks_pixels "$picture" count $edge 000000 80); want=$(( ($3 - $1) + ($4 - $2) + 1 ))
  [ "$n" -eq "$want" ] || fail "edge $edge of the rectangle has $n dark pixels of $want"
done
[ "$(ks_pixels "$picture" differ $((rx0 + 2)) $((ry0 + 2)) $((rx1 - 2)) $((ry1 - 2)) ffffff 8)" -eq 0 ] || fail "the rectangle's inside is not white"

# The ellipse: the left part; its outline meets the middle of each side of its box and leaves the
# box's corners white.
read -r ex0 ey0 ex1 ey1 < <(ks_pixels "$picture" bbox 0 0 $((w * 9 / 20)) $((h - 1)) 000000 80)
[ "$ex0" != none ] || fail "no ellipse in the picture"
[ $((ex1 - ex0)) -ge 190 ] && [ $((ey1 - ey0)) -ge 140 ] || fail "the ellipse spans $ex0 $ey0 $ex1 $ey1"
mx=$(( (ex0 + ex1) / 2 )); my=$(( (ey0 + ey1) / 2 ))
for side in "$ex0 $((my - 3)) $((ex0 + 1)) $((my + 3))" "$((ex1 - 1)) $((my - 3)) $ex1 $((my + 3))" \
            "$((mx - 3)) $ey0 $((mx + 3)) $((ey0 + 1))" "$((mx - 3)) $((ey1 - 1)) $((mx + 3)) $ey1"; do
  [ "$(ks_pixels "$picture" count $side 000000 80)" -ge 3 ] || fail "the ellipse's outline is missing at $side"
done
for corner in "$ex0 $ey0" "$((ex1 - 12)) $ey0" "$ex0 $((ey1 - 12))" "$((ex1 - 12)) $((ey1 - 12))"; do
  set -- $corner
  [ "$(ks_pixels "$picture" differ $1 $2 $(($1 + 12)) $(($2 + 12)) ffffff 8)" -eq 0 ] || fail "the ellipse's box is not white at its corner $corner"
done
ks_clean_stderr_after "$started"
