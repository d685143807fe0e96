#!/usr/bin/env bash
# 水平镜像 and 竖直镜像 turn a figure selected alone over about the middle of its box. A line drawn from
# top left to bottom right with the line tool, selected, turns over on the adjust toolbar's 水平镜像
# (the button is not left drawn pressed), Ctrl+Z and Ctrl+Y take that back and do it again, and
# 排列 -> 竖直镜像 turns it over once more; an open polyline drawn with the polygon tool turns over on
# 水平镜像 too. The saved drawing holds the points where they were turned to.
source "$(dirname "$0")/session.sh"; e2e_init "$@"
LIST=$(dirname "$E2E_KORVO")/korvo_list_figures

MIRROR_H_X=794 BAR_Y=105   # the adjust toolbar's 水平镜像

# Dark pixels (the figure's black outline) in a box of a new screenshot.
ink() { ks_pixels "$(ks_shot "$1")" count "$2" "$3" "$4" "$5" 000000 100; }
# Whether the outline runs through box A (X0 Y0 X1 Y1) and not through box B: the figure shows one way
# round and not the other.
shows() {  # NAME AX0 AY0 AX1 AY1 BX0 BY0 BX1 BY1
  local shot a b; shot=$(ks_shot "$1")
  read -r a b < <(ks_pixels "$shot" counts 000000 100 "$2" "$3" "$4" "$5" "$6" "$7" "$8" "$9")
  [ "$a" -ge 8 ] && [ "$b" -eq 0 ]
}
# The line from (400,300) to (600,450) runs through LINE_TL near its top left end; turned over left to
# right it runs through LINE_TR instead (from (600,300) to (400,450)).
LINE_TL="410 310 430 330" LINE_TR="570 310 590 330"
line_as_drawn() { shows "$1" $LINE_TL $LINE_TR; }
line_turned() { shows "$1" $LINE_TR $LINE_TL; }
away() { ks_move 1000 800; }   # the pointer off the toolbars, onto an empty place of the drawing

ks_start
started=$(ks_stderr_lines)

# --- a line ---------------------------------------------------------------------------------------------
ks_click 191 105                   # drawing toolbar: 线条
ks_drag 400 300 600 450
ks_click 22 105                    # 选择
ks_click_empty
ks_until 10 line_as_drawn drawn || fail "the line was not drawn from top left to bottom right"
ks_click 500 375                   # the line selected

ks_click $MIRROR_H_X $BAR_Y        # 水平镜像
away
ks_until 10 line_turned mirrored || fail "水平镜像 did not turn the selected line over left to right"
# The button shows no highlight once the pointer has left it (drawn pressed or hovered it would be
# light blue).
shot=$(ks_shot button-left)
[ "$(ks_pixels "$shot" count $(( MIRROR_H_X - 12 )) $(( BAR_Y - 12 )) $(( MIRROR_H_X + 12 )) $(( BAR_Y + 12 )) c2daf6 12)" -eq 0 ] \
  || fail "the 水平镜像 button stays drawn pressed after the pointer left it"

# One step, taken back and done again.
ks_key ctrl+z
ks_until 10 line_as_drawn undone || fail "Ctrl+Z did not take the mirror back"
ks_key ctrl+y
ks_until 10 line_turned redone || fail "Ctrl+Y did not turn the line over again"

# 排列 -> 竖直镜像 by keyboard: with one figure in the drawing the menu's enabled entries begin 锁定,
# 解除锁定, 水平镜像, 竖直镜像. Upside down as well, the line runs from top left to bottom right
# again, its ends the other way round.
windows=$(ks_windows)
xdotool key alt+r
menu_shown() { [ "$(ks_windows)" -gt "$windows" ]; }
ks_until 10 menu_shown || fail "alt+r did not open the 排列 menu"
ks_idle
ks_shot_all arrange-menu >/dev/null
xdotool key --delay 60 Down Down Down Return
menu_gone() { [ "$(ks_windows)" -le "$windows" ]; }
ks_until 10 menu_gone || fail "the 排列 menu did not close"
away
ks_until 10 line_as_drawn upside-down || fail "排列 -> 竖直镜像 did not turn the line upside down"

# --- an open polyline -----------------------------------------------------------------------------------
# Drawn through (700,300), (900,330) and (760,460); turned over it runs through (900,300), (700,330)
# and (840,460). POLY_AS runs along its second side as drawn, POLY_TURNED along that side turned over.
POLY_AS="870 340 890 358" POLY_TURNED="710 340 730 358"
ks_click 120 105                   # drawing toolbar: 多边形
ks_click 700 300
ks_click 900 330
ks_dclick 760 460
ks_click 22 105                    # 选择
ks_click_empty
poly_as_drawn() { shows "$1" $POLY_AS $POLY_TURNED; }
poly_turned() { shows "$1" $POLY_TURNED $POLY_AS; }
ks_until 10 poly_as_drawn polyline || fail "the polyline was not drawn"
ks_click 800 315                   # its first side: the polyline selected
ks_click $MIRROR_H_X $BAR_Y
away
ks_until 10 poly_turned polyline-mirrored || fail "水平镜像 did not turn the selected polyline over"
line_as_drawn line-kept || fail "the line changed with the polyline"

# --- the saved points -----------------------------------------------------------------------------------
ks_key ctrl+s
ks_dialog 10 >/dev/null || fail "no save dialog"
ks_idle
ks_key ctrl+a; ks_type "$KS_DIR/mirrored.vec"; ks_key Return
ks_wait_file "$KS_DIR/mirrored.vec" 10 || fail "the drawing was not saved"
cp "$KS_DIR/mirrored.vec" "$E2E_OUT/"
listing=$("$LIST" --points "$KS_DIR/mirrored.vec") || fail "the saved drawing does not load"
echo "$listing" >"$E2E_OUT/figures.txt"
[ "$(echo "$listing" | wc -l)" -eq 2 ] || fail "the saved drawing holds other than two figures: $listing"
near() { [ $(( $1 - $2 )) -le 6 ] && [ $(( $2 - $1 )) -le 6 ]; }
# The line: drawn from its top left to its bottom right, turned over both ways it starts at the bottom
# right and ends at the top left.
read -r kind x0 y0 x1 y1 p q <<<"$(echo "$listing" | sed -n 1p)"
[ "$kind" = 9 ] || fail "the first figure is of kind $kind, not a line"
IFS=, read -r px py <<<"$p"; IFS=, read -r qx qy <<<"$q"
near "$px" "$x1" && near "$py" "$y1" && near "$qx" "$x0" && near "$qy" "$y0" \
  || fail "the saved line runs from $p to $q in its box $x0 $y0 $x1 $y1, not from the bottom right to the top left"
# The polyline: its first point at the top right, its second on the left 30 below the top, its last 60
# in from the right on the bottom.
read -r kind x0 y0 x1 y1 p q r rest <<<"$(echo "$listing" | sed -n 2p)"
[ "$kind" = 9 ] && [ -n "$r" ] && [ -z "${rest:-}" ] || fail "the second figure is not a polyline of three points: $(echo "$listing" | sed -n 2p)"
IFS=, read -r px py <<<"$p"; IFS=, read -r qx qy <<<"$q"; IFS=, read -r rx ry <<<"$r"
near "$px" "$x1" && near "$py" "$y0" && near "$qx" "$x0" && near "$qy" $(( y0 + 30 )) && near "$rx" $(( x1 - 60 )) && near "$ry" "$y1" \
  || fail "the saved polyline runs through $p $q $r in its box $x0 $y0 $x1 $y1, not turned over"
ks_clean_stderr_after "$started"
