#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"
#include "game/core/eArea.h"
#include "game/objects/MRId.h"
#include "game/progression/ProfileData.h"

namespace mr {

// One of the five areas of the world. Activating an area makes it the run loop's
// current area: its type and its bottom become `currentAreaType` and `currentYoffset`.
// It also holds what the world generator needs of the area: its ridable animal, the scene
// category while riding it, its rest scenes and the difficulty level kept for it.
class Area : public GameComponent {
  public:
    static constexpr float TIME_TO_RESET_BGS_PRIMARY_AREA = 0.0f;
    static constexpr float TIME_TO_RESET_BGS_SECONDARY_AREA = 2.0f;

    explicit Area(Game& game) : GameComponent(game) {}
    ~Area() override;

    void readFields(engine::FieldReader& fields);

    void setAreaActive(bool active);
    bool isActive() const { return _active; }

    // A random height in `animalHeightRange`.
    float getAnimalHeight();

    // The area became active (called by the scene manager after its own switch handling).
    virtual void onAreaSwitch() {}
    virtual void onAreaDisable() {}
    virtual void onLateGameReset(bool fullreset);
    // The template key of the rest scene: `restSceneWater` when the run comes out of the
    // water into an area that has one, else `restScene`.
    virtual const std::string& getRestScene(bool isSwitchingArea) const;

    // The background reset of a deactivated area, after its delay.
    void WaitForResetBGsUpdate();
    void StopWaitForResetBGs(bool fullreset);
    void resetBGs();
    bool isWaitingForResetBGs() const { return _waitingForResetBGs; }

    // Raised after a deactivated area has reset its backgrounds.
    engine::Event<> onLateAreaDisable;

    eArea type = eArea::JUNGLE;
    float AreaBottom = -3.1f;  // world y of the area's floor
    float cameraOffset = 0.0f;
    float bananaBallYoffset = -3.37f;
    bool usesBananaBall = true;
    bool isPrimaryArea = true;
    MRId animal = MRId::NOT_ASSIGNED;
    int animalCategory = 10;
    float animalHeightRange[2] = {0.0f, 0.0f};
    int animalAppearDistance = 500;
    std::string restScene;
    std::string restSceneWater;
    int areaTerciaryLevel = 0;
    float resetBGsTimer = 0.0f;

  protected:
    void onDestroy() override;

  private:
    void markHintSeen(ProfileData key);

    bool _active = false;
    void subscribeResetWait();
    bool _waitingForResetBGs = false;
    engine::Subscription _waitToken;
    engine::Subscription _lateResetToken;
};

}  // namespace mr
