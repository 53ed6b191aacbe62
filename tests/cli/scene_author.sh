#!/usr/bin/env bash
# The content authoring script keeps every hand edit: run on a copy of the content folder,
# it changes nothing (no file written, rewritten or deleted); a file of its own that is
# missing is written again.
set -u
SOURCE_DIR=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

command -v python3 >/dev/null || fail "python3 is missing"
cp -r "$SOURCE_DIR/content" "$WORK/content"
python3 "$SOURCE_DIR/tools/scene_author.py" "$WORK/content" >"$WORK/out" 2>&1 ||
    fail "status $?: $(tail -3 "$WORK/out")"
changes=$(diff -rq "$SOURCE_DIR/content" "$WORK/content")
[ -z "$changes" ] || fail "running the script changed the content:
$(echo "$changes" | head -10)"
grep -q '^scene_author: 0 files written' "$WORK/out" || fail "unexpected output: $(head -3 "$WORK/out")"

# A piece of its own that was deleted comes back, and nothing else changes.
rm "$WORK/content/scenes/jungle/c1_d0_00.json"
python3 "$SOURCE_DIR/tools/scene_author.py" "$WORK/content" >"$WORK/out2" 2>&1 || fail "second run failed"
[ -f "$WORK/content/scenes/jungle/c1_d0_00.json" ] || fail "a deleted piece was not written again"
grep -q '^scene_author: 1 files written' "$WORK/out2" || fail "unexpected output: $(head -3 "$WORK/out2")"
echo "ok"
