/*
 * Ties achievements to the shop by listening to ranges of item keys, which the helpers below walk
 * through. The listeners mostly ignore the changed value and ask the shop to count again, so
 * progress follows what is owned now. The shop is looked up at each event, and without one the
 * progress is reported as zero.
 */
#include "game/progression/achievements/ShopAchievements.h"

#include "game/progression/ItemIds.h"
#include "game/progression/PowerUp.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ShopManager.h"

namespace mr {

namespace {

// Item numbers and profile keys share their values, so a plain cast is enough.
ProfileData keyAt(int number) {
    return static_cast<ProfileData>(number);
}

template <typename F>
void forEachHatKey(F f) {
    for (int i = 0; i < HATS_COUNT; ++i) {
        f(keyAt(FIRST_HAT_KEY + i));
    }
}

template <typename F>
void forEachParachuteKey(F f, bool withLeaf) {
    // The leaf is the first parachute key, so starting at 1 leaves it out.
    for (int i = withLeaf ? 0 : 1; i < PARACHUTES_COUNT; ++i) {
        f(keyAt(FIRST_PARACHUTE_KEY + i));
    }
}

template <typename F>
void forEachPowerUpKey(F f) {
    // Power-up and utility bounds name the last item itself, hence <=, while hats and parachutes
    // go by a count.
    for (int i = FIRST_POWERUP_ITEM; i <= LAST_POWERUP_ITEM; ++i) {
        f(keyAt(i));
    }
}

template <typename F>
void forEachUtilityKey(F f) {
    for (int i = FIRST_UTILITY_ITEM; i <= LAST_UTILITY_ITEM; ++i) {
        f(keyAt(i));
    }
}

}  // namespace

void UpgradeAchievement::registerEvents() {
    // Any change will do, whatever the new value or its direction.
    auto earn = [this](int, int) { completeAchievement(); };
    auto listen = [this, &earn](ProfileData key) { listenKey(key, earn); };
    forEachPowerUpKey(listen);
    forEachUtilityKey(listen);
    forEachHatKey(listen);
    forEachParachuteKey(listen, false);
}

int ShoppingTourAchievement::ownedCount() const {
    const ShopManager* s = shop();
    if (!s) {
        return 0;
    }
    return s->countBoughtParachutes() + s->countBoughtHats() + s->countBoughtPowerups() +
           s->countBoughtUtilities();
}

void ShoppingTourAchievement::registerEvents() {
    // Reports a full recount, so several changes to one item are not added up twice.
    auto report = [this](int, int) { updateAchievementCurrentValue(ownedCount()); };
    auto listen = [this, &report](ProfileData key) { listenKey(key, report); };
    forEachParachuteKey(listen, true);
    forEachHatKey(listen);
    forEachPowerUpKey(listen);
    forEachUtilityKey(listen);
}

void WellFundedAchievement::registerEvents() {
    listenKey(ProfileData::bananaCurrent, [this](int balance, int) {
        // Spending shows as the gap between the two keys: 500 ever gained with 120 left gives 380.
        updateAchievementCurrentValue(keyValue(ProfileData::bananaTotal) - balance);
    });
}

double FullyEquippedAchievement::boughtShare() const {
    const ShopManager* s = shop();
    if (!s) {
        return 0.0;
    }
    int levels = 0;
    int total = 0;
    for (const PowerUp* p : s->powerUpEntries()) {
        levels += p->getCurrentLevel();
        total += p->getTotalLevels();
    }
    // The cast keeps the fraction, so 6 of 24 levels give 0.25 and the reference of 1.0 means all
    // of them. With no levels at all the share is 0 instead of a division by zero.
    return total > 0 ? static_cast<double>(levels) / total : 0.0;
}

void FullyEquippedAchievement::registerEvents() {
    forEachPowerUpKey([this](ProfileData key) {
        listenKey(key, [this](int, int) { updateAchievementCurrentValue(boughtShare()); });
    });
}

void FashionVictimAchievement::registerEvents() {
    forEachHatKey([this](ProfileData key) {
        listenKey(key, [this](int, int) {
            const ShopManager* s = shop();
            updateAchievementCurrentValue(s ? s->countBoughtHats() : 0);
        });
    });
}

void TrendSetterAchievement::registerEvents() {
    // The leaf's key is watched too; a change there merely reports the count again.
    forEachParachuteKey(
        [this](ProfileData key) {
            listenKey(key, [this](int, int) {
                const ShopManager* s = shop();
                updateAchievementCurrentValue(s ? s->countBoughtParachutes() : 0);
            });
        },
        true);
}

}  // namespace mr
