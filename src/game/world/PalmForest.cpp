#include "game/world/PalmForest.h"

namespace mr {

void PalmForest::activatePalmForest(bool value) {
    _active = value;
}

void PalmForest::resetPalmForest() {}

}  // namespace mr
