#include "game/world/BackgroundManager.h"

namespace mr {

void BackgroundManager::setActive(bool value) {
    _active = value;
}

void BackgroundManager::resetBG(bool) {}

}  // namespace mr
