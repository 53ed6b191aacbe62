#!/usr/bin/env bash
# The windowed game under a virtual X server it starts itself: the window opens at its
# size, a session logs the seed of its world (a fresh one per launch unless --seed fixes
# it), clicks and keys do not upset it, and a quit request ends it with 0.
# Every wait is for a condition, with a bound. Skips (exit 77, one SKIP line) only when
# Xvfb is not installed or marimbo is built without SDL; without xdotool the window is
# still tested, but not its input or its geometry as X sees it.
# Usage: sdl_window.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=${1:?build dir}
SOURCE_DIR=${2:?source dir}
GAME="$BUILD_DIR/marimbo"

skip() {
    echo "SKIP: $*"
    exit 77
}
command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (package xvfb)"
[ -x "$GAME" ] || skip "$GAME is not built"
ldd "$GAME" 2>/dev/null | grep -q 'libSDL2' || skip "marimbo is built without SDL"
have_xdotool=1
command -v xdotool >/dev/null 2>&1 || have_xdotool=0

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

# Waits up to $2 seconds for a line matching the extended regex $3 in file $1.
wait_for_line() {
    local file=$1 seconds=$2 pattern=$3
    local tries=$((seconds * 10))
    for _ in $(seq "$tries"); do
        grep -Eq "$pattern" "$file" 2>/dev/null && return 0
        [ -n "$GAME_PID" ] && ! kill -0 "$GAME_PID" 2>/dev/null && break
        sleep 0.1
    done
    grep -Eq "$pattern" "$file" 2>/dev/null
}

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
done
number=$(tr -dc '0-9' <"$WORK/display" 2>/dev/null)
if [ -z "$number" ]; then
    echo "FAIL: Xvfb did not start ($(head -c 400 "$WORK/xvfb.log"))" >&2
    exit 1
fi
export DISPLAY=":$number"

# Starts a window session (arguments: a name for its logs, then game options) and waits
# for its window line; no sound card under Xvfb, the dummy driver keeps SDL_mixer running.
launch() {
    local name=$1
    shift
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        "$GAME" --data-dir "$WORK/data" --content-dir "$SOURCE_DIR/content" --size 800x600 "$@" \
        >"$WORK/$name.out" 2>"$WORK/$name.err" &
    GAME_PID=$!
    wait_for_line "$WORK/$name.err" 20 '^Window 800x600 pixels'
}

# SDL turns SIGTERM into a quit request; the frame loop must end with status 0.
quit_game() {
    kill -TERM "$GAME_PID"
    for _ in $(seq 100); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$GAME_PID" 2>/dev/null; then
        fail "the game did not quit on request"
        kill -KILL "$GAME_PID" 2>/dev/null
        wait "$GAME_PID" 2>/dev/null
    else
        wait "$GAME_PID"
        local status=$?
        [ "$status" -eq 0 ] || fail "exit status $status after a quit request"
    fi
    GAME_PID=""
}

seed_of() {
    sed -nE 's/^Seed ([0-9]+) \(play this world again with --seed \1\)$/\1/p' "$WORK/$1.err" |
        head -n 1
}

if ! launch first; then
    fail "no window line ($(head -c 400 "$WORK/first.err"))"
    exit 1
fi
wait_for_line "$WORK/first.err" 10 '^Seed [0-9]+ ' || fail "no seed line in the log"
first_seed=$(seed_of first)

if [ "$have_xdotool" -eq 1 ]; then
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --name '^Marimbo$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        fail "X knows no window named Marimbo"
    else
        geometry=$(xdotool getwindowgeometry "$window")
        echo "$geometry" | grep -q 'Geometry: 800x600' || fail "window is not 800x600: $geometry"
        # Input of every kind the desktop sends: a click, a drag, held and tapped keys.
        xdotool mousemove --window "$window" 400 300 click 1
        xdotool mousemove --window "$window" 100 100 mousedown 1 \
            mousemove --window "$window" 300 120 mouseup 1
        xdotool key space Down Right F1
        xdotool keydown Up
        xdotool keyup Up
        # xdotool returns once X holds the events; SDL reads them before the quit request
        # below, so a clean exit after it means the game has taken all of them in.
    fi
else
    echo "note: xdotool is not installed, so no input is sent to the window"
fi
kill -0 "$GAME_PID" 2>/dev/null || fail "the game stopped ($(tail -c 400 "$WORK/first.err"))"

if command -v import >/dev/null 2>&1; then
    import -window root "$WORK/shot.png" 2>/dev/null
    colours=$(identify -format '%k' "$WORK/shot.png" 2>/dev/null || echo "?")
    echo "screenshot: $colours colours"
fi
quit_game

# Another launch, another world; --seed fixes it.
if launch second; then
    wait_for_line "$WORK/second.err" 10 '^Seed [0-9]+ ' || fail "no seed line the second time"
    second_seed=$(seed_of second)
    [ -n "$first_seed" ] && [ "$first_seed" != "$second_seed" ] ||
        fail "two launches played the same seed ($first_seed, $second_seed)"
    quit_game
else
    fail "no window the second time"
fi
if launch fixed --seed 42; then
    wait_for_line "$WORK/fixed.err" 10 '^Seed [0-9]+ ' || fail "no seed line with --seed"
    [ "$(seed_of fixed)" = "42" ] || fail "--seed 42 played seed $(seed_of fixed)"
    quit_game
else
    fail "no window with --seed"
fi

[ "$failures" -eq 0 ] || exit 1
echo "sdl_window: ok (seeds $first_seed, $second_seed)"
