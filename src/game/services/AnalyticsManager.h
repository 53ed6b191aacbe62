#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"
#include "game/services/AnalyticsFileSink.h"
#include "game/services/IAnalytics.h"
#include "game/services/RecordingAnalytics.h"

namespace mr {

// The single front of the game's analytics: screens and events in a three-level naming
// (category, action, label) with an optional whole-number value. It forwards nothing to a
// tracking service; with `debug` it writes a log line per report, it keeps the last
// reports in a ring (tests and a debug view read it), and, when the game was started with
// the analytics file on, it appends every report as a JSON line to
// <data dir>/analytics.jsonl, the back end a player or a developer can attach.
//
// The first manager of a game is the instance; a later one deactivates itself.
class AnalyticsManager final : public GameComponent, public IAnalytics {
  public:
    enum class CustomDimensions : int { UserID = 2 };

    explicit AnalyticsManager(Game& game);
    ~AnalyticsManager() override;
    void readFields(engine::FieldReader& fields);

    // Scene data: write a log line for every report.
    bool debug = false;

    void RegisterEvent(std::string_view category, std::string_view action,
                       std::string_view label) override;
    void RegisterEvent(std::string_view category, std::string_view action, std::string_view label,
                       long labelValue) override;
    void RegisterScreen(std::string_view menu) override;
    void Flush() override { forceSendData(); }
    void forceSendData();
    void RegisterTransaction(std::string_view transactionID, std::string_view affiliation,
                             double revenue, std::string_view iso);

    // The last reports, oldest first.
    const RecordingAnalytics& recent() const { return _recent; }
    bool isInstance() const { return _isInstance; }
    bool writesFile() const { return _file.isOpen(); }
    // The wall clock of the file's time stamps (tests pin it).
    std::function<std::chrono::system_clock::time_point()> now = [] {
        return std::chrono::system_clock::now();
    };

  protected:
    void awake() override;
    void start() override;

  private:
    long long stamp() const;

    bool _isInstance = false;
    RecordingAnalytics _recent;
    AnalyticsFileSink _file;
};

}  // namespace mr
