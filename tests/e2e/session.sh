#!/usr/bin/env bash
# End-to-end runs of the real editor: a private X server (its number chosen by the server itself, so
# tests can run side by side), a small window manager when one is installed (openbox), and korvo started
# with data and runtime folders of its own, driven by real X input (xdotool).
#
# A test script is run by CTest as:  bash STORY.e2e.sh KORVO_BINARY OUTPUT_DIR
# and begins with:                   source "$(dirname "$0")/session.sh"; e2e_init "$@"
#
#   e2e_init KORVO OUT          sets E2E_KORVO, E2E_OUT (screenshots go there) and the EXIT trap
#   ks_start [FILE...]          X server, window manager, korvo; sets KS_DIR, KS_PID, KS_WIN, DISPLAY
#   ks_restart [FILE...]        ends korvo (as a user closes it) and starts it again on the same data
#   ks_quit                     closes the main window as a user does (the window manager's close)
#   ks_shot NAME                the whole screen to $E2E_OUT/NAME.png (prints the path)
#   ks_key KEYS... / ks_click X Y / ks_rclick X Y / ks_dclick X Y / ks_drag X1 Y1 X2 Y2 / ks_type TEXT
#   ks_move X Y                 pointer to X Y
#   ks_window NAME [SECONDS]    waits for a visible window whose title matches NAME; prints its id
#   ks_no_window NAME [SECONDS] waits until no visible window's title matches NAME
#   ks_titled_window TITLE [SECONDS]  waits for a visible window of the editor titled exactly TITLE (also
#                               a title the X server holds only as UTF-8, which ks_window cannot match); prints its id
#   ks_other_window [SECONDS]   waits for a visible window of the editor besides its main window (a dialog,
#                               titled or not); prints its id
#   ks_shot_all NAME            the whole screen to $E2E_OUT/NAME.png through ImageMagick's import, which also
#                               takes the windows that xwd shows black (menus, some dialogs); prints the path
#   ks_wait_file PATH [SECONDS] waits until PATH exists and has stopped growing
#   ks_pixels PNG ARGS...       tests/e2e/pixels.py on a picture (see there)
#   ks_clean_stderr             fails when the editor wrote toolkit warnings (Gtk, GLib, pixman) to stderr
#   ks_stderr_lines             prints how many lines the editor has written to stderr so far
#   ks_clean_stderr_after N     ks_clean_stderr for what the editor wrote after its first N lines
#   fail MESSAGE                ends the test as failed (with a last screenshot)
# Coordinates are screen pixels; the main window is placed at (0, 0) and sized 1600 x 1000.
set -u

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

e2e_init() {
  E2E_KORVO=$1
  E2E_NAME=$(basename "$0" .e2e.sh)
  E2E_OUT=$2/$E2E_NAME
  rm -rf "$E2E_OUT"; mkdir -p "$E2E_OUT"
  KS_DIR=$(mktemp -d /tmp/korvo-e2e.XXXXXX)
  mkdir -p "$KS_DIR/run" "$KS_DIR/home"; chmod 700 "$KS_DIR/run"
  KS_PID= KS_WMPID= KS_XPID=
  trap 'ks_stop' EXIT
  for tool in Xvfb xdotool xwd convert python3; do
    command -v "$tool" >/dev/null || { echo "missing program: $tool" >&2; exit 1; }
  done
}

fail() {
  echo "FAILED: $*" >&2
  [ -n "${DISPLAY:-}" ] && ks_shot failure >/dev/null 2>&1
  [ -s "$KS_DIR/korvo.err" ] && { echo "--- editor stderr:" >&2; tail -c 2000 "$KS_DIR/korvo.err" >&2; }
  exit 1
}

ks_xserver() {
  [ -n "$KS_XPID" ] && return 0
  local fifo=$KS_DIR/displayfd
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$fifo" >"$KS_DIR/xvfb.log" 2>&1 &
  KS_XPID=$!
  local n
  read -r -t 20 n <"$fifo" || fail "the X server did not start: $(tail -c 300 "$KS_DIR/xvfb.log")"
  export DISPLAY=:$n
  if command -v openbox >/dev/null; then
    XDG_CONFIG_HOME=$KS_DIR/xdg openbox >"$KS_DIR/wm.log" 2>&1 & KS_WMPID=$!
    sleep 0.5
  fi
}

ks_start() {
  ks_xserver
  XDG_RUNTIME_DIR=$KS_DIR/run KORVO_HOME=$KS_DIR/home LANG=${E2E_LANG:-C.UTF-8} NO_AT_BRIDGE=1 \
    "$E2E_KORVO" "$@" >>"$KS_DIR/korvo.out" 2>>"$KS_DIR/korvo.err" &
  KS_PID=$!
  KS_WIN=$(ks_window Korvo 30) || fail "korvo showed no window"
  xdotool windowmove "$KS_WIN" 0 0 windowsize "$KS_WIN" 1600 1000
  sleep 1
}

ks_quit() {
  [ -n "$KS_PID" ] || return 0
  # The window manager's close, as a user's click on the title bar's close box.
  xdotool windowactivate --sync "$KS_WIN" key --clearmodifiers alt+F4 2>/dev/null || true
  local i; for i in $(seq 100); do ks_alive "$KS_PID" || break; sleep 0.1; done
  if ks_alive "$KS_PID"; then kill "$KS_PID"; fail "korvo did not end when its window was closed"; fi
  wait "$KS_PID" 2>/dev/null || true
  KS_PID=
}

# A process that runs (a finished one waiting to be reaped does not).
ks_alive() { [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$1/stat"; }

ks_restart() { ks_quit; ks_start "$@"; }

ks_window() {
  local id i; for i in $(seq $(( ${2:-10} * 10 ))); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }; sleep 0.1
  done; return 1
}

ks_no_window() {
  local i; for i in $(seq $(( ${2:-10} * 10 ))); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0; sleep 0.1
  done; return 1
}

ks_titled_window() {
  local id i; for i in $(seq $(( ${2:-10} * 10 ))); do
    for id in $(xdotool search --onlyvisible --pid "$KS_PID" 2>/dev/null); do
      [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && { echo "$id"; return 0; }
    done; sleep 0.1
  done; return 1
}

ks_other_window() {
  local id i; for i in $(seq $(( ${1:-10} * 10 ))); do
    for id in $(xdotool search --onlyvisible --pid "$KS_PID" 2>/dev/null); do
      [ "$id" != "$KS_WIN" ] && { echo "$id"; return 0; }
    done; sleep 0.1
  done; return 1
}

ks_wait_file() {
  local i size=-1 now; for i in $(seq $(( ${2:-10} * 10 ))); do
    if [ -e "$1" ]; then now=$(stat -c %s "$1"); [ "$now" = "$size" ] && [ "$now" -gt 0 ] && return 0; size=$now; fi
    sleep 0.1
  done; return 1
}

ks_shot_all() { import -window root "$E2E_OUT/$1.png"; echo "$E2E_OUT/$1.png"; }
ks_shot()   { xwd -root -silent | convert xwd:- "$E2E_OUT/$1.png"; echo "$E2E_OUT/$1.png"; }
ks_key()    { xdotool key --delay 60 "$@"; sleep 0.3; }
ks_type()   { xdotool type --delay 40 "$1"; sleep 0.3; }
ks_move()   { xdotool mousemove --sync "$1" "$2"; sleep 0.2; }
ks_click()  { xdotool mousemove --sync "$1" "$2" click 1; sleep 0.3; }
ks_rclick() { xdotool mousemove --sync "$1" "$2" click 3; sleep 0.3; }
ks_dclick() { xdotool mousemove --sync "$1" "$2" click --repeat 2 --delay 80 1; sleep 0.3; }
ks_drag()   { xdotool mousemove --sync "$1" "$2" mousedown 1 sleep 0.1 \
                      mousemove --sync $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) sleep 0.1 \
                      mousemove --sync "$3" "$4" sleep 0.1 mouseup 1; sleep 0.3; }
ks_pixels() { python3 "$E2E_HERE/pixels.py" "$@"; }

ks_clean_stderr() {
  if grep -E 'Gtk-CRITICAL|Gtk-WARNING|GLib-WARNING|GLib-GObject-WARNING|GLib-CRITICAL|pixman|GdkPixbuf-CRITICAL' \
       "$KS_DIR/korvo.err" >&2; then
    fail "the editor wrote toolkit warnings to stderr"
  fi
}

ks_stderr_lines() { wc -l < "$KS_DIR/korvo.err"; }

ks_clean_stderr_after() {
  if tail -n +$(( $1 + 1 )) "$KS_DIR/korvo.err" |
       grep -E 'Gtk-CRITICAL|Gtk-WARNING|GLib-WARNING|GLib-GObject-WARNING|GLib-CRITICAL|pixman|GdkPixbuf-CRITICAL' >&2; then
    fail "the editor wrote toolkit warnings to stderr"
  fi
}

ks_stop() {
  local p; for p in ${KS_PID:-} ${KS_WMPID:-} ${KS_XPID:-}; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null || true
  [ -n "${KS_DIR:-}" ] && [ -z "${E2E_KEEP:-}" ] && rm -rf "$KS_DIR"
}
