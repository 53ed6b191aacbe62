#include <gtest/gtest.h>

#include <cmath>

#include "game/core/ConstantsMR.h"
#include "player/MoveControllerTestSupport.h"

using namespace mr;
using mr::test::ApeHarness;
using mr::test::ApeHarnessOptions;

TEST(MRCamera, ZoomFactorAndHalfHeightFollowTheScreenShape) {
    // Landscape shapes from 16:10 to 2:1 keep the design's zoom line. A 4:3 window would
    // show the backdrop under the ground's art at its zoom (half-height 3.84), and a 3:2
    // one would see too little ahead of the ape, so both are drawn in a 16:10 view with
    // bars above and below.
    struct Case {
        int width, height;
        int viewWidth, viewHeight;
        float zoom, halfHeight;
        bool wideUi;
    };
    const Case cases[] = {
        {1280, 720, 1280, 720, 88.0f, 3.2727f, false},    // 16:9 (0.563)
        {1280, 768, 1280, 768, 94.419f, 3.2536f, false},  // 5:3 (0.600): the fitted line
        {1024, 768, 1024, 640, 98.438f, 3.2508f, false},  // 4:3: in a 16:10 view
        {1440, 960, 1440, 900, 98.438f, 3.2508f, false},  // 3:2: in a 16:10 view too
        {1440, 720, 1440, 720, 80.0f, 3.2f, true},        // 2:1, wide interface
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        if (c.viewWidth == c.width && c.viewHeight == c.height) {
            EXPECT_NEAR(MRCamera::zoomFactor(c.width, c.height), c.zoom, 0.001f);
        }
        ApeHarness h({c.width, c.height});
        EXPECT_NEAR(h.camera->currentZoomFactor(), c.zoom, 0.001f);
        const engine::Camera2D& cam = h.camera->mainCamera();
        EXPECT_EQ(cam.screenWidth(), c.viewWidth);
        EXPECT_EQ(cam.screenHeight(), c.viewHeight);
        EXPECT_NEAR(cam.orthographicSize, c.halfHeight, 0.0005f);
        const float halfWidth = cam.orthographicSize * c.viewWidth / c.viewHeight;
        EXPECT_NEAR(h.camera->cameraWidth, 2.0f * halfWidth, 0.001f);
        EXPECT_NEAR(h.camera->cameraBounds.extents.y, c.halfHeight, 0.0005f);
        EXPECT_NEAR(h.camera->guiCamera().orthographicSize,
                    c.wideUi ? 1.0f : 1024.0f / (2.0f * c.width / c.height * 320.0f), 0.0005f);
    }
}

TEST(MRCamera, EveryWindowShapeShowsTheApeAndWhatIsAheadOfHimWithTheInterfaceWhole) {
    struct Case {
        int width, height;
        bool bars;
    };
    const Case cases[] = {
        {600, 760, true},     // portrait
        {720, 1280, true},    // tall portrait
        {800, 600, true},     // 4:3
        {1024, 1024, true},   // square
        {1280, 800, false},   // 16:10
        {1280, 720, false},   // 16:9
        {2560, 1080, false},  // 21:9
        {3440, 1440, false},  // 21:9
        {3840, 1080, true},   // 32:9: bars at the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ApeHarness h({c.width, c.height});
        h.startRun();
        h.runFor(2.0f);
        const engine::Camera2D& cam = h.camera->mainCamera();
        const engine::Rect view = cam.viewport();
        // The view lies inside the window, centred, and has bars exactly when asked.
        EXPECT_GE(view.x, 0.0f);
        EXPECT_GE(view.y, 0.0f);
        EXPECT_LE(view.x + view.w, static_cast<float>(c.width));
        EXPECT_LE(view.y + view.h, static_cast<float>(c.height));
        EXPECT_EQ(view.x > 0.0f || view.y > 0.0f, c.bars);
        // Never more below the centre than the ground's art covers.
        EXPECT_LE(cam.orthographicSize, MRCamera::MAX_HALF_HEIGHT + 1e-6f);
        // The ape and the stretch ahead of him are inside the view, at the start speed and
        // at the top speed (the camera's follow lags further behind), and after a death
        // moved the camera's margin.
        for (float margin : {1.0f, -1.5f}) {
            h.camera->SCREEN_MARGIN = margin;
            h.mc().setDesiredVelocity(margin > 0.0f ? ConstantsMR::MAX_VELOCITY
                                                    : ConstantsMR::INITIAL_VELOCITY);
            h.frames(120);
            const float apeX = h.character->gameObject().position().x;
            const engine::Rect box = cam.visibleBox();
            EXPECT_GT(apeX - 0.5f, box.x) << "margin " << margin;
            EXPECT_LT(apeX + MRCamera::LOOK_AHEAD, box.x + box.w) << "margin " << margin;
            const engine::Vec2 apePixel =
                cam.worldToScreen(engine::Vec2{apeX, h.character->gameObject().position().y});
            EXPECT_GT(apePixel.x, view.x);
            EXPECT_LT(apePixel.x, view.x + view.w);
        }
        // The interface's 1024-unit-wide layout fits the window across (its camera shows
        // at least 1024 / 320 units of width).
        const engine::Camera2D& gui = h.camera->guiCamera();
        EXPECT_GE(2.0f * gui.halfWidth() + 1e-4f, 1024.0f / 320.0f);
        EXPECT_EQ(gui.screenWidth(), c.width);
        EXPECT_EQ(gui.screenHeight(), c.height);
    }
}

TEST(MRCamera, ADesktopWindowThatChangesShapeIsFittedAgain) {
    ApeHarness h({1280, 720});
    h.startRun();
    h.camera->SCREEN_MARGIN = -1.5f;  // as after a death
    h.platform.setScreenSize(1280, 768);
    h.frame();
    EXPECT_NEAR(h.camera->mainCamera().orthographicSize, 3.2536f, 0.0005f);
    EXPECT_NEAR(h.camera->cameraRight - h.camera->cameraLeft, h.camera->cameraWidth, 1e-4f);
    EXPECT_FLOAT_EQ(h.camera->initialScreenMargin(), 1.0f);  // a reset still restores 1
}

TEST(MRCamera, SmoothingTightensWithTheRunSpeed) {
    struct Case {
        float speed;
        float smoothTime;
    };
    for (const Case c : {Case{4.2f, 0.3f}, Case{6.45f, 0.23f}, Case{8.7f, 0.16f}}) {
        ApeHarness h;
        h.startRun();
        h.mc().setDesiredVelocity(c.speed);
        h.frame();
        EXPECT_NEAR(h.camera->smoothTime, c.smoothTime, 0.001f) << c.speed;
    }
    ApeHarness h;
    h.startRun();
    h.camera->forceSmoothTime(0.28f);
    h.mc().setDesiredVelocity(8.7f);
    h.frame();
    EXPECT_FLOAT_EQ(h.camera->smoothTime, 0.28f);
}

TEST(MRCamera, FollowsTheApeWithoutSmoothingOutsideARun) {
    ApeHarness h;
    h.frames(2);
    const float apeX = h.character->gameObject().position().x;
    EXPECT_NEAR(h.camera->cameraCenterX, apeX + 0.18f, 1e-5f);
    EXPECT_NEAR(h.camera->cameraLeft, h.camera->cameraCenterX - h.camera->cameraWidth / 2, 1e-4f);
    EXPECT_NEAR(h.camera->cameraRight, h.camera->cameraCenterX + h.camera->cameraWidth / 2, 1e-4f);
    h.startRun();
    h.runFor(3.0f);
    // Running at constant speed the damped follow lags behind its target.
    const float target = h.character->gameObject().position().x + 0.18f;
    EXPECT_LT(h.camera->cameraCenterX, target);
    EXPECT_GT(h.camera->cameraCenterX, target - 2.0f);
}

TEST(MRCamera, HardLandingShakeMovesOnlyVerticallyEverySecondFrame) {
    ApeHarness h;
    h.startRun();
    h.frames(200);
    h.camera->doShake(0.5f, 0.133333f);
    int shaken = 0;
    int frames = 0;
    bool twoInARow = false;
    bool previous = false;
    float t = 0.0f;
    const float baseY = h.camera->cameraOffset.y;
    while (t < 0.4f) {
        h.frame();
        t += h.dt();
        const engine::Vec2 s = h.camera->shakeOffset();
        EXPECT_EQ(s.x, 0.0f);
        EXPECT_LE(std::fabs(s.y), 0.5f / 23.0f + 1e-6f);
        EXPECT_NEAR(h.camera->mainCamera().position.y, baseY + s.y, 1e-6f);
        const bool now = s.y != 0.0f;
        twoInARow = twoInARow || (now && previous);
        previous = now;
        if (now) {
            ++shaken;
            frames = static_cast<int>(std::lround(t / h.dt()));
        }
    }
    EXPECT_FALSE(twoInARow);
    EXPECT_GE(shaken, 3);
    EXPECT_LE(frames * h.dt(), 0.133333f + h.dt());
}

TEST(MRCamera, WhilePausedTheShakeAndTheFollowStandButTheVerticalGlideGoesOn) {
    ApeHarness h;
    h.startRun();
    h.frames(200);
    h.camera->doShake(0.5f, 0.133333f);
    h.logic->switchArea(eArea::TREE_TOP);
    h.logic->Pause(true);
    h.frame();
    const float x = h.camera->cameraCenterX;
    const float duration = h.camera->shakeDuration();
    const float y = h.camera->cameraOffset.y;
    h.frames(30);
    EXPECT_FLOAT_EQ(h.camera->cameraCenterX, x);
    EXPECT_FLOAT_EQ(h.camera->shakeDuration(), duration);
    EXPECT_GT(h.camera->cameraOffset.y, y + 1.0f);
    EXPECT_NEAR(h.camera->newYOffset, 6.4f, 1e-6f);
}

TEST(MRCamera, AResetPutsTheCameraBackAndRestoresTheMargin) {
    ApeHarness h;
    h.startRun();
    h.runFor(2.0f);
    h.character->deathByHit(h.mc().position().x + 0.2f, "SolidHit");
    EXPECT_FLOAT_EQ(h.camera->SCREEN_MARGIN, -1.5f);
    h.logic->restart(false, true);
    EXPECT_FLOAT_EQ(h.camera->SCREEN_MARGIN, 1.0f);
    EXPECT_FLOAT_EQ(h.camera->cameraVel, 0.0f);
    EXPECT_FLOAT_EQ(h.camera->cameraOffset.x, 0.0f);
    EXPECT_EQ(h.camera->shakeDuration(), 0.0f);
}
