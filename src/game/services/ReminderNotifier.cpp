/*
 * Delivers reminders in two ways: as timers of the user's systemd session, or as a list saved to a
 * JSON file and taken from it once due. DesktopReminderNotifier queues a stop and a schedule
 * command per post, and update runs them one after another through the spawner, so it has to be
 * called again until the queue is empty. RecordedReminderNotifier changes its list in post, writes
 * it in commit and reads it back with load, while RemindersFile holds the format and its limits.
 */
#include "game/services/ReminderNotifier.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SafeRead.h"
#include "engine/storage/SetAside.h"

extern char** environ;

namespace mr {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// Programs

std::optional<fs::path> ICommandSpawner::findProgram(std::string_view name,
                                                     std::string_view searchPath) const {
    if (name.empty() || name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t start = 0;
    // With "/usr/bin:/bin" (13 characters) the pieces are 0 to 8 and 9 to 13; start then becomes
    // 14 and ends the loop.
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string_view::npos) {
            end = searchPath.size();
        }
        const std::string_view dir = searchPath.substr(start, end - start);
        // Empty and relative entries are passed over, so the result does not depend on the current
        // directory.
        if (!dir.empty() && dir.front() == '/') {
            const fs::path candidate = fs::path(std::string(dir)) / std::string(name);
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

// Starts argv[0] without waiting and returns its process id, or -1. posix_spawn does no path
// search, so argv[0] has to be a path, such as one from findProgram. The id has to go to poll
// until it gives a value, or the ended child stays as a zombie.
long PosixSpawner::spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return -1;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return -1;
    }
    // The child gets /dev/null for its standard streams, so it neither reads the game's input nor
    // writes into its output.
    for (int fd = 0; fd <= 2; ++fd) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    }
    pid_t pid = -1;
    const int status = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return status == 0 ? static_cast<long>(pid) : -1;
}

std::optional<int> PosixSpawner::poll(long pid) {
    int status = 0;
    // WNOHANG makes this return 0 at once while the child runs. Any other result is final: a
    // finished child is reaped here, so its id must not be polled again.
    const pid_t r = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
    if (r == 0) {
        return std::nullopt;
    }
    if (r < 0) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---------------------------------------------------------------------------------------
// The desktop's user timers

std::optional<DesktopReminderNotifier::Tools> DesktopReminderNotifier::findTools(
    const ICommandSpawner& spawner, std::string_view searchPath) {
    auto run = spawner.findProgram("systemd-run", searchPath);
    auto ctl = spawner.findProgram("systemctl", searchPath);
    auto notify = spawner.findProgram("notify-send", searchPath);
    if (!run || !ctl || !notify) {
        return std::nullopt;
    }
    return Tools{*run, *ctl, *notify};
}

namespace {
// The name depends on the id alone, so stopCommand addresses the timer that an earlier
// scheduleCommand made for the same id.
std::string unitName(int id) {
    return "marimbo-reminder-" + std::to_string(id);
}
}  // namespace

std::vector<std::string> DesktopReminderNotifier::stopCommand(const Tools& tools, int id) {
    return {tools.systemctl.string(), "--user", "stop", unitName(id) + ".timer"};
}

// Builds a systemd-run call that sets a timer for notify-send. A delay below 1 becomes 1, so 0
// gives "--on-active=1s". AccuracySec lets the timer fire up to a minute late, and --collect
// unloads the unit even after a failure, which frees its name. The "--" ends notify-send's
// options, so a title starting with a dash is still read as text.
std::vector<std::string> DesktopReminderNotifier::scheduleCommand(const Tools& tools, int id,
                                                                  const std::string& title,
                                                                  const std::string& text,
                                                                  int secondsFromNow) {
    return {tools.systemdRun.string(),
            "--user",
            "--unit=" + unitName(id),
            "--on-active=" + std::to_string(secondsFromNow < 1 ? 1 : secondsFromNow) + "s",
            "--timer-property=AccuracySec=1min",
            "--collect",
            "--quiet",
            tools.notifySend.string(),
            "--app-name=Marimbo",
            "--",
            title,
            text};
}

DesktopReminderNotifier::DesktopReminderNotifier(Tools tools, ICommandSpawner& spawner,
                                                 engine::Log& log)
    : _tools(std::move(tools)), _spawner(spawner), _log(log) {}

void DesktopReminderNotifier::post(int id, const std::string& title, const std::string& text,
                                   int secondsFromNow) {
    // The stop comes first because systemd-run refuses a unit name already in use; this is how a
    // new post replaces a pending reminder with the same id.
    _queue.push_back(stopCommand(_tools, id));
    _queue.push_back(scheduleCommand(_tools, id, title, text, secondsFromNow));
    update();
}

// Moves the queue on without blocking. A running command ends the call early, so a schedule waits
// for its stop to finish. The exit code is not looked at: a stop fails when no such timer exists,
// and the schedule goes ahead all the same.
void DesktopReminderNotifier::update() {
    if (_running >= 0) {
        const std::optional<int> status = _spawner.poll(_running);
        if (!status) {
            return;
        }
        _running = -1;
    }
    while (!_queue.empty() && _running < 0) {
        std::vector<std::string> next = std::move(_queue.front());
        _queue.erase(_queue.begin());
        _running = _spawner.spawn(next);
        if (_running < 0) {
            _log.line("Reminders: " + next.front() + " could not be started");
        }
    }
}

// ---------------------------------------------------------------------------------------
// The recorded reminders

RemindersParseResult RemindersFile::parse(std::string_view text) {
    RemindersParseResult result;
    const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
    if (data.is_discarded()) {
        result.error = "/: not valid JSON";
        return result;
    }
    if (!data.is_object()) {
        result.error = "/: not an object";
        return result;
    }
    const auto list = data.find("reminders");
    if (list == data.end() || !list->is_array()) {
        result.error = "/reminders: missing or not a list";
        return result;
    }
    if (list->size() > MAX_REMINDERS) {
        result.error = "/reminders: more than " + std::to_string(MAX_REMINDERS) + " reminders";
        return result;
    }
    std::vector<RecordedReminder> out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        const std::string at = "/reminders/" + std::to_string(i);
        if (!e.is_object()) {
            result.error = at + ": not an object";
            return result;
        }
        RecordedReminder r;
        const auto id = e.find("id");
        // The range is checked at 64 bits before the cast to int. An unsigned value too big for
        // int64 converts to a negative one, 18446744073709551615 to -1 for instance, and fails the
        // lower bound.
        if (id == e.end() || !id->is_number_integer() || id->get<std::int64_t>() < 1 ||
            id->get<std::int64_t>() > MAX_ID) {
            result.error = at + "/id: not a whole number from 1 to " + std::to_string(MAX_ID);
            return result;
        }
        r.id = static_cast<int>(id->get<std::int64_t>());
        for (const auto& [key, field] :
             {std::pair<const char*, std::string*>{"title", &r.title}, {"text", &r.text}}) {
            const auto v = e.find(key);
            if (v == e.end() || !v->is_string() ||
                v->get_ref<const std::string&>().size() > MAX_TEXT) {
                result.error = at + "/" + key + ": not a text of at most " +
                               std::to_string(MAX_TEXT) + " bytes";
                return result;
            }
            *field = v->get<std::string>();
        }
        const auto due = e.find("due");
        if (due == e.end() || !due->is_number_integer() || due->get<std::int64_t>() < 0 ||
            due->get<std::int64_t>() > MAX_DUE) {
            result.error = at + "/due: not a time in whole seconds";
            return result;
        }
        r.dueUnixSeconds = due->get<std::int64_t>();
        out.push_back(std::move(r));
    }
    result.reminders = std::move(out);
    return result;
}

std::string RemindersFile::format(const std::vector<RecordedReminder>& reminders) {
    nlohmann::json list = nlohmann::json::array();
    for (const RecordedReminder& r : reminders) {
        list.push_back(
            {{"id", r.id}, {"title", r.title}, {"text", r.text}, {"due", r.dueUnixSeconds}});
    }
    return nlohmann::json{{"reminders", list}}.dump(2) + "\n";
}

RecordedReminderNotifier::RecordedReminderNotifier(fs::path file, engine::Log& log, Clock clock)
    : _file(std::move(file)), _log(log), _clock(std::move(clock)) {}

// Starts from an empty list, which is also what remains when there is no file, the file cannot be
// read or its contents are refused. A missing file is not logged.
void RecordedReminderNotifier::load() {
    _reminders.clear();
    if (_file.empty()) {
        return;
    }
    std::string problem;
    bool missing = false;
    const std::optional<std::string> text =
        engine::readRegularTextFile(_file, RemindersFile::MAX_BYTES, problem, &missing);
    if (!text) {
        if (!missing) {
            _log.line("Reminders: " + problem);
        }
        return;
    }
    RemindersParseResult parsed = RemindersFile::parse(*text);
    if (!parsed.reminders) {
        std::string asideProblem;
        // Moving the refused file away keeps the next commit from overwriting its contents.
        const auto aside = engine::setFileAside(_file, "corrupt", asideProblem);
        _log.line("Reminders: " + _file.string() + ": " + parsed.error +
                  (aside ? "; set aside as " + aside->string() : "; " + asideProblem));
        return;
    }
    _reminders = std::move(*parsed.reminders);
}

// Records the reminder in memory only; commit writes it. A known id has its entry replaced, and a
// new one is dropped once MAX_REMINDERS are held, because parse refuses a longer list. At time
// 1000 a delay of 60 is due at 1060, and a negative delay is due at once.
void RecordedReminderNotifier::post(int id, const std::string& title, const std::string& text,
                                    int secondsFromNow) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(_clock().time_since_epoch()).count();
    RecordedReminder r{id, title.substr(0, RemindersFile::MAX_TEXT),
                       text.substr(0, RemindersFile::MAX_TEXT),
                       static_cast<std::int64_t>(now) + (secondsFromNow < 0 ? 0 : secondsFromNow)};
    for (RecordedReminder& existing : _reminders) {
        if (existing.id == id) {
            existing = std::move(r);
            _dirty = true;
            return;
        }
    }
    if (_reminders.size() < RemindersFile::MAX_REMINDERS) {
        _reminders.push_back(std::move(r));
        _dirty = true;
    }
}

void RecordedReminderNotifier::commit() {
    if (!_dirty) {
        return;
    }
    _dirty = false;
    if (_file.empty()) {
        return;
    }
    if (std::string problem = engine::writeFileAtomically(_file, RemindersFile::format(_reminders));
        !problem.empty()) {
        _log.line("Reminders: " + problem);
    }
}

// Removes every reminder that is due and returns the one due last, or nothing. With the time at
// 100 and due times 40, 90, 90 and 150, the second 90 is returned because >= favours the later
// entry, the 40 and the first 90 are dropped, and 150 stays.
std::optional<RecordedReminder> RecordedReminderNotifier::takeDue() {
    const auto now = static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(_clock().time_since_epoch()).count());
    std::optional<RecordedReminder> latest;
    std::vector<RecordedReminder> waiting;
    for (RecordedReminder& r : _reminders) {
        if (r.dueUnixSeconds <= now) {
            if (!latest || r.dueUnixSeconds >= latest->dueUnixSeconds) {
                latest = r;
            }
        } else {
            waiting.push_back(std::move(r));
        }
    }
    _reminders = std::move(waiting);
    if (latest) {
        _dirty = true;
        commit();
    }
    return latest;
}

}  // namespace mr
