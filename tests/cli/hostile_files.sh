#!/usr/bin/env bash
# Files that are not what they should be: a FIFO, a device, a folder or a file far too large
# where the game or marimbo-save reads, and a device, folder or link where they write. Each
# must end at once with a message naming the file (never wait on the FIFO, never read the
# device until memory runs out), and nothing at a written path that is not a regular file
# may be replaced. Every run is bounded by `timeout`, so a regression fails instead of hanging.
# Usage: hostile_files.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=${1:?build dir}
SOURCE_DIR=${2:?source dir}
GAME="$BUILD_DIR/marimbo"
TOOL="$BUILD_DIR/marimbo-save"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
LIMIT=10 # seconds; every case here takes a fraction of one

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run WANT_STATUS WHAT COMMAND...: output in $WORK/out and $WORK/err; WANT_STATUS "any"
# checks only that it ends in time.
run() {
    local want=$1 what=$2
    shift 2
    timeout "$LIMIT" "$@" >"$WORK/out" 2>"$WORK/err" </dev/null
    local got=$?
    if [ "$got" -eq 124 ]; then
        fail "$what: still running after ${LIMIT}s"
    elif [ "$want" != any ] && [ "$got" -ne "$want" ]; then
        fail "$what: exit $got, expected $want ($(head -c 300 "$WORK/err"))"
    fi
}

# says WHAT PATTERN...: stderr holds every pattern.
says() {
    local what=$1
    shift
    for pattern in "$@"; do
        grep -q -- "$pattern" "$WORK/err" || fail "$what: no \"$pattern\" in: $(head -c 400 "$WORK/err")"
    done
}

[ -x "$GAME" ] || { echo "FAIL: $GAME not built" >&2; exit 1; }
[ -x "$TOOL" ] || { echo "FAIL: $TOOL not built" >&2; exit 1; }

# --- The data directory: each file the game reads at start is a FIFO in turn. ---
for file in settings.txt config.json achievements.json cloud/MRSave.snapshot; do
    data="$WORK/fifo-$(basename "$file")"
    mkdir -p "$data/cloud"
    mkfifo "$data/$file"
    run 0 "a FIFO as $file" "$GAME" --headless --frames 30 --data-dir "$data"
    says "a FIFO as $file" "$(basename "$file").*a FIFO, not a regular file"
done

# Whatever is already in the data directory under a name the game might use for its own
# short-lived files is never opened for writing (a FIFO would hold the open).
data="$WORK/fifo-shortlived"
mkdir -p "$data"
mkfifo "$data/.write-probe" "$data/settings.txt.tmp"
run 0 "FIFOs where the game writes short-lived files" "$GAME" --headless --frames 30 --data-dir "$data"

# The earlier build's save, looked for in the data directory at the first start.
data="$WORK/fifo-legacy"
mkdir -p "$data"
mkfifo "$data/playerData.txt"
run 0 "a FIFO as the legacy save" "$GAME" --headless --frames 30 --data-dir "$data"

# A FIFO where the log is appended to is left alone: the game runs without its log file.
data="$WORK/fifo-log"
mkdir -p "$data"
mkfifo "$data/marimbo.log"
run 0 "a FIFO as marimbo.log" "$GAME" --headless --frames 30 --data-dir "$data"
[ -p "$data/marimbo.log" ] || fail "a FIFO as marimbo.log was replaced"

# A device as the settings file is refused without reading it.
data="$WORK/device-settings"
mkdir -p "$data"
ln -s /dev/zero "$data/settings.txt"
run 0 "/dev/zero as settings.txt" "$GAME" --headless --frames 30 --data-dir "$data"
says "/dev/zero as settings.txt" "settings.txt.*a character device"

# --- Content: the files read by name (without its main scene the game cannot start; what
# it does without its item catalogue is the shop's business, but it must not wait). ---
for file in main_scene.json items.json; do
    content="$WORK/content-$(basename "$file" .json)"
    cp -r "$SOURCE_DIR/content" "$content"
    rm "$content/$file"
    mkfifo "$content/$file"
    want=1
    [ "$file" = items.json ] && want=any
    run "$want" "a FIFO as content $file" "$GAME" --headless --frames 30 --content-dir "$content"
    says "a FIFO as content $file" "$file.*a FIFO"
done

# A content JSON file far larger than any piece of content is refused before it is read.
content="$WORK/content-huge"
cp -r "$SOURCE_DIR/content" "$content"
truncate -s 100M "$content/main_scene.json"
run 1 "a 100 MB main scene" "$GAME" --headless --frames 30 --content-dir "$content"
says "a 100 MB main scene" "main_scene.json: 104857600 bytes: it is larger than"

# --- Replays. ---
mkfifo "$WORK/session.fifo"
run 1 "a FIFO as --replay" "$GAME" --replay "$WORK/session.fifo"
says "a FIFO as --replay" "session.fifo: a FIFO, not a regular file"
run 1 "/dev/zero as --replay" "$GAME" --replay /dev/zero
says "/dev/zero as --replay" "/dev/zero: a character device"
run 1 "a folder as --replay" "$GAME" --replay "$WORK"
says "a folder as --replay" "a folder"

# --record to a place that cannot be written fails before the session (100,000 bot runs
# here, far past the time limit), and leaves a device alone.
run 1 "--record into a missing folder" "$GAME" --autoplay --runs 100000 --record "$WORK/no/such/dir/s.replay"
says "--record into a missing folder" "s.replay: cannot be written"
# Written targets that are devices are private copies of /dev/full, so a regression can only
# replace those (made where the test may make device nodes, else a FIFO stands in).
device() {
    mknod "$1" c 1 7 2>/dev/null || mkfifo "$1"
}
kind() {
    if [ -c "$1" ]; then echo "a character device"; else echo "a FIFO"; fi
}
device "$WORK/full-record"
run 1 "--record to a device" "$GAME" --autoplay --runs 100000 --record "$WORK/full-record"
says "--record to a device" "full-record: $(kind "$WORK/full-record")"
[ -c "$WORK/full-record" ] || [ -p "$WORK/full-record" ] || fail "--record replaced a device"
if [ "$(id -u)" -ne 0 ]; then # root writes anywhere
    mkdir "$WORK/readonly" && chmod 555 "$WORK/readonly"
    run 1 "--record into a read-only folder" "$GAME" --headless --record "$WORK/readonly/s.replay"
fi

# --- marimbo-save's inputs. ---
mkfifo "$WORK/snapshot.fifo"
printf '{"pairs": [[1, 2]]}' >"$WORK/pairs.json"
run 1 "decode a FIFO" "$TOOL" decode "$WORK/snapshot.fifo"
says "decode a FIFO" "snapshot.fifo: a FIFO"
run 1 "decode /dev/zero" "$TOOL" decode /dev/zero
says "decode /dev/zero" "/dev/zero: a character device"
run 1 "decode a folder" "$TOOL" decode "$WORK"
says "decode a folder" "a folder"
run 1 "encode a FIFO" "$TOOL" encode "$WORK/snapshot.fifo" "$WORK/x.bin"
says "encode a FIFO" "a FIFO"
run 1 "encode a folder" "$TOOL" encode "$WORK" "$WORK/x.bin"
says "encode a folder" "a folder"
run 1 "legacy of a FIFO" "$TOOL" legacy "$WORK/snapshot.fifo"
says "legacy of a FIFO" "a FIFO"
run 1 "legacy of /dev/zero" "$TOOL" legacy /dev/zero
says "legacy of /dev/zero" "/dev/zero: a character device"
[ "$(head -n 1 "$WORK/out")" = "LDS_OpeningFileProblem" ] || fail "legacy of /dev/zero: $(head -n 1 "$WORK/out")"
mkdir "$WORK/legacy-dir" && mkfifo "$WORK/legacy-dir/playerData.txt"
run 1 "legacy of a folder holding a FIFO" "$TOOL" legacy "$WORK/legacy-dir"
[ "$(head -n 1 "$WORK/out")" = "LDS_OpeningFileProblem" ] ||
    fail "legacy of a folder holding a FIFO: $(head -n 1 "$WORK/out")"
truncate -s 2M "$WORK/big.txt"
run 1 "legacy of a 2 MB file" "$TOOL" legacy "$WORK/big.txt"
says "legacy of a 2 MB file" "big.txt: 2097152 bytes: it is larger than"
[ -e "$WORK/x.bin" ] && fail "a refused encode wrote its output"

# --- marimbo-save's output: only a regular file is replaced. ---
device "$WORK/full-encode"
run 1 "encode to a device" "$TOOL" encode "$WORK/pairs.json" "$WORK/full-encode"
says "encode to a device" "full-encode: $(kind "$WORK/full-encode")"
[ -c "$WORK/full-encode" ] || [ -p "$WORK/full-encode" ] ||
    fail "encode replaced a device with a regular file"
mkfifo "$WORK/out.fifo"
run 1 "encode to a FIFO" "$TOOL" encode "$WORK/pairs.json" "$WORK/out.fifo"
[ -p "$WORK/out.fifo" ] || fail "encode replaced a FIFO"
mkdir "$WORK/outdir"
run 1 "encode to a folder" "$TOOL" encode "$WORK/pairs.json" "$WORK/outdir"
[ -d "$WORK/outdir" ] || fail "encode replaced a folder"
echo "kept" >"$WORK/linked.bin"
ln -s "$WORK/linked.bin" "$WORK/link.bin"
run 1 "encode to a symbolic link" "$TOOL" encode "$WORK/pairs.json" "$WORK/link.bin"
says "encode to a symbolic link" "link.bin: a symbolic link"
[ -L "$WORK/link.bin" ] || fail "encode replaced a symbolic link"
[ "$(cat "$WORK/linked.bin")" = "kept" ] || fail "encode wrote through a symbolic link"
run 0 "encode to a new file" "$TOOL" encode "$WORK/pairs.json" "$WORK/new.bin"
[ -f "$WORK/new.bin" ] || fail "encode to a new file wrote nothing"
run 0 "encode over a regular file" "$TOOL" encode "$WORK/pairs.json" "$WORK/new.bin"
ls "$WORK" | grep -q 'probe' && fail "a probe file was left behind"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "hostile files: all checks passed"
