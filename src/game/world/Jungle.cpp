/*
 * Starts the sound loop only while a run is in progress, and on leaving resets the backgrounds if
 * the current area is already the Beach.
 */
#include "game/world/Jungle.h"

#include "game/core/Game.h"
#include "game/core/GameLogic.h"

namespace mr {

void Jungle::onAreaSwitch() {
    if (isRunInProgress()) {
        setLoop("jungle", true);
    }
}

void Jungle::onAreaDisable() {
    const auto* logic = game().find<GameLogic>();
    if (logic && logic->currentAreaType == eArea::BEACH) {
        resetBGs();
    }
    setLoop("jungle", false);
}

}  // namespace mr
