#!/usr/bin/env bash
# The content validator passes the project's content and names the file and JSON path of
# a broken one.
set -u
BUILD_DIR=$1
SOURCE_DIR=$2
TOOL="$BUILD_DIR/content_validator"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -x "$TOOL" ] || fail "no $TOOL"

"$TOOL" "$SOURCE_DIR/content" >"$WORK/good.out" 2>"$WORK/good.err" ||
    fail "the project's content is reported broken: $(cat "$WORK/good.err")"

cp -r "$SOURCE_DIR/content" "$WORK/content"
SCENE="$WORK/content/scenes/jungle/c1_d2_09.json"
[ -f "$SCENE" ] || fail "no $SCENE to break"
# A platform group's size given as text.
sed -i '0,/"size": \([0-9]*\)/s//"size": "\1"/' "$SCENE"
if "$TOOL" "$WORK/content" >"$WORK/bad.out" 2>"$WORK/bad.err"; then
    fail "a broken scene passed"
fi
grep -q "scenes/jungle/c1_d2_09.json" "$WORK/bad.err" || fail "the file is not named: $(cat "$WORK/bad.err")"
grep -q "platformGroups/0/size" "$WORK/bad.err" || fail "the JSON path is not named: $(cat "$WORK/bad.err")"

# Not a folder at all.
if "$TOOL" "$WORK/nothing-here" >/dev/null 2>&1; then
    fail "a missing folder passed"
fi
echo "ok"
