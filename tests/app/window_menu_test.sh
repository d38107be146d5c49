#!/usr/bin/env bash
# The main menu in a real window: Xvfb for the screen, xdotool for the player's mouse and keys, ImageMagick for
# looking at the screen, and the save read back through `ozla --print-save`.
# usage: window_menu_test.sh OZLA
# Exit 77 (skipped) only when Xvfb, xdotool or ImageMagick is missing.
set -u
OZLA=$1
. "$(dirname "$0")/window_lib.sh"
need_tools Xvfb xdotool import convert

start_xvfb 1920x1080x24
export SDL_AUDIODRIVER=dummy

DATA="$WORK/data"
mkdir -p "$DATA"
"$OZLA" --standalone --lang en --data-dir "$DATA" --scene MainMenu --size 1920x1080 >"$WORK/game.log" 2>&1 &
GAME_PID=$!
wait_for_window

# This screen's colours and states (points in X coordinates, y down: y here is 1080 - y in docs/screens.md).
is_cream() { read -r r g b <<<"$(pixel "$@")"; [ "$r" -gt 220 ] && [ "$r" -gt "$g" ] && [ "$g" -gt $((b + 20)) ] && [ "$b" -gt 110 ]; }

menu_up() { is_orange "$1" 730 450 && ! is_cream "$1" 500 540; }
panel_up() { is_cream "$1" "$2" "$3"; }
slider_open() { is_orange "$1" 1190 275; }

# The menu: the start button is there and no panel covers it.
wait_for menu menu_up menu || fail "no main menu: $(pixel menu 730 450) $(pixel menu 500 540)"
"$OZLA" --headless --data-dir "$DATA" --print-save >"$WORK/save0.json" 2>"$WORK/print.log" || fail "--print-save: $(cat "$WORK/print.log")"

# Extra stages before the story: the locked panel comes up; Escape closes it again.
click 960 580
wait_for locked panel_up locked 500 540 || fail "the locked panel did not open: $(pixel locked 500 540)"
press Escape
wait_for unlocked menu_up unlocked || fail "Escape did not close the locked panel"

# Options → Music: three steps left with the keys, Return closes the slider (and stores it), Escape the options.
click 960 840
wait_for options panel_up options 420 540 || fail "the options did not open: $(pixel options 420 540)"
click 690 275
wait_for slider slider_open slider || fail "the music slider did not open: $(pixel slider 1190 275)"
press Left; sleep 0.15; press Left; sleep 0.15; press Left
sleep 0.3
press Return
not_open() { ! slider_open "$1"; }
wait_for closed not_open closed || fail "Return did not close the slider"
press Escape
wait_for back menu_up back || fail "Escape did not bring the main panel back"

# Quit from the menu: the game ends by itself.
click 1620 980
for _ in $(seq 50); do kill -0 $GAME_PID 2>/dev/null || break; sleep 0.1; done
kill -0 $GAME_PID 2>/dev/null && fail "Quit did not end the game"
wait $GAME_PID
GAME_PID=""

"$OZLA" --headless --data-dir "$DATA" --print-save >"$WORK/save.json" 2>"$WORK/print.log" || fail "--print-save: $(cat "$WORK/print.log")"
python3 - "$WORK/save0.json" "$WORK/save.json" <<'EOF' || fail "the save does not hold the slider's value"
import json, sys
before, after = (json.load(open(f)) for f in sys.argv[1:3])
print("music_volume", before["music_volume"], "->", after["music_volume"], "sound_volume", before["sound_volume"], "->", after["sound_volume"])
ok = abs(after["music_volume"] - (before["music_volume"] - 0.3)) < 0.01 and after["sound_volume"] == before["sound_volume"]
sys.exit(0 if ok else 1)
EOF
echo "PASS"
