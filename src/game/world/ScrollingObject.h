#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/GameComponent.h"

namespace mr {

class ScrollingElement;

// One decoration layer of an area (clouds, mountains, ...): free-floating elements that
// appear every few screens and scroll at the layer's own factor.
//
// Scene fields: "scrollingObjs" (element templates by key), "initialSpawnRateByScreens" and
// "spawnRateByScreens" ([min, max] in view widths), "spawnPositionByScreens",
// "scrollingFactor", "copiesInPool", "ignoreInLQ", "onStart" and "onSpawn" (lists of the
// callbacks "cloudStart", "cloudSpawn", "mountainSpawn"). Elements' own y are heights in
// the layer's parent (put the area's height there).
class ScrollingObject : public GameComponent {
  public:
    enum class Callback { cloudStart, cloudSpawn, mountainSpawn };

    explicit ScrollingObject(Game& game) : GameComponent(game) {}

    std::string readJson(const nlohmann::json& data);

    void setActive(bool value);
    bool isActive() const { return _active; }
    void resetSO();
    void showStartObject();
    void updateSO();
    void spawnSObject(float x, float cameraLeftX);
    void onLateGameReset(bool fullreset);

    // The callbacks that onStart / onSpawn list.
    void cloudStart();
    void cloudSpawn();
    void mountainSpawn();

    std::vector<std::string> scrollingObjs;
    float initialSpawnRateByScreens[2] = {0.0f, 0.0f};
    float spawnRateByScreens[2] = {1.0f, 1.0f};
    float spawnPositionByScreens = 1.0f;
    float scrollingFactor = 0.0f;
    int copiesInPool = 1;
    // Layers left out when the high-quality setting is off.
    bool ignoreInLQ = false;
    std::vector<Callback> onStart;
    std::vector<Callback> onSpawn;
    float nextSpawnPos = 0.0f;
    engine::Vec3 _startingPos;
    std::vector<ScrollingElement*> activeSEs;
    std::vector<ScrollingElement*> inactiveSEs;
    bool _createInactiveObjects = true;
    float _activedCameraX = 0.0f;

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

    bool _active = false;

  private:
    void subscribe();
    void run(Callback callback);
    float viewWidth() const;

    engine::Subscription _lateToken;
    engine::Subscription _resetToken;
};

}  // namespace mr
