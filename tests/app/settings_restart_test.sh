#!/usr/bin/env bash
# The player's settings from outside: a game speed set on the assist page survives a restart (the trace shows the
# slower time scale in a stage), reduced motion shortens the sweep into a stage to a short fade, and a damaged
# settings file is kept aside while the game starts with defaults.
# usage: settings_restart_test.sh OZLA
set -u
OZLA=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
scale() { python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).readlines()[-1])["timeScale"])' "$1"; }

# Options (960, 240), Play your way (1230, 405), speed down (1140, 740) three times: 70 %.
cat >"$WORK/speed.replay" <<'R'
ozla-replay 1
screen 1920 1080
60 mouse move 960 240
60 mouse down left 960 240
62 mouse up left 960 240
140 mouse move 1230 405
140 mouse down left 1230 405
142 mouse up left 1230 405
200 mouse move 1140 740
200 mouse down left 1140 740
202 mouse up left 1140 740
210 mouse down left 1140 740
212 mouse up left 1140 740
220 mouse down left 1140 740
222 mouse up left 1140 740
240 end
R
DATA="$WORK/data"
"$OZLA" --headless --standalone --data-dir "$DATA" --scene MainMenu --replay "$WORK/speed.replay" --frames 240 >"$WORK/menu.log" 2>&1 ||
    fail "the menu run failed: $(tail -5 "$WORK/menu.log")"
# A new run of the game: the stage plays at 70 %.
"$OZLA" --headless --data-dir "$DATA" --stage 1 0 --frames 30 --trace "$WORK/stage.jsonl" >"$WORK/stage.log" 2>&1 || fail "the stage run failed"
[ "$(scale "$WORK/stage.jsonl")" = "0.7" ] || fail "the speed did not survive the restart: time scale $(scale "$WORK/stage.jsonl")"
"$OZLA" --headless --data-dir "$DATA" --print-save | grep -q '"assist\|gameSpeed' && fail "the save file holds the assist options"

# Damaged: set aside, defaults used (full speed), the game runs.
printf '{"version": 1, "assist": {"gameSpeed": ' >"$DATA/.OZLA/settings.json"
rm -f "$DATA/.OZLA/settings.json.bak"
"$OZLA" --headless --data-dir "$DATA" --stage 1 0 --frames 30 --trace "$WORK/damaged.jsonl" >"$WORK/damaged.log" 2>&1 || fail "a damaged settings file stops the game"
ls "$DATA/.OZLA/" | grep -q '^settings.json.corrupt-' || fail "the damaged file was not kept aside: $(ls "$DATA/.OZLA")"
[ "$(scale "$WORK/damaged.jsonl")" = "1.0" ] || fail "defaults were not used: time scale $(scale "$WORK/damaged.jsonl")"
grep -q "settings.json is damaged" "$WORK/damaged.log" || fail "the log does not say why"
# New game (960, 630): frames from the press to the stage, sweeping (1 s) and with reduced motion (a 0.3 s fade).
printf 'ozla-replay 1\nscreen 1920 1080\n120 mouse move 960 630\n120 mouse down left 960 630\n122 mouse up left 960 630\n240 end\n' >"$WORK/new.replay"
to_stage() {
    local dir="$WORK/motion_$1"
    mkdir -p "$dir/.OZLA"
    echo "{\"version\": 1, \"assist\": {\"reducedMotion\": $1}}" >"$dir/.OZLA/settings.json"
    "$OZLA" --headless --standalone --data-dir "$dir" --scene MainMenu --replay "$WORK/new.replay" --frames 240 --trace "$dir/t.jsonl" >/dev/null 2>&1
    python3 -c 'import json,sys
for l in open(sys.argv[1]):
    j = json.loads(l)
    if any(e["kind"] == "sceneUnloaded" and e["name"] == "MainMenu" for e in j["events"]): print(j["frame"]); break' "$dir/t.jsonl"
}
sweep=$(to_stage false)
fade=$(to_stage true)
[ -n "$sweep" ] && [ -n "$fade" ] || fail "New game did not leave the menu (sweep '$sweep', fade '$fade')"
[ $((sweep - fade)) -ge 35 ] || fail "reduced motion did not shorten the sweep: $sweep against $fade frames"
echo PASS
