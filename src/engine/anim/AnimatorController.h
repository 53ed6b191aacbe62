#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace mr::engine {

class Atlas;

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
    std::string name;
    std::int32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers as 0 / 1
};

struct AnimationClipEvent {
    float time = 0.0f;  // normalised, 0..1
    std::string name;
};

// Frames by sprite name, shown at `fps`; a looping clip starts over, another holds its
// last frame.
struct AnimationClip {
    std::string name;
    std::vector<std::string> frames;
    float fps = 12.0f;
    bool loop = true;
    std::vector<AnimationClipEvent> events;

    float length() const { return static_cast<float>(frames.size()) / fps; }
};

enum class AnimatorConditionOp {
    Trigger,
    IsTrue,
    IsFalse,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual
};

struct AnimatorCondition {
    int parameter = 0;  // index into parameters
    AnimatorConditionOp op = AnimatorConditionOp::Trigger;
    float value = 0.0f;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 is "any state"
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;    // normalised time the source state must reach
    float offset = 0.0f;      // normalised time the target starts at
    bool toSelf = false;      // any-state transitions: may re-enter their target
    std::vector<int> except;  // any-state transitions: states they skip
};

struct AnimatorState {
    std::string name;
    std::int32_t hash = 0;
    int clip = 0;
    float speed = 1.0f;
};

struct AnimatorControllerLoad;

// The data of an animation state machine, shared by every Animator that plays it.
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int findState(std::int32_t hash) const;
    int findParameter(std::int32_t hash) const;
    int findClip(std::string_view name) const;

    // Empty when every frame of every clip names a sprite of `atlas`; else the first one
    // missing.
    std::string checkSprites(const Atlas& atlas) const;

    // Reads a controller (format in content/anim/README.md); errors name the file, the
    // JSON path and what is wrong.
    static AnimatorControllerLoad fromJson(const nlohmann::json& data, std::string_view file);
    static AnimatorControllerLoad fromText(std::string_view text, std::string_view file);
    static AnimatorControllerLoad load(const std::filesystem::path& path);
};

struct AnimatorControllerLoad {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;
};

}  // namespace mr::engine
