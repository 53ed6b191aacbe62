#pragma once

#include "game/core/GameAssembly.h"

namespace mr {

// The composition root of the shipped game: every component type registered, and at start
// every link between the parts connected (the built parts to each other, the parts not
// built yet to their stand-ins). The apps, the tools and the tests build their Game with it.
GameAssembly marimboAssembly();

}  // namespace mr
