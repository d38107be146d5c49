#!/bin/sh
# Plays the game from a fresh data folder by its own screens, as a player would (the autopilot presses the buttons
# and plays each stage's stored solution), then checks what the save says was done.
# usage: playthrough_test.sh OZLA ASSETS DATA_DIR PLAN FLAVOUR [--story]
set -eu
ozla=$1 assets=$2 data=$3 plan=$4 flavour=$5
shift 5
rm -rf "$data"
if ! "$ozla" --headless "$flavour" --data-dir "$data" --frames 1500000 --autopilot "$plan" > "$data.log" 2>&1; then
    grep -a "autopilot" "$data.log" | tail -20
    echo "the run did not reach the end of its plan (log: $data.log)"
    exit 1
fi
grep -a "autopilot: reached" "$data.log"
"$ozla" --data-dir "$data" --print-save | python3 "$(dirname "$0")/check_save.py" "$assets/scenes/ThingsToLoad.scene.json" "$@"
