#!/usr/bin/env bash
# --record writes a replay that --replay plays back to the same state; a damaged or
# tampered replay is refused with status 1 and says why.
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
"$GAME" --headless --autoplay --runs 2 --seed 9 --max-seconds 30 --frames 6000 \
    --record "$WORK/session.replay" >"$WORK/rec.out" 2>/dev/null || fail "recording failed"
head -1 "$WORK/session.replay" | grep -q '^marimbo-replay 2$' || fail "no replay header"
grep -q '^seed 9$' "$WORK/session.replay" || fail "the seed is not recorded"
grep -q ' touch ' "$WORK/session.replay" || fail "no touches recorded"

"$GAME" --replay "$WORK/session.replay" >"$WORK/play.out" 2>"$WORK/play.err" ||
    fail "the replay did not reach the recorded state: $(cat "$WORK/play.err")"
grep -q '^replay ok$' "$WORK/play.out" || fail "no confirmation: $(cat "$WORK/play.out")"
# The same runs and the same final checksum as the recording.
diff <(grep '^run \|^checksum' "$WORK/rec.out") <(grep '^run \|^checksum' "$WORK/play.out") >/dev/null ||
    fail "playback differs: $(diff <(grep '^run \|^checksum' "$WORK/rec.out") <(grep '^run \|^checksum' "$WORK/play.out") | head -4)"

# A wrong checksum is a divergence.
sed 's/^checksum .*/checksum 0123456789abcdef/' "$WORK/session.replay" >"$WORK/tampered.replay"
"$GAME" --replay "$WORK/tampered.replay" >/dev/null 2>"$WORK/t.err"
[ $? = 1 ] || fail "a tampered replay passed"
grep -q 'diverged' "$WORK/t.err" || fail "no divergence message: $(cat "$WORK/t.err")"

# A damaged file names the line.
printf 'marimbo-replay 1\nseed 1\nframes 5\n7 back\nend\n' >"$WORK/bad.replay"
"$GAME" --replay "$WORK/bad.replay" >/dev/null 2>"$WORK/b.err"
[ $? = 1 ] || fail "a damaged replay passed"
grep -q 'line 4: frame number outside' "$WORK/b.err" || fail "no line in the message: $(cat "$WORK/b.err")"

"$GAME" --replay "$WORK/missing.replay" >/dev/null 2>&1
[ $? = 1 ] || fail "a missing replay should fail with 1"
"$GAME" --replay "$WORK/session.replay" --autoplay >/dev/null 2>&1
[ $? = 2 ] || fail "--replay with --autoplay should be a usage error"
echo "ok"
