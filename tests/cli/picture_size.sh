#!/usr/bin/env bash
# The start-up's cap on the size the picture is drawn at, in a window: a 2560x1080 window of
# a high-quality session draws a 1896x800 picture scaled up to the whole window, a
# low-quality 1280x720 one 1137x640, a 1280x720 high-quality one its own size; the desktop's
# display mode is never changed, and the saved game's cover is the picture, scaled down.
# Every wait is for a condition, with a bound. Skips (exit 77) only when Xvfb is not
# installed or marimbo is built without SDL.
# Usage: picture_size.sh BUILD_DIR SOURCE_DIR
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

start_xvfb 2560x1080

screen_size() {
    command -v xdpyinfo >/dev/null 2>&1 || { echo "unknown"; return; }
    xdpyinfo 2>/dev/null | sed -nE 's/^ *dimensions: *([0-9]+x[0-9]+) pixels.*/\1/p'
}
before=$(screen_size)

# One session: name, window size, the picture expected ("" for none), then game options.
session() {
    local name=$1 size=$2 picture=$3
    shift 3
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        "$GAME" --data-dir "$WORK/$name" --content-dir "$SOURCE_DIR/content" --size "$size" \
        --seed 5 "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" &
    GAME_PID=$!
    local cover="$WORK/$name/cloud/MRSave.png"
    for _ in $(seq 300); do
        grep -q 'Loading complete' "$WORK/$name/marimbo.log" 2>/dev/null &&
            grep -q '"coverImage"' "$WORK/$name/cloud/MRSave.json" 2>/dev/null && break
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    grep -q 'Loading complete' "$WORK/$name/marimbo.log" 2>/dev/null ||
        fail "$name: did not load: $(tail -n 5 "$WORK/$name.err")"
    local start
    start=$(head -n 1 "$WORK/$name.err")
    echo "$start" | grep -q "window $size, " || fail "$name: the start line does not name the window $size: $start"
    if [ -n "$picture" ]; then
        grep -q "The picture is drawn at $picture pixels and scaled up to the window" \
            "$WORK/$name/marimbo.log" || fail "$name: the picture is not $picture: $(grep -i picture "$WORK/$name/marimbo.log")"
        echo "$start" | grep -q "picture $picture scaled up" || fail "$name: the start line does not name the picture: $start"
    else
        ! grep -q 'The picture is drawn at' "$WORK/$name/marimbo.log" ||
            fail "$name: a picture smaller than the window: $(grep -i picture "$WORK/$name/marimbo.log")"
    fi
    [ -s "$cover" ] || fail "$name: no cover"
    kill -TERM "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
    [ "$(screen_size)" = "$before" ] || fail "$name: the display changed from $before to $(screen_size)"
}

# The width and height in a PNG file's header (big-endian, bytes 16 to 23).
png_size() {
    local bytes
    bytes=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' ')
    set -- $bytes
    echo "$(($1 * 16777216 + $2 * 65536 + $3 * 256 + $4))x$(($5 * 16777216 + $6 * 65536 + $7 * 256 + $8))"
}

session wide 2560x1080 1896x800
[ "$(png_size "$WORK/wide/cloud/MRSave.png")" = "320x135" ] ||
    fail "the cover of the 1896x800 picture is $(png_size "$WORK/wide/cloud/MRSave.png"), not 320x135"
session low 1280x720 1137x640 --low-quality
session plain 1280x720 ""
echo "ok: display $before kept"
