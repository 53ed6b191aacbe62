/*
 * Fills and shows one reusable panel for different kinds of reward. A reward arrives either
 * through the reward manager's event, which makes the panel read the manager's current reward, or
 * directly through setPopupInfo. Both paths end in fill, which clears what the last reward left
 * behind, picks one icon group and writes the texts. A video reward of bananas or hearts gets its
 * description on the next update instead. A hat or parachute is remembered so that the equip
 * button can wear it before closing.
 */
#include "game/gui/GuiRewardPopup.h"

#include "engine/render/Atlas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/core/Game.h"
#include "game/gui/GuiController.h"
#include "game/progression/Hat.h"
#include "game/progression/Parachute.h"
#include "game/progression/ShopManager.h"

namespace mr {

namespace {

// Indexed by RewardObjects, so the order must match that enum: entry 2, "MultiplierReward",
// becomes rewards[MultiplierReward].
constexpr const char* kGroupNames[GuiRewardPopup::MAX] = {"BananaReward", "HeartReward",
                                                          "MultiplierReward", "ShopItem"};

}  // namespace

void GuiRewardPopup::onAwake() {
    GuiBase::onAwake();
    rewardDescription = widget<engine::ui::UiLabel>("rewardDescription");
    equipNowButton = widget<engine::ui::UiButton>("equipNowButton");
    for (int i = 0; i < MAX; ++i) {
        rewards[static_cast<std::size_t>(i)] = requiredObject(kGroupNames[i]);
    }
    if (equipNowButton) {
        _equip = equipNowButton->onClick.subscribe([this] { equipAndClose(); });
    }
    if (auto* exit = widget<engine::ui::UiButton>("exitButton")) {
        _exit = exit->onClick.subscribe([this] { onClickExit(); });
    }
    if (GuiController* c = controller()) {
        c->registerRewardPopup(*this);
    }
    if (auto* manager = game().find<RewardManager>()) {
        // The reward passed with the event is ignored; open() asks the manager for its current
        // one.
        _shown = manager->onShowRewardPopup.subscribe([this](const RewardManager::Reward&) {
            open();
            if (GuiController* c = controller(); c && c->playBuySound) {
                c->playBuySound();
            }
        });
    }
}

bool GuiRewardPopup::isVisible() const {
    return gameObject().activeInHierarchy();
}

void GuiRewardPopup::open() {
    auto* manager = game().find<RewardManager>();
    if (!manager) {
        return;
    }
    gameObject().setActive(true);
    fill(manager->getCurrentReward(), false);
}

void GuiRewardPopup::setPopupInfo(const RewardManager::Reward& reward, bool fromVideo) {
    gameObject().setActive(true);
    fill(reward, fromVideo);
}

// The reward's data is an index whose meaning depends on its type: the same number selects a
// utility, a hat or a parachute. A negative index, a missing shop or a type without an item gives
// null, which the callers accept.
const Item* GuiRewardPopup::itemOf(const RewardManager::Reward& reward) const {
    const auto* shop = game().find<ShopManager>();
    if (!shop || reward.data < 0) {
        return nullptr;
    }
    switch (reward.type) {
        case RewardManager::RewardType::Utility:
            return shop->getItem(static_cast<ShopItems>(reward.data));
        case RewardManager::RewardType::HatUnlock:
            return shop->getHat(static_cast<Hats>(reward.data));
        case RewardManager::RewardType::ParachuteUnlock:
            return shop->getParachute(static_cast<Parachutes>(reward.data));
        default:
            return nullptr;
    }
}

// Does nothing when the group, the child or its label is missing, so an incomplete group costs
// only its text.
void GuiRewardPopup::setGroupLabel(RewardObjects group, const char* child,
                                   const std::string& text) {
    engine::SceneObject* holder = rewards[static_cast<std::size_t>(group)];
    engine::SceneObject* object = holder ? holder->findChild(child) : nullptr;
    if (auto* label = object ? object->getComponent<engine::ui::UiLabel>() : nullptr) {
        label->setText(text);
    }
}

void GuiRewardPopup::fill(const RewardManager::Reward& reward, bool fromVideo) {
    // All groups are hidden first, because the panel is reused and an earlier reward's group would
    // otherwise stay visible beside the new one.
    for (engine::SceneObject* group : rewards) {
        if (group) {
            group->setActive(false);
        }
    }
    if (equipNowButton) {
        equipNowButton->gameObject().setActive(false);
    }
    // Without this reset, equipAndClose could wear the item of an earlier reward.
    itemToEquip = nullptr;
    // Cancels a video text still waiting, which the next update would otherwise write over this
    // reward's description.
    _descriptionPending = false;
    const engine::ui::Localization& texts = game().localization();
    const std::string amount = std::to_string(reward.amount);
    auto showGroup = [this](RewardObjects group) {
        if (engine::SceneObject* o = rewards[static_cast<std::size_t>(group)]) {
            o->setActive(true);
        }
    };
    std::string description;
    using Type = RewardManager::RewardType;
    switch (reward.type) {
        case Type::Multiplier:
            // An amount of 2 gives "x2 " followed by the localized word, while the group's own
            // label gets just "x2".
            description = "x" + amount + " " + std::string(texts.get("ctRewardMultiplier"));
            showGroup(MultiplierReward);
            setGroupLabel(MultiplierReward, "MultiplierText", "x" + amount);
            setGroupLabel(MultiplierReward, "Text", std::string(texts.get("ctRewardScores")));
            break;
        case Type::Banana:
        case Type::GoldenHeart: {
            const bool banana = reward.type == Type::Banana;
            const RewardObjects group = banana ? BananaReward : HeartReward;
            showGroup(group);
            if (fromVideo) {
                // The icon first; the plain text one frame later.
                _pendingDescription = banana ? "Bananas" : "Golden Heart";
                _descriptionPending = true;
                // Returning here skips the amount label and the description below; onUpdate writes
                // the pending text.
                return;
            }
            description =
                "+" + amount + " " +
                std::string(texts.get(banana ? "ctRewardBananas" : "ctRewardGoldenHearts"));
            setGroupLabel(group, "Text", "+" + amount);
            break;
        }
        case Type::Utility:
        case Type::HatUnlock:
        case Type::ParachuteUnlock: {
            const Item* item = itemOf(reward);
            // An unknown item gives an empty title, so the popup still opens.
            const std::string title = item ? std::string(texts.get(item->title)) : std::string();
            showGroup(ShopItem);
            showItemIcon(item);
            if (reward.type == Type::Utility) {
                description = "+" + amount + " " + title;
                setGroupLabel(ShopItem, "Text", "+" + amount);
            } else {
                description = title;
                // A hat or parachute has no amount to show, so the label is emptied of any count
                // left by an earlier utility.
                setGroupLabel(ShopItem, "Text", "");
                // Only a hat or a parachute is worn; the cast finds its Equipable side.
                itemToEquip = dynamic_cast<Equipable*>(const_cast<Item*>(item));
                // The cast gives null for a null item as well as for one that can't be worn, and
                // the button then stays hidden.
                if (equipNowButton && itemToEquip) {
                    equipNowButton->gameObject().setActive(true);
                }
            }
            break;
        }
    }
    if (rewardDescription) {
        rewardDescription->setText(description);
    }
}

// Expects the group to hold ready-made sprites and shows those whose sprite name equals the item's
// icon name. With a null item nothing matches, so all of these sprites are hidden.
void GuiRewardPopup::showItemIcon(const Item* item) {
    engine::SceneObject* group = rewards[ShopItem];
    if (!group) {
        return;
    }
    // The group's sprite of the item's icon; without one, its "ItemIcon" takes the icon.
    bool shown = false;
    for (engine::SceneObject* child : group->children()) {
        const auto* sprite = child->getComponent<engine::ui::UiSprite>();
        // Children that carry a label are passed over, so that the group's text isn't hidden along
        // with the unmatched icons.
        if (sprite && !child->getComponent<engine::ui::UiLabel>()) {
            const bool match =
                item && sprite->sprite && sprite->sprite->name == item->iconSpriteName;
            child->setActive(match);
            shown = shown || match;
        }
    }
    engine::SceneObject* icon = group->findChild("ItemIcon");
    auto* sprite = icon ? icon->getComponent<engine::ui::UiSprite>() : nullptr;
    const engine::Atlas* atlas = game().renderSystem().atlas();
    // Used only when no child matched. If "ItemIcon" is itself one of the children, the loop has
    // just hidden it, so it must be activated again. An icon name the atlas lacks leaves it as it
    // is.
    if (!shown && item && sprite && atlas) {
        if (const engine::Sprite* art = atlas->find(item->iconSpriteName)) {
            sprite->sprite = art;
            icon->setActive(true);
        }
    }
}

void GuiRewardPopup::onUpdate(float unscaledDt) {
    GuiBase::onUpdate(unscaledDt);
    if (_descriptionPending) {
        // Cleared first so that the text is written once per video reward, not on every update.
        _descriptionPending = false;
        if (rewardDescription) {
            rewardDescription->setText(_pendingDescription);
        }
    }
}

void GuiRewardPopup::equipAndClose() {
    // Null for rewards that aren't worn; the popup then simply closes.
    if (itemToEquip) {
        itemToEquip->equip();
    }
    close();
}

void GuiRewardPopup::close() {
    gameObject().setActive(false);
}

void GuiRewardPopup::onClickExit() {
    close();
}

}  // namespace mr
