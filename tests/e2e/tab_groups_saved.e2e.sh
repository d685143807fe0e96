#!/usr/bin/env bash
# The drawings' tab groups under real input, and what a quit keeps of them: with two drawings open as
# tabs of one group, the second one's tab dragged into the right half of the drawings' area offers the
# tab-group menu ("新建水平图形组", "新建垂直图形组", "取消"); its "新建垂直图形组" puts that drawing into a
# group of its own on the right. Closing the editor then writes both groups and their drawings into the
# settings file DrawInterface.xml (written while the drawings are still open).
source "$(dirname "$0")/session.sh"; e2e_init "$@"

for name in first second; do
  cp "$E2E_HERE/../../fuzz/fixtures/drawing_file/two-lines-of-the-largest-font.vec" "$KS_DIR/$name.vec"
done
ks_start "$KS_DIR/first.vec"
# The second drawing handed to the running editor by a second start, as a file manager's "open" does.
XDG_RUNTIME_DIR=$KS_DIR/run KORVO_HOME=$KS_DIR/home LANG=${E2E_LANG:-C.UTF-8} NO_AT_BRIDGE=1 \
  "$E2E_KORVO" "$KS_DIR/second.vec" >>"$KS_DIR/korvo.out" 2>>"$KS_DIR/korvo.err" || fail "the second start failed"
# Its tab, the second of the drawings' tab row (first.vec at x 8 to 83, second.vec at x 85 to 203).
TAB_Y=139
# The drawings' area ends some 290 pixels left of the frame's right edge, at the docked panel group:
# a group on its right half starts at its middle MID (655 on a frame 1600 wide), with its tab row.
R=$(ks_frame_right)
MID=$(( (R - 290) / 2 ))
tab_text() { ks_pixels "$1" count "$2" 132 "$3" 146 000000 90; }
for i in $(seq 120); do one=$(ks_shot one-group); [ "$(tab_text "$one" 120 180)" -gt 20 ] && break; sleep 0.5; done
[ "$(tab_text "$one" 120 180)" -gt 20 ] || fail "the second drawing's tab is not beside the first"
# The right half of the drawings' area: one drawing's page and desk, no second tab row.
[ "$(tab_text "$one" $(( MID + 5 )) $(( MID + 105 )))" = 0 ] || fail "a tab shows in the right half before any was dragged there"

windows=$(ks_windows)
# Let go well inside the right half (at x 1000 on a frame 1600 wide).
DROP_X=$(( R - 600 ))
ks_slow_drag 140 $TAB_Y $DROP_X 500
more_windows() { [ "$(ks_windows)" -gt "$windows" ]; }
ks_until 60 more_windows || fail "no menu came up where the tab was let go"
ks_idle
menu=$(ks_shot_all drop-menu)
# The menu at the pointer: three entries (the two new groups and "取消"), about 25 pixels each.
read -r mx0 my0 mx1 my1 < <(ks_pixels "$menu" bbox $(( DROP_X - 10 )) 490 $(( DROP_X + 300 )) 620 000000 90)
[ "${mx0:-none}" != none ] && [ $(( my1 - my0 )) -ge 55 ] && [ $(( my1 - my0 )) -le 85 ] ||
  fail "the menu at the pointer does not show three entries (its text spans $mx0 $my0 $mx1 $my1)"
ks_key Down Down Return
for i in $(seq 120); do split=$(ks_shot two-groups); [ "$(tab_text "$split" $(( MID + 5 )) $(( MID + 105 )))" -gt 20 ] && break; sleep 0.5; done
[ "$(tab_text "$split" $(( MID + 5 )) $(( MID + 105 )))" -gt 20 ] || fail "the second drawing did not go into a group of its own on the right"
[ "$(tab_text "$split" 120 180)" = 0 ] || fail "the second drawing's tab is still beside the first"

ks_quit
saved=$(iconv -f GBK -t UTF-8 "$KS_DIR/home/DrawInterface.xml" | sed -n '/<TabGroups>/,/<\/TabGroups>/p' | grep -v '<Rect>')
expected="<TabGroups>
<Groups>\"2\"</Groups>
<Active>\"1\"</Active>
<Group0>
<Active>\"0\"</Active>
<Document0>\"$KS_DIR/first.vec\"</Document0>
</Group0>
<Group1>
<Active>\"0\"</Active>
<Document0>\"$KS_DIR/second.vec\"</Document0>
</Group1>
</TabGroups>"
[ "$(echo "$saved" | tr -d '\r')" = "$expected" ] || fail "the settings file keeps the tab groups as:
$saved"
ks_clean_stderr
