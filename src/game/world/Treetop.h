#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/world/Area.h"

namespace mr::engine {
class SceneObject;
}

namespace mr {

class Giraffe;
class MRScene;

// The Treetop: a world of palm crowns the ape bounces across, laid out by the area itself
// instead of the scene manager's fill. Palms grow in four sections (heights); the run
// climbs one section at a time or drops to a lower one, the gaps between palms widen
// every frame the ape stays, and banana pieces of the treetop category (12) fill gaps at a
// difficulty that follows the gap. A power dash stops the palms: the ape falls out, and
// the giraffe, while it has bounces left, throws him back up.
//
// Scene fields beside the Area's: "giraffeObject", "introTreetopLeaves",
// "outTreetopLeaves" (object names).
class Treetop : public Area {
  public:
    static constexpr int TREETOP_CATEGORY = 12;
    static constexpr int NUMBER_OF_SECTIONS = 4;
    static constexpr float APPEARING_OFFSET = 1.28f;
    static constexpr float TREETOP_BANANA_PROB = 0.5f;
    static constexpr float TREE_HEIGHT = 3.2f;
    static constexpr float DELTA_PROGRESSIVE = 0.011f;
    // The palm's lift in each section and the gap kept after a palm.
    static constexpr std::array<float, NUMBER_OF_SECTIONS> SECTION_HEIGHT = {0.0f, 0.0f, 0.6f,
                                                                             1.0f};
    static constexpr float PALM_GAP = 1.6f;

    explicit Treetop(Game& game) : Area(game) {}
    ~Treetop() override;

    void readFields(engine::FieldReader& fields);

    void onAreaSwitch() override;
    void onAreaDisable() override;
    void onLateGameReset(bool fullreset) override;

    // The ape fell out of the treetop: the giraffe's bounce, false with none left.
    bool tryGiraffeBounce();

    // The difficulty of the treetop piece for a gap of c (c > 0).
    static int difficultyForGap(float c);

    // The per-frame steps (also reachable from tests).
    void warmUpUpdate();
    void treetopUpdate();
    void switchBranch(int from, int to);
    // The gap from `gapStart` to the next palm is `c` long: half of the time a treetop
    // piece of the gap's difficulty goes there. True when one was laid out.
    bool tryGapScene(float gapStart, float c);

    std::string giraffeName;
    std::string introLeavesName;
    std::string outLeavesName;

    // State, readable for tools and tests.
    float proggresiveSeparation() const { return _proggresiveSeparation; }
    bool palmsStopped() const { return _stopPalmtrees; }
    bool warmingUp() const { return _phase == Phase::WarmUp; }
    bool updating() const { return _phase == Phase::Update; }
    int currentBranch() const { return _currentBranches; }
    float restSceneEndPos() const { return _restSceneEndPos; }
    float nextPalmX(int section) const {
        return _spawnPlatformsRemaining[static_cast<std::size_t>(section)];
    }
    const std::vector<MRScene*>& treetopScenes() const { return _treetopActiveSceneList; }
    Giraffe* giraffe() const { return _giraffe; }
    int palmsSpawned() const { return _palmsSpawned; }

  protected:
    void start() override;

  private:
    void placeLeaves(bool entering);
    void freeTreetopScenes();
    void spawnSection(int section, float cameraRight);
    float cameraLeft() const;
    float cameraRight() const;

    Giraffe* _giraffe = nullptr;
    engine::SceneObject* _introTreetopLeaves = nullptr;
    engine::SceneObject* _outTreetopLeaves = nullptr;

    float _proggresiveSeparation = 0.0f;
    std::array<float, NUMBER_OF_SECTIONS> _spawnPlatformsRemaining{};
    std::array<float, NUMBER_OF_SECTIONS> _minSpawnPlatformsRemaining{};
    float _branchesRemaining = 0.0f;
    int _currentBranches = -1;
    bool _stopPalmtrees = false;
    bool _firstAreaSwitch = true;
    float _restSceneEndPos = 0.0f;
    std::vector<MRScene*> _treetopActiveSceneList;
    int _palmsSpawned = 0;

    enum class Phase { Off, WarmUp, Update };
    Phase _phase = Phase::Off;
    engine::Subscription _updateToken;
};

}  // namespace mr
