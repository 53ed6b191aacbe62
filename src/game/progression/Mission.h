#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/Stats.h"
#include "game/core/eArea.h"
#include "game/progression/Missions.h"

namespace mr {

class MissionManager;
struct MissionLinks;

// What every catalogue entry is built with besides its kind: identifier, text key, group,
// icon and target.
struct MissionDef {
    Missions index;
    std::string text;
    MissionGroup group;
    std::string image;
    int target;
};

// One entry of the mission catalogue. A plain mission watches one statistic and is won the
// moment the run's value of it reaches the target; the mission kinds derive from it and win
// by conditions of their own, keeping per-run state that reset() clears.
//
// A mission listens to statistics only while it is current: the manager calls
// registerEvents() when it puts the mission in a slot and unregisterEvents() when it takes
// it out. Kinds name the statistics they watch in registerEvents() through watch(); every
// watched statistic reaches valueChanged().
class Mission {
  public:
    Mission(Missions indexToSave, std::string text, MissionGroup group, std::string image,
            int valueToCompare, Stats linkedStat);
    Mission(const MissionDef& def, Stats linkedStat);
    virtual ~Mission();
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    virtual void registerEvents();
    virtual void unregisterEvents();
    // Clears the per-run state of a kind; nothing for a plain mission.
    virtual void reset() {}
    virtual int getCurrentValue() const;
    virtual int getTotalValue() const { return _valueToCompare; }
    virtual int getLeftValue() const;
    // Resolution: advances the reward track by one and finishes the mission.
    virtual void completeMission();

    bool isFinnished() const { return _status == MissionStatus::Finnished; }
    bool isAvailable() const { return _status != MissionStatus::Finnished; }
    bool isNotResolved() const { return _status == MissionStatus::NotResolved; }
    bool isGroup(MissionGroup group) const { return _group == group; }
    // Whether any statistic handler of this mission is registered.
    bool isListening() const { return !_subscriptions.empty(); }

    Missions getMissionIndex() const { return _missionIndex; }
    const std::string& getTitleTextKey() const { return _titleTextKey; }
    const std::string& getImageURL() const { return _imageURL; }
    MissionGroup getGroup() const { return _group; }
    int getValueToCompare() const { return _valueToCompare; }
    Stats getLinkedStat() const { return _linkedStat; }
    MissionStatus getStatus() const { return _status; }
    // Changes the status without marking it (loading, and the manager's own bookkeeping,
    // which sets statusChanged itself).
    void setStatus(MissionStatus status) { _status = status; }

    // Set whenever the status changes in a way that must reach the settings store; the
    // profile store clears it when it writes the status.
    bool statusChanged = false;

    // Called by the manager when the mission joins its list.
    void attach(MissionManager& manager) { _manager = &manager; }
    MissionManager* manager() const { return _manager; }

  protected:
    // Handler of every watched statistic. A plain mission tests its linked statistic.
    virtual void valueChanged(Stats stat, int totalValue, int increaseOrSetValue);
    virtual void linkedValueChanged(Stats stat, int totalValue, int increaseOrSetValue);

    // Subscribes valueChanged to one statistic (once, however often it is asked).
    void watch(Stats stat);
    // The current run's value of a statistic (0 without run statistics).
    int statValue(Stats stat) const;
    // Claims the win; the manager ignores a mission that is not current or already won.
    void win();
    // What the mission kinds read from the rest of the game; see MissionLinks for the
    // answers when a part is not linked.
    const MissionLinks* links() const;
    bool isTackling() const;
    bool isOnGround() const;
    bool isRidingSnake() const;
    int wornHat() const;
    int wornParachute() const;
    eArea currentArea() const;

    std::string _titleTextKey;
    MissionStatus _status = MissionStatus::NotActive;
    MissionGroup _group;
    Missions _missionIndex;
    std::string _imageURL;
    int _valueToCompare;
    Stats _linkedStat;

  private:
    MissionManager* _manager = nullptr;
    std::vector<std::pair<Stats, engine::Subscription>> _subscriptions;
};

}  // namespace mr
