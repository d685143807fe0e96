#!/usr/bin/env bash
# The keys reach their commands wherever the user has been before pressing them:
#  - a drawing named on the command line (a red rectangle among a few small ones): once its window
#    shows, Ctrl+A and Right move the red rectangle, with no click in the drawing first;
#  - 图元属性 dragged out of the panel group and a click on its caption, on a row name and in its grid:
#    Ctrl+N makes a drawing each time; Ctrl+W closes it again (the key the tab's menu shows beside
#    "关闭", which the picture of that menu keeps);
#  - its caption double-clicked: the panel docks back and Right moves the red rectangle again, the
#    keys being the drawing's once more;
#  - the pointer rests on a button of the adjust toolbar until its tip shows, then right-clicks the gap
#    before that bar: the menu of the bars opens with no tip standing over it;
#  - the template library floating and a click in its tree: the first Ctrl+Q asks whether to save the
#    moved drawing.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

drawing=$KS_DIR/home/keys.vec
drawing_titled() { ks_title "$KS_WIN" | grep -q "^$1"; }
red_left() { read -r rx _ < <(ks_red_box "$1"); echo "$rx"; }
# The red rectangle's left edge moved right of X (on a screenshot named NAME).
red_right_of() { local x; x=$(red_left "$2"); [ "$x" != none ] && [ "$x" -gt "$1" ]; }

# --- a drawing from the command line ------------------------------------------------------------------
ks_open_large_drawing "$drawing" 5
start_x=$x0
ks_key ctrl+a
ks_key Right Right Right
ks_until 5 red_right_of "$start_x" moved-at-start ||
  fail "Right after Ctrl+A did not move the red rectangle of the drawing opened at the start (it stays at $(red_left still-at-start))"
after_start=$(red_left moved-at-start)

# --- the floating object properties -------------------------------------------------------------------
R=$(ks_frame_right)
ks_slow_drag $(( R - 232 )) 959 760 480
read -r prop px py _ _ < <(ks_window_titled "图元属性" 10) || fail "the object properties do not float"
n=1
for place in "caption 60 8" "row-name 50 95" "grid 150 300"; do
  read -r what dx dy <<<"$place"
  ks_click $(( px + dx )) $(( py + dy ))
  ks_shot_all "properties-$what" >/dev/null
  xdotool key --clearmodifiers ctrl+n
  ks_until 5 drawing_titled "未命名$n" || fail "Ctrl+N after a click on the floating properties' $what made no drawing (the title is '$(ks_title "$KS_WIN")')"
  ks_click $(( px + dx )) $(( py + dy ))
  xdotool key --clearmodifiers ctrl+w
  ks_until 5 drawing_titled "keys" || fail "Ctrl+W after a click on the floating properties' $what did not close the new drawing (the title is '$(ks_title "$KS_WIN")')"
  n=$(( n + 1 ))
done

# Docked back by a double click on its caption: the arrows are the drawing's again.
ks_dclick $(( px + 60 )) $(( py + 8 ))
ks_no_titled_window "图元属性" 10 || fail "the object properties did not dock back"
ks_key Right Right Right
ks_until 5 red_right_of "$after_start" moved-after-docking ||
  fail "Right after the properties docked back did not move the red rectangle"

# The tab's menu shows the key that closes the drawing.
ks_rclick 40 138
ks_shot_all tab-menu >/dev/null
ks_key Escape

# --- a tip and the menu of the bars -------------------------------------------------------------------
# The first button of the adjust toolbar (after the drawing toolbar's end), its tip shown below it; the
# pointer then on the bar's gripper just before it, right-clicked at once.
ks_move 645 105
tip=none
for i in $(seq 20); do
  tip=$(ks_pixels "$(ks_shot_all tip-shown)" bbox 600 115 800 180 000000 30)
  [ "$tip" != none ] && break; sleep 0.3
done
[ "$tip" != none ] || fail "no tip showed below the adjust toolbar's first button"
xdotool mousemove 625 105 click 3
menu=$(ks_dialog 5) || fail "the right click on the bar's gap opened no menu"
sleep 1
over=$(ks_shot_all menu-open)
dark=$(ks_pixels "$over" count $tip 000000 30)
[ "$dark" -lt 300 ] || fail "a tip stands over the menu of the bars ($dark dark pixels where it showed)"
ks_key Escape

# --- the floating template library --------------------------------------------------------------------
ks_slow_drag $(( R - 153 )) 959 760 480
read -r lib lx ly _ _ < <(ks_window_titled "模版库" 10) || fail "the template library does not float"
ks_click $(( lx + 60 )) $(( ly + 70 ))
xdotool key --clearmodifiers ctrl+q
asked=$(ks_dialog 5) || fail "Ctrl+Q in the floating template library asked nothing"
sleep 0.5
ks_shot_window "$asked" asked >/dev/null
ks_key alt+n
ks_wait_end
ks_clean_stderr
