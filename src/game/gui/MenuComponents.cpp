/*
 * Makes the menu screens, their rows and a few helper components available to content by name.
 * Each is added to the game's component factory, so layouts that use these names depend on this
 * having run first.
 */
#include "game/gui/MenuComponents.h"

#include "game/core/ComponentType.h"
#include "game/core/Game.h"
#include "game/gui/BarItem.h"
#include "game/gui/GuiCredits.h"
#include "game/gui/GuiLeaderboardBase.h"
#include "game/gui/GuiMainMenu.h"
#include "game/gui/GuiMenuStats.h"
#include "game/gui/GuiOptions.h"
#include "game/gui/GuiShop.h"
#include "game/gui/GuiShopItem.h"

namespace mr {

void registerMenuComponents(Game& game) {
    // The name is passed separately from the class, so a class can be renamed without touching
    // content as long as its string stays. A new menu component needs its own line here.
    engine::ComponentFactory& factory = game.factory();
    addComponentType<GuiMainMenu>(factory, game, "GuiMainMenu");
    addComponentType<GuiOptions>(factory, game, "GuiOptions");
    addComponentType<GuiMenuStats>(factory, game, "GuiMenuStats");
    addComponentType<GuiStat>(factory, game, "GuiStat");
    addComponentType<GuiStatBestTotal>(factory, game, "GuiStatBestTotal");
    addComponentType<GuiCredits>(factory, game, "GuiCredits");
    addComponentType<DragTweenPosition>(factory, game, "DragTweenPosition");
    addComponentType<GuiShop>(factory, game, "GuiShop");
    addComponentType<GuiShopItem>(factory, game, "GuiShopItem");
    addComponentType<BarItem>(factory, game, "BarItem");
    addComponentType<ResizeTextWhenIsNeeded>(factory, game, "ResizeTextWhenIsNeeded");
    addComponentType<GuiLeaderboardBase>(factory, game, "GuiLeaderboardBase");
}

}  // namespace mr
