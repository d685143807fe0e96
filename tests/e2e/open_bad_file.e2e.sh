#!/usr/bin/env bash
# A file that is no drawing, named on the command line: the editor comes up with a new empty drawing
# and says why the file did not open in a message box centred over the finished frame, which shows no
# tab of that file. The same file chosen in the open dialog: its message shows over the drawings that
# were open, again without a tab of its own.
source "$(dirname "$0")/session.sh"; e2e_init "$@"
BAD=$KS_DIR/bad.vec
echo "not a drawing" >"$BAD"

# Started as a user starts it: the window manager places the frame (maximised), nothing moves it.
ks_xserver
XDG_RUNTIME_DIR=$KS_DIR/run KORVO_HOME=$KS_DIR/home LANG=C.UTF-8 NO_AT_BRIDGE=1 \
  "$E2E_KORVO" "$BAD" >>"$KS_DIR/korvo.out" 2>>"$KS_DIR/korvo.err" &
KS_PID=$!
box=$(ks_titled_window "Korvo" 30) || fail "no message about the bad file"
KS_WIN=$(ks_titled_window "未命名1 - Korvo" 10) || fail "the frame does not show the new drawing behind the message"
ks_idle
ks_shot_all start-message >/dev/null
read -r fx fy fw fh < <(ks_geometry "$KS_WIN")
read -r bx by bw bh < <(ks_geometry "$box")
dx=$(( (bx + bw / 2) - (fx + fw / 2) )); dy=$(( (by + bh / 2) - (fy + fh / 2) ))
[ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ] || fail "the message box stands $dx, $dy pixels off the frame's centre"
# Maximised: nearly as wide as the room the window manager gives a maximised window.
read -r _ _ aw _ < <(ks_workarea)
[ "$fw" -ge $(( aw - 100 )) ] || fail "the frame behind the message is $fw pixels wide of $aw, not maximised"
ks_key Return
ks_no_titled_window "Korvo" 10 || fail "the message did not close"
ks_idle
before=$(ks_shot tabs-before)

# 文件 → 打开: the bad file typed into the dialog.
ks_key ctrl+o
ks_dialog 10 >/dev/null || fail "no open dialog"
ks_idle
ks_key ctrl+l; ks_type "$BAD"; ks_key Return
ks_titled_window "Korvo" 10 >/dev/null || fail "no message about the bad file chosen in the dialog"
ks_idle
behind=$(ks_shot tabs-behind-message)
# The tab strip right of the new drawing's tab as it was: no tab beside it.
[ "$(ks_pixels "$behind" same 100 128 900 150 "$before" 0 0 0)" -eq 0 ] || fail "a tab shows behind the message"
[ "$(ks_title "$KS_WIN")" = "未命名1 - Korvo" ] || fail "the title reads \"$(ks_title "$KS_WIN")\" behind the message"
ks_key Return
ks_no_titled_window "Korvo" 10 || fail "the message did not close"
ks_idle
[ "$(ks_pixels "$(ks_shot tabs-after)" same 100 128 900 150 "$before" 0 0 0)" -eq 0 ] || fail "a tab shows after the message"

ks_quit
ks_clean_stderr
