#include "game/assembly/StandIns.h"

#include <memory>
#include <utility>

#include "game/assembly/PlayWiring.h"
#include "game/core/Game.h"
#include "game/player/MainCharacter.h"
#include "game/services/RecordingAnalytics.h"

namespace mr {

namespace {

// A test may have put its own listener on an entry (to hear the sounds): it stays.
template <typename Link, typename Fn>
void bindIfEmpty(Link& link, Fn&& fn) {
    if (!link) {
        link = std::forward<Fn>(fn);
    }
}

// The events go to a recording of the last ones (tests read it), sent nowhere.
void recordedAnalytics(Game& game, MainCharacter* character) {
    if (!game.find<IAnalytics>()) {
        game.addService<IAnalytics>(std::make_unique<RecordingAnalytics>());
    }
    if (character) {
        bindIfEmpty(
            character->characterLinks.analyticsEvent,
            [&game](std::string_view category, std::string_view action, std::string_view label) {
                if (auto* analytics = game.find<IAnalytics>()) {
                    analytics->RegisterEvent(category, action, label);
                }
            });
    }
    game.addStandIn("Analytics",
                    "Analytics is not built yet: a stand-in records the last events and "
                    "sends none");
}

}  // namespace

void bindStandIns(Game& game) {
    MainCharacter* character = findMainCharacter(game);
    recordedAnalytics(game, character);
}

}  // namespace mr
