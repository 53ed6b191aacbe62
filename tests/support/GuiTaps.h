#pragma once

#include <string_view>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRoot.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiMenuPartBase.h"
#include "game/gui/PopupManager.h"
#include "support/BootedGame.h"

namespace mr::test {

// The active button whose object is called `objectName`, under the interface root.
inline engine::ui::UiButton* findActiveButton(Game& game, std::string_view objectName) {
    engine::SceneObject* root = game.interfaceObject();
    if (!root) {
        return nullptr;
    }
    engine::ui::UiButton* found = nullptr;
    auto visit = [&](auto& self, engine::SceneObject& object) -> void {
        if (found || !object.activeInHierarchy()) {
            return;
        }
        if (object.name() == objectName) {
            if (auto* button = object.getComponent<engine::ui::UiButton>();
                button && button->isActiveAndEnabled()) {
                found = button;
                return;
            }
        }
        for (engine::SceneObject* child : object.children()) {
            self(self, *child);
        }
    };
    visit(visit, *root);
    return found;
}

// Where a player would touch the button: the centre of its box on the screen.
inline bool buttonScreenPosition(Game& game, std::string_view objectName, engine::Vec2& out) {
    engine::ui::UiButton* button = findActiveButton(game, objectName);
    const engine::Camera2D* camera = game.uiRoot().camera();
    if (!button || !camera) {
        return false;
    }
    const engine::Rect r = button->screenRect(*camera);
    out = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    return true;
}

// Taps the active button called `objectName` the way a finger does: a touch begins at its
// screen position, ends there on the next frame; frames run until its click handlers ran
// (at most `maxFrames`). False when there is no such button or it never clicked.
inline bool tapButton(Game& game, engine::HeadlessPlatform& platform, std::string_view objectName,
                      int maxFrames = 10) {
    engine::ui::UiButton* button = findActiveButton(game, objectName);
    engine::Vec2 at;
    if (!button || !buttonScreenPosition(game, objectName, at)) {
        return false;
    }
    bool clicked = false;
    engine::Subscription heard = button->onClick.subscribe([&clicked] { clicked = true; });
    constexpr int kFinger = 7;
    platform.queueTouch({kFinger, engine::TouchPhase::Began, at});
    game.frame();
    platform.queueTouch({kFinger, engine::TouchPhase::Ended, at});
    for (int i = 0; i < maxFrames && !clicked; ++i) {
        game.frame();
    }
    return clicked;
}

inline bool tapButton(BootedGame& booted, std::string_view objectName, int maxFrames = 10) {
    return tapButton(booted.game, booted.platform, objectName, maxFrames);
}

// Runs frames until `done` holds, at most `maxFrames`; false when it never did.
template <typename F>
bool runUntil(Game& game, F done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        game.frame();
    }
    return done();
}

template <typename F>
bool runUntil(BootedGame& booted, F done, int maxFrames) {
    return runUntil(booted.game, done, maxFrames);
}

// From the main menu as a player starts a run: waits for the menu to stand still,
// answers a first-launch question with its No (or Continue) button, taps Play and waits
// for the run's start. False when the run does not start within a bound.
inline bool playFromMainMenu(Game& game, engine::HeadlessPlatform& platform) {
    auto* logic = game.find<GameLogic>();
    auto* controller = game.find<GuiController>();
    auto* popups = game.find<PopupManager>();
    if (!logic || !controller || !popups) {
        return false;
    }
    auto started = [logic] { return logic->isWaitingForStart() || logic->isGameRunning(); };
    for (int i = 0; i < 600 && !started(); ++i) {
        const GuiMenuPartBase* popup = controller->menuPart(MenuPartType::Popup);
        if (popups->isPopupActive()) {
            if (popup && !popup->isAnimating()) {
                for (const char* answer : {"NoButton", "TextNoButton", "ContinueButton"}) {
                    if (findActiveButton(game, answer)) {
                        tapButton(game, platform, answer);
                        break;
                    }
                }
            }
        } else if (!controller->isMenuAnimating() &&
                   controller->getCurrentMenuType() == MenuType::MainMenu) {
            tapButton(game, platform, "PlayButton");
        }
        game.frame();
    }
    return started();
}

inline bool playFromMainMenu(BootedGame& booted) {
    return playFromMainMenu(booted.game, booted.platform);
}

}  // namespace mr::test
