/*
 * Answers consent and ad requests through a queue that the engine's frame event empties, so
 * callers get their reply after their own call has returned. The stored consent answer decides
 * what may load: loadRewarded() yields a break only once initialize() has taken effect and consent
 * is accepted. The break then plays on the interface's card and reports through `closed` whether
 * it was watched.
 */
#include "game/services/DesktopAdProvider.h"

#include <utility>

#include "game/core/Game.h"
#include "game/gui/GuiConsentDialog.h"
#include "game/gui/GuiRewardedBreak.h"

namespace mr {

namespace {

// One break: showable at once, played on the break card.
class RewardedBreak final : public IRewardedAd {
  public:
    RewardedBreak(Game& game, std::string unit) : _game(game), _unit(std::move(unit)) {}
    bool canShowAd() const override { return !_shown; }
    std::string describe() const override { return "RewardedBreak(" + _unit + ")"; }
    void show() override {
        // Marks the break as used before looking for the card, so a break that found no card
        // cannot be shown again either.
        _shown = true;
        auto* card = _game.find<GuiRewardedBreak>();
        if (!card) {
            _game.log().line("RewardedBreak: no break card on the interface");
            closed.fire(false);
            return;
        }
        // The callback holds a bare `this`, so whoever owns the break must keep it alive until the
        // card reports back.
        card->play(DesktopAdProvider::BREAK_SECONDS,
                   [this](bool watched) { closed.fire(watched); });
    }

  private:
    Game& _game;
    std::string _unit;
    bool _shown = false;
};

}  // namespace

DesktopAdProvider::DesktopAdProvider(Game& game) : _game(game) {
    _frame = game.engine().onFrame.subscribe([this] {
        if (_due.empty()) {
            return;
        }
        // The queue is moved out before it runs because a callback may call later() itself. Such
        // an entry lands in the emptied `_due` and waits for the next frame, instead of growing
        // the vector being looped over.
        std::vector<std::function<void()>> due = std::move(_due);
        _due.clear();
        for (auto& fn : due) {
            fn();
        }
    });
}

void DesktopAdProvider::later(std::function<void()> fn) {
    _due.push_back(std::move(fn));
}

int DesktopAdProvider::storedConsent() const {
    const int v = _game.settings().get(CONSENT_KEY, CONSENT_NOT_ASKED);
    // A stored number other than accepted or refused, such as 7, counts as not asked, so the
    // question is put again.
    return v == CONSENT_ACCEPTED || v == CONSENT_REFUSED ? v : CONSENT_NOT_ASKED;
}

// The value is set before the flush, so storedConsent() sees the new answer even when saving
// fails.
void DesktopAdProvider::storeConsent(int value) {
    _game.settings().set(CONSENT_KEY, value);
    if (!_game.settings().flush()) {
        _game.log().line("Consent: the answer could not be saved; it holds for this session");
    }
}

void DesktopAdProvider::requestConsentInfoUpdate(bool, Done done) {
    later([done = std::move(done)] { done(std::nullopt); });
}

IConsentProvider::ConsentStatus DesktopAdProvider::consentStatus() const {
    // A refusal also counts as Obtained, because the question has been answered; canRequestAds()
    // tells the two answers apart.
    return storedConsent() == CONSENT_NOT_ASKED ? ConsentStatus::Required : ConsentStatus::Obtained;
}

bool DesktopAdProvider::canRequestAds() const {
    return storedConsent() == CONSENT_ACCEPTED;
}

bool DesktopAdProvider::isConsentFormAvailable() const {
    return _game.find<GuiConsentDialog>() != nullptr;
}

void DesktopAdProvider::loadAndShowConsentFormIfRequired(Done dismissed) {
    auto* dialog = _game.find<GuiConsentDialog>();
    // Tested before the missing dialog, so a player who has already answered causes no error on an
    // interface without the form.
    if (consentStatus() != ConsentStatus::Required) {
        later([dismissed = std::move(dismissed)] { dismissed(std::nullopt); });
        return;
    }
    if (!dialog) {
        later([dismissed = std::move(dismissed)] {
            dismissed(IConsentProvider::Error{1, "no consent form on the interface"});
        });
        return;
    }
    dialog->open([this, dismissed = std::move(dismissed)](bool accepted) {
        storeConsent(accepted ? CONSENT_ACCEPTED : CONSENT_REFUSED);
        _game.log().line(accepted ? "Consent: rewarded breaks accepted"
                                  : "Consent: rewarded breaks refused");
        // Copied, not moved: the enclosing lambda is not mutable, so its captured `dismissed` is
        // const.
        later([dismissed] { dismissed(std::nullopt); });
    });
}

void DesktopAdProvider::reset() {
    storeConsent(CONSENT_NOT_ASKED);
}

void DesktopAdProvider::initialize(std::function<void()> done) {
    later([this, done = std::move(done)] {
        // Set when the queue runs, not when initialize() is called. A load queued after it in the
        // same frame still succeeds, since entries run in order.
        _started = true;
        done();
    });
}

void DesktopAdProvider::loadRewarded(const std::string& unitId, Loaded loaded) {
    // Takes `unitId` by copy because the caller's string may be gone by the next frame. Consent is
    // checked at delivery, so an answer given in between counts.
    later([this, unitId, loaded = std::move(loaded)] {
        // Without consent the advertising side was never started: nothing to load.
        if (!_started || !canRequestAds()) {
            loaded(nullptr);
            return;
        }
        loaded(std::make_shared<RewardedBreak>(_game, unitId));
    });
}

}  // namespace mr
