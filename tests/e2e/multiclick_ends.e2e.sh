#!/usr/bin/env bash
# Figures placed click by click under a real pointer: a click on a toolbar button while a curve is being
# placed reaches the toolbar (the tool changes and the curve is dropped; no point lands on it), a click
# on the menu bar while connected lines are placed opens the menu, and Escape in the drawing drops the
# figure in progress.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# Pixels of a figure being placed (its dotted blue feedback) and of committed figures (black) in a box.
feedback() { ks_pixels "$1" count "$2" "$3" "$4" "$5" 0000f4 120; }
ink()      { ks_pixels "$1" count "$2" "$3" "$4" "$5" 000000 100; }
# The box holds nothing at all: no feedback and no figure.
empty_box() { local s; s=$(ks_shot "$1"); shift; [ "$(feedback "$s" "$@")" -eq 0 ] && [ "$(ink "$s" "$@")" -eq 0 ]; }

ks_start
ks_click 144 105                     # drawing toolbar: 曲线
ks_click 400 300
ks_move 500 400
ks_click 500 400                     # two points placed
ks_move 600 340
shot=$(ks_shot curve_in_progress)
[ "$(feedback "$shot" 380 280 620 420)" -gt 20 ] || fail "the curve in progress is not shown"

ks_click 47 105                      # drawing toolbar: 矩形
ks_until 5 empty_box curve_dropped 380 280 620 420 || fail "the curve is still there after another tool was chosen"
# Nothing runs from the curve towards the toolbar either: a line to a point above the drawing would
# cross the drawing's top strip.
shot=$(ks_shot curve_dropped)
[ "$(feedback "$shot" 20 152 600 200)" -eq 0 ] || fail "feedback runs from the curve towards the toolbar"
# The toolbar took the click: the rectangle tool draws.
ks_drag 700 300 900 452
shot=$(ks_shot rectangle)
read -r x0 y0 x1 y1 < <(ks_pixels "$shot" bbox 650 250 950 500 000000 80)
[ "$x0" != none ] && [ $(( x1 - x0 )) -ge 190 ] && [ $(( y1 - y0 )) -ge 140 ] ||
  fail "the rectangle tool did not draw after its button was clicked ($x0 $y0 $x1 $y1)"

ks_click 431 105                     # drawing toolbar: 关联线条
ks_click 400 600
ks_move 500 600
ks_click 500 600
ks_move 500 700
ks_click 500 700                     # three points placed
ks_move 560 740
shot=$(ks_shot lines_in_progress)
[ "$(feedback "$shot" 380 580 580 760)" -gt 20 ] || fail "the connected lines in progress are not shown"
windows=$(ks_windows)
ks_click 30 31                       # the menu bar: 文件
menu_open() { [ "$(ks_windows)" -gt "$windows" ]; }
ks_until 5 menu_open || fail "a click on the menu bar did not open 文件"
ks_shot menu_open >/dev/null
ks_key Escape                        # closes the menu
menu_closed() { [ "$(ks_windows)" -eq "$windows" ]; }
ks_until 5 menu_closed || fail "the menu did not close"
ks_move 560 740
shot=$(ks_shot lines_after_menu)
[ "$(feedback "$shot" 380 580 580 760)" -gt 20 ] || fail "the connected lines in progress went with the menu"
[ "$(feedback "$shot" 20 152 600 200)" -eq 0 ] || fail "the click on the menu bar became a point of the lines"

ks_key Escape                        # in the drawing: the lines in progress are dropped
ks_until 5 empty_box lines_dropped 380 580 580 760 || fail "Escape did not drop the connected lines in progress"
ks_click 22 105                      # 选择, and a click on an empty place: the rectangle's handles go
ks_click_empty
shot=$(ks_shot final)
[ "$(ink "$shot" 650 250 950 500)" -gt 500 ] || fail "the rectangle went as well"
