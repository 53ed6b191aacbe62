#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/Singleton.h"
#include "game/core/eArea.h"
#include "game/objects/MRId.h"

namespace mr::engine {
class SceneObject;
}

namespace mr {

class Balloon;
class MRObject;

// World services that belong to no single object: banana pick-up bookkeeping, the banana
// trail creator, the rocket landing sequence, the best-distance sign and the frog counter.
class ObjectManager : public Singleton<ObjectManager> {
  public:
    static constexpr float GLOW_WAIT_TIMER = 0.4f;
    static constexpr float GLOW_WAIT_TIMER_END = 0.15f;
    static constexpr float ROCKET_FALL_TIMER = 0.75f;
    // The banana trail runs this many sub-steps of the frame time per frame.
    static constexpr int BANANA_CREATOR_SUBSTEPS = 5;

    explicit ObjectManager(Game& game);

    void readFields(engine::FieldReader& fields);

    void onPickBanana(engine::Vec3 pos, int ammount, bool shouldCount);
    void setBananaCreator(int numberOfBananas, float interval, float x, float y, float velX,
                          float velY, float accX, float accY);
    void updateBananaCreator(float dt);
    void setGlow(engine::Vec3 pos);
    void ShowBestDistanceSign();
    void jumpOnFrogBananas(float impulse);
    void onSwitchArea(eArea area);
    void resetObjects(bool fullreset);
    void UpdateOM();

    int bananaCreatorRemaining() const { return _bananaCreatorNumberOfBananas; }
    int consecutiveFrogs() const { return _consecutiveFrogs; }
    // 0 when no landing sequence runs, else the step it waits in (2 to 5).
    int rocketStep() const { return _rocketStep; }
    engine::SceneObject* bestDistanceSign() const { return _bestDistanceSign; }

    // Links to the parts that own these values, connected by the composition root.
    struct Links {
        std::function<int()> bananaMultiplier;         // the ape's ride multiplier
        std::function<int()> powerUpBananaMultiplier;  // the run's power-ups
        std::function<float()> magnetTime;             // seconds of magnet left
        std::function<bool()> usedRevive;              // the ape was revived this run
        std::function<MRId()> lastHitId;               // the ape's last obstacle
        std::function<void(MRObject& scoreBanana, int value)> setScoreBananaValue;
        std::function<void()> startRocketFall;
        std::function<void(eArea)> selectRocket;
        std::function<void()> showNormalGorilla;
        std::function<void(float, float)> jumpToSafety;
        // The beach's rope line: a snake placed (its start canopy) or gone unridden, and
        // the balloons in the world.
        std::function<void(engine::Vec3 snakePos)> showStartCanopy;
        std::function<void()> endStartCanopy;
        std::function<void(Balloon&)> addActiveBalloon;
        std::function<void(Balloon&)> removeActiveBalloon;

        template <typename Visitor>
        void visitLinks(Visitor&& visit) {
            visit("bananaMultiplier", bananaMultiplier);
            visit("powerUpBananaMultiplier", powerUpBananaMultiplier);
            visit("magnetTime", magnetTime);
            visit("usedRevive", usedRevive);
            visit("lastHitId", lastHitId);
            visit("setScoreBananaValue", setScoreBananaValue);
            visit("startRocketFall", startRocketFall);
            visit("selectRocket", selectRocket);
            visit("showNormalGorilla", showNormalGorilla);
            visit("jumpToSafety", jumpToSafety);
            visit("showStartCanopy", showStartCanopy);
            visit("endStartCanopy", endStartCanopy);
            visit("addActiveBalloon", addActiveBalloon);
            visit("removeActiveBalloon", removeActiveBalloon);
        }
    } links;

    std::string bestDistanceSignName;
    std::string glowName;
    std::string rocketFallName;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void updateRocket(float dt);

    engine::SceneObject* _bestDistanceSign = nullptr;
    engine::SceneObject* glow = nullptr;
    engine::SceneObject* rocketFall = nullptr;

    float _bananaCreatorInterval = 0.0f;
    float _bananaCreatorRemainingTime = 0.0f;
    int _bananaCreatorNumberOfBananas = 0;
    engine::Vec2 _bananaCreatorPosition;
    engine::Vec2 _bananaCreatorVelocity;
    engine::Vec2 _bananaCreatorAcceleration;

    float _waitTimer = GLOW_WAIT_TIMER;
    int _consecutiveFrogs = 0;
    int _rocketStep = 0;

    engine::Subscription _resetToken;
    engine::Subscription _updateToken;
    engine::Subscription _switchToken;
    engine::Subscription _playToken;
};

}  // namespace mr
