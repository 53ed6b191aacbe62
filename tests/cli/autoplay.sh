#!/usr/bin/env bash
# The headless autoplay command: one line per run and a summary, the same lines for the
# same seed, status 0, and the usual status 2 for a bad option.
set -u
BUILD_DIR=$1
GAME="$BUILD_DIR/marimbo"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -x "$GAME" ] || fail "no $GAME"
# A fresh profile's first run is the guided one, which counts no metres until its lessons
# are over: the runs are long enough for the bot to get through them.
ARGS=(--headless --autoplay --runs 2 --seed 5 --max-seconds 90 --frames 30000)
"$GAME" "${ARGS[@]}" >"$WORK/a.out" 2>"$WORK/a.err" || fail "status $?: $(tail -3 "$WORK/a.err")"
"$GAME" "${ARGS[@]}" >"$WORK/b.out" 2>/dev/null || fail "second run failed"
cmp -s "$WORK/a.out" "$WORK/b.out" || fail "the same command printed different lines:
$(diff "$WORK/a.out" "$WORK/b.out" | head -5)"

runs=$(grep -c '^run [0-9]* seed=5 meters=[0-9]* bananas=[0-9]* score=[0-9]* death=[a-z_]* areas=[A-Z_,-]* rides=[0-9]* ridden=[a-z,-]* frames=[0-9]* ended_in=[A-Z_]* area_frames=[0-9]*$' "$WORK/a.out")
[ "$runs" = 2 ] || fail "expected 2 run lines, got $runs: $(cat "$WORK/a.out")"
grep -q '^summary runs=2 median_meters=[0-9]* mean_meters=' "$WORK/a.out" || fail "no summary: $(cat "$WORK/a.out")"
# Every run went somewhere.
if grep '^run ' "$WORK/a.out" | grep -q ' meters=0 '; then
    fail "a run did not move: $(cat "$WORK/a.out")"
fi

# Another seed plays another game.
"$GAME" --headless --autoplay --runs 2 --seed 6 --max-seconds 90 --frames 30000 >"$WORK/c.out" 2>/dev/null ||
    fail "seed 6 failed"
if cmp -s <(grep -v '^run\|^summary' "$WORK/a.out") <(grep -v '^run\|^summary' "$WORK/c.out"); then
    fail "seeds 5 and 6 gave the same checksum"
fi

# The frame bound ends the session early and still succeeds.
"$GAME" --headless --autoplay --runs 50 --frames 300 >"$WORK/d.out" 2>/dev/null || fail "frame bound failed"
grep -q 'frames=300$' "$WORK/d.out" || fail "the frame bound was not kept: $(cat "$WORK/d.out")"

"$GAME" --headless --autoplay --runs 0 >/dev/null 2>&1
[ $? = 2 ] || fail "--runs 0 should be a usage error"
"$GAME" --headless --autoplay --max-seconds abc >/dev/null 2>&1
[ $? = 2 ] || fail "--max-seconds abc should be a usage error"
echo "ok"
