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

. "$(dirname "$0")/lib/window_common.sh"
need_window xdotool gzip
fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/data/marimbo.log" ] && tail -n 5 "$WORK/data/marimbo.log" >&2
    exit 1
}

start_xvfb 1280x720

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
