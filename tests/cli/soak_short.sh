#!/usr/bin/env bash
# A short soak: the bot plays several seeds headless with the world's invariants checked
# on every frame (finite positions, valid states, bounded pools and lists, flat heap after
# the warm-up). About 25 minutes of game time; well under two minutes of wall time.
# The long soak (an hour of game time) is in README.md.
set -u
BUILD_DIR=$1
GAME="$BUILD_DIR/marimbo"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -x "$GAME" ] || fail "no $GAME"
for seed in 1 2 3 4 5; do
    out=$("$GAME" --headless --autoplay --check-invariants --seed "$seed" --runs 3 \
        --max-seconds 200 --frames 18000 2>&1 >/dev/null) ||
        fail "seed $seed: $(echo "$out" | grep -i 'invariant' | head -3)"
done
echo "ok"
