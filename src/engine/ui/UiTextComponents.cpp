#include "engine/ui/UiTextComponents.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/FieldReader.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentFactory.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiLabel.h"

namespace mr::engine::ui {

namespace {

constexpr std::size_t kMaxFontName = 256;

std::string number(float v) {
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string readPair(const nlohmann::json& data, const char* key, Vec2& out, float lo, float hi) {
    auto it = data.find(key);
    if (it == data.end()) {
        return {};
    }
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        return std::string(key) + ": must be [x, y]";
    }
    const double x = (*it)[0].get<double>();
    const double y = (*it)[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || x < lo || x > hi || y < lo || y > hi) {
        return std::string(key) + ": each must be a number from " + number(lo) + " to " +
               number(hi);
    }
    out = {static_cast<float>(x), static_cast<float>(y)};
    return {};
}

std::string readColorOf(const nlohmann::json& data, const char* key, Color& out) {
    auto it = data.find(key);
    if (it == data.end()) {
        return {};
    }
    const std::string problem = readColor(*it, out);
    return problem.empty() ? problem : std::string(key) + ": " + problem;
}

template <typename T, std::size_t N>
std::string readChoice(const nlohmann::json& data, const char* key,
                       const std::pair<const char*, T> (&choices)[N], T& out) {
    auto it = data.find(key);
    if (it == data.end()) {
        return {};
    }
    std::string names;
    for (const auto& c : choices) {
        if (it->is_string() && it->get_ref<const std::string&>() == c.first) {
            out = c.second;
            return {};
        }
        names += names.empty() ? "\"" : ", \"";
        names += c.first;
        names += "\"";
    }
    return std::string(key) + ": must be one of " + names;
}

}  // namespace

void registerUiTextComponents(ComponentFactory& factory, RenderSystem& system, UiRoot& root,
                              GlyphCache& glyphs, const Localization& localization) {
    factory.add("UiLabel", [&system, &root, &glyphs, &localization](SceneObject& object,
                                                                    const nlohmann::json& data) {
        auto& label = object.addComponent<UiLabel>(system, root, glyphs, &localization);
        std::string text;
        std::string key;
        int depth = label.depth();
        int fontSize = label.fontSize;
        int minFontSize = -1;
        FieldReader fields(data);
        fields.optional("text", text)
            .optional("key", key)
            .optional("fontSize", fontSize, 4, 256)
            .optional("minFontSize", minFontSize, 1, 256)
            .optional("depth", depth, -100000, 100000)
            .optional("alpha", label.alpha, 0.0f, 1.0f)
            .optional("maxLines", label.maxLines, 0, 1000)
            .optional("spacingY", label.spacingY, -256.0f, 256.0f)
            .optional("markup", label.markup)
            .optional("font", label.font);
        if (!fields.ok()) {
            return fields.error();
        }
        if (text.size() > Localization::kMaxTextBytes) {
            return "text: longer than " + std::to_string(Localization::kMaxTextBytes) + " bytes";
        }
        if (key.size() > Localization::kMaxKeyBytes) {
            return "key: longer than " + std::to_string(Localization::kMaxKeyBytes) + " bytes";
        }
        if (label.font.size() > kMaxFontName) {
            return "font: longer than " + std::to_string(kMaxFontName) + " characters";
        }
        if (!label.font.empty() &&
            (label.font[0] == '/' || label.font.find("..") != std::string::npos)) {
            return std::string(
                "font: must be a file inside the content folder (no \"/\" first, no \"..\")");
        }
        if (minFontSize > fontSize) {
            return "minFontSize: must not be larger than fontSize (" + std::to_string(fontSize) +
                   ")";
        }
        label.fontSize = fontSize;
        label.minFontSize = minFontSize < 0 ? std::min(label.minFontSize, fontSize) : minFontSize;
        label.setDepth(depth);
        static constexpr std::pair<const char*, TextAlign> kAlignments[] = {
            {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
        static constexpr std::pair<const char*, TextOverflow> kOverflows[] = {
            {"clamp", TextOverflow::Clamp},
            {"shrink", TextOverflow::ShrinkContent},
            {"resizeFreely", TextOverflow::ResizeFreely},
            {"resizeHeight", TextOverflow::ResizeHeight}};
        static constexpr std::pair<const char*, TextEffect> kEffects[] = {
            {"shadow", TextEffect::Shadow}, {"outline", TextEffect::Outline}};
        std::string problem = readChoice(data, "alignment", kAlignments, label.alignment);
        if (problem.empty()) {
            problem = readChoice(data, "overflow", kOverflows, label.overflow);
        }
        if (problem.empty()) {
            problem = readChoice(data, "effect", kEffects, label.effect);
        }
        if (problem.empty()) {
            problem = readColorOf(data, "color", label.color);
        }
        if (problem.empty()) {
            problem = readColorOf(data, "effectColor", label.effectColor);
        }
        if (problem.empty()) {
            problem = readPair(data, "size", label.size, 0.0f, 8192.0f);
        }
        if (problem.empty()) {
            problem = readPair(data, "pivot", label.pivot, 0.0f, 1.0f);
        }
        if (!problem.empty()) {
            return problem;
        }
        label.setText(text);
        if (!key.empty()) {
            label.setKey(key);
        }
        return std::string();
    });
}

}  // namespace mr::engine::ui
