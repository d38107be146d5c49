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

# Until the game's window is there (10 s at most).
wait_for_window() {
    xdotool search --sync --name '^Ozla$' >/dev/null 2>&1 &
    SEARCH=$!
    for _ in $(seq 100); do kill -0 $SEARCH 2>/dev/null || break; sleep 0.1; done
    kill $SEARCH 2>/dev/null && fail "no game window appeared"
}

# Screen points in X coordinates (y down); docs/screens.md gives y up, so y here is 1080 - y there.
shot() { import -window root "$WORK/$1.png" || fail "screenshot $1"; }
pixel() { convert "$WORK/$1.png" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
is_orange() { read -r r g b <<<"$(pixel "$@")"; [ "$r" -gt 200 ] && [ "$g" -gt 90 ] && [ "$g" -lt 190 ] && [ "$b" -lt 110 ]; }
click() { xdotool mousemove "$1" "$2" click 1; }
press() { xdotool key "$1"; }

# Waits (up to 15 s, the machine may be busy) until CHECK holds on a fresh screenshot; then lets a fade settle.
# usage: wait_for NAME CHECK ARGS... (CHECK gets the screenshot's name first)
wait_for() {
    local name=$1; shift
    for _ in $(seq 60); do
        kill -0 $GAME_PID 2>/dev/null || fail "the game ended while waiting for: $name"
        shot "$name"
        if "$@"; then sleep 0.4; return 0; fi
        sleep 0.25
    done
    return 1
}
