/*
 * Turns contacts of the player's box into landings, deaths, spent lives and broken obstacles.
 * MainCharacterTrigger forwards enter and stay events to the character;
 * ContactDispatch::hitSomething() reads both rectangles, maps the collider's tag to a role and
 * picks the handler for it. Stay events count as well, so one contact can come through on many
 * frames and the handlers must bear repetition. The handlers share the character's lastHitId:
 * obstacles write their id to it, and an accepted landing on a platform or the ground clears it.
 */
#include "game/player/ContactDispatch.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/Obstacle.h"
#include "game/player/MainCharacter.h"
#include "game/progression/ProfileManager.h"
#include "game/world/MRScene.h"

namespace mr {

// The match is exact and case-sensitive. An unknown tag gives None, which hitSomething() ignores.
ColliderRole colliderRole(std::string_view tag) {
    if (tag == "Platform") {
        return ColliderRole::Platform;
    }
    if (tag == "BreakablePlatform") {
        return ColliderRole::BreakablePlatform;
    }
    if (tag == "GroundPlatform") {
        return ColliderRole::GroundPlatform;
    }
    if (tag == "BreakableGroundPlatform") {
        return ColliderRole::BreakableGroundPlatform;
    }
    if (tag == "PlatformObstacle") {
        return ColliderRole::PlatformObstacle;
    }
    if (tag == "Obstacle") {
        return ColliderRole::Obstacle;
    }
    return ColliderRole::None;
}

// Finds the side by comparing gaps between opposite edges. Take a player spanning x 0 to 1 and y 1
// to 3 against an obstacle spanning x 0.7 to 2.7 and y 0 to 1.2: the feet gap is 0.2, the head gap
// 3, the left gap 0.3 and the right gap 2.7, so it is Top. Were the feet gap larger than 0.3 plus
// the margin, but still below the head gap, it would be Left.
ObstacleContact platformObstacleContact(const engine::Rect& p, const engine::Rect& c) {
    const float feetToTop = std::fabs(c.top() - p.bottom());
    const float headToBottom = std::fabs(p.top() - c.bottom());
    const float intoLeft = std::fabs(p.right() - c.left());
    const float intoRight = std::fabs(c.right() - p.left());
    // Once the left gap is no smaller than the right one, feet nearer than the head are enough for
    // Top. Right therefore comes out only when the head is at least as close to the obstacle's
    // bottom as the feet are to its top.
    if (feetToTop < headToBottom &&
        (feetToTop <= std::min(intoLeft, intoRight) + ContactDispatch::TOP_CONTACT_MARGIN ||
         intoLeft >= intoRight)) {
        return ObstacleContact::Top;
    }
    return intoLeft < intoRight ? ObstacleContact::Left : ObstacleContact::Right;
}

bool ContactDispatch::isSurface(ColliderRole role) {
    return role == ColliderRole::Platform || role == ColliderRole::BreakablePlatform ||
           role == ColliderRole::GroundPlatform || role == ColliderRole::BreakableGroundPlatform;
}

bool ContactDispatch::ofCurrentArea(const engine::BoxTrigger& collider, eArea current) {
    const MRScene* scene = collider.gameObject().getComponentInParent<MRScene>();
    // A collider under no MRScene belongs to no area and is accepted in all of them.
    return !scene || scene->area == current;
}

bool ContactDispatch::riding() const {
    const PlayerState s = _character->getPlayerState();
    return s == PlayerState::Toucan || s == PlayerState::Hog || s == PlayerState::Turtle ||
           s == PlayerState::Snake;
}

void ContactDispatch::hitSomething(engine::BoxTrigger& collider) {
    const auto* logic = _character->game().find<GameLogic>();
    if (!logic || !logic->isGameRunning() || !_character->playerCollider()) {
        return;
    }
    const engine::Rect p = _character->playerCollider()->worldRect();
    const engine::Rect c = collider.worldRect();
    const ColliderRole role = colliderRole(collider.gameObject().tag());
    // Only surfaces are filtered by area; obstacles react whichever area they belong to.
    if (isSurface(role) && !ofCurrentArea(collider, logic->currentAreaType)) {
        return;
    }
    switch (role) {
        case ColliderRole::Platform:
        case ColliderRole::BreakablePlatform: {
            // The toucan ignores platforms but still reaches the ground cases below.
            if (_character->getPlayerState() == PlayerState::Toucan) {
                return;
            }
            // Feet above the top give a negative difference and pass. Feet below it pass only
            // while the gap is under the threshold, so a jump from underneath does not catch on
            // the platform.
            if (c.top() - p.bottom() >= PLATFORM_COLLISION_THRESHOLD) {
                return;  // coming from below
            }
            hitPlatform(c, true, collider.gameObject().tag() == "BreakablePlatform");
            return;
        }
        case ColliderRole::GroundPlatform:
        case ColliderRole::BreakableGroundPlatform:
            // The snake does not land on the ground; it is sent back to its rope.
            if (_character->getPlayerState() == PlayerState::Snake) {
                if (MoveController* mc = _character->moveController()) {
                    mc->forceMoveToCanopyRope();
                }
                return;
            }
            hitPlatform(c, false, collider.gameObject().tag() == "BreakableGroundPlatform");
            return;
        case ColliderRole::PlatformObstacle:
            hitPlatformObstacle(collider, p, c);
            return;
        case ColliderRole::Obstacle:
            hitObstacle(collider);
            return;
        case ColliderRole::None:
            return;
    }
}

void ContactDispatch::hitPlatform(const engine::Rect& c, bool canIgnore, bool breakable) {
    MoveController* mc = _character->moveController();
    // When the controller turns the contact down, the particles and lastHitId stay as they were.
    if (!mc || !mc->hitPlatform(c.top(), canIgnore, breakable)) {
        return;
    }
    _character->ToggleFootParticle(!breakable);
    _character->lastHitId = MRId::NOT_ASSIGNED;
}

void ContactDispatch::hitPlatformObstacle(engine::BoxTrigger& collider, const engine::Rect& p,
                                          const engine::Rect& c) {
    Obstacle* obstacle = collider.gameObject().getComponentInParent<Obstacle>();
    if (_character->isInvulnerable() || !obstacle) {
        return;
    }
    // Stored before the side is known, so a landing on top and an ignored contact from the right
    // set it too.
    _character->lastHitId = obstacle->mrId;
    MoveController* mc = _character->moveController();
    const ObstacleContact contact = platformObstacleContact(p, c);
    if (contact == ObstacleContact::Top) {
        if (mc) {
            // The top acts as a solid surface: canIgnore is false, so a fast fall cannot pass
            // through it, and it is not reported as breakable.
            mc->hitPlatform(c.top(), false, false);
        }
        const auto* logic = _character->game().find<GameLogic>();
        if (logic &&
            (logic->currentAreaType == eArea::JUNGLE || logic->currentAreaType == eArea::BEACH)) {
            _character->ToggleFootParticle(false);
        }
        return;
    }
    // Such a contact neither harms the ape nor reaches the statistic at the end.
    if (contact == ObstacleContact::Right && !obstacle->hitFromAllDirections) {
        return;
    }
    using Reaction = Obstacle::ReactionTypes;
    const Reaction reaction = obstacle->_hitReactionType;
    const PlayerState state = _character->getPlayerState();
    bool destroyed = false;
    // The order of these branches is the rule: an obstacle without a reaction or an invincible ape
    // comes first and costs nothing, then a ride takes the hit, then an extra life is spent, and
    // only after that can the ape die.
    if (reaction == Reaction::None || (mc && mc->isInvincible())) {
        obstacle->onPlayerHit(false);
        destroyed = true;
    } else if (riding()) {
        bool ended = false;
        if (obstacle->killonHit) {
            // The result says whether the hit ended the ride; it stays false for an obstacle that
            // does not kill.
            ended = _character->onHitAnimal(false);
        } else if (state == PlayerState::Hog && _character->boarSoundTimer() <= 0.0f) {
            if (_character->links.playFastSound) {
                _character->links.playFastSound("PigHit2");
            }
            _character->setBoarSoundTimer(MainCharacter::BOAR_GOOD_HIT_DELAY);
        }
        // An unbreakable obstacle is not told of the hit and counts as not destroyed, even when
        // the ride ended on it.
        if (reaction != Reaction::Unbreakable) {
            obstacle->onPlayerHit(ended);
        }
        destroyed = reaction != Reaction::Unbreakable;
    } else if (state == PlayerState::Normal && _character->extraLives() > 0) {
        if (_character->links.playFastSound) {
            _character->links.playFastSound("LuckyCharmHit");
        }
        obstacle->onPlayerHit(true);
        _character->spendExtraLife();
        destroyed = true;
    } else if (reaction == Reaction::AlwaisBreak) {
        obstacle->onPlayerHit(false);
        _character->deathByTrip(false, false);
        // The box reaches past the obstacle's bottom or top by more than CLIP_MARGIN, so the ape
        // trips. A player spanning y 0.5 to 3 against an obstacle spanning 0 to 4 reaches past
        // neither and dies by the full hit below.
        destroyed = true;
    } else if (p.bottom() < c.bottom() - CLIP_MARGIN || p.top() > c.top() + CLIP_MARGIN) {
        if (reaction != Reaction::Unbreakable) {
            obstacle->onPlayerHit(false);
        }
        _character->deathByTrip(false, false);
        destroyed = true;
    } else {
        _character->deathByHit(c.left(), obstacle->destructionSoundId);
        auto* logic = _character->game().find<GameLogic>();
        const auto* profile = _character->game().find<ProfileManager>();
        // A death on a pipe or cave asks for the tutorial while its profile value is still 0; the
        // value is only read here.
        if (logic && profile &&
            ((obstacle->mrId == MRId::PIPE && profile->getData(ProfileData::pipeShowMsg) == 0) ||
             (obstacle->mrId == MRId::CAVE && profile->getData(ProfileData::caveShowMsg) == 0))) {
            logic->needsToShowTutorial();
        }
        destroyed = false;
    }
    obstacle->countObstacleStat(destroyed);
}

void ContactDispatch::hitObstacle(engine::BoxTrigger& collider) {
    Obstacle* obstacle = collider.gameObject().getComponentInParent<Obstacle>();
    if (!obstacle) {
        return;
    }
    const MoveController* mc = _character->moveController();
    const bool invincible = mc && mc->isInvincible();
    // Read once before anything is spent, so the obstacle's reaction, the death and the statistic
    // all follow the same answer.
    const bool extraLife = _character->extraLives() > 0;
    bool destroyed = false;
    if (!invincible && obstacle->killonHit) {
        if (riding()) {
            const bool ended = _character->onHitAnimal(false);
            obstacle->onPlayerHit(!ended);  // the ride absorbed the hit when it goes on
        } else {
            obstacle->onPlayerHit(extraLife);
            if (!extraLife) {
                _character->deathByTrip(false, obstacle->isCrab);
            } else {
                if (_character->links.playFastSound) {
                    _character->links.playFastSound("LuckyCharmHit");
                }
                _character->spendExtraLife();
            }
        }
        destroyed = true;
    } else {
        // The obstacle does not kill or the ape is invincible, so nobody dies and no life is
        // spent, even if one is held.
        obstacle->onPlayerHit(extraLife);
        destroyed = !obstacle->killonHit || extraLife;
    }
    obstacle->countObstacleStat(destroyed);
    if (obstacle->mrId == MRId::BEACH_FROG) {
        obstacle->hitFrog();  // sees the previous lastHitId (the frog chain)
    }
    _character->lastHitId = obstacle->mrId;
}

// ---------------------------------------------------------------------------------------

void MainCharacterTrigger::start() {
    _character = gameObject().getComponentInParent<MainCharacter>();
    if (!_character) {
        game().log().line("MainCharacterTrigger: no main character on the parent");
    }
}

void MainCharacterTrigger::onTriggerEnter(engine::BoxTrigger&, engine::BoxTrigger& other) {
    forward(other);
}

void MainCharacterTrigger::onTriggerStay(engine::BoxTrigger&, engine::BoxTrigger& other) {
    forward(other);
}

void MainCharacterTrigger::forward(engine::BoxTrigger& other) {
    if (!_character) {
        // Looks again on each contact until a character is found, which covers a contact that
        // arrives before start() and a parent attached later.
        _character = gameObject().getComponentInParent<MainCharacter>();
    }
    if (_character) {
        _character->hitSomething(other);
    }
}

}  // namespace mr
