#!/usr/bin/env bash
# sound_render writes every sound of the catalogue as a WAV file under the name the game
# finds it by, refuses a broken definition naming its file and path, and spectrogram draws
# a PNG from a WAV file and from raw samples as SDL's disk audio driver records them.
set -u
BUILD_DIR=$1
SOURCE_DIR=$2
RENDER="$BUILD_DIR/sound_render"
SPECTROGRAM="$BUILD_DIR/spectrogram"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -x "$RENDER" ] || fail "no $RENDER"
[ -x "$SPECTROGRAM" ] || fail "no $SPECTROGRAM"
command -v python3 >/dev/null || { echo "no python3 to read the catalogue"; exit 77; }

"$RENDER" --sounds "$SOURCE_DIR/content/sounds" --out "$WORK/out" >"$WORK/render.out" 2>"$WORK/render.err" ||
    fail "the project's sounds do not render: $(cat "$WORK/render.err")"

# Every name of the catalogue, with its folder, as a WAV file of some length; nothing else.
python3 - "$SOURCE_DIR/content/sounds/catalogue.json" "$WORK/out" <<'PY' || fail "the WAV files do not match the catalogue"
import json, os, sys, wave
catalogue = json.load(open(sys.argv[1]))
out = sys.argv[2]
names = ["FastSounds/" + n for n in catalogue["fast"]]
for section, folder in (("clips", "Clips"), ("loops", "Loops"), ("music", "Music")):
    names += [folder + "/" + n for n in catalogue[section]]
found = set()
for root, _, files in os.walk(out):
    for f in files:
        found.add(os.path.relpath(os.path.join(root, f), out))
wanted = {n + ".wav" for n in names}
if found != wanted:
    print("missing:", sorted(wanted - found), "extra:", sorted(found - wanted), file=sys.stderr)
    sys.exit(1)
for n in wanted:
    w = wave.open(os.path.join(out, n))
    if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getnframes() < 400:
        print("bad WAV:", n, file=sys.stderr)
        sys.exit(1)
PY
[ "$(ls "$WORK/out/FastSounds" | wc -l)" -eq 46 ] || fail "not 46 fast sounds"

# A broken definition: the file and the JSON path are named, and the exit status says so.
cp -r "$SOURCE_DIR/content/sounds" "$WORK/sounds"
sed -i '0,/"wave": "noise"/s//"wave": "nosie"/' "$WORK/sounds/effects/fast.json"
if "$RENDER" --sounds "$WORK/sounds" --out "$WORK/bad" >/dev/null 2>"$WORK/bad.err"; then
    fail "a broken definition passed"
fi
grep -q "effects/fast.json: /FastSounds/Balloon_01/layers/0/wave" "$WORK/bad.err" ||
    fail "the file and path are not named: $(cat "$WORK/bad.err")"

# Spectrograms of a WAV file and of raw 16-bit stereo samples.
"$SPECTROGRAM" "$WORK/out/Music/music_jungle.wav" "$WORK/jungle.png" --log >/dev/null ||
    fail "no spectrogram of a WAV file"
head -c 8 "$WORK/jungle.png" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || fail "not a PNG"
head -c 176400 /dev/urandom >"$WORK/record.raw"
"$SPECTROGRAM" "$WORK/record.raw" "$WORK/record.png" --raw-s16 44100 2 >"$WORK/raw.out" ||
    fail "no spectrogram of raw samples"
grep -q "1.00 s at 44100 Hz" "$WORK/raw.out" || fail "raw samples misread: $(cat "$WORK/raw.out")"
if "$SPECTROGRAM" "$WORK/record.raw" "$WORK/x.png" >/dev/null 2>&1; then
    fail "raw bytes passed as a WAV file"
fi
echo "ok"
