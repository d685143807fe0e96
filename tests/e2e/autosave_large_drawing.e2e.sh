#!/usr/bin/env bash
# A drawing of 100,000 figures, edited while its autosaves run: a figure dragged with the real pointer
# for fourteen seconds (two autosave ticks of the modified drawing, one of which writes the change made
# just before the drag) follows it with no more than 200 ms of the window thread's work between two
# handled motions, by the editor's own trace of its mouse handling (KORVO_TRACE_MOTION, which tells
# the thread's processor time: a machine busy with other work lengthens the pauses the user sees, but
# not the work; a drag with more work is tried again, twice at most); it ends where the pointer let it
# go. A tick writes a copy only when the drawing changed
# since the last one: once the moved drawing's copy is in the recovery store, the ticks write nothing
# and the store stays as it is. Killed with kill -9 then, the editor offers the drawing at its next
# start in the recovery panel ("恢复备份数据"), and the copy opens with the moved figure.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

drawing=$KS_DIR/large.vec
trace=$E2E_OUT/trace.log  # kept with the screenshots
store=$KS_DIR/home/Library/file.korvo
export KORVO_TRACE_MOTION=$trace
ks_open_large_drawing "$drawing" 100000

# A first small move makes the drawing modified: the next tick writes its copy.
ks_drag "$cx" "$cy" $(( cx + 20 )) $(( cy + 10 ))
opened=$box
moved() { box=$(ks_red_box moved); [ "$box" != none ] && [ "$box" != "$opened" ]; }
ks_until 10 moved || fail "the first move did not move the red rectangle"
read -r x0 y0 x1 y1 <<<"$box"
cx=$(( (x0 + x1) / 2 )); cy=$(( (y0 + y1) / 2 ))
ks_until 15 grep -q ' autosave [0-9.]* 1 ' "$trace" || fail "no autosave tick wrote a copy of the modified drawing"

# The ticks of the autosave timer in the trace, whether they wrote or not; waits for the next one.
tick_count() { grep -c ' autosave ' "$trace"; }
next_tick() {
  local n end=$(( SECONDS + 30 ))
  n=$(tick_count)
  while [ "$(tick_count)" -le "$n" ]; do [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.1; done
}
# A change that leaves the drawing as it looks, made just after a tick, so that the next tick (six
# seconds on) has a copy to write: the last move undone and done again (the red rectangle, the top
# figure, is then the selected one).
change_after_tick() {
  next_tick || fail "the autosave timer stopped"
  ks_key ctrl+z ctrl+y
}

# One drag: fourteen seconds to and fro over 300 pixels (twice out to one side and back, the side of
# the drawing window with room for it) while rising (or, with "down", falling) 120, a pointer step
# every 20 ms, pressed 30 and 20 pixels right of and below the figure's middle (cx, cy) (on the middle
# of a selected figure the press takes its rotation centre); (cx, cy) follows. The pointer stays in
# the drawing window all along (beyond it, over the panels of a narrow screen, the drag would measure
# other things). Sets 'ticks', 'wrote' (the autosave ticks during the drag, and those that wrote a
# copy), 'longest' and 'gap_at' (the longest pause between two handled motions, and when it began)
# and 'handled', and 'work' and 'work_at' (the most processor time the window thread spent between two
# handled motions, and when).
drag() {
  local sign=-1 side=-1 steps=700 moves start_line
  [ "$1" = down ] && sign=1
  local gx=$(( cx + 30 )) gy=$(( cy + 20 ))
  [ $(( gx - 300 )) -ge $(( KS_VX0 + 10 )) ] || side=1
  [ $(( gx + side * 300 )) -ge $(( KS_VX0 + 10 )) ] && [ $(( gx + side * 300 )) -le $(( KS_VX1 - 10 )) ] &&
    [ $(( gy + sign * 120 )) -ge $(( KS_VY0 + 10 )) ] && [ $(( gy + sign * 120 )) -le $(( KS_VY1 - 10 )) ] ||
    fail "the drag from ($gx, $gy) does not fit in the drawing window ($KS_VIEW_BOX)"
  mapfile -t moves < <(awk -v n="$steps" -v cx="$gx" -v cy="$gy" -v s="$sign" -v side="$side" 'BEGIN {
    for (i = 1; i <= n; i++) {
      printf "mousemove\n%d\n%d\nsleep\n0.02\n", cx + side * 150 * (1 - cos(6.283185307 * 2 * i / n)), cy + s * 120 * i / n
    } }')
  start_line=$(wc -l < "$trace")
  # (ks_to: a drag tried again starts where the last one let go, and xdotool's --sync would wait some
  # 15 seconds there for a motion, past the tick after the change)
  ks_to "$gx" "$gy"
  xdotool mousedown 1 sleep 0.2 "${moves[@]}" sleep 0.2 mouseup 1 || fail "xdotool failed"
  cx=$(( moves[-4] - 30 )); cy=$(( moves[-3] - 20 ))
  dragged() { tail -n +$(( start_line + 1 )) "$trace" | grep -q ' up '; }
  ks_until 60 dragged || fail "the release of the drag was not handled"
  # The trace of the drag: from its button press to its release.
  read -r ticks wrote longest gap_at handled work work_at < <(tail -n +$(( start_line + 1 )) "$trace" | python3 -c '
import sys
rows = [l.split() for l in sys.stdin if l.strip()]
down = next(i for i, r in enumerate(rows) if r[1] == "down")
up = next(i for i, r in enumerate(rows) if r[1] == "up" and i > down)
drag = rows[down:up + 1]
motions = [float(r[0]) for r in drag if r[1] == "motion"]  # the pauses scripted after the press and before the release left out
gaps = [(b - a, a) for a, b in zip(motions, motions[1:])]
longest, at = max(gaps)
# The processor time of the window thread at the end of each handled motion: what it did in between.
cpu = [(float(r[6]), float(r[0])) for r in drag if r[1] == "motion"]
works = [(b[0] - a[0], a[1]) for a, b in zip(cpu, cpu[1:])]
work, work_at = max(works)
ticks = [r for r in drag if r[1] == "autosave"]
print(len(ticks), sum(r[3] == "1" for r in ticks), round(longest), round(at), len(motions), round(work), round(work_at))
') || fail "the trace of the drag cannot be read"
  echo "drag $1: $handled motions handled, autosave ticks $ticks (wrote $wrote), longest pause between motions ${longest} ms," \
    "most work of the window thread between motions ${work} ms"
}

# The drag follows the pointer through ticks that write a copy with no more than 200 ms of the window
# thread's work between two motions (the pauses a user sees on an idle machine). A drag with more is
# tried again, twice at most, each time the other way; an editor that writes the copy on its window
# thread works through the whole write (over a second at this size) at every tick that writes, in
# every try.
for try in up down up; do
  change_after_tick
  drag "$try"
  [ "$ticks" -ge 2 ] || fail "only $ticks autosave ticks came during the drag"
  [ "$wrote" -ge 1 ] || fail "no autosave tick wrote a copy during the drag"
  [ "$work" -le 200 ] && break
  echo "the window thread worked ${work} ms (at $work_at ms) between two handled motions"
done
grep ' autosave ' "$trace" | awk '{print "autosave tick on the window thread: " $3 " ms (wrote " $4 ")"}'
[ "$work" -le 200 ] ||
  fail "in every drag the window thread worked longer than 200 ms between two handled motions (the last ${work} ms)"
end_x=$cx; end_y=$cy

# The figure went where the pointer took it (drawn there by the repaint that follows the release,
# which a busy machine can hold back a while), give or take the pulls of the edge snap: at each motion
# the moving rectangle's edge may be pulled up to 2 units to a small rectangle's edge.
at_release() {
  box=$(ks_red_box dragged)
  [ "$box" != none ] || return 1
  read -r x0 y0 x1 y1 <<<"$box"
  mx=$(( (x0 + x1) / 2 )); my=$(( (y0 + y1) / 2 ))
  [ $(( mx - end_x )) -le 24 ] && [ $(( end_x - mx )) -le 24 ] && [ $(( my - end_y )) -le 24 ] && [ $(( end_y - my )) -le 24 ]
}
mx=none; my=none
ks_until 10 at_release || fail "the rectangle's middle is at ($mx, $my) ($box), the pointer took it to ($end_x, $end_y)"
ks_clean_stderr

# A complete copy of the moved drawing in the store: a tick writes the drag's change; a second change,
# which leaves the drawing as it is, is handed over by a later tick only once that copy is written.
# (The ticks that wrote since the drag's release, the last button release in the trace.)
wrote_ticks() { awk '$2 == "up" { n = 0 } $2 == "autosave" && $4 == "1" { n++ } END { print n + 0 }' "$trace"; }
written=0
one_more() { [ "$(wrote_ticks)" -ge $(( written + 1 )) ]; }
two_more() { [ "$(wrote_ticks)" -ge $(( written + 2 )) ]; }
ks_until 60 one_more || fail "the autosave wrote no copy of the moved drawing"
change_after_tick
ks_until 60 two_more || fail "the autosave wrote no copy of the drawing changed again"
# Then nothing changes: once the last copy is in the store (the store is put in place whole, as a new
# file), two ticks go by without writing and the store stays as it was.
store_state() { stat -c '%i %Y %s' "$store"; }
settled() {
  local before
  before=$(store_state)
  next_tick && next_tick && [ "$(store_state)" = "$before" ]
}
ks_until 90 settled || fail "the recovery store kept changing"
[ "$(wrote_ticks)" -eq $(( written + 2 )) ] || fail "a tick wrote a copy of the unchanged drawing ($(wrote_ticks) written, $(( written + 2 )) expected)"
size_w=$(( x1 - x0 )); size_h=$(( y1 - y0 ))
kill -9 "$KS_PID"; wait "$KS_PID" 2>/dev/null; KS_PID=
[ -s "$store" ] || fail "no recovery store after the autosaves"

# The next start offers the drawing: the panel's row names it in red, on the left.
unset KORVO_TRACE_MOTION
ks_start
# (the panel comes up once the store of the large copy is read)
for i in $(seq 60); do
  read -r rx0 ry0 rx1 ry1 < <(ks_pixels "$(ks_shot offered)" bbox 0 140 700 960 ff0000 40); [ "$rx0" != none ] && break; sleep 1
done
[ "$rx0" != none ] || fail "the recovery panel offers no copy"
# Opening the row gives the drawing back, with its red rectangle. Its drawing window stands right of
# the recovery panel, narrower than before: on a narrow screen the rectangle may lie beyond its right
# edge, and the window is scrolled to the right (by the horizontal wheel) until it shows it whole.
ks_dclick $(( (rx0 + rx1) / 2 )) $(( (ry0 + ry1) / 2 ))
whole() {
  read -r x0 y0 x1 y1 <<<"$box"
  [ "$x0" != none ] && [ $(( x1 - x0 - size_w )) -le 4 ] && [ $(( size_w - x1 + x0 )) -le 4 ] &&
    [ $(( y1 - y0 - size_h )) -le 4 ] && [ $(( size_h - y1 + y0 )) -le 4 ]
}
box=none
for i in $(seq 60); do
  shot=$(ks_shot restored)
  view=$(ks_pixels "$shot" view $(( rx1 + 250 )) 250)
  [ "$view" != none ] || { sleep 1; continue; }
  box=$(ks_pixels "$shot" bbox $view ff0000 40)
  whole && break
  read -r vx0 vy0 vx1 vy1 <<<"$view"
  ks_move $(( (vx0 + vx1) / 2 )) $(( (vy0 + vy1) / 2 )); ks_wheel 7 2
done
whole || fail "the restored drawing shows no red rectangle of ${size_w} x ${size_h} ($box)"
ks_clean_stderr
