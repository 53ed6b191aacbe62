#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace mr {

// The desktop stand-in for the app's own native activity class: the static calls the
// game makes into it, answered the way the phone's side would, on the next frame.
//   "checkPermission"     : the notification permission; a desktop always grants it ("1").
//   "triggerNotification" : a local notification after a delay (recorded; the local
//                           notifications service delivers it).
class NativeActivity {
  public:
    struct PendingNotification {
        std::string title;
        std::string text;
        int delaySeconds = 0;
    };

    // Configuration: whether "checkPermission" grants.
    void setPermissionAnswer(bool granted) { grant_ = granted; }

    void checkPermission() { pendingAnswer_ = true; }
    void triggerNotification(PendingNotification n) { notifications_.push_back(std::move(n)); }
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
    std::vector<PendingNotification> notifications_;
};

}  // namespace mr
