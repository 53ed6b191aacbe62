/*
 * Counts down in the game's custom time step and stores the peel when the time is up; each
 * enabling refills the countdown, so a reused peel gets its full time.
 */
#include "game/objects/BananaPeel.h"

#include "game/core/Game.h"
#include "game/core/GameLogic.h"

namespace mr {

void BananaPeel::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("timer", timer);
}

void BananaPeel::onEnable() {
    _remaining = timer;
    // A subscription that is still active is kept.
    if (auto* logic = game().find<GameLogic>(); logic && !_updateToken.active()) {
        _updateToken = logic->onUpdate.subscribe([this] { update(); });
    }
}

void BananaPeel::onDisable() {
    _updateToken.reset();
}

void BananaPeel::update() {
    _remaining -= game().globals().customDt;
    if (_remaining <= 0.0f) {
        StoreIntoPool();
    }
}

}  // namespace mr
