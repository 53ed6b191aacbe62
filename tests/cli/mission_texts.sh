#!/usr/bin/env bash
# The mission texts of the localisation tables are the ones tools/mission_texts.py writes
# from the mission catalogue; a changed target makes the check fail until the script has
# written the tables again, and then the text says the new number.
set -u
SOURCE_DIR=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

command -v python3 >/dev/null || { echo "python3 is missing"; exit 77; }
SCRIPT="$SOURCE_DIR/tools/mission_texts.py"
python3 "$SCRIPT" --check "$SOURCE_DIR" >"$WORK/out" 2>&1 ||
    fail "the tables are not what the script writes: $(tail -3 "$WORK/out")"

# A copy whose catalogue asks for 120 bananas instead of 100.
mkdir -p "$WORK/src/game/progression" "$WORK/content"
cp "$SOURCE_DIR/src/game/progression/MissionCatalogue.cpp" "$WORK/src/game/progression/"
cp -r "$SOURCE_DIR/content/localization" "$WORK/content/"
sed -i 's/"ctMission1Missions", G::GROUP1, "MR_01_Collect100Bananas", 100}/"ctMission1Missions", G::GROUP1, "MR_01_Collect100Bananas", 120}/' \
    "$WORK/src/game/progression/MissionCatalogue.cpp"
grep -q '"MR_01_Collect100Bananas", 120}' "$WORK/src/game/progression/MissionCatalogue.cpp" ||
    fail "the catalogue's first entry has changed form; update this check"
python3 "$SCRIPT" --check "$WORK" >/dev/null 2>&1 && fail "a changed target passed the check"
python3 "$SCRIPT" "$WORK" >/dev/null 2>&1 || fail "writing the tables failed"
python3 "$SCRIPT" --check "$WORK" >/dev/null 2>&1 || fail "still out of date after writing"
grep -q '"ctMission1Missions": "Collect 120 bananas"' "$WORK/content/localization/english.json" ||
    fail "english.json does not say the new target"
grep -q '"ctMission1Missions": "Recoge 120 plátanos"' "$WORK/content/localization/spanish.json" ||
    fail "spanish.json does not say the new target"
echo "ok"
