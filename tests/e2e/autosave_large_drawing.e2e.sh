#!/usr/bin/env bash
# A drawing of 100,000 figures, edited while its autosaves run: a figure dragged with the real pointer
# for fourteen seconds (two autosave ticks of the modified drawing) follows it without a pause longer
# than 200 ms, by the editor's own trace of its mouse handling (KORVO_TRACE_MOTION); it ends where the
# pointer let it go. Killed with kill -9 once a copy is in the recovery store, the editor offers the
# drawing at its next start in the recovery panel ("恢复备份数据"), and the copy opens with the moved
# figure.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

drawing=$KS_DIR/large.vec
"$(dirname "$E2E_KORVO")/korvo_make_drawing" "$drawing" 100000 || fail "the drawing of 100,000 figures was not made"
trace=$KS_DIR/trace.log
store=$KS_DIR/home/Library/file.korvo
export KORVO_TRACE_MOTION=$trace

# The red rectangle (the one figure filled red) on the screen: "x0 y0 x1 y1", or "none".
red_box() { ks_pixels "$(ks_shot "$1")" bbox 0 140 1599 960 ff0000 40; }

ks_start "$drawing"
box=none
for i in $(seq 60); do box=$(red_box opened); [ "$box" != none ] && break; sleep 1; done
[ "$box" != none ] || fail "the drawing did not come up"
read -r x0 y0 x1 y1 <<<"$box"
cx=$(( (x0 + x1) / 2 )); cy=$(( (y0 + y1) / 2 ))

# A first small move makes the drawing modified: from the next tick on, every tick writes its copy.
ks_drag "$cx" "$cy" $(( cx + 20 )) $(( cy + 10 ))
cx=$(( cx + 20 )); cy=$(( cy + 10 ))
ks_until 15 grep -q ' autosave [0-9.]* 1 ' "$trace" || fail "no autosave tick wrote a copy of the modified drawing"

# The drag: fourteen seconds to and fro over 300 pixels while rising 120, a pointer step every 20 ms.
steps=700
mapfile -t moves < <(awk -v n="$steps" -v cx="$cx" -v cy="$cy" 'BEGIN {
  for (i = 1; i <= n; i++) {
    printf "mousemove\n%d\n%d\nsleep\n0.02\n", cx + 150 * sin(6.283185307 * 2 * i / n), cy - 120 * i / n
  } }')
px=${moves[-4]}; py=${moves[-3]}
start_line=$(wc -l < "$trace")
xdotool mousemove --sync "$cx" "$cy" mousedown 1 sleep 0.2 "${moves[@]}" sleep 0.2 mouseup 1 || fail "xdotool failed"
dragged() { tail -n +$(( start_line + 1 )) "$trace" | grep -q ' up '; }
ks_until 60 dragged || fail "the release of the drag was not handled"
end_x=$px; end_y=$py

# The trace of the drag: from its button press to its release.
read -r ticks wrote longest gap_at handled < <(tail -n +$(( start_line + 1 )) "$trace" | python3 -c '
import sys
rows = [l.split() for l in sys.stdin if l.strip()]
down = next(i for i, r in enumerate(rows) if r[1] == "down")
up = next(i for i, r in enumerate(rows) if r[1] == "up" and i > down)
drag = rows[down:up + 1]
motions = [float(r[0]) for r in drag if r[1] == "motion"]  # the pauses scripted after the press and before the release left out
gaps = [(b - a, a) for a, b in zip(motions, motions[1:])]
longest, at = max(gaps)
ticks = [r for r in drag if r[1] == "autosave"]
print(len(ticks), sum(r[3] == "1" for r in ticks), round(longest), round(at), len(motions))
') || fail "the trace of the drag cannot be read"
echo "drag: $handled motions handled, autosave ticks $ticks (wrote $wrote), longest pause between motions ${longest} ms"
grep ' autosave ' "$trace" | awk '{print "autosave tick on the window thread: " $3 " ms (wrote " $4 ")"}'
[ "$ticks" -ge 2 ] || fail "only $ticks autosave ticks came during the drag"
[ "$wrote" -ge 1 ] || fail "no autosave tick wrote a copy during the drag"
[ "$longest" -le 200 ] || fail "the drag paused ${longest} ms (at $gap_at ms) between two handled motions"

# The figure went where the pointer let it go.
box=$(red_box dragged)
[ "$box" != none ] || fail "the red rectangle is gone after the drag"
read -r x0 y0 x1 y1 <<<"$box"
mx=$(( (x0 + x1) / 2 )); my=$(( (y0 + y1) / 2 ))
[ $(( mx - end_x )) -le 8 ] && [ $(( end_x - mx )) -le 8 ] && [ $(( my - end_y )) -le 8 ] && [ $(( end_y - my )) -le 8 ] ||
  fail "the rectangle's middle is at ($mx, $my), the pointer let go at ($end_x, $end_y)"
ks_clean_stderr

# A complete copy of the moved drawing in the store, then the crash: a tick hands a copy over only when
# the one before is written, so two ticks that wrote after the drag mean the first one's copy is complete.
wrote_ticks() { grep -c ' autosave [0-9.]* 1 ' "$trace"; }
written=$(wrote_ticks)
ks_until 60 test "$(wrote_ticks)" -ge $(( written + 2 )) || fail "the autosave wrote no copy of the moved drawing"
size_w=$(( x1 - x0 )); size_h=$(( y1 - y0 ))
kill -9 "$KS_PID"; wait "$KS_PID" 2>/dev/null; KS_PID=
[ -s "$store" ] || fail "no recovery store after the autosaves"

# The next start offers the drawing: the panel's row names it in red, on the left.
unset KORVO_TRACE_MOTION
ks_start
shot=$(ks_shot offered)
read -r rx0 ry0 rx1 ry1 < <(ks_pixels "$shot" bbox 0 140 700 960 ff0000 40)
[ "$rx0" != none ] || fail "the recovery panel offers no copy"
# Opening the row gives the drawing back, with its red rectangle.
ks_dclick $(( (rx0 + rx1) / 2 )) $(( (ry0 + ry1) / 2 ))
box=none
for i in $(seq 60); do
  box=$(ks_pixels "$(ks_shot restored)" bbox $(( rx1 + 40 )) 140 1599 960 ff0000 40); [ "$box" != none ] && break; sleep 1
done
read -r x0 y0 x1 y1 <<<"$box"
[ "$x0" != none ] && [ $(( x1 - x0 - size_w )) -le 4 ] && [ $(( size_w - x1 + x0 )) -le 4 ] &&
  [ $(( y1 - y0 - size_h )) -le 4 ] && [ $(( size_h - y1 + y0 )) -le 4 ] ||
  fail "the restored drawing shows no red rectangle of ${size_w} x ${size_h} ($box)"
ks_clean_stderr
