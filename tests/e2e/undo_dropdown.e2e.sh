#!/usr/bin/env bash
# The undo drop-down under a real pointer, with more steps than its rows: after fifteen rectangles the
# pointer moved slowly down its first three entries selects just those three (the list stays where it
# is), and a click there undoes exactly the last three rectangles; the redo drop-down then lists three
# steps. Escape closes an open drop-down, after which Ctrl+Z undoes again.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

UNDO_ARROW="204 64" REDO_ARROW="244 64"   # the drop-down arrows beside 撤消 and 重复 on the main toolbar
HIGHLIGHT=3584e4                          # the selected entries' ground
# Rectangle i (0 to 14) of a grid of five columns and three rows, 60 pixels wide and high.
rect_x() { echo $(( 300 + ($1 % 5) * 110 )); }
rect_y() { echo $(( 300 + ($1 / 5) * 130 )); }
# Which of the fifteen rectangles a picture shows, as a string of 1 and 0: a rectangle is there when its
# left edge is dark over most of its height.
shown() {
  local i x y boxes=() n s=
  for i in $(seq 0 14); do x=$(rect_x "$i"); y=$(rect_y "$i"); boxes+=($(( x - 3 )) $(( y + 10 )) $(( x + 3 )) $(( y + 50 ))); done
  for n in $(ks_pixels "$1" counts 000000 80 "${boxes[@]}"); do if [ "$n" -ge 30 ]; then s+=1; else s+=0; fi; done
  echo "$s"
}

ks_start
started=$(ks_stderr_lines)
ks_click 47 105                      # drawing toolbar: 矩形
for i in $(seq 0 14); do
  x=$(rect_x "$i"); y=$(rect_y "$i")
  ks_drag "$x" "$y" $(( x + 60 )) $(( y + 60 ))
done
ks_click 22 105                      # 选择 tool
ks_click_empty                       # an empty place: nothing selected
shot=$(ks_shot drawn)
[ "$(shown "$shot")" = 111111111111111 ] || fail "the fifteen rectangles are not all drawn: $(shown "$shot")"

windows=$(ks_windows)
opened() { [ "$(ks_windows)" -gt "$windows" ]; }
closed() { [ "$(ks_windows)" -eq "$windows" ]; }
# The drop-down's window: its inside on the screen.
dropdown_box() {
  local id; for id in $(xdotool search --onlyvisible --pid "$KS_PID" 2>/dev/null); do
    [ "$id" != "$KS_WIN" ] && { ks_geometry "$id"; return 0; }
  done; return 1
}

ks_click $UNDO_ARROW
ks_until 5 opened || fail "the undo drop-down did not open"
read -r dx dy dw dh < <(dropdown_box) || fail "no drop-down window"
lx=$(( dx + dw / 2 ))                # the list's middle column
# One entry's height: the highlight under the pointer at the top of the list.
ks_move "$lx" $(( dy + 6 ))
shot=$(ks_shot_all first_entry)
read -r hx0 hy0 hx1 hy1 < <(ks_pixels "$shot" bbox "$dx" "$dy" $(( dx + dw - 1 )) $(( dy + dh - 1 )) $HIGHLIGHT 30)
[ "$hx0" != none ] || fail "no selected entry shows with the pointer on the first one (the list moved away?)"
row=$(( hy1 - hy0 + 1 ))
[ "$row" -ge 12 ] && [ "$row" -le 40 ] || fail "an entry is $row pixels high"
# Slowly down over the first three entries, to the middle of the third.
for y in $(seq $(( dy + 6 )) 2 $(( hy0 + 2 * row + row / 2 ))); do xdotool mousemove --sync "$lx" "$y"; sleep 0.03; done
ks_idle
shot=$(ks_shot_all three_entries)
read -r hx0 hy0b hx1 hy1 < <(ks_pixels "$shot" bbox "$dx" "$dy" $(( dx + dw - 1 )) $(( dy + dh - 1 )) $HIGHLIGHT 30)
[ "$hy0b" = "$hy0" ] || fail "the list moved under the pointer: the highlight starts at $hy0b, the first entry was at $hy0"
n=$(( (hy1 - hy0 + 1 + row / 2) / row ))
[ "$n" -eq 3 ] || fail "the pointer on the third entry highlights $n entries"
xdotool click 1; ks_idle
ks_until 5 closed || fail "the drop-down stayed open after the click"
ks_click_empty                       # nothing selected: no handles over the outlines
undone() { local s; s=$(ks_shot undone); [ "$(shown "$s")" = 111111111111000 ]; }
ks_until 5 undone || fail "the click undid other than the last three rectangles: $(shown "$E2E_OUT/undone.png")"

# The redo drop-down lists the three steps: its text runs over three entries.
ks_click $REDO_ARROW
ks_until 5 opened || fail "the redo drop-down did not open"
read -r dx dy dw dh < <(dropdown_box) || fail "no drop-down window"
ks_move $(( dx + dw / 2 )) $(( dy + dh - 10 ))   # the label at the bottom, away from the entries
shot=$(ks_shot_all redo_list)
read -r tx0 ty0 tx1 ty1 < <(ks_pixels "$shot" bbox $(( dx + 4 )) $(( dy + 4 )) $(( dx + dw - 20 )) $(( dy + dh - 30 )) 000000 90)
[ "$tx0" != none ] || fail "the redo drop-down lists nothing"
lines=$(( (ty1 - ty0 + row) / row ))
[ "$lines" -eq 3 ] || fail "the redo drop-down lists $lines entries (text from $ty0 to $ty1, entries of $row pixels)"

# Escape closes it; the keyboard then reaches the drawing again.
ks_key Escape
ks_until 5 closed || { ks_shot_all escape >/dev/null; fail "Escape did not close the drop-down"; }
ks_key ctrl+z
ks_click_empty
again() { local s; s=$(ks_shot ctrl_z); [ "$(shown "$s")" = 111111111110000 ]; }
ks_until 5 again || fail "Ctrl+Z after Escape did not undo the next rectangle: $(shown "$E2E_OUT/ctrl_z.png")"
ks_clean_stderr_after "$started"
