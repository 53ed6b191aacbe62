#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace mr {

class IReminderNotifier;

// The desktop's version of the app's own native activity class: the static calls the
// game makes into it, answered the way the phone's side would, on the next frame.
//   "checkPermission"     : the notification permission; a desktop always grants it ("1").
//   "triggerNotification" : a local notification after a delay, handed to the reminder
//                           notifier the composition root chose (and recorded here).
class NativeActivity {
  public:
    struct PendingNotification {
        int delaySeconds = 0;
        std::string title;
        std::string text;
        int id = 0;
    };

    // Configuration: whether "checkPermission" grants.
    void setPermissionAnswer(bool granted) { grant_ = granted; }
    void setNotifier(IReminderNotifier* notifier) { notifier_ = notifier; }
    IReminderNotifier* notifier() const { return notifier_; }

    void checkPermission() { pendingAnswer_ = true; }
    // The arguments in the activity's order: (secondsFromNow, title, text, id).
    void triggerNotification(int secondsFromNow, const std::string& title, const std::string& text,
                             int id);
    const std::vector<PendingNotification>& notifications() const { return notifications_; }
    void clearNotifications() { notifications_.clear(); }

    // Called once per frame: delivers a pending permission answer as "1" or "0".
    void deliver(const std::function<void(const std::string&)>& confirmPermission) {
        if (!pendingAnswer_) {
            return;
        }
        pendingAnswer_ = false;
        confirmPermission(grant_ ? "1" : "0");
    }

  private:
    bool grant_ = true;
    bool pendingAnswer_ = false;
    IReminderNotifier* notifier_ = nullptr;
    std::vector<PendingNotification> notifications_;
};

}  // namespace mr
