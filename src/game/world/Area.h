#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/GameComponent.h"
#include "game/core/eArea.h"
#include "game/objects/MRId.h"
#include "game/progression/ProfileData.h"

namespace mr {

class BackgroundManager;
class ScrollingObject;

// One of the five areas of the world. Activating an area makes it the run loop's
// current area: its type and its bottom become `currentAreaType` and `currentYoffset`.
// It also holds what the world generator needs of the area: its ridable animal, the scene
// category while riding it, its rest scenes and the difficulty level kept for it.
// The kinds Jungle, Beach, Treetop and UnderWater add what their area does on top; the
// Cave is a plain Area.
//
// An area object stays enabled for the whole game: being the current area is `isActive`.
class Area : public GameComponent {
  public:
    // What an area asks of the sound and analytics parts (connected by the composition
    // root).
    struct Links {
        // The area's music became current: its main and its secondary music source.
        std::function<void(const std::string& music, const std::string& secondary)> playMusic;
        // A background sound loop of an area ("jungle", "treetop") on or off.
        std::function<void(std::string_view loop, bool on)> setBackgroundLoop;
        std::function<void(std::string_view sound)> playSound;
        template <typename Visitor>
        void visitLinks(Visitor&& visit) {
            visit("playMusic", playMusic);
            visit("setBackgroundLoop", setBackgroundLoop);
            visit("playSound", playSound);
        }
    };

    static constexpr float TIME_TO_RESET_BGS_PRIMARY_AREA = 0.0f;
    static constexpr float TIME_TO_RESET_BGS_SECONDARY_AREA = 2.0f;

    explicit Area(Game& game) : GameComponent(game) {}
    ~Area() override;

    void readFields(engine::FieldReader& fields);
    // Finds the scrolling layers named in the scene fields "scrollingBackgrounds" and
    // "scrollingObjects"; a name that is not a layer of the main scene refuses the start.
    void resolveLayers();

    // Called by the run loop's switchArea on the new area (true), then on the previous one.
    void setAreaActive(bool active);
    bool isActive() const { return _active; }

    // A random height in `animalHeightRange`.
    float getAnimalHeight();

    // The area became active (called by the scene manager after its own switch handling).
    virtual void onAreaSwitch() {}
    virtual void onAreaDisable() {}
    virtual void onLateGameReset(bool fullreset);
    // The template key of the rest scene: `restSceneWater` when the run comes out of the
    // water into an area that has one, else `restScene`.
    virtual const std::string& getRestScene(bool isSwitchingArea) const;

    // The background reset of a deactivated area, after its delay.
    void WaitForResetBGsUpdate();
    void StopWaitForResetBGs(bool fullreset);
    void resetBGs();
    bool isWaitingForResetBGs() const { return _waitingForResetBGs; }
    // The area's backgrounds were last reset (for tests and tools: how many times).
    int backgroundResets() const { return _backgroundResets; }

    // Raised after a deactivated area has reset its backgrounds.
    engine::Event<> onLateAreaDisable;

    eArea type = eArea::JUNGLE;
    float AreaBottom = -3.1f;  // world y of the area's floor
    float cameraOffset = 0.0f;
    float bananaBallYoffset = -3.37f;
    bool usesBananaBall = true;
    bool isPrimaryArea = true;
    MRId animal = MRId::NOT_ASSIGNED;
    int animalCategory = 10;
    float animalHeightRange[2] = {0.0f, 0.0f};
    int animalAppearDistance = 500;
    std::string restScene;
    std::string restSceneWater;
    std::string bgMusic;
    std::string bgMusicSecondary;
    // The running dust of the ape in this area (a scene object's name) and where it sits
    // relative to the ape; (0, 0) keeps the figure's own place.
    std::string footParticle;
    engine::Vec2 _footParticlePosOverride{0.0f, 0.0f};
    int areaTerciaryLevel = 0;
    float resetBGsTimer = 0.0f;
    // The area's scenery (resolved from the names of the scene fields).
    std::vector<BackgroundManager*> scrollingBackgrounds;
    std::vector<ScrollingObject*> scrollingObjects;
    std::vector<std::string> scrollingBackgroundNames;
    std::vector<std::string> scrollingObjectNames;

    Links links;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Shared helpers of the kinds.
    void analyticsVisit(std::string_view label);
    void setLoop(std::string_view loop, bool on);
    void playSound(const std::string& sound);
    bool isRunInProgress() const;

  private:
    void markHintSeen(ProfileData key);
    bool usesLayer(const ScrollingObject& layer) const;

    int _backgroundResets = 0;
    bool _active = false;
    void subscribeResetWait();
    bool _waitingForResetBGs = false;
    engine::Subscription _waitToken;
    engine::Subscription _lateResetToken;
};

// The area named by its enumeration name ("JUNGLE", "CAVE", "TREE_TOP", "UNDERWATER",
// "BEACH"); none for anything else.
std::optional<eArea> areaFromName(std::string_view name);

// The developer's start in another area: once the first run of the game has started
// running, the run loop switches to `area` (through switchArea, as a real move would).
class StartAreaOption {
  public:
    StartAreaOption(Game& game, eArea area);

  private:
    Game& _game;
    eArea _area;
    bool _running = false;
    engine::Subscription _runningToken;
    engine::Subscription _updateToken;
};

}  // namespace mr
