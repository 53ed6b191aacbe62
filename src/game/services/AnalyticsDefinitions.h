#pragma once

namespace mr {

// The common category and action names of the analytics events.
struct AnalyticsDefinitions {
    static constexpr const char* Category_Flow = "Flow";
    static constexpr const char* Category_Ingame = "Ingame";
    static constexpr const char* Category_Engagement = "Engagement";
    static constexpr const char* Action_Press_Menu_Button = "Press Menu Button";
    static constexpr const char* Action_Press_Options_Button = "Press Options Button";
    static constexpr const char* Action_Press_Shop_Button = "Press Shop Button";
    static constexpr const char* Action_Transaction = "Transaction";
    static constexpr const char* Action_Visit_Area = "Visit Area";
    static constexpr const char* Action_Ride_Animal = "Ride Animal";
    static constexpr const char* Action_Use_Utility = "Use Utility";
    static constexpr const char* Action_Social_Interaction = "Social Interaction";
};

}  // namespace mr
