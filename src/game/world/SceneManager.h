#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/scene/Template.h"
#include "game/core/Singleton.h"
#include "game/core/eArea.h"
#include "game/world/MRScene.h"
#include "game/world/TemplateFolder.h"

namespace mr {

class Area;
class MRObject;

// Assembles the world ahead of the ape from the scene library: keeps a cursor at the right
// end of the laid-out world and appends scenes until it is one unit beyond the right
// camera edge, following a difficulty schedule that rises with the distance run, forcing
// cave and pipe entrances in the Jungle, inserting ridable animals and switching category
// while the ape rides.
class SceneManager : public Singleton<SceneManager> {
  public:
    static constexpr int TERCIARY_DIFFICULTY_LEVELS = 5;
    // Difficulties 0 to 4: every key of an area needs a piece at each.
    static constexpr int DIFFICULTY_LEVELS = 5;
    static constexpr int MAX_TERCIARY_SECTIONS = 10;
    static constexpr int NUMBER_OF_CYCLES = 2;
    static constexpr int PIPE_RESTRICTION_DISTANCE = 400;
    // Pipes drawn at random are refused from this distance until PIPE_RESTRICTION_DISTANCE.
    static constexpr int PIPE_EARLY_DISTANCE = 50;
    // A random draw gives up after this many invalid candidates and takes the first valid
    // one in list order instead.
    static constexpr int MAX_RANDOM_DRAWS = 32;
    static constexpr int TUTORIAL_CATEGORY = 0;  // the guided first run's pieces
    static constexpr int ORDINARY_CATEGORY = 1;
    static constexpr int TOUCAN_CATEGORY = 10;
    static constexpr int TREETOP_CATEGORY = 12;
    static constexpr int CANOPY_CATEGORY = 21;

    using compKey = std::tuple<int, int, int>;  // area, difficulty, category

    explicit SceneManager(Game& game);

    void readFields(engine::FieldReader& fields);

    // The per-frame fill.
    void updateScenes();
    // Chooses and places one scene at the cursor `pos` (read and advanced); `diff` -1 lets
    // the schedule decide. Null when the library has nothing to place.
    MRScene* addRandomScene(int category, float& pos, int diff, bool addToActiveScenes);
    MRScene* addScene(MRScene& scene, float& pos, bool addToActiveScenes);
    // Builds one more laid-out instance of a library piece into its pool (not in use).
    MRScene* newInstance(MRScene& scene);
    void addRestScenes(bool isSwitchingArea);
    void addRestScenesWithPos(float startX, bool isSwitchingArea);
    bool checkIfAnimalAppears();

    // Ride and area notifications.
    void onAnimalGrabbed();
    void onSnakeGrabbed();
    void onAnimalEnd();
    void onTurtleEnd();
    void onStartSwitchArea(eArea area);
    void onSwitchArea(eArea area);

    void clearOffscreenScenes(bool addExtraRest, int safeZoneParts);
    void disableUpdate();
    void enableUpdate();
    void resetScenes(bool fullReset);
    bool onToucanCategory() const { return _currentCategory == TOUCAN_CATEGORY; }
    float getNextPiranhaDistance();
    bool isNotValidScene(const MRScene& scene);
    MRScene* selectScene(std::vector<MRScene*>& scenes, MRScene::eEntrance entrance);
    void removeScene(MRScene& scene);

    // Raised after every randomly chosen scene is placed.
    engine::Event<MRScene&> onNewScene;

    // Read by others.
    MRScene* lastScene = nullptr;
    float lastSceneX = 0.0f;
    int activeTemples = 0;

    // Links to other parts, connected by the composition root.
    // The canopy's difficulty of the next snake scene; -1: none of its own.
    std::function<int()> canopyDifficulty;
    std::function<bool()> isDashing;  // the ape is in a power dash
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("canopyDifficulty", canopyDifficulty);
        visit("isDashing", isDashing);
    }

    // Scene data.
    std::string libraryFolder = "scenes";
    std::string startObjectsName;
    std::string startBarrel1Name;
    std::string startBarrel2Name;

    // State, readable for tools and tests.
    int currentTerciaryLevel() const { return _currentTerciaryLevel; }
    int currentTerciarySectionIndex() const { return _currentTerciarySectionIndex; }
    int cyclesCount() const { return _cyclesCount; }
    int currentCategory() const { return _currentCategory; }
    int canAppearAnimal() const { return _canAppearAnimal; }
    bool canCaveAppear() const { return _canCaveAppear; }
    bool canPipeAppear() const { return _canPipeAppear; }
    // A pipe leads under water: none is laid out while the ape cannot swim there.
    bool pipesOffered() const { return _pipesOffered; }
    MRScene::eEntrance lastEntrance() const { return _lastEntrance; }
    float nextPiranhaPosition() const { return _nextPiranhaPosition; }
    bool updateEnabled() const { return _updateEnabled; }
    const std::vector<MRScene*>& activeSceneList() const { return _activeSceneList; }
    const std::map<compKey, std::vector<MRScene*>>& scenesDict() const { return _scenesDict; }
    const TemplateFolder& library() const { return _library; }
    const std::string& loadError() const { return _loadError; }
    // The pieces that failed to build ("<file>: <JSON path>: <what is wrong>"): left out.
    const std::vector<std::string>& leftOut() const { return _leftOut; }
    // The keys the generator can ask for that no piece of the library answers.
    std::vector<std::string> uncoveredKeys() const;
    int difficultyAt(int level, int section) const;
    int absoluteLevelDistance(int level) const;
    // For tests and tools: set the schedule's position.
    void setSchedule(int level, int section, int cycles) {
        _currentTerciaryLevel = level;
        _currentTerciarySectionIndex = section;
        _cyclesCount = cycles;
    }
    void setCategory(int category) { _currentCategory = category; }

    static constexpr std::array<int, TERCIARY_DIFFICULTY_LEVELS> TERCIARY_DIFFICULTY_DATA = {
        300, 300, 400, 500, 9999999};
    static constexpr int TERCIARY_DIFFICULTIES[TERCIARY_DIFFICULTY_LEVELS][MAX_TERCIARY_SECTIONS] =
        {
            {0, 1, 2, -1},          {0, 1, 2, 3, -1},       {0, 1, 2, 3, 3, -1},
            {0, 1, 2, 3, 3, 4, -1}, {0, 1, 3, 3, 4, 4, -1},
        };

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

  private:
    int meters() const;
    float cameraLeft() const;
    float cameraRight() const;
    float areaFloor() const;
    Area* activeArea() const;
    bool isRiding() const;
    void loadLibrary();
    void sizePools();
    MRScene* libraryPiece(const std::string& key) const;
    // The nearest valid scene of the current area when a requested key has none (or only
    // scenes of length 0): same category at the nearest difficulty, then the ordinary
    // category. Null when the area has no usable scene at all.
    MRScene* fallbackScene(int category, int diff);
    bool usable(const MRScene& scene);
    void logOnce(std::string line);
    void spawnPiranhas(MRScene& placed);

    TemplateFolder _library;
    std::string _loadError;
    std::vector<MRScene*> _libraryPieces;  // the pieces that built, in path order
    std::vector<std::string> _leftOut;
    engine::SceneObject* _libraryObject = nullptr;
    engine::SceneObject* _sceneFolder = nullptr;
    engine::SceneObject* activeSceneFolder = nullptr;
    engine::SceneObject* startObjects = nullptr;
    MRObject* startBarrel1 = nullptr;
    MRObject* startBarrel2 = nullptr;

    std::vector<MRScene*> _activeSceneList;
    std::map<compKey, std::vector<MRScene*>> _scenesDict;
    std::unordered_map<int, std::vector<MRScene*>> _scenesPool;
    std::array<int, TERCIARY_DIFFICULTY_LEVELS> _absoluteCurrentTerciaryDifficultyData{};
    std::vector<std::string> _logged;

    int _currentTerciaryLevel = 0;
    int _currentTerciarySectionIndex = 0;
    int _cyclesCount = 0;
    int _currentCategory = ORDINARY_CATEGORY;
    int _canAppearAnimal = 0;
    bool _canCaveAppear = true;
    bool _canPipeAppear = true;
    bool _pipesOffered = true;
    MRScene::eEntrance _lastEntrance = MRScene::eEntrance::NONE;
    float _nextPiranhaPosition = 0.0f;
    bool _updateEnabled = true;

    engine::Subscription _updateToken;
    engine::Subscription _lateResetToken;
    engine::Subscription _startSwitchToken;
    engine::Subscription _switchToken;
};

}  // namespace mr
