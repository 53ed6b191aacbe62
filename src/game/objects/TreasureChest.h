#pragma once

#include <string>

#include "game/objects/Pickup.h"

namespace mr {

// The treasure chest (TREASURE): shows beyond 1000 m with the treasure upgrade bought, by
// chance; opening it pays 100 to 300 bananas by the upgrade's level in five pick-ups.
//
// Template fields: "openSpriteRenderer" (a child object with the open look; the closed
// look is the pickup's own sprite).
class TreasureChest : public Pickup {
  public:
    static constexpr int CHEST_SIZE = 1;
    static constexpr int CHEST_PICKUPS = 5;
    static constexpr float CHEST_SPREAD_START = -0.5f;
    static constexpr float CHEST_SPREAD_STEP = 0.2f;

    explicit TreasureChest(Game& game) : Pickup(game) {}

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;
    void objectUpdate() override;
    void onPick() override;

    // The bananas a chest holds at a treasure level (before the banana multipliers).
    static int chestBananas(int level);

    std::string openSpriteRendererName;
    engine::Renderable* openSpriteRenderer = nullptr;

  protected:
    void onAwake() override;
};

}  // namespace mr
