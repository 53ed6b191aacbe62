#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/Singleton.h"

namespace mr::engine {
class SceneObject;
}

namespace mr {

// The revive, once it has been paid for: an angel monkey comes down to the dead ape, a glow
// flashes on him, and then the run restarts without a full reset, so the distance, the
// bananas, every run statistic and the missions carry on. It starts on the run loop's
// onRebirth and advances on onUpdate with the custom time step, so it stalls while the
// game is paused.
//
// Scene fields: "reviveMonkey" (the figure that carries the angel), "angel" (the
// descending angel inside it), "glow" (the flash on the ape), "rebirthSound" and
// "rebirthGlow" (sound clips). Both figures get the shared "Action" trigger: their
// animators, and an AngelDescent among their objects, start on it.
class Rebirth : public Singleton<Rebirth> {
  public:
    static constexpr float WAIT_TIMER = 0.3f;
    static constexpr float OFFSET_DIFF = 2.2f;
    static constexpr float OFFSET_DIFF_WATER_REBIRTH = 3.0f;

    explicit Rebirth(Game& game) : Singleton<Rebirth>(game) {}

    void readFields(engine::FieldReader& fields);
    std::string reviveMonkeyName;
    std::string angelName;
    std::string glowName;
    std::string rebirthSound;
    std::string rebirthGlow;

    // What the sequence calls in other parts (the screen controller and the sound part),
    // connected by the composition root. Without a screen controller the run loop
    // restarts the run itself (restart(true, false)).
    struct Links {
        std::function<void(std::string_view clip)> playSound;
        std::function<void(bool play, bool fullreset)> restartGame;
        std::function<void(bool fullreset)> endRestartHud;

        template <typename Visitor>
        void visitLinks(Visitor&& visit) {
            visit("playSound", playSound);
            visit("restartGame", restartGame);
            visit("endRestartHud", endRestartHud);
        }
    } links;

    void startRebirth();
    void updateRebirth();
    void waitForGlow();

    // Whether a revive sequence is under way.
    bool isReviving() const { return _updateToken.active(); }
    bool isGlowing() const { return _glowing; }
    float charTopPos = 0.0f;
    float areaOffset() const { return _areaOffset; }
    float areaOffsetDiff() const { return _areaOffsetDiff; }
    engine::SceneObject* reviveMonkey() const { return _reviveMonkey; }
    engine::SceneObject* angel() const { return _angel; }
    engine::SceneObject* glow() const { return _glow; }

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    engine::SceneObject* findObject(const std::string& name) const;
    void fireAction(engine::SceneObject* object) const;
    void playSound(const std::string& clip) const;
    void stopUpdates();

    engine::SceneObject* _reviveMonkey = nullptr;
    engine::SceneObject* _angel = nullptr;
    engine::SceneObject* _glow = nullptr;
    float _areaOffset = 0.0f;
    float _areaOffsetDiff = OFFSET_DIFF;
    float _waitTimer = 0.0f;
    bool _glowing = false;

    engine::Subscription _rebirthToken;
    engine::Subscription _updateToken;
};

}  // namespace mr
