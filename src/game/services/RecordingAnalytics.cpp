/*
 * Writes each report into the next slot of a ring, overwriting the oldest once it is full, and
 * counts matches by walking the kept entries from oldest to newest. push moves the shared _next,
 * _count and _total, and the Register calls then fill the slot it returns.
 */
#include "game/services/RecordingAnalytics.h"

namespace mr {

namespace {
constexpr std::size_t kReserve = 48;
}

RecordingAnalytics::RecordingAnalytics() {
    for (Entry& e : _ring) {
        e.category.reserve(kReserve);
        e.action.reserve(kReserve);
        e.label.reserve(kReserve);
    }
}

RecordingAnalytics::Entry& RecordingAnalytics::push() {
    // The slot still holds its old contents, so the caller must set every field.
    Entry& e = _ring[_next];
    _next = (_next + 1) % CAPACITY;
    if (_count < CAPACITY) {
        ++_count;
    }
    ++_total;
    return e;
}

const RecordingAnalytics::Entry& RecordingAnalytics::at(std::size_t index) const {
    // Once full, the next slot to overwrite is the oldest: after 70 pushes _next is 6, so index 0
    // is slot 6 and index 63 is (6 + 63) % 64 = slot 5, the newest.
    const std::size_t oldest = _count < CAPACITY ? 0 : _next;
    return _ring[(oldest + index) % CAPACITY];
}

void RecordingAnalytics::RegisterEvent(std::string_view category, std::string_view action,
                                       std::string_view label) {
    Entry& e = push();
    e.isScreen = false;
    e.category.assign(category);
    e.action.assign(action);
    e.label.assign(label);
    e.value = 0;
    e.hasValue = false;
}

void RecordingAnalytics::RegisterEvent(std::string_view category, std::string_view action,
                                       std::string_view label, long value) {
    RegisterEvent(category, action, label);
    // push has already moved _next past the entry; adding CAPACITY first keeps the unsigned
    // subtraction from wrapping when _next is 0, which gives slot 63.
    Entry& e = _ring[(_next + CAPACITY - 1) % CAPACITY];
    e.value = value;
    e.hasValue = true;
}

void RecordingAnalytics::RegisterScreen(std::string_view name) {
    Entry& e = push();
    e.isScreen = true;
    e.category.assign(name);
    e.action.clear();
    e.label.clear();
    e.value = 0;
    e.hasValue = false;
}

int RecordingAnalytics::countEvents(std::string_view label) const {
    int n = 0;
    for (std::size_t i = 0; i < _count; ++i) {
        n += !at(i).isScreen && at(i).label == label ? 1 : 0;
    }
    return n;
}

int RecordingAnalytics::countScreens(std::string_view name) const {
    int n = 0;
    for (std::size_t i = 0; i < _count; ++i) {
        n += at(i).isScreen && at(i).category == name ? 1 : 0;
    }
    return n;
}

}  // namespace mr
