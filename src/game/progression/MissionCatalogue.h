#pragma once

namespace mr {

class MissionManager;

// Registers every mission of the game, in catalogue order: the 142 one-run missions, then
// the 31 cumulative missions. The order and the targets are part of the game's design.
void buildMissionCatalogue(MissionManager& manager);

}  // namespace mr
