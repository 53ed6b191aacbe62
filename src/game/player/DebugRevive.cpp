/*
 * Lets a key press restart a run after a game over, charging golden hearts when the shop can cover
 * the price. The per-frame handler lives between enable and disable and calls the revive, which
 * first refuses if there is no game over, a rebirth is already under way, or the run's stats are
 * committed. Past those checks the rebirth animation plays whether or not the payment went
 * through.
 */
#include "game/player/DebugRevive.h"

#include <string>

#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/PowerupManager.h"
#include "game/player/Rebirth.h"
#include "game/progression/ShopManager.h"

namespace mr {

namespace {

// The revive price in golden hearts and its doubling, where the power-up manager keeps
// them; one heart otherwise.
template <typename Powerups>
int revivePrice(Powerups* powerups) {
    // The check is made at compile time, and because this is a template the branch not chosen is
    // never instantiated. A manager type without this method therefore still builds and yields a
    // price of 1, as does a null manager.
    if constexpr (requires { powerups->getGolderHeartsNeeded(); }) {
        return powerups ? powerups->getGolderHeartsNeeded() : 1;
    } else {
        (void)powerups;
        return 1;
    }
}

template <typename Powerups>
void raiseRevivePrice(Powerups* powerups) {
    if constexpr (requires { powerups->setNewGolderHeartsPrice(); }) {
        if (powerups) {
            powerups->setNewGolderHeartsPrice();
        }
    } else {
        (void)powerups;
    }
}

}  // namespace

void DebugRevive::onEnable() {
    _frameToken = game().engine().onFrame.subscribe([this] {
        if (game().input().keyPressed(engine::Key::Debug2)) {
            revive();
        }
    });
}

void DebugRevive::onDisable() {
    _frameToken.reset();
}

bool DebugRevive::revive() {
    auto* logic = game().find<GameLogic>();
    if (!logic || !logic->IsOnGameOver()) {
        game().log().line("Revive (F2): only after a game over");
        return false;
    }
    if (const auto* rebirth = game().find<Rebirth>(); rebirth && rebirth->isReviving()) {
        return false;
    }
    if (const auto* stats = game().find<GameStats>(); stats && stats->isCommitted()) {
        game().log().line("Revive (F2): the run has ended and is saved");
        return false;
    }
    auto* powerups = game().find<PowerupManager>();
    auto* shop = game().find<ShopManager>();
    const int price = revivePrice(powerups);
    // The price was read before this point, so the amount charged and the amount logged agree even
    // though the next line raises it. A failed payment leaves the price as it was.
    if (shop && shop->substractHearts(price)) {
        raiseRevivePrice(powerups);
        game().log().line("Revive (F2): paid " + std::to_string(price) + " golden heart" +
                          (price == 1 ? "" : "s"));
    } else {
        const int owned = shop ? shop->currentHearts() : 0;
        game().log().line("Revive (F2): not paid, " + std::to_string(price) +
                          " golden hearts needed, " + std::to_string(owned) + " owned");
    }
    logic->playRebirthAnimation();
    return true;
}

}  // namespace mr
