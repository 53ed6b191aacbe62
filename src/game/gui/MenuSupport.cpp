/*
 * Gives the menu screens shared helpers for finding widgets, reading texts, reporting analytics
 * and opening links. Widget lookups walk the object tree, and a failed required one ends in
 * refuse, which stops the game from starting. Analytics and links are milder: without an analytics
 * service, or when a link cannot be opened, a log line is all that happens.
 */
#include "game/gui/MenuSupport.h"

#include "engine/ui/Localization.h"
#include "game/core/Game.h"
#include "game/services/IAnalytics.h"

namespace mr {

// Checks the object itself before its children, so with duplicate names the first in child order,
// at whatever depth, wins. Returns null when nothing matches.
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

// Returns to the caller after recording the problem, so one pass over a screen can report several
// missing widgets. Callers still receive null and must check it, and ok() stays false from then
// on.
void WidgetFinder::refuse(std::string_view name, const std::string& problem) {
    _ok = false;
    const std::string line = _file + ": object \"" + std::string(name) + "\" " + problem;
    _game->log().line(line);
    _game->refuseStart(line);
}

std::string menuText(const Game& game, std::string_view key) {
    return std::string(game.localization().get(key));
}

void registerAnalyticsScreen(Game& game, std::string_view name) {
    if (IAnalytics* analytics = game.find<IAnalytics>()) {
        analytics->RegisterScreen(name);
        return;
    }
    game.log().line("Analytics screen: " + std::string(name));
}

void registerAnalyticsEvent(Game& game, std::string_view category, std::string_view action,
                            std::string_view label, std::optional<int> value) {
    if (IAnalytics* analytics = game.find<IAnalytics>()) {
        // Tests whether a value was given, not whether it is non-zero, so an explicit 0 is still
        // sent.
        if (value) {
            analytics->RegisterEvent(category, action, label, *value);
        } else {
            analytics->RegisterEvent(category, action, label);
        }
        return;
    }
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
