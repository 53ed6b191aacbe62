/*
 * Binds the HUD's component classes to the names content refers to them by, all in the game's one
 * component factory. The strings are the contract with content: changing one here means changing
 * the layouts that use it.
 */
#include "game/gui/HudComponents.h"

#include "game/core/ComponentType.h"
#include "game/core/Game.h"
#include "game/gui/BananaBarSounds.h"
#include "game/gui/GuiHud.h"
#include "game/gui/GuiPartInfoBar.h"
#include "game/gui/GuiPartMissionPopup.h"

namespace mr {

void registerHudComponents(Game& game) {
    engine::ComponentFactory& factory = game.factory();
    addComponentType<GuiHud>(factory, game, "GuiHud");
    addComponentType<GuiPartInfoBar>(factory, game, "GuiPartInfoBar");
    addComponentType<GuiPartMissionPopup>(factory, game, "GuiPartMissionPopup");
    addComponentType<BananaBarConsume>(factory, game, "BananaBarConsume");
    addComponentType<BananaBarGlow>(factory, game, "BananaBarGlow");
    addComponentType<BananaBarNew>(factory, game, "BananaBarNew");
}

}  // namespace mr
