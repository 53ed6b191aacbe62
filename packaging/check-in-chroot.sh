#!/usr/bin/env bash
# Installs the Debian package into a fresh minimal Debian and checks it there, as a player's
# machine would have it: apt resolves the package's dependencies from the archive, the
# installed game prints its version, plays headless as an ordinary user from its installed
# content, opens a window when a display is given, and the installed desktop entry and
# AppStream metainfo pass their validators.
#
#   packaging/check-in-chroot.sh [--deb FILE] [--suite bookworm] [--mirror URL]
#                                [--cache DIR] [--keep]
#
# Needs root (debootstrap, chroot, mounts) and the network to the Debian archive. --cache
# keeps the bare system as a tarball there, so a second check skips debootstrap; every
# check still starts from a fresh copy. With DISPLAY set to a local X server (Xvfb :N), the
# installed game also opens a window on it from inside the chroot and F12 saves a
# screenshot (copied to $SHOTS_DIR when set). Exit 0 when every check passes.
set -euo pipefail

DEB=""
SUITE=bookworm
MIRROR=http://deb.debian.org/debian
CACHE=""
KEEP=0
while [ $# -gt 0 ]; do
    case "$1" in
        --deb) DEB=$2; shift 2 ;;
        --suite) SUITE=$2; shift 2 ;;
        --mirror) MIRROR=$2; shift 2 ;;
        --cache) CACHE=$2; shift 2 ;;
        --keep) KEEP=1; shift ;;
        *) echo "usage: $0 [--deb FILE] [--suite S] [--mirror URL] [--cache DIR] [--keep]" >&2; exit 2 ;;
    esac
done
cd "$(dirname "$0")/.."
if [ -z "$DEB" ]; then
    DEB=$(ls -t build/release/package/marimbo_*.deb 2>/dev/null | head -n 1 || true)
fi
[ -n "$DEB" ] && [ -f "$DEB" ] || { echo "no package: run ./run.sh package first, or give --deb" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "needs root (debootstrap, chroot)" >&2; exit 1; }
if ! command -v debootstrap >/dev/null 2>&1; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

ROOT=$(mktemp -d /var/tmp/marimbo-chroot.XXXXXX)
chmod 755 "$ROOT"  # apt's download user reads the lists under it
MOUNTS=()
cleanup() {
    for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do
        umount -l "${MOUNTS[$i]}" 2>/dev/null || true
    done
    if [ "$KEEP" -eq 0 ]; then
        rm -rf --one-file-system "$ROOT"
    else
        echo "kept: $ROOT"
    fi
}
trap cleanup EXIT
failures=0
step() { echo "== $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
in_root() { chroot "$ROOT" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

step "a fresh $SUITE (minbase) in $ROOT"
if [ -n "$CACHE" ] && [ -f "$CACHE/$SUITE-minbase.tar" ]; then
    tar -xpf "$CACHE/$SUITE-minbase.tar" -C "$ROOT"
    echo "from the cached bare system $CACHE/$SUITE-minbase.tar"
else
    debootstrap --variant=minbase "$SUITE" "$ROOT" "$MIRROR" >"$ROOT.debootstrap.log" 2>&1 ||
        { tail -20 "$ROOT.debootstrap.log"; exit 1; }
    rm -f "$ROOT.debootstrap.log"
    if [ -n "$CACHE" ]; then
        mkdir -p "$CACHE"
        tar -cpf "$CACHE/$SUITE-minbase.tar" -C "$ROOT" .
    fi
fi
mount -t proc proc "$ROOT/proc" && MOUNTS+=("$ROOT/proc")
cp /etc/resolv.conf "$ROOT/etc/resolv.conf" 2>/dev/null || true
cp "$DEB" "$ROOT/tmp/marimbo.deb"

step "apt installs $(basename "$DEB") and what it depends on"
in_root apt-get update -qq
if ! in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    /tmp/marimbo.deb >"$ROOT/tmp/apt.log" 2>&1; then
    tail -30 "$ROOT/tmp/apt.log"
    fail "apt could not install the package"
    exit 1
fi
grep -E '^Setting up ' "$ROOT/tmp/apt.log" | sed 's/^/   /' | head -n 200 | awk 'END { print "   (" NR " packages set up)" }'
in_root dpkg -s marimbo | grep -E '^(Version|Depends):' | sed 's/^/   /'

step "marimbo --version"
version=$(in_root marimbo --version) || fail "marimbo --version failed"
echo "   $version"
echo "$version" | grep -Eq '^marimbo [0-9]+\.[0-9]+\.[0-9]+$' || fail "no version line: $version"

step "a headless run as an ordinary user, from the installed content"
in_root useradd --create-home player
if out=$(chroot --userspec=player:player "$ROOT" /usr/bin/env -i PATH=/usr/bin:/bin \
    HOME=/home/player LANG=C.UTF-8 marimbo --headless --frames 600 --seed 3 2>&1); then
    echo "$out" | tail -n 1 | sed 's/^/   /'
    echo "$out" | grep -q '^marimbo headless: seed=3 frames=600 state=' || fail "no summary line"
else
    echo "$out" | tail -5
    fail "the headless run failed"
fi
if out=$(chroot --userspec=player:player "$ROOT" /usr/bin/env -i PATH=/usr/bin:/bin \
    HOME=/home/player LANG=C.UTF-8 marimbo --autoplay --runs 1 --max-seconds 30 --seed 5 \
    --data-dir /home/player/.local/share/marimbo 2>&1); then
    echo "$out" | tail -n 3 | sed 's/^/   /'
    [ -f "$ROOT/home/player/.local/share/marimbo/settings.txt" ] ||
        fail "the bot's run saved no profile in the player's data directory"
else
    echo "$out" | tail -5
    fail "the bot's headless run failed"
fi

if [ -n "${DISPLAY:-}" ] && [ -S "/tmp/.X11-unix/X${DISPLAY#:}" ]; then
    step "a window on $DISPLAY from inside the chroot"
    mkdir -p "$ROOT/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$ROOT/tmp/.X11-unix" && MOUNTS+=("$ROOT/tmp/.X11-unix")
    chroot --userspec=player:player "$ROOT" /usr/bin/env -i PATH=/usr/bin:/bin \
        HOME=/home/player LANG=C.UTF-8 DISPLAY="$DISPLAY" \
        marimbo --seed 7 --size 800x600 >"$ROOT/tmp/window.out" 2>"$ROOT/tmp/window.err" &
    game=$!
    for _ in $(seq 200); do
        grep -q 'window 800x600' "$ROOT/tmp/window.err" 2>/dev/null && break
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    shots="$ROOT/home/player/.local/share/marimbo/screenshots"
    if command -v xdotool >/dev/null 2>&1; then
        sleep 3  # the menu's opening animation, for the picture
        xdotool search --name '^Marimbo$' key F12 >/dev/null 2>&1 || true
        for _ in $(seq 100); do
            ls "$shots"/*.png >/dev/null 2>&1 && break
            sleep 0.1
        done
        ls "$shots"/*.png >/dev/null 2>&1 || fail "F12 saved no screenshot in the player's data directory"
        if [ -n "${SHOTS_DIR:-}" ]; then
            mkdir -p "$SHOTS_DIR" && cp "$shots"/*.png "$SHOTS_DIR"/ && echo "   screenshot copied to $SHOTS_DIR"
        fi
    fi
    kill -TERM "$game" 2>/dev/null
    wait "$game" || fail "the windowed game did not end with 0 on a quit request"
    sed 's/^/   /' "$ROOT/tmp/window.err"
    grep -q 'window 800x600' "$ROOT/tmp/window.err" || fail "no window (stderr above)"
    [ "$(wc -l <"$ROOT/tmp/window.err")" -eq 1 ] || fail "stderr has more than the start line"
fi

step "desktop-file-validate and appstreamcli validate on the installed files"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    desktop-file-utils appstream >/dev/null 2>&1 || fail "could not install the validators"
for f in "$ROOT"/usr/share/applications/*.desktop; do
    name=${f#"$ROOT"}
    if in_root desktop-file-validate "$name"; then echo "   $name: valid"; else fail "$name"; fi
done
for f in "$ROOT"/usr/share/metainfo/*.metainfo.xml; do
    name=${f#"$ROOT"}
    if in_root appstreamcli validate --no-net "$name" | sed 's/^/   /'; then :; else fail "$name"; fi
done
for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256 512x512 scalable; do
    ls "$ROOT/usr/share/icons/hicolor/$size/apps/"org.marimbo.Marimbo.* >/dev/null 2>&1 ||
        fail "no $size icon"
done
[ -f "$ROOT/usr/share/man/man6/marimbo.6.gz" ] || fail "no man page"

if [ "$failures" -ne 0 ]; then
    echo "chroot check: $failures failed"
    exit 1
fi
echo "chroot check: ok"
