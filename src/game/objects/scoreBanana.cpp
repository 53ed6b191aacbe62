/*
 * Moves a banana straight at a screen-anchored world point, with a speed that changes by accel on
 * each update until one step covers the remaining distance. onEnable subscribes the flight,
 * update() advances it, and arrive() ends it by pooling the object and crediting its value. The
 * flight changes speed in place, so onAwake keeps the template's values for onInit and arrive() to
 * put back.
 */
#include "game/objects/scoreBanana.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/player/MRCamera.h"

namespace mr {

std::string scoreBanana::readJson(const nlohmann::json& data) {
    engine::FieldReader fields(data);
    MRObject::readFields(fields);
    fields.optional("speed", speed).optional("accel", accel).optional("particle", particleName);
    if (!fields.ok()) {
        return fields.error();
    }
    // A missing key leaves cameraPos as it was and is no error. A missing z becomes 0;
    // targetPoint() reads only x and y.
    if (auto it = data.find("cameraPos"); it != data.end()) {
        const bool ok = it->is_array() && (it->size() == 2 || it->size() == 3) &&
                        std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) {
                            return v.is_number() && std::isfinite(v.get<float>());
                        });
        if (!ok) {
            return "cameraPos: must be [x, y] or [x, y, z]";
        }
        cameraPos = {(*it)[0].get<float>(), (*it)[1].get<float>(),
                     it->size() == 3 ? (*it)[2].get<float>() : 0.0f};
    }
    return {};
}

void scoreBanana::onAwake() {
    // The template's speeds: every flight starts from them, even one cut short by a reset.
    _defaultSpeed = speed;
    _defaultAccel = accel;
    if (!particleName.empty()) {
        particle = gameObject().findChild(particleName);
    }
}

void scoreBanana::onInit() {
    speed = _defaultSpeed;
    accel = _defaultAccel;
    if (particle) {
        particle->setActive(game().quality().useHQ);
    }
}

void scoreBanana::onEnable() {
    // The active() test keeps a live subscription instead of making a second one.
    if (auto* logic = game().find<GameLogic>(); logic && !_updateToken.active()) {
        _updateToken = logic->onUpdate.subscribe([this] { update(); });
    }
}

void scoreBanana::onDisable() {
    _updateToken.reset();
}

engine::Vec2 scoreBanana::targetPoint() const {
    auto* camera = game().find<MRCamera>();
    // Without a camera the target is the banana's own position, so the distance is 0 and the next
    // update arrives.
    if (!camera) {
        const engine::Vec3 p = gameObject().position();
        return {p.x, p.y};
    }
    const engine::Camera2D& gui = camera->guiCamera();
    // With cameraPos (0.5, 1) on a 1000 by 600 screen this is pixel (500, 600).
    const engine::Vec2 pixel{cameraPos.x * static_cast<float>(gui.screenWidth()),
                             cameraPos.y * static_cast<float>(gui.screenHeight())};
    return camera->mainCamera().screenToWorld(pixel);
}

void scoreBanana::update() {
    const auto* logic = game().find<GameLogic>();
    if (!logic || !logic->isGameRunning()) {
        arrive();
        return;
    }
    const float dt = game().globals().customDt;
    speed += accel * dt;
    const engine::Vec2 target = targetPoint();
    engine::Vec3 p = gameObject().position();
    const engine::Vec2 toTarget{target.x - p.x, target.y - p.y};
    const float distance = toTarget.length();
    const float step = speed * dt;
    // Landing exactly on the target prevents an overshoot and keeps a zero distance out of the
    // division below. At speed 20 and customDt 0.02 the step is 0.4, so a banana 0.3 away ends
    // here.
    if (distance <= step) {
        p.x = target.x;
        p.y = target.y;
    } else {
        p.x += toTarget.x / distance * step;
        p.y += toTarget.y / distance * step;
    }
    gameObject().setPosition(p);
    if ((target - engine::Vec2{p.x, p.y}).length() < ARRIVAL_DISTANCE) {
        arrive();
    }
}

void scoreBanana::arrive() {
    speed = _defaultSpeed;
    accel = _defaultAccel;
    // Read before pooling, so the credit does not depend on what StoreIntoPool() does to the
    // fields.
    const int value = bananaValue;
    StoreIntoPool();
    if (auto* logic = game().find<GameLogic>()) {
        logic->addBanana(value);
    }
}

}  // namespace mr
