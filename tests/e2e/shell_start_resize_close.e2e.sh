#!/usr/bin/env bash
# The shell as a new user meets it: a clean start, a new drawing, the frame made smaller and larger by
# the window manager, a modified drawing closed through the "save changes?" question (asked in
# Chinese) and the editor closed. The editor writes no toolkit warning on the way, and after each
# resize the status bar's texts stand in the status bar at the frame's bottom and nowhere else.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

TEXT=2e3436  # the theme's text colour, in which the status bar writes

# Dark text pixels of the status bar's message ("就绪", right of its first letters' stroke) and of its
# indicators (lit ones only: "NUM" here, Num Lock being on) for a frame whose inside is X Y W H.
status_texts() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5
  echo "$(ks_pixels "$shot" count $((x + 21)) $((y + h - 20)) $((x + 39)) $((y + h - 4)) $TEXT 60)" \
       "$(ks_pixels "$shot" count $((x + w - 190)) $((y + h - 20)) $((x + w - 25)) $((y + h - 4)) $TEXT 60)"
}

# After a resize: waits until the status bar's texts show at the frame's new bottom (a shot NAME of the
# screen), then sets SHOT and the frame's inside GX GY GW GH.
shot_after_resize() {
  local i message indicators
  for i in $(seq 240); do
    read -r GX GY GW GH < <(ks_geometry "$KS_WIN")
    SHOT=$(ks_shot "$1")
    read -r message indicators < <(status_texts "$SHOT" $GX $GY $GW $GH)
    [ "$message" -gt 10 ] && [ "$indicators" -gt 15 ] && return 0; sleep 0.25
  done
  fail "the $1 frame's status bar shows $message / $indicators text pixels at its bottom"
}

ks_start
xdotool key Num_Lock  # so that the indicators show a text
ks_key ctrl+n
# The second drawing's tab ("未命名2") beside the first one.
for i in $(seq 300); do
  shot=$(ks_shot new-drawing)
  [ "$(ks_pixels "$shot" count 95 130 128 148 000000 90)" -gt 20 ] && break; sleep 0.2
done
[ "$(ks_pixels "$shot" count 95 130 128 148 000000 90)" -gt 20 ] || fail "no tab for the new drawing"

# Restore the maximised frame with a double click on its title bar, then let the window manager make
# it 1000 x 700.
# (The room of a maximised window: the window manager's work area.)
read -r ax ay aw ah < <(ks_workarea)
read -r x y w h < <(ks_geometry "$KS_WIN")
ks_dclick 800 $((y - 10))
ks_wait_size "$KS_WIN" "[ \$w -lt $aw ]" || fail "the frame was not restored from maximised"
xdotool windowmove "$KS_WIN" 0 0 windowsize "$KS_WIN" 1000 700
ks_wait_size "$KS_WIN" '[ $w -eq 1000 ] && [ $h -eq 700 ]' || fail "the window manager did not resize the frame"
shot_after_resize small
read -r sx sy sw sh <<<"$GX $GY $GW $GH"

# Larger again: the user drags the frame's bottom right corner near the work area's.
ks_move $((sx + sw - 1)) $((sy + sh - 1))
xdotool mousedown 1 sleep 0.2 mousemove --sync $((ax + aw - 300)) $((ay + ah - 150)) sleep 0.2 \
  mousemove --sync $((ax + aw - 20)) $((ay + ah - 20)) sleep 0.3 mouseup 1
ks_wait_size "$KS_WIN" "[ \$w -gt $((aw - 200)) ] && [ \$h -gt $((ah - 100)) ]" ||
  fail "dragging the corner did not resize the frame"
shot_after_resize large
ly=$GY
# Where the status bar stood before, the drawing shows now: no text of it is left there.
read -r message indicators < <(status_texts "$SHOT" $sx $sy $sw $sh)
[ "$message" -eq 0 ] && [ "$indicators" -eq 0 ] || fail "the status bar's texts are left where it stood: $message / $indicators"

# A rectangle makes the drawing modified; closing it (窗口 → 关闭) asks whether to save it.
ks_click 47 $((ly + 86))                # drawing toolbar: 矩形
ks_drag 300 350 500 480
ks_key alt+w c
dialog=$(ks_dialog 10) || fail "closing the modified drawing asked nothing"
ks_idle
prompt=$(ks_shot_window "$dialog" save-changes-prompt)
# The question and its buttons are written: dark text on the dialog's light face.
[ "$(ks_pixels "$prompt" count 0 0 2000 2000 $TEXT 60)" -gt 200 ] || fail "the save prompt shows no text"
ks_key alt+n                         # "否(N)": close without saving
gone=0
for i in $(seq 600); do xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable || { gone=1; break; }; sleep 0.1; done
[ $gone = 1 ] || fail "the save prompt did not go"
for i in $(seq 300); do
  shot=$(ks_shot after-close)
  [ "$(ks_pixels "$shot" count 95 130 128 148 000000 90)" -lt 5 ] && break; sleep 0.2
done
[ "$(ks_pixels "$shot" count 95 130 128 148 000000 90)" -lt 5 ] || fail "the closed drawing's tab is still there"

ks_quit
ks_clean_stderr   # Gdk's complaints about windows already gone among them
