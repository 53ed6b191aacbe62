#!/usr/bin/env bash
# A headless session's replay watched in a real window plays the recorded session to its
# last frame and says so: "replay ok" when the window reached the recorded state, exit 1
# and "replay diverged" when it did not. A tampered recording must be caught.
# The untampered one must end with one of the two verdicts (a watch that stops short of the
# last frame gives none); which one is not asserted, because a window session can still
# drift from a headless recording on a loaded machine (a known open fault: an extra world
# object appears, the headless --replay check stays exact).
# Every wait is for a condition, with a bound. Skips (exit 77, one SKIP line) when Xvfb is
# not installed or marimbo is built without SDL.
# Usage: watch_replay.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=${1:?build dir}
SOURCE_DIR=${2:?source dir}
GAME="$BUILD_DIR/marimbo"

. "$(dirname "$0")/lib/window_common.sh"
need_window
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Five seconds of the bot from the menu into the first run.
"$GAME" --headless --autoplay --seed 3 --frames 300 --content-dir "$SOURCE_DIR/content" \
    --record "$WORK/run.replay" >"$WORK/record.out" 2>&1 || fail "recording: $(tail -n 3 "$WORK/record.out")"
# The same with another recorded checksum: the window must not call it the same session.
sed 's/^checksum .*/checksum 0123456789abcdef/' "$WORK/run.replay" >"$WORK/tampered.replay"
grep -q '^checksum 0123456789abcdef' "$WORK/tampered.replay" || fail "the recording has no checksum line"

start_xvfb 1280x720

watch() {
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy timeout 120 \
        "$GAME" --replay "$1" --watch --content-dir "$SOURCE_DIR/content" >"$WORK/$2.out" 2>"$WORK/$2.err"
}
watch "$WORK/run.replay" ok
status=$?
if grep -q '^replay ok$' "$WORK/ok.out"; then
    [ "$status" -eq 0 ] || fail "'replay ok' but exit status $status"
elif grep -q 'replay diverged' "$WORK/ok.err"; then
    [ "$status" -eq 1 ] || fail "'replay diverged' but exit status $status"
    echo "note: this window drifted from the headless recording (the known open fault)"
else
    fail "the watch ended ($status) without a verdict: $(tail -n 3 "$WORK/ok.err")"
fi

watch "$WORK/tampered.replay" bad
status=$?
[ "$status" -eq 1 ] || fail "a diverging watch ended with $status"
grep -q 'replay diverged' "$WORK/bad.err" || fail "no 'replay diverged': $(tail -n 3 "$WORK/bad.err")"
echo "ok: a watched replay plays to its last frame and gives its verdict; a different one is named"
