/*
 * Builds renderable components from JSON content and registers a builder for each type name with
 * the component factory. A builder adds the component first, then small readers fill its fields in
 * turn. Each reader returns an empty string on success or a message naming the problem, and the
 * first problem ends the reading. Absent fields keep the component's defaults. A failed builder
 * does not remove the component it added, so the caller must deal with the half-configured object.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Hex.h"
#include "engine/render/Atlas.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RectRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentFactory.h"

namespace mr::engine {

namespace {

// An absent key is not an error and leaves `out` as it was. Both elements are checked before
// anything is written, so a bad value changes nothing either.
std::string readVec2(const nlohmann::json& data, const char* key, Vec2& out) {
    auto it = data.find(key);
    if (it == data.end()) {
        return {};
    }
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        return std::string(key) + ": must be [x, y]";
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return {};
}

std::string readLayer(const nlohmann::json& data, Renderable& r) {
    std::string layer;
    // Starting from the current values means an absent field writes back what was there.
    int order = r.sortingOrder;
    bool visible = r.visible;
    FieldReader fields(data);
    fields.optional("sortingLayer", layer)
        .optional("sortingOrder", order)
        .optional("visible", visible);
    if (!fields.ok()) {
        return fields.error();
    }
    // The name is resolved before anything is stored, so an unknown layer leaves the renderable
    // unchanged.
    if (!layer.empty()) {
        const auto parsed = sortingLayerFromName(layer);
        if (!parsed) {
            return "sortingLayer: unknown layer \"" + layer + "\"";
        }
        r.sortingLayer = *parsed;
    }
    r.sortingOrder = order;
    r.visible = visible;
    return {};
}

std::string readSprite(const nlohmann::json& data, const RenderSystem& system, const Sprite*& out) {
    std::string name;
    FieldReader fields(data);
    fields.optional("sprite", name);
    if (!fields.ok()) {
        return fields.error();
    }
    // Without any art loaded (logic-only games in tests and tools) sprites draw nothing;
    // with art loaded a name it lacks is a content error.
    if (name.empty() || !system.atlas()) {
        return {};
    }
    // The component keeps this raw pointer and does not own the sprite, which must therefore
    // outlive its use in drawing.
    out = system.atlas()->find(name);
    if (out == nullptr) {
        return "sprite: no sprite \"" + name + "\" in the art";
    }
    return {};
}

std::string readColorField(const nlohmann::json& data, Color& out) {
    auto it = data.find("color");
    if (it == data.end()) {
        return {};
    }
    // readColor's messages carry no field name so that it can serve other fields; the prefix is
    // added here.
    std::string problem = readColor(*it, out);
    return problem.empty() ? problem : "color: " + problem;
}

}  // namespace

// Accepts a hex string or an array of whole numbers, with alpha optional in both. `out` is written
// only once every channel has passed, so a failure leaves the old colour.
std::string readColor(const nlohmann::json& value, Color& out) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            return "must be \"#rrggbb\" or \"#rrggbbaa\"";
        }
        unsigned char bytes[4] = {0, 0, 0, 255};
        // Each step reads the two digits after position i: "#ff8000" gives 255, 128 and 0, and
        // alpha keeps its preset 255. The length check above limits this to four bytes.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = hexDigit(s[i + 1]);
            const int lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
            if (hi < 0 || lo < 0) {
                return "has a non-hex digit";
            }
            bytes[i / 2] = static_cast<unsigned char>(hi * 16 + lo);
        }
        out = {bytes[0], bytes[1], bytes[2], bytes[3]};
        return {};
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        unsigned char bytes[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The type is tested first, so fractions and strings are refused before any conversion
            // to int.
            if (!value[i].is_number_integer() || value[i].get<int>() < 0 ||
                value[i].get<int>() > 255) {
                return "channels must be whole numbers 0..255";
            }
            bytes[i] = static_cast<unsigned char>(value[i].get<int>());
        }
        out = {bytes[0], bytes[1], bytes[2], bytes[3]};
        return {};
    }
    return "must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]";
}

// The builders hold references to `system` and `rng`, so both must outlive every use of the
// factory. All emitters built here draw from the same random generator, so the order in which they
// emit affects each other's numbers.
void registerRenderComponents(ComponentFactory& factory, RenderSystem& system, Rng& rng) {
    factory.add("SpriteRenderer", [&system](SceneObject& object, const nlohmann::json& data) {
        auto& r = object.addComponent<SpriteRenderer>(system);
        // A negative value stands for an absent field, so a negative alpha in the data is ignored
        // in the same way.
        float alpha = -1.0f;
        FieldReader fields(data);
        fields.optional("flipX", r.flipX).optional("alpha", alpha);
        if (!fields.ok()) {
            return fields.error();
        }
        std::string problem = readSprite(data, system, r.sprite);
        if (problem.empty()) {
            problem = readColorField(data, r.color);
        }
        if (problem.empty()) {
            problem = readLayer(data, r);
        }
        // Applied after the colour is read, because reading a colour replaces all four channels,
        // alpha included.
        if (alpha >= 0.0f) {
            r.setAlpha(alpha);
        }
        return problem;
    });
    factory.add("RectRenderer", [&system](SceneObject& object, const nlohmann::json& data) {
        auto& r = object.addComponent<RectRenderer>(system);
        // Reading stops at the first problem, so fields after it keep their defaults.
        std::string problem = readVec2(data, "size", r.size);
        if (problem.empty()) {
            problem = readVec2(data, "pivot", r.pivot);
        }
        if (problem.empty()) {
            problem = readColorField(data, r.color);
        }
        if (problem.empty()) {
            problem = readLayer(data, r);
        }
        return problem;
    });
    factory.add("ParticleEmitter",
                [&system, &rng](SceneObject& object, const nlohmann::json& data) {
                    auto& p = object.addComponent<ParticleEmitter>(system, rng);
                    // A reference to the component's own settings: values read before an error
                    // stay in it.
                    ParticleEmitter::Settings& s = p.settings;
                    FieldReader fields(data);
                    fields.optional("maxParticles", s.maxParticles)
                        .optional("burst", s.burst)
                        .optional("rate", s.rate)
                        .optional("duration", s.duration)
                        .optional("looping", s.looping)
                        .optional("lifetime", s.lifetime)
                        .optional("speedMin", s.speedMin)
                        .optional("speedMax", s.speedMax)
                        .optional("directionDegrees", s.directionDegrees)
                        .optional("spreadDegrees", s.spreadDegrees)
                        .optional("startSize", s.startSize)
                        .optional("endSize", s.endSize)
                        .optional("fadeOut", s.fadeOut)
                        .optional("playOnEnable", s.playOnEnable);
                    if (!fields.ok()) {
                        return fields.error();
                    }
                    // The limit bounds the memory one effect can claim, since restart() reserves
                    // room for this many particles.
                    if (s.maxParticles < 0 || s.maxParticles > 4096) {
                        // The explicit string matters: a lambda without a declared return type
                        // needs the same type from every return.
                        return std::string("maxParticles: must be 0..4096");
                    }
                    std::string problem = readVec2(data, "gravity", s.gravity);
                    if (problem.empty()) {
                        problem = readColorField(data, s.color);
                    }
                    if (problem.empty()) {
                        // Without a sprite name the pointer stays null and the emitter draws
                        // coloured squares.
                        problem = readSprite(data, system, p.sprite);
                    }
                    if (problem.empty()) {
                        problem = readLayer(data, p);
                    }
                    return problem;
                });
}

}  // namespace mr::engine
