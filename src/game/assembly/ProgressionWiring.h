#pragma once

namespace mr {

class Game;
class UnboundLinks;

// Connects the links of the progression parts (missions, achievements, run statistics,
// profile store, shop, reward track) to their owners, once at start, for every owner on
// the scene. Each link looks its owner up when it is called, so a part removed later is
// simply not reached. Where the owner is a part that is not built yet (the in-run HUD's
// mission popup, the advertising side's rewarded videos), the link is bound to a stand-in
// that says so in the log once, here.
// Called by wireGameParts.
void wireProgression(Game& game);

// Names every progression link left empty (and every progression bag whose part is not on
// the scene).
void checkProgressionLinks(Game& game, UnboundLinks& unbound);

}  // namespace mr
