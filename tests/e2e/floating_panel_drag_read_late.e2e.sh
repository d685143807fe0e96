#!/usr/bin/env bash
# A floating panel dragged by its caption stays under the pointer when the editor reads the press late.
# "图元属性" is put on the main toolbar (工具 > 自定义...), the template library is dragged out of the
# panel group (floating), and the button hides "图元属性". The library's caption is pressed while the
# editor is held (as a loaded machine holds it, busy laying out the frame), and the pointer goes 300
# pixels down before the editor reads the press; then it moves up in steps: the caption stays under the
# pointer all the way (the panel does not run ahead of it to the top of the screen, over the menu bar),
# and let go, the panel floats there.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_start
R=$(ks_frame_right)
ks_view_command_to_main_bar 6            # 图元属性
ks_no_titled_window "自定义" 10 || fail "the customise dialog did not close"

# The library's tab dragged out of the group into the drawings.
ks_slow_drag $(( R - 153 )) 959 760 480
library() { read -r lib lx ly lw lh < <(ks_window_titled "模版库" 3); }
library || fail "the template library does not float"
# The button of "图元属性" (checked: the panel is shown) hides it.
read -r bx0 _ bx1 _ < <(ks_pixels "$(ks_shot button)" bbox 620 46 800 80 3584e4 40)
[ "$bx0" != none ] || fail "no checked button of 图元属性 on the main toolbar"
ks_click $(( (bx0 + bx1) / 2 )) 63
ks_shot_all hidden >/dev/null
library

# The caption pressed 60 pixels in, 8 down; the pointer 300 pixels further down before the editor reads it.
gx=60 gy=8
sx=$(( lx + gx )) sy=$(( ly + gy ))
ks_busy xdotool mousemove --sync $sx $sy mousedown 1 sleep 0.1 mousemove --sync $sx $(( sy + 150 )) sleep 0.1 \
  mousemove --sync $(( sx + 5 )) $(( sy + 300 ))
for up in 250 200 150 100 50 0; do
  px=$(( sx + 5 )) py=$(( sy + up ))
  xdotool mousemove --sync $px $py sleep 0.2
  library
  if [ $(( lx - (px - gx) )) -gt 3 ] || [ $(( (px - gx) - lx )) -gt 3 ] || \
     [ $(( ly - (py - gy) )) -gt 3 ] || [ $(( (py - gy) - ly )) -gt 3 ]; then
    ks_shot_all astray >/dev/null
    xdotool mouseup 1
    fail "with the pointer at $px $py the panel is at $lx $ly, not under it at $(( px - gx )) $(( py - gy ))"
  fi
done
ks_shot_all held >/dev/null
xdotool mouseup 1; sleep 0.8
library || fail "the template library does not float after the drag"
[ "$lx" = $(( sx + 5 - gx )) ] && [ "$ly" = $(( sy - gy )) ] || fail "let go, the panel is at $lx $ly, not $(( sx + 5 - gx )) $(( sy - gy ))"
ks_shot_all let-go >/dev/null
ks_clean_stderr
