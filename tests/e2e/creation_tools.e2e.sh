#!/usr/bin/env bash
# Every creation tool, used under a real pointer as a user uses it, leaves its figure where it was drawn.
# The first drawing takes every creation tool of the drawing toolbar (its button found from the checked
# 选择 button), the second, made with Ctrl+N, every creation tool of the 添加 menu and its submenus 矩形类,
# 弧形类 and 三维 (chosen by keyboard). Each tool gets a cell of its own on the page: a drag across the
# cell for the tools that drag, clicks ended by a double click for the figures placed click by click,
# both drags for the crossing lines and the arc, a drag then a placing click for the dimension line,
# typing for the text tool, and the connector from one small rectangle to another (the menu's last
# three commands, which insert a symbol, a figure file or an icon, are no tools). After each row of
# cells the selection goes (选择 and a click on an empty place) and the row is compared with the screen
# before it: in each cell something appeared, inside the cell, spanning the drag. At the end both
# drawings are saved and read back: each cell holds figures of its tool's kind and nothing else.
source "$(dirname "$0")/session.sh"; e2e_init "$@"
LIST=$(dirname "$E2E_KORVO")/korvo_list_figures
[ -x "$LIST" ] || fail "missing $LIST"
started=$SECONDS

# The screen to $KS_DIR/NAME.ppm (the form the checks read quickest; its path is printed) and, for people
# to look at, to $E2E_OUT/NAME.png.
shot() {
  xwd -root -silent | convert xwd:- -write "$KS_DIR/$1.ppm" -define png:compression-level=1 "$E2E_OUT/$1.png"
  echo "$KS_DIR/$1.ppm"
}
quick_shot() { xwd -root -silent | convert xwd:- "$KS_DIR/$1.ppm"; echo "$KS_DIR/$1.ppm"; }

# --- the drawing toolbar: its buttons stand side by side from the checked 选择 button ---------------
CHECKED=3584e4   # the frame of a checked toolbar button
# The checked button of the drawing toolbar's row ("x0 y0 x1 y1", or "none").
checked_button() { ks_pixels "$(quick_shot toolbar)" bbox 0 "$(( bar_y0 - 2 ))" "$(( bar_x0 + 30 * pitch ))" "$(( bar_y1 + 2 ))" "$CHECKED" 8; }
find_toolbar() {
  # 选择 is checked at the start: the only checked button left of x=400 below the menu bar.
  read -r bar_x0 bar_y0 bar_x1 bar_y1 < <(ks_pixels "$(shot start)" bbox 0 40 400 200 "$CHECKED" 8)
  [ "$bar_x0" != none ] || fail "no checked 选择 button on the drawing toolbar"
  # Its neighbour, 矩形, is one button further: clicked, it is checked, and the step between buttons shows.
  pitch=$(( bar_x1 - bar_x0 + 2 ))
  xdotool mousemove --sync $(( (bar_x0 + bar_x1) / 2 + pitch )) $(( (bar_y0 + bar_y1) / 2 )) click 1
  local box x0
  for i in $(seq 240); do
    box=$(checked_button); x0=${box%% *}
    [ "$x0" != none ] && [ "$x0" -gt $(( bar_x0 + 4 )) ] && break; sleep 0.25
  done
  [ "$x0" != none ] && [ "$x0" -gt $(( bar_x0 + 4 )) ] || fail "the drawing toolbar's 矩形 button did not become checked"
  pitch=$(( x0 - bar_x0 ))
  # The last button, 绘制标尺线条, where the step puts it; then 选择 again.
  toolbar_checked 23 "绘制标尺线条"
  toolbar_checked 0 "选择"
}
# Clicks the drawing toolbar's button N (0 is 选择). (The button's command runs before the editor reads
# the input that follows; the figures' kinds, read from the saved drawing, show which tool drew them.)
toolbar() {
  xdotool mousemove "$(( bar_x0 + $1 * pitch + (bar_x1 - bar_x0) / 2 ))" $(( (bar_y0 + bar_y1) / 2 )) click 1
  sleep 0.1
}
# Clicks button N and waits until it is checked.
toolbar_checked() {
  local want=$(( bar_x0 + $1 * pitch ))
  toolbar "$1"
  checked_there() { local b; b=$(checked_button); b=${b%% *}; [ "$b" != none ] && [ $(( b - want )) -le 2 ] && [ $(( want - b )) -le 2 ]; }
  ks_until 5 checked_there || fail "$2: its toolbar button ($1) did not become checked"
}

# --- the 添加 menu by keyboard: "I" is the I-th item (separators not counted), "I J" the J-th item of
# the I-th item's submenu ------------------------------------------------------------------------------
add_menu() {  # NAME I [J]
  local name=$1 windows; shift; windows=$(ks_windows)
  menu_shown() { [ "$(ks_windows)" -gt "$windows" ]; }
  menu_gone() { [ "$(ks_windows)" -le "$windows" ]; }
  # The menu shows first (so that its closing can be seen); the editor then reads the keys in turn.
  xdotool key alt+a
  soon menu_shown || fail "$name: alt+a did not open the 添加 menu"
  ks_idle
  local keys=() i
  for (( i = 0; i < $1; i++ )); do keys+=(Down); done
  if [ $# -gt 1 ]; then keys+=(Right); for (( i = 0; i < $2; i++ )); do keys+=(Down); done; fi
  xdotool key --delay 30 "${keys[@]}" Return
  # The pointer is the menu's until it closes.
  soon menu_gone || fail "$name: the 添加 menu did not close"
}

# --- the page and its cells -------------------------------------------------------------------------
COLS=6 ROWS=6
# The empty page as it shows now; cells of a grid of COLS x ROWS on it, left of x=1280.
find_page() {
  local shot; shot=$(shot "page-$1")
  read -r px0 py0 px1 py1 < <(ks_pixels "$shot" paper 0 1279 $(( $(ks_geometry "$KS_WIN" | cut -d' ' -f4) / 2 )))
  [ "$px0" != none ] || fail "no empty page to draw on"
  [ "$px1" -gt 1275 ] && px1=1275
  cw=$(( (px1 - px0 - 20) / COLS )); ch=$(( (py1 - py0 - 30) / ROWS ))
  [ "$cw" -ge 110 ] && [ "$ch" -ge 100 ] || fail "the page shows too small a part ($px0 $py0 $px1 $py1)"
  empty_x=$(( px0 + 4 )); empty_y=$(( py1 - 8 ))   # below the last row of cells
}
# Cell N (row by row): its box c0 c1 and the drag box inside it, X0 Y0 X1 Y1 with middle XM YM.
cell() {
  local col=$(( $1 % COLS )) row=$(( $1 / COLS ))
  cx0=$(( px0 + 10 + col * cw )); cy0=$(( py0 + 10 + row * ch )); cx1=$(( cx0 + cw - 1 )); cy1=$(( cy0 + ch - 1 ))
  X0=$(( cx0 + cw / 4 )); Y0=$(( cy0 + ch / 4 )); X1=$(( cx1 - cw / 4 )); Y1=$(( cy1 - ch / 4 ))
  XM=$(( (X0 + X1) / 2 )); YM=$(( (Y0 + Y1) / 2 ))
}

# Cell N grown by its tool's reach.
reach_cell() {
  local r=${reaches[$1]}
  cell "$1"; cx0=$(( cx0 - r )); cy0=$(( cy0 - r )); cx1=$(( cx1 + r )); cy1=$(( cy1 + r ))
}

# --- gestures ---------------------------------------------------------------------------------------
# A drag as a hand makes it: pressed, moved in steps of a dozen pixels or so, released.
drag() {  # X0 Y0 X1 Y1
  local i args=()
  for i in 1 2 3 4 5 6; do args+=(mousemove --sync $(( $1 + ($3 - $1) * i / 6 )) $(( $2 + ($4 - $2) * i / 6 )) sleep 0.02); done
  xdotool mousemove "$1" "$2" sleep 0.05 mousedown 1 sleep 0.05 "${args[@]}" sleep 0.05 mouseup 1
  sleep 0.1
}
# (No --sync on a move that may end where the pointer is: xdotool would wait for a motion that never comes.)
click()  { xdotool mousemove "$1" "$2" sleep 0.05 click 1; sleep 0.1; }
dclick() { xdotool mousemove "$1" "$2" sleep 0.05 click --repeat 2 --delay 80 1; sleep 0.2; }
move()   { xdotool mousemove --sync $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) sleep 0.03 mousemove --sync "$3" "$4" sleep 0.05; }
# Runs CMD every tenth of a second until it succeeds, at most a minute.
soon() { local i; for i in $(seq 600); do "$@" && return 0; sleep 0.1; done; "$@"; }

gesture() {  # KIND OF GESTURE, in cell N's drag box
  case $1 in
    drag) drag "$X0" "$Y0" "$X1" "$Y1" ;;
    clicks)  # three points, the last one a double click
      click "$X0" "$Y0"; move "$X0" "$Y0" "$XM" "$Y1"; click "$XM" "$Y1"; move "$XM" "$Y1" "$X1" "$Y0"; dclick "$X1" "$Y0" ;;
    text)  # a click, the text typed, a click outside it to end the edit
      click "$X0" "$YM"; xdotool type --delay 40 "Abc"; sleep 0.2; click "$X1" "$Y1" ;;
    cross)  # the first line, then the second
      drag "$X0" "$Y0" "$X1" "$Y1"; drag "$X1" "$Y0" "$X0" "$Y1" ;;
    arc)  # the box, then a press at its right and a drag round through its bottom and left to its top
      drag "$X0" "$Y0" "$X1" "$Y1"
      xdotool mousemove --sync "$X1" "$YM" mousedown 1 sleep 0.05 mousemove --sync $(( X1 - 5 )) $(( YM + 15 )) sleep 0.03 \
        mousemove --sync "$XM" "$Y1" sleep 0.03 mousemove --sync "$X0" "$YM" sleep 0.03 \
        mousemove --sync $(( X0 + 5 )) $(( YM - 15 )) sleep 0.03 mousemove --sync "$XM" "$Y0" sleep 0.05 mouseup 1
      sleep 0.2 ;;
    dimension)  # a drag between the measured points (across the cell: the length's text stands between
                # the arrows), the line moved down into place and a click there
      drag $(( cx0 + 12 )) "$Y0" $(( cx1 - 12 )) "$Y0"; move $(( cx1 - 12 )) "$Y0" "$XM" "$Y1"; click "$XM" "$Y1" ;;
  esac
}
# The connector's two small rectangles, one at each side of the drag box, drawn with 矩形 and left
# unselected; the connector then runs from the first one's right side to the second one's left side.
connector_ends() {
  toolbar 1 "矩形 (for the connector)"
  drag $(( X0 - 12 )) $(( YM - 12 )) $(( X0 + 12 )) $(( YM + 12 ))
  drag $(( X1 - 12 )) $(( YM - 12 )) $(( X1 + 12 )) $(( YM + 12 ))
  toolbar 0 "选择"; click "$empty_x" "$empty_y"
}
connect() {
  xdotool mousemove --sync $(( X0 + 30 )) "$YM"; sleep 0.1
  click $(( X0 + 12 )) "$YM"; move $(( X0 + 12 )) "$YM" $(( X1 - 12 )) "$YM"; dclick $(( X1 - 12 )) "$YM"
}

# --- one drawing: the tools, a row at a time -------------------------------------------------------
# TOOLS: lines "NAME|HOW|GESTURE|KIND[|REACH]": HOW is "bar N" (the toolbar's button N) or "menu I [J]";
# KIND is the object kind of the figure the tool adds ("K+": one or more figures of kind K); a figure
# with a REACH may reach that many pixels beyond its cell (it is checked alone).
draw_all() {  # NAME TOOLS
  local name=$1 n=0 row_start=0 before tname how gest kind reach
  names=() gests=() kinds=() reaches=()
  find_page "$name"
  before=$(shot "$name-empty")
  while IFS='|' read -r -u 3 tname how gest kind reach; do
    [ -n "$tname" ] || continue
    # A figure that may reach beyond its cell is checked alone, so that no other new figure is near it.
    [ -n "$reach" ] && [ "$n" -gt "$row_start" ] && check_row
    names+=("$tname"); gests+=("$gest"); kinds+=("$kind"); reaches+=("${reach:-0}")
    cell "$n"
    [ "$gest" = connector ] && connector_ends
    case $how in
      bar*)  toolbar "${how#bar }" "$tname" ;;
      menu*) add_menu "$tname" ${how#menu } ;;
    esac
    if [ "$gest" = connector ]; then connect; else gesture "$gest"; fi
    n=$(( n + 1 ))
    if [ $(( n % COLS )) = 0 ] || [ "$n" = "$(wc -l <<<"$2")" ] || [ -n "$reach" ]; then check_row; fi
  done 3<<<"$2"
}
# The selection goes, and the cells drawn since the last check are checked.
check_row() {
  toolbar 0 "选择"; click "$empty_x" "$empty_y"
  ks_until 6 row_drawn "$name" "$row_start" "$n" "$before" || fail "$why"
  rm -f "$before"; before=$after
  row_start=$n
}
# Cells FROM .. TO-1 compared with the screen BEFORE them: sets 'after' to the new screen, 'why' when
# a cell has no figure of its own.
row_drawn() {  # NAME FROM TO BEFORE
  local i boxes=() n x0 y0 x1 y1 w h
  after=$(shot "$1-cells$2-$(( $3 - 1 ))")
  for (( i = $2; i < $3; i++ )); do reach_cell "$i"; boxes+=("$cx0" "$cy0" "$cx1" "$cy1"); done
  local -a lines; mapfile -t lines < <(ks_pixels "$after" changes "$4" 40 "${boxes[@]}")
  for (( i = $2; i < $3; i++ )); do
    reach_cell "$i"; read -r n x0 y0 x1 y1 <<<"${lines[$(( i - $2 ))]}"
    local what="${names[$i]} (drawn in $X0 $Y0 $X1 $Y1)"
    [ "$n" -ge 30 ] || { why="$what: nothing appeared in its cell $cx0 $cy0 $cx1 $cy1 ($n pixels changed)"; return 1; }
    # Nothing at the cell's edge: a figure grown out of its place is not the figure drawn.
    [ "$x0" -gt "$cx0" ] && [ "$y0" -gt "$cy0" ] && [ "$x1" -lt "$cx1" ] && [ "$y1" -lt "$cy1" ] ||
      { why="$what: what appeared reaches the edge of its cell $cx0 $cy0 $cx1 $cy1 ($x0 $y0 $x1 $y1)"; return 1; }
    w=$(( x1 - x0 )); h=$(( y1 - y0 ))
    case ${gests[$i]} in
      text)  # the line's middle at the click
        local mx=$(( (x0 + x1) / 2 - X0 )) my=$(( (y0 + y1) / 2 - YM ))
        [ "$w" -ge 12 ] && [ "$h" -ge 6 ] && [ "${mx#-}" -le 8 ] && [ "${my#-}" -le 12 ] ||
          { why="$what: the text typed at $X0 $YM shows at $x0 $y0 $x1 $y1"; return 1; } ;;
      connector)  # a straight line across the gap between the rectangles (placed within the grid's snap)
        local gap=$(( X1 - X0 - 40 )) lx0 ly0 lx1 ly1
        read -r lx0 ly0 lx1 ly1 < <(ks_pixels "$after" bbox $(( X0 + 20 )) $(( YM - 8 )) $(( X1 - 20 )) $(( YM + 8 )) 000000 100)
        [ "$lx0" != none ] && [ $(( lx1 - lx0 )) -ge $(( gap - 2 )) ] && [ $(( ly1 - ly0 )) -le 3 ] ||
          { why="$what: no connector across the gap between the rectangles at $(( X0 + 12 )) and $(( X1 - 12 )) ($lx0 $ly0 $lx1 $ly1)"; return 1; } ;;
      *) [ "$w" -ge $(( (X1 - X0) / 2 )) ] && [ "$h" -ge $(( (Y1 - Y0) / 2 )) ] ||
           { why="$what: what appeared ($x0 $y0 $x1 $y1) does not span the drag"; return 1; } ;;
    esac
  done
}

# --- the saved drawing: the figures in each cell ---------------------------------------------------
# Saves the active drawing under PATH through the save dialog (Ctrl+S on a new drawing).
save_as() {
  ks_key ctrl+s
  ks_dialog 10 >/dev/null || fail "no save dialog for $1"
  ks_idle
  ks_key ctrl+a; ks_type "$1"; ks_key Return
  ks_wait_file "$1" 10 || fail "$1 was not written"
}
# The figures of FILE by cell: each cell holds one figure of its tool's kind (a kind "K+": one or more),
# and nothing else but, in the connector's cell, its two rectangles. The document's origin on the screen
# comes from the first figure, a rectangle whose box on the screen is FIRST ("x0 y0 x1 y1").
check_file() {  # FILE FIRST
  local listing fx0 fy0 fx1 fy1 kind x0 y0 x1 y1 i dx dy ox= oy=
  listing=$("$LIST" "$1") || fail "$1 does not load"
  read -r fx0 fy0 fx1 fy1 <<<"$2"
  local -a got=()
  while read -r kind x0 y0 x1 y1; do
    [ -n "$ox" ] || { ox=$(( fx0 - x0 )); oy=$(( fy0 - y0 )); }
    dx=$(( (x0 + x1) / 2 + ox - px0 - 10 )); dy=$(( (y0 + y1) / 2 + oy - py0 - 10 ))
    i=$(( dy / ch * COLS + dx / cw ))
    if [ "$dx" -lt 0 ] || [ "$dx" -ge $(( COLS * cw )) ] || [ "$dy" -lt 0 ] || [ "$i" -ge "${#names[@]}" ]; then
      fail "$1 holds a figure of kind $kind at $x0 $y0 $x1 $y1, in no tool's cell"
    fi
    got[$i]="${got[$i]:-} $kind"
  done <<<"$listing"
  for (( i = 0; i < ${#names[@]}; i++ )); do
    local want=${kinds[$i]%+} have="${got[$i]:-} " n=0 k
    [ "${gests[$i]}" = connector ] && have=${have/ 4 / } && have=${have/ 4 / }
    for k in $have; do [ "$k" = "$want" ] && n=$(( n + 1 )) || n=-99; done
    [ "$n" = 1 ] || { [ "$n" -gt 1 ] && [ "${kinds[$i]}" = "$want+" ]; } ||
      fail "${names[$i]}: the saved drawing holds figures of kinds [${got[$i]:-}] in its cell, not ${kinds[$i]}"
  done
}

# The drawing toolbar's creation tools (its buttons 14 and 15, 填充调整工具 and 任意变形工具, create nothing).
TOOLBAR_TOOLS="矩形|bar 1|drag|4
椭圆|bar 2|drag|7
圆角矩形|bar 3|drag|5
多边形|bar 4|clicks|9
曲线|bar 5|clicks|11
贝塞尔曲线|bar 6|clicks|15
铅笔|bar 7|drag|9
文本|bar 8|text|40
曲线文本|bar 9|clicks|16
箭头|bar 10|drag|33
星形|bar 11|drag|26
绘制圆柱|bar 12|drag|36
立方体|bar 13|drag|37
任意曲线|bar 16|drag|27
关联线条|bar 17|clicks|13
连接|bar 18|connector|23
画刷|bar 19|drag|15+
注释|bar 20|drag|18
圆角注释|bar 21|drag|19
距离标尺|bar 22|drag|42
绘制标尺线条|bar 23|dimension|43"
# The 添加 menu's creation tools (its last three items insert a symbol, a figure file or an icon).
MENU_TOOLS="矩形类/绘制矩形|menu 0 0|drag|4
矩形类/园角矩形|menu 0 1|drag|5
矩形类/绘制椭圆|menu 0 2|drag|7
矩形类/绘制箭头|menu 0 3|drag|33
矩形类/弧形箭头|menu 0 4|drag|34
矩形类/交叉箭头|menu 0 5|drag|35
弧形类/圆弧|menu 1 0|arc|20
弧形类/直线弧|menu 1 1|drag|25
弧形类/星形|menu 1 2|drag|26
弧形类/任意曲线|menu 1 3|drag|27
弧形类/任意多边形|menu 1 4|clicks|13
三维/立方体|menu 2 0|drag|37
三维/圆柱|menu 2 1|drag|36
双圆角矩形|menu 3|drag|6
双椭圆|menu 4|drag|8
平行线|menu 5|clicks|28
交叉线|menu 6|cross|30
管柱|menu 7|clicks|17
线条|menu 8|drag|9
多边形|menu 9|clicks|9
曲线|menu 10|clicks|11
贝萨曲线|menu 11|clicks|15
画刷|menu 12|drag|15+
文本工具|menu 13|text|40
文本曲线|menu 15|clicks|16
注释|menu 16|drag|18
圆角注释|menu 17|drag|19
绘制括号|menu 18|drag|21
标尺线|menu 19|dimension|43
测量工具|menu 20|drag|42
连接|menu 21|connector|23
圆弧文本|menu 14|drag|22|60"

ks_start
find_toolbar

draw_all toolbar "$TOOLBAR_TOOLS"
cell 0; first_a=$(ks_pixels "$after" bbox "$cx0" "$cy0" "$cx1" "$cy1" 000000 100)
pages_a="$px0 $py0 $cw $ch"; names_a=("${names[@]}"); gests_a=("${gests[@]}"); kinds_a=("${kinds[@]}")
save_as "$KS_DIR/toolbar.vec"

ks_key ctrl+n
ks_titled_window "未命名2 - Korvo" 10 >/dev/null || fail "Ctrl+N gave no new drawing"
ks_idle
draw_all menu "$MENU_TOOLS"
cell 0; first_b=$(ks_pixels "$after" bbox "$cx0" "$cy0" "$cx1" "$cy1" 000000 100)
save_as "$KS_DIR/menu.vec"
cp "$KS_DIR/toolbar.vec" "$KS_DIR/menu.vec" "$E2E_OUT/"

check_file "$KS_DIR/menu.vec" "$first_b"
total=$(( ${#names_a[@]} + ${#names[@]} ))
names=("${names_a[@]}"); gests=("${gests_a[@]}"); kinds=("${kinds_a[@]}"); read -r px0 py0 cw ch <<<"$pages_a"
check_file "$KS_DIR/toolbar.vec" "$first_a"
echo "$total tools drew their figures in $(( SECONDS - started )) s"
ks_quit
ks_clean_stderr
