#!/usr/bin/env bash
# A run played in a real window, saved from the score screen with its Save replay button,
# plays back with --replay to the same final state (the recorded checksum): the window
# session under a virtual X server, a player who has done the guided run, the start's
# reminder question answered No, Play, a run left to end by itself, the end-of-run screens
# passed with the back key.
# Every wait is for a condition, with a bound. Skips (exit 77, one SKIP line) when Xvfb or
# xdotool is not installed or marimbo is built without SDL.
# Usage: window_replay.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=${1:?build dir}
SOURCE_DIR=${2:?source dir}
GAME="$BUILD_DIR/marimbo"

skip() {
    echo "SKIP: $*"
    exit 77
}
command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (package xvfb)"
command -v xdotool >/dev/null 2>&1 || skip "xdotool is not installed"
command -v gzip >/dev/null 2>&1 || skip "gzip is not installed"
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
fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/data/marimbo.log" ] && tail -n 5 "$WORK/data/marimbo.log" >&2
    exit 1
}

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
done
number=$(tr -dc '0-9' <"$WORK/display" 2>/dev/null)
[ -n "$number" ] || fail "Xvfb did not start ($(head -c 400 "$WORK/xvfb.log"))"
export DISPLAY=":$number"

# A profile that has done the guided run and was asked about reminders: the settings file
# with its checksum line (the CRC-32 of the lines above it, which gzip's trailer carries).
mkdir -p "$WORK/data"
printf 'marimbo-settings 1\nnotificationsOn=1\ntutorialEnabled=1\n' >"$WORK/body"
crc=$(gzip -c <"$WORK/body" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' \n')
{
    cat "$WORK/body"
    echo "checksum 2 $crc"
} >"$WORK/data/settings.txt"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$GAME" --data-dir "$WORK/data" --content-dir "$SOURCE_DIR/content" --size 1280x720 \
    --seed 5 >"$WORK/game.out" 2>"$WORK/game.err" &
GAME_PID=$!
LOG="$WORK/data/marimbo.log"

alive() {
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game stopped: $(tail -c 400 "$WORK/game.err")"
}
# Runs "$2" every half second until the condition "$3" holds, for up to $1 seconds.
repeat_until() {
    local seconds=$1 action=$2 condition=$3
    for _ in $(seq $((seconds * 2))); do
        alive
        eval "$condition" && return 0
        eval "$action"
        sleep 0.5
    done
    eval "$condition"
}
# The main menu takes taps once its opening is over, which signs in.
repeat_until 40 : "grep -q '^loginSucceedEvent' '$LOG' 2>/dev/null" || fail "no sign-in after the start"
grep -q 'set aside' "$LOG" && fail "the settings file was refused: $(grep 'set aside' "$LOG")"
# Play (a second or third tap lands in the run as a jump). The run ends by itself; its end
# saves the profile, which the log tells ("MERGING"); the end-of-run screens then go on with
# the back key until the score screen, whose arrival writes the last run's replay.
saves=$(grep -c 'MERGING' "$LOG")
for _ in 1 2 3; do
    alive
    xdotool mousemove 452 320 click 1
    sleep 1
done
repeat_until 180 : "[ \$(grep -c 'MERGING' '$LOG') -gt $saves ]" || fail "the run did not end"
LAST="$WORK/data/replays/last-run.replay"
repeat_until 60 "xdotool key Escape; sleep 0.5" "[ -f '$LAST' ]" || fail "no score screen: no $LAST"
repeat_until 30 "xdotool mousemove 1002 531 click 1" "grep -q '^Replays: saved ' '$LOG'" ||
    fail "the score screen's Save replay saved nothing"
saved=$(sed -nE 's/^Replays: saved (.*) \(play it with --replay\)$/\1/p' "$LOG" | tail -n 1)
[ -f "$saved" ] || fail "the saved replay $saved is not there"
grep -q '^checksum ' "$saved" || fail "the saved replay has no final checksum"
grep -q ' dt ' "$saved" || fail "the saved replay has no frame times"

"$GAME" --replay "$saved" --content-dir "$SOURCE_DIR/content" >"$WORK/play.out" 2>"$WORK/play.err" ||
    fail "the saved run did not replay to its final state: $(tail -c 400 "$WORK/play.err")"
grep -q '^replay ok$' "$WORK/play.out" || fail "no confirmation: $(cat "$WORK/play.out")"
grep -q '^run 1 .*death=' "$WORK/play.out" || fail "the replay has no run: $(cat "$WORK/play.out")"
echo "window_replay: ok ($(grep -c '' "$saved") lines)"
