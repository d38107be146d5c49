#!/usr/bin/env bash
# Screens of other shapes keep the whole 16:9 design between black bars: headless pictures of the main menu and
# of a stage at 2560x1080 (bars of 320 px at the sides), 1920x1440 (180 px above and below) and 1920x1080 (none),
# and the stored solution of Stage_1_0 still reaching its exit on the 4:3 screen.
# usage: screen_bars_test.sh OZLA ASSET_DIR
# Exit 77 (skipped) only when ImageMagick is missing.
set -u
OZLA=$1
ASSETS=$2
command -v convert >/dev/null || { echo "SKIP: ImageMagick is not installed"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# "r g b" of a pixel, x from the left and y from the top.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
black() { read -r r g b <<<"$(pixel "$@")"; [ "$r" -lt 8 ] && [ "$g" -lt 8 ] && [ "$b" -lt 8 ]; }
# The design shows there: the menu's sky and the stage's backdrop are never near black.
design() { read -r r g b <<<"$(pixel "$@")"; [ $((r + g + b)) -gt 120 ]; }

shoot() {  # name size args...
    local name=$1 size=$2; shift 2
    "$OZLA" --headless --data-dir "$WORK/data_$name" --size "$size" "$@" --frames 200 --screenshot "200:$WORK/$name.png" >"$WORK/$name.log" 2>&1 ||
        fail "$name: the run failed: $(tail -3 "$WORK/$name.log")"
}

for what in menu stage; do
    if [ $what = menu ]; then args=(--scene MainMenu); else args=(--stage 1 0); fi
    shoot ${what}_wide 2560x1080 "${args[@]}"
    f=$WORK/${what}_wide.png
    for y in 5 540 1074; do
        black "$f" 0 $y && black "$f" 319 $y && black "$f" 2240 $y && black "$f" 2559 $y || fail "$what 2560x1080: no side bar 320 px wide at y $y"
        design "$f" 330 $y && design "$f" 2229 $y || fail "$what 2560x1080: the bars cover the design at y $y"
    done
    shoot ${what}_tall 1920x1440 "${args[@]}"
    f=$WORK/${what}_tall.png
    for x in 5 960 1914; do
        black "$f" $x 0 && black "$f" $x 179 && black "$f" $x 1260 && black "$f" $x 1439 || fail "$what 1920x1440: no bar 180 px high at x $x"
        design "$f" $x 190 && design "$f" $x 1249 || fail "$what 1920x1440: the bars cover the design at x $x"
    done
    shoot ${what}_169 1920x1080 "${args[@]}"
    f=$WORK/${what}_169.png
    design "$f" 0 540 && design "$f" 1919 540 && design "$f" 960 0 && design "$f" 960 1079 || fail "$what 1920x1080: a bar where none belongs"
done

"$OZLA" --headless --data-dir "$WORK/replay" --size 1920x1440 --stage 1 0 --replay "$ASSETS/scenes/solutions/Stage_1_0.exit.replay" --frames 1200 \
    >"$WORK/replay.log" 2>&1 || fail "the replay run failed: $(tail -3 "$WORK/replay.log")"
"$OZLA" --headless --data-dir "$WORK/replay" --print-save >"$WORK/save.json" 2>/dev/null || fail "--print-save failed"
python3 - "$WORK/save.json" <<'PY' || fail "Stage_1_0's stored solution did not reach the exit at 1920x1440"
import json, sys
save = json.load(open(sys.argv[1]))
world = next(w for w in save["m_worlds"] if w["id"] == 1)
sys.exit(0 if world["m_stages"][0]["passed"] else 1)
PY
echo "PASS"
