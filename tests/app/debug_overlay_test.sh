#!/usr/bin/env bash
# The developer overlay: off unless asked for, drawn over the frame when asked for, and a run without GL
# (the null renderer) with the switch still plays its frames.
# usage: debug_overlay_test.sh OZLA
# Exit 77 (skipped) when ImageMagick is missing or the build has no overlay.
set -u
OZLA=$1
command -v convert >/dev/null || { echo "SKIP: ImageMagick is not installed"; exit 77; }
"$OZLA" --help | grep -q -- --debug-overlay || { echo "FAIL: --debug-overlay is not an option"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }

shot() {  # name args...
    local name=$1; shift
    "$OZLA" --headless --data-dir "$WORK/data" --scene LightGallery --size 960x540 "$@" --frames 10 \
        --screenshot "10:$WORK/$name.png" >"$WORK/$name.log" 2>&1 || fail "$name: the run failed: $(tail -3 "$WORK/$name.log")"
}
shot plain
shot overlay --debug-overlay
grep -q "has no Dear ImGui" "$WORK/overlay.log" && { echo "SKIP: this build has no overlay"; exit 77; }
# The overlay's window covers the top left; the plain picture shows the gallery there.
[ "$(pixel "$WORK/plain.png" 200 400)" = "$(pixel "$WORK/overlay.png" 200 400)" ] && fail "no overlay drawn with --debug-overlay"
[ "$(pixel "$WORK/plain.png" 900 500)" = "$(pixel "$WORK/overlay.png" 900 500)" ] || fail "the overlay covers more than its window"
"$OZLA" --headless --data-dir "$WORK/data" --scene LightGallery --debug-overlay --frames 10 >"$WORK/null.log" 2>&1 ||
    fail "a run without GL failed with the overlay switch: $(tail -3 "$WORK/null.log")"
echo "PASS"
