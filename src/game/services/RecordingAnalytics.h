#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "game/services/IAnalytics.h"

namespace mr {

// Keeps the last CAPACITY events and screens in a fixed ring, so tests (and a debug
// view) can read what was reported. Each entry's texts are copied into buffers that keep
// their capacity: once every slot has held its longest text nothing is allocated.
class RecordingAnalytics final : public IAnalytics {
  public:
    static constexpr std::size_t CAPACITY = 64;

    struct Entry {
        bool isScreen = false;
        std::string category;  // a screen's name is kept here
        std::string action;
        std::string label;
        long value = 0;
        bool hasValue = false;
    };

    RecordingAnalytics();

    void RegisterEvent(std::string_view category, std::string_view action,
                       std::string_view label) override;
    void RegisterEvent(std::string_view category, std::string_view action, std::string_view label,
                       long value) override;
    void RegisterScreen(std::string_view name) override;
    void Flush() override {}

    // Entries in order, 0 the oldest kept; size() at most CAPACITY.
    std::size_t size() const { return _count; }
    const Entry& at(std::size_t index) const;
    const Entry* last() const { return _count ? &at(_count - 1) : nullptr; }
    // How many kept entries are events with this label / screens with this name.
    int countEvents(std::string_view label) const;
    int countScreens(std::string_view name) const;
    long total() const { return _total; }

  private:
    Entry& push();

    std::array<Entry, CAPACITY> _ring;
    std::size_t _next = 0;
    std::size_t _count = 0;
    long _total = 0;
};

}  // namespace mr
