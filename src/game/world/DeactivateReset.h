#pragma once

#include <string>

#include "engine/core/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "game/core/GameComponent.h"

namespace mr {

// Puts a pooled object back as it was created when it is disabled: local position,
// rotation and scale, and one object switched off and one on.
class DeactivateReset : public GameComponent {
  public:
    explicit DeactivateReset(Game& game) : GameComponent(game) {}
    // Scene data: deactiveThis, activeThis (object names; children first, then the scene).
    void readFields(engine::FieldReader& fields);

    engine::SceneObject* deactiveThis = nullptr;
    engine::SceneObject* activeThis = nullptr;

    const engine::Transform& recorded() const { return _initial; }

  protected:
    void awake() override;
    void onDisable() override;

  private:
    engine::SceneObject* findObject(const std::string& name) const;

    engine::Transform _initial;
    std::string _deactiveName;
    std::string _activeName;
};

}  // namespace mr
