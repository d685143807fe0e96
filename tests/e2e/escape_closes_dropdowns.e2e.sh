#!/usr/bin/env bash
# The drop-downs of the format bar's text, line and fill colour buttons and of the adjust bar's align
# and spacing palettes, each opened by a real click on its arrow, the pointer then moved into the
# drawing (the drop-down holds it) and Escape pressed: the drop-down's window is gone (from the
# editor's windows and from the screen: the place where it was shows what it showed before it
# opened), and its button, lit while the pointer was on it, is not lit, with no further input. (They
# stayed open, their buttons lit, until a click elsewhere.) The undo button's list, which closed on
# Escape already, the same.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The arrows of the buttons (x y) and a box around their bar's buttons, on the stories' screen: the
# format bar at the right of the top row, the adjust bar's palettes in the second row, the undo button
# on the main toolbar.
declare -A ARROW=([text]="1166 64" [line]="1204 64" [fill]="1242 64" [align]="1025 105" [spacing]="1063 105"
                  [undo]="205 64")
declare -A BOX=([text]="1125 44 1258 80" [line]="1125 44 1258 80" [fill]="1125 44 1258 80"
                [align]="990 88 1075 122" [spacing]="990 88 1075 122" [undo]="170 44 230 80")
REST="800 900"                         # the pointer's place in the drawing, away from every drop-down
PANELS=1290                            # the last column left of the panels at the window's right edge
# Pixels of the hover frame (the selection's blue) and of its light fill in a box (the palettes' own
# pictures are of a like blue: a button is lit by what its frame adds to them).
lit() { echo "$(ks_pixels "$1" count $2 3584e4 30) $(ks_pixels "$1" count $2 c2daf6 6)"; }

ks_start
started=$(ks_stderr_lines)
ks_click 47 105                        # drawing toolbar: 矩形
ks_drag 400 300 700 500                # (a step, for the undo list to list)
ks_click 22 105                        # 选择
ks_click 400 400                       # the rectangle's left edge: selected
windows=$(ks_windows)

for b in text line fill align spacing undo; do
  read -r ax ay <<<"${ARROW[$b]}"
  ks_move $REST
  ks_idle
  base=$(ks_shot_all "base-$b")
  read -r unlit fill < <(lit "$base" "${BOX[$b]}")
  [ "$fill" -eq 0 ] || fail "the $b button is lit before it was pointed at ($unlit $fill)"
  # Onto the button and along it to its arrow: it lights.
  ks_move $((ax - 8)) "$ay"
  ks_move "$ax" "$ay"
  read -r frame fill < <(lit "$(ks_shot "pointed-$b")" "${BOX[$b]}")
  [ "$frame" -ge $((unlit + 20)) ] && [ "$fill" -ge 100 ] || fail "the $b button does not light under the pointer ($frame $fill)"
  # The arrow opens the drop-down: a window of the editor under the button.
  ks_click "$ax" "$ay"
  popup=$(ks_dialog 10) || { ks_shot_all "none-$b" >/dev/null; fail "the $b arrow opened no drop-down"; }
  read -r px py pw ph < <(ks_geometry "$popup")
  [ "$(ks_windows)" -gt "$windows" ] || fail "the $b drop-down is not among the editor's windows"
  # Into the drawing, the drop-down still open; the bar did not see the pointer go.
  ks_move $REST
  open=$(ks_shot_all "open-$b")
  read -r changed _ < <(ks_pixels "$open" changes "$base" 40 "$px" "$py" $((px + pw - 1)) $((py + ph - 1)))
  [ "$changed" -ge $((pw * ph / 20)) ] || fail "the $b drop-down does not show on the screen ($changed pixels)"
  # Escape: gone, and the button unlit.
  ks_key Escape
  closed() { [ "$(ks_windows)" -eq "$windows" ]; }
  ks_until 10 closed || { ks_shot_all "escape-$b" >/dev/null; fail "Escape did not close the $b drop-down"; }
  ks_idle
  after=$(ks_shot_all "after-$b")
  # (Up to the panels at the right: the property panel's grid, repainted where a drop-down lay over it,
  # keeps a white column where the drop-down's right edge was, whichever way the drop-down went.)
  x1=$((px + pw - 1)); [ "$x1" -le "$PANELS" ] || x1=$PANELS
  read -r changed box < <(ks_pixels "$after" changes "$base" 40 "$px" "$py" "$x1" $((py + ph - 1)))
  [ "$changed" -le 10 ] || fail "where the $b drop-down was, the screen does not show what it showed before ($changed pixels differ in $box)"
  read -r frame fill < <(lit "$after" "${BOX[$b]}")
  [ "$frame" -eq "$unlit" ] && [ "$fill" -eq 0 ] || fail "the $b button is still lit after Escape with the pointer in the drawing ($frame $fill)"
done

# Nothing was chosen in any of them: the rectangle is still there, white inside, its line black.
ks_click 850 800
shot=$(ks_shot kept)
[ "$(ks_pixels "$shot" pixel 550 400)" = "255 255 255" ] || fail "a colour was taken although every drop-down was closed by Escape"
[ "$(ks_pixels "$shot" count 395 345 405 355 000000 60)" -gt 0 ] || fail "the rectangle is gone or its outline changed"
ks_quit_discarding
ks_clean_stderr_after "$started"
