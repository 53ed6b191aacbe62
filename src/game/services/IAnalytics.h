#pragma once

#include <string_view>

namespace mr {

// The analytics events of the game: an event has a category, an action, a label and,
// optionally, a value; a screen is reported by its name when it becomes current.
class IAnalytics {
  public:
    virtual ~IAnalytics() = default;
    virtual void RegisterEvent(std::string_view category, std::string_view action,
                               std::string_view label) = 0;
    virtual void RegisterEvent(std::string_view category, std::string_view action,
                               std::string_view label, long value) = 0;
    virtual void RegisterScreen(std::string_view name) = 0;
    // Sends what is waiting (no-op where nothing is sent).
    virtual void Flush() = 0;
};

}  // namespace mr
