#!/usr/bin/env bash
# A key given to the recovery panel's toggle comes back in every run that has the panel, also after a
# run without it in which another key was changed. A drawing drawn in and killed with kill -9 leaves a
# recovery copy; at the next start the panel ("恢复备份数据", on the left, the copy's name in red) is
# there, and through 工具 > 键盘映射... its toggle (category 视图) gets Ctrl+Shift+K, which hides and
# shows it. Ctrl+Q ends the editor; the copies are taken away, so the next run has no panel: there
# "新建" gets Ctrl+Shift+J. The copies put back, the run after that has the panel again (docked after
# the start, as always): Ctrl+Shift+K hides it, Ctrl+Shift+J makes a new drawing, and the key-map
# dialog shows Ctrl+Shift+K for the toggle as it did when it was given.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

trace=$KS_DIR/trace.log
store=$KS_DIR/home/Library/file.korvo
copies=$KS_DIR/copies.korvo

# The copy's name, written in red in the panel's list, at the left below the panel's caption; gone,
# the panel leaves its room to the drawings (no empty grey of the frame where it stood).
panel_shown() { [ "$(ks_pixels "$(ks_shot "$1")" bbox 0 150 230 280 ff0000 80)" != none ]; }
panel_hidden() {
  local shot; shot=$(ks_shot "$1")
  [ "$(ks_pixels "$shot" bbox 0 150 230 280 ff0000 80)" = none ] && [ "$(ks_pixels "$shot" count 20 300 200 900 dddcda 6)" -lt 1000 ]
}
# A key pressed at the main window.
press() { xdotool windowactivate --sync "$KS_WIN" key --clearmodifiers "$1"; }
# Ends the editor with Ctrl+Q, as a user does, and waits until it is gone.
quit_by_keys() {
  press ctrl+q
  ks_wait_end
}
# 工具 > 键盘映射... (the last entry); sets dlg dx dy (the dialog's inside on the screen).
open_key_map() {
  xdotool windowactivate --sync "$KS_WIN"
  ks_key alt+t
  ks_key Up Return
  read -r dlg dx dy _ _ < <(ks_window_titled "键盘映射" 10) || fail "the key-map dialog did not open"
  ks_idle
}
# In the dialog, the recovery panel's toggle chosen (视图's commands: the toolbars' toggles, then the
# recovery panel's, the four panels' of the group, "自定义", "状态栏", "全屏显示").
choose_recovery_toggle() {
  ks_click $((dx + 150)) $((dy + 45))    # 类别
  ks_key Down Down Return                # 文件, 编辑, 视图
  ks_click $((dx + 100)) $((dy + 103))
  ks_key End Up Up Up Up Up Up Up
}
# The keys the chosen command has ("当前键"), in a picture of the dialog.
KEYS_BOX="312 32 606 222"
# The command chosen in the dialog gets KEY ("指定"), and the dialog closes ("关闭").
assign_and_close() {
  ks_click $((dx + 460)) $((dy + 268))   # the field "按新快捷键"
  xdotool key "$1"; ks_idle
  ks_click $((dx + 350)) $((dy + 327))   # 指定
  ks_shot_window "$dlg" "assigned-$1" >/dev/null
  ks_click $((dx + 567)) $((dy + 369))   # 关闭
  ks_no_titled_window "键盘映射" 10 || fail "the key-map dialog did not close"
ks_clean_stderr
}

# A rectangle drawn in the new drawing, its copy written by the autosave, and the editor killed.
KORVO_TRACE_MOTION=$trace ks_start
ks_click 47 105
ks_drag 300 300 500 452
ks_until 20 grep -q ' autosave [0-9.]* 1 ' "$trace" || fail "no autosave tick wrote a copy of the drawing"
# The tick hands the copy to a writer of its own; the store is put in place whole once it is written.
ks_wait_file "$store" 20 || fail "the autosave's copy did not reach the recovery store"
kill -9 "$KS_PID"; wait "$KS_PID" 2>/dev/null; KS_PID=
cp "$store" "$copies"

# The run with the panel: its toggle gets Ctrl+Shift+K.
ks_start
ks_until 10 panel_shown with-panel || fail "the recovery panel is not offered"
lines=$(ks_stderr_lines)
open_key_map
choose_recovery_toggle
assign_and_close ctrl+shift+k
press ctrl+shift+k
ks_until 10 panel_hidden key-hid-it || fail "Ctrl+Shift+K did not hide the recovery panel in the run it was given in"
press ctrl+shift+k
ks_until 10 panel_shown key-showed-it || fail "Ctrl+Shift+K did not show the recovery panel again"
ks_clean_stderr_after "$lines"
quit_by_keys

# A run without copies, so without the panel: another key changes.
rm -f "$store"
ks_start
panel_hidden without-panel || fail "the recovery panel is offered without copies"
open_key_map
ks_click $((dx + 100)) $((dy + 103))     # 文件: 新建
assign_and_close ctrl+shift+j
quit_by_keys

# The copies back: the panel docks after the start, and its key runs its toggle.
cp "$copies" "$store"
ks_start
ks_until 10 panel_shown panel-back || fail "the recovery panel is not offered again"
press ctrl+shift+k
ks_until 10 panel_hidden key-kept || fail "Ctrl+Shift+K no longer hides the recovery panel after a run without it"
# The key changed meanwhile holds too: a second new drawing.
press ctrl+shift+j
new_drawing() { ks_title "$KS_WIN" | grep -q '^未命名2'; }
ks_until 10 new_drawing || fail "Ctrl+Shift+J made no new drawing (the title is '$(ks_title "$KS_WIN")')"
ks_shot new-drawing >/dev/null
# The dialog shows the toggle's key as it did when it was given.
open_key_map
choose_recovery_toggle
shown=$(ks_shot_window "$dlg" key-shown)
[ "$(ks_pixels "$shown" same $KEYS_BOX "$E2E_OUT/assigned-ctrl+shift+k.png" 0 0 16)" -le 20 ] \
  || fail "the key-map dialog does not show Ctrl+Shift+K for the recovery panel's toggle"
ks_key Escape
ks_no_titled_window "键盘映射" 10 || fail "the key-map dialog did not close"
ks_clean_stderr
quit_by_keys
