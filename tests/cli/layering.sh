#!/usr/bin/env bash
# The layers stay apart: the engine never includes the game, SDL is included only by the
# SDL backend and the apps, and the run core never includes the composition root. The
# rules are first shown to catch a planted breach of each, then run on the sources.
set -u
SOURCE_DIR=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Prints every breach under the source tree $1 (one "file:line: text" per line).
breaches() {
    local src=$1
    # The engine includes nothing of the game.
    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]game/' "$src/engine" 2>/dev/null
    # SDL headers only in the SDL backend and the apps.
    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](SDL2/)?SDL[^/]*\.h[">]' "$src" \
        2>/dev/null | grep -vE "^$src/(engine/platform/sdl|apps)/"
    # The run core does not reach into the composition root.
    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]game/assembly/' "$src/game/core" \
        2>/dev/null
    return 0
}

[ -d "$SOURCE_DIR/src/engine" ] || fail "no $SOURCE_DIR/src/engine"

# A tree with one breach of each rule, and allowed includes beside them.
planted="$WORK/src"
mkdir -p "$planted/engine/scene" "$planted/engine/platform/sdl" "$planted/apps/marimbo" \
    "$planted/game/core" "$planted/game/world"
printf '#include "engine/core/Log.h"\n#include "game/core/Game.h"\n' >"$planted/engine/scene/A.cpp"
printf '#include <SDL2/SDL.h>\n' >"$planted/game/world/B.cpp"
printf '#include "SDL_mixer.h"\n' >"$planted/engine/scene/C.h"
printf '#include <SDL.h>\n' >"$planted/engine/platform/sdl/Ok.cpp"
printf '#include <SDL2/SDL_ttf.h>\n' >"$planted/apps/marimbo/ok.cpp"
printf '#include "game/assembly/GameWiring.h"\n' >"$planted/game/core/D.cpp"
printf '#include "game/assembly/GameWiring.h"\n' >"$planted/game/world/ok.cpp"
found=$(breaches "$planted")
for expected in "engine/scene/A.cpp:2:" "game/world/B.cpp:1:" "engine/scene/C.h:1:" \
    "game/core/D.cpp:1:"; do
    grep -qF "$planted/$expected" <<<"$found" || fail "the check misses a breach in $expected"
done
[ "$(grep -c . <<<"$found")" -eq 4 ] || fail "the check reports allowed includes: $found"

found=$(breaches "$SOURCE_DIR/src")
[ -z "$found" ] || fail "layering breached:
$found"
echo "layering holds"
