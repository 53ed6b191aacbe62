/*
 * Holds the game's compile-time tuning numbers and two quality flags that can change at run time.
 * The constants belong to the type, so reading one needs no object, and a new value takes effect
 * only in code that is recompiled. Game keeps its own QualitySettings and hands it out by mutable
 * reference.
 */
#pragma once

namespace mr {

// Tuning constants shared by many parts of the game. Speeds in world units per second,
// accelerations in world units per second squared, times in seconds, distances in units.
struct ConstantsMR {
    static constexpr float INITIAL_VELOCITY = 4.2f;
    static constexpr float MAX_VELOCITY = 8.7f;
    // Applied steadily, this takes (8.7 - 4.2) / 0.036 = 125 seconds to go from INITIAL_VELOCITY
    // to MAX_VELOCITY.
    static constexpr float HORIZONTAL_ACCELERATION = 0.036f;
    static constexpr float JUMP_STRENGTH = 10.8f;
    // Negative is downward. A take-off at JUMP_STRENGTH peaks after 10.8 / 36 = 0.3 seconds at
    // 10.8² / 72 = 1.62 units, which clears PLATFORM_SEPARATION, so retune these together.
    static constexpr float WORLD_GRAVITY = -36.0f;
    static constexpr float UNDERWATER_GRAVITY = -8.64f;
    static constexpr float TOUCAN_GRAVITY = -14.4f;
    static constexpr float TOUCAN_INITIAL_IMPULSE = 2.4f;
    static constexpr float TOUCAN_JUMP_STRENGTH = 5.76f;
    static constexpr float ROPE_END_JUMP = 2.4f;
    static constexpr float ROPE_BOOST = 2.0f;
    static constexpr float ROPE_SLOW = 0.6f;
    static constexpr float TACKLE_START_TIME = 0.31f;
    static constexpr float TACKLE_TIME = 0.67f;
    static constexpr float TACKLE_EXTRA_TIME = 0.2f;
    static constexpr float TACKLE_VELOCITY_FACTOR = 3.0f;
    static constexpr float GROUND_HEIGHT = 0.46f;
    static constexpr float GORRILA_CENTER_HEIGHT = 0.44f;
    static constexpr float FAST_FALL_MIN_HEIGHT = 0.779f;
    static constexpr int GAMES_BETWEEN_ADS = 4;
    static constexpr int GAMES_BETWEEN_PROMOTIONS = 6;
    static constexpr float PIXELS_TO_METERS = 23.0f;
    static constexpr float PLATFORM_SEPARATION = 1.22f;
    // From rest under WORLD_GRAVITY this speed needs a drop of about 1.8 units; a plain jump
    // returning to its starting height reaches only -10.8.
    static constexpr float ROLL_ON_FALL_VELOCITY = -11.4f;
    static constexpr float BATS_SLOW_FACTOR = 0.6f;
    static constexpr float TOUCHING_PLATFORM_MIN_TIME = 0.05f;
    static constexpr float STREAM_NO_CONTROL_TIME = 0.35f;
    static constexpr float STREAM_MIN_TIME = 0.5f;
    static constexpr float STREAM_VERTICAL_PUSH = 5.4f;
    static constexpr float SCREEN_WIDTH = 9.6f;
    static constexpr float SCREEN_HEIGHT = 6.4f;
    static constexpr float TURTLE_CONTROL_TIME = 5.0f;
    static constexpr float BUBBLE_TIME = 2.5f;
    static constexpr float BUBBLE_TIME_RUSH = 1.0f;
    static constexpr float MAGNET_DURATION = 10.0f;
    static constexpr float PLATFORM_COLLISION_THRESHOLD = 0.4f;
    static constexpr float RUNNING_PLATFORM_COLLISION_THRESHOLD = 0.1f;
    static constexpr float GROUND_WATER_DISTANCE = -0.5f;
    static constexpr float GORRILA_PICKUP_RADIUS = 0.44f;
    static constexpr int START_HEARTS = 5;
    static constexpr int GAMES_BETWEEN_VIDEO_ADS = 20;
    static constexpr int VIDEO_AD_HEARTS = 2;
    static constexpr int VIDEO_AD_BANANAS = 250;
    static constexpr const char* DEFAULT_SAVE_NAME = "MRSave";
};

// Device quality switches, decided at start-up; one per game.
struct QualitySettings {
    // The flags are independent: setting hasLowMemory leaves useHQ as it was.
    bool useHQ = true;
    bool hasLowMemory = false;
};

}  // namespace mr
