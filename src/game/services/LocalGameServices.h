#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/services/GameServices.h"

namespace mr::engine {
class Log;
}

namespace mr {

// Game services for a player without a platform account: the local player is signed in,
// every achievement named at construction has a record, and accepted reports are kept in
// memory and, when a file is given, in a small JSON file replaced atomically on every change
// (engine::writeFileAtomically), so progress survives restarts and crashes.
//
// Reports follow the platform's rules: refused when signed out, for 0 percent or less and
// for unknown identifiers; a one-shot record below 100 percent keeps the value but is not
// unlocked. A record's progress never goes down, as a service's step counter never does.
class LocalGameServices final : public IGameServices {
  public:
    struct Record {
        std::string serviceID;
        MRAchievementType type = MRAchievementType::INCREMENTABLE;
    };

    // `file` empty: memory only. An existing file is read now; a damaged one is set aside
    // as "<file>.bad" with one log line and progress starts from nothing.
    LocalGameServices(const std::vector<Record>& records, std::filesystem::path file = {},
                      engine::Log* log = nullptr);

    bool isSignedIn() const override { return _signedIn; }
    void setSignedIn(bool signedIn) { _signedIn = signedIn; }

    const MRAchievementData* getAchievementData(const std::string& serviceID) const override;
    bool isAchievementComplete(const std::string& serviceID) const override;
    bool reportProgress(const std::string& serviceID, double percent) override;

    // Identifiers unlocked by reports since construction, in order.
    const std::vector<std::string>& unlockedNow() const { return _unlockedNow; }
    const std::filesystem::path& file() const { return _file; }

  private:
    void load();
    bool save() const;
    void logLine(const std::string& text) const;

    std::map<std::string, MRAchievementData> _records;
    std::vector<std::string> _unlockedNow;
    std::filesystem::path _file;
    engine::Log* _log = nullptr;
    bool _signedIn = true;
};

}  // namespace mr
