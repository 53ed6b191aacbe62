#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/services/IAdProvider.h"

namespace mr {

class Game;

// The desktop's consent and rewarded videos, of our own, with no network and nothing
// tracked. Consent is asked in the game's own interface (GuiConsentDialog) and the answer is
// kept in the settings store under CONSENT_KEY (0 not asked, 1 accepted, 2 refused). A
// "video" is a rewarded break (GuiRewardedBreak): a card of BREAK_SECONDS with a countdown
// and a close button. Answers arrive on the next frame, as an SDK's would.
class DesktopAdProvider final : public IConsentProvider, public IAdProvider {
  public:
    static constexpr const char* CONSENT_KEY = "adConsent";
    static constexpr int CONSENT_NOT_ASKED = 0;
    static constexpr int CONSENT_ACCEPTED = 1;
    static constexpr int CONSENT_REFUSED = 2;
    // The consent flow a current phone follows (the version gate skips it below 21).
    static constexpr int DESKTOP_API_LEVEL = 34;
    static constexpr float BREAK_SECONDS = 5.0f;

    explicit DesktopAdProvider(Game& game);

    // IConsentProvider
    void requestConsentInfoUpdate(bool underAgeOfConsent, Done done) override;
    ConsentStatus consentStatus() const override;
    bool canRequestAds() const override;
    bool isConsentFormAvailable() const override;
    void loadAndShowConsentFormIfRequired(Done dismissed) override;
    void reset() override;

    // IAdProvider
    int apiLevel() const override { return DESKTOP_API_LEVEL; }
    // The break needs no network.
    bool internetReachable() const override { return true; }
    void initialize(std::function<void()> done) override;
    void loadRewarded(const std::string& unitId, Loaded loaded) override;
    void setGdprConsent(bool, std::string_view) override {}
    void setHasUserConsent(bool) override {}

    bool isStarted() const { return _started; }
    int storedConsent() const;

  private:
    void later(std::function<void()> fn);
    void storeConsent(int value);

    Game& _game;
    bool _started = false;
    std::vector<std::function<void()>> _due;
    engine::Subscription _frame;
};

}  // namespace mr
