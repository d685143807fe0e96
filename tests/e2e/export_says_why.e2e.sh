#!/usr/bin/env bash
# 文件 -> 保存图片 with nothing selected: the export dialog does not offer the selection, which would
# write nothing, but the current layer, and 确定 writes the picture of both figures. The selection
# chosen all the same is answered by a message, the dialog staying for another choice. A picture that
# cannot be written (into a folder that takes no files) is answered by a message too.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# 文件 -> 保存图片 (the sixth item), the file name typed into the file dialog; waits for the export
# dialog.
export_to() {
  ks_key alt+f
  ks_key Down Down Down Down Down Return
  ks_titled_window 保存图片 10 >/dev/null || fail "no file dialog titled 保存图片"
  ks_idle
  ks_type "$1"
  ks_key Return
  ks_titled_window 图片属性 10 >/dev/null || fail "no picture export dialog for $1"
  ks_idle
}

ks_start
started=$(ks_stderr_lines)
ks_ellipse_and_rectangle            # nothing selected

# The scope offered is the current layer: OK writes both figures.
picture=$KS_DIR/layer.png
export_to "$picture"
ks_shot_all offered-scope >/dev/null
ks_key Return
ks_wait_file "$picture" 10 || { ks_shot_all no-picture >/dev/null; fail "nothing was written for the scope offered"; }
ks_no_titled_window 图片属性 5 || fail "the export dialog stayed open"
cp "$picture" "$E2E_OUT/layer.png"
read -r w h < <(identify -format '%w %h\n' "$picture")
[ "$w" -ge 480 ] && [ "$w" -le 520 ] && [ "$h" -ge 140 ] && [ "$h" -le 170 ] || fail "the picture is $w x $h, not the two figures"
[ "$(ks_pixels "$picture" count 0 0 $(( w * 9 / 20 )) $((h - 1)) 000000 80)" -ge 100 ] || fail "no ellipse in the picture"
[ "$(ks_pixels "$picture" count $(( w * 11 / 20 )) 0 $((w - 1)) $((h - 1)) 000000 80)" -ge 100 ] || fail "no rectangle in the picture"

# 当前选择图形 chosen all the same (the scope group is the third stop of the focus chain; the button
# above the one offered): OK says that nothing is selected and the dialog stays.
none=$KS_DIR/selection.png
export_to "$none"
ks_key Tab Tab Tab Up
ks_shot_all selection-chosen >/dev/null
ks_key Return
box=$(ks_titled_window Korvo 10) || { ks_shot_all no-message >/dev/null; fail "no message for an export of an empty selection"; }
ks_shot_window "$box" nothing-selected-message >/dev/null
ks_key Return
ks_no_titled_window Korvo 10 || fail "the message did not go on Return"
ks_titled_window 图片属性 5 >/dev/null || fail "the export dialog closed on an empty selection"
ks_key Escape
ks_no_titled_window 图片属性 5 || fail "the export dialog did not go on Escape"
[ ! -e "$none" ] || fail "a picture was written for an empty selection"

# A folder that takes no files, whoever writes: the failed write is said.
refused=/proc/korvo-export-$$.png
export_to "$refused"
ks_key Return
box=$(ks_titled_window Korvo 10) || { ks_shot_all no-message >/dev/null; fail "no message for a picture that could not be written"; }
ks_shot_window "$box" write-failed-message >/dev/null
ks_key Return
ks_no_titled_window Korvo 10 || fail "the message did not go on Return"
[ ! -e "$refused" ] || fail "the picture was written after all"
ks_clean_stderr_after "$started"
