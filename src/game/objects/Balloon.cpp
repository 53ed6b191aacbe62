/*
 * Bobs a balloon around height zero and splits its bananas into several pick-ups when popped.
 * readJson checks the bob time that objectUpdate later divides by. onInit rolls a bob time and
 * phase and registers the balloon through the object manager's links; onStore takes it out again,
 * so the two must stay paired. Movement and the avoided count stop once it is picked.
 */
#include "game/objects/Balloon.h"

#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/objects/MRParticle.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/ParticlePoolManager.h"
#include "game/player/MainCharacter.h"

namespace mr {

namespace {

// [a, b] of finite numbers; empty when fine or absent.
std::string readPair(const nlohmann::json& data, const char* key, float& a, float& b) {
    // Both values are checked before either is written, so a missing key or a malformed pair
    // leaves the defaults in place.
    auto it = data.find(key);
    if (it == data.end()) {
        return {};
    }
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !std::isfinite((*it)[0].get<float>()) || !std::isfinite((*it)[1].get<float>())) {
        return std::string(key) + ": must be [x, y]";
    }
    a = (*it)[0].get<float>();
    b = (*it)[1].get<float>();
    return {};
}

}  // namespace

std::string Balloon::readJson(const nlohmann::json& data) {
    engine::FieldReader fields(data);
    Pickup::readFields(fields);
    fields.optional("amplitude", amplitude)
        .optional("bananas", bananas)
        .optional("particles", particles)
        .optional("soundId", soundId);
    if (!fields.ok()) {
        return fields.error();
    }
    std::string problem = readPair(data, "frequencyRange", frequencyRange[0], frequencyRange[1]);
    if (problem.empty()) {
        problem = readPair(data, "particleOffset", particleOffset.x, particleOffset.y);
    }
    // The minimum must be above zero because the rolled value is a divisor in objectUpdate. The
    // defaults go through the same check when the key is absent.
    if (problem.empty() && !(frequencyRange[0] > 0.0f && frequencyRange[1] >= frequencyRange[0])) {
        problem = "frequencyRange: must be [min, max] with 0 < min <= max";
    }
    return problem;
}

void Balloon::onInit() {
    engine::Vec3 p = gameObject().position();
    // The height it was placed at is dropped; the bob is centred on startHeight, also zero.
    p.y = 0.0f;
    gameObject().setPosition(p);
    Pickup::onInit();
    startHeight = 0.0f;
    // A drift set before this call is lost.
    horizontalVelocity = 0.0f;
    avoided = false;
    auto& rng = game().rng();
    frequency = rng.range(frequencyRange[0], frequencyRange[1]);
    // Starting at a random point of the bob keeps balloons placed together from moving in step.
    timer = rng.range(0.0f, frequency);
    if (auto* objects = game().find<ObjectManager>(); objects && objects->links.addActiveBalloon) {
        objects->links.addActiveBalloon(*this);
    }
}

void Balloon::onStore() {
    if (auto* objects = game().find<ObjectManager>();
        objects && objects->links.removeActiveBalloon) {
        objects->links.removeActiveBalloon(*this);
    }
    Pickup::onStore();
}

void Balloon::objectUpdate() {
    if (!checkUpdate() || picked) {
        return;
    }
    const float step = dt();
    timer += step;
    engine::Vec3 p = gameObject().position();
    p.x += horizontalVelocity * step;
    // Despite its name, frequency is the seconds per bob: with 2, a timer of 0.5 gives sin(pi / 2)
    // = 1, the top of the swing.
    p.y = startHeight + amplitude * std::sin(timer * TWO_PI / frequency);
    gameObject().setPosition(p);
    const MainCharacter* ape = character();
    if (!avoided && ape && ape->getPosition().x > p.x + AVOIDED_DISTANCE) {
        avoided = true;
        addStat(Stats::AVOIDED_BALLOONS, 1);
    }
}

int Balloon::payout() const {
    // Only levels 3 and 4 raise the pay: 30 bananas become 60 and 90.
    const int level = itemLevel(ShopItems::Snake);
    if (level == 4) {
        return bananas * 3;
    }
    if (level == 3) {
        return bananas * 2;
    }
    return bananas;
}

void Balloon::onPick() {
    const engine::Vec3 at = gameObject().position();
    // Integer division drops any remainder: 90 bananas give 9 per pick-up, while 35 give 3 each,
    // 30 in all.
    const int each = payout() / BANANA_NUMBER;
    auto& rng = game().rng();
    for (int i = 0; i < BANANA_NUMBER; ++i) {
        const float ox = rng.range(-BANANA_SPREAD, BANANA_SPREAD);
        const float oy = rng.range(-BANANA_SPREAD, BANANA_SPREAD);
        payBananas({at.x + ox, at.y + oy, at.z}, each, false);
    }
    if (auto* pool = game().find<ParticlePoolManager>();
        pool && particles != MRParticleId::NOT_ASSIGNED) {
        if (MRParticle* p = pool->spawn(particles)) {
            p->gameObject().setPosition({at.x + particleOffset.x, at.y + particleOffset.y, at.z});
        }
    }
    playFastSound(soundId);
    StoreIntoPool();
    addStat(Stats::COLLISION_WITH_BALLOON, 1);
}

}  // namespace mr
