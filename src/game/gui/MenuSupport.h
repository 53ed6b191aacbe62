#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/SceneObject.h"

namespace mr {

class Game;

// Helpers the menu screens share: finding their widgets by object name, shown texts,
// analytics names and the configured links.

// The first object called `name` in the tree under `root` (itself included), depth first.
engine::SceneObject* findObject(engine::SceneObject& root, std::string_view name);

template <typename T>
T* findComponent(engine::SceneObject& root, std::string_view name) {
    engine::SceneObject* object = findObject(root, name);
    return object ? object->getComponent<T>() : nullptr;
}

// Collects a screen's widgets; a missing one is a content problem naming the layout file
// and the object, and the game refuses to start on it.
class WidgetFinder {
  public:
    WidgetFinder(Game& game, engine::SceneObject& root, std::string file)
        : _game(&game), _root(&root), _file(std::move(file)) {}

    engine::SceneObject* object(std::string_view name);
    template <typename T>
    T* need(std::string_view name, const char* what) {
        engine::SceneObject* o = object(name);
        if (!o) {
            return nullptr;
        }
        T* c = o->getComponent<T>();
        if (!c) {
            refuse(name, std::string("has no ") + what);
        }
        return c;
    }
    // Like need, without complaining when the object is absent.
    template <typename T>
    T* optional(std::string_view name) {
        return findComponent<T>(*_root, name);
    }
    void refuse(std::string_view name, const std::string& problem);
    bool ok() const { return _ok; }

  private:
    Game* _game;
    engine::SceneObject* _root;
    std::string _file;
    bool _ok = true;
};

// The shown text of a localisation key in the current language.
std::string menuText(const Game& game, std::string_view key);

// Analytics: a screen name, and an event.
void registerAnalyticsScreen(Game& game, std::string_view name);
void registerAnalyticsEvent(Game& game, std::string_view category, std::string_view action,
                            std::string_view label, std::optional<int> value = std::nullopt);

// Opens a configured web address with the platform's opener; an empty one is logged.
void openConfiguredLink(Game& game, std::string_view what, const std::string& url);

}  // namespace mr
