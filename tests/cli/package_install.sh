#!/usr/bin/env bash
# The installed game, as far as it can be checked without a fresh system (the full check,
# packaging/check-in-chroot.sh, installs the .deb into a new Debian): `cmake --install`
# into a staging folder puts every file in its usual place, the desktop entry and the
# AppStream metainfo pass their validators, the icons have their sizes, the installed
# executable prints its version and plays headless from its installed content (found from
# its own place, not the working directory), and the Debian package names the libraries'
# and the font's packages. Skips (77) only what needs a tool that is not installed.
# Usage: package_install.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=$(cd "${1:?build dir}" && pwd)
SOURCE_DIR=$(cd "${2:?source dir}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
skipped=""
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
ID=org.marimbo.Marimbo
VERSION=$(sed -nE 's/^project\(marimbo VERSION ([0-9.]+).*/\1/p' "$SOURCE_DIR/CMakeLists.txt")

DESTDIR="$WORK/root" cmake --install "$BUILD_DIR" --prefix /usr >"$WORK/install.log" 2>&1 ||
    { fail "cmake --install: $(tail -5 "$WORK/install.log")"; exit 1; }
ROOT="$WORK/root"
for f in usr/bin/marimbo usr/share/marimbo/content/main_scene.json \
    usr/share/marimbo/content/fonts/DejaVuSans.ttf "usr/share/applications/$ID.desktop" \
    "usr/share/metainfo/$ID.metainfo.xml" usr/share/man/man6/marimbo.6.gz \
    "usr/share/icons/hicolor/scalable/apps/$ID.svg"; do
    [ -f "$ROOT/$f" ] || fail "not installed: /$f"
done
[ -x "$ROOT/usr/bin/marimbo" ] || fail "/usr/bin/marimbo is not executable"
[ -e "$ROOT/usr/share/marimbo/content/art/source" ] && fail "the art's build scripts are installed"

# Icons: a PNG of each size of the theme, as big as its folder says.
for size in 16 24 32 48 64 128 256 512; do
    png="$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/$ID.png"
    if [ ! -f "$png" ]; then
        fail "no ${size}x${size} icon"
        continue
    fi
    header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
    want=$(printf '%08x%08x' "$size" "$size")
    [ "${header:0:16}" = "89504e470d0a1a0a" ] && [ "${header:32:16}" = "$want" ] ||
        fail "the ${size}x${size} icon is not a PNG of that size: $header"
done
grep -q '<g id="icon">' "$ROOT/usr/share/icons/hicolor/scalable/apps/$ID.svg" ||
    fail "the scalable icon is not the icon document"

# The desktop entry and the metainfo.
grep -qx 'Categories=Game;ActionGame;' "$ROOT/usr/share/applications/$ID.desktop" ||
    fail "the desktop entry's categories are not Game;ActionGame;"
grep -qx "Icon=$ID" "$ROOT/usr/share/applications/$ID.desktop" || fail "the desktop entry's icon"
grep -q "<release version=\"$VERSION\"" "$ROOT/usr/share/metainfo/$ID.metainfo.xml" ||
    fail "the metainfo's release is not $VERSION"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$ROOT/usr/share/applications/$ID.desktop" ||
        fail "desktop-file-validate"
else
    skipped="$skipped desktop-file-validate"
fi
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$ROOT/usr/share/metainfo/$ID.metainfo.xml" >"$WORK/as.log" 2>&1 ||
        fail "appstreamcli validate: $(cat "$WORK/as.log")"
else
    skipped="$skipped appstreamcli"
fi
gzip -t "$ROOT/usr/share/man/man6/marimbo.6.gz" || fail "the man page is not gzip"
zcat "$ROOT/usr/share/man/man6/marimbo.6.gz" | grep -q '^\.TH MARIMBO 6 .*Marimbo '"$VERSION" ||
    fail "the man page's title line"

# The installed executable, run from elsewhere: its version, and a headless session that
# needs the installed content (main scene, art, texts).
cd "$WORK"
out=$("$ROOT/usr/bin/marimbo" --version) || fail "--version failed"
[ "$out" = "marimbo $VERSION" ] || fail "--version printed '$out'"
if out=$("$ROOT/usr/bin/marimbo" --headless --frames 240 --seed 3 2>"$WORK/headless.err"); then
    echo "$out" | grep -q '^marimbo headless: seed=3 frames=240 state=1 ' ||
        fail "the installed headless run: $out"
else
    fail "the installed headless run failed: $(tail -3 "$WORK/headless.err")"
fi
# Without its content beside it the executable refuses to start and says what it missed.
mkdir -p "$WORK/bare/bin" && cp "$ROOT/usr/bin/marimbo" "$WORK/bare/bin/"
if "$WORK/bare/bin/marimbo" --headless --frames 10 >/dev/null 2>"$WORK/bare.err"; then
    fail "an executable without content started"
else
    grep -q 'main_scene.json' "$WORK/bare.err" || fail "no word of the missing content: $(head -c 300 "$WORK/bare.err")"
fi

# The Debian package (dpkg-shlibdeps works out the libraries' packages).
if command -v dpkg-shlibdeps >/dev/null 2>&1 && [ -f "$BUILD_DIR/CPackConfig.cmake" ]; then
    if cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1; then
        deb=$(ls "$WORK"/pkg/marimbo_"$VERSION"_*.deb 2>/dev/null | head -n 1)
        if [ -z "$deb" ]; then
            fail "cpack made no marimbo_${VERSION}_*.deb: $(ls "$WORK/pkg")"
        else
            depends=$(dpkg-deb -f "$deb" Depends)
            for want in fonts-quicksand libc6 libstdc++6; do
                echo "$depends" | grep -q "$want" || fail "the package does not depend on $want: $depends"
            done
            if ldd "$BUILD_DIR/marimbo" | grep -q libSDL2; then
                for want in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0; do
                    echo "$depends" | grep -q "$want" || fail "the package does not depend on $want: $depends"
                done
            fi
            [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section"
            dpkg-deb -c "$deb" >"$WORK/contents.txt"
            grep -q "\./usr/share/applications/$ID.desktop" "$WORK/contents.txt" ||
                fail "the package has no desktop entry"
        fi
    else
        fail "cpack: $(tail -5 "$WORK/cpack.log")"
    fi
else
    skipped="$skipped cpack"
fi

[ "$failures" -eq 0 ] || exit 1
if [ -n "$skipped" ]; then
    echo "SKIP: not installed:$skipped (the rest passed)"
    exit 77
fi
echo "package_install: ok"
