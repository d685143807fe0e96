#!/usr/bin/env bash
# A panel's command put on a toolbar through the customise dialog is a button that shows whether the
# panel is shown: "图元属性" added to the main toolbar comes checked (the panel is a tab of the group on a
# first start), turns plain when the panel is hidden from the menu "视图 > 工具条和面板" (whose entry
# carries no check mark), and checked again when it is shown from there again.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_start
before=$(ks_shot before)
# The drawing toolbar's customise button (the drop-down at its end), then its entry "自定义...".
read -r dlg dx dy dw dh < <(ks_customize_from_bar "$before") || fail "the customise dialog did not open from the drawing toolbar"
ks_idle
# (What the dialog itself writes to stderr while it comes up is another story's matter.)
dialog_lines=$(ks_stderr_lines)
# Page "命令": the category "视图", its last commands, "图元属性", added to the first target ("主工具条").
ks_click $((dx + 35)) $((dy + 133))
ks_click $((dx + 400)) $((dy + 87))
ks_key End
ks_click $((dx + 320)) $((dy + 203))
ks_shot_window "$dlg" dialog_chosen >/dev/null
ks_click $((dx + 617)) $((dy + 378))
ks_key Escape
ks_no_titled_window "自定义" 10 || fail "the customise dialog did not close"

# The new button at the end of the main toolbar, after the nudge combo (x 630 to 680): found by the blue
# frame of a checked button.
BOX="630 48 690 78"
checked() { [ "$(ks_pixels "$1" count $BOX 3584e4 40)" -gt 30 ]; }
for i in $(seq 120); do added=$(ks_shot added); checked "$added" && break; sleep 0.5; done
checked "$added" || fail "the panel's button on the main toolbar does not show the shown panel as checked"
# Its own picture inside the frame: the panel's small icon, the same as on the panel's tab.
read -r bx0 by0 bx1 by1 < <(ks_pixels "$added" bbox $BOX 3584e4 40)
[ $(( bx1 - bx0 )) -ge 18 ] && [ $(( by1 - by0 )) -ge 18 ] || fail "the checked frame is only $bx0 $by0 $bx1 $by1"

# "视图 > 工具条和面板 > 图元属性": the panel goes, the button is drawn plain.
toggle() {
  ks_click 150 31
  ks_click 200 184
  ks_key Right
  ks_click 335 310
}
toggle
for i in $(seq 120); do hidden=$(ks_shot hidden); checked "$hidden" || break; sleep 0.5; done
checked "$hidden" && fail "the button still shows the panel as shown after the menu hid it"
changed=$(ks_pixels "$hidden" same $bx0 $by0 $bx1 $by1 "$added" 0 0 16)
[ "$changed" -gt 100 ] || fail "only $changed pixels of the button changed when the panel was hidden"
# The group lost the panel's tab: its first tab is now "模版库", and no tab shows the property sheet's icon.
# (Its tab row spans the group, docked at the frame's right edge.)
R=$(ks_frame_right)
[ "$(ks_pixels "$hidden" same $(( R - 280 )) 940 $(( R - 2 )) 975 "$added" 0 0 16)" -gt 100 ] || fail "the panel group did not change"

# Shown again from the menu: checked again, as at first.
toggle
for i in $(seq 120); do shown=$(ks_shot shown); checked "$shown" && break; sleep 0.5; done
checked "$shown" || fail "the button does not show the panel as shown after the menu showed it again"
[ "$(ks_pixels "$shown" same $bx0 $by0 $bx1 $by1 "$added" 0 0 16)" -le 4 ] ||
  fail "the checked button looks other than before"
ks_clean_stderr_after "$dialog_lines"
ks_quit
