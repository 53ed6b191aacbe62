#pragma once

#include <string>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiRoot.h"
#include "game/gui/BarItem.h"
#include "game/gui/GuiShopItem.h"
#include "game/gui/MenuSupport.h"
#include "game/progression/ShopManager.h"
#include "game/services/LocalSavedGames.h"
#include "gui/GuiFixture.h"

namespace mr::test {

// Taps one given button where a player would touch it (the centre of its box).
inline bool tapWidget(BootedGame& booted, engine::ui::UiButton& button, int maxFrames = 10) {
    const engine::Camera2D* camera = booted.game.uiRoot().camera();
    if (!camera || !button.isActiveAndEnabled()) {
        return false;
    }
    const engine::Rect r = button.screenRect(*camera);
    const engine::Vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    bool clicked = false;
    engine::Subscription heard = button.onClick.subscribe([&clicked] { clicked = true; });
    booted.platform.queueTouch({9, engine::TouchPhase::Began, at});
    booted.game.frame();
    booted.platform.queueTouch({9, engine::TouchPhase::Ended, at});
    for (int i = 0; i < maxFrames && !clicked; ++i) {
        booted.game.frame();
    }
    return clicked;
}

// The button called `name` inside one object (a shop row, a screen).
inline engine::ui::UiButton* buttonIn(engine::SceneObject& root, const std::string& name) {
    if (root.name() == name) {
        if (auto* b = root.getComponent<engine::ui::UiButton>()) {
            return b;
        }
    }
    for (engine::SceneObject* child : root.children()) {
        if (auto* b = buttonIn(*child, name)) {
            return b;
        }
    }
    return nullptr;
}

// Goes to a screen the way the controller does, and waits for its show tweens.
inline void showScreen(GuiGame& g, MenuType type) {
    g.controller->changeToMenu(type);
    g.settle();
}

// Opens the shop-items screen on a category.
inline GuiShopItem* showCategory(GuiGame& g, ShopType type) {
    g.controller->setNextShopType(type);
    showScreen(g, MenuType::ShopItems);
    return g.controller->menuAs<GuiShopItem>(MenuType::ShopItems);
}

// Taps a row's closed bar (scrolled into view first).
inline bool tapRow(GuiGame& g, GuiShopItem& screen, BarItem& row) {
    screen.scrollToShow(row);
    g.frames(1);
    engine::ui::UiButton* bar = buttonIn(row.gameObject(), "background");
    return bar && tapWidget(g.booted, *bar);
}

inline bool tapRowAction(GuiGame& g, GuiShopItem& screen, BarItem& row) {
    screen.scrollToShow(row);
    g.frames(1);
    engine::ui::UiButton* action = buttonIn(row.gameObject(), "actionButton");
    return action && tapWidget(g.booted, *action);
}

}  // namespace mr::test
