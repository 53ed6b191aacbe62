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
# The hole rule on a hand-made piece: its crocodile, once lost, is put back in its pit, and
# nothing else of the file changes.
PIECE="$WORK/content/scenes/jungle/c1_d4_27.json"
python3 - "$PIECE" <<'EOF2' || fail "cannot take the crocodile out of $PIECE"
import json, sys
doc = json.load(open(sys.argv[1]))
comp = doc["components"][0]
assert any(o["mrId"] == 1 for o in comp["other"]), "no crocodile to take out"
comp["other"] = [o for o in comp["other"] if o["mrId"] != 1]
if not comp["other"]:
    del comp["other"]
json.dump(doc, open(sys.argv[1], "w"), indent=1)
EOF2
python3 "$SOURCE_DIR/tools/scene_author.py" --holes "$PIECE" >"$WORK/out3" 2>&1 || fail "--holes failed: $(cat "$WORK/out3")"
cmp -s "$PIECE" "$SOURCE_DIR/content/scenes/jungle/c1_d4_27.json" ||
    fail "--holes did not give the piece back as it was: $(diff "$PIECE" "$SOURCE_DIR/content/scenes/jungle/c1_d4_27.json" | head -5)"
echo "ok"
