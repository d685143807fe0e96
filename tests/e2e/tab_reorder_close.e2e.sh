#!/usr/bin/env bash
# A tab reordered within the tab row of the second of two tab groups, then the editor closed: the
# drawing dragged stays the one shown and named in the title, the close ends the editor with no dialog
# (a failed check of the toolkit would show one, or be written to stderr), stderr stays clean, and the
# settings file keeps the group in its new order.
#
# Four drawings aa, bb, cc, dd in one row; dd dragged into the right half makes a group of its own
# ("新建垂直图形组"), cc dragged there too goes into it ("移动到下图形组"); bb is chosen in the left group.
# Then dd is dragged to the right past cc within the right group's row. The notebook alone took dd's
# place in its row for its place among all four drawings: the selection named aa, hidden behind bb,
# and closing the editor closed aa first, which left the notebook selecting a drawing already gone.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

for name in aa bb cc dd; do
  cp "$E2E_HERE/../../fuzz/fixtures/drawing_file/two-lines-of-the-largest-font.vec" "$KS_DIR/$name.vec"
done
ks_start "$KS_DIR/aa.vec"
# The others handed to the running editor by later starts, as a file manager's "open" does.
for name in bb cc dd; do
  XDG_RUNTIME_DIR=$KS_DIR/run KORVO_HOME=$KS_DIR/home LANG=${E2E_LANG:-C.UTF-8} NO_AT_BRIDGE=1 \
    "$E2E_KORVO" "$KS_DIR/$name.vec" >>"$KS_DIR/korvo.out" 2>>"$KS_DIR/korvo.err" || fail "the start with $name.vec failed"
  ks_wait_title "$name.vec - Korvo" 60 || fail "$name.vec did not open"
done

read -r _ _ W H < <(ks_geometry "$KS_WIN")
# The tab row: aa at x 5 to 70, bb 72 to 137, cc 138 to 200, dd 202 to 287 (the names in the tabs' font).
TAB_Y=139
RIGHT_X=$(( W * 5 / 8 )) RIGHT_Y=$(( H / 2 ))   # the right half of the drawings' area
# Dark pixels of tab text between x X0 and X1 in the tab row of the picture $1.
tab_text() { ks_pixels "$1" count "$2" 132 "$3" 146 000000 90; }
# "x0 x1" of the tab text in the tab row between X0 and X1.
tab_span() { local x0 y0 x1 y1; read -r x0 y0 x1 y1 < <(ks_pixels "$1" bbox "$2" 132 "$3" 146 000000 90); echo "$x0 $x1"; }
# A drop in the drawings' area offers the tab-group menu; DOWNS chooses its entry.
drop_tab() {  # X DOWNS
  local windows; windows=$(ks_windows)
  ks_slow_drag "$1" $TAB_Y $RIGHT_X $RIGHT_Y
  more_windows() { [ "$(ks_windows)" -gt "$windows" ]; }
  ks_until 60 more_windows || fail "no tab-group menu where the tab was let go"
  ks_idle
  ks_key $2 Return
}

drop_tab 245 "Down Down"            # dd: 新建垂直图形组
ks_wait_title "dd.vec - Korvo" 60 || fail "dd.vec is not shown in a group of its own"
ks_click 170 $TAB_Y                 # cc
ks_wait_title "cc.vec - Korvo" 60 || fail "a click on cc's tab did not show it"
drop_tab 170 "Down Down Down"       # cc: 移动到下图形组
ks_click 105 $TAB_Y                 # bb, which hides aa in the left group
ks_wait_title "bb.vec - Korvo" 60 || fail "a click on bb's tab did not show it"

# The right group's row: dd then cc.
shot=$(ks_shot two-groups)
read -r rx0 rx1 < <(tab_span "$shot" $(( W / 3 )) $(( W - 300 )))
[ "$rx0" != none ] || fail "no tab row in the right group"
[ "$(tab_text "$shot" 5 70)" -gt 20 ] && [ "$(tab_text "$shot" 72 137)" -gt 20 ] || fail "aa and bb are not the left group's tabs"
# dd's tab, pressed (which shows dd) and dragged to the right past cc's; the settings file written at
# the close tells the row's new order.
ks_slow_drag $(( rx0 + 20 )) $TAB_Y $(( rx1 - 4 )) $TAB_Y
ks_wait_title "dd.vec - Korvo" 60 ||
  fail "after the drag the title names \"$(ks_title "$KS_WIN")\", not dd.vec, the drawing shown"
ks_shot reordered >/dev/null

ks_quit     # fails when the editor does not end (a dialog waiting for an answer)
ks_clean_stderr
saved=$(iconv -f GBK -t UTF-8 "$KS_DIR/home/DrawInterface.xml" | sed -n '/<Group1>/,/<\/Group1>/p' | grep -v '<Rect>')
expected="<Group1>
<Active>\"1\"</Active>
<Document0>\"$KS_DIR/cc.vec\"</Document0>
<Document1>\"$KS_DIR/dd.vec\"</Document1>
</Group1>"
[ "$(echo "$saved" | tr -d '\r')" = "$expected" ] || fail "the settings file keeps the right group as:
$saved"
