#!/usr/bin/env bash
# The world map in a real window: a seeded save, Xvfb for the screen, xdotool for the player's mouse and keys,
# ImageMagick for looking at the screen, and the run's trace for the scene that loads.
# usage: window_map_test.sh OZLA
# Exit 77 (skipped) only when Xvfb, xdotool or ImageMagick is missing.
set -u
OZLA=$1
HERE=$(cd "$(dirname "$0")" && pwd)
. "$(dirname "$0")/window_lib.sh"
need_tools Xvfb xdotool import convert python3

# A save with world 1 open up to its second stage: the marker T and stage points 1 and 2 show.
DATA="$WORK/data"
mkdir -p "$DATA"
"$OZLA" --headless --data-dir "$DATA" --scene MainMenu --frames 2 >/dev/null 2>&1
"$OZLA" --headless --data-dir "$DATA" --print-save >"$WORK/fresh.json" 2>"$WORK/print.log" || fail "--print-save: $(cat "$WORK/print.log")"
python3 "$HERE/seed_story.py" "$WORK/fresh.json" 1 1 >"$WORK/seed.json" || fail "seeding"
"$OZLA" --headless --data-dir "$DATA" --seed-save "$WORK/seed.json" --frames 1 >/dev/null 2>&1 || fail "--seed-save"

start_xvfb 1920x1080x24
export SDL_AUDIODRIVER=dummy

"$OZLA" --standalone --lang en --data-dir "$DATA" --scene Mapa --size 1920x1080 --trace "$WORK/trace.jsonl" >"$WORK/game.log" 2>&1 &
GAME_PID=$!
wait_for_window

# This screen's colours and states (points in X coordinates, y down: y here is 1080 - y in docs/screens.md).
# The card's pale cream (the menu's panels are a shade darker).
is_card() { read -r r g b <<<"$(pixel "$@")"; [ "$r" -gt 235 ] && [ "$g" -gt 220 ] && [ "$b" -gt 195 ] && [ "$r" -gt $((b + 15)) ]; }
# The pop-up's cream card covers the map's middle; its Play button is orange.
popup_up() { is_card "$1" 700 650 && is_orange "$1" 600 770; }
popup_down() { ! is_card "$1" 700 650; }
map_up() { grep -q '"scenes":\["Mapa"\]' "$WORK/trace.jsonl" 2>/dev/null && popup_down "$1"; }
# The stage of point 2 (world 1, stage 1) runs with the heroine in it.
in_stage() { grep -q '"scenes":\["[A-Za-z]*","Stage_1_1"\],"heroine":\[' "$WORK/trace.jsonl" 2>/dev/null; }

wait_for map map_up map || fail "no map: $(pixel map 700 650)"

# A click on stage point 2 (map place 2 at 1288, 232) opens its pop-up; Escape closes it.
click 1288 845
wait_for popup popup_up popup || fail "the pop-up did not open: $(pixel popup 700 650) $(pixel popup 600 770)"
press Escape
wait_for closed popup_down closed || fail "Escape did not close the pop-up"

# Again, and Play: the sweep covers the map and the stage (world 1, stage 1) loads.
click 1288 845
wait_for popup2 popup_up popup2 || fail "the pop-up did not open again"
click 730 770
for _ in $(seq 80); do in_stage && break; sleep 0.25; done
in_stage || fail "Play did not start stage 1-1: $(tail -2 "$WORK/trace.jsonl" | head -c 300)"
echo "PASS"
