/*
 * Owns the missions and keeps three of them in slots, where their event handlers are registered.
 * Missions enter through registerMission, which also lists the cumulative ones separately for
 * their rotation. A win moves a slotted mission from NotActive to NotResolved; resolveMission
 * later completes it and refills the slots. Progress that must outlast the process, such as the
 * rotation pointer and the last free skip, sits in the profile, while the statuses go to a
 * settings store. The catalogue has to be built before slots are chosen, since an empty list
 * leaves them null.
 */
#include "game/progression/MissionManager.h"

#include <typeinfo>

#include "engine/core/FieldReader.h"
#include "engine/storage/SettingsStore.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/progression/MissionCatalogue.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"

namespace mr {

namespace {

// Only the exact class counts: the rotation and the slot rules are for the plain
// cumulative missions.
bool isCumulative(const Mission& mission) {
    return typeid(mission) == typeid(CumulativeMission);
}

}  // namespace

// Only reserves room; the list stays empty until initMissions runs.
MissionManager::MissionManager(Game& game) : Singleton<MissionManager>(game) {
    _missionList.reserve(MISSIONS_COUNT);
}

MissionManager::~MissionManager() {
    // Handlers left in the statistics' lists would outlive the missions they call.
    for (Mission* m : _currentMissions) {
        // A slot is null when no mission was available for it.
        if (m) {
            m->unregisterEvents();
        }
    }
}

void MissionManager::readFields(engine::FieldReader& /*fields*/) {}

GameStats* MissionManager::stats() const {
    return game().hasInstance<GameStats>() ? game().instance<GameStats>() : nullptr;
}

ProfileManager* MissionManager::profile() const {
    return game().hasInstance<ProfileManager>() ? game().instance<ProfileManager>() : nullptr;
}

// Without a profile manager this reads as 0, so the rotation starts at the first cumulative
// mission.
int MissionManager::profileValue(ProfileData key) const {
    ProfileManager* p = profile();
    return p ? p->getData(key) : 0;
}

void MissionManager::setProfileValue(ProfileData key, int value) {
    if (ProfileManager* p = profile()) {
        p->setData(key, value, true);
    }
}

void MissionManager::saveProfile(bool shouldMergeWithCloud) {
    if (ProfileManager* p = profile()) {
        p->saveData(shouldMergeWithCloud);
    }
}

// ---------------------------------------------------------------------------------------
// Catalogue

void MissionManager::initMissions() {
    if (_built) {
        return;
    }
    // Set before building, so a call arriving during the build returns at once instead of
    // registering missions twice.
    _built = true;
    buildMissionCatalogue(*this);
}

Mission& MissionManager::registerMission(std::unique_ptr<Mission> mission) {
    // Taken before the move below empties the pointer. The reference and the raw pointers in the
    // other lists stay good when the vector grows, because only the unique_ptr moves, not the
    // mission. A null mission must not be passed.
    Mission& m = *mission;
    m.attach(*this);
    if (isCumulative(m)) {
        _cumulativeMissions.push_back(static_cast<CumulativeMission*>(&m));
    }
    _missionList.push_back(std::move(mission));
    return m;
}

Mission* MissionManager::getMission(int index) const {
    if (index < 0 || index >= getMissionsCount()) {
        return nullptr;
    }
    return _missionList[static_cast<std::size_t>(index)].get();
}

CumulativeMission* MissionManager::getCumulativeMission(int index) const {
    if (index < 0 || index >= getCumulativeMissionCount()) {
        return nullptr;
    }
    return _cumulativeMissions[static_cast<std::size_t>(index)];
}

Mission* MissionManager::findMission(Missions index) const {
    for (const auto& m : _missionList) {
        if (m->getMissionIndex() == index) {
            return m.get();
        }
    }
    return nullptr;
}

// Brings the stored value into 0 to n - 1. With 31 missions, 33 gives 2, and -1 gives 30, because
// the remainder of a negative number is negative in C++ and n is added back. The early return
// avoids a division by zero.
int MissionManager::getCumulativeMissionPointer() const {
    const int n = getCumulativeMissionCount();
    if (n == 0) {
        return 0;
    }
    const int p = profileValue(ProfileData::cumulativeMissionPointer) % n;
    return p < 0 ? p + n : p;
}

// ---------------------------------------------------------------------------------------
// Current missions

bool MissionManager::inSlot(const Mission& mission) const {
    for (const Mission* m : _currentMissions) {
        if (m == &mission) {
            return true;
        }
    }
    return false;
}

// A mission is also taken when a slot holds another one of its group, so two of a group are not
// chosen together. Missions in group NONE clash only with themselves.
bool MissionManager::isMissionCurrentlySelected(const Mission& mission) const {
    for (const Mission* m : _currentMissions) {
        if (!m) {
            continue;
        }
        if (m == &mission ||
            (mission.getGroup() != MissionGroup::NONE && mission.getGroup() == m->getGroup())) {
            return true;
        }
    }
    return false;
}

// True while a slot holds a win that still waits for resolveMission.
bool MissionManager::isAnyMissionCompleted() const {
    for (const Mission* m : _currentMissions) {
        if (m && m->isNotResolved()) {
            return true;
        }
    }
    return false;
}

// Takes the first fit in catalogue order, so an unfinished mission whose slot was just cleared can
// be chosen again.
Mission* MissionManager::getNextAvailableMission() const {
    for (const auto& m : _missionList) {
        if (isCumulative(*m) || m->isFinnished() || isMissionCurrentlySelected(*m)) {
            continue;
        }
        return m.get();
    }
    return nullptr;
}

CumulativeMission* MissionManager::getNextAvailableCumulativeMission() const {
    const int n = getCumulativeMissionCount();
    const int p = getCumulativeMissionPointer();
    for (int i = 0; i < n; ++i) {
        // Left unwrapped to show whether the walk has passed the end of the list; only the lookup
        // wraps it. With n = 31 and p = 29, i = 3 gives b = 32, which is index 1.
        const int b = p + i;
        CumulativeMission* m = _cumulativeMissions[static_cast<std::size_t>(b % n)];
        if (isMissionCurrentlySelected(*m)) {
            continue;
        }
        // Past the end of the rotation a finished mission counts as open again; only one
        // still waiting for its resolution is passed over.
        const bool open = b <= n ? !m->isFinnished() : !m->isNotResolved();
        if (open) {
            return m;
        }
    }
    return nullptr;
}

// Clear the slot and unregister its old mission first: the old one would otherwise count as
// selected, and overwriting the pointer here would leave its handlers registered. Slots 1 and 2
// fall back to a cumulative mission once the one-run missions run out.
void MissionManager::setNextCurrentMissionForIndex(int slot) {
    if (slot < 0 || slot >= SLOTS) {
        return;
    }
    Mission* chosen = nullptr;
    if (slot == 0) {
        chosen = getNextAvailableCumulativeMission();
    } else {
        chosen = getNextAvailableMission();
        if (!chosen) {
            chosen = getNextAvailableCumulativeMission();
        }
    }
    if (chosen) {
        chosen->registerEvents();
    }
    _currentMissions[static_cast<std::size_t>(slot)] = chosen;
}

// Moves the pointer to the first slotted mission met from the old pointer, and reopens missions
// before it and after the last slotted one. Those between slotted missions keep their status. With
// p = 4 and slots holding 4, 6 and 7, mission 5 is untouched, while 8 to 30 and 0 to 3 become
// NotActive. With none slotted, all are reopened and the pointer stays.
void MissionManager::resetCumulativeMissions() {
    const int n = getCumulativeMissionCount();
    int inSlots = 0;
    for (const Mission* m : _currentMissions) {
        if (m && isCumulative(*m)) {
            ++inSlots;
        }
    }
    // Read once, so storing the new pointer inside the loop does not shift the walk.
    const int p = getCumulativeMissionPointer();
    int seen = 0;
    for (int j = 0; j < n; ++j) {
        const int position = (p + j) % n;
        CumulativeMission* m = _cumulativeMissions[static_cast<std::size_t>(position)];
        if (inSlot(*m)) {
            if (seen == 0) {
                setProfileValue(ProfileData::cumulativeMissionPointer, position);
                seen = 1;
            } else {
                ++seen;
            }
        } else if (seen == 0 || seen == inSlots) {
            m->setStatus(MissionStatus::NotActive);
            m->statusChanged = true;
        }
    }
}

const MissionManager::Slots& MissionManager::getCurrentMissions(bool refresh) {
    if (!refresh) {
        return _currentMissions;
    }
    // Slots are refilled one at a time, so while slot 0 is chosen, slots 1 and 2 still hold their
    // old missions and block them and their groups.
    for (int slot = 0; slot < SLOTS; ++slot) {
        Mission*& current = _currentMissions[static_cast<std::size_t>(slot)];
        if (current) {
            current->unregisterEvents();
            current = nullptr;
        }
        setNextCurrentMissionForIndex(slot);
    }
    // Needs the final slots, so it runs after the loop.
    resetCumulativeMissions();
    return _currentMissions;
}

void MissionManager::winMission(Missions index, bool showPopup) {
    for (Mission* m : _currentMissions) {
        if (!m || m->getMissionIndex() != index) {
            continue;
        }
        // A repeated win changes nothing, so the popup and the save happen once.
        if (m->getStatus() == MissionStatus::NotResolved) {
            return;
        }
        if (m->getStatus() == MissionStatus::NotActive) {
            if (showPopup && _links.showMissionPopup) {
                _links.showMissionPopup(*m);
            }
            m->setStatus(MissionStatus::NotResolved);
            m->statusChanged = true;
            // Written at once, so the win survives the process being killed mid-run.
            saveProfile(false);
            return;
        }
    }
    game().log().line("MissionManager: No mission matched the given index (" +
                      std::string(missionName(index)) + ").");
}

void MissionManager::resetCurrentMissions() {
    // Choosing comes first, so the reset reaches the new missions, not those that just left the
    // slots.
    getCurrentMissions(true);
    for (Mission* m : _currentMissions) {
        if (m) {
            m->reset();
        }
    }
}

// Reaches only missions in slots now, so call it before a refresh replaces them.
void MissionManager::commitCurrentCumulativeMissionTempValues() {
    for (Mission* m : _currentMissions) {
        if (m && isCumulative(*m)) {
            static_cast<CumulativeMission*>(m)->commitTempValue();
        }
    }
}

void MissionManager::resetCurrentCumulativeMissionTempValues() {
    for (Mission* m : _currentMissions) {
        if (!m || !isCumulative(*m)) {
            continue;
        }
        auto* c = static_cast<CumulativeMission*>(m);
        if (c->isNotResolved()) {
            c->commitTempValue();
        } else {
            c->resetTempValue();
        }
    }
}

bool MissionManager::resolveMission(int slot) {
    if (slot < 0 || slot >= SLOTS) {
        return false;
    }
    Mission* m = _currentMissions[static_cast<std::size_t>(slot)];
    // A mission that is still open passes too, which is how a skip is resolved.
    if (!m || m->isFinnished()) {
        return false;
    }
    m->completeMission();
    m->statusChanged = true;
    // Refills all three slots, not just this one. The mission must be completed by now, or it
    // could be chosen again. The link and the save follow, so both see the new slots.
    getCurrentMissions(true);
    if (_links.onMissionResolved) {
        _links.onMissionResolved();
    }
    saveProfile(true);
    return true;
}

// ---------------------------------------------------------------------------------------
// Skipping

int MissionManager::secondsUntilFreeSkip(int nowSeconds) const {
    // The wide type keeps the sum from overflowing int. With last = 1000 and now = 50000, 37400
    // seconds are left; from 87400 on the result is 0.
    const long long last = profileValue(ProfileData::missionSkipedDateSeconds);
    const long long left = last + SECONDS_BETWEEN_FREE_SKIPS - nowSeconds;
    return left > 0 ? static_cast<int>(left) : 0;
}

bool MissionManager::isFreeSkipAvailable(int nowSeconds) const {
    return secondsUntilFreeSkip(nowSeconds) == 0;
}

void MissionManager::markFreeSkipUsed(int askedAtSeconds) {
    setProfileValue(ProfileData::missionSkipedDateSeconds, askedAtSeconds);
}

// ---------------------------------------------------------------------------------------
// Counts and persistence

int MissionManager::countFinishedMissions() const {
    int n = 0;
    for (const auto& m : _missionList) {
        if (m->isFinnished()) {
            ++n;
        }
    }
    return n;
}

// Walks the catalogue rather than the store, so stored names without a mission are never looked
// up. A mission with no stored entry keeps its status. Slots are not chosen here.
void MissionManager::loadMissionStatuses(const engine::SettingsStore& store) {
    initMissions();
    for (const auto& m : _missionList) {
        const std::string_view name = missionName(m->getMissionIndex());
        if (!store.has(name)) {
            continue;
        }
        const int value = store.get(name);
        // Relies on NotActive being the lowest and Finnished the highest status value.
        if (value < static_cast<int>(MissionStatus::NotActive) ||
            value > static_cast<int>(MissionStatus::Finnished)) {
            // An unknown status would leave the mission neither winnable nor finished.
            game().log().line("MissionManager: ignored stored status " + std::to_string(value) +
                              " of " + std::string(name) + ".");
            continue;
        }
        m->setStatus(static_cast<MissionStatus>(value));
    }
}

void MissionManager::saveMissionStatuses(engine::SettingsStore& store) {
    for (const auto& m : _missionList) {
        // Only marked missions are written, so code that changes a status must also set
        // statusChanged, or the change is not stored.
        if (!m->statusChanged) {
            continue;
        }
        store.set(missionName(m->getMissionIndex()), static_cast<int>(m->getStatus()));
        m->statusChanged = false;
    }
}

}  // namespace mr
