#!/usr/bin/env bash
# The editor watched from outside as a user meets it (korvo_watch, ks_watch_* in session.sh): a
# drawing of 100,000 rectangles opened, the pointer on it, the window answers the window manager's
# pings; all of it selected, deleted and the deletion undone, each an edit of many figures, which the
# window thread works through with the busy cursor shown. The watcher sees the window not answering
# while the busy cursor is shown, the window answering every ping again afterwards, and the window
# thread's processor time between the marks. No durations are asserted, only what was seen (and the
# processor time within generous bounds).
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_open_large_drawing "$KS_DIR/large.vec" 100000
ks_click_empty
ks_move "$cx" "$cy"                      # the cursor shown is the one of the drawing window
ks_watch_start || fail "the watcher did not start"

# Idle: every ping is answered, with the usual cursor.
ks_watch_mark idle
answers_since_idle() { [ "$(sed -n '/ mark idle /,$p' "$KS_WATCH_LOG" | grep -c ' pong ')" -ge 5 ]; }
ks_until 10 answers_since_idle || fail "the idle window answered fewer than 5 pings"
ks_watch_mark idle_end
ks_watch_summary idle idle_end || fail "no summary of the idle span"
[ "$w_lost" = 0 ] || fail "the idle window left $w_lost pings unanswered"
[ "$w_busy_spans" = 0 ] || fail "the idle window showed the busy cursor"

# The edits, one after the other, each once the editor is idle again.
ks_watch_mark edits
for key in ctrl+a Delete ctrl+z; do
  xdotool key "$key"
  sleep 0.2; ks_idle || fail "the editor did not become idle after $key"
done
ks_watch_mark edits_end
ks_watch_summary edits edits_end || fail "no summary of the edits"
[ "$w_busy_spans" -ge 1 ] || fail "the busy cursor was not seen during the edits of 100,000 figures"
[ "$w_busy_stalled" -gt 0 ] ||
  fail "the window answered every ping while the busy cursor was shown (longest without an answer: $w_longest ms)"
[ "$w_lost" = 0 ] || fail "$w_lost pings of the edits were never answered"
[ "$w_cpu" -gt 0 ] && [ "$w_cpu" -lt 120000 ] || fail "the window thread used $w_cpu ms for the edits"
grep -q ' cursor watch .* 1$' "$KS_WATCH_LOG" || fail "no cursor named watch in the log"
ks_watch_stop
grep -q ' stop$' "$KS_WATCH_LOG" || fail "the watcher's log has no end"
ks_clean_stderr
