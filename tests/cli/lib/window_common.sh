# The setting-up the window tests share; a test sources it once BUILD_DIR, SOURCE_DIR and
# GAME are set, calls need_window with the further tools it needs, defines its own fail()
# and then start_xvfb with the screen size it wants.

skip() {
    echo "SKIP: $*"
    exit 77
}

# need_window [TOOL...]: skips (exit 77, one SKIP line) unless Xvfb and every TOOL are
# installed and marimbo is built with SDL; then makes the work folder WORK, removed with
# the game and the X server when the test ends.
need_window() {
    command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (package xvfb)"
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
    done
    [ -x "$GAME" ] || skip "$GAME is not built"
    ldd "$GAME" 2>/dev/null | grep -q 'libSDL2' || skip "marimbo is built without SDL"
    WORK=$(mktemp -d)
    XVFB_PID=""
    GAME_PID=""
    trap cleanup EXIT
}

cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}

# start_xvfb SIZE: a virtual X server of SIZE (e.g. 1280x720) on a display it picks itself,
# exported as DISPLAY once it accepts clients.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    local number
    number=$(tr -dc '0-9' <"$WORK/display" 2>/dev/null)
    [ -n "$number" ] || fail "Xvfb did not start ($(head -c 400 "$WORK/xvfb.log"))"
    export DISPLAY=":$number"
}
