#pragma once

namespace mr {

class Game;
class GuiHud;
class GuiPartMissionPopup;
class UnboundLinks;

// Connects the HUD and the mission popup to the parts they reach outside the interface
// (analytics, the character's cheetah boost, sounds). Each entry looks its owner up when
// called.
void wireHud(Game& game, GuiHud& hud);
void wireMissionPopup(Game& game, GuiPartMissionPopup& popup);
// The above for the HUD and the popup the controller builds, once the game starts.
void wireHudParts(Game& game);

void checkHudLinks(Game& game, UnboundLinks& unbound);

}  // namespace mr
