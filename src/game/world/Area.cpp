#include "game/world/Area.h"

#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"

namespace mr {

void Area::readFields(engine::FieldReader& fields) {
    int t = static_cast<int>(type);
    fields.required("area", t).optional("AreaBottom", AreaBottom);
    type = static_cast<eArea>(t);
}

void Area::setAreaActive(bool active) {
    gameObject().setActive(active);
    if (!active) {
        return;
    }
    if (auto* logic = game().instance<GameLogic>()) {
        logic->currentAreaType = type;
        logic->currentYoffset = AreaBottom;
    }
    auto* stats = game().instance<GameStats>();
    if (!stats) {
        return;
    }
    switch (type) {
        case eArea::JUNGLE:
            stats->addValue(Stats::ACCESS_JUNGLE, 1);
            break;
        case eArea::TREE_TOP:
            stats->addValue(Stats::ACCESS_TREETOP, 1);
            break;
        case eArea::UNDERWATER:
            stats->addValue(Stats::ACCESS_UNDERWATER, 1);
            break;
        case eArea::BEACH:
            stats->addValue(Stats::ACCESS_BEACH, 1);
            break;
        case eArea::CAVE:
            stats->addValue(Stats::ACCESS_CAVE, 1);
            break;
        case eArea::NUMBER_OF_FLOORS:
            break;
    }
}

}  // namespace mr
