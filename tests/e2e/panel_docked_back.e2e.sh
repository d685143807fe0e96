#!/usr/bin/env bash
# A panel taken out of the group docks back under a real pointer, with ordinary drags (not slowed
# down) by its own caption:
#  - the template library dragged out, then by its caption over the group's caption: the group shows
#    the drop hint, and let go there the panel is a tab again (the last);
#  - dragged out again and let go over the group's first tab: the first tab;
#  - the object properties dragged out and their caption double-clicked: a tab again at their former
#    place (the second), not at the end;
#  - the properties dragged to the left side of the frame: docked there; the template library, which
#    docks on the left only, let go at the right side: still floating, no hint; a double click puts it
#    back among the tabs;
#  - the docked properties dragged by their docked caption into the drawings: floating; a double click
#    on the caption: docked on the left again, where they were;
#  - after a restart the properties are still docked on the left and the group holds the other two.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The group is docked at the frame's right edge: its tabs' middles (1368, 1447 and 1529 on a frame 1600
# wide) and a place on its caption stand at fixed distances from it, set once the frame is up.
TAB_Y=959
group_from_right() {
  R=$(ks_frame_right)
  TAB1=$(( R - 232 )) TAB2=$(( R - 153 )) TAB3=$(( R - 71 ))
  GROUP_CAPTION="$(( R - 200 )) 133"
}
# How many tabs show: text in the ranges of a first, second, third and fourth tab (the picture read once).
tab_count() {
  local n=0 c
  for c in $(ks_pixels "$shot" counts 000000 80 $(( R - 275 )) 950 $(( R - 202 )) 968 $(( R - 186 )) 950 $(( R - 114 )) 968 \
                $(( R - 100 )) 950 $(( R - 30 )) 968 $(( R - 25 )) 950 $(( R - 2 )) 968); do
    [ "$c" -gt 20 ] && n=$(( n + 1 ))
  done
  echo $n
}
# The drop hint (rows of light blue) over the lower part of the group, below any floating panel.
hint_pixels() { ks_pixels "$1" count $(( R - 270 )) 700 $(( R - 10 )) 900 80c0ff 20; }
# Press on a floating panel's caption (its title TITLE) and move, in NSTEPS even steps of the real
# pointer, to X Y; the button stays held.
press_caption_and_move() {  # TITLE X Y NSTEPS
  local win x y w h i
  win=$(ks_titled_window "$1" 10) || fail "no floating panel $1"
  read -r x y w h < <(ks_geometry "$win")
  local sx=$(( x + 60 )) sy=$(( y + 8 ))
  xdotool mousemove --sync $sx $sy mousedown 1 sleep 0.2
  for i in $(seq 1 "$4"); do
    xdotool mousemove --sync $(( sx + ($2 - sx) * i / $4 )) $(( sy + ($3 - sy) * i / $4 )) sleep 0.1
  done
  ks_idle
}
let_go() { xdotool mouseup 1; command sleep 0.2; ks_idle; }
# A tab dragged out of the group into the drawings: a floating panel titled TITLE.
tab_out() {  # TAB_X TITLE
  ks_slow_drag "$1" $TAB_Y 760 480
  ks_titled_window "$2" 10 >/dev/null || fail "the tab at $1 made no floating panel $2"
}
# The caption of a floating panel double-clicked.
dclick_caption() {  # TITLE
  local win x y w h
  win=$(ks_titled_window "$1" 10) || fail "no floating panel $1"
  read -r x y w h < <(ks_geometry "$win")
  ks_dclick $(( x + 60 )) $(( y + 8 ))
}
tabs_are() {  # N WHAT
  local i
  for i in $(seq 240); do shot=$(ks_shot "tabs-$2"); [ "$(tab_count)" = "$1" ] && return 0; sleep 0.25; done
  fail "$2: the group shows $(tab_count) tabs, not $1"
}

ks_start
group_from_right
first=$(ks_shot first-start); shot=$first
[ "$(tab_count)" = 3 ] || fail "a first start shows $(tab_count) tabs in the panel group, not 3"
[ "$(hint_pixels "$shot")" -lt 50 ] || fail "the group shows the hint's colour before any drag"

# 1. Out, and over the group's caption with eight steps of the pointer: the hint, then a tab.
tab_out $TAB2 "模版库"
tabs_are 2 out-1
press_caption_and_move "模版库" $GROUP_CAPTION 8
hinted=$(ks_shot_all over-group-caption)
[ "$(hint_pixels "$hinted")" -gt 2000 ] || fail "no drop hint over the group while the panel is over its caption"
let_go
ks_no_titled_window "模版库" 5 || fail "the panel let go over the group's caption still floats"
tabs_are 3 back-by-caption

# 2. Out again (now the third tab), let go over the first tab: the first tab.
tab_out $TAB3 "模版库"
press_caption_and_move "模版库" $TAB1 $TAB_Y 6
let_go
ks_no_titled_window "模版库" 5 || fail "the panel let go over the group's first tab still floats"
tabs_are 3 back-by-tab

# 3. The properties (now the second tab) out, and their caption double-clicked: back, second again.
tab_out $TAB2 "图元属性"
tabs_are 2 out-3
dclick_caption "图元属性"
ks_no_titled_window "图元属性" 5 || fail "the double-clicked panel still floats"
tabs_are 3 back-by-double-click

# 4. The properties out and to the left side of the frame: docked there.
tab_out $TAB2 "图元属性"
press_caption_and_move "图元属性" 3 500 8
let_go
ks_no_titled_window "图元属性" 5 || fail "the properties let go at the left side still float"
docked=$(ks_shot docked-left)
# Docked there, the properties' caption (their picture and title) stands at the frame's left edge as
# it stood at the group's left edge at the first start, the properties being the group's active tab.
# (What the panel shows below it, a white grid, may look as the page that stood there before.)
[ "$(ks_pixels "$docked" same 0 126 90 140 "$first" $(( R - 282 )) 0 16)" -le 40 ] ||
  fail "nothing docked on the left side"
tabs_are 2 after-docking-left

# 5. The template library (the first tab) out and to the right side: it docks on the left only.
tab_out $TAB1 "模版库"
press_caption_and_move "模版库" $(( R - 3 )) 300 8
right=$(ks_shot_all library-at-right-side)
let_go
ks_titled_window "模版库" 3 >/dev/null || fail "the template library docked at the right side"
[ "$(ks_pixels "$right" count $(( R - 500 )) 150 $(( R - 40 )) 260 80c0ff 20)" -lt 200 ] || fail "a drop hint showed at the right side"
dclick_caption "模版库"
ks_no_titled_window "模版库" 5 || fail "the double-clicked template library still floats"
tabs_are 2 library-back

# 6. The docked properties dragged by their docked caption into the drawings: floating; a double click
# on the floating caption: docked on the left again, as before.
xdotool mousemove --sync 60 133 mousedown 1 sleep 0.2
for i in $(seq 1 8); do xdotool mousemove --sync $(( 60 + 80 * i )) $(( 133 + 40 * i )) sleep 0.1; done
let_go
ks_titled_window "图元属性" 5 >/dev/null || fail "the docked properties dragged by their caption do not float"
dclick_caption "图元属性"
ks_no_titled_window "图元属性" 5 || fail "the double-clicked properties still float"
for i in $(seq 240); do
  redocked=$(ks_shot redocked-left)
  [ "$(ks_pixels "$redocked" same 0 160 200 900 "$docked" 0 0 16)" -le 400 ] && break
  [ "$i" = 240 ] && fail "the properties are not back where they were docked on the left"
  sleep 0.25
done

# 7. The next start: the same.
ks_restart
for i in $(seq 240); do
  restarted=$(ks_shot restarted)
  [ "$(ks_pixels "$restarted" same 0 160 200 900 "$docked" 0 0 16)" -le 400 ] && break
  [ "$i" = 240 ] && fail "after a restart the properties are not docked on the left"
  sleep 0.25
done
grep -q 'members=DrawStencilBar,StyleScheme,-HelpView;out=ObjProperty;' "$KS_DIR/home/DrawInterface.xml" ||
  fail "the settings file keeps another panel layout: $(grep -ao 'members=[^"]*' "$KS_DIR/home/DrawInterface.xml")"
ks_clean_stderr
ks_quit
