#!/usr/bin/env bash
# The format bar's colours on several figures at once. Blue chosen in the fill drop-down with nothing
# selected fills the figures drawn next; an ellipse and a rectangle, selected together by a rubber
# band, both turn red when red is chosen in the fill drop-down, and both outlines turn red on the line
# colour drop-down; Ctrl+Z gives both outlines back in one step.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

FILL_ARROW=1242 LINE_ARROW=1204 BAR_Y=64   # the arrows of the format bar's fill and line colour buttons

# Picks a colour (RRGGBB as the palette shows it) in the drop-down that the arrow at X opens.
pick() {  # X RRGGBB NAME
  ks_click "$1" "$BAR_Y"
  local popup px py pw ph box i
  popup=$(ks_dialog 5) || fail "the drop-down at $1 did not open"
  read -r px py pw ph < <(ks_geometry "$popup")
  for i in $(seq 120); do
    box=$(ks_pixels "$(ks_shot_all "$3")" bbox "$px" "$py" $(( px + pw - 1 )) $(( py + ph - 1 )) "$2" 8)
    [ "$box" != none ] && break; sleep 0.5
  done
  [ "$box" != none ] || fail "the drop-down at $1 shows no $2"
  read -r x0 y0 x1 y1 <<<"$box"
  ks_click $(( (x0 + x1) / 2 )) $(( (y0 + y1) / 2 ))
  ks_no_window_of "$popup"
}
ks_no_window_of() { local i; for i in $(seq 600); do xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0; sleep 0.1; done; }
# Pixels of a colour inside the ellipse (above its text) and inside the rectangle: "E R".
inside() {  # NAME RRGGBB
  ks_pixels "$(ks_shot "$1")" counts "$2" 40 470 318 530 345 720 320 880 430
}
filled() {  # NAME RRGGBB: both figures filled with the colour
  local e r; read -r e r < <(inside "$1" "$2")
  [ "$e" -ge 1500 ] && [ "$r" -ge 17000 ]
}
# Pixels of a colour on the rectangle's left edge and the ellipse's left end: "R E".
outline() { ks_pixels "$(ks_shot "$1")" counts "$2" 60 697 320 703 430 397 360 405 390; }
outlined() {  # NAME RRGGBB
  local r e; read -r r e < <(outline "$1" "$2")
  [ "$r" -ge 100 ] && [ "$e" -ge 10 ]
}
both() { ks_drag 350 250 950 500; }   # a rubber band round both figures

ks_start
started=$(ks_stderr_lines)
pick "$FILL_ARROW" 0000ff blue-drop-down   # nothing selected: the layer's fill for new figures
ks_ellipse_and_rectangle
ks_until 10 filled drawn 3737ff || fail "the new figures are not filled blue: $(inside drawn 3737ff)"

both
pick "$FILL_ARROW" ff0000 red-drop-down
ks_click_empty
ks_until 10 filled red-fill ff3737 || fail "red in the fill drop-down did not fill both figures: $(inside red-fill ff3737)"

both
pick "$LINE_ARROW" ff0000 line-drop-down
ks_click_empty
ks_until 10 outlined red-lines ff0000 || fail "red in the line colour drop-down did not colour both outlines: $(outline red-lines ff0000)"
ks_key ctrl+z
ks_click_empty                        # (the undo selects the top figure: its frame would hide its edge)
ks_until 10 outlined black-again 000000 || fail "Ctrl+Z did not give both outlines back: $(outline black-again 000000)"
filled still-red ff3737 || fail "Ctrl+Z took the fill back with the outlines"
ks_clean_stderr_after "$started"
