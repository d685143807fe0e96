#!/usr/bin/env bash
# The print preview of a new drawing, the first window the editor opens beside its main window, and the
# customise dialog, opened from the toolbar menu of a right click on the empty bar area beside the
# toolbars, each opened and closed: the editor writes nothing to stderr on the way (the preview's
# buttons and the dialog's lists' scroll bars were once laid out at negative sizes), and the preview's
# window lies wholly on the screen and shows the whole page.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_start
ks_key ctrl+n
ks_idle
ks_shot started >/dev/null
before=$(ks_stderr_lines)

# "文件" > "打印预览".
ks_key alt+f v
read -r prev _ < <(ks_window_titled "预览打印" 20) || fail "the print preview did not open"
ks_idle
read -r px py pw ph < <(ks_geometry "$prev")
ks_shot_all preview >/dev/null
ks_shot_window "$prev" preview_window >/dev/null
# The frame, its title bar and borders included, lies on the screen.
[ "$px" -ge 0 ] && [ "$py" -ge 16 ] && [ $((px + pw)) -le $KS_SCREEN_W ] && [ $((py + ph)) -le $KS_SCREEN_H ] ||
  fail "the print preview's window ($px $py $pw $ph) does not fit on the $KS_SCREEN_W x $KS_SCREEN_H screen"
# The whole page is in view: the white paper ends above the window's status line, with the paper's
# shadow under it (a page cut off runs white to the bottom of the preview's canvas, without a shadow).
inside=$(ks_shot_window "$prev" preview_inside)
read -r wx0 wy0 wx1 wy1 < <(ks_pixels "$inside" bbox 0 60 $((pw - 1)) $((ph - 1)) ffffff 0)
[ "${wx0:-none}" != none ] || fail "no page in the print preview"
shadow=$(ks_pixels "$inside" count "$wx0" $((wy1 + 1)) "$wx1" $((wy1 + 4)) 000000 40)
[ "$wy1" -lt $((ph - 20)) ] && [ "$shadow" -gt $(( wx1 - wx0 )) ] ||
  fail "the print preview does not show the whole page (the paper spans $wx0 $wy0 $wx1 $wy1 of $pw x $ph, $shadow shadow pixels under it)"
xdotool windowactivate --sync "$prev" key --clearmodifiers alt+F4 2>/dev/null || true
ks_no_titled_window "预览打印" 10 || fail "the print preview did not close"
ks_idle
ks_shot closed >/dev/null

# Beside the last bar of the first row of bars (the row ends left of x = 1480):
# the toolbar menu, whose last entry is "自定义".
ks_rclick 1500 75
ks_key Up Return
read -r dlg dx dy dw dh < <(ks_window_titled "自定义" 10) || fail "the toolbar menu beside the bars did not open the customise dialog"
ks_idle  # laid out and shown
ks_shot_window "$dlg" customise >/dev/null
# Its other pages one by one, each laid out and drawn: "工具条", "菜单", "键盘", "工具".
for x in 110 180 250 320; do ks_click $((dx + x)) $((dy + 25)); done
ks_shot_window "$dlg" customise_last_page >/dev/null
ks_key Escape
ks_no_titled_window "自定义" 10 || fail "the customise dialog did not close"

after=$(ks_stderr_lines)
if [ "$after" -ne "$before" ]; then
  tail -n +$((before + 1)) "$KS_DIR/korvo.err" | sort | uniq -c >&2
  fail "the editor wrote $((after - before)) lines to stderr while the dialogs were open"
fi
ks_clean_stderr
ks_quit
