#pragma once

#include <array>
#include <string>

#include "engine/core/Event.h"
#include "game/gui/GuiBase.h"
#include "game/progression/RewardManager.h"

namespace mr::engine::ui {
class UiButton;
class UiLabel;
}  // namespace mr::engine::ui

namespace mr {

class Equipable;
class Item;

// The panel that announces a reward (a mission group's, or what a rewarded video gave),
// with a button that wears a won hat or parachute at once. Widgets by object name:
// "rewardDescription" (label), "equipNowButton", "exitButton", and the four icon groups
// "BananaReward", "HeartReward", "MultiplierReward" (labels "MultiplierText" and "Text")
// and "ShopItem" (item sprites, one per icon name, and the label "Text"); the banana and
// heart groups have the label "Text".
class GuiRewardPopup : public GuiBase {
  public:
    enum RewardObjects {
        BananaReward = 0,
        HeartReward = 1,
        MultiplierReward = 2,
        ShopItem = 3,
        MAX = 4
    };

    explicit GuiRewardPopup(Game& game) : GuiBase(game) {}

    engine::ui::UiLabel* rewardDescription = nullptr;
    engine::ui::UiButton* equipNowButton = nullptr;
    Equipable* itemToEquip = nullptr;
    std::array<engine::SceneObject*, MAX> rewards{};

    // The current mission-group reward.
    void open();
    // A given reward (after a rewarded video: `fromVideo`).
    void setPopupInfo(const RewardManager::Reward& reward, bool fromVideo = true);
    void equipAndClose();
    void close();
    void onClickExit();
    bool isVisible() const;

  protected:
    void onAwake() override;
    void onUpdate(float unscaledDt) override;

  private:
    void fill(const RewardManager::Reward& reward, bool fromVideo);
    void setGroupLabel(RewardObjects group, const char* child, const std::string& text);
    const Item* itemOf(const RewardManager::Reward& reward) const;
    void showItemIcon(const Item* item);

    engine::Subscription _equip, _exit, _shown;
    std::string _pendingDescription;  // a video reward's text, written one frame later
    bool _descriptionPending = false;
};

}  // namespace mr
