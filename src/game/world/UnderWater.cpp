#include "game/world/UnderWater.h"

#include "game/core/Game.h"

namespace mr {

UnderWater::UnderWater(Game& game) : Area(game) {
    game.registerInstance<UnderWater>(this);
}

UnderWater::~UnderWater() {
    game().unregisterInstance<UnderWater>(this);
}

void UnderWater::endTurtle() {
    if (!onTurtleEnd.empty()) {
        onTurtleEnd.fire();
    }
    onTurtleEnd.clear();
}

void UnderWater::setCrocodileSignPosition(engine::Vec2 pos) {
    _crocodileSignPosition = pos;
}

}  // namespace mr
