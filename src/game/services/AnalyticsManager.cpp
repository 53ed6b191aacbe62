/*
 * Copies each screen or event report to as many as three places: the in-memory ring
 * unconditionally, the file while it is open, and the game log while `debug` is set. The
 * constructor settles which manager is the registered instance, and awake() then tries to open the
 * file for that one alone. Reports made before awake() therefore reach the ring but not the file.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"

namespace mr {

AnalyticsManager::AnalyticsManager(Game& game) : GameComponent(game) {
    // The lookup has to come before the registration, or the manager would find itself. A later
    // manager keeps `_isInstance` false, which the destructor, awake() and start() all rely on.
    if (!game.find<AnalyticsManager>()) {
        _isInstance = true;
        game.registerInstance<AnalyticsManager>(this);
        game.registerInstance<IAnalytics>(this);
    }
}

AnalyticsManager::~AnalyticsManager() {
    // Only the manager that registered itself withdraws, so destroying a spare one leaves the real
    // instance in place.
    if (_isInstance) {
        game().unregisterInstance<IAnalytics>(this);
        game().unregisterInstance<AnalyticsManager>(this);
    }
}

void AnalyticsManager::readFields(engine::FieldReader& fields) {
    fields.optional("debug", debug);
}

void AnalyticsManager::awake() {
    if (!_isInstance) {
        gameObject().setActive(false);
        return;
    }
    const Game& g = game();
    if (!g.options().analyticsFile) {
        g.log().line("Analytics: the events are kept in the game only (the analytics file is off)");
        return;
    }
    if (g.options().dataDir.empty()) {
        g.log().line("Analytics: no data directory, so no analytics file");
        return;
    }
    const std::filesystem::path path = g.options().dataDir / AnalyticsFileSink::FILE_NAME;
    // open() returns a text that is empty on success. A failure is only logged: the ring goes on
    // recording, and the isOpen() tests guard the writes.
    if (std::string problem = _file.open(path); !problem.empty()) {
        g.log().line("Analytics: " + problem);
        return;
    }
    g.log().line("Analytics: every event is appended to " + path.string());
}

void AnalyticsManager::start() {
    if (_isInstance) {
        game().log().line("Start Session");
    }
}

// Whole seconds since the clock's epoch, read through the replaceable `now`; the cast drops the
// fraction, so 12.9 s gives 12.
long long AnalyticsManager::stamp() const {
    return std::chrono::duration_cast<std::chrono::seconds>(now().time_since_epoch()).count();
}

void AnalyticsManager::RegisterEvent(std::string_view category, std::string_view action,
                                     std::string_view label) {
    _recent.RegisterEvent(category, action, label);
    if (_file.isOpen()) {
        // The null pointer tells the file that this event has no value, which differs from a value
        // of 0 passed by address in the other overload.
        _file.writeEvent(stamp(), category, action, label, nullptr);
    }
    if (debug) {
        game().log().line("GoogleAnalytics Registered Event " + std::string(label));
    }
}

void AnalyticsManager::RegisterEvent(std::string_view category, std::string_view action,
                                     std::string_view label, long labelValue) {
    _recent.RegisterEvent(category, action, label, labelValue);
    if (_file.isOpen()) {
        _file.writeEvent(stamp(), category, action, label, &labelValue);
    }
    if (debug) {
        game().log().line("GoogleAnalytics Registered Event " + std::string(label) +
                          " with Value " + std::to_string(labelValue));
    }
}

void AnalyticsManager::RegisterScreen(std::string_view menu) {
    _recent.RegisterScreen(menu);
    if (_file.isOpen()) {
        _file.writeScreen(stamp(), menu);
    }
    if (debug) {
        game().log().line("GoogleAnalytics Registered Screen " + std::string(menu));
    }
}

void AnalyticsManager::forceSendData() {
    _file.flush();
    if (debug) {
        game().log().line("GoogleAnalytics Dispatch Hits");
    }
}

void AnalyticsManager::RegisterTransaction(std::string_view, std::string_view, double,
                                           std::string_view) {}

}  // namespace mr
