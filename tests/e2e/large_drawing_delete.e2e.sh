#!/usr/bin/env bash
# A drawing of 100,000 figures that reaches far beyond its page: the red rectangle clicked with the
# real pointer and deleted with the Delete key is gone, Ctrl+Z brings it back, and after these edits
# the scrolled area still reaches the figures beyond the page: the horizontal scroll bar dragged to its
# right end takes the red rectangle out of view and shows the small rectangles there (with an area
# shrunk to the page the window would not scroll at all). Saved with Ctrl+S after a second Delete, the
# file is smaller by the figure.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

drawing=$KS_DIR/large.vec
ks_open_large_drawing "$drawing" 100000
size_before=$(stat -c %s "$drawing")

ks_click "$cx" "$cy"
ks_key Delete
gone() { [ "$(ks_red_box deleted)" = none ]; }
ks_until 10 gone || fail "Delete left the red rectangle"
ks_key ctrl+z
back() { [ "$(ks_red_box undone)" = "$box" ]; }
ks_until 10 back || fail "Ctrl+Z did not bring the red rectangle back where it was ($(ks_red_box undone))"

# The horizontal scroll bar's thumb along the drawing window's bottom edge (below the window's inside,
# as wide as it), dragged to the right end.
bar() { ks_pixels "$(ks_shot "$1")" bbox "$KS_VX0" $(( KS_VY1 + 1 )) "$KS_VX1" $(( KS_VY1 + 12 )) 7e8182 12; }
read -r tx0 ty0 tx1 ty1 < <(bar bar)
[ "$tx0" != none ] || fail "no horizontal scroll bar: the scrolled area does not reach beyond the page"
ks_drag $(( (tx0 + tx1) / 2 )) $(( (ty0 + ty1) / 2 )) $(( KS_VX1 + 10 )) $(( (ty0 + ty1) / 2 ))
scrolled() { [ "$(ks_red_box scrolled)" = none ]; }
ks_until 10 scrolled || fail "the window did not scroll the red rectangle out of view"
dark=$(ks_pixels "$(ks_shot far)" count $KS_VIEW_BOX 000000 60)
[ "$dark" -gt 2000 ] || fail "the far right of the scrolled area shows no figures ($dark dark pixels)"

# Back to the red rectangle (the thumb dragged to where it was), deleted again and saved.
read -r fx0 fy0 fx1 fy1 < <(bar bar_far)
[ "$fx0" != none ] && [ "$fx0" -gt "$tx0" ] || fail "the scroll bar's thumb did not move right ($fx0 from $tx0)"
ks_drag $(( (fx0 + fx1) / 2 )) $(( (fy0 + fy1) / 2 )) $(( (tx0 + tx1) / 2 )) $(( (fy0 + fy1) / 2 ))
visible() { box=$(ks_red_box back); [ "$box" != none ]; }
ks_until 10 visible || fail "scrolled back, the red rectangle is not in view"
read -r x0 y0 x1 y1 <<<"$box"
cx=$(( (x0 + x1) / 2 )); cy=$(( (y0 + y1) / 2 ))
ks_click "$cx" "$cy"
ks_key Delete
ks_until 10 gone || fail "the second Delete left the red rectangle"
ks_key ctrl+s
saved() { [ "$(stat -c %s "$drawing")" -lt "$size_before" ]; }
ks_until 30 saved || fail "Ctrl+S did not save the drawing without the figure"
ks_clean_stderr
