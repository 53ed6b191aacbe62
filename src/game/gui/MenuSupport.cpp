#include "game/gui/MenuSupport.h"

#include "engine/ui/Localization.h"
#include "game/core/Game.h"
#if __has_include("game/services/IAnalytics.h")
#include "game/services/IAnalytics.h"
#define MR_MENUS_HAVE_ANALYTICS 1
#endif

namespace mr {

engine::SceneObject* findObject(engine::SceneObject& root, std::string_view name) {
    if (root.name() == name) {
        return &root;
    }
    for (engine::SceneObject* child : root.children()) {
        if (engine::SceneObject* found = findObject(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

engine::SceneObject* WidgetFinder::object(std::string_view name) {
    engine::SceneObject* o = findObject(*_root, name);
    if (!o) {
        refuse(name, "is missing");
    }
    return o;
}

void WidgetFinder::refuse(std::string_view name, const std::string& problem) {
    _ok = false;
    const std::string line = _file + ": object \"" + std::string(name) + "\" " + problem;
    _game->log().line(line);
    _game->refuseStart(line);
}

namespace {

// The game's text tables (or a registered table while the game keeps none).
template <typename G>
auto textsOf(const G& game, int) -> decltype(&game.localization()) {
    return &game.localization();
}
template <typename G>
const engine::ui::Localization* textsOf(const G& game, long) {
    return game.template find<engine::ui::Localization>();
}

}  // namespace

std::string menuText(const Game& game, std::string_view key) {
    if (const engine::ui::Localization* texts = textsOf(game, 0)) {
        return std::string(texts->get(key));
    }
    return std::string(key);
}

void registerAnalyticsScreen(Game& game, std::string_view name) {
#ifdef MR_MENUS_HAVE_ANALYTICS
    if (IAnalytics* analytics = game.find<IAnalytics>()) {
        analytics->RegisterScreen(name);
        return;
    }
#endif
    game.log().line("Analytics screen: " + std::string(name));
}

void registerAnalyticsEvent(Game& game, std::string_view category, std::string_view action,
                            std::string_view label, std::optional<int> value) {
#ifdef MR_MENUS_HAVE_ANALYTICS
    if (IAnalytics* analytics = game.find<IAnalytics>()) {
        if (value) {
            analytics->RegisterEvent(category, action, label, *value);
        } else {
            analytics->RegisterEvent(category, action, label);
        }
        return;
    }
#endif
    std::string line = "Analytics event: " + std::string(category) + " / " + std::string(action) +
                       " / " + std::string(label);
    if (value) {
        line += " = " + std::to_string(*value);
    }
    game.log().line(line);
}

void openConfiguredLink(Game& game, std::string_view what, const std::string& url) {
    if (url.empty()) {
        game.log().line("No link configured for " + std::string(what));
        return;
    }
    if (!game.platform().openUrl(url)) {
        game.log().line("Could not open the link for " + std::string(what));
    }
}

}  // namespace mr
