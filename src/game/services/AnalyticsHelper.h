#pragma once

#include <string_view>

namespace mr {

class IAnalytics;

// Two engagement values reported around banana purchases.
struct AnalyticsHelper {
    // With `runsWhenBananaItemBought` not 0 and `timesPlayed` minus it 0 or more: "Engagement"
    // / "Runs since last Banana Purchase (<item>)" / "Number of Runs" with that difference.
    static void ReportNumberOfRunsSinceLastBananaItem(IAnalytics& analytics,
                                                      std::string_view itemName,
                                                      int runsWhenBananaItemBought,
                                                      int timesPlayed);
    // "Engagement" / "Bananas inventory before Banana Purchase" / "Number of Bananas Owned"
    // with the player's bananas + `modifier`.
    static void ReportStashWhenPurchasing(IAnalytics& analytics, int bananas, int modifier);
};

}  // namespace mr
