#!/usr/bin/env bash
# Command-line checks of marimbo-save: snapshot decode/encode round trip, legacy import
# results, and exit statuses. Usage: marimbo_save.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=${1:?build dir}
SOURCE_DIR=${2:?source dir}
TOOL="$BUILD_DIR/marimbo-save"
VECTORS="$SOURCE_DIR/tests/vectors"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_status STATUS DESCRIPTION COMMAND...
expect_status() {
    local want=$1 what=$2
    shift 2
    "$@" >"$WORK/out" 2>"$WORK/err"
    local got=$?
    [ "$got" -eq "$want" ] || fail "$what: exit $got, expected $want ($(head -c 300 "$WORK/err"))"
}

[ -x "$TOOL" ] || { echo "FAIL: $TOOL not built" >&2; exit 1; }

# Snapshot round trips: decode prints the pairs sorted by key, encode rebuilds the same bytes.
for name in one profile_small empty; do
    expect_status 0 "decode $name" "$TOOL" decode "$VECTORS/nrbf/$name.bin"
    cp "$WORK/out" "$WORK/$name.json"
    if ! diff -q <(tr -d '\n' <"$WORK/$name.json") <(tr -d '\n' <"$VECTORS/nrbf/$name.json") >/dev/null; then
        fail "decode $name printed $(cat "$WORK/$name.json")"
    fi
    expect_status 0 "encode $name" "$TOOL" encode "$WORK/$name.json" "$WORK/$name.bin"
    cmp -s "$WORK/$name.bin" "$VECTORS/nrbf/$name.bin" || fail "encode $name: bytes differ"
done

# Sorted output of an unsorted snapshot.
expect_status 0 "decode negatives" "$TOOL" decode "$VECTORS/nrbf/negatives.bin"
[ "$(cat "$WORK/out")" = '{"pairs": [[-1, -2147483648], [5, 0], [2147483647, -1]]}' ] ||
    fail "decode negatives printed $(cat "$WORK/out")"

# Encoding replaces an existing file and leaves no temporary file behind.
echo "old" >"$WORK/target.bin"
expect_status 0 "encode over a file" "$TOOL" encode "$VECTORS/nrbf/one.json" "$WORK/target.bin"
cmp -s "$WORK/target.bin" "$VECTORS/nrbf/one.bin" || fail "encode over a file: bytes differ"
ls "$WORK" | grep -q '\.tmp' && fail "temporary file left behind"

# Failures: exit 1, message on stderr, nothing written.
expect_status 1 "decode a missing file" "$TOOL" decode "$WORK/missing.bin"
[ -s "$WORK/err" ] || fail "decode a missing file: no message"
head -c 100 "$VECTORS/nrbf/one.bin" >"$WORK/cut.bin"
expect_status 1 "decode a truncated snapshot" "$TOOL" decode "$WORK/cut.bin"
echo '{"pairs": [[1, 2], [1, 3]]}' >"$WORK/dup.json"
expect_status 1 "encode a repeated key" "$TOOL" encode "$WORK/dup.json" "$WORK/dup.bin"
[ -e "$WORK/dup.bin" ] && fail "encode a repeated key wrote a file"
echo '{"pairs": [[1, 2147483648]]}' >"$WORK/big.json"
expect_status 1 "encode a value beyond int32" "$TOOL" encode "$WORK/big.json" "$WORK/big.bin"
echo '{"pairs": [' >"$WORK/bad.json"
expect_status 1 "encode invalid JSON" "$TOOL" encode "$WORK/bad.json" "$WORK/bad.bin"
expect_status 1 "encode a missing file" "$TOOL" encode "$WORK/missing.json" "$WORK/x.bin"

# Legacy files: the result name first; the sections when loaded.
expect_status 0 "legacy v112" "$TOOL" legacy "$VECTORS/legacy/v112_full.txt"
[ "$(head -n 1 "$WORK/out")" = "LDS_DataLoadedOK" ] || fail "legacy v112: $(head -n 1 "$WORK/out")"
sed -n 2p "$WORK/out" | grep -q '"megaboost":\[6000,6001,6002,6003,6004,6005,6006,6007,6008,6009,6010,6011,6012,6013\]' ||
    fail "legacy v112: sections missing"
mkdir "$WORK/files" && cp "$VECTORS/legacy/v111_shuffled.txt" "$WORK/files/playerDataBackup.txt"
expect_status 0 "legacy directory with a backup" "$TOOL" legacy "$WORK/files"
expect_status 1 "legacy wrong version" "$TOOL" legacy "$VECTORS/legacy/v110_wrong_version.txt"
[ "$(head -n 1 "$WORK/out")" = "LDS_FileCorrupt" ] || fail "legacy v110: $(head -n 1 "$WORK/out")"
expect_status 1 "legacy missing file" "$TOOL" legacy "$WORK/missing.txt"
[ "$(head -n 1 "$WORK/out")" = "LDS_FileNotFound" ] || fail "legacy missing: $(head -n 1 "$WORK/out")"
expect_status 1 "legacy with another IV" "$TOOL" legacy "$VECTORS/legacy/v112_full.txt" \
    --iv 00000000000000000000000000000000
expect_status 0 "legacy with the default IV given" "$TOOL" legacy "$VECTORS/legacy/v112_full.txt" \
    --iv 57622BA286F7CA1B0C719EED05D6D348

# Usage errors: exit 2.
expect_status 2 "no command" "$TOOL"
expect_status 2 "unknown command" "$TOOL" frobnicate
expect_status 2 "decode without a file" "$TOOL" decode
expect_status 2 "encode without an output" "$TOOL" encode "$VECTORS/nrbf/one.json"
expect_status 2 "bad option" "$TOOL" legacy "$VECTORS/legacy/v112_full.txt" --bogus
expect_status 2 "short IV" "$TOOL" legacy "$VECTORS/legacy/v112_full.txt" --iv abcd
expect_status 2 "option without a value" "$TOOL" legacy "$VECTORS/legacy/v112_full.txt" --key

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "marimbo-save: all checks passed"
