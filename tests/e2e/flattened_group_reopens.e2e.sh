#!/usr/bin/env bash
# What the editor saves, it opens: two rectangles grouped (排列 -> 组合), the group's top-middle handle
# dragged with the free transform tool (工具 -> 任意变形工具) onto the group's bottom edge: the group stops
# one unit short of flat and still draws, its handles too. Saved as .vec through the Save As dialog, the
# drawing opens again through 文件 -> 打开 without a word and shows the two flattened rectangles where they
# were; dissolved (取消组合) and saved, it opens again from the command line.
source "$(dirname "$0")/session.sh"; e2e_init "$@"
FILE=$KS_DIR/flattened.vec

# The page's top left corner in view on a screenshot ("x y"), found along the row 250, above the
# figures. A drawing opened anew may show its page elsewhere in a window narrower than the page and the
# desk around it: the figures are looked for where they were on the page.
page_at() { local x y _; read -r x y _ _ < <(ks_pixels "$1" paper "$KS_VX0" "$KS_VX1" 250); echo "$x $y"; }
# The flattened rectangles as drawn: a dark band along the bottom edge under each rectangle, nothing
# dark where the rectangles stood above it, nothing in the gap between them.
expect_flattened() {  # SHOT WHAT
  local band1 band2 gap above px py dx dy
  read -r px py < <(page_at "$1")
  [ "$px" != none ] || fail "$2: no page in view"
  dx=$(( px - ${page% *} )) dy=$(( py - ${page#* } ))
  local x0=$(( x0 + dx )) x1=$(( x1 + dx )) gx0=$(( gx0 + dx )) gx1=$(( gx1 + dx )) y0=$(( y0 + dy )) y1=$(( y1 + dy ))
  band1=$(ks_pixels "$1" count $(( x0 + 10 )) $(( y1 - 4 )) $(( gx0 - 10 )) $(( y1 + 2 )) 000000 90)
  band2=$(ks_pixels "$1" count $(( gx1 + 10 )) $(( y1 - 4 )) $(( x1 - 10 )) $(( y1 + 2 )) 000000 90)
  gap=$(ks_pixels "$1" count $(( gx0 + 10 )) $(( y1 - 4 )) $(( gx1 - 10 )) $(( y1 + 2 )) 000000 90)
  above=$(ks_pixels "$1" count $(( x0 - 2 )) $(( y0 - 2 )) $(( x1 + 2 )) $(( y1 - 6 )) 000000 90)
  [ "$band1" -ge 150 ] && [ "$band2" -ge 150 ] ||
    fail "$2: the flattened rectangles are not drawn along the bottom edge ($band1 and $band2 dark pixels)"
  [ "$gap" = 0 ] || fail "$2: $gap dark pixels between the flattened rectangles"
  [ "$above" = 0 ] || fail "$2: $above dark pixels where the rectangles stood"
}
no_message() {  # WHAT
  ks_idle; sleep 1; ks_idle   # (a message would be up by now)
  if id=$(ks_dialog_now); then
    ks_shot_all "message" >/dev/null
    fail "$1: the editor showed a window titled '$(ks_title "$id")'"
  fi
}

ks_start
ks_click 47 105                      # drawing toolbar: 矩形
ks_drag 400 300 600 400
ks_drag 700 300 900 400
ks_click 22 105; ks_click_empty   # 选择, nothing selected
shot=$(ks_shot rectangles)
read -r x0 y0 x1 y1 < <(ks_pixels "$shot" bbox 350 250 950 450 000000 80)
[ "$x0" != none ] || fail "the rectangles were not drawn"
mid=$(( (x0 + x1) / 2 ))
# The gap between them: from the first one's right edge to the second one's left edge.
read -r _ _ gx0 _ < <(ks_pixels "$shot" bbox "$x0" "$y0" "$mid" "$y1" 000000 80)
read -r gx1 _ _ _ < <(ks_pixels "$shot" bbox "$mid" "$y0" "$x1" "$y1" 000000 80)
[ $(( gx1 - gx0 )) -ge 60 ] || fail "no gap between the rectangles ($x0 $y0 $x1 $y1: $gx0 $gx1)"
page=$(page_at "$shot")
[ "${page% *}" != none ] || fail "no page in view"

# 排列 -> 组合: with both selected the first item enabled.
ks_key ctrl+a
ks_key alt+r
ks_shot_all arrange-menu >/dev/null
ks_key Return
# 工具 -> 任意变形工具: the sixth item from the bottom.
ks_key alt+t
ks_key Up Up Up Up Up Up
ks_shot_all tools-menu >/dev/null
ks_key Return
ks_drag "$mid" "$y0" "$mid" "$y1"
# The group stays selected: its corner handles show at the ends of the band.
shot=$(ks_shot flattened-selected)
for x in "$x0" "$x1"; do
  [ "$(ks_pixels "$shot" count $(( x - 4 )) $(( y1 - 5 )) $(( x + 4 )) $(( y1 + 3 )) 00ff00 90)" -ge 6 ] ||
    fail "no handle of the flattened group at ($x, $y1)"
done
ks_click 22 105; ks_click_empty
shot=$(ks_shot flattened)
expect_flattened "$shot" "after the drag"

# 文件 -> 另存为 (the fourth item), the name typed into the dialog.
ks_key alt+f
ks_key Down Down Down Return
ks_dialog 10 >/dev/null || fail "no file dialog"
ks_idle
ks_key ctrl+a
ks_type "$FILE"
ks_shot_all save-dialog >/dev/null
ks_key Return
ks_wait_file "$FILE" 10 || fail "the drawing was not saved"
cp "$FILE" "$E2E_OUT/flattened.vec"

# A new start, 文件 -> 打开: the drawing opens without a message and shows the flattened group.
ks_restart
started=$(ks_stderr_lines)
ks_key ctrl+o
ks_dialog 10 >/dev/null || fail "no file dialog"
ks_idle
ks_key ctrl+a
ks_type "$FILE"
ks_key Return
ks_idle
no_message "opening the saved drawing"
ks_click 22 105; ks_click_empty
shot=$(ks_shot opened)
expect_flattened "$shot" "opened through 文件 -> 打开"

# 取消组合 (with the group selected the first item enabled), saved, opened from the command line.
ks_key ctrl+a
ks_key alt+r
ks_shot_all arrange-menu-ungroup >/dev/null
ks_key Return
before=$(stat -c %Y.%s "$FILE")
ks_idle
ks_key ctrl+s
for i in $(seq 600); do [ "$(stat -c %Y.%s "$FILE")" != "$before" ] && break; sleep 0.1; done
[ "$(stat -c %Y.%s "$FILE")" != "$before" ] || fail "the dissolved group was not saved"
ks_wait_file "$FILE" 10
cp "$FILE" "$E2E_OUT/dissolved.vec"
ks_restart "$FILE"
no_message "opening the dissolved group"
shot=$(ks_shot reopened)
expect_flattened "$shot" "opened from the command line"
ks_clean_stderr_after "$started"
