#!/usr/bin/env bash
# Marimbo's one-command entry points.
#   ./run.sh [game options]   install what is missing, build (Release) and start the game
#   ./run.sh test             install what is missing, build and run every test, then the
#                             same tests under AddressSanitizer + UndefinedBehaviorSanitizer
#   ./run.sh build            install and build only
#   ./run.sh package          install and build, then make the Debian package
#                             (build/release/package/marimbo_VERSION_ARCH.deb)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake pkg-config ccache clang libclang-rt-14-dev clang-format
          libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
          nlohmann-json3-dev libssl-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
          fonts-dejavu-core fonts-quicksand xvfb xauth xdotool x11-utils zlib1g-dev dpkg-dev
          desktop-file-utils appstream)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

JOBS=$(nproc 2>/dev/null || echo 2)
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/marimbo-ccache}"

build() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    # Only warnings and errors are shown; pipefail keeps the build's status.
    cmake --build --preset "$preset" -j "$JOBS" 2>&1 | { grep -vE '^\[ *[0-9]+%\]|^-- ' || true; }
}

run_tests() {
    local preset=$1
    build "$preset"
    ctest --test-dir "build/$preset" -j "$JOBS" --output-on-failure --timeout 900
}

mode=${1:-play}
case "$mode" in
    test)
        install_missing
        run_tests release
        # The sanitizer build uses Clang, so both compilers see every file with -Werror.
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
            run_tests asan
        # Every fuzz target (Clang, libFuzzer) for a short bounded time.
        bash tools/fuzz-smoke.sh "${FUZZ_SECONDS:-15}"
        tools/format-check.sh
        ;;
    build)
        install_missing
        build release
        ;;
    package)
        install_missing
        build release
        (cd build/release && cpack -G DEB -B package 2>&1 | { grep -E 'generated|Error|error' || true; })
        ;;
    *)
        install_missing
        build release
        [ "$mode" = "play" ] && shift || true
        exec build/release/marimbo "$@"
        ;;
esac
