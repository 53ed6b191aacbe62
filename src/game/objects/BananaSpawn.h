#pragma once

#include <string>

#include "game/objects/Pickup.h"

namespace mr {

// A banana of a banana trail (BANANA_SPAWN, laid by the object manager's trail creator):
// one counted pick-up worth 1, after which it goes straight back to its pool.
//
// Template fields: "goldenBananaSound", "normalModel", "goldenModel" (as the banana's).
class BananaSpawn : public Pickup {
  public:
    explicit BananaSpawn(Game& game) : Pickup(game) {}

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void objectUpdate() override;
    void onPick() override;

    std::string goldenBananaSound;
    std::string normalModelName;
    std::string goldenModelName;
    engine::SceneObject* normalModel = nullptr;
    engine::SceneObject* goldenModel = nullptr;

  protected:
    void onAwake() override;
};

}  // namespace mr
