#!/usr/bin/env bash
# Two rectangles, then Ctrl+A: the screen shows the selection's frames over them in its colour
# (magenta). 文件 -> 打印预览 shows the rectangles in their own colour (black outlines) and nothing in
# the selection's colour; the preview has the focus as it opens, and Escape, pressed without a click
# into it, closes it. 文件 -> 打印设置 opens on the drawing's paper: its paper box shows the paper's
# name (a long one, "Letter, 8 1/2 x 11 in" for the page the editor takes without a printer), not
# the box's four-character caption "纸张大小".
source "$(dirname "$0")/session.sh"; e2e_init "$@"

magenta() { ks_pixels "$1" count "$2" "$3" "$4" "$5" ff00ff 90; }

ks_start
started=$(ks_stderr_lines)
ks_two_rectangles
ks_key ctrl+a
shot=$(ks_shot selected)
sel=$(magenta "$shot" 250 250 950 700)
[ "$sel" -ge 100 ] || fail "Ctrl+A shows no selection frames on screen ($sel magenta pixels): the story's premise"

# 文件 -> 打印预览 (the eighth item).
ks_key alt+f
ks_key Down Down Down Down Down Down Down Return
read -r pid px py pw ph < <(ks_window_titled 预览打印 10) || fail "no preview window"
ks_active 预览打印 10 >/dev/null || { ks_shot_all not-active >/dev/null; fail "the preview window is not the active window"; }
sleep 1
preview=$(ks_shot_window "$pid" preview)
read -r qx0 qy0 qx1 qy1 < <(ks_pixels "$preview" paper 0 $((pw - 1)) $((ph * 3 / 4)))
[ "$qx0" != none ] || fail "no paper in the preview"
dark=$(ks_pixels "$preview" count "$qx0" "$qy0" "$qx1" "$qy1" 000000 170)
[ "$dark" -ge 100 ] || fail "the preview shows no black outlines ($dark dark pixels)"
shown=$(magenta "$preview" "$qx0" "$qy0" "$qx1" "$qy1")
[ "$shown" -eq 0 ] || fail "the preview shows $shown pixels in the selection's colour"

# Escape, the pointer still over the drawing window: the preview had the focus and closes.
ks_key Escape
ks_no_titled_window 预览打印 10 || { ks_shot_all escape-kept >/dev/null; fail "Escape did not close the preview"; }

# 文件 -> 打印设置 (the ninth item): the paper box shows the drawing's paper.
ks_key alt+f
ks_key Down Down Down Down Down Down Down Down Return
read -r did dx dy dw dh < <(ks_window_titled 页面设置 10) || { ks_shot_all no-setup >/dev/null; fail "no page set-up dialog"; }
sleep 0.5
setup=$(ks_shot_window "$did" page-setup)
# The paper box is the dialog's first row, under the group's caption (which reads "纸张大小" itself):
# its text, left of the drop-down button, runs some 160 pixels for the paper's name, some 60 for
# the caption's four characters.
read -r tx0 ty0 tx1 ty1 < <(ks_pixels "$setup" bbox $((dw / 25)) $((dh * 12 / 100)) $((dw * 85 / 100)) $((dh * 24 / 100)) 000000 120)
[ "$tx0" != none ] || fail "no text in the paper box"
[ $((tx1 - tx0)) -ge 110 ] || fail "the paper box shows a short text ($((tx1 - tx0)) pixels wide), not the paper's name"
ks_key Escape
ks_no_titled_window 页面设置 10 || fail "the page set-up did not close on Escape"
ks_quit_discarding
ks_clean_stderr_after "$started"
