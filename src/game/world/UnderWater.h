#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/world/Area.h"

namespace mr::engine {
class SceneObject;
}

namespace mr {

class WaterCrocodile;

// The Underwater area: the ape swims here. Beside the settings of every area it keeps the
// count of streams entered in a row (it sizes the stream's banana trail), raises the
// turtle-end shock wave that clears the creatures on screen, releases the water crocodile
// once the visit is 200 m long and sends little fish through the background. It registers
// itself with its game, so the creatures and the ape reach it with game.find<UnderWater>().
//
// Scene fields beside the Area's: "crocodile", "crocodileSign" (object names),
// "electrocution", "pickingUpTurtle", "gorillaEnterWater" (sound names).
class UnderWater : public Area {
  public:
    static constexpr int CROCODILE_DISTANCE = 200;  // metres into a visit
    static constexpr float FISH_TIME_MIN = 0.5f;
    static constexpr std::size_t CROCODILE_SPARK_ROOM = 16;
    static constexpr float FISH_TIME_MAX = 1.7f;
    static constexpr float FISH_AHEAD = 0.2f;
    static constexpr float FISH_HEIGHT_MIN = 1.0f;
    static constexpr float FISH_HEIGHT_MAX = 5.0f;
    static constexpr float SIGN_AHEAD = 69.0f;  // where the ape's entry puts the sign

    explicit UnderWater(Game& game);
    ~UnderWater() override;

    void readFields(engine::FieldReader& fields);

    // Raised once when a turtle ride ends; every listener is dropped right after.
    engine::Event<> onTurtleEnd;
    // Streams entered in a row; a stream left untouched sets it back to 0.
    int streamCounter = 0;

    // A turtle ride ended: the shock wave.
    void endTurtle();
    // The water crocodile's warning sign, placed ahead of the ape when it enters the water.
    void setCrocodileSignPosition(engine::Vec2 pos);
    engine::Vec2 crocodileSignPosition() const { return _crocodileSignPosition; }

    void onAreaSwitch() override;
    void onAreaDisable() override;
    // Each playing frame of a visit: the crocodile's release, then the background fish.
    void updateUnderWater();
    void updateBackgroundFish(float dt);

    bool crocodileActive() const { return _crocodileActive; }
    float spawnFishTime() const { return _spawnFishTime; }
    int fishSpawned() const { return _fishSpawned; }

    std::string crocodileName;
    std::string crocodileSignName;
    std::string _electrocution;
    std::string _pickingUpTurtle;
    std::string _gorillaEnterWater;

  protected:
    void start() override;

  private:
    engine::Vec2 _crocodileSignPosition{-15.0f, 0.0f};
    engine::SceneObject* _crocodile = nullptr;
    WaterCrocodile* _crocodileComponent = nullptr;
    engine::SceneObject* _crocodileSign = nullptr;
    bool _crocodileActive = false;
    float _spawnFishTime = 0.0f;
    int _fishSpawned = 0;
    engine::Subscription _updateToken;
};

}  // namespace mr
