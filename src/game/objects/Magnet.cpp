/*
 * Hides the magnet and marks it picked at placement when the power-ups refuse it or are absent;
 * otherwise a pick starts the power-up.
 */
#include "game/objects/Magnet.h"

#include "game/objects/PowerupManager.h"
#include "game/player/MainCharacter.h"

namespace mr {

void Magnet::onInit() {
    Pickup::onInit();
    auto* manager = powerups();
    if (!manager || !manager->canShowMagnet()) {
        setSpriteVisible(spriteRenderer, false);
        picked = true;
    }
}

void Magnet::objectUpdate() {
    checkUpdate();
}

void Magnet::onPick() {
    const MainCharacter* ape = character();
    if (!ape || !ape->isAlive() || ape->isOnCheeta()) {
        // Leaving here keeps the sprite visible and the statistic unchanged.
        return;
    }
    if (auto* manager = powerups()) {
        manager->activateMagnet();
    }
    setSpriteVisible(spriteRenderer, false);
    addStat(Stats::GRABBED_MAGNET, 1);
}

}  // namespace mr
