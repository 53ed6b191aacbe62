#pragma once

#include <cstdint>

namespace mr::engine {
class SceneObject;
}
namespace mr::engine::ui {
class UiLabel;
}

namespace mr {

// One marker of the friend-marker pool: a post in the interface that stands, during a run,
// at the distance of another player's best run, with that player's name and score
// (built from content/ui/rows/FriendMarker.json: "nameLabel", "scoreLabel").
struct FriendTabElement {
    engine::SceneObject* object = nullptr;
    engine::ui::UiLabel* playerNameLabel = nullptr;
    engine::ui::UiLabel* scoreLabel = nullptr;
    std::int64_t score = 0;  // metres

    bool shown() const;
};

// Where a friend's best distance is, in the world-pixel measure the marker rules use
// (metres x 23 x 2: world units x 100).
inline double friendScorePixels(std::int64_t meters) {
    return static_cast<double>(meters) * 23.0 * 2.0;
}

}  // namespace mr
