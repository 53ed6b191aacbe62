/*
 * Swaps the sprite of a renderer over time, using frame lists read from scene data. readJson only
 * stores rates and sprite names; resolveSprites turns the names into atlas sprites once the object
 * wakes and a renderer is found, so the data must be read before that. The play calls then choose
 * an animation and its frame, and the subscribed updateAnimation moves on through stepFrame and
 * showFrame. They share currentAnimation, currentFrame and playing, while frameTimer holds either
 * collected time or, for synced sprites, a reading of the shared clock.
 */
#include "game/world/SpriteAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"

namespace mr {

// Stops at the first problem and returns its text; animations read before it stay in the lists. A
// missing "animations" entry is valid and adds none.
std::string SpriteAnimator::readJson(const nlohmann::json& data) {
    engine::FieldReader fields(data);
    fields.optional("startWithAnimation", startWithAnimation)
        .optional("loopStartAnimation", loopStartAnimation)
        .optional("globalSync", globalSync)
        .optional("spriteRenderer", _rendererName);
    if (!fields.ok()) {
        return fields.error();
    }
    auto list = data.find("animations");
    if (list == data.end()) {
        return {};
    }
    if (!list->is_array()) {
        return "animations: must be an array";
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = "animations[" + std::to_string(i) + "]";
        const nlohmann::json& a = (*list)[i];
        if (!a.is_object()) {
            return where + ": must be an object";
        }
        Animation animation;
        engine::FieldReader af(a);
        af.optional("fps", animation.fps);
        if (!af.ok()) {
            return where + "." + af.error();
        }
        // Written as a negated comparison so that NaN is refused too. startAnimation divides by
        // this value.
        if (!(animation.fps > 0.0f)) {
            return where + ".fps: must be above 0";
        }
        std::vector<std::string> names;
        auto frames = a.find("frames");
        if (frames != a.end()) {
            if (!frames->is_array()) {
                return where + ".frames: must be an array of sprite names";
            }
            for (const auto& f : *frames) {
                if (!f.is_string()) {
                    return where + ".frames: must be an array of sprite names";
                }
                names.push_back(f.get<std::string>());
            }
        }
        // Room for the frames now: they are looked up when the object first wakes, which for
        // a pooled creature's second look is in the middle of a run.
        animation.frames.reserve(names.size());
        // Both lists grow together, because resolveSprites pairs names with animations by index.
        animations.push_back(std::move(animation));
        _frameNames.push_back(std::move(names));
    }
    return {};
}

// Does its work once. Without a renderer _resolved stays false and the names are kept, so the next
// onEnable can try again.
void SpriteAnimator::resolveSprites() {
    if (_resolved) {
        return;
    }
    if (spriteRenderer == nullptr) {
        engine::SceneObject* holder = &gameObject();
        if (!_rendererName.empty()) {
            holder = gameObject().findChild(_rendererName);
        }
        spriteRenderer = holder ? holder->getComponent<engine::SpriteRenderer>() : nullptr;
    }
    if (spriteRenderer == nullptr) {
        return;
    }
    _resolved = true;
    const engine::Atlas* atlas = spriteRenderer->system().atlas();
    for (std::size_t i = 0; i < _frameNames.size() && i < animations.size(); ++i) {
        for (const std::string& name : _frameNames[i]) {
            const engine::Sprite* sprite = atlas ? atlas->find(name) : nullptr;
            if (sprite == nullptr) {
                game().log().line("SpriteAnimator " + gameObject().name() + ": no sprite \"" +
                                  name + "\"");
            }
            // A name that was not found still takes its place as a null entry, so later frame
            // numbers keep matching the scene data.
            animations[i].frames.push_back(sprite);
        }
    }
    _frameNames.clear();
}

// Called on awake and on each enable; the token check keeps the handler from being added twice,
// and the repeat covers a GameLogic that was not there earlier.
void SpriteAnimator::subscribe() {
    if (_updateToken.active()) {
        return;
    }
    if (GameLogic* logic = game().find<GameLogic>()) {
        _updateToken = logic->onUpdateAnimations.subscribe([this] { updateAnimation(); });
    }
}

void SpriteAnimator::awake() {
    resolveSprites();
    subscribe();
    if (spriteRenderer != nullptr) {
        startFrameSprite = spriteRenderer->sprite;
    }
}

void SpriteAnimator::onEnable() {
    if (!_resolved) {
        resolveSprites();
        if (spriteRenderer != nullptr && startFrameSprite == nullptr) {
            startFrameSprite = spriteRenderer->sprite;
        }
    }
    subscribe();
    // A pooled object starts over here on each enable: with its start animation from frame 0, or
    // with the sprite remembered before anything played.
    if (startWithAnimation >= 0) {
        Play(startWithAnimation, loopStartAnimation, 0);
    } else if (spriteRenderer != nullptr) {
        spriteRenderer->sprite = startFrameSprite;
    }
}

// The subscription stays, but updateAnimation returns early while playing is false. Clearing the
// animation also lets the next Play of the same id start afresh.
void SpriteAnimator::onDisable() {
    playing = false;
    currentAnimation = nullptr;
    currentAnimationId = -1;
}

// The handler captures this object, so it must not outlive it.
void SpriteAnimator::onDestroy() {
    _updateToken.reset();
}

bool SpriteAnimator::checkId(int animId) const {
    if (animId >= 0 && static_cast<std::size_t>(animId) < animations.size()) {
        return true;
    }
    // An id past the list would index out of it; the call is reported and dropped.
    game().log().line("Trying to play a unexisting animation, number " + std::to_string(animId) +
                      ", name " + gameObject().name());
    return false;
}

// Asking for the animation that is already running changes nothing, not even its loop flag or
// frame, so callers may repeat the request every frame. ForcePlay restarts it instead.
void SpriteAnimator::Play(int animId, bool loopAnim, int startFrame) {
    if (!checkId(animId)) {
        return;
    }
    if (playing && currentAnimation != nullptr && currentAnimationId == animId) {
        return;
    }
    startAnimation(animId, loopAnim, startFrame);
}

void SpriteAnimator::ForcePlay(int animId, bool loopAnim, int startFrame) {
    if (!checkId(animId)) {
        return;
    }
    startAnimation(animId, loopAnim, startFrame);
}

void SpriteAnimator::startAnimation(int animId, bool loopAnim, int startFrame) {
    loop = loopAnim;
    currentAnimationId = animId;
    // Points into the animations vector, so adding animations while one is current could leave
    // this dangling.
    currentAnimation = &animations[static_cast<std::size_t>(animId)];
    playing = true;
    const GameLogic* logic = game().find<GameLogic>();
    const int count = static_cast<int>(currentAnimation->frames.size());
    if (globalSync) {
        const int global = logic ? logic->globalFrame : 0;
        // The second modulo keeps a negative frame in range: with 4 frames, 10 gives 2 and -1
        // gives 3. An empty animation must not reach the division.
        currentFrame = count == 0 ? 0 : ((global % count) + count) % count;
    } else {
        currentFrame = startFrame;
    }
    showFrame();
    frameDelay = 1.0f / currentAnimation->fps;
    frameTimer = globalSync && logic ? logic->globalTimer : 0.0f;
}

// Holds one still frame: playing is off, so the update leaves it alone, yet IsPlaying reports this
// id.
void SpriteAnimator::PlayFrame(int animId, int frame) {
    if (!checkId(animId)) {
        return;
    }
    playing = false;
    currentAnimationId = animId;
    currentFrame = frame;
    currentAnimation = &animations[static_cast<std::size_t>(animId)];
    showFrame();
}

void SpriteAnimator::PlayFrameByPos(int animId, float animPos) {
    if (!checkId(animId)) {
        return;
    }
    const int count = static_cast<int>(animations[static_cast<std::size_t>(animId)].frames.size());
    // With 8 frames, 0.5 gives frame 4, while 1.0 gives 8 and is clamped to 7 below.
    const int frame = static_cast<int>(static_cast<float>(count) * animPos);
    PlayFrame(animId, std::clamp(frame, 0, std::max(0, count - 1)));
}

// Tells which animation is selected, not whether it moves; a finished one-shot still counts.
bool SpriteAnimator::IsPlaying(int animId) const {
    return currentAnimation != nullptr && currentAnimationId == animId;
}

int SpriteAnimator::GetFacing() const {
    const engine::SceneObject& holder =
        spriteRenderer ? spriteRenderer->gameObject() : gameObject();
    return holder.transform().localScale.x >= 0.0f ? 1 : -1;
}

// Replaces the holder's whole scale, not just its sign. A direction of 0 faces right.
void SpriteAnimator::FlipTo(float dir) {
    engine::SceneObject& holder = spriteRenderer ? spriteRenderer->gameObject() : gameObject();
    holder.transform().localScale =
        dir < 0.0f ? engine::Vec2{-1.0f, 1.0f} : engine::Vec2{1.0f, 1.0f};
}

void SpriteAnimator::FlipTo(engine::Vec3 position) {
    FlipTo(position.x - gameObject().position().x);
}

void SpriteAnimator::updateAnimation() {
    if (!playing || currentAnimation == nullptr) {
        return;
    }
    if (globalSync) {
        GameLogic* logic = game().find<GameLogic>();
        if (logic == nullptr) {
            return;
        }
        // Takes at most one step per call and restarts from the clock's reading, so time beyond
        // the delay is not carried over. The frame is published for synced sprites that start
        // later.
        if (logic->globalTimer > frameTimer + frameDelay) {
            frameTimer = logic->globalTimer;
            stepFrame();
            showFrame();
            logic->globalFrame = currentFrame;
        }
        return;
    }
    // A zero delay would never use up the timer, and a looping animation would keep the loop below
    // running forever.
    if (!(frameDelay > 0.0f) || !std::isfinite(frameDelay)) {
        return;
    }
    frameTimer += game().globals().customDt;
    // Catches up after a long step: a delay of 0.04 and a timer of 0.1 show two frames and leave
    // 0.02. A one-shot reaching its end clears playing, which ends the loop.
    while (playing && frameDelay <= frameTimer) {
        frameTimer -= frameDelay;
        stepFrame();
        showFrame();
    }
}

// After frame 3 of 4, a loop returns to 0, while a one-shot stays on 3 and stops.
void SpriteAnimator::stepFrame() {
    const int count = static_cast<int>(currentAnimation->frames.size());
    ++currentFrame;
    if (currentFrame >= count) {
        if (loop) {
            currentFrame = 0;
        } else {
            currentFrame = std::max(0, count - 1);
            playing = false;
        }
    }
}

void SpriteAnimator::showFrame() {
    if (spriteRenderer == nullptr || currentAnimation == nullptr) {
        return;
    }
    const auto& frames = currentAnimation->frames;
    // A frame outside the list, or an empty animation, leaves the previous sprite in place.
    if (currentFrame >= 0 && static_cast<std::size_t>(currentFrame) < frames.size()) {
        spriteRenderer->sprite = frames[static_cast<std::size_t>(currentFrame)];
    }
}

}  // namespace mr
