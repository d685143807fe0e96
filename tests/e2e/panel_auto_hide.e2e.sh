#!/usr/bin/env bash
# Auto-hide of the docking panels, under a real pointer: the pin on the panel group's caption clicked,
# the group collapses to a strip of tabs at the frame's right edge and the drawing takes its room;
# pointing at a tab slides the group out over the drawing, moving away slides it back (unless a
# window inside it has the focus: then once the focus has left too); after a restart
# the group is still collapsed; the pin on the slid-out group's caption docks it again where it was,
# and the next start finds it docked.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# The group and its strip of tabs stand at the frame's right edge: their places are measured from it
# (R, the x just right of the frame's inside: 1600 on a frame 1600 wide) once the frame is up.
from_right() {
  R=$(ks_frame_right)
  # The pin on the group's caption (at the right end, left of the close box), and the same place on
  # the caption of the slid-out group, whose right edge meets the strip.
  PIN_X=$(( R - 25 )) PIN_Y=132
  FLYOUT_PIN_X=$(( R - 37 ))
  # The strip's tabs (their fill) and the first tab's middle.
  STRIP_BOX="$(( R - 26 )) 120 $(( R - 2 )) 420"
  TAB_X=$(( R - 14 )) TAB_Y=170
  LIST_X=$(( R - 150 )) LIST_Y=500    # the style schemes' list (empty) in the slid-out group
  # Where the slid-out group covers the drawing, and the strip's width of a row of the drawing, which
  # the drawing reaches once the group is collapsed.
  COVER_BOX="$(( R - 270 )) 300 $(( R - 60 )) 800"
  REACH_BOX="$(( R - 59 )) 600 $(( R - 1 )) 600"
}
# A place of the drawing far from the group and the strip.
AWAY_X=700 AWAY_Y=500
SCHEME_TAB_Y=330          # the third tab, the style schemes
DESK=9696c0  # the desk around the page

# The right end of the desk in a row of the drawing: where the drawing's area ends.
desk_right() { ks_pixels "$1" bbox 700 600 $(( R - 1 )) 600 $DESK 12 | cut -d' ' -f3; }
# How many pixels of the strip's tabs show.
tab_pixels() { ks_pixels "$1" count $STRIP_BOX bbbbb9 6; }
# How many pixels of the desk show where the slid-out group covers the drawing.
covered_desk() { ks_pixels "$1" count $COVER_BOX $DESK 12; }

# (Each look at a picture takes a while on a loaded machine: one look per state.)
collapsed() {  # the drawing reaches past where the group stood, up to the strip
  shot=$(ks_shot "$1")
  local reach covered; read -r reach covered <<<"$(ks_pixels "$shot" counts $DESK 12 $REACH_BOX $COVER_BOX)"
  [ "$reach" -gt 5 ] && [ "$reach" -lt 40 ] && [ "$covered" -gt 40000 ]
}
slid_out() {  # the group covers the drawing beside the strip
  shot=$(ks_shot "$1")
  [ "$(covered_desk "$shot")" -lt 100 ]
}
docked() {  # the drawing ends where it ended beside the group at the first start
  shot=$(ks_shot "$1")
  local right; right=$(desk_right "$shot")
  [ "$right" != "" ] && [ "$right" -le $(( right0 + 2 )) ] && [ "$right" -ge $(( right0 - 2 )) ]
}

ks_start
from_right
first=$(ks_shot docked)
right0=$(desk_right "$first")
[ -n "$right0" ] && [ "$right0" != none ] && [ "$right0" -lt $(( R - 200 )) ] || fail "the drawing's desk ends at $right0 beside the docked group"
[ "$(tab_pixels "$first")" -lt 200 ] || fail "a strip of tabs shows before anything was unpinned"
# The pin: a dark glyph on the caption.
[ "$(ks_pixels "$first" count $(( PIN_X - 6 )) $(( PIN_Y - 6 )) $(( PIN_X + 6 )) $(( PIN_Y + 6 )) 000000 90)" -gt 8 ] ||
  fail "no pin on the group's caption"

# The pointer brought onto a tab as a hand brings it: more than one motion on the way in.
point_at() { ks_move $(( $1 - 4 )) "$2"; ks_move "$1" "$2"; }

# Unpinned: a strip of tabs at the right edge, the drawing reaching it.
xdotool mousemove --sync $PIN_X $PIN_Y click 1 sleep 0.2 mousemove --sync $AWAY_X $AWAY_Y
ks_until 10 collapsed collapsed || fail "the unpinned group did not collapse to its tabs (desk to $(desk_right "$shot"))"
[ "$(tab_pixels "$shot")" -gt 2000 ] || fail "no strip of tabs at the right edge"
right1=$(desk_right "$shot")
[ "$right1" -gt $(( right0 + 200 )) ] || fail "the drawing grew from $right0 to $right1 only"

# Pointed at, its first tab slides the group out over the drawing; the pointer away, it slides back.
point_at $TAB_X $TAB_Y
ks_until 10 slid_out slid-out || fail "pointing at the tab did not slide the group out ($(covered_desk "$shot") desk pixels uncovered)"
[ "$(tab_pixels "$shot")" -gt 1200 ] || fail "the strip of tabs went when the group slid out"
[ "$(ks_pixels "$shot" count $(( FLYOUT_PIN_X - 6 )) $(( PIN_Y - 6 )) $(( FLYOUT_PIN_X + 6 )) $(( PIN_Y + 6 )) 000000 90)" -gt 8 ] ||
  fail "no pin on the slid-out group's caption"
ks_move $AWAY_X $AWAY_Y
ks_until 10 collapsed slid-back || fail "the group did not slide back when the pointer left it"
[ "$(desk_right "$shot")" = "$right1" ] || fail "the drawing ends at $(desk_right "$shot") after the group slid back, was $right1"

# Clicked into while out, it keeps the focus: the pointer away, it stays; a click on the drawing takes
# the focus away and it slides back.
point_at $TAB_X $SCHEME_TAB_Y
ks_until 10 slid_out slid-out-again || fail "pointing at the style schemes' tab did not slide the group out"
ks_click $LIST_X $LIST_Y
ks_move $AWAY_X $AWAY_Y
sleep 2; ks_idle   # (time for the slide back, were it to come)
slid_out focus-kept || fail "the group slid back while a window inside it had the focus"
ks_click $AWAY_X $AWAY_Y
ks_until 10 collapsed focus-left || fail "the group did not slide back when the focus left it"

# The next start finds it collapsed; grep the settings for the place it was docked at. (The click
# on the drawing left it modified: it is not kept.)
ks_quit_discarding; ks_start
ks_until 15 collapsed restarted || fail "after a restart the group is not collapsed to its tabs"
grep -q '<AutoHide>"PanelGroup:right,0,0,0,' "$KS_DIR/home/DrawInterface.xml" ||
  fail "the settings keep no unpinned group: $(grep -o '<AutoHide>[^<]*' "$KS_DIR/home/DrawInterface.xml")"

# Slid out and pinned again: docked where it was, as at the first start.
point_at $TAB_X $TAB_Y
ks_until 10 slid_out restarted-slid-out || fail "after the restart pointing at the tab did not slide the group out"
xdotool mousemove --sync $FLYOUT_PIN_X $PIN_Y click 1 sleep 0.2 mousemove --sync $AWAY_X $AWAY_Y
ks_until 10 docked pinned || fail "pinned again, the group is not docked where it was (desk to $(desk_right "$shot"), was $right0)"
[ "$(tab_pixels "$shot")" -lt 200 ] || fail "the strip of tabs stays after the group was pinned"
# Its tab row where it was at the first start.
[ "$(ks_pixels "$shot" same $(( R - 280 )) 945 $(( R - 2 )) 972 "$first" 0 0 16)" -le 10 ] || fail "the docked group's tabs are not where they were"
ks_restart
ks_until 15 docked docked-again || fail "the next start does not find the group docked"
[ "$(tab_pixels "$shot")" -lt 200 ] || fail "the next start shows a strip of tabs"
ks_clean_stderr
ks_quit
