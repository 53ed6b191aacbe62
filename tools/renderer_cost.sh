#!/usr/bin/env bash
# What each renderer costs on this machine: the game in a window on DISPLAY, a run started
# and the ape kept jumping, the process's processor time (from /proc) over a few seconds of
# play divided by the frames drawn, and its peak memory.
#
#   DISPLAY=:N tools/renderer_cost.sh [BUILD_DIR] [SECONDS]
#
# Prints one line per renderer (gl, software). Needs xdotool. With XSERVER_PID set to the X
# server's process (Xvfb), its processor time is counted too: the software renderer hands
# the server whole frames to copy, which the game's own time would not show.
set -euo pipefail
BUILD=${1:-build/release}
SECONDS_MEASURED=${2:-8}
GAME="$BUILD/marimbo"
[ -n "${DISPLAY:-}" ] || { echo "set DISPLAY to an X server (Xvfb :N)" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "needs xdotool" >&2; exit 2; }
TICKS=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

for renderer in gl software; do
    data=$(mktemp -d)
    SDL_AUDIODRIVER=dummy "$GAME" --renderer "$renderer" --seed 11 --data-dir "$data" \
        >/dev/null 2>"$data/stderr" &
    pid=$!
    for _ in $(seq 100); do
        grep -q 'renderer' "$data/stderr" 2>/dev/null && break
        sleep 0.1
    done
    window=$(xdotool search --sync --limit 1 --name '^Marimbo$' | head -n 1)
    sleep 2                                  # the menu's opening animation
    xdotool key --window "$window" Escape    # the first start's question, if any
    xdotool key --window "$window" space     # Play
    sleep 2
    t0=$(date +%s.%N)
    c0=$(cpu_ticks "$pid")
    x0=$([ -n "${XSERVER_PID:-}" ] && cpu_ticks "$XSERVER_PID" || echo 0)
    end=$(($(date +%s) + SECONDS_MEASURED))
    while [ "$(date +%s)" -lt "$end" ]; do
        xdotool key --window "$window" space
        sleep 0.4
    done
    c1=$(cpu_ticks "$pid")
    x1=$([ -n "${XSERVER_PID:-}" ] && cpu_ticks "$XSERVER_PID" || echo 0)
    t1=$(date +%s.%N)
    rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
    kill -TERM "$pid"
    wait "$pid" || true
    fps=$(sed -nE 's/.*Window session: [0-9]+ frames in [0-9.]+ s \(([0-9.]+) per second\)/\1/p' \
        "$data/marimbo.log" | tail -n 1)
    awk -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v t0="$t0" -v t1="$t1" -v hz="$TICKS" -v fps="$fps" \
        -v r="$renderer" -v rss="$rss" -v start="$(head -n 1 "$data/stderr")" 'BEGIN {
        cpu = (c1 - c0) / hz; wall = t1 - t0; frames = wall * fps;
        xcpu = (x1 - x0) / hz;
        printf "%-8s %5.1f fps, %5.1f%% of a core, %6.2f ms of processor time per frame (X server %.2f ms), resident memory %d MB\n",
               r, fps, 100 * cpu / wall, 1000 * cpu / frames, 1000 * xcpu / frames, rss / 1024;
        print "         " start }'
    rm -rf "$data"
done
