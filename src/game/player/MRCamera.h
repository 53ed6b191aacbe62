#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/render/Camera2D.h"
#include "game/core/Singleton.h"
#include "game/core/eArea.h"

namespace mr::engine {
class SceneObject;
}

namespace mr {

class MainCharacter;

// A camera's visible box: centre and half-extents.
struct CameraBounds {
    engine::Vec2 center;
    engine::Vec2 extents;
};

// Moves the game camera after every frame's logic: follows the ape horizontally with a
// speed-dependent damping, glides vertically to the active area's height, shakes on
// demand, and publishes the visible horizontal window that spawners, scrolling layers and
// world objects read. Sizes the camera to the screen's aspect once it is landscape, and
// again whenever the desktop window changes shape.
class MRCamera : public Singleton<MRCamera> {
  public:
    static constexpr float SMOOTH_TIME_NORMAL = 0.3f;
    static constexpr float SMOOTH_TIME_DIFF = 0.14f;
    static constexpr float FOLLOW_MAX_SPEED = 100.0f;
    static constexpr float CAMERA_DEPTH = -10.0f;
    static constexpr float DEFAULT_EXTENTS = 10.24f;
    // Shake strengths are given in pixels of the original art (23 per unit).
    static constexpr float SHAKE_PIXELS_PER_UNIT = 23.0f;
    static constexpr float MAX_SHAKE_UP = 0.04347826f;
    static constexpr float STARTING_SHAKE_STRENGTH = 0.04347826f;
    static constexpr float STARTING_SHAKE_DURATION = 2.4f;
    static constexpr int SHAKE_FRAMES = 2;
    static constexpr float SWITCH_AREA_SMOOTH_TIME = 0.2f;
    static constexpr float CAVE_TO_JUNGLE_SMOOTH_TIME = 0.35f;

    explicit MRCamera(Game& game);

    // Scene fields: "SCREEN_MARGIN", "RELAXED_SPRING_DISTANCE", "leavesParticles" (the
    // jungle's falling leaves, an object name).
    void readFields(engine::FieldReader& fields);

    // Followed position offset: z is the camera depth, y the current vertical offset.
    engine::Vec3 cameraOffset{0.0f, 0.0f, CAMERA_DEPTH};
    float SCREEN_MARGIN = 1.0f;
    float RELAXED_SPRING_DISTANCE = 1.18f;
    std::string leavesParticlesName;
    float smoothTime = SMOOTH_TIME_NORMAL;
    float cameraVel = 0.0f;
    float newYOffset = 0.0f;
    float smoothTimeSwitchArea = SWITCH_AREA_SMOOTH_TIME;
    float switchVel = 0.0f;

    // The visible window.
    float cameraCenterX = 0.0f;
    float cameraLeft = 0.0f;
    float cameraRight = 0.0f;
    float cameraWidth = 2.0f * DEFAULT_EXTENTS;
    CameraBounds cameraBounds;

    // Fired at the end of every camera step.
    engine::Event<> onLateUpdate;
    // Very wide screens: the main menu switches to its wide layout (argument: zoom factor).
    engine::Event<float> onSetUIForWideScreen;

    void doShake(float shakeStrength, float shakeDuration);
    void stopShake() { _shakeDuration = 0.0f; }
    void doStartingShake();
    void forceSmoothTime(float value);
    void endForceSmoothTime() { _forcingSmoothTime = false; }
    void forceScreenMargin(float value) { SCREEN_MARGIN = value; }
    void endForceScreenMargin() { SCREEN_MARGIN = _initialScreenMargin; }
    void onSwitchArea(eArea area);
    void resetCamera(bool fullreset);
    void updatePositionValues(float centerX);
    bool adjustToAspectRatio();
    // The camera's height for an area (the area's cameraOffset; 0 without an area object).
    float areaCameraOffset(eArea area) const;

    // Zoom factor for a screen of this size (height / width rounded to three decimals).
    static float zoomFactor(int width, int height);

    // How a window of any shape shows the run. The world is drawn in a view whose shape
    // stays between MIN_VIEW_ASPECT and MAX_VIEW_ASPECT (a narrower or portrait window
    // gets bars above and below, a wider one bars at the sides) and never shows more than
    // MAX_HALF_HEIGHT above and below its centre (below that the ground's art ends); the
    // interface spans the whole window.
    static constexpr float MIN_VIEW_ASPECT = 1.6f;
    static constexpr float MAX_VIEW_ASPECT = 2.4f;
    static constexpr float MAX_HALF_HEIGHT = 3.3f;
    // What the player sees ahead of the ape at least, in world units from his position,
    // with the camera's follow lagging behind him at the top speed.
    static constexpr float LOOK_AHEAD = 3.8f;
    struct ViewFit {
        int viewX = 0, viewY = 0, viewWidth = 1, viewHeight = 1;  // pixels, bottom-left
        float zoom = 0.0f;        // the zoom factor of the view's shape
        float halfHeight = 3.2f;  // the game camera's
        float guiHalfHeight = 1.0f;
        bool wideUi = false;  // the main menu's wide layout (zoom of the window <= 80)
    };
    static ViewFit fitView(int width, int height);

    engine::Camera2D& mainCamera() { return _mainCamera; }
    const engine::Camera2D& mainCamera() const { return _mainCamera; }
    engine::Camera2D& guiCamera() { return _guiCamera; }
    float cameraExtents() const { return _cameraExtents; }
    float initialScreenMargin() const { return _initialScreenMargin; }
    bool isForcingSmoothTime() const { return _forcingSmoothTime; }
    bool aspectAdjusted() const { return _aspectAdjusted; }
    // The zoom factor of the last fit (0 before the first fit); the main menu
    // uses its wide layout when it is 80 or less.
    float currentZoomFactor() const { return _zoomFactor; }
    // How many times the view was fitted to the screen (a window that changes shape
    // fits it again).
    int viewFits() const { return _viewFits; }
    float shakeDuration() const { return _shakeDuration; }
    float shakeStrength() const { return _shakeStrength; }
    engine::Vec2 shakeOffset() const { return _shakeOffset; }

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void lateUpdate();
    float followedX() const;
    MainCharacter* mainCharacter() const;
    void storeBounds();

    engine::Camera2D _mainCamera;
    engine::Camera2D _guiCamera;
    engine::SceneObject* _leavesParticles = nullptr;
    float _initialScreenMargin = 1.0f;
    float _cameraExtents = DEFAULT_EXTENTS;
    bool _forcingSmoothTime = false;
    bool _aspectAdjusted = false;
    float _zoomFactor = 0.0f;
    int _viewFits = 0;
    engine::Vec2 _shakeOffset;
    float _shakeDuration = 0.0f;
    int _shakeCounter = 0;
    float _shakeStrength = 0.0f;

    engine::Subscription _lateFrameToken;
    engine::Subscription _switchAreaToken;
    engine::Subscription _gameResetToken;
    engine::Subscription _startPlayingToken;
};

}  // namespace mr
