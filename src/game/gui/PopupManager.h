#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/Singleton.h"
#include "game/gui/IPopupPresenter.h"

namespace mr {

enum class PopupType : int {
    YES_NO_POPUP = 0,
    CONTINUE_POPUP = 1,
    CONDITIONAL_POPUP = 2,
    TEXT_BUTTON_YES_NO_POPUP = 3,
    BLACK_SCREEN = 4  // no button and no text
};

// One popup request. Texts are localisation keys.
struct PopupConfig {
    using simpleDelegate = std::function<void()>;
    using UpdateDelegate = std::function<void()>;
    using ConditionDelegate = std::function<bool()>;
    using PopupDelegate = std::function<void()>;

    PopupType type = PopupType::BLACK_SCREEN;
    std::string title;
    std::string yesButtonText;  // text-button popups only
    std::string noButtonText;
    simpleDelegate yesCallback;
    simpleDelegate noCallback;
    simpleDelegate continueCallback;
    UpdateDelegate updateDelegate;  // every frame while the conditions are active
    ConditionDelegate succeedCondition;
    ConditionDelegate failCondition;
    PopupDelegate succeedEvent;
    PopupDelegate failEvent;
    bool conditionsActive = false;
    bool avoidClose = false;
};

// Every modal question and message of the game goes through this queue: one popup is on
// screen at a time, in the controller's shared Popup part; the rest wait in arrival
// order and the queue moves on at most one per frame. It also answers the yes/no
// questions other parts ask through IPopupPresenter.
class PopupManager : public Singleton<PopupManager>, public IPopupPresenter {
  public:
    using PopupType = mr::PopupType;
    using PopupConfig = mr::PopupConfig;
    using simpleDelegate = PopupConfig::simpleDelegate;

    explicit PopupManager(Game& game);
    ~PopupManager() override;
    void readFields(engine::FieldReader&) {}

    void showPopup(PopupType type, std::string title, simpleDelegate yesCallback = nullptr,
                   simpleDelegate noCallback = nullptr, simpleDelegate continueCallback = nullptr,
                   bool forcePopup = false);
    void showTextButtonPopup(std::string title, std::string yesButtonText, std::string noButtonText,
                             simpleDelegate yesCallback, simpleDelegate noCallback,
                             simpleDelegate continueCallback = nullptr, bool forcePopup = false);
    // A conditional popup: closes itself when a condition answers true (success first).
    void showPopup(std::string title, PopupConfig::UpdateDelegate updateDelegate,
                   PopupConfig::ConditionDelegate succeedCondition,
                   PopupConfig::ConditionDelegate failCondition,
                   PopupConfig::PopupDelegate succeedEvent, PopupConfig::PopupDelegate failEvent,
                   bool forcePopup = false);
    void showOrQueuePopup(PopupConfig config, bool forcePopup = false);
    void closePopup();
    bool isPopupActive() const { return popupActive; }
    PopupType getCurrentType() const { return currentPopup.type; }
    bool hasCurrentPopup() const { return _hasCurrent; }
    const PopupConfig& getCurrentPopup() const { return currentPopup; }
    // The next closePopup only clears this flag.
    void avoidNextPopupClose();
    std::size_t queuedCount() const { return popupQueue.size(); }

    // IPopupPresenter: a yes/no question whose answer is reported once.
    void showYesNo(const std::string& textKey, std::function<void(bool)> answer) override;

    // The per-frame step (the queue and the conditions).
    void update();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void present(PopupConfig config);

    std::deque<PopupConfig> popupQueue;
    PopupConfig currentPopup;
    bool _hasCurrent = false;
    bool popupActive = false;
    engine::Subscription _update;
};

}  // namespace mr
