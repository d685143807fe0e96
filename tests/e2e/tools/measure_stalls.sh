#!/usr/bin/env bash
# Measures, on the real editor with real X input, how long the window does not answer on large
# drawings, as a user meets it: the rows of the table of pauses (the recovery copy's tick, Ctrl+S, one
# nudge and ten nudges then Ctrl+S of many selected figures, the memory of a large drawing, the two
# stencil drags), each measured RUNS times (3 unless set), every measure in an editor of its own on a
# private X server (tests/e2e/session.sh, watched by korvo_watch: see "watch" there).
#
#     tests/e2e/tools/measure_stalls.sh BUILD OUT [ROW...]
#
# BUILD is a build folder with bin/korvo, bin/korvo_make_drawing and bin/korvo_watch (a Release build:
# cmake --build BUILD --target korvo korvo_make_drawing korvo_watch); OUT a folder for the logs. ROWs
# (all without): tick100k tick200k save50k save100k nudge ten rss stencil_press stencil_in stencil_out.
# Each measure prints one line to the terminal and to OUT/results.txt:
#     ROW RUN load=LOAD answer=... longest=... cpu=... busy=... gaps=... [more]
# with the machine's load (the first figure of uptime) when it began, and in ms: the longest time the
# window did not answer the window manager's ping (longest), when it answered again after the input
# (answer), the window thread's processor time (cpu: it does not depend on the machine's load),
# and during the longest pause (longest_cpu), how long the busy cursor was shown (busy) and the pieces
# of pauses of 0.5 s or more without it (gaps: count/longest). The watcher's log and the editor's own trace (KORVO_TRACE_MOTION: its
# recovery ticks with the time they held the window) stay in OUT/ROW-RUN/.
set -u
build=$(cd "$1" && pwd); out=$(mkdir -p "$2" && cd "$2" && pwd); shift 2
rows=("$@"); [ ${#rows[@]} -gt 0 ] || rows=(tick100k tick200k save50k save100k nudge ten rss stencil_press stencil_in stencil_out)
runs=${RUNS:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
results=$out/results.txt

load() { cut -d' ' -f1 /proc/loadavg; }
say() { echo "$*" | tee -a "$results"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$KS_PID/status"; }

# One measure in a subshell of its own: a story's session (session.sh), its output in OUT/NAME.
session() {  # NAME FUNCTION
  local name=$1 fn=$2
  (
    source "$here/session.sh"
    # (e2e_init takes the story's name from $0: the output goes to OUT/measure_stalls/, moved to NAME)
    e2e_init "$build/bin/korvo" "$out/.run"
    E2E_OUT=$out/$name; rm -rf "$E2E_OUT"; mkdir -p "$E2E_OUT"
    export KORVO_TRACE_MOTION=$E2E_OUT/trace.log; : >"$KORVO_TRACE_MOTION"
    KS_WATCH_BIN=$build/bin/korvo_watch
    "$fn" "$name"
  ) || echo "$name: FAILED (see $out/$name)" | tee -a "$results"
}

trace_ticks() { grep -c ' autosave ' "$KORVO_TRACE_MOTION"; }
written_ticks() { awk '$2 == "autosave" && $4 == 1' "$KORVO_TRACE_MOTION" | wc -l; }
next_written_tick() {  # waits for the next recovery tick that stores a copy (not one while the last is written)
  local n end=$(( SECONDS + 120 ))
  n=$(written_ticks)
  while [ "$(written_ticks)" -le "$n" ]; do [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.05; done
}
next_tick() {  # waits for the next recovery tick in the editor's trace
  local n end=$(( SECONDS + 60 ))
  n=$(trace_ticks)
  while [ "$(trace_ticks)" -le "$n" ]; do [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.05; done
}
# The ticks in the trace between two marks of the watch log (same clock): "N ms..." of those that wrote.
ticks_between() {  # FROM TO
  local t0 t1
  t0=$(awk -v m="$1" '$2 == "mark" && $3 == m { t = $1 } END { print t }' "$KS_WATCH_LOG")
  t1=$(awk -v m="$2" '$2 == "mark" && $3 == m { t = $1 } END { print t }' "$KS_WATCH_LOG")
  awk -v a="$t0" -v b="$t1" '$2 == "autosave" && $1 >= a && $1 <= b && $4 == 1 { printf "%s%.0f", (n++ ? "," : ""), $3 } END { if (!n) printf "none" }' \
    "$KORVO_TRACE_MOTION"
}
row() {  # ROW RUN LOAD [EXTRA...]: one line of results from the last ks_watch_summary
  local r=$1 n=$2 l=$3; shift 3
  say "$r $n load=$l answer=$w_answered longest=$w_longest longest_cpu=$w_longest_cpu cpu=$w_cpu busy=$w_busy gaps=$w_gaps/$w_gap stalls=$w_stalls $*"
}

# The drawing opened, the red rectangle (the top figure) selected alone, the pointer on it.
open_selected() {  # COUNT
  ks_open_large_drawing "$KS_DIR/large.vec" "$1"
  ks_click "$cx" "$cy"
  ks_watch_start || fail "the watcher did not start"
  ks_watch_file "$KS_DIR/large.vec"
}

# The recovery copy's tick, while the drawing changes: just after a tick the selected red rectangle
# is nudged (one figure, at once), and the next tick that stores a copy stores the changed drawing
# (a tick while the last copy is still being written stores none).
m_tick() {
  local count=$2 i l
  open_selected "$count"
  for i in $(seq "$runs"); do
    next_tick || fail "no recovery tick"
    l=$(load)
    ks_watch_mark "t$i"; xdotool key Right
    next_written_tick || fail "no recovery tick stored the change"
    ks_watch_answering "t$i"; ks_watch_mark "t${i}_end"
    ks_watch_summary "t$i" "t${i}_end" >"$E2E_OUT/summary-$i.txt"
    row "$1" "$i" "$l" "tick_on_window_thread=$(ticks_between "t$i" "t${i}_end")"
  done
}
m_tick100k() { m_tick "$1" 100000; }
m_tick200k() { m_tick "$1" 200000; }

# Ctrl+S of the changed drawing (the red rectangle nudged first): until the file is written and the
# window answers.
m_save() {
  local count=$2 i l
  open_selected "$count"
  for i in $(seq "$runs"); do
    ks_watch_mark "p$i"; xdotool key Right; ks_watch_answering "p$i"
    # (the save begins just after a tick, which stores the change: no tick falls into it, as far as can be)
    next_tick || fail "no recovery tick"
    l=$(load)
    ks_watch_mark "s$i"; xdotool key ctrl+s
    ks_watch_answering "s$i"; ks_wait_file "$KS_DIR/large.vec"; ks_watch_mark "s${i}_end"
    ks_watch_summary "s$i" "s${i}_end" >"$E2E_OUT/summary-$i.txt"
    row "$1" "$i" "$l" "written=$w_written ticks_wrote=$(ticks_between "s$i" "s${i}_end")"
  done
}
m_save50k() { m_save "$1" 50000; }
m_save100k() { m_save "$1" 100000; }

# One Right press on 100,000 selected figures (Ctrl+A), three presses each once the editor is idle.
m_nudge() {
  local i l
  open_selected 100000
  xdotool key ctrl+a; ks_idle
  for i in $(seq "$runs"); do
    next_tick || fail "no recovery tick"
    l=$(load)
    ks_watch_mark "n$i"; xdotool key Right
    ks_watch_answering "n$i"; ks_watch_mark "n${i}_end"
    ks_watch_summary "n$i" "n${i}_end" >"$E2E_OUT/summary-$i.txt"
    row "$1" "$i" "$l" "ticks_wrote=$(ticks_between "n$i" "n${i}_end")"
  done
}

# Ten Right presses 20 ms apart on 100,000 selected, then Ctrl+S: from the last press until the file
# is written (written), the window thread's time from the first press to the end (cpu), the busy
# cursor's gaps over all of it.
m_ten() {
  local i l
  open_selected 100000
  xdotool key ctrl+a; ks_idle
  for i in $(seq "$runs"); do
    next_tick || fail "no recovery tick"
    l=$(load)
    ks_watch_mark "f$i"
    xdotool key --delay 20 Right Right Right Right Right Right Right Right Right Right
    ks_watch_mark "l$i"
    xdotool key ctrl+s
    ks_watch_answering "f$i" 1000; ks_wait_file "$KS_DIR/large.vec"; ks_watch_mark "e$i"
    ks_watch_summary "l$i" "e$i" >"$E2E_OUT/summary-last-$i.txt"
    local written=$w_written
    ks_watch_summary "f$i" "e$i" >"$E2E_OUT/summary-$i.txt"
    row "$1" "$i" "$l" "written_after_last_press=$written ticks_wrote=$(ticks_between "f$i" "e$i")"
  done
}

# Resident memory: the empty editor, then (another editor) the drawing of 100,000 opened and clicked
# (its red rectangle selected), once two recovery ticks have passed (and the editor idle).
m_rss() {
  local i l empty full
  # The first editor of a fresh home makes its caches (fonts, icons) and holds more: not counted.
  ks_start; ks_idle; ks_quit
  for i in $(seq "$runs"); do
    l=$(load)
    ks_start; ks_idle; sleep 1; ks_idle
    empty=$(rss_kb)
    ks_quit
    KS_VIEW_BOX=
    open_selected 100000
    next_tick; next_tick; ks_idle
    full=$(rss_kb)
    ks_watch_stop; ks_quit_discarding
    say "$1 $i load=$l empty_kb=$empty drawing_kb=$full bytes_per_figure=$(( (full - empty) * 1024 / 100000 ))"
  done
}

# A stencil element of 100,000 figures: the figures pasted into a template's drawing, dragged onto
# its stencil panel and named (stencil_out: release to the name dialog, 确定 to the element), then
# the element pressed in the panel and dragged into the first drawing (stencil_in: the motions, the
# release). As tests/e2e/stencil_drag_many.e2e.sh does with 10,000.
stencil_setup() {
  ks_open_large_drawing "$KS_DIR/large.vec" 100000
  ks_click_empty
  ks_key ctrl+a ctrl+c
  ks_watch_start || fail "the watcher did not start"
  ks_open_new_template
  ks_click 640 900
  ks_key ctrl+v
  red() { ks_pixels "$(ks_shot "$1")" bbox 260 150 $(px 1290) 960 ff0000 40; }
  local pasted; pasted=$(red pasted)
  [ "$pasted" != none ] || fail "the pasted figures do not show their red rectangle"
  read -r x0 y0 x1 y1 <<<"$pasted"
  sx=$(( (x0 + x1) / 2 )); sy=$(( (y0 + y1) / 2 ))
}
# The pointer to X Y during a drag, then a wait until the editor has handled a motion of KIND (motion:
# the drawing window's, list-motion: the stencil panel's), as a hand that follows what it drags.
motions() { grep -c " $1 " "$KORVO_TRACE_MOTION"; }
move_handled() {  # KIND X Y
  local n end=$(( SECONDS + 120 ))
  n=$(motions "$1")
  xdotool mousemove "$2" "$3"
  while [ "$(motions "$1")" -le "$n" ]; do [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.02; done
}
# The longest handling of one motion of KIND between two marks, by the editor's own trace.
motion_max() {  # KIND FROM TO
  awk -v a="$(awk -v m="$2" '$2 == "mark" && $3 == m { print $1 }' "$KS_WATCH_LOG")" \
      -v b="$(awk -v m="$3" '$2 == "mark" && $3 == m { print $1 }' "$KS_WATCH_LOG")" -v k="$1" \
    '$2 == k && $1 >= a && $1 <= b && $3 > m { m = $3 } END { printf "%.0f", m }' "$KORVO_TRACE_MOTION"
}
stencil_out() {  # RUN: the selection dragged onto the panel, named
  local i=$1 x
  ks_watch_mark "o$i"
  xdotool mousemove --sync $sx $sy mousedown 1
  for x in $(( sx + 30 )) $(( sx - 20 )) $(( sx - 80 )) 180 150 120 100; do
    move_handled motion $x $sy || fail "a motion of the drag was not handled"
  done
  ks_watch_mark "o${i}_release"
  xdotool mouseup 1
  ks_titled_window "输入名称与注释" 120 >/dev/null || fail "no name dialog after the drop on the stencil panel"
  ks_watch_mark "o${i}_dialog"
  xdotool key Return                         # 确定
  ks_no_titled_window "输入名称与注释" 60 || fail "the name dialog stayed"
  ks_watch_answering "o${i}_dialog"; ks_watch_mark "o${i}_end"
}
stencil_in() {  # RUN: the panel's first element dragged into the first drawing
  local i=$1 k
  ks_click 265 139                           # the first drawing's tab
  ks_idle
  ks_watch_mark "i$i"
  xdotool mousemove --sync 60 200 mousedown 1
  for k in $(seq 1 30); do
    move_handled list-motion $(( 60 + 640 * k / 30 )) $(( 200 + 500 * k / 30 )) || fail "a motion of the drag was not handled"
  done
  ks_watch_mark "i${i}_release"
  xdotool mouseup 1
  ks_watch_answering "i${i}_release"; ks_watch_mark "i${i}_end"
  motion_max=$(motion_max list-motion "i$i" "i${i}_release")
}
# The press alone that begins the drag onto the panel (stencil_press: from the press until the window
# answers again; down= the press's handling in ms by the editor's own trace), then Escape gives the
# drag up and the button goes up: the selection stays as it was.
m_stencil_press() {
  local i l
  stencil_setup
  for i in $(seq "$runs"); do
    ks_idle
    l=$(load)
    ks_watch_mark "p$i"
    xdotool mousemove $sx $sy mousedown 1       # (--sync would wait for a move when the pointer is there)
    ks_watch_answering "p$i"; ks_watch_mark "p${i}_end"
    ks_watch_summary "p$i" "p${i}_end" >"$E2E_OUT/summary-$i.txt"
    row "$1" "$i" "$l" "down=$(awk '$2 == "down" { d = $3 } END { printf "%.0f", d }' "$KORVO_TRACE_MOTION")"
    xdotool key Escape; xdotool mouseup 1
  done
}
m_stencil_out() {
  local i l
  stencil_setup
  for i in $(seq "$runs"); do
    l=$(load)
    stencil_out "$i"
    ks_watch_summary "o${i}_release" "o${i}_dialog" >"$E2E_OUT/summary-release-$i.txt"
    local release="drag_motion_max=$(motion_max motion "o$i" "o${i}_release") release_to_dialog: longest=$w_longest busy=$w_busy gaps=$w_gaps/$w_gap cpu=$w_cpu"
    ks_watch_summary "o${i}_dialog" "o${i}_end" >"$E2E_OUT/summary-ok-$i.txt"
    local ok="ok_to_answer: answer=$w_answered longest=$w_longest busy=$w_busy gaps=$w_gaps/$w_gap cpu=$w_cpu"
    ks_watch_summary "o${i}_release" "o${i}_end" >"$E2E_OUT/summary-$i.txt"
    row "$1" "$i" "$l" "| $release | $ok"
  done
}
m_stencil_in() {
  local i l
  stencil_setup
  stencil_out 0
  for i in $(seq "$runs"); do
    l=$(load)
    stencil_in "$i"
    ks_watch_summary "i$i" "i${i}_release" >"$E2E_OUT/summary-drag-$i.txt"
    local drag="drag: longest=$w_longest busy=$w_busy gaps=$w_gaps/$w_gap cpu=$w_cpu motion_max=$motion_max"
    ks_watch_summary "i${i}_release" "i${i}_end" >"$E2E_OUT/summary-$i.txt"
    row "$1" "$i" "$l" "| $drag"
    ks_key ctrl+z                            # the dropped element taken away again
  done
}

echo "# $(date -u '+%F %T') $(git -C "$here" describe --always --dirty 2>/dev/null) runs=$runs" >>"$results"
for r in "${rows[@]}"; do
  session "$r" "m_$r"
done
