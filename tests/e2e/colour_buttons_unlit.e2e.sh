#!/usr/bin/env bash
# The format bar's text, line and fill colour buttons, each used through its arrow with a rectangle
# selected: the arrow opens the colours, one is picked, and the pointer goes into the drawing. The
# button, lit (light blue, framed) while the pointer was on it, is no longer lit once the pointer is
# in the drawing and the editor idle; the rectangle took the colours picked for its outline and fill.
# The same for the undo button and its list of steps.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The three colour buttons on the format bar (at the right of the top row on the stories' screen):
# their arrows, and the box around the three.
TEXT=1166 LINE=1204 FILL=1242 BY=64
BOX="1125 44 1258 80"
# Pixels of the hover frame (the selection's blue) and of its light fill over the three buttons.
lit() { echo "$(ks_pixels "$1" count $BOX 3584e4 30) $(ks_pixels "$1" count $BOX c2daf6 6)"; }

ks_start
started=$(ks_stderr_lines)
ks_click 47 105                        # drawing toolbar: 矩形
ks_drag 400 300 700 500
ks_click 22 105                        # 选择
ks_click 400 400                       # the rectangle's left edge: selected
ks_move 800 700
read -r frame fill < <(lit "$(ks_shot start)")
[ "$frame" -eq 0 ] && [ "$fill" -eq 0 ] || fail "a colour button is lit before any was pointed at ($frame $fill)"

n=0
for button in TEXT LINE FILL; do
  n=$((n + 1))
  x=${!button}
  # Onto the button and along it: it lights.
  ks_move $((x - 6)) "$BY"
  ks_move "$x" "$BY"
  read -r frame fill < <(lit "$(ks_shot "pointed-$button")")
  [ "$frame" -ge 20 ] && [ "$fill" -ge 100 ] || fail "the $button colour button does not light under the pointer ($frame $fill)"
  # Its arrow opens the colours: a window under the button.
  ks_click "$x" "$BY"
  popup=$(ks_dialog 10) || { ks_shot_all "no-colours-$button" >/dev/null; fail "the $button colour arrow opened no colours"; }
  read -r px py pw ph < <(ks_geometry "$popup")
  ks_shot_all "colours-$button" >/dev/null
  # The third row of the palette: red, then its neighbours.
  ks_click $((px + 10 + 20 * (n - 1))) $((py + 72))
  ks_wait_gone "$popup" 10 || fail "the colours of the $button button did not close when one was picked"
  ks_move 800 700
  ks_idle
  shot=$(ks_shot "after-$button")
  read -r frame fill < <(lit "$shot")
  [ "$frame" -eq 0 ] && [ "$fill" -eq 0 ] || fail "the $button colour button is still lit with the pointer in the drawing ($frame $fill)"
done

# The picks were taken: the outline and the inside of the rectangle in colours, not black and white.
ks_click 850 800                       # nothing selected: the handles out of the way
shot=$(ks_shot colours-taken)
inside=$(ks_pixels "$shot" pixel 500 350)
[ "$inside" != "255 255 255" ] || fail "the fill colour picked did not fill the rectangle"
edge=$(ks_pixels "$shot" count 395 345 405 355 000000 60)
white=$(ks_pixels "$shot" count 395 345 405 355 ffffff 60)
[ "$edge" -eq 0 ] && [ "$white" -le 100 ] || fail "the line colour picked did not colour the outline ($edge black pixels)"

# The undo button's list, by its arrow on the main toolbar: its first step (the fill) picked, the
# pointer into the drawing: the undo button is not lit either, and the fill is taken back.
UNDO=205 UBOX="170 44 230 80"
ks_move $((UNDO - 6)) "$BY"
ks_move "$UNDO" "$BY"
s=$(ks_shot pointed-undo)
[ "$(ks_pixels "$s" count $UBOX 3584e4 30)" -ge 20 ] || fail "the undo button does not light under the pointer"
ks_click "$UNDO" "$BY"
popup=$(ks_dialog 10) || { ks_shot_all no-undo-list >/dev/null; fail "the undo arrow opened no list"; }
read -r px py pw ph < <(ks_geometry "$popup")
ks_click $((px + 30)) $((py + 10))
ks_wait_gone "$popup" 10 || fail "the undo list did not close when a step was picked"
ks_move 800 700
ks_idle
s=$(ks_shot after-undo)
[ "$(ks_pixels "$s" count $UBOX 3584e4 30)" -eq 0 ] && [ "$(ks_pixels "$s" count $UBOX c2daf6 6)" -eq 0 ] ||
  fail "the undo button is still lit with the pointer in the drawing"
[ "$(ks_pixels "$s" pixel 500 350)" = "255 255 255" ] || fail "the step picked in the undo list did not take back the fill"
ks_quit_discarding
ks_clean_stderr_after "$started"
