#!/usr/bin/env bash
# Profiles from the command line: --help lists --profile and --low-quality, a name that
# could be a path (or is empty, too long, or has other characters) is refused with status
# 2 before anything is written, and two named profiles of one data directory keep their own
# progress while the shared cloud folder holds both players' bests.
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
"$GAME" --help | grep -q -- '--profile NAME' || fail "--help does not list --profile"
"$GAME" --help | grep -q -- '--low-quality' || fail "--help does not list --low-quality"

for bad in "../evil" "a/b" "" "." ".." "with space" "abcdefghijklmnopqrstuvwxyz0123456"; do
    "$GAME" --headless --frames 1 --data-dir "$WORK/data" --profile "$bad" >/dev/null 2>"$WORK/err"
    status=$?
    [ "$status" -eq 2 ] || fail "--profile '$bad': status $status, not 2"
    grep -q -- "--profile:" "$WORK/err" || fail "--profile '$bad': no reason given: $(cat "$WORK/err")"
    [ ! -e "$WORK/data" ] || fail "--profile '$bad': something was written"
    [ ! -e "$WORK/evil" ] || fail "--profile '$bad': a folder outside the data directory"
done
"$GAME" --headless --frames 1 --profile >/dev/null 2>&1
[ $? -eq 2 ] || fail "--profile without a name is accepted"

for p in alice bob; do
    "$GAME" --headless --autoplay --runs 1 --seed 3 --max-seconds 6 --data-dir "$WORK/data" \
        --profile "$p" >"$WORK/$p.out" 2>"$WORK/$p.err" || fail "$p: status $?: $(tail -3 "$WORK/$p.err")"
    [ -f "$WORK/data/profiles/$p/settings.txt" ] || fail "$p: no profile of its own"
    grep -q '"name": "'$p'"' "$WORK/data/cloud/scores/$p.json" 2>/dev/null ||
        fail "$p: no bests in the shared folder"
done
[ ! -e "$WORK/data/settings.txt" ] || fail "a named profile wrote the default profile"
"$GAME" --headless --frames 1 --low-quality >/dev/null 2>&1 || fail "--low-quality refused"
echo ok
