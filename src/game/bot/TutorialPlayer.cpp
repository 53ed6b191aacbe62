#include "game/bot/TutorialPlayer.h"

#include <limits>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/Tutorial.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"

namespace mr {

TutorialPlayer::TutorialPlayer(Game& game, engine::GestureSynth& gestures)
    : _game(game), _gestures(gestures) {}

void TutorialPlayer::tap() {
    _gestures.press();
    _gestures.release();
    ++_taps;
}

// Lifts the finger if it is down; true while it still was (this frame is spent on it).
bool TutorialPlayer::release() {
    if (!_fingerDown) {
        return false;
    }
    _gestures.release();
    _fingerDown = false;
    return true;
}

bool TutorialPlayer::step(const MainCharacter& ape) {
    if (!_tutorial) {
        _tutorial = _game.find<Tutorial>();
    }
    const MoveController* mc = ape.moveController();
    if (!_tutorial || !mc || !_tutorial->isRunning()) {
        return release();
    }
    ++_timer;
    using T = Tutorial;
    if (_tutorial->hintShown(T::HintJump1)) {
        jumpLesson(ape);
    } else if (_tutorial->hintShown(T::HintJump2)) {
        stepUpLesson(ape);
    } else if (_tutorial->hintShown(T::HintSwipeDown)) {
        swipeDownLesson(ape);
    } else if (_tutorial->hintShown(T::HintHold)) {
        holdLesson(ape);
    } else if (_tutorial->hintShown(T::HintSwipeRight)) {
        dashLesson(ape, false);
    } else if (_tutorial->hintShown(T::HintPowerDash)) {
        dashLesson(ape, true);
    } else {
        // Running between hints, collecting bananas: the planner plays.
        return release();
    }
    return true;
}

void TutorialPlayer::jumpLesson(const MainCharacter& ape) {
    if (release()) {
        return;
    }
    if (_timer >= TAP_EVERY && ape.moveController()->isOnGround() && _gestures.idle()) {
        _timer = 0;
        tap();
    }
}

float TutorialPlayer::nextStepUp(const MainCharacter& ape) const {
    const auto* scenes = _game.find<SceneManager>();
    const engine::Vec2 feet = ape.getPosition();
    float best = std::numeric_limits<float>::max();
    if (!scenes) {
        return best;
    }
    for (const MRScene* s : scenes->activeSceneList()) {
        const engine::Vec3 at = s->gameObject().position();
        for (const MRPlatforms& g : s->platformGroups) {
            const float left = at.x + g.posx;
            const float rise = at.y + g.posy - feet.y;
            if (!g.isGround() && rise > 0.6f && rise < 1.6f && left > feet.x && left < best) {
                best = left;
            }
        }
    }
    return best;
}

void TutorialPlayer::stepUpLesson(const MainCharacter& ape) {
    if (release()) {
        return;
    }
    const MoveController* mc = ape.moveController();
    if (!mc->isOnGround() || !_gestures.idle()) {
        return;
    }
    // On a platform already: one more jump up is high enough. On the ground: the jump
    // that lands on the first step.
    const float ahead = nextStepUp(ape) - ape.getPosition().x;
    const bool onPlatform = mc->currentPlatformHeight() > 0;
    if ((onPlatform && _timer >= TAP_EVERY) || (ahead >= STEP_UP_MIN && ahead <= STEP_UP_MAX)) {
        _timer = 0;
        tap();
    }
}

void TutorialPlayer::swipeDownLesson(const MainCharacter& ape) {
    if (release() || !_gestures.idle()) {
        return;
    }
    // Jump, and swipe down on the way up; again until the hint goes.
    if (_phase == 0 && ape.moveController()->isOnGround() && _timer >= TAP_EVERY) {
        tap();
        _timer = 0;
        _phase = 1;
    } else if (_phase == 1 && _timer >= SWIPE_AFTER_JUMP) {
        _gestures.swipe(engine::GestureSynth::Swipe::Down, 300.0f);
        ++_swipes;
        _phase = 0;
        _timer = 0;
    }
}

void TutorialPlayer::holdLesson(const MainCharacter& ape) {
    // Press (a jump) and keep the finger down through the glide; lift it on landing.
    if (!_fingerDown) {
        if (ape.moveController()->isOnGround() && _timer >= TAP_EVERY && _gestures.idle()) {
            _gestures.press();
            _fingerDown = true;
            ++_taps;
            _timer = 0;
        }
        return;
    }
    if (_timer >= HOLD_FRAMES || (_timer > 10 && ape.moveController()->isOnGround())) {
        release();
        _timer = 0;
    }
}

void TutorialPlayer::dashLesson(const MainCharacter& ape, bool standing) {
    if (release() || !_gestures.idle()) {
        return;
    }
    const auto* gui = _game.find<GuiController>();
    const bool full = gui && gui->GetTackleProgressForTutorial() >= 1.0f;
    const MoveController* mc = ape.moveController();
    // A player swipes when the bar shows full, once, and waits for the dash to end.
    if (full && !mc->isOnTackle() && _timer >= (standing ? 20 : TAP_EVERY)) {
        _gestures.keySwipe(engine::GestureSynth::Swipe::Right);
        ++_swipes;
        _timer = 0;
    }
}

}  // namespace mr
