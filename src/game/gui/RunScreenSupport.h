#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"

namespace mr::engine::ui {
class UiLabel;
}

namespace mr {

// What the end-of-run screens reach outside the interface: analytics, the generic popups,
// the game services' per-run state and the shown texts. The composition root connects
// every entry once at start (RunScreenWiring); a part not built yet is bound to a stand-in
// that says so once.
struct RunScreenLinks {
    // Analytics: an event (category, action, label, value; value < 0: none) and a screen.
    std::function<void(const std::string&, const std::string&, const std::string&, long long)>
        registerEvent;
    std::function<void(const std::string&)> registerScreen;
    std::function<void()> flushAnalytics;
    // Popups: whether one is open; a continue popup with one text (replacing any open one
    // when `replace`); a question with two buttons (their texts' keys) and its answer.
    std::function<bool()> isPopupOpen;
    std::function<void(const std::string&, bool replace)> showContinuePopup;
    std::function<void(const std::string&, const std::string&, const std::string&,
                       std::function<void(bool)>)>
        showTextButtonPopup;
    std::function<void(const std::string&, std::function<void(bool)>)> showYesNoPopup;
    // Game services: forget what was reported in this run; publish a leaderboard score.
    std::function<void()> resetSocialElements;
    std::function<void(const std::string&, long long)> publishScore;
    std::function<void(const std::string&)> showLeaderboard;
    // The shown text of a localisation key.
    std::function<std::string(std::string_view)> text;
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("registerEvent", registerEvent);
        visit("registerScreen", registerScreen);
        visit("flushAnalytics", flushAnalytics);
        visit("isPopupOpen", isPopupOpen);
        visit("showContinuePopup", showContinuePopup);
        visit("showTextButtonPopup", showTextButtonPopup);
        visit("showYesNoPopup", showYesNoPopup);
        visit("resetSocialElements", resetSocialElements);
        visit("publishScore", publishScore);
        visit("showLeaderboard", showLeaderboard);
        visit("text", text);
    }

    // Calls that tolerate an entry nobody connected.
    void event(const std::string& category, const std::string& action, const std::string& label,
               long long value = -1) const {
        if (registerEvent) {
            registerEvent(category, action, label, value);
        }
    }
    void screen(const std::string& name) const {
        if (registerScreen) {
            registerScreen(name);
        }
    }
    std::string tr(std::string_view key) const { return text ? text(key) : std::string(key); }
    bool popupOpen() const { return isPopupOpen && isPopupOpen(); }
};

// Registers a screen as its game's instance of T while it exists, so the composition root
// and tests find it (game.find<GuiPause>()).
template <typename T>
class SelfRegistration {
  public:
    SelfRegistration(Game& game, T* self) : _game(game), _self(self) {
        game.registerInstance<T>(self);
    }
    ~SelfRegistration() { _game.unregisterInstance<T>(_self); }
    SelfRegistration(const SelfRegistration&) = delete;
    SelfRegistration& operator=(const SelfRegistration&) = delete;

  private:
    Game& _game;
    T* _self;
};

// Finds the widgets of a screen by object name under its root object. A missing object is
// a content error: the game refuses to start, naming the file and the object.
class WidgetFinder {
  public:
    WidgetFinder(Game& game, engine::SceneObject& root, std::string file)
        : _game(game), _root(root), _file(std::move(file)) {}

    engine::SceneObject* object(const std::string& name);
    // `kind` names the component in the error ("UiLabel").
    template <typename T>
    T* widget(const std::string& name, const char* kind) {
        engine::SceneObject* o = object(name);
        if (!o) {
            return nullptr;
        }
        T* t = o->getComponent<T>();
        if (!t) {
            fail(name, std::string("lacks its ") + kind + " component");
        }
        return t;
    }
    bool ok() const { return _ok; }

  private:
    void fail(const std::string& name, const std::string& what);

    Game& _game;
    engine::SceneObject& _root;
    std::string _file;
    bool _ok = true;
};

// The object named `name` at or under `root`, depth first; nullptr when none.
engine::SceneObject* findDescendant(engine::SceneObject& root, std::string_view name);

// Shows or hides an object (nullptr is ignored).
inline void setVisible(engine::SceneObject* o, bool visible) {
    if (o && o->activeSelf() != visible) {
        o->setActive(visible);
    }
}
// The alpha of an object's widget, or of every widget directly below it.
void setObjectAlpha(engine::SceneObject* o, float alpha);
float objectAlpha(const engine::SceneObject* o);
void setLabel(engine::ui::UiLabel* label, std::string_view text);

// "H:mm:ss" of a count of seconds; "00:00:00" once it is negative.
std::string formatCountdown(long long seconds);
// Replaces every "%d" with `value`.
std::string replaceNumber(std::string text, long long value);

}  // namespace mr
