#!/usr/bin/env bash
# Stencil drags of many figures watched from outside as a user meets them (korvo_watch, ks_watch_* in
# session.sh): 30,000 rectangles pasted into a template's drawing, dragged onto its stencil panel and
# named there, then the new element dragged from the panel into the first drawing and the drawing
# saved. Wherever the window does not answer the window manager's ping for half a second or more -
# the release over the panel, the storing after the name dialog's 确定, the drag into the drawing and
# its release, the save - the busy cursor is shown all along, and it is seen at each of those waits;
# while the name dialog waits for the user it is not. Nothing is asserted on durations.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

count=30000
drawing=$KS_DIR/many.vec
ks_open_large_drawing "$drawing" "$count"
ks_click_empty
ks_key ctrl+a ctrl+c
ks_watch_start || fail "the watcher did not start"

# The waits between two marks: no half second or more without an answer and without the busy cursor,
# no ping left unanswered; with 'seen', the busy cursor shown at least once.
watched() {  # FROM TO WHAT [seen]
  ks_watch_summary "$1" "$2" >"$E2E_OUT/summary-$1.txt" || fail "no summary of $3"
  [ "$w_gaps" = 0 ] || fail "$3: the window did not answer for $w_gap ms without the busy cursor ($(cat "$E2E_OUT/summary-$1.txt"))"
  [ "$w_lost" = 0 ] || fail "$3: $w_lost pings were never answered"
  [ "${4:-}" != seen ] || [ "$w_busy_spans" -ge 1 ] || fail "$3: the busy cursor was not shown"
}

# A template in the library DrawType, opened: its drawing and its stencil panel come up.
ks_open_new_template

# The figures pasted into the template's drawing, selected; the red one is pressed to drag them all.
ks_click 640 900
ks_key ctrl+v
red() { ks_pixels "$(ks_shot "$1")" bbox 260 150 $(px 1290) 960 ff0000 40; }
pasted=$(red pasted)
[ "$pasted" != none ] || fail "the pasted figures do not show their red rectangle"
read -r x0 y0 x1 y1 <<<"$pasted"
sx=$(( (x0 + x1) / 2 )); sy=$(( (y0 + y1) / 2 ))

# Dragged onto the panel and let go there; the name dialog, then 确定.
ks_watch_mark out
xdotool mousemove --sync $sx $sy mousedown 1 sleep 0.2
for x in $(( sx - 100 )) $(( sx - 250 )) 250 150 100; do xdotool mousemove --sync $x $sy sleep 0.15; done
ks_watch_mark out_release
xdotool mouseup 1
ks_titled_window "输入名称与注释" 120 >/dev/null || fail "dropped on the stencil panel, the selection was not offered as an element"
ks_watch_mark dialog
ks_idle
ks_watch_mark dialog_waits
xdotool key Return
ks_no_titled_window "输入名称与注释" 60 || fail "the name dialog stayed"
ks_watch_answering dialog_waits || fail "the window did not answer again after the new element was named"
ks_watch_mark out_end
watched out out_release "the drag onto the panel"
watched out_release dialog "the release over the panel" seen
ks_watch_summary dialog dialog_waits >"$E2E_OUT/summary-dialog.txt" || fail "no summary of the dialog's wait"
[ "$w_busy" = 0 ] || fail "the busy cursor was shown while the name dialog waited for the user"
watched dialog_waits out_end "the storing of the new element" seen
element() { [ "$(ks_pixels "$(ks_shot element)" differ $cell 00cc99 10)" -gt 500 ]; }
ks_until 30 element || fail "the stencil panel shows no new element"

# The element pressed in the panel and dragged into the first drawing, in small moves as a hand makes
# them, and let go there.
ks_click 265 139                           # the first drawing's tab
ks_idle
moves=()
for i in $(seq 1 30); do moves+=(mousemove $(( 60 + 640 * i / 30 )) $(( 200 + 500 * i / 30 )) sleep 0.03); done
ks_watch_mark in
xdotool mousemove --sync 60 200 mousedown 1 sleep 0.2 "${moves[@]}" sleep 0.2
ks_watch_mark in_release
xdotool mouseup 1
ks_watch_answering in_release || fail "the window did not answer again after the element's drop"
ks_watch_mark in_end
watched in in_release "the drag into the drawing"
watched in_release in_end "the element's drop" seen

# Saved: the busy cursor while it is written, and the drawing holds its own figures and the group.
ks_watch_file "$drawing"
ks_watch_mark save
xdotool key ctrl+s
ks_watch_answering save || fail "the window did not answer again after Ctrl+S"
ks_wait_file "$drawing"
ks_watch_mark save_end
watched save save_end "the save" seen
[ "$w_written" -ge 0 ] || fail "the drawing was not written"
list=$(dirname "$E2E_KORVO")/korvo_list_figures
saved() { "$list" "$drawing" >"$KS_DIR/saved.txt" 2>/dev/null && [ "$(wc -l <"$KS_DIR/saved.txt")" = $(( count + 1 )) ]; }
ks_until 30 saved || fail "the saved drawing does not hold its figures and the dropped group ($(wc -l <"$KS_DIR/saved.txt") listed)"
[ "$(tail -n 1 "$KS_DIR/saved.txt" | cut -d' ' -f1)" = 2 ] || fail "the dropped element is no group"
ks_watch_stop
ks_clean_stderr
