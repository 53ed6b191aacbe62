#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/GameComponent.h"

namespace mr::engine {
class SceneObject;
class Template;
}  // namespace mr::engine

namespace mr {

// The Beach's backdrop of palm clusters (left, middle and right pieces with lianas), in a
// cycle of cluster sizes and spacings.
//
// Scene fields: "initialFreq" ([min, max] in view widths to the first cluster),
// "scrollingFactor", "leftPiece", "centerPiece" (a list), "rightPiece", "liana" (template
// keys), "piecesPerTemplate" (how many of each piece can be shown at once).
// Pieces come from copies made at creation, so that a cluster costs no allocation; making
// one takes a free copy, destroying it returns the copy.
class PalmForest : public GameComponent {
  public:
    static constexpr float _halfWidth = 2.56f;
    static constexpr float PIECE_STEP = 5.12f;
    static constexpr float NO_SPRITE_WIDTH = 5.0f;

    explicit PalmForest(Game& game) : GameComponent(game) {}

    std::string readJson(const nlohmann::json& data);

    void activatePalmForest(bool value);
    bool isActive() const { return _active; }
    void resetPalmForest();
    void updatePalmForest();
    void spawnPalmForest(float cameraLeftX);
    // Shows a piece of `key` at forest x `pos`; nullptr when all its copies are shown.
    engine::SceneObject* createPalm(const std::string& key, float pos);

    float initialFreq[2] = {8.0f, 12.0f};
    float scrollingFactor = 0.2f;
    std::string leftPiece;
    std::vector<std::string> centerPiece;
    std::string rightPiece;
    std::string liana;
    int piecesPerTemplate = 24;
    const engine::Vec2 a{15.0f, 8.0f};
    const engine::Vec2 b{10.0f, 10.0f};
    const engine::Vec2 c{5.0f, 15.0f};
    std::vector<engine::Vec2> _freq;
    int _currentFreq = 0;
    float _nextSpawnPos = 0.0f;

    // What is shown, in the order it was made.
    struct Piece {
        engine::SceneObject* object = nullptr;
        const std::string* key = nullptr;
        float width = NO_SPRITE_WIDTH;  // twice the sprite's half width
    };
    std::vector<Piece> _activeSOs;

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

    bool _active = false;

  private:
    struct Copies {
        const std::string* key = nullptr;
        float width = NO_SPRITE_WIDTH;
        std::vector<engine::SceneObject*> free;
    };
    bool makeCopies(const std::string& key);
    void destroyPiece(const Piece& piece);

    std::vector<Copies> _copies;
    engine::Subscription _lateToken;
};

}  // namespace mr
