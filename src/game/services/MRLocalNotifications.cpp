/*
 * Posts the reminders through the native activity: each goes from initManager to
 * scheduleNotification to triggerNotification, and one commit on the notifier follows after the
 * last.
 */
#include "game/services/MRLocalNotifications.h"

#include <vector>

#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/MRUtils.h"
#include "game/services/ReminderNotifier.h"

namespace mr {

void NativeActivity::triggerNotification(int secondsFromNow, const std::string& title,
                                         const std::string& text, int id) {
    // The record is kept even with no notifier attached.
    notifications_.push_back(PendingNotification{secondsFromNow, title, text, id});
    if (notifier_) {
        notifier_->post(id, title, text, secondsFromNow);
    }
}

void MRLocalNotifications::initManager() {
    if (_isInitialized) {
        return;
    }
    std::vector<const char*> keys(KEYS.begin(), KEYS.end());
    // The clock's time is the seed, so the order differs between runs.
    MRUtils::shuffleArray(keys, static_cast<float>(game().clock().time()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Just the texts are shuffled; ids and delays stay in step, so id 1 is due after 86400 s
        // with whichever text landed first.
        scheduleNotification(static_cast<int>(i) + 1, TITLE,
                             std::string(game().localization().get(keys[i])), DELAYS[i]);
    }
    auto* logic = game().find<GameLogic>();
    if (IReminderNotifier* notifier = logic ? logic->nativeActivity().notifier() : nullptr) {
        notifier->commit();
    }
    _isInitialized = true;
}

void MRLocalNotifications::scheduleNotification(int id, const std::string& title,
                                                const std::string& text, int secondsFromNow) {
    auto* logic = game().find<GameLogic>();
    if (!logic) {
        game().log().line("Local notifications: no native activity to post reminder " +
                          std::to_string(id));
        return;
    }
    logic->nativeActivity().triggerNotification(secondsFromNow, title, text, id);
}

}  // namespace mr
