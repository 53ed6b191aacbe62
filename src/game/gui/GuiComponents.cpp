/*
 * Ties the component names used by content to the C++ types behind them, through the game's
 * component factory.
 */
#include "game/gui/GuiComponents.h"

#include "game/core/ComponentType.h"
#include "game/core/Game.h"
#include "game/gui/ControlsHint.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiPartPopup.h"
#include "game/gui/GuiParts.h"
#include "game/gui/GuiRewardPopup.h"
#include "game/gui/PopupManager.h"
#include "game/gui/Tutorial.h"

namespace mr {

// This has to run before any layout that uses these names is built, because
// GuiController::buildLayout creates its objects from the same factory. The strings are keys
// shared with the data: when a class is renamed, its string must stay as it is or the content must
// change with it.
void registerGuiComponents(Game& game) {
    engine::ComponentFactory& factory = game.factory();
    addComponentType<GuiController>(factory, game, "GuiController");
    addComponentType<PopupManager>(factory, game, "PopupManager");
    addComponentType<GuiPartBackButton>(factory, game, "GuiPartBackButton");
    addComponentType<GuiPartGreenBackground>(factory, game, "GuiPartGreenBackground");
    addComponentType<GuiPartFps>(factory, game, "GuiPartFps");
    addComponentType<GuiPartBlackBackground>(factory, game, "GuiPartBlackBackground");
    addComponentType<GuiPartBlockInput>(factory, game, "GuiPartBlockInput");
    addComponentType<GuiPartPopup>(factory, game, "GuiPartPopup");
    addComponentType<GuiRewardPopup>(factory, game, "GuiRewardPopup");
    addComponentType<ControlsHint>(factory, game, "ControlsHint");
    addComponentType<Tutorial>(factory, game, "Tutorial");
    addComponentType<GuiTutorialLayer>(factory, game, "GuiTutorialLayer");
}

}  // namespace mr
