#!/usr/bin/env bash
# Fullscreen on a display wider than the window, under a virtual X server with no window
# manager: --fullscreen covers the whole display with the whole picture (no corner of it
# in the middle of a black screen), F11 gives the window back at its size and place, and
# F11 again is fullscreen again.
# Every wait is for a condition, with a bound. Skips (exit 77, one SKIP line) when Xvfb,
# xdotool or ImageMagick is not installed or marimbo is built without SDL.
# Usage: fullscreen_window.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=${1:?build dir}
SOURCE_DIR=${2:?source dir}
GAME="$BUILD_DIR/marimbo"

. "$(dirname "$0")/lib/window_common.sh"
need_window xdotool import
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_xvfb 2560x1080

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$GAME" --data-dir "$WORK/data" --content-dir "$SOURCE_DIR/content" --size 1280x720 \
    --seed 3 --fullscreen >"$WORK/game.out" 2>"$WORK/game.err" &
GAME_PID=$!

alive() {
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game stopped: $(tail -c 400 "$WORK/game.err")"
}
window=""
for _ in $(seq 200); do
    alive
    window=$(xdotool search --name '^Marimbo$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "X knows no window named Marimbo"

# Waits up to $1 seconds for the window to be $2 (WxH) at $3 (X,Y).
wait_geometry() {
    local geometry=""
    for _ in $(seq $(($1 * 10))); do
        alive
        geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | tr '\n' ' ')
        case "$geometry" in
        *"Position: $3 "*"Geometry: $2"*) return 0 ;;
        esac
        sleep 0.1
    done
    echo "$geometry"
    return 1
}
# The mean brightness (0 to 1) of a WxH+X+Y part of the screen.
brightness() {
    convert "$WORK/screen.png" -crop "$1" +repage -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null
}
# Waits up to $1 seconds for a picture in each corner and the middle of the display.
wait_whole_picture() {
    for _ in $(seq $(($1 * 4))); do
        alive
        if import -window root "$WORK/screen.png" 2>/dev/null; then
            local dark=0
            for part in 200x150+0+0 200x150+2360+0 200x150+0+930 200x150+2360+930 \
                400x300+1080+390; do
                awk -v b="$(brightness "$part")" 'BEGIN { exit !(b > 0.03) }' || dark=1
            done
            [ "$dark" -eq 0 ] && return 0
        fi
        sleep 0.25
    done
    return 1
}

got=$(wait_geometry 20 2560x1080 0,0) || fail "--fullscreen: the window is not the display: $got"
wait_whole_picture 30 ||
    fail "--fullscreen: the picture does not cover the display (a dark corner or middle)"

xdotool key F11
got=$(wait_geometry 10 1280x720 640,180) ||
    fail "F11 did not give back the 1280x720 window in the middle: $got"
xdotool key F11
got=$(wait_geometry 10 2560x1080 0,0) || fail "F11 again is not fullscreen: $got"
wait_whole_picture 30 || fail "F11: the picture does not cover the display"
grep -q '^Window 2560x1080 pixels' "$WORK/data/marimbo.log" ||
    fail "the log does not say the picture's size: $(grep '^Window' "$WORK/data/marimbo.log")"
echo "fullscreen_window: ok"
