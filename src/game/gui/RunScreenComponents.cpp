/*
 * Makes the end-of-run screens and their row helpers available to content by adding each class to
 * the game's component factory under a fixed name.
 */
#include "game/gui/RunScreenComponents.h"

#include "game/core/ComponentType.h"
#include "game/core/Game.h"
#include "game/gui/GuiMissions.h"
#include "game/gui/GuiMoreHeartsPopup.h"
#include "game/gui/GuiPause.h"
#include "game/gui/GuiRevive.h"
#include "game/gui/GuiScoreScreen.h"
#include "game/gui/GuiSkipPopup.h"
#include "game/gui/ObjectThrower.h"
#include "game/gui/SetNewMissionInfo.h"

namespace mr {

// The string is the name the type is registered under, separate from the C++ class name, so
// renaming a class here does not rename it for content. A new component of these screens needs its
// own line with a name not used above.
void registerRunScreenComponents(Game& game) {
    engine::ComponentFactory& f = game.factory();
    addComponentType<GuiPause>(f, game, "GuiPause");
    addComponentType<GuiRevive>(f, game, "GuiRevive");
    addComponentType<GuiMoreHeartsPopup>(f, game, "GuiMoreHeartsPopup");
    addComponentType<GuiScoreScreen>(f, game, "GuiScoreScreen");
    addComponentType<GuiMissions>(f, game, "GuiMissions");
    addComponentType<GuiSkipPopup>(f, game, "GuiSkipPopup");
    addComponentType<MissionRowAnimator>(f, game, "MissionRowAnimator");
    addComponentType<SetNewMissionInfo>(f, game, "SetNewMissionInfo");
    addComponentType<ThrowObject>(f, game, "ThrowObject");
    addComponentType<ObjectThrower>(f, game, "ObjectThrower");
    addComponentType<FlyingObject>(f, game, "FlyingObject");
}

}  // namespace mr
