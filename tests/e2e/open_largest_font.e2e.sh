#!/usr/bin/env bash
# A drawing whose text asks for a font far larger than the font engine can draw opens, and the editor
# keeps drawing its own texts (menu bar, status bar) and the drawing's figures afterwards: a glyph
# beyond the engine's reach once broke the face for every later text, the window's own included.
source "$(dirname "$0")/session.sh"; e2e_init "$@"
FILE=$KS_DIR/largest-font.vec
cp "$(dirname "$0")/../../fuzz/fixtures/drawing_file/two-lines-of-the-largest-font.vec" "$FILE"

ks_start "$FILE"
for i in $(seq 240); do
  shot=$(ks_shot opened)
  menu=$(ks_pixels "$shot" count 0 20 500 42 2e3436 60)
  status=$(ks_pixels "$shot" count 0 985 120 1000 2e3436 60)
  [ "$menu" -gt 100 ] && [ "$status" -gt 10 ] && break; sleep 0.25
done
[ "$menu" -gt 100 ] || fail "the menu bar's texts are not drawn ($menu text pixels)"
[ "$status" -gt 10 ] || fail "the status bar's text is not drawn ($status text pixels)"
# A new figure with the default text still draws its text.
ks_key ctrl+n
ks_click 71 105                      # drawing toolbar: 椭圆
ks_drag 400 300 700 500
ks_click 22 105; ks_click 1000 800
shot=$(ks_shot ellipse)
[ "$(ks_pixels "$shot" count 470 380 630 420 000000 100)" -gt 30 ] || fail "the ellipse's text is not drawn"
if grep -iE 'freetype|FT_|pango.*(error|critical)' "$KS_DIR/korvo.err" >&2; then fail "the font engine reported errors"; fi
ks_clean_stderr
