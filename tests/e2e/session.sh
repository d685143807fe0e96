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
#   ks_quit_discarding          ks_quit for modified drawings: the question whether to save them is
#                               answered 否(N)
#   ks_shot NAME                the whole screen to $E2E_OUT/NAME.png (prints the path)
#   ks_shot_all NAME            as ks_shot, composed window by window: drop-downs and menus show too (xwd
#                               leaves those black)
#   ks_active NAME [SECONDS]    waits until the focused window's title is NAME (Chinese titles too, which
#                               xdotool's search does not match); prints its id
#   ks_client_box WIN           prints "X Y W H" of the window's client area on the screen
#   ks_key KEYS... / ks_click X Y / ks_rclick X Y / ks_dclick X Y / ks_drag X1 Y1 X2 Y2 / ks_type TEXT
#   ks_move X Y                 pointer to X Y (ks_to X Y: the same without the pause after it)
#   ks_slow_drag X1 Y1 X2 Y2    a drag in many steps, the last ones a few pixels each (wxAUI takes a
#                               large jump of a moving window for the window jumping, not being dragged)
#   ks_window NAME [SECONDS]    waits for a visible window whose title matches NAME; prints its id
#                               (ks_window, ks_titled_window, ks_window_titled and ks_dialog return once
#                               the editor has laid the window out and drawn it: idle, see ks_settle)
#   ks_no_window NAME [SECONDS] waits until no visible window's title matches NAME
#   ks_window_titled TITLE [SECONDS]  waits for a top-level window whose title is exactly TITLE (any
#                               language: xdotool does not find titles outside Latin-1); prints
#                               "ID X Y WIDTH HEIGHT" (screen position of its inside)
#   ks_shot_window ID NAME      one window's inside to $E2E_OUT/NAME.png (prints the path); dialogs that
#                               the whole-screen picture does not show come out this way
#   ks_titled_window TITLE [SECONDS]     a visible window of the editor titled exactly TITLE (any
#                               characters: xdotool's name search does not read UTF-8 titles); prints its id
#   ks_no_titled_window TITLE [SECONDS]  waits until no visible window of the editor is titled TITLE
#   ks_wait_file PATH [SECONDS] waits until PATH exists and has stopped growing
#   ks_pixels PNG ARGS...       tests/e2e/pixels.py on a picture (see there)
#   ks_until SECONDS CMD...     runs CMD every 0.3 s until it succeeds, at most SECONDS; its status is the last run's
#   ks_busy CMD...              runs CMD (input: clicks, drags, keys) while the editor is held, as a loaded
#                               machine holds a program: it reads all of that input at once afterwards
#   ks_wheel BUTTON COUNT       turns the wheel at the pointer: 4 up, 5 down, 6 left, 7 right; Shift held with S4/S5
#   ks_windows                  prints how many visible windows the editor has (menus that are open among them)
#   ks_two_rectangles           draws two rectangles (dragged 300,300-500,452 and 700,500-900,652) and leaves
#                               nothing selected; sets ax0 ay0 ax1 ay1 and bx0 by0 bx1 by1 to their boxes as drawn
#   ks_toolkit_warnings [N]     prints the complaints of the toolkit's libraries (Gtk, Gdk, GLib, Pango,
#                               pixman; criticals, warnings, bugs; wx's failed assertions, which the
#                               editor writes there instead of showing them) among what the editor wrote to stderr
#                               after its first N lines (all of it without N); fails when there are none
#   ks_clean_stderr             fails when the editor wrote toolkit warnings to stderr
#   ks_stderr_lines             prints how many lines the editor has written to stderr so far
#   ks_clean_stderr_after N     ks_clean_stderr for what the editor wrote after its first N lines
#   ks_geometry WIN             prints "X Y WIDTH HEIGHT" of a window's inside, in screen pixels
#   ks_open_new_template        a new template "tpl" in the library DrawType (the template library panel,
#                               its "new" button, the name dialog), opened with a double click: its drawing
#                               and its empty stencil panel come up; sets W (the window's width) and px X
#                               (the panels' points at the window's right edge, given as on a window 1600
#                               pixels wide) and 'cell' (the panel's first cell)
#   ks_dialog [SECONDS]         waits for a visible window of korvo other than the main window; prints its id
#   ks_frame_right              prints the x just right of the main window's inside (1600 on the stories' own
#                               screen): what is docked at its right edge is looked for at distances from it
#   ks_workarea                 prints "X Y WIDTH HEIGHT" of the room the window manager gives a maximised window
#   ks_wait_size WIN TEST [SECONDS]  waits until the window's "WIDTH HEIGHT" passes TEST, a shell test on
#                               $w and $h such as '[ $w -lt 1600 ]'
#   ks_idle [SECONDS]           waits until the editor, the X server and the window manager have nothing
#                               left to do (no thread running or waiting for the processor, no processor
#                               time used for a few tenths of a second): what was sent has been handled
#   ks_settle                   ks_idle within KS_SETTLE seconds (20 unless set), its outcome ignored: the
#                               input helpers (ks_key, ks_click, ks_drag, ...) end with it
#   ks_wait_title TITLE [SECONDS]      waits until the main window's title is TITLE (a drawing opened,
#                               another tab shown)
#   ks_wait_shown WIN [SECONDS] waits until window WIN is mapped and viewable
#   ks_wait_gone WIN [SECONDS]  waits until window WIN is no longer viewable (closed or hidden)
#   ks_wait_pixels SECONDS NAME ARGS... [-- TEST]  shoots the screen as NAME until ks_pixels ARGS on it
#                               answers something other than "none" (or, with TEST, until the shell test
#                               TEST on $v, the answer, holds); prints the answer
#   ks_dialog_now / ks_find_titled TITLE   the window now, without waiting (for checks that none is there:
#                               ks_idle first)
#   fail MESSAGE                ends the test as failed (with a last screenshot)
#   ks_watch_start, ks_watch_mark, ks_watch_file, ks_watch_summary, ks_watch_stop: the window's answers to the
#                               window manager's ping, the pointer's shape and the window thread's processor time,
#                               watched from outside (see "watch" at the end of this file)
#
# Time limits: a story's waits return as soon as what they wait for holds, and hold on a loaded machine:
# a limit given below KS_WAIT_MIN seconds (60 unless E2E_WAIT_MIN is set) is raised to it. To check that
# something does NOT happen, wait for the editor to be idle (ks_idle) and look once.
# Coordinates are screen pixels; the main window is placed at (0, 0) and sized 1600 x 1000. The X server's
# screen is 1600 x 1000 unless KORVO_E2E_SCREEN gives another size (WIDTHxHEIGHT; KS_SCREEN_W and
# KS_SCREEN_H hold it); on a larger screen the window manager maximises windows to the top left
# 1600 x 1000 all the same, and on a smaller one the window is as large as the screen.
set -u
KS_WAIT_MIN=${E2E_WAIT_MIN:-60}
KS_SETTLE=${KS_SETTLE:-20}

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
KS_SCREEN=${KORVO_E2E_SCREEN:-1600x1000}
KS_SCREEN_W=${KS_SCREEN%x*} KS_SCREEN_H=${KS_SCREEN#*x}

e2e_init() {
  E2E_KORVO=$1
  E2E_NAME=$(basename "$0" .e2e.sh)
  E2E_OUT=$2/$E2E_NAME
  rm -rf "$E2E_OUT"; mkdir -p "$E2E_OUT"
  KS_DIR=$(mktemp -d /tmp/korvo-e2e.XXXXXX)
  mkdir -p "$KS_DIR/run" "$KS_DIR/home"; chmod 700 "$KS_DIR/run"
  KS_PID= KS_WMPID= KS_XPID=
  # The toolkit's own settings (a file dialog's size and folder) stay in the editor's memory: a story has
  # no session bus to store them through, and the settings of the machine's user are not the story's.
  export GSETTINGS_BACKEND=memory
  trap 'ks_stop' EXIT
  for tool in Xvfb xdotool xwd xprop convert python3; do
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
  Xvfb -displayfd 3 -screen 0 "${KS_SCREEN}x24" -nolisten tcp 3>"$fifo" >"$KS_DIR/xvfb.log" 2>&1 &
  KS_XPID=$!
  local n
  read -r -t 20 n <"$fifo" || fail "the X server did not start: $(tail -c 300 "$KS_DIR/xvfb.log")"
  export DISPLAY=:$n
  if command -v openbox >/dev/null; then
    # On a screen larger than 1600 x 1000 the window manager keeps the area beyond it free, so that a
    # maximised window, the editor's frame among them, is 1600 x 1000 at the top left as on the
    # stories' own screen (their coordinates take it so). A story's own settings for it are kept.
    local rc=$KS_DIR/xdg/openbox/rc.xml
    [ -f "$rc" ] || rc=/etc/xdg/openbox/rc.xml
    if [ -f "$rc" ] && { [ "$KS_SCREEN_W" -gt 1600 ] || [ "$KS_SCREEN_H" -gt 1000 ]; }; then
      mkdir -p "$KS_DIR/xdg/openbox"
      sed "/<margins>/,/<\/margins>/{s|<bottom>0</bottom>|<bottom>$(( KS_SCREEN_H > 1000 ? KS_SCREEN_H - 1000 : 0 ))</bottom>|;s|<right>0</right>|<right>$(( KS_SCREEN_W > 1600 ? KS_SCREEN_W - 1600 : 0 ))</right>|}" \
        "$rc" >"$KS_DIR/xdg/openbox/rc.xml.new" && mv "$KS_DIR/xdg/openbox/rc.xml.new" "$KS_DIR/xdg/openbox/rc.xml"
    fi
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
  xdotool windowmove "$KS_WIN" 0 0 windowsize "$KS_WIN" $(( KS_SCREEN_W < 1600 ? KS_SCREEN_W : 1600 )) \
    $(( KS_SCREEN_H < 1000 ? KS_SCREEN_H : 1000 ))
  ks_wait_size "$KS_WIN" "[ \$w -eq $(( KS_SCREEN_W < 1600 ? KS_SCREEN_W : 1600 )) ] && [ \$h -gt 0 ]" >/dev/null 2>&1 || true
  ks_idle || true
}

ks_quit() {
  [ -n "$KS_PID" ] || return 0
  # The window manager's close, as a user's click on the title bar's close box. On a busy machine the
  # window manager may take the key before the window is active again and close nothing: while the
  # window is still shown and the editor idle, the close is asked again, as a user would.
  local try
  for try in 1 2 3; do
    xdotool windowactivate --sync "$KS_WIN" key --clearmodifiers alt+F4 2>/dev/null || true
    ks_alive "$KS_PID" || break
    ks_idle >/dev/null 2>&1 || true
    ks_alive "$KS_PID" || break
    xdotool search --onlyvisible --pid "$KS_PID" 2>/dev/null | grep -qx "$KS_WIN" || break
    echo "the main window was still shown after its close (try $try)" >&2
  done
  ks_wait_end
}

ks_quit_discarding() {
  [ -n "$KS_PID" ] || return 0
  xdotool windowactivate --sync "$KS_WIN" key --clearmodifiers alt+F4 2>/dev/null || true
  local end=$(( SECONDS + KS_WAIT_MIN ))
  while [ "$SECONDS" -lt "$end" ] && ks_alive "$KS_PID"; do
    ks_idle >/dev/null || true
    ks_alive "$KS_PID" || break
    if ks_dialog_now >/dev/null; then ks_key alt+n; fi
    command sleep 0.2
  done
  ks_wait_end
}

ks_wait_end() {
  # (Two minutes at least: a loaded machine slows the editor's ending too.)
  local end=$(( SECONDS + $(ks_limit 120) )); while [ "$SECONDS" -lt "$end" ]; do ks_alive "$KS_PID" || break; sleep 0.1; done
  if ks_alive "$KS_PID"; then
    # What its threads are doing, for the report: state, where in the kernel they wait, the system call.
    local t; for t in /proc/"$KS_PID"/task/*; do
      echo "thread ${t##*/} $(cut -d' ' -f3 "$t/stat" 2>/dev/null) wchan=$(cat "$t/wchan" 2>/dev/null) syscall=$(cut -d' ' -f1 "$t/syscall" 2>/dev/null) $(cat "$t/comm" 2>/dev/null)" >&2
    done
    # And its windows still mapped, with a picture of the screen.
    local w; for w in $(xdotool search --onlyvisible --pid "$KS_PID" 2>/dev/null); do
      echo "window $w \"$(xdotool getwindowname "$w" 2>/dev/null)\" $(ks_geometry "$w" 2>/dev/null)" >&2
    done
    ks_shot not-ended >/dev/null 2>&1 || true
    kill "$KS_PID"; fail "korvo did not end when its window was closed"
  fi
  wait "$KS_PID" 2>/dev/null || true
  KS_PID=
}

# A process that runs (a finished one waiting to be reaped does not).
# (The status is read once: a process reaped between a test for the file and its reading is not alive.)
ks_alive() { local s; s=$(cat "/proc/$1/stat" 2>/dev/null) && [ -n "$s" ] && ! [[ $s =~ ^[0-9]+\ \(.*\)\ Z ]]; }

ks_restart() { ks_quit; ks_start "$@"; }

# The limit of a wait, in seconds: the one given ($1, 10 without), at least KS_WAIT_MIN.
ks_limit() { local n=${1:-10}; n=${n%%.*}; [ "${n:-0}" -ge "$KS_WAIT_MIN" ] 2>/dev/null || n=$KS_WAIT_MIN; echo "$n"; }
# The time (bash's SECONDS) at which a wait of $1 seconds gives up.
ks_deadline() { echo $(( SECONDS + $(ks_limit "${1:-}") )); }

ks_window() {
  local id end; end=$(ks_deadline "${2:-}"); while :; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { ks_settle; echo "$id"; return 0; }; [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.1
  done
}

ks_no_window() {
  local end; end=$(ks_deadline "${2:-}"); while :; do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0; [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.1
  done
}

ks_window_titled() {
  local id; id=$(ks_titled_window "$1" "${2:-10}") || return 1
  echo "$id $(ks_geometry "$id")"
}

ks_shot_window() { xwd -id "$1" -silent | convert xwd:- "$E2E_OUT/$2.png"; echo "$E2E_OUT/$2.png"; }
ks_title() { xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

ks_find_titled() {
  local id; for id in $(xdotool search --onlyvisible --class korvo 2>/dev/null); do
    [ "$(ks_title "$id")" = "$1" ] && { echo "$id"; return 0; }
  done; return 1
}

ks_titled_window() {
  local end; end=$(ks_deadline "${2:-}"); while :; do
    ks_find_titled "$1" && { ks_settle; return 0; }; [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.1
  done
}

ks_no_titled_window() {
  local end; end=$(ks_deadline "${2:-}"); while :; do
    ks_find_titled "$1" >/dev/null || return 0; [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.1
  done
}

ks_wait_file() {
  local size=-1 now end; end=$(ks_deadline "${2:-}"); while :; do
    if [ -e "$1" ]; then now=$(stat -c %s "$1"); [ "$now" = "$size" ] && [ "$now" -gt 0 ] && return 0; size=$now; fi
    [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.2
  done
}

ks_shot_all() { import -window root "$E2E_OUT/$1.png"; echo "$E2E_OUT/$1.png"; }
# (A capture that yields no picture, as on a busy machine it can, is taken again.)
ks_shot()   {
  local out="$E2E_OUT/$1.png" try
  for try in 1 2 3; do
    xwd -root -silent | convert xwd:- "$out" && [ -s "$out" ] && break
    rm -f "$out"
  done
  echo "$out"
}

ks_active() {
  local id end; end=$(ks_deadline "${2:-}"); while :; do
    id=$(xdotool getactivewindow 2>/dev/null) && [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] \
      && { echo "$id"; return 0; }
    [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.1
  done
}

ks_client_box() {
  # The pointer put on the client's corner tells where it is (xdotool's own position counts the window
  # manager's frame twice); the pointer goes back where it was.
  local X Y SCREEN WINDOW WIDTH HEIGHT x y
  eval "$(xdotool getmouselocation --shell)"; local px=$X py=$Y
  xdotool mousemove --sync --window "$1" 0 0
  eval "$(xdotool getmouselocation --shell)"; x=$X y=$Y
  xdotool mousemove --sync "$px" "$py"
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$x $y $WIDTH $HEIGHT"
}
ks_key()    { xdotool key --delay 60 "$@"; command sleep 0.1; ks_settle; }
ks_type()   { xdotool type --delay 40 "$1"; command sleep 0.1; ks_settle; }
# The pointer to X Y, waiting until it is there. (xdotool's own wait, --sync, waits for a motion: when the
# pointer is already at X Y it waits some 15 seconds for nothing.)
ks_to() {
  local X= Y= SCREEN= WINDOW=
  eval "$(xdotool getmouselocation --shell 2>/dev/null)"
  [ "$X" = "$1" ] && [ "$Y" = "$2" ] || xdotool mousemove --sync "$1" "$2"
}
ks_move()   { ks_to "$1" "$2"; command sleep 0.1; ks_settle; }
ks_click()  { ks_to "$1" "$2"; xdotool click 1; command sleep 0.1; ks_settle; }
ks_rclick() { ks_to "$1" "$2"; xdotool click 3; command sleep 0.1; ks_settle; }
ks_dclick() { ks_to "$1" "$2"; xdotool click --repeat 2 --delay 80 1; command sleep 0.1; ks_settle; }
ks_drag()   { xdotool mousemove --sync "$1" "$2" mousedown 1 sleep 0.1 \
                      mousemove --sync $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) sleep 0.1 \
                      mousemove --sync "$3" "$4" sleep 0.1 mouseup 1; command sleep 0.1; ks_settle; }
# The system's own Python when there is one: a version manager's shim in front of it takes seconds to
# start on a loaded machine, and a story reads many pictures.
E2E_PYTHON=$(command -v /usr/bin/python3 || command -v python3)
ks_pixels() { "$E2E_PYTHON" "$E2E_HERE/pixels.py" "$@"; }

ks_two_rectangles() {
  ks_click 47 105                      # drawing toolbar: 矩形
  ks_drag 300 300 500 452
  ks_drag 700 500 900 652
  ks_click 22 105; ks_click_empty      # 选择, then a click on an empty place
  local shot; shot=$(ks_shot rectangles)
  read -r ax0 ay0 ax1 ay1 < <(ks_pixels "$shot" bbox 250 250 550 500 000000 80)
  read -r bx0 by0 bx1 by1 < <(ks_pixels "$shot" bbox 650 450 950 700 000000 80)
  [ "$ax0" != none ] && [ "$bx0" != none ] || fail "the rectangles were not drawn"
}
# An ellipse (400,300)-(600,450) and a rectangle (700,300)-(900,450) drawn with the drawing toolbar's
# tools, then the select tool and a click on an empty place: nothing selected.
ks_ellipse_and_rectangle() {
  ks_click 71 105                      # drawing toolbar: 椭圆
  ks_drag 400 300 600 450
  ks_click 47 105                      # 矩形
  ks_drag 700 300 900 450
  ks_click 22 105                      # 选择 tool
  ks_click 1000 800                    # an empty place
}
# The red rectangle (the one figure filled red) in the drawing window, not in the property panel
# (whose fill swatch shows red while the rectangle is selected), on a screenshot named SHOT:
# "x0 y0 x1 y1", or "none". The drawing window is the one ks_view_box has read, or before that the
# one the screenshot shows (none without one).
ks_red_box() {
  local shot view; shot=$(ks_shot "$1")
  view=${KS_VIEW_BOX:-$(ks_pixels "$shot" view 60 200)}
  [ "$view" != none ] || { echo none; return 0; }
  ks_pixels "$shot" bbox $view ff0000 40
}
# FILE written by korvo_make_drawing with COUNT figures and opened in the editor, once its red
# rectangle is in view: sets 'box' ("x0 y0 x1 y1"), x0 y0 x1 y1 and its middle cx cy.
ks_open_large_drawing() {  # FILE COUNT
  "$(dirname "$E2E_KORVO")/korvo_make_drawing" "$1" "$2" || fail "the drawing of $2 figures was not made"
  ks_start "$1"
  box=none
  local end=$(( SECONDS + 120 ))
  while :; do box=$(ks_red_box opened); [ "$box" != none ] || [ "$SECONDS" -ge "$end" ] && break; sleep 1; done
  [ "$box" != none ] || fail "the drawing did not come up"
  ks_view_box
  read -r x0 y0 x1 y1 <<<"$box"
  cx=$(( (x0 + x1) / 2 )); cy=$(( (y0 + y1) / 2 ))
}
ks_open_new_template() {
  W=$(ks_geometry "$KS_WIN" | cut -d' ' -f3)
  px() { echo $(( W - 1600 + $1 )); }
  ks_click $(px 1449) 958                    # the panel group's tab 模版库
  tree_shown() { [ "$(ks_pixels "$(ks_shot library)" count $(px 1330) 200 $(px 1500) 240 000000 80)" -gt 20 ]; }
  ks_until 60 tree_shown || fail "the template library panel did not come up"
  ks_click $(px 1400) 219                    # DrawType
  ks_click $(px 1343) 165                    # new
  ks_titled_window "输入名称与注释" 60 >/dev/null || fail "no name dialog for the new template"
  ks_type tpl; ks_key Return
  ks_no_titled_window "输入名称与注释" 60 || fail "the name dialog stayed"
  ks_dclick $(px 1390) 238                   # the template "tpl" under DrawType
  panel_shown() { [ "$(ks_pixels "$(ks_shot template)" count 10 300 200 900 00cc99 10)" -gt 50000 ]; }
  ks_until 60 panel_shown || fail "the template's stencil panel did not come up"
  cell="10 160 110 260"                      # the panel's first cell
}
ks_until()  { local end; end=$(ks_deadline "$1"); shift; while [ "$SECONDS" -lt "$end" ]; do "$@" && return 0; sleep 0.3; done; "$@"; }
ks_busy()   { kill -STOP "$KS_PID"; KS_HELD=1 "$@"; kill -CONT "$KS_PID"; command sleep 0.2; ks_settle; }
ks_wheel()  {
  local button=${1#S} shift=; [ "$button" != "$1" ] && shift=shift
  [ -n "$shift" ] && xdotool keydown shift
  xdotool click --repeat "$2" --delay 30 "$button"
  [ -n "$shift" ] && xdotool keyup shift
  command sleep 0.1; ks_settle
}
ks_windows() { xdotool search --onlyvisible --pid "$KS_PID" 2>/dev/null | wc -l; }

ks_slow_drag() {
  local i n=16 x y
  xdotool mousemove --sync "$1" "$2" mousedown 1 sleep 0.2
  for i in $(seq 1 $n); do
    if [ "$i" -le $(( n - 4 )) ]; then
      x=$(( $1 + ($3 - 8 - $1) * i / (n - 4) )); y=$(( $2 + ($4 - $2) * i / (n - 4) ))
    else
      x=$(( $3 - 2 * (n - i) )); y=$4
    fi
    xdotool mousemove --sync "$x" "$y" sleep 0.08
  done
  sleep 0.3; xdotool mouseup 1; command sleep 0.2; ks_settle
}

ks_toolkit_warnings() {
  tail -n +$(( ${1:-0} + 1 )) "$KS_DIR/korvo.err" | grep -E 'Gtk-|Gdk-|GdkPixbuf-|GLib|Pango-|pixman|CRITICAL|WARNING|BUG|assertion failed'
}

ks_clean_stderr() { ks_clean_stderr_after 0; }

ks_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2}
                           END{print x, y, w, h}'
}

ks_dialog() {
  local end; end=$(ks_deadline "${1:-}"); while :; do
    ks_dialog_now && { ks_settle; return 0; }; [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.1
  done
}
ks_dialog_now() {
  local id; for id in $(xdotool search --onlyvisible --pid "$KS_PID" 2>/dev/null); do
    [ "$id" != "$KS_WIN" ] && [ "$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/{print $2}')" -gt 50 ] 2>/dev/null && { echo "$id"; return 0; }
  done; return 1
}

# Opens the customise dialog through the drawing toolbar's customise button (the drop-down at the bar's
# end, found in the screenshot $1, then its entry "自定义...") and prints "ID X Y WIDTH HEIGHT" of the
# dialog.
ks_customize_from_bar() {
  local x0 x1
  read -r x0 _ x1 _ < <(ks_pixels "$1" bbox 585 95 608 115 505050 60)
  [ -n "${x1:-}" ] && [ "$x0" != none ] || fail "no customise button at the end of the drawing toolbar"
  ks_click $(( (x0 + x1) / 2 )) 105
  ks_key Down Return
  ks_window_titled "自定义" 10 || fail "the customise dialog did not open"
}

# Puts a command of the category 视图 on the main toolbar through 工具 > 自定义... (the entry before the
# last): page 命令, the category, the command $1 entries above the category's end, added to the first
# target (主工具条), the dialog shot as $2 if given, then closed.
ks_view_command_to_main_bar() {
  local dlg dx dy
  xdotool windowactivate --sync "$KS_WIN"
  ks_key alt+t
  ks_key Up Up Return
  read -r dlg dx dy _ _ < <(ks_window_titled "自定义" 10) || fail "the customise dialog did not open"
  sleep 1
  ks_click $((dx + 35)) $((dy + 133))      # page 命令
  ks_click $((dx + 400)) $((dy + 87))      # category 视图
  local keys=(End) i
  for (( i = 0; i < $1; i++ )); do keys+=(Up); done
  ks_key "${keys[@]}"
  ks_click $((dx + 617)) $((dy + 378))     # added to 主工具条
  [ -z "${2:-}" ] || ks_shot_window "$dlg" "$2" >/dev/null
  ks_click $((dx + 626)) $((dy + 430))     # 关闭
}

# Opens a menu of the main window by its key ($1, e.g. alt+f), shoots the screen as $2, closes the menu
# again and prints "WIDTH HEIGHT" of the menu as it was open.
ks_menu_size() {
  local menu x y w h i
  ks_key "$1"
  menu=$(ks_dialog 10) || fail "the menu of $1 did not open"
  sleep 0.3
  read -r x y w h < <(ks_geometry "$menu")
  ks_shot_all "$2" >/dev/null
  ks_key Escape
  ks_wait_gone "$menu" || true
  echo "$w $h"
}

ks_wait_size() {
  local x y w h end; end=$(ks_deadline "${3:-}"); while :; do
    read -r x y w h < <(ks_geometry "$1"); eval "$2" && return 0; [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.1
  done
}

ks_stderr_lines() { wc -l < "$KS_DIR/korvo.err"; }

ks_clean_stderr_after() {
  if ks_toolkit_warnings "$1" >&2; then fail "the editor wrote toolkit warnings to stderr"; fi
}

ks_stop() {
  ks_watch_stop 2>/dev/null
  local p; for p in ${KS_PID:-} ${KS_WMPID:-} ${KS_XPID:-}; do kill "$p" 2>/dev/null; kill -CONT "$p" 2>/dev/null; done
  wait 2>/dev/null || true
  [ -n "${KS_DIR:-}" ] && [ -z "${E2E_KEEP:-}" ] && rm -rf "$KS_DIR"
}

# Where the main window's inside ends on the right (an x just beyond it): 1600 on the stories' own
# screen, the screen's width on a narrower one. What is docked at the frame's right edge (the panel
# group, its tabs and caption, the status bar's indicators) stands at fixed distances from it.
ks_frame_right() { local x y w h; read -r x y w h < <(ks_geometry "$KS_WIN"); echo $(( x + w )); }

# The work area that the window manager gives a maximised window, "X Y WIDTH HEIGHT" in screen pixels:
# the screen less the margins it keeps free (1600 x 1000 at the top left on a larger screen); the whole
# screen where no window manager says.
ks_workarea() {
  local area
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
  echo "${area:-0 0 $KS_SCREEN_W $KS_SCREEN_H}"
}

# The drawing window's inside on the screen (the page and the desk around it, between the rulers and
# the scroll bars), read from the screen the first time (through the point 60, 200, near its top left
# corner: nothing may be drawn on that row or column then) and kept for the rest of the story: sets
# KS_VIEW_BOX ("x0 y0 x1 y1") and KS_VX0 KS_VY0 KS_VX1 KS_VY1. The window is as wide as the screen
# allows (1280 to 1600 pixels), so the drawing window's right edge, left of the panels, moves with it.
ks_view_box() {
  if [ -z "${KS_VIEW_BOX:-}" ]; then
    local box=none i
    local end; end=$(ks_deadline); ks_idle >/dev/null || true
    while :; do
      box=$(ks_pixels "$(ks_shot view)" view 60 200); [ "$box" != none ] && break
      [ "$SECONDS" -lt "$end" ] || break; sleep 0.3
    done
    [ "$box" != none ] || fail "no drawing window shows at (60, 200)"
    KS_VIEW_BOX=$box
  fi
  read -r KS_VX0 KS_VY0 KS_VX1 KS_VY1 <<<"$KS_VIEW_BOX"
}
# A click on an empty place of the drawing window, 40 pixels in from its bottom right corner (the
# stories draw nothing there): with the selection tool nothing is selected then.
ks_click_empty() { ks_view_box; ks_click $(( KS_VX1 - 40 )) $(( KS_VY1 - 40 )); }

# What a process is doing, summed over its threads: "TICKS BUSY", the processor time it has used (in
# clock ticks) and how many of its threads run, wait for the processor or wait for the disk. A stopped
# process (ks_busy holds the editor so) counts as idle.
ks_proc_load() {
  local ticks=0 busy=0 pid f s a
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    for f in /proc/"$pid"/task/*/stat; do
      { read -r s < "$f"; } 2>/dev/null || continue
      read -ra a <<<"${s##*) }"
      case ${a[0]} in R|D) busy=$(( busy + 1 )) ;; esac
      ticks=$(( ticks + a[11] + a[12] ))
    done
  done
  echo "$ticks $busy"
}

ks_idle() {
  [ -n "${KS_HELD:-}" ] && return 0
  [ -n "${KS_PID:-}" ] && ks_alive "$KS_PID" || return 0
  local end quiet=0 last=-1 now busy; end=$(ks_deadline "${1:-}")
  while :; do
    read -r now busy < <(ks_proc_load "$KS_PID" "${KS_XPID:-}" "${KS_WMPID:-}")
    if [ "$busy" = 0 ] && [ "$last" -ge 0 ] && [ $(( now - last )) -le 1 ]; then quiet=$(( quiet + 1 )); else quiet=0; fi
    [ "$quiet" -ge 3 ] && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    last=$now; command sleep 0.1
  done
}
ks_settle() { local KS_WAIT_MIN=$KS_SETTLE; ks_idle "$KS_SETTLE" || true; }

ks_wait_title() {
  local end; end=$(ks_deadline "${2:-}"); while :; do
    [ "$(ks_title "$KS_WIN")" = "$1" ] && return 0; [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.2
  done
}
ks_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
ks_wait_shown() {
  local end; end=$(ks_deadline "${2:-}"); while :; do
    ks_viewable "$1" && return 0; [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.1
  done
}
ks_wait_gone() {
  local end; end=$(ks_deadline "${2:-}"); while :; do
    ks_viewable "$1" || return 0; [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.1
  done
}
ks_wait_pixels() {
  local end v name=$2 test=; end=$(ks_deadline "$1"); shift 2
  local args=()
  while [ $# -gt 0 ]; do [ "$1" = -- ] && { test=$2; break; }; args+=("$1"); shift; done
  while :; do
    v=$(ks_pixels "$(ks_shot "$name")" "${args[@]}")
    if [ -n "$test" ]; then eval "$test" && { echo "$v"; return 0; }
    else [ "$v" != none ] && { echo "$v"; return 0; }; fi
    [ "$SECONDS" -lt "$end" ] || { echo "$v"; return 1; }
    sleep 0.3
  done
}

# >>> watch: the editor as a user meets it, watched from outside (tests/e2e/Watch.cpp, korvo_watch).
# The same measures serve stories and trials by hand: how long the window did not answer the window
# manager's ping, the pointer's shape (the busy cursor or not), the window thread's processor time.
# By hand, with ../shared/tools/korvo-session.sh instead of this file (its ks_start sets the same
# KS_DIR, KS_PID and KS_WIN): after its ks_start,
#     KS_WATCH_BIN=build/bin/korvo_watch
#     eval "$(sed -n '/^# >>> watch/,/^# <<< watch/p' tests/e2e/session.sh)"
#     ks_watch_start; ks_watch_mark a; xdotool key ctrl+s; ...; ks_watch_mark b; ks_watch_summary a b
# (tests/e2e/tools/measure_stalls.sh measures the rows of the issue this way, on this file).
#
#   ks_watch_start [LOG]        starts korvo_watch on the editor's main window (KS_WIN, KS_PID); the log
#                               is LOG, else $E2E_OUT/watch.log (kept with the screenshots), else
#                               $KS_DIR/watch.log; returns once the window has answered a first ping.
#                               Sets KS_WATCH_LOG. The program: KS_WATCH_BIN, else korvo_watch beside
#                               the editor. Keep the pointer over the editor's window: the cursor shown
#                               is the one of the window under it.
#   ks_watch_mark NAME          a mark in the log (a word), with the window thread's processor time; returns
#                               once it is written (place one just before the input to measure)
#   ks_watch_file PATH          the log tells when PATH is written (closed after writing, or renamed there)
#   ks_watch_answering FROM [QUIET] [SECONDS]  waits until the window answers again after the mark FROM:
#                               once a ping waited 100 ms or more, the pings of the QUIET ms (300 unless
#                               given) after the last such were all answered within 100 ms (without
#                               any such ping: 2 s of answers); place the end mark then
#   ks_watch_stop               ends korvo_watch (pings never answered are listed at the end of the log)
#   ks_watch_summary FROM [TO]  what the log tells between the marks FROM and TO (the last mark FROM, and
#                               the first TO after it; the log's end without TO); prints a line and the
#                               pauses of 0.5 s or more, and sets (all times in ms, from the mark FROM):
#     w_longest    the longest time the window did not answer: a ping not answered yet, from when it was
#                  sent until it was answered, the times of pings that overlap joined into one
#     w_stalls     how many such times of 0.5 s or more there were
#     w_longest_cpu  the window thread's processor time during the longest (from the pings' samples)
#     w_answered   when the window answered again after the last time it did not answer for 100 ms or
#                  more (0 when it always answered within 100 ms)
#     w_cpu        the window thread's processor time used between the marks (10 ms steps)
#     w_busy       how long the busy cursor was shown, w_busy_spans in how many pieces, w_busy_stalled
#                  how long of it a ping waited for its answer
#     w_gaps       how many gaps there were: pieces of a time of 0.5 s or more without an answer during
#                  which the busy cursor was not shown (at the start and end of such a time, pieces
#                  shorter than KS_WATCH_TOLERANCE ms (100 unless set) are not counted: the pings come
#                  every 60 ms), nor pieces inside it shorter than 20 ms, which no screen shows (w_flickers
#                  counts these); w_gap the longest of the gaps; w_unbroken 1 when there were none
#     w_written    when a file named with ks_watch_file was first written after FROM (-1: not)
#     w_lost       how many pings in the span were never answered
# A time without an answer that goes on beyond TO is taken whole; place TO once the window answers
# again (ks_watch_answering). Times from FROM include the start of the input's program after it
# (xdotool: some tens of ms, more on a loaded machine). The log's lines are told in Watch.cpp.
ks_watch_start() {
  local bin=${KS_WATCH_BIN:-}
  [ -n "$bin" ] || bin=$(dirname "${E2E_KORVO:-}")/korvo_watch
  [ -x "$bin" ] || { echo "ks_watch_start: no korvo_watch program ($bin)" >&2; return 1; }
  if [ -n "${1:-}" ]; then KS_WATCH_LOG=$1
  elif [ -n "${E2E_OUT:-}" ]; then KS_WATCH_LOG=$E2E_OUT/watch.log
  else KS_WATCH_LOG=$KS_DIR/watch.log; fi
  KS_WATCH_FIFO=$KS_DIR/watch.fifo
  rm -f "$KS_WATCH_FIFO"; mkfifo "$KS_WATCH_FIFO"
  : >"$KS_WATCH_LOG"
  "$bin" "$KS_WIN" "$KS_PID" "$KS_WATCH_LOG" "$KS_WATCH_FIFO" 2>>"$KS_DIR/watch.err" &
  KS_WATCH_PID=$!
  local i
  for i in $(seq 600); do
    grep -q ' pong ' "$KS_WATCH_LOG" 2>/dev/null && return 0
    kill -0 "$KS_WATCH_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "ks_watch_start: the window answered no ping within 60 s: $(cat "$KS_DIR/watch.err" 2>/dev/null)" >&2
  return 1
}
ks_watch_mark() {
  [ -n "${KS_WATCH_PID:-}" ] || { echo "ks_watch_mark: no watch running" >&2; return 1; }
  local name=${1// /_} n i
  n=$(grep -c " mark $name " "$KS_WATCH_LOG")
  printf 'mark %s\n' "$name" >"$KS_WATCH_FIFO"
  for i in $(seq 2000); do
    [ "$(grep -c " mark $name " "$KS_WATCH_LOG")" -gt "$n" ] && return 0
    sleep 0.01
  done
  echo "ks_watch_mark: the mark $name was not written" >&2; return 1
}
ks_watch_answering() {
  local from=$1 quiet=${2:-300} limit=${3:-60} end line
  [ "$limit" -ge "${KS_WAIT_MIN:-0}" ] || limit=$KS_WAIT_MIN
  end=$(( SECONDS + limit ))
  line=$(grep -n " mark $from " "$KS_WATCH_LOG" | tail -n 1 | cut -d: -f1)
  [ -n "$line" ] || { echo "ks_watch_answering: no mark $from" >&2; return 1; }
  while :; do
    tail -n +"$line" "$KS_WATCH_LOG" | awk -v quiet="$quiet" '
      $2 == "ping" { sent[$3] = $1; order[n++] = $3 }
      $2 == "pong" { got[$3] = $1 }
      { now = $1 }
      END {
        # A ping that waited 100 ms or more since the mark; the pings of the last QUIET ms all answered
        # within 100 ms, and none older still waiting.
        for (i = 0; i < n; i++) {
          s = order[i]; t = (s in got) ? got[s] : now
          if (t - sent[s] >= 100) { slow = 1; last_slow = t }
        }
        for (i = 0; i < n; i++) {
          s = order[i]
          if (!(s in got) && now - sent[s] >= 100) exit 1
        }
        since = slow ? last_slow : (n ? sent[order[0]] : now)
        if (now - since < (slow ? quiet : 2000)) exit 1
        k = 0
        for (i = 0; i < n; i++) { s = order[i]; if (sent[s] > since && (s in got)) k++ }
        exit (k >= 3 ? 0 : 1)
      }' && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
ks_watch_file() { printf 'file %s\n' "$(realpath -m "$1")" >"$KS_WATCH_FIFO"; }
ks_watch_stop() {
  [ -n "${KS_WATCH_PID:-}" ] || return 0
  kill "$KS_WATCH_PID" 2>/dev/null; wait "$KS_WATCH_PID" 2>/dev/null
  KS_WATCH_PID=
  rm -f "$KS_WATCH_FIFO"
}
ks_watch_summary() {
  local out
  out=$("${E2E_PYTHON:-python3}" - "$KS_WATCH_LOG" "$1" "${2:-}" "${KS_WATCH_TOLERANCE:-100}" <<'PY'
import sys
log, first, last, tolerance = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
rows = []
for line in open(log, encoding="utf-8", errors="replace"):
    f = line.split()
    if len(f) >= 2:
        try:
            rows.append((float(f[0]), f[1], f[2:]))
        except ValueError:
            pass
marks = [(i, r) for i, r in enumerate(rows) if r[1] == "mark" and r[2] and r[2][0] == first]
if not marks:
    sys.exit("no mark %s in %s" % (first, log))
i0, (t0, _, a0) = marks[-1]
cpu0 = float(a0[-1])
end = None
if last:
    for r in rows[i0 + 1:]:
        if r[1] == "mark" and r[2] and r[2][0] == last:
            end = r
            break
    if end is None:
        sys.exit("no mark %s after the mark %s in %s" % (last, first, log))
log_end = rows[-1][0]
t1 = end[0] if end else log_end
# The window thread's processor time: at the marks, else at the last ping.
if end:
    cpu1 = float(end[2][-1])
else:
    cpu1 = next((float(r[2][1]) for r in reversed(rows) if r[1] == "ping" and float(r[2][1]) >= 0), cpu0)
# The pings: sent, answered (or not).
sent, answered = {}, {}
for t, kind, a in rows:
    if kind == "ping":
        sent[a[0]] = t
    elif kind == "pong":
        answered[a[0]] = t
spans = []
lost = 0
for s, ts in sent.items():
    ta = answered.get(s)
    if ta is None:
        ta = log_end
    if ts <= t1 and ta >= t0:
        spans.append([ts, ta])
        if s not in answered:
            lost += 1
spans.sort()
merged = []
for a, b in spans:
    if merged and a <= merged[-1][1]:
        merged[-1][1] = max(merged[-1][1], b)
    else:
        merged.append([a, b])
longest = max((b - a for a, b in merged), default=0.0)
stalls = [(a, b) for a, b in merged if b - a >= 500]
slow = [(a, b) for a, b in merged if b - a >= 100]
answered_at = (slow[-1][1] - t0) if slow else 0.0
# The busy cursor: its pieces, from the cursor shown at FROM on, as far as the last stall reaches.
reach = max([t1] + [b for a, b in merged])
cursors = [(t, a[-1] == "1") for t, kind, a in rows if kind == "cursor"]
busy_now = False
for t, is_busy in cursors:
    if t <= t0:
        busy_now = is_busy
busy_from = t0 if busy_now else None
busy = []
for t, is_busy in cursors:
    if t <= t0 or t > reach:
        continue
    if is_busy and not busy_now:
        busy_from = t
    elif busy_now and not is_busy:
        busy.append((busy_from, t))
    busy_now = is_busy
if busy_now:
    busy.append((busy_from, reach))
busy_ms = sum(min(b, t1) - max(a, t0) for a, b in busy if min(b, t1) > max(a, t0))
# The window thread's processor time over a time without an answer, from the pings' samples around it.
samples = [(t, float(a[1])) for t, kind, a in rows if kind == "ping" and float(a[1]) >= 0]
def cpu_over(a, b):
    before = [c for t, c in samples if t <= a]
    after = [c for t, c in samples if t >= b]
    return (after[0] if after else samples[-1][1]) - (before[-1] if before else samples[0][1]) if samples else 0.0
longest_cpu = max(((b - a, cpu_over(a, b)) for a, b in merged), default=(0.0, 0.0))[1]
# How long the busy cursor was shown while a ping waited for its answer.
busy_stalled = sum(max(0.0, min(b, d) - max(a, c)) for a, b in merged for c, d in busy)
# The gaps: the pieces of each stall without the busy cursor.
gaps, details, flickers = [], [], []
for a, b in stalls:
    pieces, at = [], a
    for c, d in busy:
        if d <= a or c >= b:
            continue
        if c > at:
            pieces.append((at, c))
        at = max(at, d)
    if at < b:
        pieces.append((at, b))
    counted = []
    for c, d in pieces:
        at_edge = c == a or d == b
        if at_edge and d - c < tolerance:
            continue
        if not at_edge and d - c < 20:
            flickers.append((c, d))
            continue
        counted.append((c, d))
    gaps += counted
    details.append("  not answering %.0f ms from +%.0f (window thread %.0f ms): %s" % (b - a, a - t0, cpu_over(a, b),
        "busy cursor all along" if not counted else
        "without the busy cursor " + ", ".join("%.0f ms from +%.0f" % (d - c, c - t0) for c, d in counted)))
written = -1.0
for t, kind, a in rows:
    if kind == "file" and t >= t0 and a and a[-1] in ("written", "moved"):
        written = t - t0
        break
gap = max((d - c for c, d in gaps), default=0.0)
print("w_longest=%d w_stalls=%d w_answered=%d w_cpu=%d w_busy=%d w_busy_spans=%d w_busy_stalled=%d w_gaps=%d w_gap=%d w_unbroken=%d w_written=%d w_lost=%d w_flickers=%d w_longest_cpu=%d"
      % (round(longest), len(stalls), round(answered_at), round(cpu1 - cpu0), round(busy_ms), len(busy), round(busy_stalled),
         len(gaps), round(gap), 0 if gaps else 1, round(written), lost, len(flickers), round(longest_cpu)))
print("%s..%s (%.0f ms): longest without an answer %.0f ms (%d of 0.5 s or more), answering again at +%.0f ms; "
      "window thread %.0f ms; busy cursor %.0f ms in %d pieces; %d gaps without it (longest %.0f ms)%s%s"
      % (first, last or "end", t1 - t0, longest, len(stalls), answered_at, cpu1 - cpu0, busy_ms, len(busy),
         len(gaps), gap, ", %d flickers" % len(flickers) if flickers else "",
         "; file written at +%.0f ms" % written if written >= 0 else ""))
for d in details:
    print(d)
PY
) || return 1
  eval "$(grep '^w_' <<<"$out")"
  grep -v '^w_' <<<"$out"
}
# <<< watch
