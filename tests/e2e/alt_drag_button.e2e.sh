#!/usr/bin/env bash
# Quick customisation of the toolbars with the real pointer: the ellipse button dragged with Alt held
# from the drawing toolbar onto the align and snap toolbar, between its align-left and align-right buttons,
# leaves the one bar and stands in the other at the place it was let go; after the editor is closed and
# started anew both bars are as they were left, as the settings file keeps them. Dragged with Alt off
# the bars into the drawing, it goes.
#
# The window manager's own Alt+drag (openbox moves windows by it) is left out of its settings, as on a
# desktop whose window manager leaves that gesture to the programs.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

mkdir -p "$KS_DIR/xdg/openbox"
python3 - /etc/xdg/openbox/rc.xml "$KS_DIR/xdg/openbox/rc.xml" <<'EOF'
import re, sys
text = open(sys.argv[1]).read()
text = re.sub(r'\s*<mousebind button="A-Left" action="[A-Za-z]+">.*?</mousebind>', '', text, flags=re.S)
open(sys.argv[2], 'w').write(text)
EOF

# The drawing toolbar's buttons, 24 pixels apart: 选择, 矩形, 椭圆 (x 61 to 82), 圆角矩形, ...; the align
# and snap bar's align-left button, then its align-right button at x 1128 to 1149. (The bars' row is laid
# out from the left: on a window narrower than 1600 pixels the buttons at its right end, the grid's
# among them, are behind the row's last chevron, but these stay in view.)
ellipse_x=61; bar_y=94; right_x=1128
alt_drag() {
  local x
  xdotool mousemove --sync "$1" "$2" keydown alt sleep 0.2 mousedown 1 sleep 0.2
  for x in $(seq 1 10); do
    xdotool mousemove --sync $(( $1 + ($3 - $1) * x / 10 )) $(( $2 + ($4 - $2) * x / 10 )) sleep 0.05
  done
  xdotool sleep 0.2 mouseup 1 sleep 0.2 keyup alt
  ks_idle
}
# Pixels of the box at x (22 x 22 on the bars' row) that differ from those at x0 in the picture OTHER.
slot_diff() { ks_pixels "$1" same "$2" $bar_y $(( $2 + 21 )) $(( bar_y + 21 )) "$3" $(( $4 - $2 )) 0; }

ks_start
# Waited for until the bars are drawn: the ellipse's slot differs from the round rectangle's beside it.
for i in $(seq 120); do before=$(ks_shot before); [ "$(slot_diff "$before" $ellipse_x "$before" $((ellipse_x + 24)))" -gt 20 ] && break; sleep 0.5; done
[ "$(slot_diff "$before" $ellipse_x "$before" $((ellipse_x + 24)))" -gt 20 ] || fail "the ellipse and round-rectangle buttons look alike"
[ "$(slot_diff "$before" $right_x "$before" $ellipse_x)" -gt 20 ] || fail "the align-right button looks like the ellipse"
[ "$(slot_diff "$before" $right_x "$before" $((right_x - 24)))" -gt 20 ] || fail "the align-right button looks like align-left"

# Alt+drag of the ellipse, let go just left of the middle of the align-right button.
alt_drag $((ellipse_x + 11)) 105 $((right_x + 4)) 105
moved() {
  [ "$(slot_diff "$1" $ellipse_x "$before" $((ellipse_x + 24)))" -le 4 ] &&  # the round rectangle in its place
  [ "$(slot_diff "$1" $((right_x - 24)) "$before" $((right_x - 24)))" -le 4 ] &&  # align-left where it was
  [ "$(slot_diff "$1" $right_x "$before" $ellipse_x)" -le 4 ] &&              # the ellipse before align-right
  [ "$(slot_diff "$1" $((right_x + 24)) "$before" $right_x)" -le 4 ]          # which moved one place on
}
for i in $(seq 120); do after=$(ks_shot moved); moved "$after" && break; sleep 0.5; done
moved "$after" || fail "the ellipse button did not move from the drawing toolbar to the align and snap toolbar"

ks_restart
# (From x = 2: the window's edge shows whether it has the focus.)
for i in $(seq 120); do
  restarted=$(ks_shot restarted)
  moved "$restarted" && [ "$(ks_pixels "$restarted" same 2 88 1400 124 "$after" 0 0)" -le 4 ] && break
  ks_idle
done
moved "$restarted" || fail "after the restart the ellipse button is not where it was moved"
[ "$(ks_pixels "$restarted" same 2 88 1400 124 "$after" 0 0)" -le 4 ] || fail "after the restart the toolbars look otherwise"
settings() { iconv -f GBK -t UTF-8 "$KS_DIR/home/DrawInterface.xml" | sed -n "/<$1>/,/<\/$1>/p" | grep '<Items>'; }
# The ellipse is command 10056, align-left 10238, align-right 10239.
[[ "$(settings DrawingBar)" != *10056* ]] || fail "the settings file keeps the drawing toolbar as: $(settings DrawingBar)"
[[ "$(settings AlignSnapBar)" == *"10238 10056 10239 "* ]] ||
  fail "the settings file keeps the align and snap toolbar as: $(settings AlignSnapBar)"

# Alt+drag of the ellipse off the bars, into the drawing: it goes, align-right comes back to its place.
alt_drag $((right_x + 11)) 105 700 500
gone() { [ "$(slot_diff "$1" $right_x "$before" $right_x)" -le 4 ]; }
for i in $(seq 120); do removed=$(ks_shot removed); gone "$removed" && break; sleep 0.5; done
gone "$removed" || fail "the ellipse button let go off the bars is still on the align and snap toolbar"
ks_clean_stderr
ks_quit
[[ "$(settings AlignSnapBar)$(settings DrawingBar)" != *10056* ]] ||
  fail "after the ellipse was dragged off, the settings file still holds it: $(settings AlignSnapBar)"
