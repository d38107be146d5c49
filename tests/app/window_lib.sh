# Shared by the real-window tests (sourced): a scratch folder cleaned up at exit, the game and Xvfb stopped with it,
# a failure that shows the game's log, and an Xvfb on a free display.

# Exit 77 (skipped) when a tool the test needs is missing.
need_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps installs it)"; exit 77; }
    done
}

WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$WORK/game.log" ] && grep -v "unknown component\|ozla info" "$WORK/game.log" | tail -20
    exit 1
}

# start_xvfb WxHxD: Xvfb picks a free display and tells us its number; DISPLAY is set to it.
start_xvfb() {
    mkfifo "$WORK/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    read -r -t 10 DISPLAY_NUMBER <"$WORK/display" || fail "Xvfb did not start"
    export DISPLAY=":$DISPLAY_NUMBER"
}
