#pragma once

#include <string>

#include "engine/core/Event.h"
#include "game/world/Area.h"

namespace mr {

class CanopyManager;
class MRScene;
class PalmForest;

// The Beach, the second area runs take place in: while the run is here its palm forest
// backdrop shows, the canopy of the snake ride is updated every playing frame and reset on
// every game reset, and the snake's scenes at difficulty 2 and 3 bring a balloon.
//
// Scene fields beside the Area's: "palmForest" (the object holding the PalmForest).
class Beach : public Area {
  public:
    static constexpr float BALLOON_SPEED_FACTOR = 0.7f;

    explicit Beach(Game& game) : Area(game) {}

    void readFields(engine::FieldReader& fields);

    void onAreaSwitch() override;
    void onAreaDisable() override;
    void onLateGameReset(bool fullreset) override;

    // A scene was laid out: a snake scene at difficulty 2 (small) or 3 (big) brings a
    // balloon drifting right at 0.7 x the ape's desired speed.
    void newBeachScene(MRScene& scene);

    std::string palmForestName;
    PalmForest* palmForest() const { return _palmForest; }

  protected:
    void start() override;

  private:
    CanopyManager* canopy() const;

    PalmForest* _palmForest = nullptr;
    engine::Subscription _canopyUpdateToken;
    engine::Subscription _canopyResetToken;
    engine::Subscription _newSceneToken;
};

}  // namespace mr
