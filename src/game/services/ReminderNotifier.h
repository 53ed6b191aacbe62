#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mr::engine {
class Log;
}

namespace mr {

// Whatever posts the game's local reminders: the native activity's "triggerNotification"
// hands each one here, and the reminder with that id is shown once `secondsFromNow` have
// passed (a reminder posted again with the same id replaces the earlier one).
class IReminderNotifier {
  public:
    virtual ~IReminderNotifier() = default;
    virtual void post(int id, const std::string& title, const std::string& text,
                      int secondsFromNow) = 0;
    // Called after a batch of posts (the recorded notifier writes its file once).
    virtual void commit() {}
    // Called once per frame (the desktop notifier runs its commands one after the other).
    virtual void update() {}
    virtual const char* name() const = 0;
};

// Starts programs with an argument vector, never through a shell.
class ICommandSpawner {
  public:
    virtual ~ICommandSpawner() = default;
    // The program's full path when it is an executable file on `searchPath` (a PATH value).
    virtual std::optional<std::filesystem::path> findProgram(std::string_view name,
                                                             std::string_view searchPath) const;
    // Starts argv[0] (a full path) with argv; a process id, or -1 when it could not start.
    virtual long spawn(const std::vector<std::string>& argv) = 0;
    // The exit status of a started process once it has ended (-1: it did not end normally),
    // nothing while it runs.
    virtual std::optional<int> poll(long pid) = 0;
};

// posix_spawn, with standard input, output and error on /dev/null.
class PosixSpawner final : public ICommandSpawner {
  public:
    long spawn(const std::vector<std::string>& argv) override;
    std::optional<int> poll(long pid) override;
};

// The desktop's own reminders: a user timer of the service manager that runs the desktop's
// notification tool, both found on PATH:
//   systemctl --user stop marimbo-reminder-<id>.timer          (an earlier one goes)
//   systemd-run --user --unit=marimbo-reminder-<id> --on-active=<s>s --timer-property=
//       AccuracySec=1min --collect <notify-send> --app-name=Marimbo <title> <text>
// The commands run one after the other, each started when the one before has ended.
class DesktopReminderNotifier final : public IReminderNotifier {
  public:
    struct Tools {
        std::filesystem::path systemdRun;
        std::filesystem::path systemctl;
        std::filesystem::path notifySend;
    };
    // The tools when all three are on `searchPath`.
    static std::optional<Tools> findTools(const ICommandSpawner& spawner,
                                          std::string_view searchPath);
    // The two argument vectors one reminder needs.
    static std::vector<std::string> stopCommand(const Tools& tools, int id);
    static std::vector<std::string> scheduleCommand(const Tools& tools, int id,
                                                    const std::string& title,
                                                    const std::string& text, int secondsFromNow);

    DesktopReminderNotifier(Tools tools, ICommandSpawner& spawner, engine::Log& log);
    void post(int id, const std::string& title, const std::string& text,
              int secondsFromNow) override;
    void update() override;
    const char* name() const override { return "the desktop's user timers and notifications"; }
    std::size_t pendingCommands() const { return _queue.size(); }

  private:
    Tools _tools;
    ICommandSpawner& _spawner;
    engine::Log& _log;
    std::vector<std::vector<std::string>> _queue;
    long _running = -1;
};

// One reminder kept in the data directory.
struct RecordedReminder {
    int id = 0;
    std::string title;
    std::string text;
    std::int64_t dueUnixSeconds = 0;
    bool operator==(const RecordedReminder&) const = default;
};

struct RemindersParseResult {
    std::optional<std::vector<RecordedReminder>> reminders;
    std::string error;  // "<JSON path>: what is wrong" when refused
};

// The file: {"reminders":[{"id":1,"title":"..","text":"..","due":<unix seconds>}, ...]}.
struct RemindersFile {
    static constexpr const char* FILE_NAME = "reminders.json";
    static constexpr std::size_t MAX_BYTES = 64u * 1024u;
    static constexpr std::size_t MAX_REMINDERS = 16;
    static constexpr std::size_t MAX_TEXT = 1024;
    static constexpr int MAX_ID = 1000;
    static constexpr std::int64_t MAX_DUE = std::int64_t{1} << 40;

    static RemindersParseResult parse(std::string_view text);
    static std::string format(const std::vector<RecordedReminder>& reminders);
};

// Where the desktop has no tools (or the game has no window): the reminders are recorded in
// <data dir>/reminders.json (in memory without a data directory), and the next start shows
// the latest one that has come due as a welcome-back message in the game.
class RecordedReminderNotifier final : public IReminderNotifier {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `file` empty: kept in memory only.
    RecordedReminderNotifier(std::filesystem::path file, engine::Log& log, Clock clock);
    void post(int id, const std::string& title, const std::string& text,
              int secondsFromNow) override;
    void commit() override;
    const char* name() const override { return "reminders recorded for the next start"; }

    // Reads the file; a damaged one is set aside (one log line) and counts as empty.
    void load();
    // The latest reminder due by now, taken off the record (the file is rewritten).
    std::optional<RecordedReminder> takeDue();
    const std::vector<RecordedReminder>& reminders() const { return _reminders; }

  private:
    std::filesystem::path _file;
    engine::Log& _log;
    Clock _clock;
    std::vector<RecordedReminder> _reminders;
    bool _dirty = false;
};

}  // namespace mr
