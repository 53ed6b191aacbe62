#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/progression/MRAchievement.h"
#include "game/services/GameServices.h"
#include "game/services/LocalGameServices.h"

namespace mr::engine {
class FieldReader;
}

namespace mr {

// Builds the achievements once the game services have the player's achievement list and
// hands their reports to the services. Without services no achievement exists and nothing
// is reported.
class MRAchievementManager : public Singleton<MRAchievementManager> {
  public:
    // One row of the achievement table.
    struct Info {
        MRAchievements id;
        const char* name;
        const char* serviceID;
        double referenceValue;
        MRAchievementType type;  // the kind of record the services keep
    };
    static constexpr int ACHIEVEMENTS_COUNT = 62;
    static const std::array<Info, ACHIEVEMENTS_COUNT>& table();
    // The table as records for a local services store.
    static std::vector<LocalGameServices::Record> serviceRecords();

    // Readings of the ape that a few achievements need, connected by the composition root;
    // unset answers "no": velocity 0, not on the ground.
    struct Links {
        std::function<float()> desiredHorizontalVelocity;  // movement controller's target speed
        std::function<bool()> isOnGround;

        template <typename Visitor>
        void visitLinks(Visitor&& visit) {
            visit("desiredHorizontalVelocity", desiredHorizontalVelocity);
            visit("isOnGround", isOnGround);
        }
    };

    explicit MRAchievementManager(Game& game);
    ~MRAchievementManager() override;

    void readFields(engine::FieldReader& fields);

    // Creates every achievement of the table, in table order; only the first call (per
    // services list) builds anything.
    void initAchievements(IGameServices& services);
    void registerAchievement(MRAchievements achievementIndex,
                             std::unique_ptr<MRAchievement> achievement);
    void RefreshAchievement(MRAchievements achievementIndex);
    MRAchievement* getAchievement(MRAchievements achievementIndex) const;
    std::size_t achievementCount() const { return _achievementList.size(); }
    bool initialised() const { return _services != nullptr; }

    // Reports, through the game services.
    const MRAchievementData* getAchievementData(const std::string& serviceID) const;
    bool isAchievementComplete(const std::string& serviceID) const;
    bool updateAchievementStatus(const MRAchievement& achievement, double percent);
    bool unlockAchievement(const MRAchievement& achievement);

    Links& links() { return _links; }
    const Links& links() const { return _links; }

  protected:
    void onDestroy() override;

  private:
    std::map<MRAchievements, std::unique_ptr<MRAchievement>> _achievementList;
    IGameServices* _services = nullptr;
    Links _links;
};

}  // namespace mr
