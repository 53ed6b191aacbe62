#!/usr/bin/env bash
# Smoke test of the windowed game under a virtual X server: the window opens at its size,
# clicks and keys do not upset it, the frame loop draws, and a quit request ends it with 0.
# Skips (exit 0) without Xvfb/xdotool or without a marimbo built with SDL.
# Usage: sdl_window.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=${1:?build dir}
SOURCE_DIR=${2:?source dir}
GAME="$BUILD_DIR/marimbo"

skip() {
    echo "SKIP: $*"
    exit 0
}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
[ -x "$GAME" ] || skip "$GAME is not built"
ldd "$GAME" 2>/dev/null | grep -q 'libSDL2' || skip "marimbo is built without SDL"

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
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A display number nobody uses.
display=""
for n in $(seq 90 130); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || skip "no free X display number"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY="$display"
for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || skip "Xvfb did not start"

# No sound card under Xvfb: the dummy driver keeps SDL_mixer's path running.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$GAME" --data-dir "$WORK/data" --content-dir "$SOURCE_DIR/content" --size 800x600 \
    >"$WORK/out" 2>"$WORK/err" &
GAME_PID=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Marimbo$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    fail "no window appeared ($(head -c 400 "$WORK/err"))"
    exit 1
fi
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry" | grep -q 'Geometry: 800x600' || fail "window is not 800x600: $geometry"
grep -q '^Window 800x600 pixels' "$WORK/err" || fail "no window line in the log"

# Input of every kind the desktop sends: a click, a drag, held and tapped keys.
xdotool mousemove --window "$window" 400 300 click 1
xdotool mousemove --window "$window" 100 100 mousedown 1 mousemove --window "$window" 300 120 \
    mouseup 1
xdotool key space Down Right F1
xdotool keydown Up
sleep 0.3
xdotool keyup Up
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "the game stopped on input ($(tail -c 400 "$WORK/err"))"

if command -v import >/dev/null 2>&1; then
    import -window root "$WORK/shot.png" 2>/dev/null
    colours=$(identify -format '%k' "$WORK/shot.png" 2>/dev/null || echo "?")
    echo "screenshot: $colours colours"
fi

# SDL turns SIGTERM into a quit request; the frame loop must end with status 0.
kill -TERM "$GAME_PID"
status=0
for _ in $(seq 100); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$GAME_PID" 2>/dev/null; then
    fail "the game did not quit on request"
else
    wait "$GAME_PID"
    status=$?
    GAME_PID=""
    [ "$status" -eq 0 ] || fail "exit status $status after a quit request"
fi

[ "$failures" -eq 0 ] || exit 1
echo "sdl_window: ok"
