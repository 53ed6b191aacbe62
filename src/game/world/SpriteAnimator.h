#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/GameComponent.h"

namespace mr::engine {
class SpriteRenderer;
struct Sprite;
}  // namespace mr::engine

namespace mr {

// One frame-by-frame animation of a sprite sheet.
struct Animation {
    float fps = 60.0f;
    std::vector<const engine::Sprite*> frames;
};

// The game's own sprite-sheet player for world objects (crabs, blowfish, ropes ...). It
// advances on the run loop's animation event, so it stops while the game is paused and
// follows the smoothed time step; with `globalSync` it follows the run loop's shared
// animation clock instead, so every synced sprite shows the same frame.
class SpriteAnimator : public GameComponent {
  public:
    explicit SpriteAnimator(Game& game) : GameComponent(game) {}

    // Scene data: animations [{fps, frames: [sprite names]}], startWithAnimation,
    // loopStartAnimation, globalSync, spriteRenderer (name of a child holding the
    // renderer; the object's own by default). Empty on success, else what is wrong.
    std::string readJson(const nlohmann::json& data);

    void Play(int animId, bool loop = true, int startFrame = 0);
    void ForcePlay(int animId, bool loop = true, int startFrame = 0);
    void PlayFrame(int animId, int frame);
    void PlayFrameByPos(int animId, float animPos);
    bool IsPlaying(int animId) const;
    int GetFacing() const;
    void FlipTo(float dir);
    void FlipTo(engine::Vec3 position);

    // The per-frame step, run from GameLogic::onUpdateAnimations.
    void updateAnimation();

    engine::SpriteRenderer* spriteRenderer = nullptr;
    std::vector<Animation> animations;
    bool playing = false;
    const Animation* currentAnimation = nullptr;
    int currentAnimationId = -1;
    int currentFrame = 0;
    bool loop = false;
    int startWithAnimation = -1;
    bool loopStartAnimation = true;
    bool globalSync = false;
    float frameDelay = 0.0f;
    float frameTimer = 0.0f;
    const engine::Sprite* startFrameSprite = nullptr;

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void startAnimation(int animId, bool loop, int startFrame);
    bool checkId(int animId) const;
    void stepFrame();
    void showFrame();
    void subscribe();
    void resolveSprites();

    std::string _rendererName;
    std::vector<std::vector<std::string>> _frameNames;  // sprite names from the scene data
    bool _resolved = false;
    engine::Subscription _updateToken;
};

}  // namespace mr
