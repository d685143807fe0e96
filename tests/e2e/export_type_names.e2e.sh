#!/usr/bin/env bash
# 文件 -> 保存图片: the file dialog's list of picture types shows every name from the same left edge
# (the filter string's runs of tabs are not shown: they pushed every name after the second far to the
# right), and the list still starts with JPEG, then Windows Bitmap; choosing a type and a name
# without an extension writes that type, under the name with the type's extension.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_start
started=$(ks_stderr_lines)
ks_ellipse_and_rectangle
ks_key alt+f
ks_key Down Down Down Down Down Return         # 保存图片, the sixth item
read -r fid fx fy fw fh < <(ks_window_titled 保存图片 10) || fail "no file dialog titled 保存图片"
# The type box at the dialog's bottom right, under the file list: wait until it is drawn (the
# screen is read through the X server's compositing: a window dump of the root shows the dialog black).
box_shown() { [ "$(ks_pixels "$(ks_shot_all dialog)" count $((fx + fw - 280)) $((fy + fh - 90)) $((fx + fw - 10)) $((fy + fh - 50)) 000000 120)" -ge 30 ]; }
ks_until 10 box_shown || fail "the file dialog shows no type box"
ks_click $((fx + fw - 145)) $((fy + fh - 70))
# The list opens with the chosen type (the first) marked in the selection's blue.
list_shown() {
  shot=$(ks_shot_all types)
  read -r hx0 hy0 hx1 hy1 < <(ks_pixels "$shot" bbox $((fx + fw - 400)) $((fy + fh - 500)) $((fx + fw + 20)) $((KS_SCREEN_H - 1)) 4a90d9 40)
  [ "$hx0" != none ] && [ $((hx1 - hx0)) -ge 100 ]
}
ks_until 10 list_shown || fail "the type list did not open"
# The names under the marked one: the next one ("Windows Bitmap (*.bmp)") and those after it start
# where it starts.
read -r n2 < <(ks_pixels "$shot" bbox "$hx0" $((hy1 + 3)) "$hx1" $((hy1 + 26)) 000000 150)
read -r n3 < <(ks_pixels "$shot" bbox "$hx0" $((hy1 + 31)) "$hx1" $((hy1 + 54)) 000000 150)
read -r n4 < <(ks_pixels "$shot" bbox "$hx0" $((hy1 + 59)) "$hx1" $((hy1 + 82)) 000000 150)
[ "$n2" != none ] || fail "no name under the first in the type list"
[ "$n3" != none ] && [ "$n4" != none ] || fail "the third and fourth names are not in view (pushed right out of the list?)"
x2=${n2%% *} x3=${n3%% *} x4=${n4%% *}
[ $((x3 - x2)) -le 3 ] && [ $((x2 - x3)) -le 3 ] || fail "the third name starts at $x3, the second at $x2"
[ $((x4 - x2)) -le 3 ] && [ $((x2 - x4)) -le 3 ] || fail "the fourth name starts at $x4, the second at $x2"
# The second type, Windows Bitmap: a name without extension is written as a BMP.
ks_key Down Return
sleep 0.5
picture=$KS_DIR/typed
ks_click $((fx + fw / 2)) $((fy + 38))         # the name field
ks_type "$picture"
ks_key Return
ks_titled_window 图片属性 10 >/dev/null || fail "no picture export dialog"
sleep 0.5
ks_key Return
written() { for f in "$picture".bmp "$picture".BMP; do [ -s "$f" ] && { echo "$f"; return 0; }; done; return 1; }
ks_until 10 written >/dev/null || { ks_shot_all no-picture >/dev/null; fail "no BMP was written for the second type"; }
file=$(written); ks_wait_file "$file" 10
[ "$(head -c 2 "$file")" = BM ] || fail "the picture written for the second type is no BMP"
ks_quit_discarding
ks_clean_stderr_after "$started"
