#!/usr/bin/env bash
# Drags that the editor reads late, as a loaded machine makes it read them, still draw the figure
# dragged, at its whole size: the first star drag of a session (the tool's button clicked as soon as the
# window shows), an arc text dragged right after a Bezier curve was finished with a double click, and
# rectangle drags. Each is done ten times with the editor held (ks_busy) while the user clicks and
# drags, so that it reads all of that input at once afterwards; each figure is measured by its pixels.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# Whether the pixels of COLOUR (within TOL) found within REACH pixels of each box span it within MARGIN
# pixels on every side. Sets 'problem' to what differs.
spans() {  # PICTURE COLOUR TOL MARGIN REACH "X0 Y0 X1 Y1"... (the boxes of figures 1, 2, ...)
  local shot=$1 colour=$2 tol=$3 m=$4 r=$5 k box want got v x0 y0 x1 y1; shift 5
  local -a boxes=("$@") args=() found
  for box in "${boxes[@]}"; do read -r x0 y0 x1 y1 <<<"$box"; args+=($((x0 - r)) $((y0 - r)) $((x1 + r)) $((y1 + r))); done
  mapfile -t found < <(ks_pixels "$shot" bboxes "$colour" "$tol" "${args[@]}")
  for k in "${!boxes[@]}"; do
    want=${boxes[$k]} got=${found[$k]:-none}
    [ "$got" != none ] || { problem="figure $((k + 1)): nothing drawn, dragged over $want"; return 1; }
    set -- $got $want
    for v in "$1 $5" "$2 $6" "$3 $7" "$4 $8"; do
      set -- $v
      [ $(( $1 - $2 )) -le "$m" ] && [ $(( $2 - $1 )) -le "$m" ] ||
        { problem="figure $((k + 1)): drawn over $got, dragged over $want"; return 1; }
    done
  done
}
deselect() { ks_click 22 105; ks_click_empty; }   # 选择, then a click on an empty place

# Stars, each the first drag of a session: the editor is started afresh each time. A star dragged over
# 400 300 - 600 450 has its tips at 405 297, 593 297 and on the row 434 (its lowest tips lie above the
# box's bottom).
star() { ks_click 288 105; ks_drag 400 300 600 450; }   # drawing toolbar: 五角星
star_drawn() { spans "$(ks_shot "star-$n")" 000000 80 6 40 "405 297 593 434"; }
for n in $(seq 10); do
  ks_start
  ks_busy star
  deselect
  ks_until 20 star_drawn || fail "star $n: $problem"
  ks_quit_discarding
done

# Bezier curves finished with a double click, each followed at once by an arc text (添加 -> 圆弧文本, the
# fifteenth entry) dragged over 160 x 160 below it; in two rows, as many in a row as the drawing window
# holds left of the panels (five at a width of 1600), and when a drawing is full the next ones in a new
# drawing. The arc text's box shows as a dotted blue frame.
ks_start
ks_view_box
columns=$(( (KS_VX1 - 10 - 185 - 30) / 255 + 1 )); [ "$columns" -gt 5 ] && columns=5
cell() { local k=$(( ($1 - 1) % (2 * columns) )); x=$(( 30 + k % columns * 255 )); y=$(( 190 + k / columns * 400 )); }
bezier_then_arc_text() {
  ks_click 168 105                   # drawing toolbar: 贝塞尔曲线
  ks_click $((x + 15)) $((y + 20)); ks_click $((x + 95)) $((y + 60)); ks_dclick $((x + 175)) $((y + 20))
  ks_key alt+a
  ks_key Down Down Down Down Down Down Down Down Down Down Down Down Down Down Return
  ks_drag $((x + 20)) $((y + 120)) $((x + 180)) $((y + 280))
}
# The arc texts' frames, and the curves (looked for close by: the arc text's letters stand above its
# frame): black strokes from the first click down to the second and up to the double click (the node
# the double click began goes), smoothed into grey at their edges.
arc_texts_drawn() {
  local shot; shot=$(ks_shot "arc-texts-$n")
  spans "$shot" 0000f4 60 4 40 "${frames[@]}" || { problem="arc text: $problem"; return 1; }
  spans "$shot" 000000 140 5 8 "${curves[@]}" || { problem="Bezier curve: $problem"; return 1; }
}
frames=() curves=()
for n in $(seq 10); do
  cell "$n"
  ks_busy bezier_then_arc_text
  frames+=("$((x + 19)) $((y + 117)) $((x + 179)) $((y + 277))")
  curves+=("$((x + 15)) $((y + 20)) $((x + 175)) $((y + 60))")
  if [ $(( n % (2 * columns) )) -eq 0 ] || [ "$n" -eq 10 ]; then
    deselect
    ks_until 30 arc_texts_drawn || fail "$problem"
    frames=() curves=()
    [ "$n" -lt 10 ] && ks_key ctrl+n
  fi
done

# Rectangles in a new drawing, each dragged over 180 x 150 (clear of the ruler on the left): in two
# rows, as many in a row as the drawing window holds (five at a width of 1600), and when the drawing is
# full the next ones in a new drawing.
columns=$(( (KS_VX1 - 10 - 180 - 60) / 240 + 1 )); [ "$columns" -gt 5 ] && columns=5
rectangles_drawn() { spans "$(ks_shot "rectangles-$n")" 000000 80 6 30 "${boxes[@]}"; }
boxes=()
for n in $(seq 10); do
  k=$(( (n - 1) % (2 * columns) ))
  [ "$k" -eq 0 ] && { ks_key ctrl+n; ks_click 47 105; }   # a new drawing; drawing toolbar: 矩形
  x=$(( 60 + k % columns * 240 )); y=$(( 250 + k / columns * 350 ))
  ks_busy ks_drag "$x" "$y" $((x + 180)) $((y + 150))
  boxes+=("$x $y $((x + 180)) $((y + 150))")
  if [ $(( n % (2 * columns) )) -eq 0 ] || [ "$n" -eq 10 ]; then
    deselect
    ks_until 30 rectangles_drawn || fail "rectangle: $problem"
    boxes=()
  fi
done
ks_clean_stderr
