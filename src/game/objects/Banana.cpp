/*
 * Runs a banana from its choice of look through the magnet's pull to its payout. reset chooses the
 * look first, so that Pickup::reset already finds the right spriteRenderer. onInit clears the
 * magnet state, and objectUpdate pulls the banana only when checkUpdate allows it. After a paid
 * pick the sprite is hidden here, not stored in the pool.
 */
#include "game/objects/Banana.h"

#include "engine/render/Renderable.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/PowerupManager.h"
#include "game/player/MainCharacter.h"

namespace mr {

engine::Renderable* chooseBananaLook(Game& game, engine::SceneObject* normalModel,
                                     engine::SceneObject* goldenModel) {
    const auto* powerups = game.find<PowerupManager>();
    // The multiplier is read only when a look is chosen, so a banana already placed keeps its look
    // when the multiplier changes.
    const bool golden = goldenModel && powerups && powerups->getPowerUpBananaMultiplier() > 1;
    engine::SceneObject* shown = golden ? goldenModel : normalModel;
    engine::SceneObject* other = golden ? normalModel : goldenModel;
    // The other look is hidden even when there is none to show, so a reused pickup can't keep a
    // stale one.
    if (other) {
        other->setActive(false);
    }
    if (!shown) {
        return nullptr;
    }
    shown->setActive(true);
    return shown->getComponentInChildren<engine::Renderable>();
}

void Banana::readFields(engine::FieldReader& fields) {
    Pickup::readFields(fields);
    fields.optional("isRainbow", isRainbow)
        .optional("goldenBananaSound", goldenBananaSound)
        .optional("normalModel", normalModelName)
        .optional("goldenModel", goldenModelName);
}

void Banana::onAwake() {
    normalModel = findLook(normalModelName);
    goldenModel = findLook(goldenModelName);
}

void Banana::reset() {
    // A null answer leaves the spriteRenderer it had.
    if (engine::Renderable* look = chooseBananaLook(game(), normalModel, goldenModel)) {
        spriteRenderer = look;
    }
    Pickup::reset();
}

void Banana::onInit() {
    Pickup::onInit();
    magnetized = false;
    _velocity = {};
    if (isRainbow) {
        auto* manager = powerups();
        if (!manager || !manager->canShowRainbowBanana()) {
            // A rainbow banana that may not show stays placed, but hidden and marked as picked.
            // This follows Pickup::onInit so that the base setup can't undo it.
            setSpriteVisible(spriteRenderer, false);
            picked = true;
        }
    }
}

void Banana::objectUpdate() {
    if (checkUpdate()) {
        updateMagnet();
    }
}

void Banana::updateMagnet() {
    const MainCharacter* ape = character();
    // This also halts a banana already in flight; its magnetized flag stays set, so it flies on if
    // the magnet works again.
    if (!ape || !ape->isMagnetActive() || ape->isOnRocket()) {
        return;
    }
    engine::Vec3 p = gameObject().position();
    const engine::Vec2 feet = ape->getPosition();
    // The flight aims above the feet at the ape's middle, while the reach below is measured from
    // the feet themselves.
    const engine::Vec2 toApe{feet.x - p.x, feet.y + GORRILA_CENTER_HEIGHT - p.y};
    const float length = toApe.length();
    // A banana already at the target gets no direction, which avoids dividing by zero.
    const engine::Vec2 direction = length < 0.00001f ? engine::Vec2{} : toApe / length;
    if (!magnetized && (feet - engine::Vec2{p.x, p.y}).sqrLength() < MAGNET_DISTANCE_SQR) {
        magnetized = true;
    }
    if (!magnetized) {
        return;
    }
    if (ape->isAlive()) {
        const float speed = ape->isOnTurtle() ? MAGNET_SPEED_TURTLE : MAGNET_SPEED;
        // Adding the ape's own forward speed makes the magnet speed the closing speed, so a fast
        // ape can't outrun the banana.
        _velocity = direction * speed + engine::Vec2{ape->getDesiredVelocity(), 0.0f};
    } else {
        _velocity = {};
    }
    const float step = dt();
    p.x += _velocity.x * step;
    p.y += _velocity.y * step;
    gameObject().setPosition(p);
}

void Banana::onPick() {
    const MainCharacter* ape = character();
    if (ape && (ape->isOnRocket() || ape->isOnCheeta())) {
        return;  // spent: it stays in sight but pays nothing
    }
    const engine::Vec3 at = gameObject().position();
    if (isRainbow) {
        auto& rng = game().rng();
        for (int i = 0; i < COLORED_BANANA_NUMBER; ++i) {
            const float ox = rng.range(-COLORED_BANANA_SPREAD, COLORED_BANANA_SPREAD);
            const float oy = rng.range(-COLORED_BANANA_SPREAD, COLORED_BANANA_SPREAD);
            payBananas({at.x + ox, at.y + oy, at.z}, COLORED_BANANA_VALUE, true);
        }
        addStat(Stats::GRABBED_RAINBOW_BANANAS, 1);
        // Underwater, this count comes on top of the general one.
        const auto* logic = game().find<GameLogic>();
        if (logic && logic->currentAreaType == eArea::UNDERWATER) {
            addStat(Stats::GRABBED_RAINBOW_BANANAS_UNDERWATER, 1);
        }
        playClip(goldenBananaSound);
    } else {
        playFastSound("PickBanana");
        payBananas(at, 1, false);
    }
    setSpriteVisible(spriteRenderer, false);
}

}  // namespace mr
