#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "game/core/GameComponent.h"
#include "game/core/eArea.h"
#include "game/world/Background.h"

namespace mr {

// One tile layer of an area's scenery (background, foreground, ceiling or floor): an
// endless chain of tiles that follows the camera at its own speed (parallax), chosen by
// each tile's weighted successor table and recycled once it has scrolled out on the left.
//
// Scene fields: "backgroundType" (0..3), "scrollingSpeed" (the fraction of the camera's horizontal
// movement the layer follows), "verticalSpeed" (units per second, 0: stays),
// "verticalHeightToHide", "numberofInstances" (extra copies of each tile), "parentAreaType",
// "tiles" (the layer's tile templates by key; each becomes a child of the layer).
// The layer's node is placed at (L, posY) in its parent: keep the parent at x = 0 and put
// the area's height on it, so the tiles' own y are heights in the area's view.
class BackgroundManager : public GameComponent {
  public:
    // How often a layer asks again for a free tile before it gives up for the frame.
    static constexpr int MAX_SUCCESSOR_TRIES = 32;

    explicit BackgroundManager(Game& game) : GameComponent(game) {}

    std::string readJson(const nlohmann::json& data);

    // The area shows (true) or stops showing (false) the layer.
    void setActive(bool value);
    bool isActive() const { return _active; }
    // Every tile back to the free list.
    void resetBG(bool fullreset);
    // The camera's late step while active: parallax, recycling and filling.
    void updateBG();
    // The first free tile of a kind, or nullptr (with a warning).
    Background* findInactiveBG(int index);

    BackgroundType type = BackgroundType::BACKGROUND;
    float scrollingSpeed = 0.0f;
    float verticalSpeed = 0.0f;
    float verticalHeightToHide = 0.0f;
    float numberofInstances = 4.0f;
    eArea parentAreaType = eArea::JUNGLE;
    std::vector<std::string> tiles;

    std::vector<Background*> bgList;       // free tiles
    std::vector<Background*> showingList;  // on screen, in placement order
    Background* lastBG = nullptr;
    float posY = 0.0f;

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

    bool _active = false;

  private:
    void subscribe();
    void release(Background& tile);
    void placeNext(float& right, float layerX);
    Background* pickFirst();

    engine::Subscription _lateToken;
    int _seenViewFits = -1;  // the camera's view fits this layer was laid out for
    engine::Subscription _resetToken;
};

}  // namespace mr
