#include "game/world/CanopyManager.h"

namespace mr {

// The rope line itself is not laid yet: every answer is "no rope".
void CanopyManager::addRope(engine::Vec2, engine::Vec2, bool) {}
void CanopyManager::addPole(engine::Vec3, bool) {}
void CanopyManager::showStartCanopy(engine::Vec3) {}
void CanopyManager::endStartCanopy() {}
bool CanopyManager::checkRopeCollision(engine::Vec2) {
    return false;
}
float CanopyManager::getRopeHigh(float) const {
    return 0.0f;
}
bool CanopyManager::isOnRope(float) {
    return false;
}
void CanopyManager::loseRope(bool, bool) {}
bool CanopyManager::forceRope(float) {
    return false;
}
float CanopyManager::getSpeedMultiplier() {
    return 1.0f;
}
int CanopyManager::getCurrentDifficulty() {
    return 0;
}
void CanopyManager::addActiveBalloon(Balloon*) {}
void CanopyManager::removeActiveBalloon(Balloon*) {}
void CanopyManager::removeOffScreenObjects() {}
void CanopyManager::updateCanopy() {}
void CanopyManager::reset() {}

}  // namespace mr
