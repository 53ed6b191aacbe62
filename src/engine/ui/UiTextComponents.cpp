/*
 * Teaches the component factory to build a text label from JSON. The registered function refuses
 * unknown fields, adds the label, reads the widget fields and then its own, and sets the text once
 * all checks have passed. Each step reports a problem as a string, where empty means success, and
 * the first problem ends the work. Fields that are absent keep the label's defaults.
 */
#include "engine/ui/UiTextComponents.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/FieldReader.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentFactory.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiLabel.h"

namespace mr::engine::ui {

namespace {

constexpr std::size_t kMaxFontName = 256;

// The label's own fields (the widget fields are read by the toolkit).
constexpr std::string_view kLabelKeys[] = {"text",      "key",      "fontSize",    "minFontSize",
                                           "alignment", "overflow", "effectColor", "effect",
                                           "maxLines",  "spacingY", "markup",      "font"};

std::string checkKeys(const nlohmann::json& data) {
    for (const auto& item : data.items()) {
        const std::string& key = item.key();
        // "type" is let through although neither list has to name it. The first key that matches
        // nothing is the one reported.
        if (key == "type" || isWidgetField(key) ||
            std::find(std::begin(kLabelKeys), std::end(kLabelKeys), key) != std::end(kLabelKeys)) {
            continue;
        }
        return key + ": not a field of this component";
    }
    return {};
}

std::string readColorOf(const nlohmann::json& data, const char* key, Color& out) {
    auto it = data.find(key);
    if (it == data.end()) {
        return {};
    }
    const std::string problem = readColor(*it, out);
    // The key is put in front so that the message names the field, as the other checks here do.
    return problem.empty() ? problem : std::string(key) + ": " + problem;
}

template <typename T, std::size_t N>
std::string readChoice(const nlohmann::json& data, const char* key,
                       const std::pair<const char*, T> (&choices)[N], T& out) {
    // A missing key is no error: `out` keeps the value the caller put in.
    auto it = data.find(key);
    if (it == data.end()) {
        return {};
    }
    std::string names;
    for (const auto& c : choices) {
        // The type is tested first because `get_ref` to a string throws on other JSON types. A
        // number therefore matches no choice and ends in the message below.
        if (it->is_string() && it->get_ref<const std::string&>() == c.first) {
            out = c.second;
            return {};
        }
        // The list of names grows while the search goes on and is used only when nothing matched,
        // as in: effect: must be one of "shadow", "outline".
        names += names.empty() ? "\"" : ", \"";
        names += c.first;
        names += "\"";
    }
    return std::string(key) + ": must be one of " + names;
}

}  // namespace

void registerUiTextComponents(ComponentFactory& factory, RenderSystem& system, UiRoot& root,
                              GlyphCache& glyphs, const Localization& localization) {
    // The function keeps references to all four services, so they must outlive its use by the
    // factory.
    factory.add("UiLabel", [&system, &root, &glyphs, &localization](SceneObject& object,
                                                                    const nlohmann::json& data) {
        // Comes before `addComponent`, so a misspelt field leaves the object without a new label.
        // Problems found further down are returned with the label already added.
        std::string problem = checkKeys(data);
        if (!problem.empty()) {
            return problem;
        }
        auto& label = object.addComponent<UiLabel>(system, root, glyphs, &localization);
        problem = readWidgetFields(data, label);
        if (!problem.empty()) {
            return problem;
        }
        std::string text;
        std::string key;
        // Starts from the label's default, so the comparison with `minFontSize` also holds when
        // the content gives no `fontSize`.
        int fontSize = label.fontSize;
        // -1 means not given; the accepted range starts at 1, so content cannot produce it.
        int minFontSize = -1;
        FieldReader fields(data);
        // Texts and sizes go into locals because they are checked further before the label gets
        // them; the rest is read straight into the label. One `ok` after the chain covers all of
        // these reads.
        fields.optional("text", text)
            .optional("key", key)
            .optional("fontSize", fontSize, 4, 256)
            .optional("minFontSize", minFontSize, 1, 256)
            .optional("maxLines", label.maxLines, 0, 1000)
            .optional("spacingY", label.spacingY, -256.0f, 256.0f)
            .optional("markup", label.markup)
            .optional("font", label.font);
        if (!fields.ok()) {
            return fields.error();
        }
        // Counts bytes, not letters: in UTF-8 an "é" takes two.
        if (text.size() > Localization::kMaxTextBytes) {
            return "text: longer than " + std::to_string(Localization::kMaxTextBytes) + " bytes";
        }
        if (key.size() > Localization::kMaxKeyBytes) {
            return "key: longer than " + std::to_string(Localization::kMaxKeyBytes) + " bytes";
        }
        if (label.font.size() > kMaxFontName) {
            return "font: longer than " + std::to_string(kMaxFontName) + " characters";
        }
        // The search covers the whole name, so "my..font.ttf" is refused too, not just a ".."
        // folder.
        if (!label.font.empty() &&
            (label.font[0] == '/' || label.font.find("..") != std::string::npos)) {
            // Spelled out as a string because all returns of a lambda without a declared return
            // type must have the same type; a bare literal would not compile.
            return std::string(
                "font: must be a file inside the content folder (no \"/\" first, no \"..\")");
        }
        if (minFontSize > fontSize) {
            return "minFontSize: must not be larger than fontSize (" + std::to_string(fontSize) +
                   ")";
        }
        label.fontSize = fontSize;
        // Without a given minimum the default is lowered to fit: a default of 12 with a `fontSize`
        // of 10 becomes 10. A given minimum that is too large was refused above instead.
        label.minFontSize = minFontSize < 0 ? std::min(label.minFontSize, fontSize) : minFontSize;
        static constexpr std::pair<const char*, TextAlign> kAlignments[] = {
            {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
        static constexpr std::pair<const char*, TextOverflow> kOverflows[] = {
            {"clamp", TextOverflow::Clamp},
            {"shrink", TextOverflow::ShrinkContent},
            {"resizeFreely", TextOverflow::ResizeFreely},
            {"resizeHeight", TextOverflow::ResizeHeight}};
        static constexpr std::pair<const char*, TextEffect> kEffects[] = {
            {"shadow", TextEffect::Shadow}, {"outline", TextEffect::Outline}};
        // Each later read runs only while `problem` is empty, so the first failure is the one
        // returned.
        problem = readChoice(data, "alignment", kAlignments, label.alignment);
        if (problem.empty()) {
            problem = readChoice(data, "overflow", kOverflows, label.overflow);
        }
        if (problem.empty()) {
            problem = readChoice(data, "effect", kEffects, label.effect);
        }
        if (problem.empty()) {
            problem = readColorOf(data, "effectColor", label.effectColor);
        }
        if (!problem.empty()) {
            return problem;
        }
        label.setText(text);
        // Set after the plain text, so the key has the last word when content gives both.
        if (!key.empty()) {
            label.setKey(key);
        }
        return std::string();
    });
}

}  // namespace mr::engine::ui
