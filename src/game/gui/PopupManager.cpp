/*
 * Turns popup requests into one popup on screen. The show methods pack their arguments into a
 * PopupConfig and pass it to showOrQueuePopup, which presents it at once when nothing is up or
 * waiting and queues it otherwise. While enabled, update() runs on the interface root's update,
 * presents the next waiting config and polls the conditions of a conditional popup. _hasCurrent
 * says that a config is loaded and popupActive that it holds the queue back; they can differ only
 * between a forced request and the next update.
 */
#include "game/gui/PopupManager.h"

#include <memory>
#include <utility>

#include "engine/ui/UiRoot.h"
#include "game/core/Game.h"
#include "game/gui/GuiController.h"

namespace mr {

PopupManager::PopupManager(Game& game) : Singleton<PopupManager>(game) {
    game.registerInstance<IPopupPresenter>(this);
}

PopupManager::~PopupManager() {
    game().unregisterInstance<IPopupPresenter>(this);
}

// While disabled nothing moves the queue or polls conditions, though requests can still be
// presented or queued.
void PopupManager::onEnable() {
    _update = game().uiRoot().onUpdate.subscribe([this](float) { update(); });
}

void PopupManager::onDisable() {
    _update.reset();
}

void PopupManager::showPopup(PopupType type, std::string title, simpleDelegate yesCallback,
                             simpleDelegate noCallback, simpleDelegate continueCallback,
                             bool forcePopup) {
    PopupConfig config;
    config.type = type;
    config.title = std::move(title);
    config.yesCallback = std::move(yesCallback);
    config.noCallback = std::move(noCallback);
    config.continueCallback = std::move(continueCallback);
    showOrQueuePopup(std::move(config), forcePopup);
}

void PopupManager::showTextButtonPopup(std::string title, std::string yesButtonText,
                                       std::string noButtonText, simpleDelegate yesCallback,
                                       simpleDelegate noCallback, simpleDelegate continueCallback,
                                       bool forcePopup) {
    PopupConfig config;
    config.type = PopupType::TEXT_BUTTON_YES_NO_POPUP;
    config.title = std::move(title);
    config.yesButtonText = std::move(yesButtonText);
    config.noButtonText = std::move(noButtonText);
    config.yesCallback = std::move(yesCallback);
    config.noCallback = std::move(noCallback);
    config.continueCallback = std::move(continueCallback);
    showOrQueuePopup(std::move(config), forcePopup);
}

void PopupManager::showPopup(std::string title, PopupConfig::UpdateDelegate updateDelegate,
                             PopupConfig::ConditionDelegate succeedCondition,
                             PopupConfig::ConditionDelegate failCondition,
                             PopupConfig::PopupDelegate succeedEvent,
                             PopupConfig::PopupDelegate failEvent, bool forcePopup) {
    game().log().line("Showing Pop Up");
    PopupConfig config;
    config.type = PopupType::CONDITIONAL_POPUP;
    config.title = std::move(title);
    config.updateDelegate = std::move(updateDelegate);
    config.succeedCondition = std::move(succeedCondition);
    config.failCondition = std::move(failCondition);
    config.succeedEvent = std::move(succeedEvent);
    config.failEvent = std::move(failEvent);
    config.conditionsActive = true;
    showOrQueuePopup(std::move(config), forcePopup);
}

void PopupManager::showOrQueuePopup(PopupConfig config, bool forcePopup) {
    // A waiting request also sends a new one to the back, so a request made between a close and
    // the next update cannot overtake it.
    if (popupActive || !popupQueue.empty()) {
        popupQueue.push_back(std::move(config));
        if (forcePopup) {
            // The queue moves on next frame and replaces what is on screen.
            popupActive = false;
        }
        return;
    }
    present(std::move(config));
}

void PopupManager::present(PopupConfig config) {
    currentPopup = std::move(config);
    _hasCurrent = true;
    popupActive = true;
    // Without a controller the config still becomes current and holds the queue until closePopup.
    if (GuiController* c = game().find<GuiController>()) {
        c->showPopup(currentPopup);
    }
}

void PopupManager::closePopup() {
    if (!_hasCurrent) {
        return;
    }
    // The flag is used up by one call: after avoidNextPopupClose the first closePopup leaves the
    // popup up and the second closes it.
    if (currentPopup.avoidClose) {
        currentPopup.avoidClose = false;
        return;
    }
    GuiController* c = game().find<GuiController>();
    if (c && c->playButtonSound) {
        c->playButtonSound();
    }
    if (c) {
        c->closePopup();
    }
    // A fresh config drops the callbacks and whatever they captured, and puts the type back to
    // BLACK_SCREEN.
    currentPopup = PopupConfig{};
    _hasCurrent = false;
    popupActive = false;
}

void PopupManager::avoidNextPopupClose() {
    currentPopup.avoidClose = true;
}

void PopupManager::showYesNo(const std::string& textKey, std::function<void(bool)> answer) {
    // Both button callbacks share one answer function instead of each holding a copy.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
    showPopup(
        PopupType::YES_NO_POPUP, textKey,
        [shared] {
            if (*shared) {
                (*shared)(true);
            }
        },
        [shared] {
            if (*shared) {
                (*shared)(false);
            }
        });
}

void PopupManager::update() {
    if (!popupActive && !popupQueue.empty()) {
        PopupConfig next = std::move(popupQueue.front());
        popupQueue.pop_front();
        present(std::move(next));
    }
    // A conditional popup presented just above is already polled in the same call.
    if (!_hasCurrent || !currentPopup.conditionsActive) {
        return;
    }
    if (currentPopup.updateDelegate) {
        currentPopup.updateDelegate();
    }
    bool success = false;
    // A condition that was not given counts as false, so a popup with neither stays until
    // something else closes it.
    if (currentPopup.succeedCondition && currentPopup.succeedCondition()) {
        success = true;
    } else if (!(currentPopup.failCondition && currentPopup.failCondition())) {
        return;
    }
    // Copied out because closePopup replaces currentPopup. Running it after the close lets the
    // outcome show a new popup directly when none is waiting.
    PopupConfig::PopupDelegate outcome =
        success ? currentPopup.succeedEvent : currentPopup.failEvent;
    currentPopup.conditionsActive = false;
    closePopup();
    if (outcome) {
        outcome();
    }
}

}  // namespace mr
