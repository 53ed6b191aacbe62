/*
 * Small value types and scalar helpers for positions, boxes and smoothing. The types are plain
 * copies with no shared state, and y grows upwards, so a Rect starts at its bottom left corner.
 * The helpers return the new value and leave storing it to the caller, who feeds it back in on the
 * next step.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace mr::engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly, with no tolerance, so results of different calculations may differ by
    // rounding.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing; compare it with a squared distance.
    constexpr float sqrLength() const { return x * x + y * y; }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected, with z at 0.
    constexpr Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// The tests below assume that w and h are not negative.
struct Rect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float w = 0.0f;
    float h = 0.0f;

    constexpr float left() const { return x; }
    constexpr float right() const { return x + w; }
    constexpr float bottom() const { return y; }
    constexpr float top() const { return y + h; }
    // Edges count as inside, unlike in overlaps().
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
    // Strict comparisons mean boxes that only touch do not overlap: with x 0, w 2 beside x 2, w 2,
    // the test 2 < 2 fails. A point on that shared edge is still contained in both.
    constexpr bool overlaps(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

struct Color {
    unsigned char r = 255, g = 255, b = 255, a = 255;
};

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
// Landing exactly on the target prevents jitter around it: from 0 to 10 in steps of 3 the values
// are 3, 6, 9, 10. maxDelta is a distance and should not be negative.
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

// Critically damped smoothing towards a target with a kept velocity and a speed limit
// (the game-programming-gems formula). `velocity` is carried between calls by the caller.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

}  // namespace mr::engine
