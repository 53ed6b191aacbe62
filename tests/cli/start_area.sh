#!/usr/bin/env bash
# The developer's --start-area option: the first run moves into the named area as soon as
# it runs (the run line lists it), --help documents it, and a bad name or a combination
# with --record or --replay is refused with status 2.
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
"$GAME" --help | grep -q -- '--start-area AREA' || fail "--help does not list --start-area"

for area in CAVE TREE_TOP UNDERWATER BEACH; do
    "$GAME" --headless --autoplay --runs 1 --seed 3 --max-seconds 20 --start-area "$area" \
        >"$WORK/$area.out" 2>"$WORK/$area.err" || fail "$area: status $?: $(tail -3 "$WORK/$area.err")"
    line=$(grep '^run 1 ' "$WORK/$area.out") || fail "$area: no run line: $(cat "$WORK/$area.out")"
    case "$line" in
        *" areas=$area"* | *" areas="*",$area"*) ;;
        *) fail "$area: the run never went there: $line" ;;
    esac
done

# Without the option the first run stays where runs start.
"$GAME" --headless --autoplay --runs 1 --seed 3 --max-seconds 5 >"$WORK/plain.out" 2>/dev/null ||
    fail "plain run failed"
grep -q '^run 1 .* areas=JUNGLE ' "$WORK/plain.out" || fail "plain run: $(cat "$WORK/plain.out")"

for bad in "--start-area" "--start-area TREETOP" "--start-area jungle" \
    "--start-area CAVE --record $WORK/r.txt" "--start-area CAVE --replay $WORK/r.txt"; do
    # shellcheck disable=SC2086
    "$GAME" --headless $bad >/dev/null 2>"$WORK/bad.err"
    status=$?
    [ "$status" = 2 ] || fail "'$bad' gave status $status, not 2"
    grep -q 'marimbo: ' "$WORK/bad.err" || fail "'$bad' said nothing: $(cat "$WORK/bad.err")"
done
echo ok
