#!/usr/bin/env bash
# Pointing at a menu item or a toolbar button shows the command's prompt in the status bar's message
# pane ("就绪" gives way to a longer text, a different one for each command), and "就绪" comes back
# once the menu is closed or the pointer has left the button.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

TEXT=2e3436  # the theme's text colour, in which the status bar writes
# The message pane: the status bar's left part, right of the frame's edge (the frame is maximised
# on the 1600 x 1000 screen).
PANE="2 984 1300 998"
# Text pixels right of where "就绪" ends: none while it stands alone, many under a prompt.
beyond_idle() { ks_pixels "$1" count 40 984 400 998 $TEXT 60; }
# Pixels of the pane that differ from the same pane in another shot.
pane_changes() { ks_pixels "$1" same $PANE "$2" 0 0 0; }
# Waits until the window (a menu) is no longer shown.
gone() { local i; for i in $(seq 600); do xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0; sleep 0.1; done; return 1; }

ks_start
for i in $(seq 240); do
  idle=$(ks_shot idle)
  [ "$(ks_pixels "$idle" count 2 984 40 998 $TEXT 60)" -gt 10 ] && break; sleep 0.25
done
[ "$(ks_pixels "$idle" count 2 984 40 998 $TEXT 60)" -gt 10 ] || fail "the status bar shows no \"就绪\""
[ "$(beyond_idle "$idle")" -eq 0 ] || fail "the idle status bar shows more than \"就绪\""

# --- a menu: 工具 opened with the mouse, the pointer on its first item (设置文本), then on its second
# (设置线条). (The toolkit's stock items, 新建 and 打开 among them, bring prompts of their own.)
ks_click 332 31
menu=$(ks_dialog 10) || fail "the 工具 menu did not open"
read -r mx my mw mh < <(ks_geometry "$menu")
ks_move $((mx + 40)) $((my + 14))
first=$(ks_shot_all menu-item-1)
ks_move $((mx + 40)) $((my + 14 + 26))
second=$(ks_shot_all menu-item-2)
[ "$(beyond_idle "$first")" -gt 30 ] || fail "pointing at 设置文本 shows no prompt in the status bar"
[ "$(beyond_idle "$second")" -gt 30 ] || fail "pointing at 设置线条 shows no prompt in the status bar"
[ "$(pane_changes "$first" "$second")" -gt 30 ] || fail "设置文本 and 设置线条 show the same prompt"
ks_key Escape
gone "$menu" || fail "the 工具 menu did not close"
closed=$(ks_shot menu-closed)
[ "$(pane_changes "$closed" "$idle")" -eq 0 ] || fail "the status bar does not read \"就绪\" again after the menu closed"

# --- a toolbar button: the drawing toolbar's star, then away to the drawing -------------------------
ks_move 288 105
star=$(ks_shot toolbar-star)
[ "$(beyond_idle "$star")" -gt 30 ] || fail "pointing at the star button shows no prompt in the status bar"
ks_move 287 106  # a move within the button keeps its prompt
[ "$(pane_changes "$(ks_shot toolbar-star-again)" "$star")" -eq 0 ] || fail "the prompt changed within the button"
ks_move 800 500
away=$(ks_shot toolbar-left)
[ "$(pane_changes "$away" "$idle")" -eq 0 ] || fail "the status bar does not read \"就绪\" again after the pointer left the button"
# Another button, another prompt (the rectangle's).
ks_move 47 105
rect=$(ks_shot toolbar-rect)
[ "$(beyond_idle "$rect")" -gt 10 ] || fail "pointing at the rectangle button shows no prompt"
[ "$(pane_changes "$rect" "$star")" -gt 30 ] || fail "the rectangle and star buttons show the same prompt"
ks_move 800 500

ks_quit
ks_clean_stderr
