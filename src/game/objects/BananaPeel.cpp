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
    if (auto* logic = game().find<GameLogic>(); logic && _updateToken == 0) {
        _updateToken = logic->onUpdate.add([this] { update(); });
    }
}

void BananaPeel::onDisable() {
    if (auto* logic = game().find<GameLogic>(); logic && _updateToken != 0) {
        logic->onUpdate.remove(_updateToken);
    }
    _updateToken = 0;
}

void BananaPeel::update() {
    _remaining -= game().globals().customDt;
    if (_remaining <= 0.0f) {
        StoreIntoPool();
    }
}

}  // namespace mr
