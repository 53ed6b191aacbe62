#!/usr/bin/env bash
# A real run recorded through SDL's disk audio driver (no sound card needed): the bot
# plays a few seconds, then lets go, so the ape jumps, eats bananas and dies. The
# recording is loud where the run's trace says a jump, a banana and the death jingle
# started, and a run whose profile has both switches off records pure silence.
# Skips (exit 77, one SKIP line) only when marimbo is built without SDL.
# Usage: sound_recording.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=${1:?build dir}
SOURCE_DIR=${2:?source dir}
GAME="$BUILD_DIR/marimbo"
LEVELS="$BUILD_DIR/audio_levels"

skip() {
    echo "SKIP: $*"
    exit 77
}
[ -x "$GAME" ] || skip "$GAME is not built"
ldd "$GAME" 2>/dev/null | grep -q 'libSDL2' || skip "marimbo is built without SDL (no audio backend)"
[ -x "$LEVELS" ] || { echo "FAIL: $LEVELS is not built" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A profile store with the given keys (sorted, each "key=value"); the store's last line
# counts the keys and carries the body's CRC-32, as gzip computes it.
settings_file() {
    local file=$1 body
    shift
    body="marimbo-settings 1"$'\n'
    for kv in "$@"; do body+="$kv"$'\n'; done
    local crc
    crc=$(printf '%s' "$body" | gzip -c | tail -c8 | head -c4 | od -An -tx4 | tr -d ' \n')
    printf '%schecksum %d %s\n' "$body" "$#" "$crc" >"$file"
}

# A player who has done the guided first run. The bot's first seven seconds of seed 3 (the
# Play tap and its jumps), then no input for the rest of the session: the ape runs on until
# something kills him.
mkdir -p "$WORK/bot"
settings_file "$WORK/bot/settings.txt" tutorialEnabled=1
"$GAME" --autoplay --seed 3 --runs 1 --max-seconds 10 --content-dir "$SOURCE_DIR/content" \
    --data-dir "$WORK/bot" --record "$WORK/bot.replay" >/dev/null 2>"$WORK/bot.err" || {
    echo "FAIL: the bot's session did not record: $(tail -c 300 "$WORK/bot.err")" >&2
    exit 1
}
awk '/^[0-9]+ / { if ($1 < 600) print; next }
     /^frames / { print "frames 1500"; next }
     /^checksum / || /^run-limit / { next }
     { print }' "$WORK/bot.replay" >"$WORK/short.replay"

# Records a replay of the short session with sound; $1 names it, $2 is a data directory.
record() {
    local name=$1 data=$2
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/$name.raw" \
        timeout 120 "$GAME" --sound --replay "$WORK/short.replay" --data-dir "$data" \
        --content-dir "$SOURCE_DIR/content" >"$WORK/$name.out" 2>"$WORK/$name.err"
    [ -s "$WORK/$name.raw" ] || fail "$name: nothing was recorded ($(tail -c 300 "$WORK/$name.err"))"
    "$LEVELS" "$WORK/$name.raw" --window 0.05 >"$WORK/$name.levels"
}

mkdir -p "$WORK/loud" "$WORK/silent"
settings_file "$WORK/loud/settings.txt" tutorialEnabled=1
record loud "$WORK/loud"
# The loudest 50 ms window from T - 0.05 to T + 0.3 seconds of the loud recording.
loudest_near() {
    awk -v t="$1" 'NR > 1 && $1 >= t - 0.05 && $1 <= t + 0.3 { if ($2 > m) m = $2 } END { printf "%.6f", m + 0 }' \
        "$WORK/loud.levels"
}
first_time() {
    awk -v n="$1" '$1 == "sound" && $3 == n { print $2; exit }' "$WORK/loud.out"
}
for sound in Jump PickBanana jingle_death; do
    t=$(first_time "$sound")
    if [ -z "$t" ]; then
        fail "the run never played $sound ($(grep -c '^sound ' "$WORK/loud.out") sounds in the trace)"
        continue
    fi
    level=$(loudest_near "$t")
    awk -v l="$level" 'BEGIN { exit !(l > 0.01) }' ||
        fail "$sound at $t s: the recording is silent there (loudest window $level)"
    echo "$sound at $t s: loudest window rms $level"
done

# Both switches off in the profile: the same session records silence from start to end.
settings_file "$WORK/silent/settings.txt" musicMuted=1 soundMuted=1 tutorialEnabled=1
record silent "$WORK/silent"
read -r _ seconds _ peak <"$WORK/silent.levels"
awk -v s="$seconds" 'BEGIN { exit !(s > 10) }' || fail "the muted recording is only $seconds s long"
[ "$peak" = "0.000000" ] || fail "with both switches off the recording peaks at $peak"
grep -q 'settings.txt is damaged' "$WORK/silent.err" && fail "the muted profile was refused"
grep -q '^sound [0-9.]* jingle_death' "$WORK/silent.out" ||
    fail "the muted run did not reach its death (the silence proves nothing)"

[ "$failures" -eq 0 ] || exit 1
echo "sound_recording: ok (muted run: $seconds s, peak $peak)"
