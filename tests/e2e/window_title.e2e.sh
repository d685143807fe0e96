#!/usr/bin/env bash
# The window's title names the active drawing, "名称 - Korvo": a drawing opened from the command line,
# the same drawing saved under another name (另存为), a new drawing beside it, the first tab chosen
# again; with every drawing closed it reads "Korvo". The title is read as the window manager reads it.
source "$(dirname "$0")/session.sh"; e2e_init "$@"

# Waits until the main window's title is $1.
title_is() {
  local i now; for i in $(seq 600); do now=$(ks_title "$KS_WIN"); [ "$now" = "$1" ] && return 0; sleep 0.1; done
  fail "the title reads \"$now\", not \"$1\""
}
# Saves the active drawing through the save dialog that opens now, under the path $1.
save_through_dialog() {
  local dialog; dialog=$(ks_dialog 10) || fail "no save dialog"
  ks_idle
  ks_key ctrl+a; ks_type "$1"; ks_key Return
  ks_wait_file "$1" 10 || fail "$1 was not written"
}

# A drawing to open: a rectangle saved as plan.vec.
ks_start
title_is "未命名1 - Korvo"
ks_click 47 105                # drawing toolbar: 矩形
ks_drag 300 350 500 480
ks_key ctrl+s
save_through_dialog "$KS_DIR/plan.vec"
title_is "plan.vec - Korvo"
ks_quit

ks_start "$KS_DIR/plan.vec"
title_is "plan.vec - Korvo"
ks_shot opened >/dev/null
# 文件 → 另存为(A)
ks_key alt+f a
save_through_dialog "$KS_DIR/copy.vec"
title_is "copy.vec - Korvo"
ks_shot saved-as >/dev/null
ks_key ctrl+n
title_is "未命名1 - Korvo"
# The first tab again.
ks_click 40 140
title_is "copy.vec - Korvo"
# 窗口 → 全部关闭(A): the new drawing is not modified, nothing asks.
ks_key alt+w a
title_is "Korvo"
ks_shot closed >/dev/null

ks_quit
ks_clean_stderr
