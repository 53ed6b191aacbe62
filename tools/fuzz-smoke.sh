#!/usr/bin/env bash
# Builds the fuzz targets and runs every one (fuzz/*.cpp) for a bounded time.
# Usage: tools/fuzz-smoke.sh [SECONDS_PER_TARGET [TARGET...]]   (default 20 s, all targets)
# The targets come from the sanitizer build (preset asan, which instruments the libraries for
# the fuzzer too, so the test run and the fuzz run share one compile); FUZZ_PRESET=fuzz builds
# them on their own instead.
# Exits non-zero when a build fails or a target reports a finding (crash, leak, timeout,
# sanitizer report); the reproducer stays in build/<preset>/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-20}
case "$SECONDS_PER_TARGET" in
    '' | *[!0-9]*) echo "usage: $0 [SECONDS_PER_TARGET [TARGET...]]" >&2; exit 2 ;;
esac
shift || true
if [ $# -gt 0 ]; then
    TARGETS=("$@")
else
    TARGETS=()
    for src in fuzz/*.cpp; do
        TARGETS+=("$(basename "$src" .cpp)")
    done
fi
PRESET=${FUZZ_PRESET:-asan}
BUILD=build/$PRESET

# The fuzz targets link the game library; instrumenting it too lets the fuzzer see coverage
# inside the parsers rather than only in the entry points.
cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" -j"$(nproc)" --target "${TARGETS[@]}"

status=0
for target in "${TARGETS[@]}"; do
    work="$BUILD/corpus/$target"
    findings="$BUILD/findings/$target"
    mkdir -p "$work" "$findings"
    echo "== $target for ${SECONDS_PER_TARGET}s"
    # New inputs go to the scratch corpus; the seeds in fuzz/corpus stay as they are.
    seeds=()
    [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
    if ! "$BUILD/$target" -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work" "${seeds[@]}" >"$BUILD/$target.log" 2>&1; then
        echo "$target: finding, see $BUILD/$target.log and $findings/" >&2
        tail -n 30 "$BUILD/$target.log" >&2
        status=1
        continue
    fi
    grep -E '^stat::number_of_executed_units' "$BUILD/$target.log" || true
done
exit $status
