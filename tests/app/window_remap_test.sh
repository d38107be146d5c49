#!/usr/bin/env bash
# Remapping in a real window: Xvfb for the screen, xdotool for the player's mouse and keys. The jump key is changed
# to J on the controls panel, a conflict is refused with a message, and then J (not Space) starts and jumps the
# heroine in a stage, as the trace shows.
# usage: window_remap_test.sh OZLA
# Exit 77 (skipped) only when Xvfb, xdotool or python3 is missing.
set -u
OZLA=$1
. "$(dirname "$0")/window_lib.sh"
need_tools Xvfb xdotool python3

start_xvfb 1920x1080x24
export SDL_AUDIODRIVER=dummy
DATA="$WORK/data"
mkdir -p "$DATA"
SETTINGS="$DATA/.OZLA/settings.json"

start_game() {
    "$OZLA" --standalone --lang en --data-dir "$DATA" --size 1920x1080 "$@" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    xdotool search --sync --name '^Ozla$' >/dev/null 2>&1 &
    local search=$!
    for _ in $(seq 100); do kill -0 $search 2>/dev/null || break; sleep 0.1; done
    kill $search 2>/dev/null && fail "no game window appeared"
}
stop_game() {
    kill "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
}
# Screen points in X coordinates (y down): docs/screens.md gives y up, so y here is 1080 - y there.
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }
press() { xdotool key "$1"; sleep 0.5; }
# Waits up to 10 s for the game's log to show TEXT.
wait_log() {
    for _ in $(seq 40); do grep -q "$1" "$WORK/game.log" && return 0; sleep 0.25; done
    return 1
}

# The menu: Options, Controls, the jump key's button, J.
start_game --scene MainMenu
sleep 3
click 960 840
click 690 675
click 1210 280
press j
keys() { python3 -c 'import json,sys; print(" ".join(json.load(open(sys.argv[1]))["bindings"][sys.argv[2]]["keys"]))' "$SETTINGS" "$1" 2>/dev/null; }
for _ in $(seq 20); do [ "$(keys jump)" = "J" ] && break; sleep 0.25; done
[ "$(keys jump)" = "J" ] || fail "J was not bound to jump: $(keys jump)"
# Duck's button, then J again: refused, with a message, and duck keeps its keys.
click 1210 424
press j
wait_log "J is already used for Jump" || fail "no message for a key another action has"
[ "$(keys duck)" = "DownArrow S" ] || fail "the refused key changed duck: $(keys duck)"
stop_game

# A stage: Space does nothing now, J starts the run, J again jumps.
start_game --stage 1 0 --trace "$WORK/trace.jsonl"
# Her place in the last whole line of the trace.
heroine() { tail -n 2 "$WORK/trace.jsonl" 2>/dev/null | grep '}$' | tail -n 1 | sed -n 's/.*"heroine":\[\([^]]*\)\].*/\1/p'; }
# Her intro over: she stands still, waiting for the first tap.
before=""
for _ in $(seq 40); do
    sleep 1
    now=$(heroine)
    [ -n "$now" ] && [ "$now" = "$before" ] && break
    before=$now
done
[ -n "$before" ] || fail "no heroine in the trace"
for _ in 1 2 3; do xdotool key space; sleep 0.3; done
sleep 0.5
[ "$(heroine)" = "$before" ] || fail "Space still starts her: $before -> $(heroine)"
# J taps: the first that lands starts her, the next ones jump (the first platform is short, so they come often).
y0=$(echo "$before" | cut -d, -f2)
y1=$y0
x0=$(echo "$before" | cut -d, -f1)
moved=""
for n in $(seq 30); do
    [ $((n % 2)) = 1 ] && [ "$n" -lt 20 ] && xdotool key j
    sleep 0.05
    now=$(heroine)
    [ -n "$now" ] || continue
    y1=$(awk -v a="$y1" -v b="$(echo "$now" | cut -d, -f2)" 'BEGIN { print (b > a ? b : a) }')
    # Any move counts: random jumps may drop her into a pit, and the stage starts her again where she stood.
    [ "$(echo "$now" | cut -d, -f1)" != "$x0" ] && moved=1
done
[ -n "$moved" ] || fail "J did not start her"
awk -v a="$y0" -v b="$y1" 'BEGIN { exit !(b > a + 0.3) }' || fail "J did not jump: y $y0 -> at most $y1"
stop_game
echo "PASS"
