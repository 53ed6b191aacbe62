/*
 * Places the game camera once per frame after the logic has run, and fits both cameras to the
 * screen. The late step handles a resize, advances the shake, moves the camera towards the ape and
 * the area's height, then publishes the visible window before telling its listeners. Area switches
 * only set a target height and glide time, which the next late steps use, while a reset moves the
 * camera at once. The published left and right edges depend on the extents of the last fit, so a
 * fit refreshes them too.
 */
#include "game/player/MRCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/GameLogic.h"
#include "game/player/MainCharacter.h"
#include "game/world/Area.h"

namespace mr {

MRCamera::MRCamera(Game& game) : Singleton<MRCamera>(game) {}

void MRCamera::readFields(engine::FieldReader& fields) {
    fields.optional("SCREEN_MARGIN", SCREEN_MARGIN)
        .optional("RELAXED_SPRING_DISTANCE", RELAXED_SPRING_DISTANCE)
        .optional("leavesParticles", leavesParticlesName);
}

void MRCamera::onAwake() {
    cameraOffset = {0.0f, 0.0f, CAMERA_DEPTH};
    _mainCamera.position.z = CAMERA_DEPTH;
    if (!leavesParticlesName.empty()) {
        _leavesParticles = game().scene().find(leavesParticlesName);
    }
    storeBounds();
    // The default half-width stands in until a fit succeeds, so code reading the window before
    // then gets a usable range.
    _cameraExtents = DEFAULT_EXTENTS;
    cameraWidth = 2.0f * DEFAULT_EXTENTS;
    _initialScreenMargin = SCREEN_MARGIN;
    updatePositionValues(_mainCamera.position.x);
    _aspectAdjusted = adjustToAspectRatio();
}

void MRCamera::onEnable() {
    _lateFrameToken = game().engine().onLateFrame.subscribe([this] { lateUpdate(); });
    if (auto* logic = game().instance<GameLogic>()) {
        _switchAreaToken = logic->onSwitchArea.subscribe([this](eArea a) { onSwitchArea(a); });
        _gameResetToken = logic->onGameReset.subscribe([this](bool full) { resetCamera(full); });
        _startPlayingToken = logic->onStartPlaying.subscribe([this] { doStartingShake(); });
    }
}

void MRCamera::onDisable() {
    _lateFrameToken.reset();
    _switchAreaToken.reset();
    _gameResetToken.reset();
    _startPlayingToken.reset();
}

MainCharacter* MRCamera::mainCharacter() const {
    const auto* logic = game().find<GameLogic>();
    const engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    return ape ? ape->getComponent<MainCharacter>() : nullptr;
}

float MRCamera::followedX() const {
    const auto* logic = game().find<GameLogic>();
    const engine::SceneObject* ape = logic ? logic->mainCharacterObject() : nullptr;
    return ape ? ape->position().x : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Aspect ratio

float MRCamera::zoomFactor(int width, int height) {
    if (width <= 0) {
        return 0.0f;
    }
    // Rounding to thousandths lets exact integers pick the hand-set zooms. Neighbouring values
    // share a case because screens of nearly the same shape round differently: 1920 by 1080 gives
    // 563, 1366 by 768 gives 562, and both get 88.
    const long thousandths =
        std::lround(static_cast<double>(height) / static_cast<double>(width) * 1000.0);
    switch (thousandths) {
        case 750:
            return 100.0f;
        case 666:
        case 667:
            return 105.0f;
        case 562:
        case 563:
            return 88.0f;
        case 500:
        case 501:
            return 80.0f;
        case 486:
        case 487:
            return 75.0f;
        case 461:
        case 462:
            return 72.0f;
        case 900:
            return 90.0f;
        default:
            // Other shapes use a straight line: 1440 by 900 gives 625, so 0.625 * 160.776 - 2.047,
            // about 98.4.
            return static_cast<float>(thousandths) / 1000.0f * 160.776f - 2.047f;
    }
}

MRCamera::ViewFit MRCamera::fitView(int width, int height) {
    ViewFit fit;
    width = std::max(width, 1);
    height = std::max(height, 1);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    fit.viewWidth = width;
    fit.viewHeight = height;
    // Only one side of the view shrinks, and the offsets below centre it. A 1024 by 768 window has
    // aspect 1.33, so the view becomes 1024 by 640 with 64 pixels above and below.
    if (aspect < MIN_VIEW_ASPECT) {
        fit.viewHeight = std::max(1, static_cast<int>(std::lround(width / MIN_VIEW_ASPECT)));
    } else if (aspect > MAX_VIEW_ASPECT) {
        fit.viewWidth = std::max(1, static_cast<int>(std::lround(height * MAX_VIEW_ASPECT)));
    }
    fit.viewX = (width - fit.viewWidth) / 2;
    fit.viewY = (height - fit.viewHeight) / 2;
    fit.zoom = zoomFactor(fit.viewWidth, fit.viewHeight);
    const float a = 2.0f * static_cast<float>(fit.viewWidth) / static_cast<float>(fit.viewHeight);
    // Before the cap, this makes the half-width 512 / zoom. For 1920 by 1080, a is 3.556 and the
    // zoom 88, giving a half-height of about 3.27, just under the cap of 3.3.
    fit.halfHeight = std::min(1024.0f / (a * fit.zoom), MAX_HALF_HEIGHT);
    // The interface is laid out 1024 units wide (a tall window gets more height), or 640
    // high on very wide screens.
    const float windowZoom = width >= height ? zoomFactor(width, height) : 1000.0f;
    // This tests the whole window's zoom, not the view's. A window taller than wide was given 1000
    // above, so it never gets the wide layout.
    fit.wideUi = windowZoom <= 80.0f;
    fit.guiHalfHeight = fit.wideUi ? 1.0f : 1024.0f / (2.0f * aspect * 320.0f);
    return fit;
}

bool MRCamera::adjustToAspectRatio() {
    const int width = game().platform().screenWidth();
    const int height = game().platform().screenHeight();
    if (width <= 0 || height <= 0) {
        return false;
    }
    const ViewFit fit = fitView(width, height);
    ++_viewFits;
    _zoomFactor = fit.zoom;
    _mainCamera.setScreen(fit.viewWidth, fit.viewHeight);
    _mainCamera.setViewportOrigin(fit.viewX, fit.viewY);
    _mainCamera.orthographicSize = fit.halfHeight;
    // Must follow the screen and size changes above, since the bounds are taken from the camera's
    // half-width and size. The extents and the published edges are then derived from these bounds.
    storeBounds();
    _initialScreenMargin = SCREEN_MARGIN;
    _cameraExtents = cameraBounds.extents.x;
    cameraWidth = 2.0f * _cameraExtents;
    _guiCamera.setScreen(width, height);
    _guiCamera.orthographicSize = fit.guiHalfHeight;
    if (fit.wideUi) {
        onSetUIForWideScreen.fire(zoomFactor(width, height));
    }
    updatePositionValues(_mainCamera.position.x);
    return true;
}

void MRCamera::storeBounds() {
    cameraBounds.center = _mainCamera.position.xy();
    cameraBounds.extents = {_mainCamera.halfWidth(), _mainCamera.orthographicSize};
}

void MRCamera::updatePositionValues(float centerX) {
    cameraCenterX = centerX;
    cameraLeft = centerX - _cameraExtents;
    cameraRight = centerX + _cameraExtents;
    cameraBounds.center = {centerX, _mainCamera.position.y};
}

// ---------------------------------------------------------------------------------------
// The camera step

void MRCamera::lateUpdate() {
    if (game().platform().takeResized()) {
        // A desktop window changed shape: fit again, keeping the margin a reset restores
        // (a death may have moved the current one).
        const float initialMargin = _initialScreenMargin;
        const bool wasAdjusted = _aspectAdjusted;
        // A fit fails while the screen reports no size; keeping the earlier result means a view
        // that was fitted once still counts as fitted.
        _aspectAdjusted = adjustToAspectRatio() || wasAdjusted;
        if (wasAdjusted) {
            _initialScreenMargin = initialMargin;
        }
    }
    const auto* logic = game().find<GameLogic>();
    const bool paused = logic && logic->isPaused();
    const float dt = game().globals().customDt;

    _shakeOffset = {};
    // A duration of exactly 0 still passes, so a stopped shake gets one more step before the
    // duration turns negative. The offset is cleared on each frame and drawn on every second one,
    // so the picture alternates between displaced and level.
    if (_shakeDuration >= 0.0f && !paused) {
        --_shakeCounter;
        _shakeDuration -= dt;
        if (_shakeCounter <= 0) {
            // Upward movement is capped at about 0.043 units while downward movement may use the
            // full strength: a strength of 0.43 draws from -0.43 to 0.043.
            _shakeOffset.y =
                game().rng().range(-_shakeStrength, std::min(_shakeStrength, MAX_SHAKE_UP));
            if (game().interfaceOptions().reducedShake) {
                _shakeOffset.y = 0.0f;  // drawn all the same, so a run stays the same run
            }
            _shakeCounter = SHAKE_FRAMES;
        }
        if (_shakeDuration <= 0.0f) {
            _shakeStrength = 0.0f;
        }
    }

    engine::Vec3 pos = _mainCamera.position;
    // With the default margin and spring distance, an ape at x = 10 gives a target of 10 - 1 +
    // 1.18 = 10.18.
    const float target = followedX() - SCREEN_MARGIN + RELAXED_SPRING_DISTANCE;
    if (logic && logic->isGameRunning()) {
        if (!_forcingSmoothTime) {
            const MainCharacter* ape = mainCharacter();
            const float speed = ape && ape->moveController() ? ape->getDesiredVelocity() : 0.0f;
            // Faster running tightens the follow: at the initial velocity the fraction is 0 and
            // the time 0.3, at the maximum it is -1 and the time 0.16.
            smoothTime = (speed - ConstantsMR::INITIAL_VELOCITY) /
                             (ConstantsMR::INITIAL_VELOCITY - ConstantsMR::MAX_VELOCITY) *
                             SMOOTH_TIME_DIFF +
                         SMOOTH_TIME_NORMAL;
        }
        pos.x = engine::smoothDamp(pos.x, target, cameraVel, smoothTime, FOLLOW_MAX_SPEED, dt) +
                cameraOffset.x;
        // The vertical glide runs on real frame time, so it goes on while the game is paused.
        cameraOffset.y = engine::smoothDamp(
            cameraOffset.y, newYOffset, switchVel, smoothTimeSwitchArea,
            std::numeric_limits<float>::infinity(), game().clock().unscaledDeltaTime());
        // The height is built from the glide's own value, not from the camera's last position, so
        // shake offsets never pile up.
        pos.y = cameraOffset.y + _shakeOffset.y;
    } else {
        // Outside a running game there is no damping: the camera jumps straight to its target
        // height and position.
        cameraOffset.y = newYOffset;
        pos.y = newYOffset + _shakeOffset.y;
        pos.x = cameraOffset.x + target;
    }
    pos.z = cameraOffset.z;
    _mainCamera.position = pos;
    updatePositionValues(pos.x);
    onLateUpdate.fire();
    if (!_aspectAdjusted) {
        // A portrait start keeps the default width until the first landscape frame.
        _aspectAdjusted = adjustToAspectRatio();
    }
}

// ---------------------------------------------------------------------------------------
// Shakes, forced values, areas, reset

void MRCamera::doShake(float shakeStrength, float shakeDuration) {
    // A zero counter makes the next unpaused step draw an offset at once. A new shake replaces the
    // strength and duration of one still running.
    _shakeCounter = 0;
    _shakeStrength = shakeStrength / SHAKE_PIXELS_PER_UNIT;
    _shakeDuration = shakeDuration;
}

void MRCamera::doStartingShake() {
    _shakeCounter = 0;
    _shakeStrength = STARTING_SHAKE_STRENGTH;
    _shakeDuration = STARTING_SHAKE_DURATION;
}

void MRCamera::forceSmoothTime(float value) {
    _forcingSmoothTime = true;
    smoothTime = value;
}

float MRCamera::areaCameraOffset(eArea area) const {
    const auto* logic = game().find<GameLogic>();
    const Area* a = logic ? logic->getArea(area) : nullptr;
    return a ? a->cameraOffset : 0.0f;
}

void MRCamera::onSwitchArea(eArea area) {
    newYOffset = areaCameraOffset(area);
    if (_leavesParticles) {
        _leavesParticles->setActive(area == eArea::JUNGLE && game().quality().useHQ);
    }
    const auto* logic = game().find<GameLogic>();
    const bool fromCave = logic && logic->previousArea && logic->previousArea->type == eArea::CAVE;
    smoothTimeSwitchArea =
        area == eArea::JUNGLE && fromCave ? CAVE_TO_JUNGLE_SMOOTH_TIME : SWITCH_AREA_SMOOTH_TIME;
}

// Puts the camera back at x = 0 and at the current area's height. Only a full reset also drops the
// glide's speed and target; otherwise a target that differs from this height is still approached,
// or taken at once, by the next late step. The forced smooth time and the screen margin are left
// alone.
void MRCamera::resetCamera(bool fullreset) {
    cameraOffset.x = 0.0f;
    cameraVel = 0.0f;
    _shakeDuration = 0.0f;
    _shakeStrength = 0.0f;
    _shakeCounter = 0;
    _shakeOffset = {};
    const auto* logic = game().find<GameLogic>();
    const float offset = areaCameraOffset(logic ? logic->currentAreaType : eArea::JUNGLE);
    cameraOffset.y = offset;
    if (fullreset) {
        switchVel = 0.0f;
        newYOffset = offset;
    }
    _mainCamera.position = cameraOffset;
    updatePositionValues(_mainCamera.position.x);
}

}  // namespace mr
