#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "game/core/GameComponent.h"
#include "game/core/eArea.h"
#include "game/world/MRPlatforms.h"
#include "game/world/MRScenePiece.h"

namespace mr::engine {
class SceneObject;
class Template;
}  // namespace mr::engine

namespace mr {

// A hand-made stretch of level: platform groups, obstacles, bananas, pickups and other
// objects, authored for one area, one difficulty and one category. Laying a scene out
// queues its pieces on the spawner, which takes them from the pools as the camera nears.
class MRScene : public GameComponent {
  public:
    enum class eEntrance : int { NONE = 0, CAVE = 1, PIPE = 2, MAX = 3 };
    enum class eType : int { PLATFORM = 0, OBSTACLE = 1, BANANA = 2, OTHER = 3, PICKUP = 4 };

    static constexpr const char* LAVA_BUBBLE_TEMPLATE = "Others/Particle_LavaBubble";
    static constexpr const char* JUNGLE_CROC_TEMPLATE = "animals/crocJungle";
    // What one piece may hold in all: platform groups, their tiles, every object list and
    // the canopy ropes and poles. The largest piece made by hand holds under 70; each object
    // is queued on the spawner every time the piece is laid out.
    static constexpr std::size_t MAX_OBJECTS = 1000;
    // The tutorial's pieces (category 0) are keyed by their difficulty, 0 to this.
    static constexpr int TUTORIAL_LAST_KEY = 12;

    explicit MRScene(Game& game) : GameComponent(game) {}

    // Reads the scene data; empty on success, else "JSON path: problem".
    std::string readJson(const nlohmann::json& data);

    // Activates the laid-out instance, restores its length and queues its pieces.
    void Activate();
    void buildScene();
    // Cuts the scene at the right camera edge: groups beyond it lose their collision box
    // and their queued tiles; returns where the world now ends (at least the edge).
    float clearOffscreenObjects();
    // Cuts every group.
    void clearAllPlatforms();
    // Drops the spawner's queued tiles of this scene (before the scene goes away).
    void dropQueuedTiles();
    // Switches every group's collision box back on.
    void resetColliderList();
    float getInitialMaxX() const { return _initialMaxX; }

    // Authoring operations: run on scene data before it is stored, never during play.
    void findMin();
    void setMax(float max);
    // `templateId` gives the id of a template key (NOT_ASSIGNED when there is none).
    void findHoles(const std::function<MRId(const std::string&)>& templateId);
    void orderPlatforms();
    void addCanopyRope(engine::Vec2 start, engine::Vec2 end);
    void addCanopyPole(engine::Vec3 position);
    void addPersistPiece(MRId id, engine::Vec3 pos);
    void addPiece(eType kind, MRId id, engine::Vec3 pos);

    eArea area = eArea::JUNGLE;
    int index = -1;
    int category = -1;
    int difficulty = -1;
    float minX = 0.0f;
    float maxX = 0.0f;
    bool noPlatforms = false;
    eEntrance entrance = eEntrance::NONE;
    bool inUse = false;
    // Laid out as a rest scene (a library copy goes back to its pool when removed; a rest
    // scene without a library piece is a one-use clone and destroyed).
    bool isClone = false;

    std::vector<MRPlatforms> platformGroups;
    std::vector<MRScenePiece> obstacles;
    std::vector<MRScenePiece> bananas;
    std::vector<MRScenePiece> other;
    std::vector<MRScenePiece> persistObstacles;
    std::vector<MRScenePiece> pickups;
    std::vector<MRSceneCanopyRope> canopyRopes;
    std::vector<MRScenePiece> canopyPoles;

    // The template this instance was made from (set by the scene manager).
    const engine::Template* sourceTemplate = nullptr;
    std::string templateKey;

  protected:
    void awake() override;

  private:
    void cutGroups(bool all);

    engine::SceneObject* _node = nullptr;
    float _initialMinX = 0.0f;
    float _initialMaxX = 0.0f;
    std::vector<int> _cutIndices;
    float _cutResult = 0.0f;
};

}  // namespace mr
