#pragma once

namespace mr {

class Game;

// Registers the menu screens and their rows for content: GuiMainMenu, GuiOptions,
// GuiMenuStats, GuiStat, GuiStatBestTotal, GuiCredits, DragTweenPosition, GuiShop,
// GuiShopItem, BarItem, ResizeTextWhenIsNeeded, GuiLeaderboardBase.
void registerMenuComponents(Game& game);

}  // namespace mr
