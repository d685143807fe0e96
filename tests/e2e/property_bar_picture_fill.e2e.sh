#!/usr/bin/env bash
# A picture chosen in the property bar's 文件 row: a rectangle drawn, the row's button opens the file
# dialog, a green picture typed into it; the rectangle is filled with the picture, and one Ctrl+Z takes
# the fill back. Nothing on the way writes a toolkit warning.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The property bar's category bands ("基本", "填充", "线条", ...) in a screenshot, as in
# property_bar_refused_value: "top bottom" of each, one a line, from the top.
bands() { ks_pixels "$1" runs $(( R - 10 )) 120 "$KS_SCREEN_H" c8ecd1 12; }
# Green pixels of the picture inside the rectangle (drawn from 400,300 to 700,500), nothing selected.
green() {
  ks_click 850 800                     # an empty place of the drawing
  ks_pixels "$(ks_shot "$1")" count 420 320 680 480 20c040 30
}

ks_start
R=$(ks_frame_right)                    # the bar's rows end at the frame's right edge
started=$(ks_stderr_lines)
picture=$KS_DIR/green.png
convert -size 40x30 xc:'#20c040' "$picture"
ks_click 47 105                        # drawing toolbar: 矩形
ks_drag 400 300 700 500
ks_click 22 105                        # 选择
ks_click 400 400                       # the rectangle's left edge: selected
mapfile -t b < <(bands "$(ks_shot rows)")
[ "${#b[@]}" -ge 4 ] || fail "the property bar shows no rows (${#b[@]} category bands)"
read -r line_top _ <<<"${b[2]}"        # the third band, "线条"; the row above it is 填充's last, 文件
row=$(( line_top - 11 ))
[ "$(green before)" -eq 0 ] || fail "the new rectangle is green already"

ks_click 400 400
ks_click $(( R - 80 )) "$row"          # the 文件 row: its button shows at the row's right end
ks_idle
ks_shot_all file-row >/dev/null
ks_click $(( R - 12 )) "$row"
ks_titled_window 选择文件 10 >/dev/null || fail "the 文件 row's button opened no file dialog"
ks_idle
ks_key ctrl+l; ks_type "$picture"; ks_key Return
ks_no_titled_window 选择文件 10 || fail "the file dialog did not go"
filled=$(green filled)
[ "$filled" -ge 40000 ] || fail "the rectangle is not filled with the picture ($filled green pixels of 42021)"

ks_key ctrl+z
undone=$(green undone)
[ "$undone" -eq 0 ] || fail "one Ctrl+Z did not take the picture fill back ($undone green pixels)"
ks_clean_stderr_after "$started"
