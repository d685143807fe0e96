#!/usr/bin/env bash
# The docking panels as one tabbed group, under a real pointer: a first start shows the object
# properties, the stencil libraries and the style schemes as three tabs of one group at the right (the
# help panel, the fourth member, hidden); a tab dragged out of the group floats on its own; dragged by
# its caption onto the group's first tab it is a tab again, the first; a panel left floating is where it
# was after a restart and the group's tabs are as they were. Caps Lock pressed on the keyboard lights
# CAP in the status bar.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The group's tab row at the bottom of the group, and the middle of its first three tabs: the group is
# docked at the frame's right edge, its tabs stand at fixed distances from it (1368, 1447 and 1529 on a
# frame 1600 wide), set once the frame is up.
TAB_Y=959
tabs_from_right() { R=$(ks_frame_right); TAB1=$(( R - 232 )) TAB2=$(( R - 153 )) TAB3=$(( R - 71 )); }
# Dark (text) pixels of the tab row between two x.
tab_text() { ks_pixels "$1" count "$2" 950 "$3" 968 000000 80; }
# How many tabs show: text in the ranges of the first, second, third and a fourth tab.
tab_count() {
  local n=0 range
  for range in "$(( R - 275 )) $(( R - 190 ))" "$(( R - 186 )) $(( R - 114 ))" "$(( R - 110 )) $(( R - 30 ))" \
               "$(( R - 25 )) $(( R - 2 ))"; do
    set -- $range; [ "$(tab_text "$shot" "$1" "$2")" -gt 20 ] && n=$(( n + 1 ))
  done
  echo $n
}
# The floating panel's own picture, to look at: in a picture of the whole screen this window manager
# (openbox) shows the frame of a floating panel black.
window_shot() { xwd -id "$1" -silent | convert xwd:- "$E2E_OUT/$2.png"; }

ks_start
tabs_from_right
shot=$(ks_shot first-start)
[ "$(tab_count)" = 3 ] || fail "a first start shows $(tab_count) tabs in the panel group, not 3"
[ "$(tab_text "$shot" $(( R - 25 )) $(( R - 2 )))" = 0 ] || fail "the hidden help panel has a tab"

# The stencil libraries' tab dragged into the drawing area: a floating panel of its own.
ks_slow_drag $TAB2 $TAB_Y 760 480
library=$(ks_titled_window "模版库" 10) || fail "the dragged tab made no floating panel"
window_shot "$library" tab-dragged-out-panel
shot=$(ks_shot tab-dragged-out)
[ "$(tab_count)" = 2 ] || fail "the group shows $(tab_count) tabs after one was dragged out, not 2"

# Dragged by its caption onto the group's first tab: a tab again, in front of the others.
read -r x y w h < <(ks_geometry "$library")
ks_slow_drag $(( x + 60 )) $(( y + 5 )) $TAB1 $TAB_Y
ks_no_titled_window "模版库" 10 || fail "the panel let go over the group still floats"
shot=$(ks_shot tab-dragged-back)
[ "$(tab_count)" = 3 ] || fail "the group shows $(tab_count) tabs after the panel came back, not 3"

# The style schemes (now the third tab) left floating.
ks_slow_drag $TAB3 $TAB_Y 500 600
schemes=$(ks_titled_window "调整方案" 10) || fail "the style schemes' tab made no floating panel"
read -r sx sy sw sh < <(ks_geometry "$schemes")
left=$(ks_shot layout-left)
window_shot "$schemes" layout-left-panel

# The next start: the panel floats where it was, the group shows the same tabs.
ks_restart
schemes=$(ks_titled_window "调整方案" 10) || fail "the floating panel did not come back after the restart"
read -r rx ry rw rh < <(ks_geometry "$schemes")
for v in "$rx $sx" "$ry $sy" "$rw $sw" "$rh $sh"; do
  set -- $v; [ $(( $1 - $2 )) -le 3 ] && [ $(( $2 - $1 )) -le 3 ] ||
    fail "the floating panel is at $rx $ry ($rw x $rh) after the restart, was at $sx $sy ($sw x $sh)"
done
# In front of the main window, which was shown after it was made.
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
above=$(for id in $stacking; do echo $(( id )); done | sed -n "/^$KS_WIN\$/,\$p" | grep -c "^$schemes\$")
[ "$above" = 1 ] || fail "the floating panel is behind the main window after the restart"
shot=$(ks_shot restarted)
window_shot "$schemes" restarted-panel
[ "$(ks_pixels "$shot" same $(( R - 280 )) 945 $(( R - 2 )) 972 "$left" 0 0 16)" -le 10 ] || fail "the group's tabs differ after the restart"
grep -q 'members=DrawStencilBar,ObjProperty,-HelpView;out=StyleScheme;active=ObjProperty' "$KS_DIR/home/DrawInterface.xml" ||
  fail "the settings file keeps another panel layout: $(grep -o 'members=[^"]*' "$KS_DIR/home/DrawInterface.xml")"

# Caps Lock: CAP lights in the status bar, and goes out again. (Its indicator is the first of three of
# fixed widths at the status bar's right end.)
CAP_BOX="$(( R - 185 )) 982 $(( R - 130 )) 998"
[ "$(ks_pixels "$shot" count $CAP_BOX 000000 80)" = 0 ] || fail "CAP shows before Caps Lock was pressed"
xdotool key Caps_Lock
for i in $(seq 240); do
  shot=$(ks_shot caps-lock-on)
  [ "$(ks_pixels "$shot" count $CAP_BOX 000000 80)" -gt 20 ] && break
  [ "$i" = 240 ] && fail "CAP did not light after Caps Lock"
  sleep 0.25
done
xdotool key Caps_Lock
for i in $(seq 240); do
  shot=$(ks_shot caps-lock-off)
  [ "$(ks_pixels "$shot" count $CAP_BOX 000000 80)" = 0 ] && break
  [ "$i" = 240 ] && fail "CAP did not go out after Caps Lock again"
  sleep 0.25
done
ks_quit
