#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/Singleton.h"
#include "game/core/eArea.h"

namespace mr::engine {
class Renderable;
class SceneObject;
}  // namespace mr::engine

namespace mr {

class Area;
class MainCharacter;
class MoveBananaBall;

// The rolling mass of bananas that chases the ape from behind. It keeps pace just off the
// left edge of the screen, closes in whenever the ape runs slower than it wants to, and
// catches him when it reaches his feet: the closer the higher he stands. A power dash
// inside its danger zone escapes it. It moves only on the run loop's playing frames.
//
// Scene field "particles": names of the effect objects it switches with its visibility
// (without high quality only the first). Its balls (MoveBananaBall) and renderers are found
// among its children; its height comes from the active area's `bananaBallYoffset`.
class BananaWave : public Singleton<BananaWave> {
  public:
    static constexpr float INIT_CAMERA_DISTANCE = 8.0f;
    static constexpr float BANANABALL_ONSCREEN_ACCELERATION = 2.88f;
    static constexpr float BANANABALL_OFFSCREEN_ACCELERATION = 28.8f;
    // Far behind the screen the wave races to catch up.
    static constexpr float BANANABALL_FAR_OFFSCREEN_ACCELERATION = 504.0f;
    static constexpr float FAR_CAMERA_DISTANCE = 12.4f;
    static constexpr float DANGER_ZONE_MARGIN = 0.4f;
    static constexpr float SWITCH_AREA_WAIT = 1.0f;
    // The moving sound fades out over the last 4 units before the screen.
    static constexpr float SOUND_FULL_DISTANCE = 4.0f;
    static constexpr float SOUND_FADE_PER_UNIT = 0.25f;

    explicit BananaWave(Game& game);

    void readFields(engine::FieldReader& fields);
    std::vector<std::string> particleNames;

    // Run-loop handlers.
    void onGameStart();
    void resetWave(bool fullreset);
    void waveUpdate();
    void onSwitchArea(eArea area);

    // Chasing on (balls rolling, effects and the moving sound on) / off.
    void startWave();
    void stopWave();

    void showWave(bool value);
    void switchWaveArea();
    void updateVelocity(float dt);
    void checkPlayerCollision();
    bool isOnScreen() const { return _showing; }

    // The ape's temporary slowdown holds the wave at his speed; the tutorial's burst
    // doubles it.
    void temporalVelocityReduction(float time) { _velocityReductionTimer = time; }
    void temporalVelocityAcceleration(float time) { _velocityAccelerationTimer = time; }
    void setTutorial(bool val) { _onTutorial = val; }

    // Queries.
    bool isChasing() const { return _chasingMode; }
    bool areaHaveWave() const { return _areaHaveWave; }
    bool inDangerZone() const { return _inBananaDangerZone; }
    engine::Vec2 position() const { return _position; }
    void setPosition(engine::Vec2 p) { _position = p; }
    float desiredVelocity() const { return _desiredVelocity; }
    float switchAreaTimer() const { return _switchAreaTimer; }
    float velocityReductionTimer() const { return _velocityReductionTimer; }
    float velocityAccelerationTimer() const { return _velocityAccelerationTimer; }
    float deathOffset(int level) const { return _deathOffset[static_cast<std::size_t>(level)]; }
    // The moving sound: whether it plays and its volume (0..1).
    bool movingSoundOn() const { return _movingSoundOn; }
    float movingSoundVolume() const { return _movingSoundVolume; }
    const std::vector<MoveBananaBall*>& balls() const { return _balls; }

    // The sound part hooks the wave's moving loop here: switched on / off on every change,
    // and its volume (0..1) on every on-screen frame.
    std::function<void(bool play)> toggleMovingSound;
    std::function<void(float volume)> setMovingSoundVolume;
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("toggleMovingSound", toggleMovingSound);
        visit("setMovingSoundVolume", setMovingSoundVolume);
    }

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void collectChildren(engine::SceneObject& object);
    void switchEffects(bool on);
    void placeWave();
    void setMovingSound(bool on);
    void setVolume(float volume);
    float cameraCenterX() const;
    const Area* activeArea() const;

    std::vector<engine::SceneObject*> _particles;
    std::vector<MoveBananaBall*> _balls;
    std::vector<engine::Renderable*> _sprites;
    MainCharacter* _mainCharacter = nullptr;

    bool _chasingMode = false;
    bool _areaHaveWave = true;
    bool _showing = true;
    engine::Vec2 _position;
    float _desiredVelocity = 0.0f;
    float _currentYPosition = -3.37f;
    float _switchAreaTimer = 0.0f;
    bool _onTutorial = false;
    float _velocityReductionTimer = 0.0f;
    float _velocityAccelerationTimer = 0.0f;
    std::array<float, 4> _deathOffset{1.0f, 0.8f, 0.4f, 0.2f};
    bool _inBananaDangerZone = false;
    bool _movingSoundOn = false;
    float _movingSoundVolume = 0.0f;

    engine::Subscription _gameStartToken;
    engine::Subscription _lateResetToken;
    engine::Subscription _gameUpdateToken;
    engine::Subscription _switchAreaToken;
};

}  // namespace mr
