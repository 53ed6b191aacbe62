#pragma once

#include <array>
#include <functional>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"
#include "game/core/Stats.h"
#include "game/progression/ProfileData.h"

namespace mr::engine {
class FieldReader;
}

namespace mr {

class ProfileManager;

// The counters of the current run, one per statistic, and a handler list per statistic
// that missions and achievements listen to. Gameplay raises the counters while a run goes
// on; the end-of-run flow folds them into the profile (commitStats) and clears them.
// A run with revives is one set of counters; handler lists survive every reset.
class GameStats : public Singleton<GameStats> {
  public:
    // (statType, totalValue, increaseOrSetValue): the statistic, its counter after the
    // change, and the amount added or the value set.
    using StatEvent = std::function<void(Stats statType, int totalValue, int increaseOrSetValue)>;

    // What the statistics read from the shop, the missions and the reward track. The
    // composition root connects them once at start; an unset entry falls back to the
    // profile (see the functions below).
    struct Links {
        std::function<int()> countObjectives;        // missions whose status is finished
        std::function<int()> countHatsBought;        // hats owned
        std::function<int()> countParachutesBought;  // parachutes owned, the leaf excepted
        std::function<int()> getMultiplier;          // the reward track's score multiplier
        // The shop's banana income; unset, the commit adds to bananaCurrent and bananaTotal.
        std::function<void(int)> addBananas;

        template <typename Visitor>
        void visitLinks(Visitor&& visit) {
            visit("countObjectives", countObjectives);
            visit("countHatsBought", countHatsBought);
            visit("countParachutesBought", countParachutesBought);
            visit("getMultiplier", getMultiplier);
            visit("addBananas", addBananas);
        }
    };

    explicit GameStats(Game& game);

    void readFields(engine::FieldReader& fields);

    // While false every write is dropped, handlers included (the tutorial run).
    bool updateStats = true;

    // Start-up: every statistic from DISTANCE to NONE has a counter and a handler list.
    // They exist from construction at 0; calling this again keeps what they hold.
    void initGameStats();

    void addValue(Stats index, int value);
    void setValue(Stats index, int value);
    int getValue(Stats index) const;

    int getMeters() const { return getValue(Stats::DISTANCE); }
    int getBananas() const { return getValue(Stats::GRABBED_BANANAS); }
    // truncate(metres * 1.5 * m) + bananas * m * 2, m being the score multiplier.
    int getScore() const;

    engine::EventToken registerEvent(Stats stat, StatEvent evt);
    bool unregisterEvent(Stats stat, engine::EventToken token);
    // Like registerEvent; the handler lives as long as the returned subscription.
    [[nodiscard]] engine::Subscription subscribeEvent(Stats stat, StatEvent evt);

    // Every counter back to 0, ready for a new run; handlers stay registered.
    void reset();

    // Folds the run into the profile: banana income, bests and totals, the derived shop and
    // mission counts, and the way the run ended. Does not clear the counters. A run is
    // folded in once: a second call before reset() is refused with a log line, so no path
    // that ends a run (the end-of-run screens, quitting on them) can count it twice.
    void commitStats();
    bool isCommitted() const { return _committed; }

    // Profile writes used by the commit and by the stats screen; every write raises the
    // profile's own events for the key.
    void setIfHigherThanProfile(Stats stat, ProfileData key);
    void addToProfile(Stats stat, ProfileData key);
    void addToProfile(int value, ProfileData key);
    void setToProfile(int value, ProfileData key);

    // Derived counts. Without their link: the completed-objectives count already in the
    // profile (so writing it back changes nothing), and hats / parachutes counted from the
    // item keys of the profile (owned or worn).
    int countObjectives() const;
    int countHatsBought() const;
    int countParachutesBought() const;
    // Without its link: the profile's scoreMultiplier, or 1 when it is below 2 (1 without
    // a profile).
    int getMultiplier() const;

    Links& links() { return _links; }

  private:
    static bool isCounter(Stats index) {
        const int i = static_cast<int>(index);
        return i >= 0 && i < STATS_COUNTERS;
    }
    void logBadIndex(Stats index) const;
    ProfileManager* profile() const;

    std::array<int, STATS_COUNTERS> _values{};
    bool _committed = false;
    std::array<engine::Event<Stats, int, int>, STATS_COUNTERS> _events;
    Links _links;
};

}  // namespace mr
