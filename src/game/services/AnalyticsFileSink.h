#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace mr {

// The local back end of the analytics: one JSON object per line appended to a file in the
// data directory ("analytics.jsonl"), flushed line by line. Nothing leaves the machine. The line
// buffer keeps its capacity, so once it has held the longest line nothing is allocated per event.
//   {"t":<unix seconds>,"kind":"event","category":..,"action":..,"label":..,"value":..}
//   {"t":<unix seconds>,"kind":"screen","name":..}
class AnalyticsFileSink {
  public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    AnalyticsFileSink() = default;
    ~AnalyticsFileSink();
    AnalyticsFileSink(const AnalyticsFileSink&) = delete;
    AnalyticsFileSink& operator=(const AnalyticsFileSink&) = delete;

    // Opens (appends to) `path`; anything but a regular file is refused. Empty on success,
    // otherwise the problem, naming the file.
    std::string open(const std::filesystem::path& path);
    bool isOpen() const { return _file != nullptr; }

    void writeEvent(long long unixSeconds, std::string_view category, std::string_view action,
                    std::string_view label, const long* value);
    void writeScreen(long long unixSeconds, std::string_view name);
    void flush();

    // Appends `text` to `out` as a JSON string (quotes included).
    static void appendJsonString(std::string& out, std::string_view text);

  private:
    void writeLine();

    std::FILE* _file = nullptr;
    std::string _line;
};

}  // namespace mr
