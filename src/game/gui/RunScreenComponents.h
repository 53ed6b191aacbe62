#pragma once

namespace mr {

class Game;

// Registers the end-of-run screens and their helpers for content: GuiPause, GuiRevive,
// GuiMoreHeartsPopup, GuiScoreScreen, GuiMissions, GuiSkipPopup, MissionRowAnimator,
// SetNewMissionInfo, ThrowObject, ObjectThrower, FlyingObject.
void registerRunScreenComponents(Game& game);

}  // namespace mr
