#!/usr/bin/env bash
# The paper chosen in 文件 -> 打印设置 is the drawing's paper: a new drawing, before any paper was
# chosen, has a letter page, and its 打印预览 shows a letter page (height 1.29 times the width), not
# A4 (1.41). A4 laid across (横向), then 信纸 (8 1/2 x 11 英寸) upright (纵向), each taken with 确定:
# the set-up opened again shows the paper chosen, as it showed the letter page at first, not the
# paper box's caption "纸张大小", with its orientation; and the preview's page has the paper's shape
# each time (A4 across 0.71).
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# 文件 -> 打印预览 (the eighth item): prints the page's height / width in hundredths, closes the preview.
preview_shape() {
  ks_key alt+f
  ks_key Down Down Down Down Down Down Down Return
  local pid px py pw ph
  read -r pid px py pw ph < <(ks_window_titled 预览打印 10) || fail "no preview window ($1)"
  ks_idle
  local shot; shot=$(ks_shot_window "$pid" "preview-$1")
  local qx0 qy0 qx1 qy1
  read -r qx0 qy0 qx1 qy1 < <(ks_pixels "$shot" paper 0 $((pw - 1)) $((ph / 2)))
  [ "$qx0" != none ] || fail "no paper in the preview ($1)"
  echo $(( (qy1 - qy0 + 1) * 100 / (qx1 - qx0 + 1) ))
  ks_key Escape
  ks_no_titled_window 预览打印 10 || fail "the preview did not close ($1)"
}
# 文件 -> 打印设置 (the ninth item): sets did dx dy dw dh to the dialog.
open_setup() {
  ks_key alt+f
  ks_key Down Down Down Down Down Down Down Down Return
  read -r did dx dy dw dh < <(ks_window_titled 页面设置 10) || { ks_shot_all "no-setup-$1" >/dev/null; fail "no page set-up dialog ($1)"; }
  ks_idle
}
# The paper box's text, inside its frame, in the dialog's picture: the box is the dialog's first row,
# under the group's caption (which reads "纸张大小" itself).
paper_box() { echo "$((dw * 4 / 100)) $((dh * 14 / 100)) $((dw * 80 / 100)) $((dh * 22 / 100))"; }
# Pixels of the paper box that differ between two pictures of the dialog.
differ() { ks_pixels "$1" same $(paper_box) "$2" 0 0 40; }
# The orientation the radios show in a picture of the dialog: 0 纵向, 1 横向 (the chosen one's circle
# is filled with the selection's blue), "?" for neither.
orientation_shown() {
  local y0=$((dh * 36 / 100)) y1=$((dh * 43 / 100)) n
  n=($(ks_pixels "$1" counts 3584e4 40 $((dw * 26 / 1000)) $y0 $((dw * 77 / 1000)) $y1 $((dw * 154 / 1000)) $y0 $((dw * 205 / 1000)) $y1))
  if [ "${n[0]}" -ge 50 ] && [ "${n[1]}" -le 10 ]; then echo 0
  elif [ "${n[1]}" -ge 50 ] && [ "${n[0]}" -le 10 ]; then echo 1
  else echo "?"; fi
}
# The paper box's list opened by its arrow, the first entry (Home), then the entry N down taken with
# Return.
pick_paper() {
  ks_click $((dx + dw * 92 / 100)) $((dy + dh * 18 / 100))
  ks_key Home
  local k; for ((k = 0; k < $1; k++)); do ks_key Down; done
  ks_key Return
}
# The orientation radio: 0 纵向, 1 横向.
pick_orientation() {
  if [ "$1" -eq 0 ]; then ks_click $((dx + dw * 5 / 100)) $((dy + dh * 40 / 100))
  else ks_click $((dx + dw * 18 / 100)) $((dy + dh * 40 / 100)); fi
}
ok_setup() { ks_key alt+o; ks_no_titled_window 页面设置 10 || fail "the page set-up did not close on 确定 ($1)"; }

ks_start
started=$(ks_stderr_lines)

# A new drawing: its preview is a letter page.
r=$(preview_shape new)
[ "$r" -ge 127 ] && [ "$r" -le 131 ] || fail "the new drawing's preview is not a letter page (height/width $r/100)"

# The set-up on the new drawing shows Letter, upright: the picture every later opening on a letter
# page is held to.
open_setup letter-first
letter=$(ks_shot_window "$did" setup-letter-first)
t=($(ks_pixels "$letter" bbox $(paper_box) 000000 120))
[ "${t[0]}" != none ] && [ $((t[2] - t[0])) -ge 110 ] || fail "the set-up does not show the new drawing's paper by its name"
[ "$(orientation_shown "$letter")" = 0 ] || fail "the set-up does not show the new drawing's page upright"

# A4 (the third entry: 信纸, 法律专用纸, A4), across.
pick_paper 2
pick_orientation 1
a4=$(ks_shot_window "$did" setup-a4-chosen)
[ "$(differ "$a4" "$letter")" -ge 30 ] || fail "no other paper chosen in the paper box"
[ "$(orientation_shown "$a4")" = 1 ] || fail "横向 is not chosen"
ok_setup a4
open_setup a4-again
again=$(ks_shot_window "$did" setup-a4-again)
[ "$(differ "$again" "$a4")" -le 10 ] || fail "opened again the set-up does not show A4"
[ "$(orientation_shown "$again")" = 1 ] || fail "opened again the set-up does not show A4 across"
ks_key Escape
ks_no_titled_window 页面设置 10 || fail "the page set-up did not close on Escape"
r=$(preview_shape a4)
[ "$r" -ge 69 ] && [ "$r" -le 73 ] || fail "the preview of A4 across is not that shape (height/width $r/100)"

# 信纸 (the first entry), upright.
open_setup letter
pick_paper 0
pick_orientation 0
chosen=$(ks_shot_window "$did" setup-letter-chosen)
[ "$(differ "$chosen" "$letter")" -le 10 ] || fail "信纸 is not chosen in the paper box"
ok_setup letter
open_setup letter-again
again=$(ks_shot_window "$did" setup-letter-again)
[ "$(differ "$again" "$letter")" -le 10 ] ||
  fail "opened again the set-up does not show 信纸 (its paper box differs from the letter page's)"
[ "$(orientation_shown "$again")" = 0 ] || fail "opened again the set-up does not show 信纸 upright"
ks_key Escape
ks_no_titled_window 页面设置 10 || fail "the page set-up did not close on Escape"
r=$(preview_shape letter)
[ "$r" -ge 127 ] && [ "$r" -le 131 ] || fail "the preview of 信纸 is not a letter page (height/width $r/100)"

ks_quit_discarding
ks_clean_stderr_after "$started"
