#!/usr/bin/env bash
# The window on a desktop with no window manager: it opens at the largest 16:9 size the screen holds, and F11
# twice returns to the same picture (fullscreen in between fills the screen).
# usage: window_fullscreen_test.sh OZLA
# Exit 77 (skipped) only when Xvfb, xdotool or ImageMagick is missing.
set -u
OZLA=$1
. "$(dirname "$0")/window_lib.sh"
need_tools Xvfb xdotool import convert compare

# A 16:10 screen, so that the fitted window differs from the screen.
start_xvfb 1600x1000x24
export SDL_AUDIODRIVER=dummy

start() {
    "$OZLA" --standalone --lang en --data-dir "$WORK/data" --scene MainMenu "$@" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    WID=""
    for _ in $(seq 100); do
        WID=$(xdotool search --name '^Ozla$' 2>/dev/null | head -1)
        [ -n "$WID" ] && break
        sleep 0.1
    done
    [ -n "$WID" ] || fail "no game window appeared"
}
stop() { kill "$GAME_PID" 2>/dev/null; wait "$GAME_PID" 2>/dev/null; GAME_PID=""; }
size() { xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: //p'; }
# The window's rectangle as ImageMagick's WxH+X+Y.
area() { xdotool getwindowgeometry "$WID" | awk '/Position/ {split($2, p, ","); x = p[1]; y = p[2]} /Geometry/ {g = $2} END {print g "+" x "+" y}'; }
# Waits until the window has the size $1.
wait_size() { for _ in $(seq 50); do [ "$(size)" = "$1" ] && return 0; sleep 0.1; done; return 1; }
# Screenshots until two in a row agree (the menu fades in), up to 15 s.
shot() {
    import -window root "$WORK/$1.png" || fail "screenshot $1"
    for _ in $(seq 30); do
        sleep 0.5
        import -window root "$WORK/$1.next.png" || fail "screenshot $1"
        local d
        d=$(compare -metric AE -fuzz 5% "$WORK/$1.png" "$WORK/$1.next.png" null: 2>&1)
        mv "$WORK/$1.next.png" "$WORK/$1.png"
        [ "${d%% *}" -lt 200 ] 2>/dev/null && return 0
    done
    fail "the picture did not settle for screenshot $1"
}
bright() { convert "$WORK/$1.png" -crop "$2" -colorspace Gray -format "%[fx:int(255*mean)]" info:; }

start
wait_size 1600x900 || fail "the window opened at $(size), not the largest 16:9 size of 1600x1000"
stop

start --size 800x450
wait_size 800x450 || fail "--size 800x450 opened at $(size)"
# The menu is up once the window is bright (the loading screen is dark); up to 60 s on a busy machine.
for _ in $(seq 120); do
    import -window root "$WORK/probe.png" || fail "screenshot"
    [ "$(bright probe "$(area)")" -gt 60 ] && break
    sleep 0.5
done
shot windowed
WINDOWED_AREA=$(area)
[ "$(bright windowed "$WINDOWED_AREA")" -gt 60 ] || fail "the main menu did not show"
xdotool windowfocus "$WID"; xdotool key F11
wait_size 1600x1000 || fail "F11 left the window at $(size)"
shot full
# The upper right quarter stays black when the picture is drawn for a surface of the wrong size.
[ "$(bright full 800x500+800+0)" -gt 40 ] || fail "fullscreen does not fill the screen (upper right quarter at $(bright full 800x500+800+0))"
xdotool key F11
wait_size 800x450 || fail "the second F11 left the window at $(size)"
shot back
# The window's own picture, wherever the desktop put it back.
convert "$WORK/windowed.png" -crop "$WINDOWED_AREA" +repage "$WORK/windowed_area.png"
convert "$WORK/back.png" -crop "$(area)" +repage "$WORK/back_area.png"
diff=$(compare -metric AE -fuzz 5% "$WORK/windowed_area.png" "$WORK/back_area.png" null: 2>&1)
[ "${diff%% *}" -lt 2000 ] 2>/dev/null || fail "F11 twice changed the picture ($diff pixels differ)"
stop
echo "PASS"
