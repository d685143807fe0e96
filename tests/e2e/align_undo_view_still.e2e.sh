#!/usr/bin/env bash
# An edit and its undo leave the view where it was. In a drawing of 1,000 rectangles, most of them in
# rows reaching far right of the page, 全选 and 左对齐 take them all to the left edge of the first one,
# and Ctrl+Z brings them back: neither scrolls the drawing window. The rulers stay as they were, and
# the red rectangle comes back to the very place it was shown at.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ALIGN_LEFT_X=1113 BAR_Y=105   # the align toolbar's 左对齐

ks_open_large_drawing "$KS_DIR/many.vec" 1000
before=$(ks_shot before)
first_box=$box
# The rulers above and left of the drawing window.
rulers() { echo "$KS_VX0 $(( KS_VY0 - 17 )) $KS_VX1 $(( KS_VY0 - 2 ))" "$(( KS_VX0 - 17 )) $KS_VY0 $(( KS_VX0 - 2 )) $KS_VY1"; }
# How many pixels of the rulers in a screenshot differ from those in the first one.
ruler_changes() {
  local n total=0 b
  while read -r n b; do total=$(( total + n )); done < <(ks_pixels "$1" changes "$before" 16 $(rulers))
  echo "$total"
}
[ "$(ks_pixels "$before" count $(rulers | cut -d' ' -f1-4) 000000 100)" -gt 20 ] || fail "no ruler above the drawing window"

# Everything selected, then 左对齐: the red rectangle (not the first figure) goes left.
ks_key ctrl+a
selected() { [ "$(ks_pixels "$(ks_shot selected)" count $x0 $(( y0 - 20 )) $x1 $(( y1 + 20 )) c800c8 60)" -gt 20 ]; }
ks_until 20 selected || fail "Ctrl+A did not select the rectangles"
ks_click $ALIGN_LEFT_X $BAR_Y
moved() { local b; b=$(ks_red_box aligned); [ "$b" != "$first_box" ]; }
ks_until 30 moved || fail "左对齐 did not move the red rectangle"
aligned=$E2E_OUT/aligned.png
read -r ax0 _ <<<"$(ks_red_box aligned)"
[ "$ax0" = none ] || [ "$ax0" -lt "$x0" ] || fail "左对齐 moved the red rectangle right"
n=$(ruler_changes "$aligned")
[ "$n" -eq 0 ] || fail "左对齐 scrolled the drawing window ($n pixels of the rulers changed)"

# Ctrl+Z: the rectangles come back where they were, and the window shows them where it did.
ks_key ctrl+z
back() { [ "$(ks_red_box undone)" = "$first_box" ]; }
ks_until 30 back || fail "after Ctrl+Z the red rectangle is shown at $(ks_red_box undone), not at $first_box as before"
n=$(ruler_changes "$E2E_OUT/undone.png")
[ "$n" -eq 0 ] || fail "the undo of 左对齐 scrolled the drawing window ($n pixels of the rulers changed)"
ks_clean_stderr
