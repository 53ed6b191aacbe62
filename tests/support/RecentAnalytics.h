#pragma once

#include "game/core/Game.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RecordingAnalytics.h"

namespace mr::test {

// The last analytics reports of a game, as its analytics manager keeps them.
inline const RecordingAnalytics* recentAnalytics(const Game& game) {
    const auto* manager = game.find<AnalyticsManager>();
    return manager ? &manager->recent() : nullptr;
}

}  // namespace mr::test
