#!/usr/bin/env bash
# Stencil elements of many figures, both ways, with the real pointer: 10,000 rectangles pasted into a
# template's drawing and dragged, selected, onto its stencil panel become an element (named in the
# name dialog) while they stay where they were; the element pressed in the panel and dragged into the
# first drawing lands there as one group of all its figures, which the saved drawing holds beside the
# drawing's own. Each gesture is waited for by the editor's own trace of its mouse handling
# (KORVO_TRACE_MOTION): its release handled, then the result on screen.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

count=10000
drawing=$KS_DIR/many.vec
trace=$E2E_OUT/trace.log  # kept with the screenshots
export KORVO_TRACE_MOTION=$trace
: >"$trace"
ks_open_large_drawing "$drawing" "$count"
list=$(dirname "$E2E_KORVO")/korvo_list_figures
"$list" "$drawing" >"$KS_DIR/original.txt" || fail "the drawing made does not list"
[ "$(wc -l <"$KS_DIR/original.txt")" = "$count" ] || fail "the drawing made does not hold $count figures"

# Waits until the editor handles a motion of the pointer over a drawing window again (all it was given
# before is done then).
answers() {
  local n; n=$(grep -c ' motion ' "$trace")
  ks_to 700 600; sleep 0.1; ks_to 702 601  # over a drawing's window, with or without the stencil panel
  moved() { [ "$(grep -c ' motion ' "$trace")" -gt "$n" ]; }
  ks_until 60 moved || fail "the editor did not answer within 60 s ($1)"
}
# The trace's lines after line $1 hold an event $2 (the release of a gesture: 'up' for a drawing's
# window, 'list-up' for a stencil panel).
handled() { tail -n +$(( $1 + 1 )) "$trace" | grep -q " $2 "; }

ks_click_empty
ks_key ctrl+a ctrl+c
answers "Ctrl+A, Ctrl+C"

# A template in the library DrawType, opened: its drawing and its stencil panel come up.
ks_open_new_template
[ "$(ks_pixels "$(ks_shot template)" differ $cell 00cc99 10)" -le 20 ] || fail "the stencil panel is not empty"

# The figures pasted into the template's drawing, selected; the red one is pressed to drag them all.
ks_click 640 900
ks_key ctrl+v
answers "Ctrl+V in the template's drawing"
red() { ks_pixels "$(ks_shot "$1")" bbox 260 150 $(px 1290) 960 ff0000 40; }
pasted=$(red pasted)
[ "$pasted" != none ] || fail "the pasted figures do not show their red rectangle"
read -r x0 y0 x1 y1 <<<"$pasted"
cx=$(( (x0 + x1) / 2 )); cy=$(( (y0 + y1) / 2 ))

# Dragged left onto the panel and let go there: the name dialog comes, then the element.
start=$(wc -l <"$trace")
xdotool mousemove --sync $cx $cy mousedown 1 sleep 0.2
for x in $(( cx - 100 )) $(( cx - 250 )) 250 150 100; do xdotool mousemove --sync $x $cy sleep 0.15; done
xdotool mouseup 1
ks_titled_window "输入名称与注释" 60 >/dev/null || fail "dropped on the stencil panel, the selection was not offered as an element"
ks_key Return
ks_no_titled_window "输入名称与注释" 10 || fail "the name dialog stayed"
handled "$start" up || fail "the release of the selection's drag was not handled"
answers "the new element"
element() { [ "$(ks_pixels "$(ks_shot element)" differ $cell 00cc99 10)" -gt 500 ]; }
ks_until 10 element || fail "the stencil panel shows no new element"
stays() { [ "$(red stays)" = "$pasted" ]; }
ks_until 10 stays || fail "the dragged figures moved: the red rectangle spans $(red stays), pasted over $pasted"

# The first drawing's tab (the first of the notebook, right of the stencil panel), then the element
# pressed in the panel and dragged into that drawing, in many small moves as a hand makes them.
ks_click 265 139
answers "the first drawing's tab"
start=$(wc -l <"$trace")
moves=()
for i in $(seq 1 30); do moves+=(mousemove $(( 60 + 640 * i / 30 )) $(( 200 + 500 * i / 30 )) sleep 0.03); done
xdotool mousemove --sync 60 200 mousedown 1 sleep 0.2 "${moves[@]}" sleep 0.2 mouseup 1
ks_until 60 handled "$start" list-up || fail "the release of the element's drag was not handled within 60 s"
answers "the dropped element"
ks_shot dropped >/dev/null
ks_key ctrl+s
# The saved drawing: its own figures as they were, then one group of all the element's figures, as
# large as the pasted ones together (the drawing made, moved).
saved() {
  "$list" "$drawing" >"$KS_DIR/saved.txt" 2>/dev/null && [ "$(wc -l <"$KS_DIR/saved.txt")" = $(( count + 1 )) ]
}
ks_until 30 saved || fail "the saved drawing does not hold the drawing's figures and one dropped group ($(wc -l <"$KS_DIR/saved.txt") listed)"
head -n "$count" "$KS_DIR/saved.txt" | cmp -s - "$KS_DIR/original.txt" || fail "the drawing's own figures changed"
read -r kind gx0 gy0 gx1 gy1 < <(tail -n 1 "$KS_DIR/saved.txt")
read -r ox0 oy0 ox1 oy1 < <(awk 'NR == 1 { a = $2; b = $3; c = $4; d = $5 }
  { if ($2 < a) a = $2; if ($3 < b) b = $3; if ($4 > c) c = $4; if ($5 > d) d = $5 } END { print a, b, c, d }' "$KS_DIR/original.txt")
[ "$kind" = 2 ] || fail "the dropped element is a figure of kind $kind, not a group"
[ $(( gx1 - gx0 )) -eq $(( ox1 - ox0 )) ] && [ $(( gy1 - gy0 )) -eq $(( oy1 - oy0 )) ] ||
  fail "the dropped group spans $(( gx1 - gx0 )) x $(( gy1 - gy0 )), the figures made into the element $(( ox1 - ox0 )) x $(( oy1 - oy0 ))"
ks_clean_stderr
