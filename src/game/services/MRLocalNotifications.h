#pragma once

#include <array>
#include <string>

#include "engine/core/FieldReader.h"
#include "game/core/Singleton.h"

namespace mr {

// The game's local reminders: once per app run, after the player has agreed to
// notifications, three reminders at 1, 2 and 4 days from now, with the three reminder
// texts in random order. The posting is the native activity's "triggerNotification".
class MRLocalNotifications : public Singleton<MRLocalNotifications> {
  public:
    static constexpr const char* TITLE = "Marimbo";
    static constexpr std::array<const char*, 3> KEYS = {"push_note_1", "push_note_2",
                                                        "push_note_3"};
    static constexpr std::array<int, 3> DELAYS = {86400, 172800, 345600};

    explicit MRLocalNotifications(Game& game) : Singleton<MRLocalNotifications>(game) {}
    void readFields(engine::FieldReader&) {}

    void initManager();
    void scheduleNotification(int id, const std::string& title, const std::string& text,
                              int secondsFromNow);
    bool isInitialized() const { return _isInitialized; }

  private:
    bool _isInitialized = false;
};

}  // namespace mr
