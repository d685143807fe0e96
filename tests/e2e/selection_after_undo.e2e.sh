#!/usr/bin/env bash
# The selection shown is the one acted on. Of three rectangles A, B, C (C on top), A and B are selected
# with a click and a Shift+click and moved; Ctrl+Z puts them back and selects C. A Shift+click on B then
# adds B to C (handles around both) and Delete deletes B and C, not A. Then A is selected, and the layer
# hidden in 工具 -> 图层属性: the property bar empties, Delete deletes nothing, and the layer shown
# again still has A.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

export E2E_HERE
# How many category bands ("基本", "填充", ...) the property bar shows in a screenshot.
bands() {
  python3 - "$1" <<'EOF'
import os, sys
sys.path.insert(0, os.environ["E2E_HERE"])
import pixels
w, h, px = pixels.load(sys.argv[1])
x, inside, n = 1590, False, 0
for y in range(120, h):
    i = (y * w + x) * 3
    hit = pixels.matches((px[i], px[i + 1], px[i + 2]), (0xc8, 0xec, 0xd1), 12)
    n += hit and not inside
    inside = hit
print(n)
EOF
}
shift_click() { xdotool mousemove --sync "$1" "$2" keydown shift click 1 keyup shift; sleep 0.3; }
# The rectangles' left edges (x of A, B, C) over most of their height: "1" where an outline is (the
# pointer's marker may cover a few pixels of one).
edges() {
  local s=$1 x n out=
  for x in 300 500 700; do
    n=$(ks_pixels "$s" count $(( x - 3 )) 310 $(( x + 3 )) 370 000000 90)
    if [ "$n" -ge 30 ]; then out+=1; else out+=0; fi
  done
  echo "$out"
}
# Where the rectangles are shown selected: "1" for each of A, B, C whose box holds selection marks, the
# green handles of a figure selected alone or the purple frame of a member of a selection group.
handles() {
  local s=$1 x boxes=() green purple out= i=0
  for x in 300 500 700; do boxes+=($(( x - 8 )) 292 $(( x + 108 )) 388); done
  read -r -a green < <(ks_pixels "$s" counts 00ff00 40 "${boxes[@]}")
  read -r -a purple < <(ks_pixels "$s" counts c800c8 60 "${boxes[@]}")
  for i in 0 1 2; do
    if [ $(( green[i] + purple[i] )) -ge 20 ]; then out+=1; else out+=0; fi
  done
  echo "$out"
}
empty_place() { ks_click 1000 800; }
# 工具 -> 图层属性 (the fifth item one can reach down from the first), the layer's "可见" box
# clicked, "应用", "取消".
toggle_visible() {
  ks_key alt+t
  ks_key Down Down Down Down Down Return
  local id x y w h
  read -r id x y w h < <(ks_window_titled "图层管理" 10) || fail "工具 -> 图层属性 did not open the layer manager"
  ks_click $(( x + 131 )) $(( y + 44 ))
  ks_shot_window "$id" "layers-$1" >/dev/null
  ks_click $(( x + w - 316 )) $(( y + h - 25 ))   # 应用
  ks_click $(( x + w - 51 )) $(( y + h - 25 ))    # 取消
  ks_no_titled_window "图层管理" 10 || fail "the layer manager did not close"
}

ks_start
started=$(ks_stderr_lines)
ks_click 47 105                        # drawing toolbar: 矩形
for x in 300 500 700; do ks_drag "$x" 300 $(( x + 100 )) 380; done
ks_click 22 105                        # 选择
empty_place
[ "$(edges "$(ks_shot drawn)")" = 111 ] || fail "the three rectangles were not drawn"

# A and B selected and moved down together, then the move undone.
ks_click 300 340
shift_click 500 340
[ "$(handles "$(ks_shot a-and-b)")" = 110 ] || fail "A and B are not shown selected: $(handles "$E2E_OUT/a-and-b.png")"
ks_drag 300 340 300 460
[ "$(edges "$(ks_shot moved)")" = 001 ] || fail "A and B did not move: $(edges "$E2E_OUT/moved.png")"
ks_key ctrl+z
shot=$(ks_shot undone)
[ "$(edges "$shot")" = 111 ] || fail "Ctrl+Z did not put A and B back: $(edges "$shot")"
[ "$(handles "$shot")" = 001 ] || fail "after Ctrl+Z other than C is shown selected: $(handles "$shot")"

# Shift+click on B adds it to what is shown selected; Delete deletes those two.
shift_click 500 340
shot=$(ks_shot c-and-b)
[ "$(handles "$shot")" = 011 ] || fail "Shift+click on B after the undo did not select B and C: $(handles "$shot")"
[ "$(bands "$shot")" -ge 4 ] || fail "the property bar shows nothing for the selection"
ks_key Delete
empty_place
[ "$(edges "$(ks_shot deleted)")" = 100 ] || fail "Delete did not take exactly B and C: $(edges "$E2E_OUT/deleted.png")"

# A selected, then its layer hidden: the property bar empties and Delete finds nothing.
ks_click 300 340
[ "$(bands "$(ks_shot a-selected)")" -ge 4 ] || fail "the property bar does not show A"
toggle_visible hidden
shot=$(ks_shot hidden)
[ "$(edges "$shot")" = 000 ] || fail "the hidden layer still shows: $(edges "$shot")"
[ "$(bands "$shot")" -eq 0 ] || fail "the property bar still shows a figure of the hidden layer"
ks_key Delete
toggle_visible shown
empty_place
[ "$(edges "$(ks_shot shown-again)")" = 100 ] || fail "A is gone from the hidden layer: $(edges "$E2E_OUT/shown-again.png")"
ks_clean_stderr_after "$started"
