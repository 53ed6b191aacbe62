#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "game/core/GameComponent.h"
#include "game/gui/MenuTypes.h"

namespace mr::engine::ui {
class UiTween;
}

namespace mr {

class GuiController;

// Base of every screen and shared part: plays the screen's tagged show and hide tween
// sets and tells the screen when a set has finished. A screen never moves on before its
// hide tweens are over.
//
// Fields read from data: "tweenObjects": names of objects (searched under this object,
// itself included) whose UiTween components belong to this screen; with none given,
// every UiTween under the object belongs to it.
class GuiBase : public GameComponent {
  public:
    using simpleDelegate = std::function<void()>;

    explicit GuiBase(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader& fields);

    // Seconds left of the playing set; 0 or more: animating; -1: idle.
    float animBlockTimer = -1.0f;
    MenuTweenType animTweenType = MenuTweenType::None;

    bool isAnimating() const { return animBlockTimer >= 0.0f; }
    // Length of a tag's set: the largest delay + duration among its tweens, 0 when empty.
    float tweensCacheDuration(MenuTweenType type) const;
    const std::vector<engine::ui::UiTween*>& tweens(MenuTweenType type) const;

    // Plays the set of `type`; `callback` runs once when every tween of it has finished
    // (at once for an empty set).
    virtual void playTweens(MenuTweenType type, simpleDelegate callback,
                            MenuType nextMenu = MenuType::None);

    GuiController* controller() const;
    // The button sound (HitButton) every accepted tap plays.
    void playButtonSound() const;

    // Wakes the screen or part once (the controller does it for every one it builds, so
    // a missing widget refuses the start); `file` names the layout in problems.
    void prepare(const std::string& file);
    const std::string& sourceFile() const { return _sourceFile; }
    // The tween step, also reachable from tests that drive a screen by hand.
    void stepTweens(float dt);

  protected:
    // Collects the sets of Begin and End (and of `extraTags`, set by a screen's
    // constructor before it wakes) from the tween objects.
    virtual void onAwake();
    virtual void onEnableActions() {}
    virtual void onDisableActions() {}
    // Runs every frame while the object is active (the tween step first; a screen that
    // overrides it calls GuiBase::onUpdate).
    virtual void onUpdate(float unscaledDt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Caches one tag's tweens; a second time logs "tweens for type <tag> already cached".
    void cacheTweens(MenuTweenType type);
    std::vector<MenuTweenType> extraTags;
    std::vector<std::string> tweenObjects;

    // The object called `name` under this one (itself included), or nullptr.
    engine::SceneObject* findObject(const std::string& name) const;
    // The component T on the object called `name`; when it is missing the start is
    // refused with the layout file and the object named.
    template <typename T>
    T* widget(const std::string& name) {
        engine::SceneObject* object = findObject(name);
        T* found = object ? object->template getComponent<T>() : nullptr;
        if (!found) {
            missingWidget(name);
        }
        return found;
    }
    // The object called `name`; the start is refused when it is missing.
    engine::SceneObject* requiredObject(const std::string& name);
    void missingWidget(const std::string& name);

  private:
    std::array<std::vector<engine::ui::UiTween*>, static_cast<int>(MenuTweenType::Max)>
        _tweensCache;
    std::array<float, static_cast<int>(MenuTweenType::Max)> _tweensCacheDuration{};
    std::array<bool, static_cast<int>(MenuTweenType::Max)> _cached{};
    simpleDelegate _onAnimFinish;
    engine::Subscription _update;
    std::string _sourceFile;
    bool _prepared = false;
};

}  // namespace mr
