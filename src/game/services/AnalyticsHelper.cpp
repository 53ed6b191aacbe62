#include "game/services/AnalyticsHelper.h"

#include <string>

#include "game/services/AnalyticsDefinitions.h"
#include "game/services/IAnalytics.h"

namespace mr {

void AnalyticsHelper::ReportNumberOfRunsSinceLastBananaItem(IAnalytics& analytics,
                                                            std::string_view itemName,
                                                            int runsWhenBananaItemBought,
                                                            int timesPlayed) {
    if (runsWhenBananaItemBought == 0) {
        return;
    }
    const long runs = static_cast<long>(timesPlayed) - runsWhenBananaItemBought;
    if (runs < 0) {
        return;
    }
    analytics.RegisterEvent(AnalyticsDefinitions::Category_Engagement,
                            "Runs since last Banana Purchase (" + std::string(itemName) + ")",
                            "Number of Runs", runs);
}

void AnalyticsHelper::ReportStashWhenPurchasing(IAnalytics& analytics, int bananas, int modifier) {
    analytics.RegisterEvent(AnalyticsDefinitions::Category_Engagement,
                            "Bananas inventory before Banana Purchase", "Number of Bananas Owned",
                            static_cast<long>(bananas) + modifier);
}

}  // namespace mr
