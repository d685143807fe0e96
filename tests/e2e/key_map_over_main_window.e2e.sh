#!/usr/bin/env bash
# 工具 -> 键盘映射... opens over the main window, centred on it, as 文件 -> 打印设置 (页面设置) opens:
# the first time it opened at the screen's top-left corner.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

ks_start
started=$(ks_stderr_lines)
read -r mx my mw mh < <(ks_geometry "$KS_WIN")
# The centre of a dialog's inside and how far it lies from the main window's centre (the dialog's
# title bar moves its inside down a little).
off_centre() {  # TITLE: prints "DX DY"
  local id x y w h
  read -r id x y w h < <(ks_window_titled "$1" 10) || { ks_shot_all "no-$1" >/dev/null; fail "no dialog $1"; }
  ks_idle
  ks_shot_all "dialog-$1" >/dev/null
  echo $(( x + w / 2 - (mx + mw / 2) )) $(( y + h / 2 - (my + mh / 2) ))
}
near() { [ "${1#-}" -le 40 ] && [ "${2#-}" -le 40 ]; }

# 工具 -> 键盘映射... (the last entry: Up from the first), the first time it opens: it came up at
# the screen's top-left corner (the second time it was centred).
ks_key alt+t
ks_key Up Return
read -r kdx kdy < <(off_centre 键盘映射)
ks_key Escape
ks_no_titled_window 键盘映射 10 || fail "the key map did not close on Escape"
near "$kdx" "$kdy" || fail "the key map is not centred on the main window ($kdx $kdy off)"

# 文件 -> 打印设置 (the ninth entry): its dialog is 页面设置.
ks_key alt+f
ks_key Down Down Down Down Down Down Down Down Return
read -r sdx sdy < <(off_centre 页面设置)
ks_key Escape
ks_no_titled_window 页面设置 10 || fail "the page set-up did not close on Escape"
near "$sdx" "$sdy" || fail "the page set-up is not centred on the main window ($sdx $sdy off)"

# And the second time.
ks_key alt+t
ks_key Up Return
read -r kdx kdy < <(off_centre 键盘映射)
ks_key Escape
ks_no_titled_window 键盘映射 10 || fail "the key map did not close on Escape"
near "$kdx" "$kdy" || fail "opened again, the key map is not centred on the main window ($kdx $kdy off)"

ks_quit_discarding
ks_clean_stderr_after "$started"
