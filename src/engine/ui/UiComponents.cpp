/*
 * Builds interface components from JSON for the scene's component factory. registerUiComponents()
 * adds one builder per type name; a builder refuses unknown keys, adds the component to the
 * object, then fills it through readers that nest: button fields start with sprite fields, which
 * start with widget fields. Readers return an empty string on success or the first problem, and
 * leave a field whose key is absent as it was. Bad values are found only after the component was
 * added, so on such a problem the object already carries it, partly filled.
 */
#include "engine/ui/UiComponents.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/FieldReader.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentFactory.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiClipPanel.h"
#include "engine/ui/UiGrid.h"
#include "engine/ui/UiInputBlocker.h"
#include "engine/ui/UiProgressBar.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiTween.h"

namespace mr::engine::ui {

namespace {

using Json = nlohmann::json;
using Keys = std::initializer_list<std::string_view>;

// These lists and the readers below must change together: checkKeys() refuses a field that is read
// but not listed, and one listed but not read would be accepted and ignored.
const Keys kWidgetKeys = {"size",  "pivot",  "color",         "alpha",
                          "depth", "anchor", "raycastTarget", "visible"};
const Keys kSpriteKeys = {"sprite",      "border", "fillMethod",  "fillAmount",
                          "fillFromEnd", "flipX",  "pixelPerfect"};
const Keys kButtonKeys = {"normalSprite", "pressedSprite", "disabledSprite", "isEnabled",
                          "hitPadding"};
const Keys kToggleKeys = {"toggle", "onNormalSprite", "onPressedSprite"};

std::string fmt(float x) {
    // std::to_string prints six decimals, so there is always a point to stop the trimming: 0.5 is
    // "0.500000" and becomes "0.5", while 100 is "100.000000", becomes "100." and then loses the
    // point, keeping its own zeros.
    std::string text = std::to_string(x);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Empty when every key of `data` is "type" or in one of `sets`.
std::string checkKeys(const Json& data, std::initializer_list<Keys> sets) {
    for (const auto& item : data.items()) {
        const std::string& key = item.key();
        if (key == "type") {
            continue;
        }
        bool known = false;
        for (const Keys& keys : sets) {
            known = known || std::find(keys.begin(), keys.end(), key) != keys.end();
        }
        if (!known) {
            return key + ": not a field of this component";
        }
    }
    return {};
}

// Reads [n0, n1, ...] of exactly `count` numbers within [lo, hi].
template <std::size_t N>
std::string readNumbers(const Json& data, const char* key, std::array<float, N>& out, float lo,
                        float hi, const char* shape) {
    auto it = data.find(key);
    if (it == data.end()) {
        return {};
    }
    const std::string what = std::string(key) + ": must be " + shape + " with numbers from " +
                             fmt(lo) + " to " + fmt(hi);
    if (!it->is_array() || it->size() != N) {
        return what;
    }
    for (std::size_t i = 0; i < N; ++i) {
        const Json& v = (*it)[i];
        // The range is tested on the double, before narrowing to float. `out` may be partly
        // written when a later entry fails: [1, "a"] leaves 1 in out[0]. readVec2() passes a copy
        // and stores it only on success.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo ||
            v.get<double>() > hi) {
            return what;
        }
        out[i] = v.get<float>();
    }
    return {};
}

std::string readVec2(const Json& data, const char* key, Vec2& out, float lo, float hi) {
    // Starts from the present value, so a missing key writes back what was there.
    std::array<float, 2> v{out.x, out.y};
    std::string problem = readNumbers(data, key, v, lo, hi, "[x, y]");
    if (problem.empty()) {
        out = {v[0], v[1]};
    }
    return problem;
}

// A tween's end: [x], [x, y] or [x, y, z]; missing entries are 0 (1 for a scale's y).
std::string readEnd(const Json& data, const char* key, Vec3& out, TweenKind kind) {
    auto it = data.find(key);
    if (it == data.end()) {
        return {};
    }
    constexpr float kLimit = 100000.0f;
    const std::string what = std::string(key) +
                             ": must be [x], [x, y] or [x, y, z] with numbers from -100000 to "
                             "100000";
    if (!it->is_array() || it->empty() || it->size() > 3) {
        return what;
    }
    // Entries left out become 0, not the previous value: [5] for a position gives (5, 0, 0), while
    // [2] for a scale gives (2, 2, 0).
    float v[3] = {0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& n = (*it)[i];
        if (!n.is_number() || !std::isfinite(n.get<double>()) ||
            std::fabs(n.get<double>()) > kLimit) {
            return what;
        }
        v[i] = n.get<float>();
    }
    if (kind == TweenKind::Scale && it->size() == 1) {
        v[1] = v[0];  // one number scales both axes
    }
    out = {v[0], v[1], v[2]};
    return {};
}

// Reads an enum by the position of its name: `names` must be in the order of the enumerators,
// since the index is cast straight to E. With {"None", "Name"}, "Name" gives static_cast<E>(1).
// Adding or moving an enumerator means changing the list the caller passes.
template <typename E, std::size_t N>
std::string readName(const Json& data, const char* key, E& out,
                     const std::array<std::string_view, N>& names) {
    std::string name;
    FieldReader fields(data);
    fields.optional(key, name);
    if (!fields.ok()) {
        return fields.error();
    }
    // An absent key leaves `name` empty as well, and must return before the search or it would be
    // reported as an unknown value; a written "" does get that report.
    if (data.find(key) == data.end()) {
        return {};
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            out = static_cast<E>(i);
            return {};
        }
    }
    std::string all;
    for (std::size_t i = 0; i < N; ++i) {
        all += (i == 0 ? "\"" : ", \"") + std::string(names[i]) + "\"";
    }
    return std::string(key) + ": unknown value \"" + name + "\" (one of " + all + ")";
}

// Looks a sprite up in the loaded atlas and stores the pointer it hands back, not a copy. An empty
// or absent name leaves `out` alone; with no atlas a name is not checked at all, so a misspelt one
// shows up only once art is loaded.
std::string readSpriteName(const Json& data, const char* key, const RenderSystem& system,
                           const Sprite*& out) {
    std::string name;
    FieldReader fields(data);
    fields.optional(key, name);
    if (!fields.ok()) {
        return fields.error();
    }
    // Without any art loaded (logic-only games in tests and tools) sprites draw nothing;
    // with art loaded a name it lacks is a content error.
    if (name.empty() || system.atlas() == nullptr) {
        return {};
    }
    out = system.atlas()->find(name);
    if (out == nullptr) {
        return std::string(key) + ": no sprite \"" + name + "\" in the art";
    }
    return {};
}

std::string readWidget(const Json& data, UiWidget& w) {
    // Depth goes through a local because it is set by setDepth(), not by a field; starting from
    // depth() makes an absent key set the same value again.
    int depth = w.depth();
    FieldReader fields(data);
    fields.optional("alpha", w.alpha, 0.0f, 1.0f)
        .optional("depth", depth, -10000, 10000)
        .optional("raycastTarget", w.raycastTarget)
        .optional("visible", w.visible);
    if (!fields.ok()) {
        return fields.error();
    }
    w.setDepth(depth);
    std::string problem = readVec2(data, "size", w.size, 0.0f, 8192.0f);
    if (problem.empty()) {
        problem = readVec2(data, "pivot", w.pivot, -4.0f, 4.0f);
    }
    // The anchor turns active only when the key is present and its value is valid; without the key
    // its point and its flag both stay untouched.
    if (problem.empty() && data.contains("anchor")) {
        problem = readVec2(data, "anchor", w.anchor.point, 0.0f, 1.0f);
        w.anchor.active = problem.empty();
    }
    if (problem.empty()) {
        if (auto it = data.find("color"); it != data.end()) {
            problem = readColor(*it, w.color);
            if (!problem.empty()) {
                // readColor() is given just the value, so the key is put in front here.
                problem = "color: " + problem;
            }
        }
    }
    return problem;
}

std::string readSprite(const Json& data, UiSprite& s, const RenderSystem& system) {
    std::string problem = readWidget(data, s);
    if (!problem.empty()) {
        return problem;
    }
    bool pixelPerfect = false;
    FieldReader fields(data);
    fields.optional("fillAmount", s.fillAmount, 0.0f, 1.0f)
        .optional("fillFromEnd", s.fillFromEnd)
        .optional("flipX", s.flipX)
        .optional("pixelPerfect", pixelPerfect);
    if (!fields.ok()) {
        return fields.error();
    }
    problem = readSpriteName(data, "sprite", system, s.sprite);
    if (problem.empty()) {
        // The Rect holds four edge widths here, not a box: x is left, y bottom, w right and h top,
        // so [4, 2, 6, 8] gives w = 6 and h = 8.
        std::array<float, 4> b{s.border.x, s.border.y, s.border.w, s.border.h};
        problem = readNumbers(data, "border", b, 0.0f, 4096.0f, "[left, bottom, right, top]");
        s.border = {b[0], b[1], b[2], b[3]};
    }
    if (problem.empty()) {
        constexpr std::array<std::string_view, 4> kFills = {"None", "Horizontal", "Vertical",
                                                            "Radial360"};
        problem = readName(data, "fillMethod", s.fillMethod, kFills);
    }
    // pixelPerfect is an action rather than a stored field; it runs once, after size, sprite and
    // the rest have been read.
    if (problem.empty() && pixelPerfect) {
        s.makePixelPerfect();
    }
    return problem;
}

std::string readButton(const Json& data, UiButton& b, const RenderSystem& system) {
    std::string problem = readSprite(data, b, system);
    if (!problem.empty()) {
        return problem;
    }
    FieldReader fields(data);
    fields.optional("isEnabled", b.isEnabled);
    if (!fields.ok()) {
        return fields.error();
    }
    problem = readSpriteName(data, "normalSprite", system, b.normalSprite);
    if (problem.empty()) {
        problem = readSpriteName(data, "pressedSprite", system, b.pressedSprite);
    }
    if (problem.empty()) {
        problem = readSpriteName(data, "disabledSprite", system, b.disabledSprite);
    }
    if (problem.empty()) {
        problem = readVec2(data, "hitPadding", b.hitPadding, 0.0f, 1024.0f);
    }
    // Data that names only normalSprite still gives the button something in `sprite`.
    // UiButton::refreshLook() covers the opposite case, where only `sprite` is given.
    if (problem.empty() && b.sprite == nullptr) {
        b.sprite = b.normalSprite;
    }
    return problem;
}

// Shared by the clip panel and the scroll view. The error text is empty when nothing went wrong,
// so it can be returned as it is.
std::string readClipping(const Json& data, UiClipPanel& panel) {
    FieldReader fields(data);
    fields.optional("clipping", panel.clipping);
    return fields.error();
}

}  // namespace

// Gives false for "type", which checkKeys() lets through on its own, so a caller with its own key
// check must accept that key separately.
bool isWidgetField(std::string_view key) {
    return std::find(kWidgetKeys.begin(), kWidgetKeys.end(), key) != kWidgetKeys.end();
}

// Does not refuse unknown keys; the caller has to check them, and isWidgetField() tells which are
// the shared ones.
std::string readWidgetFields(const Json& data, UiWidget& widget) {
    return readWidget(data, widget);
}

// The builders hold `system` and `root` by reference and run later, so both must outlive the
// factory's use of them.
void registerUiComponents(ComponentFactory& factory, RenderSystem& system, UiRoot& root) {
    factory.add("UiSprite", [&system, &root](SceneObject& object, const Json& data) {
        // Unknown keys are refused before addComponent(), so a misspelt field name leaves the
        // object as it was.
        std::string problem = checkKeys(data, {kWidgetKeys, kSpriteKeys});
        if (!problem.empty()) {
            return problem;
        }
        auto& s = object.addComponent<UiSprite>(system, root);
        return readSprite(data, s, system);
    });
    factory.add("UiButton", [&system, &root](SceneObject& object, const Json& data) {
        std::string problem = checkKeys(data, {kWidgetKeys, kSpriteKeys, kButtonKeys});
        if (!problem.empty()) {
            return problem;
        }
        auto& b = object.addComponent<UiButton>(system, root);
        return readButton(data, b, system);
    });
    factory.add("UiToggle", [&system, &root](SceneObject& object, const Json& data) {
        std::string problem = checkKeys(data, {kWidgetKeys, kSpriteKeys, kButtonKeys, kToggleKeys});
        if (!problem.empty()) {
            return problem;
        }
        auto& t = object.addComponent<UiToggle>(system, root);
        problem = readButton(data, t, system);
        if (!problem.empty()) {
            return problem;
        }
        // The off looks were read by readButton() above. An on look left out stays null, and
        // UiToggle::lookPair() then shows the off one in its place.
        FieldReader fields(data);
        fields.optional("toggle", t.toggle);
        if (!fields.ok()) {
            return fields.error();
        }
        problem = readSpriteName(data, "onNormalSprite", system, t.onNormalSprite);
        if (problem.empty()) {
            problem = readSpriteName(data, "onPressedSprite", system, t.onPressedSprite);
        }
        return problem;
    });
    factory.add("UiTween", [&root](SceneObject& object, const Json& data) {
        std::string problem = checkKeys(data, {{"kind", "from", "to", "delay", "duration", "curve",
                                                "style", "tag", "enabled", "ignoreTimeScale"}});
        if (!problem.empty()) {
            return problem;
        }
        auto& t = object.addComponent<UiTween>(root);
        // A tween is left disabled unless the data says otherwise: an absent "enabled" still leads
        // to setEnabled(false).
        bool enabled = false;
        FieldReader fields(data);
        fields.optional("delay", t.delay, 0.0f, 60.0f)
            .optional("duration", t.duration, 0.0f, 60.0f)
            .optional("tag", t.tag, -1000, 1000)
            .optional("enabled", enabled)
            .optional("ignoreTimeScale", t.ignoreTimeScale);
        if (!fields.ok()) {
            return fields.error();
        }
        t.setEnabled(enabled);
        // Each list follows the order of its enum, as readName() requires.
        constexpr std::array<std::string_view, 4> kKinds = {"Position", "Scale", "Alpha",
                                                            "Rotation"};
        constexpr std::array<std::string_view, 6> kCurves = {"Linear",    "EaseIn",  "EaseOut",
                                                             "EaseInOut", "BackOut", "Bounce"};
        constexpr std::array<std::string_view, 3> kStyles = {"Once", "Loop", "PingPong"};
        problem = readName(data, "kind", t.kind, kKinds);
        if (problem.empty()) {
            problem = readName(data, "curve", t.curve, kCurves);
        }
        if (problem.empty()) {
            problem = readName(data, "style", t.style, kStyles);
        }
        if (problem.empty()) {
            // The kind must be known by now: it picks the default ends, and readEnd() needs it to
            // spread one number over both axes. {"kind": "Scale", "to": [1.5]} runs from (1, 1, 0)
            // to (1.5, 1.5, 0). An alpha by default goes from 0 to 1 in x; position and rotation
            // keep the ends the component was made with.
            if (t.kind == TweenKind::Scale) {
                t.from = {1.0f, 1.0f, 0.0f};
                t.to = {1.0f, 1.0f, 0.0f};
            } else if (t.kind == TweenKind::Alpha) {
                t.from = {0.0f, 0.0f, 0.0f};
                t.to = {1.0f, 0.0f, 0.0f};
            }
            problem = readEnd(data, "from", t.from, t.kind);
        }
        if (problem.empty()) {
            problem = readEnd(data, "to", t.to, t.kind);
        }
        return problem;
    });
    factory.add("UiScrollView", [&system, &root](SceneObject& object, const Json& data) {
        std::string problem = checkKeys(data, {kWidgetKeys,
                                               {"horizontal", "vertical", "content", "clipping",
                                                "momentumDamping", "springStrength"}});
        if (!problem.empty()) {
            return problem;
        }
        auto& v = object.addComponent<UiScrollView>(system, root);
        problem = readWidget(data, v);
        if (problem.empty()) {
            problem = readClipping(data, v);
        }
        if (!problem.empty()) {
            return problem;
        }
        FieldReader fields(data);
        // `content` is kept as a name; nothing here checks that such an object exists.
        fields.optional("horizontal", v.horizontal)
            .optional("vertical", v.vertical)
            .optional("content", v.contentName)
            .optional("momentumDamping", v.momentumDamping, 0.0f, 100.0f)
            .optional("springStrength", v.springStrength, 0.0f, 100.0f);
        return fields.error();
    });
    factory.add("UiClipPanel", [&system, &root](SceneObject& object, const Json& data) {
        std::string problem = checkKeys(data, {kWidgetKeys, {"clipping"}});
        if (!problem.empty()) {
            return problem;
        }
        auto& p = object.addComponent<UiClipPanel>(system, root);
        problem = readWidget(data, p);
        return problem.empty() ? readClipping(data, p) : problem;
    });
    factory.add("UiGrid", [](SceneObject& object, const Json& data) {
        // The shared widget fields are not accepted for a grid, so "size" or "depth" is refused
        // here.
        std::string problem =
            checkKeys(data, {{"cellSize", "columns", "rows", "sorting", "hideInactive"}});
        if (!problem.empty()) {
            return problem;
        }
        auto& g = object.addComponent<UiGrid>();
        FieldReader fields(data);
        fields.optional("columns", g.columns, 0, 1000)
            .optional("rows", g.rows, 0, 1000)
            .optional("hideInactive", g.hideInactive);
        if (!fields.ok()) {
            return fields.error();
        }
        problem = readVec2(data, "cellSize", g.cellSize, 0.0f, 8192.0f);
        if (problem.empty()) {
            constexpr std::array<std::string_view, 2> kSorting = {"None", "Name"};
            problem = readName(data, "sorting", g.sorting, kSorting);
        }
        return problem;
    });
    factory.add("UiProgressBar", [](SceneObject& object, const Json& data) {
        std::string problem = checkKeys(data, {{"foreground", "thumb", "value"}});
        if (!problem.empty()) {
            return problem;
        }
        auto& bar = object.addComponent<UiProgressBar>();
        // Read into a local, then applied with setValue() only when all three fields were good;
        // both names are already stored by then. An absent value sets the present one again.
        float value = bar.value();
        FieldReader fields(data);
        fields.optional("foreground", bar.foregroundName)
            .optional("thumb", bar.thumbName)
            .optional("value", value, 0.0f, 1.0f);
        if (fields.ok()) {
            bar.setValue(value);
        }
        return fields.error();
    });
    factory.add("UiInputBlocker", [&system, &root](SceneObject& object, const Json& data) {
        // Depth is the one field a blocker takes: "size" gives "size: not a field of this
        // component".
        std::string problem = checkKeys(data, {{"depth"}});
        if (!problem.empty()) {
            return problem;
        }
        auto& b = object.addComponent<UiInputBlocker>(system, root);
        int depth = b.depth();
        FieldReader fields(data);
        fields.optional("depth", depth, -10000, 10000);
        b.setDepth(depth);
        return fields.error();
    });
}

}  // namespace mr::engine::ui
