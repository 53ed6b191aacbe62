#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/core/eArea.h"
#include "game/progression/CumulativeMission.h"
#include "game/progression/Mission.h"

namespace mr::engine {
class FieldReader;
class SettingsStore;
}  // namespace mr::engine

namespace mr {

class GameStats;
class ProfileManager;

// What the missions need from other parts of the game. The composition root connects every
// entry once at start (game/assembly/ProgressionWiring); an unset entry answers "no": no
// popup, no reward-track step, not tackling, not on the ground, not on the snake, no hat,
// no parachute, the jungle.
struct MissionLinks {
    // Reward track: advance by this many resolved missions.
    std::function<void(int)> addCompletedMission;
    // In-run popup for a mission just won.
    std::function<void(Mission&)> showMissionPopup;
    // A resolution has finished and picked the successor, just before the profile is saved:
    // the place for the reward popup when the track's progress is back at 0.
    std::function<void()> onMissionResolved;
    // Movement controller: state Tackle; the ape is on the ground.
    std::function<bool()> isTackling;
    std::function<bool()> isOnGround;
    // Main character: player state Snake.
    std::function<bool()> isRidingSnake;
    // Shop: the worn hat (a Hats value) and the worn parachute's position in the shop's
    // parachute list (0 is the starting leaf); -1 when none is worn.
    std::function<int()> wornHat;
    std::function<int()> wornParachute;
    // Run loop: the current area.
    std::function<eArea()> currentArea;

    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("addCompletedMission", addCompletedMission);
        visit("showMissionPopup", showMissionPopup);
        visit("onMissionResolved", onMissionResolved);
        visit("isTackling", isTackling);
        visit("isOnGround", isOnGround);
        visit("isRidingSnake", isRidingSnake);
        visit("wornHat", wornHat);
        visit("wornParachute", wornParachute);
        visit("currentArea", currentArea);
    }
};

// The mission store: builds the catalogue, keeps three current missions (slot 0 for the
// cumulative mission, slots 1 and 2 for one-run missions), turns wins into status changes
// and walks the rotation of cumulative missions.
class MissionManager : public Singleton<MissionManager> {
  public:
    using Group = MissionGroup;

    static constexpr int SLOTS = 3;
    static constexpr int BANANAS_TO_SKIP_MISSION = 500;
    // One free skip (after a rewarded video) per this many seconds.
    static constexpr int SECONDS_BETWEEN_FREE_SKIPS = 86400;

    using Slots = std::array<Mission*, SLOTS>;

    explicit MissionManager(Game& game);
    ~MissionManager() override;

    void readFields(engine::FieldReader& fields);

    // Builds the catalogue once; later calls change nothing. The profile store calls it
    // while it loads, then loads the statuses.
    void initMissions();
    // Appends to the list (and to the cumulative list when the exact class is
    // CumulativeMission). Returns the mission as stored.
    Mission& registerMission(std::unique_ptr<Mission> mission);

    int getMissionsCount() const { return static_cast<int>(_missionList.size()); }
    Mission* getMission(int index) const;
    int getCumulativeMissionCount() const { return static_cast<int>(_cumulativeMissions.size()); }
    CumulativeMission* getCumulativeMission(int index) const;
    // The catalogue entry with this identifier, or nullptr.
    Mission* findMission(Missions index) const;

    // cumulativeMissionPointer modulo the number of cumulative missions.
    int getCumulativeMissionPointer() const;

    // With refresh, chooses the current missions anew.
    const Slots& getCurrentMissions(bool refresh);
    // Marks a current mission as won and saves the profile at once (without merge).
    void winMission(Missions index, bool showPopup);
    bool isAnyMissionCompleted() const;
    bool isMissionCurrentlySelected(const Mission& mission) const;

    // Steps of the choice.
    Mission* getNextAvailableMission() const;
    CumulativeMission* getNextAvailableCumulativeMission() const;
    void setNextCurrentMissionForIndex(int slot);
    void resetCumulativeMissions();

    // End of a run, restart, return to the menu: choose again, then reset each current one.
    void resetCurrentMissions();
    // Missions screen, after showing the run's cumulative progress: commit it.
    void commitCurrentCumulativeMissionTempValues();
    // Run abandoned through the pause screen: drop its cumulative progress unless won in it.
    void resetCurrentCumulativeMissionTempValues();

    // Resolution of the won or skipped mission in a slot (the missions screen, once its
    // animation has ended): completeMission, mark it, choose the successor, let the reward
    // track react, save with merge allowed. False when the slot holds no open or won mission.
    bool resolveMission(int slot);

    // Skipping. Times are whole seconds since 1 January 2010 (0 when unknown).
    bool isFreeSkipAvailable(int nowSeconds) const;
    // Seconds until the next free skip; 0 when one is available.
    int secondsUntilFreeSkip(int nowSeconds) const;
    // A rewarded video paid for the skip asked for at this time.
    void markFreeSkipUsed(int askedAtSeconds);

    // Missions whose status is finished (the completed-objectives count).
    int countFinishedMissions() const;

    // Status persistence, by mission name: loading builds the catalogue first, takes every
    // stored status of a registered mission and marks nothing; saving writes the marked
    // statuses and clears their marks.
    void loadMissionStatuses(const engine::SettingsStore& store);
    void saveMissionStatuses(engine::SettingsStore& store);

    MissionLinks& links() { return _links; }
    const MissionLinks& links() const { return _links; }

    // What the missions reach through the manager (nullptr when not in this game).
    GameStats* stats() const;
    ProfileManager* profile() const;
    int profileValue(ProfileData key) const;
    void setProfileValue(ProfileData key, int value);

  private:
    void saveProfile(bool shouldMergeWithCloud);
    bool inSlot(const Mission& mission) const;

    std::vector<std::unique_ptr<Mission>> _missionList;
    std::vector<CumulativeMission*> _cumulativeMissions;
    Slots _currentMissions{};
    MissionLinks _links;
    bool _built = false;
};

}  // namespace mr
