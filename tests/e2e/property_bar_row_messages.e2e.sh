#!/usr/bin/env bash
# Values out of range typed into the property bar's rows of a rectangle: each row's message names its
# own rule. "1e11" in 阴影偏移X, a row that moves the figure (its shadow), says that the figure would
# leave the drawing's reach; "1e11" in 填充透明度 says something else, the same as "300" in that row
# (not the grid's "你输入了无效值" it said to 300, which letters still get); "1e11" in 拾取距离 and in
# 曲线拉紧, rows that move nothing, each say something of their own, neither the message about the
# drawing's reach nor the one of 填充透明度. The messages are told apart by their pictures. After each
# the row shows the figure's value again, and one Ctrl+Z takes back the one edit that was taken.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The property bar's category bands ("基本", "填充", "线条", "阴影", ...): "top bottom" of each.
bands() { ks_pixels "$1" runs $(( R - 10 )) 120 "$KS_SCREEN_H" c8ecd1 12; }
# Types TEXT into the row at Y (its value cell), then Return.
edit_row() {
  ks_dclick $(( R - 50 )) "$1"
  ks_key ctrl+a
  ks_type "$2"
  ks_key Return
}
# TEXT typed into the row at Y brings the grid's message box "属性错误": its picture is saved as NAME
# (printed), the box goes on Return, and the row's editor is left with Escape.
message_for() {
  ks_click 400 400                     # the rectangle's left edge: selected, its rows read afresh
  edit_row "$1" "$2"
  local dlg
  read -r dlg _ < <(ks_window_titled "属性错误" 10) || { ks_shot_all "no-message-$3" >/dev/null; fail "no message came up for \"$2\" ($3)"; }
  ks_shot_window "$dlg" "message-$3"
  ks_key Return
  ks_no_titled_window "属性错误" 10 || fail "the message for \"$2\" did not go on Return ($3)"
  ks_idle
  ks_key Escape
}
# Whether two pictures of message boxes show the same text: the same size, and no pixel of their
# upper half (the text, above the button) differs.
same_message() {
  local a b
  a=$(identify -format '%w %h' "$1") b=$(identify -format '%w %h' "$2")
  [ "$a" = "$b" ] || return 1
  local w=${a% *} h=${a#* }
  [ "$(ks_pixels "$1" same 0 0 $((w - 1)) $((h / 2)) "$2" 0 0 40)" -eq 0 ]
}
# The value cell of the row at Y in a shot, compared with REF: the count of differing pixels.
cell_differs() { ks_pixels "$1" same $(( R - 85 )) $(( $3 - 8 )) $(( R - 10 )) $(( $3 + 8 )) "$2" 0 0 8; }

ks_start
R=$(ks_frame_right)
started=$(ks_stderr_lines)
ks_click 47 105                        # drawing toolbar: 矩形
ks_drag 400 300 700 500                # the new rectangle stays selected; the bar shows its rows
ks_click 22 105                        # 选择
ks_click 400 400
mapfile -t b < <(bands "$(ks_shot rows)")
[ "${#b[@]}" -ge 4 ] || fail "the property bar shows no rows (${#b[@]} category bands)"
# Rows are 22 pixels apart, the first 11 below its band: 基本: 图形名称, 打印, 显示, 轮廓, 拾取距离,
# 曲线拉紧; 填充: 填充颜色, 图案颜色, 填充透明度; 阴影: 阴影填充颜色, 阴影图案颜色, 阴影填充透明度, 阴影偏移X.
read -r _ basic <<<"${b[0]}"; read -r _ fill <<<"${b[1]}"; read -r _ shadow <<<"${b[3]}"
pick=$(( basic + 11 + 4 * 22 )) tension=$(( basic + 11 + 5 * 22 ))
alpha=$(( fill + 11 + 2 * 22 )) offset=$(( shadow + 11 + 3 * 22 ))
before=$(ks_shot before)

reach=$(message_for "$offset" 1e11 offset)
alpha_big=$(message_for "$alpha" 1e11 alpha-1e11)
alpha_300=$(message_for "$alpha" 300 alpha-300)
letters=$(message_for "$alpha" abc alpha-letters)
pick_big=$(message_for "$pick" 1e11 pick-1e11)
tension_big=$(message_for "$tension" 1e11 tension-1e11)

same_message "$alpha_big" "$alpha_300" || fail "\"1e11\" and \"300\" in 填充透明度 do not get the same message"
! same_message "$alpha_big" "$reach" || fail "\"1e11\" in 填充透明度 gets the message about the drawing's reach"
! same_message "$alpha_300" "$letters" || fail "\"300\" in 填充透明度 gets the grid's message for a value it cannot read"
for row in pick_big tension_big; do
  ! same_message "${!row}" "$reach" || fail "\"1e11\" in ${row%_big} gets the message about the drawing's reach"
  ! same_message "${!row}" "$alpha_big" || fail "\"1e11\" in ${row%_big} gets the message of 填充透明度"
done
! same_message "$pick_big" "$tension_big" || fail "拾取距离 and 曲线拉紧 get the same message"

# The rows show the figure's values as before; a value within the range is taken, and one Ctrl+Z
# takes it back (the refused ones recorded nothing).
ks_click 400 400
shown=$(ks_shot after-refusals)
for y in "$pick" "$tension" "$alpha" "$offset"; do
  [ "$(cell_differs "$shown" "$before" "$y")" -le 20 ] || fail "after the refusals the row at $y shows another value"
done
ks_click 400 400
edit_row "$alpha" 100
ks_idle
ks_click 400 400
taken=$(ks_shot taken)
[ "$(cell_differs "$taken" "$before" "$alpha")" -ge 20 ] || fail "100 typed into 填充透明度 was not taken"
ks_key ctrl+z
ks_click 400 400
undone=$(ks_shot undone)
[ "$(cell_differs "$undone" "$before" "$alpha")" -le 20 ] || fail "one Ctrl+Z did not take back the one edit taken"
ks_quit_discarding
ks_clean_stderr_after "$started"
