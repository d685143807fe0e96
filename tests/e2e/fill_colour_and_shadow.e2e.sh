#!/usr/bin/env bash
# A new rectangle takes the red chosen in the format bar's fill colour drop-down and shows it filled;
# then, through 工具 -> 设置线条 and the sheet's 阴影填充 page, a shadow chosen in the style well and
# confirmed with OK shows beside the figure. Escape in the sheet's open line-style drop-down closes only
# the drop-down.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# Waits (up to 10 s) for pixels of a colour in a box of the screen, composed window by window; prints
# their "x0 y0 x1 y1".
wait_colour() {
  local name=$1 colour=$2 tol=$3; shift 3
  local i box; for i in $(seq 120); do
    box=$(ks_pixels "$(ks_shot_all "$name")" bbox "$@" "$colour" "$tol")
    [ "$box" != none ] && { echo "$box"; return 0; }; sleep 0.5
  done; return 1
}

ks_start
started=$(ks_stderr_lines)   # the start's own warnings are another matter: the sheets and drop-downs add none
ks_click 47 105                      # drawing toolbar: 矩形
ks_drag 400 300 700 500              # the new rectangle stays selected

# The format bar's fill colour drop-down, then the palette's red in it (the drop-down's own window,
# wherever it opens: at the screen's right edge it opens to the left of its button).
ks_click 1242 64                      # the arrow of the fill colour button
popup=$(ks_dialog 5) || fail "the fill colour drop-down did not open"
read -r px py pw ph < <(ks_geometry "$popup")
read -r cx0 cy0 cx1 cy1 < <(wait_colour colour-drop-down ff0000 8 "$px" "$py" $(( px + pw - 1 )) $(( py + ph - 1 ))) \
  || fail "the fill colour drop-down showed no red"
ks_click $(( (cx0 + cx1) / 2 )) $(( (cy0 + cy1) / 2 ))
ks_click 22 105                      # 选择 tool
ks_click_empty                       # an empty place: the selection handles go
shot=$(ks_shot filled)
# Red at the fill's alpha (200) over the white paper.
read -r x0 y0 x1 y1 < <(ks_pixels "$shot" bbox 350 250 750 550 ff3737 40)
[ "$x0" != none ] || fail "the rectangle is not filled red"
for v in "$x0 400" "$y0 300" "$x1 700" "$y1 500"; do
  set -- $v; [ $(( $1 - $2 )) -le 6 ] && [ $(( $2 - $1 )) -le 6 ] || fail "the red fill spans $x0 $y0 $x1 $y1, drawn 400 300 700 500"
done
inside=$(( (x1 - x0 - 9) * (y1 - y0 - 9) ))
n=$(ks_pixels "$shot" count $(( x0 + 5 )) $(( y0 + 5 )) $(( x1 - 5 )) $(( y1 - 5 )) ff3737 40)
[ "$n" -ge $(( inside * 95 / 100 )) ] || fail "only $n of $inside pixels inside the rectangle are red"
# No shadow yet: white paper beside the figure.
[ "$(ks_pixels "$shot" count $(( x1 + 3 )) $(( y0 + 14 )) $(( x1 + 6 )) $(( y1 - 4 )) 373737 40)" -eq 0 ] \
  || fail "a shadow shows before one was chosen"

# 工具 -> 设置线条 on the selected rectangle; the sheet's 阴影填充 page.
ks_click $(( (x0 + x1) / 2 )) $(( (y0 + y1) / 2 ))
ks_key alt+t
ks_key Down Return
sheet=$(ks_active "图元对象属性设置") || fail "the attribute sheet did not open"
read -r sx sy sw sh < <(ks_client_box "$sheet")

# Escape in the open line-style drop-down closes the drop-down, not the sheet. The open list is white
# where the page below it is grey.
list_white() { ks_pixels "$(ks_shot_all "$1")" count $(( sx + 80 )) $(( sy + 95 )) $(( sx + 200 )) $(( sy + 290 )) ffffff 6; }
closed=$(list_white sheet-line-page)
ks_click $(( sx + 300 )) $(( sy + 52 ))  # the arrow of 样式
[ "$(list_white sheet-drop-down)" -gt $(( closed + 3000 )) ] || fail "the line-style drop-down did not open"
ks_key Escape
[ "$(xdotool getactivewindow)" = "$sheet" ] || fail "Escape in the drop-down closed the sheet"
[ "$(list_white sheet-drop-down-closed)" -lt $(( closed + 1000 )) ] || fail "Escape left the drop-down open"

ks_click $(( sx + 44 )) $(( sy + 196 ))  # the page list: 阴影填充
# The shadow style well: its figures are magenta; the second cell is the plain offset shadow.
read -r wx0 wy0 wx1 wy1 < <(wait_colour sheet-shadow-page c000ff 16 "$sx" "$sy" $(( sx + sw )) $(( sy + sh / 3 ))) \
  || fail "the shadow page did not show"
ks_click $(( wx0 + 20 )) $(( wy0 + 20 ))
ks_shot_all sheet-shadow-chosen >/dev/null
ks_click $(( sx + sw - 59 )) $(( sy + sh - 25 ))  # OK
main_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$KS_WIN" ]; }
ks_until 10 main_active || fail "the sheet did not close on OK"
ks_click_empty
shot=$(ks_shot shadow)
# The shadow: the figure moved by (8, 8), black at alpha 200, beside the right and below the bottom edge.
right=$(ks_pixels "$shot" count $(( x1 + 3 )) $(( y0 + 14 )) $(( x1 + 6 )) $(( y1 - 4 )) 373737 40)
below=$(ks_pixels "$shot" count $(( x0 + 14 )) $(( y1 + 3 )) $(( x1 - 4 )) $(( y1 + 6 )) 373737 40)
[ "$right" -ge $(( 4 * (y1 - y0 - 18) * 9 / 10 )) ] || fail "no shadow right of the figure ($right dark pixels)"
[ "$below" -ge $(( 4 * (x1 - x0 - 18) * 9 / 10 )) ] || fail "no shadow below the figure ($below dark pixels)"
# The figure stays red over its shadow: a deeper red where the shadow lies under it.
n=$(ks_pixels "$shot" count $(( x0 + 14 )) $(( y0 + 14 )) $(( x1 - 5 )) $(( y1 - 5 )) d40c0c 30)
[ "$n" -ge $(( (x1 - x0 - 18) * (y1 - y0 - 18) * 95 / 100 )) ] || fail "the red fill does not lie over the shadow"
ks_clean_stderr_after "$started"   # the sheet and the drop-downs add no toolkit warnings
