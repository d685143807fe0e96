#!/usr/bin/env bash
# Text typed for a long while survives a crash: in a drawing of many figures (2,000, or
# TEXT_COPY_FIGURES) the red rectangle is nudged with the arrow key, the text tool is taken (添加 ->
# 文本工具), the red rectangle clicked (its text opens for editing: the rectangle is hidden while the
# editor shows its text) and characters typed one every half second, until an autosave tick during the
# edit has written a copy to the recovery store (longer than one tick's interval). After the typing,
# the ticks write the text typed to its end; the editor is killed with kill -9 while the edit is still
# open. At the next start the recovery panel ("恢复备份数据") offers the drawing; it opens as
# "恢复数据_1" and is saved: the red rectangle is there, nudged, shown, holding the text typed, and
# every other figure is as it was. The autosave ticks during the edit and what they cost the window's
# thread (the editor's own trace, KORVO_TRACE_MOTION) are printed.
source "$(dirname "$0")/session.sh"; e2e_init "$@"
LIST=$(dirname "$E2E_KORVO")/korvo_list_figures
[ -x "$LIST" ] || fail "missing $LIST"

figures=${TEXT_COPY_FIGURES:-2000}
drawing=$KS_DIR/drawing.vec
saved=$KS_DIR/restored.vec
trace=$E2E_OUT/trace.log  # kept with the screenshots
store=$KS_DIR/home/Library/file.korvo
export KORVO_TRACE_MOTION=$trace
ks_open_large_drawing "$drawing" "$figures"
"$LIST" --text "$drawing" >"$KS_DIR/before.txt" || fail "the drawing made does not load"

# The ticks of the autosave timer in the trace ("autosave DURATION WROTE"), and those that wrote, after
# line $1 of it.
ticks_after() { tail -n +$(( $1 + 1 )) "$trace" | grep -c ' autosave '; }
wrote_after() { tail -n +$(( $1 + 1 )) "$trace" | awk '$2 == "autosave" && $4 == "1"' | wc -l; }
store_state() { stat -c '%i %y %s' "$store" 2>/dev/null || echo none; }
red_gone() { [ "$(ks_red_box "$1")" = none ]; }

# The red rectangle selected and nudged three times to the right (three steps of one unit).
ks_click "$cx" "$cy"
ks_key Right Right Right

# The text tool from the 添加 menu (its 13th entry), then a click on the red rectangle: its text opens.
windows=$(ks_windows)
xdotool key alt+a
menu_shown() { [ "$(ks_windows)" -gt "$windows" ]; }
menu_gone() { [ "$(ks_windows)" -le "$windows" ]; }
ks_until 10 menu_shown || fail "alt+a did not open the 添加 menu"
ks_idle
xdotool key --delay 30 Down Down Down Down Down Down Down Down Down Down Down Down Down Return
ks_until 10 menu_gone || fail "the 添加 menu did not close"
ks_idle
ks_click "$cx" "$cy"
ks_until 10 red_gone edit-opened || fail "the click with the text tool did not open the red rectangle's text"

# Characters typed one every half second, for more than one autosave interval, until a tick during the
# edit wrote a copy and the store changed after the typing began.
start_line=$(wc -l < "$trace")
state=$(store_state)
letters=abcdefghijklmnopqrstuvwxyz
typed=
while :; do
  c=${letters:$(( ${#typed} % 26 )):1}
  xdotool type --delay 0 "$c"
  typed+=$c
  sleep 0.5
  if [ "${#typed}" -ge 14 ] && [ "$(wrote_after "$start_line")" -ge 1 ] && [ "$(store_state)" != "$state" ]; then break; fi
  [ "${#typed}" -lt 240 ] || fail "no autosave tick wrote a copy during two minutes of typing ($(ticks_after "$start_line") ticks)"
done
echo "typed ${#typed} characters; $(wrote_after "$start_line") of $(ticks_after "$start_line") ticks wrote meanwhile"
# The edit goes on: the red rectangle stays hidden, the editor shows the text.
red_gone typing || fail "the red rectangle showed again during the edit"

# The ticks after the typing write what was typed last; then the store settles (two ticks without a
# change), and the editor is killed with the edit still open.
ks_settle
typed_line=$(wc -l < "$trace")
two_ticks() { [ "$(ticks_after "$typed_line")" -ge 2 ]; }
ks_until 60 two_ticks || fail "the autosave timer stopped"
settled() {
  local before n
  before=$(store_state); n=$(ticks_after "$typed_line")
  while [ "$(ticks_after "$typed_line")" -lt $(( n + 2 )) ]; do sleep 0.2; done
  [ "$(store_state)" = "$before" ]
}
ks_until 90 settled || fail "the recovery store kept changing"
red_gone killed || fail "the red rectangle showed again during the edit"
tail -n +$(( start_line + 1 )) "$trace" | awk '$2 == "autosave" {print "autosave tick during the edit on the window thread: " $3 " ms (wrote " $4 ")"}'
kill -9 "$KS_PID"; wait "$KS_PID" 2>/dev/null; KS_PID=
[ -s "$store" ] || fail "no recovery store after the autosaves"

# The next start offers the drawing in the recovery panel (its row in red, on the left); opened, it is
# "恢复数据_1", and it is saved.
unset KORVO_TRACE_MOTION
ks_start
row=none
for i in $(seq 120); do row=$(ks_pixels "$(ks_shot offered)" bbox 0 140 700 960 ff0000 40); [ "$row" != none ] && break; sleep 0.5; done
[ "$row" != none ] || fail "the recovery panel offers no copy"
read -r rx0 ry0 rx1 ry1 <<<"$row"
ks_dclick $(( (rx0 + rx1) / 2 )) $(( (ry0 + ry1) / 2 ))
restored() { ks_title "$KS_WIN" | grep -q '^恢复数据_1'; }
ks_until 60 restored || fail "the copy did not open (the title is '$(ks_title "$KS_WIN")')"
ks_idle
ks_shot restored >/dev/null
ks_key ctrl+s
ks_dialog 10 >/dev/null || fail "no save dialog for the restored drawing"
ks_idle
ks_key ctrl+a; ks_type "$saved"; ks_key Return
ks_wait_file "$saved" 60 || fail "the restored drawing was not saved"

# The saved drawing: every figure as it was, but the red rectangle (the last one) three units to the
# right, shown, with the text typed.
"$LIST" --text "$saved" >"$KS_DIR/after.txt" || fail "the saved drawing does not load"
cp "$KS_DIR/before.txt" "$KS_DIR/after.txt" "$E2E_OUT/"
[ "$(wc -l < "$KS_DIR/after.txt")" -eq "$figures" ] || fail "the restored drawing holds $(wc -l < "$KS_DIR/after.txt") figures, not $figures"
cmp -s <(head -n -1 "$KS_DIR/before.txt") <(head -n -1 "$KS_DIR/after.txt") || fail "figures other than the red rectangle changed"
read -r kind x0 y0 x1 y1 shown text < <(tail -n 1 "$KS_DIR/before.txt")
expected="$kind $(( x0 + 3 )) $y0 $(( x1 + 3 )) $y1 1 $typed"
got=$(tail -n 1 "$KS_DIR/after.txt")
[ "$got" = "$expected" ] || fail "the red rectangle restored is '$got', not '$expected' (nudged, shown, with the text typed)"
ks_clean_stderr
ks_quit
