#!/usr/bin/env bash
# The windowed game under a virtual X server it starts itself: the window opens at its
# size, a session's one start line on stderr names the seed of its world (a fresh one per
# launch unless --seed fixes it) while every other line goes to the log file, clicks and
# keys do not upset it, F12 saves a screenshot of the window into the data directory, and
# a quit request ends it with 0.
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
# for its start line; no sound card under Xvfb, the dummy driver keeps SDL_mixer running
# (AUDIO=default leaves the choice to SDL).
AUDIO=dummy
launch() {
    local name=$1
    shift
    if [ "$AUDIO" = dummy ]; then
        SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
            "$GAME" --data-dir "$WORK/data" --content-dir "$SOURCE_DIR/content" --size 800x600 "$@" \
            >"$WORK/$name.out" 2>"$WORK/$name.err" &
    else
        SDL_VIDEODRIVER=x11 \
            "$GAME" --data-dir "$WORK/data" --content-dir "$SOURCE_DIR/content" --size 800x600 "$@" \
            >"$WORK/$name.out" 2>"$WORK/$name.err" &
    fi
    GAME_PID=$!
    wait_for_line "$WORK/$name.err" 20 '^marimbo [0-9.]+: window 800x600, [a-z0-9]+ renderer'
}

# A session's stderr is its start line and nothing else; the log file has the rest.
only_start_line() {
    local name=$1
    local lines
    lines=$(wc -l <"$WORK/$name.err")
    [ "$lines" -eq 1 ] || fail "$name: stderr has $lines lines, not just the start line: $(head -c 600 "$WORK/$name.err")"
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
    sed -nE 's/^marimbo .*; seed ([0-9]+) \(--seed \1 plays this world again\).*$/\1/p' \
        "$WORK/$1.err" | head -n 1
}

if ! launch first; then
    fail "no start line ($(head -c 400 "$WORK/first.err"))"
    exit 1
fi
first_seed=$(seed_of first)
[ -n "$first_seed" ] || fail "no seed in the start line: $(head -n 1 "$WORK/first.err")"
wait_for_line "$WORK/data/marimbo.log" 10 '^Window 800x600 pixels' ||
    fail "no window line in the log file"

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
        # F12: a PNG of the window's size in the data directory's screenshots folder.
        xdotool key F12
        shot=""
        for _ in $(seq 100); do
            shot=$(ls "$WORK/data/screenshots/"*.png 2>/dev/null | head -n 1)
            [ -n "$shot" ] && grep -q '^Screenshot saved: ' "$WORK/data/marimbo.log" && break
            sleep 0.1
        done
        if [ -z "$shot" ]; then
            fail "F12 saved no screenshot in $WORK/data/screenshots"
        else
            header=$(od -An -tx1 -N24 "$shot" | tr -d ' \n')
            [ "${header:0:16}" = "89504e470d0a1a0a" ] || fail "the screenshot is not a PNG: $header"
            [ "${header:32:16}" = "0000032000000258" ] ||
                fail "the screenshot is not 800x600: IHDR ${header:32:16}"
            grep -q "^Screenshot saved: $shot\$" "$WORK/data/marimbo.log" ||
                fail "the log does not name the screenshot $shot"
        fi
        if command -v xprop >/dev/null 2>&1; then
            xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' ||
                fail "the window has no 64x64 icon"
            # The task bar finds the installed desktop entry by the window's class.
            xprop -id "$window" WM_CLASS | grep -q '"org.marimbo.Marimbo"' ||
                fail "the window's class: $(xprop -id "$window" WM_CLASS)"
        fi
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
only_start_line first

# Another launch, another world; --seed fixes it.
if launch second; then
    second_seed=$(seed_of second)
    [ -n "$first_seed" ] && [ "$first_seed" != "$second_seed" ] ||
        fail "two launches played the same seed ($first_seed, $second_seed)"
    quit_game
else
    fail "no window the second time"
fi
# Without the dummy audio driver SDL looks for a real sound device (there is none under
# Xvfb): what ALSA says about that goes to the log file, not to the terminal.
AUDIO=default
if launch fixed --seed 42 --renderer software; then
    [ "$(seed_of fixed)" = "42" ] || fail "--seed 42 played seed $(seed_of fixed)"
    grep -q ', software renderer (asked for)' "$WORK/fixed.err" ||
        fail "--renderer software: $(head -n 1 "$WORK/fixed.err")"
    quit_game
    only_start_line fixed
else
    fail "no window with --seed"
fi
AUDIO=dummy
if launch gl --renderer gl; then
    grep -q ', opengl renderer (asked for)' "$WORK/gl.err" ||
        fail "--renderer gl: $(head -n 1 "$WORK/gl.err")"
    quit_game
else
    fail "no window with --renderer gl"
fi

[ "$failures" -eq 0 ] || exit 1
echo "sdl_window: ok (seeds $first_seed, $second_seed)"
