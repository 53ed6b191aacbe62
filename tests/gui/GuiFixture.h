/*
 * Boots the game for interface tests and lets them hang extra screens and parts under the
 * interface root. The counting classes tally each call and then pass tween requests on to the real
 * base classes, so the controller's behaviour stays intact. GuiGame looks up the controller and
 * popup manager, by default clears the opening popup and waits for rest, then offers helpers that
 * step frames, add objects and press back. Tests drive the controller between those steps and read
 * the tallies.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiTween.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiMenuBase.h"
#include "game/gui/GuiMenuPartBase.h"
#include "game/gui/PopupManager.h"
#include "support/BootedGame.h"
#include "support/GuiTaps.h"

namespace mr::test {

// A screen that counts what the controller asks of it.
class CountingScreen : public GuiMenuBase {
  public:
    explicit CountingScreen(Game& game) : GuiMenuBase(game) {}
    void onPressBackButton() override { ++backs; }
    void playTweens(MenuTweenType type, simpleDelegate callback,
                    MenuType nextMenu = MenuType::None) override {
        // A type not played before starts at zero in the map, so the first request makes it 1. The
        // count goes up even when the object has no tween of that type.
        ++plays[type];
        GuiMenuBase::playTweens(type, std::move(callback), nextMenu);
    }
    int enables = 0;
    int backs = 0;
    std::map<MenuTweenType, int> plays;

  protected:
    void onEnableActions() override {
        // Each enabling also plays the Begin set, so it adds one to plays[Begin] as well as to
        // enables.
        ++enables;
        playTweens(MenuTweenType::Begin, nullptr);
    }
};

// A part that counts the sets it plays.
class CountingPart : public GuiMenuPartBase {
  public:
    explicit CountingPart(Game& game) : GuiMenuPartBase(game) {}
    void playTweens(MenuTweenType type, simpleDelegate callback,
                    MenuType nextMenu = MenuType::None) override {
        ++plays[type];
        GuiMenuPartBase::playTweens(type, std::move(callback), nextMenu);
    }
    std::map<MenuTweenType, int> plays;
};

// Tween lengths of a test screen or part, in seconds (0: no tween of that tag).
struct Sets {
    float begin = 0.0f;
    float end = 0.0f;
};

// The shipped game, booted, at its main menu, with helpers that add test screens and
// parts under the interface root the way the controller builds its layouts.
struct GuiGame {
    // With `quietMenu`, the first main menu's question (notifications) is taken off the
    // screen unanswered, so a test starts with no popup.
    explicit GuiGame(std::uint64_t seed = 3, bool quietMenu = true) : booted(seed) {
        controller = booted.game.find<GuiController>();
        popups = booted.game.find<PopupManager>();
        // A missing controller or popup manager ends the setup early and leaves that pointer null,
        // so a test should check the boot result before using either.
        if (!quietMenu || !controller || !popups) {
            return;
        }
        // The popup does not have to be up right after boot, so up to 120 frames are given to it.
        // If none comes, the loop below does nothing.
        runUntil(
            booted.game, [this] { return popups->isPopupActive(); }, 120);
        while (popups->isPopupActive()) {
            popups->closePopup();
        }
        // Lets the closing movement finish, so a test does not begin in the middle of an
        // animation.
        settle();
    }
    Game& game() { return booted.game; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            booted.game.frame();
        }
    }

    engine::ui::UiTween& addTween(engine::SceneObject& object, MenuTweenType tag, float length) {
        auto& tween = object.addComponent<engine::ui::UiTween>(booted.game.uiRoot());
        tween.kind = engine::ui::TweenKind::Scale;
        // Both ends are scale 1, so the tween takes up time without changing how the object looks;
        // a test controls just its length and tag.
        tween.from = {1.0f, 1.0f, 1.0f};
        tween.to = {1.0f, 1.0f, 1.0f};
        tween.delay = 0.0f;
        tween.duration = length;
        tween.tag = static_cast<int>(tag);
        return tween;
    }

    template <typename T = CountingScreen>
    T& addScreen(MenuType type, bool back, bool green, bool info, Sets sets = {}) {
        auto& object = booted.game.scene().createObject("Test" + std::string(menuTypeName(type)),
                                                        booted.game.interfaceObject());
        // The object is switched off before the component is added, so the screen is set up while
        // hidden.
        object.setActive(false);
        T& screen = object.addComponent<T>(booted.game);
        screen.menuType = type;
        screen.hasBackButton = back;
        screen.hasGreenBackground = green;
        screen.hasInfobar = info;
        if (sets.begin > 0.0f) {
            addTween(object, MenuTweenType::Begin, sets.begin);
        }
        if (sets.end > 0.0f) {
            addTween(object, MenuTweenType::End, sets.end);
        }
        // Comes after the flags and tweens are set, so that whatever prepare reads from the object
        // is already in place.
        screen.prepare("test screen");
        return screen;
    }

    // Built in the same order as a screen, but with 0.2 s Begin and End tweens unless the caller
    // passes other lengths.
    CountingPart& addPart(MenuPartType type, Sets sets = {0.2f, 0.2f}) {
        auto& object = booted.game.scene().createObject(
            "Test" + std::string(menuPartTypeName(type)), booted.game.interfaceObject());
        object.setActive(false);
        CountingPart& part = object.addComponent<CountingPart>(booted.game);
        part.menuPartType = type;
        if (sets.begin > 0.0f) {
            addTween(object, MenuTweenType::Begin, sets.begin);
        }
        if (sets.end > 0.0f) {
            addTween(object, MenuTweenType::End, sets.end);
        }
        part.prepare("test part");
        return part;
    }

    // Reads the part's own switch, not its parents', and gives false when the controller has no
    // such part.
    bool partActive(MenuPartType type) const {
        const GuiMenuPartBase* part = controller->menuPart(type);
        return part && part->gameObject().activeSelf();
    }
    // Runs frames until nothing of the interface is on the move (bounded).
    bool settle(int maxFrames = 240) {
        return runUntil(
            booted.game,
            [this] {
                if (controller->isMenuAnimating()) {
                    return false;
                }
                // Starts at 1, so the enumerator with value 0 is skipped, and stops before MAX.
                // Types without a part are passed over.
                for (int i = 1; i < static_cast<int>(MenuPartType::MAX); ++i) {
                    const GuiMenuPartBase* p = controller->menuPart(static_cast<MenuPartType>(i));
                    // A part that is hidden, itself or through a parent, is not asked about its
                    // tweens and so cannot hold up the wait.
                    if (p && p->gameObject().activeInHierarchy() && p->isAnimating()) {
                        return false;
                    }
                }
                return true;
            },
            maxFrames);
    }
    void pressBack() {
        booted.platform.queueBackKey();
        // The key is only queued above; this frame lets the game take it, so the effect can be
        // checked on return.
        booted.game.frame();
    }

    // Declared first because the two pointers below lead into its game.
    BootedGame booted;
    GuiController* controller = nullptr;
    PopupManager* popups = nullptr;
};

}  // namespace mr::test
