#!/usr/bin/env bash
# A figure dragged out of its drawing onto a stencil panel: the panel gets a new element (named in the
# name dialog), and the figure stays where it was in the drawing (it neither moves to the drawing's
# edge nor changes); undo then takes away the figure itself, the last step before the drop.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_start
# The panels (280 pixels wide) stand at the window's right edge: their points are given as on a window
# 1600 pixels wide and moved with the edge.
W=$(ks_geometry "$KS_WIN" | cut -d' ' -f3)
px() { echo $(( W - 1600 + $1 )); }
# A template in the library DrawType (the template library panel, its "new" button, the name
# dialog), opened with a double click: its drawing and its stencil panel come up.
# Each step waits for what it clicks next: the library's tree with its row DrawType, that row
# selected (the new template goes under the selected library), the new row "tpl" under it.
ks_click $(px 1449) 958                    # the panel group's tab 模版库
ks_wait_pixels 120 library count $(px 1366) 213 $(px 1434) 225 000000 90 -- '[ "$v" -gt 20 ]' >/dev/null ||
  fail "the template library shows no row DrawType"
ks_click $(px 1400) 219                    # DrawType
ks_wait_pixels 120 library-row count $(px 1366) 211 $(px 1434) 227 3584e4 40 -- '[ "$v" -gt 200 ]' >/dev/null ||
  fail "a click on DrawType did not select it"
ks_click $(px 1343) 165                    # new
ks_titled_window "输入名称与注释" 120 >/dev/null || fail "no name dialog for the new template"
ks_idle
ks_type tpl; ks_key Return
ks_no_titled_window "输入名称与注释" 120 || fail "the name dialog stayed"
# "tpl" one row below DrawType (and further in).
ks_wait_pixels 120 new-row count $(px 1380) 231 $(px 1434) 245 000000 90 -- '[ "$v" -gt 10 ] || [ "$(ks_pixels "$E2E_OUT/new-row.png" count $(px 1380) 230 $(px 1434) 246 3584e4 40)" -gt 200 ]' >/dev/null ||
  fail "no template row under DrawType"
ks_dclick $(px 1390) 238                   # the template "tpl" under DrawType
panel_shown() { [ "$(ks_pixels "$(ks_shot template)" count 10 300 200 900 00cc99 10)" -gt 50000 ]; }
ks_until 120 panel_shown || fail "the template's stencil panel did not come up"

# A rectangle in the template's drawing, deselected.
ks_click 47 105
ks_drag 560 300 760 452
ks_click 22 105; ks_click 640 900
shot=$(ks_shot drawn)
box=$(ks_pixels "$shot" bbox 500 250 820 500 000000 80)
[ "$box" != none ] || fail "the rectangle was not drawn"
read -r x0 y0 x1 y1 <<<"$box"
cx=$(( (x0 + x1) / 2 ))
# The panel's first cell, empty so far.
cell="10 160 110 260"
[ "$(ks_pixels "$shot" differ $cell 00cc99 10)" -le 20 ] || fail "the stencil panel is not empty"

# Pressed on the top edge, dragged left onto the panel and let go there.
xdotool mousemove --sync $cx $y0 mousedown 1 sleep 0.2
for x in $(( cx - 100 )) $(( cx - 250 )) 250 150 100; do xdotool mousemove --sync $x $(( y0 + 40 )) sleep 0.15; done
xdotool mouseup 1
ks_titled_window "输入名称与注释" 60 >/dev/null || fail "dropped on the stencil panel, the selection was not offered as an element"
ks_key Return
ks_no_titled_window "输入名称与注释" 60 || fail "the name dialog stayed"

# The element is in the panel; the rectangle is where it was.
element() { [ "$(ks_pixels "$(ks_shot dropped)" differ $cell 00cc99 10)" -gt 500 ]; }
ks_until 60 element || fail "the stencil panel shows no new element"
ks_click 640 900
stays() { [ "$(ks_pixels "$(ks_shot stays)" bbox 260 180 $(px 1290) 960 000000 80)" = "$box" ]; }
ks_until 60 stays || fail "the rectangle moved: it spans $(ks_pixels "$(ks_shot stays)" bbox 260 180 $(px 1290) 960 000000 80), drawn over $box"
# The drop recorded no step of the drawing: undo takes the rectangle itself away.
ks_key ctrl+z
gone() { [ "$(ks_pixels "$(ks_shot undone)" count 260 180 $(px 1290) 960 000000 80)" = 0 ]; }
ks_until 60 gone || fail "undo after the drop did not take the rectangle away: the drop was a step of the drawing"
ks_clean_stderr
