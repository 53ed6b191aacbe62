#!/usr/bin/env bash
# A window session's saved game has a cover: the sign-in at start saves the main snapshot,
# and the game's picture, scaled down to fit 320x180 with its shape kept, is written beside
# it as a PNG file that its description file names. A headless session's has none.
# Every wait is for a condition, with a bound. Skips (exit 77) only when Xvfb is not
# installed or marimbo is built without SDL.
# Usage: saved_game_cover.sh BUILD_DIR SOURCE_DIR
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

# The width and height in a PNG file's header (big-endian, bytes 16 to 23).
png_size() {
    local bytes
    bytes=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' ')
    set -- $bytes
    echo "$(($1 * 16777216 + $2 * 65536 + $3 * 256 + $4))x$(($5 * 16777216 + $6 * 65536 + $7 * 256 + $8))"
}

start_xvfb 1280x720

DATA="$WORK/data"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$GAME" --data-dir "$DATA" --content-dir "$SOURCE_DIR/content" --size 800x600 --seed 5 \
    >"$WORK/out" 2>"$WORK/err" &
GAME_PID=$!
COVER="$DATA/cloud/MRSave.png"
for _ in $(seq 300); do
    [ -s "$COVER" ] && grep -q '"coverImage": "MRSave.png"' "$DATA/cloud/MRSave.json" 2>/dev/null && break
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
done
[ -s "$COVER" ] || fail "no cover beside the saved game: $(ls "$DATA/cloud" 2>&1) $(tail -n 5 "$DATA/marimbo.log" 2>&1)"
grep -q '"coverImage": "MRSave.png"' "$DATA/cloud/MRSave.json" ||
    fail "the description does not name the cover: $(cat "$DATA/cloud/MRSave.json")"
[ "$(head -c 8 "$COVER" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the cover is not a PNG file"
size=$(png_size "$COVER")
[ "$size" = "240x180" ] || fail "the cover of an 800x600 window is $size, not 240x180"
# Not one flat colour: the picture was drawn (more than a few hundred bytes compressed).
[ "$(stat -c %s "$COVER")" -gt 2000 ] || fail "the cover is nearly empty ($(stat -c %s "$COVER") bytes)"
kill -TERM "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""

# Headless: the same save, no cover, and the log says why once.
"$GAME" --headless --frames 600 --data-dir "$WORK/headless" --content-dir "$SOURCE_DIR/content" \
    --seed 5 >"$WORK/hout" 2>"$WORK/herr" || fail "the headless session failed: $(tail -n 3 "$WORK/herr")"
[ -e "$WORK/headless/cloud/MRSave.snapshot" ] || fail "the headless session saved no snapshot in 600 frames"
[ ! -e "$WORK/headless/cloud/MRSave.png" ] || fail "a headless session wrote a cover"
n=$(grep -c 'saved without a cover image' "$WORK/headless/marimbo.log")
[ "$n" -eq 1 ] || fail "the headless log says $n times that there is no cover, not once"
echo "ok: cover $size"
