#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/Singleton.h"
#include "game/progression/ProfileData.h"
#include "game/services/IAdProvider.h"

namespace mr {

// The single owner of the game's advertising: rewarded videos the player asks for (free
// bananas and a free golden heart in the shop and on the score screen, a free heart when a
// revive is short of hearts, a free mission skip). It obtains the player's consent before
// every request, starts the advertising SDK once, loads and plays the videos, grants their
// rewards, rotates the score screen's offer with its run and day limits, and raises the
// screen controller's black input locker while a video is fetched or shown. It shows no
// forced ads.
//
// The SDKs are reached through IConsentProvider and IAdProvider. Their answers only set
// state: the locker, the deferred revive completion and the request and play routines are
// stepped once per frame on unscaled time (they run while the locker pauses the game).
class MRAdManager : public Singleton<MRAdManager> {
  public:
    enum PromoType : int { BANANA_VIDEO = 0, HEART_VIDEO = 1 };
    using AdCompleteEvent = std::function<void()>;
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr int RUNS_BETWEEN_VIDEO_WATCHED = 5;
    static constexpr int AMOUNT_OF_RUNS_TO_SHOW_PROMO = 5;
    static constexpr int MAX_AMOUNT_OF_HEARTS_FOR_PROMO = 31;
    static constexpr float MaxVideoDuration = 30.0f;
    static constexpr int HEART_VIDEO_HEARTS = 1;
    // A video that does not load is asked for again (consent first) this many times in all.
    static constexpr int MAX_LOAD_ATTEMPTS = 3;
    static constexpr const char* CONSENT_MESSAGE_VERSION = "v1.0.0";
    // The rewarded-video units (configuration of the build).
    static constexpr const char* BANANA_UNIT = "marimbo-rewarded-bananas";
    static constexpr const char* HEART_UNIT = "marimbo-rewarded-heart";
    static constexpr const char* MISSION_SKIP_UNIT = "marimbo-rewarded-mission-skip";

    explicit MRAdManager(Game& game);
    ~MRAdManager() override;
    void readFields(engine::FieldReader& fields);

    // Scene data.
    float MaxWaitForVideoTime = 12.0f;
    // The score screen's offer buttons by PromoType (object names under the interface).
    std::vector<std::string> promoNames;
    // The developer's page of more games.
    std::string moreGamesUrl;

    // The SDKs (set by the composition root; tests put in doubles).
    void setProviders(IConsentProvider* consent, IAdProvider* ads);
    IConsentProvider* consentProvider() const { return _consent; }
    IAdProvider* adProvider() const { return _ads; }
    // The wall clock of the day limits (tests pin it).
    std::function<TimePoint()> now = [] { return std::chrono::system_clock::now(); };
    int hourStamp() const;

    // Start-up.
    void Initialize();
    bool isInitialized = false;
    int osVersion = 0;
    bool areAdsInitialized = false;
    bool isOffline = false;

    // Rewarded videos, by caller.
    void ShowBuyBananaAdVideoPopUp(std::function<void()> onYesCallback);
    void ShowBuyHeartVideoPopUp(std::function<void()> onYesCallback);
    void ShowReviveHeartVideoPopUp(AdCompleteEvent reviveHeartCompleteCallback);
    void showVideoAd(AdCompleteEvent completeEvent);
    void promoClicked();
    void showBananaVideo(bool fromShop);
    void showHeartVideo(bool fromShop);
    void removeCompleteEvent() { adCompleteEvent = nullptr; }
    bool hasCompleteEvent() const { return static_cast<bool>(adCompleteEvent); }

    // The score screen's offer.
    bool showPromos();
    bool setPromoActive(bool active);
    PromoType getPromoType() const;
    void setPromoType(PromoType type);
    void nextPromoIndex();
    void resetPromoCycle(int amountOfRunsToIncrease);
    void increasePromoUnlockRun(int amountOfRunsToIncrease);
    int getPromoLockedHour() const;
    int getPromoUnlockRun() const;
    static const char* promoTypeName(PromoType type);

    // The shop's daily limits.
    bool canShowBananaPromo() const;
    bool canShowHeartPromo() const;

    // Hooks that show no ad.
    void mainGameStarted() {}
    void PreloadGameOverAd() {}
    void ShowGameOverAd() {}
    void moreGames();

    // Readings for tests and the debug view.
    bool isRequesting() const { return _request.active; }
    bool isPlaying() const { return _play.active; }
    bool isSafetyTimerRunning() const { return _safety.active; }
    bool lockerWanted() const { return _manage; }
    int loadAttempts() const { return _request.attempts; }

    // The per-frame step (also reachable from tests that drive the manager by hand).
    void update(float unscaledDt);

    // Internal steps, public as the design names them.
    void RequestConsent(std::function<void()> callback, std::function<void()> refused);
    void InitializeAds(std::function<void()> callback);
    void ReturnFromConsent(const std::function<void()>& callback);
    void RequestRewarded(std::string id,
                         std::function<void(std::shared_ptr<IRewardedAd>)> callback);
    void PlayRewardVideoWhenReady(std::shared_ptr<IRewardedAd> videoAd);
    void ShowVideoAd(const std::shared_ptr<IRewardedAd>& ad);
    void HandleRewardBasedVideoRewarded();
    void HandleOnAdClosed();
    void videoAdCompleted();
    void videoAdNotCompleted();
    void StopWaitingForAds();
    void ManageLockScreen(bool manage);
    void ManageDisplayVideoAdSafety(bool manage);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    struct Request {
        bool active = false;
        bool inFlight = false;
        int attempts = 0;
        int generation = 0;
        std::string id;
        std::function<void(std::shared_ptr<IRewardedAd>)> callback;
    };
    struct Play {
        bool active = false;
        bool shownNextFrame = false;
        float waited = 0.0f;
        std::shared_ptr<IRewardedAd> video;
    };
    struct Safety {
        bool active = false;
        float elapsed = 0.0f;
    };

    // Wraps a provider callback so it does nothing once this manager is gone.
    template <typename Fn>
    auto guarded(Fn fn) {
        return [life = std::weak_ptr<int>(_life), fn = std::move(fn)](auto&&... args) mutable {
            if (!life.expired()) {
                fn(std::forward<decltype(args)>(args)...);
            }
        };
    }
    void startAttempt();
    void finishRequest(std::shared_ptr<IRewardedAd> video);
    void stepPlay(float unscaledDt);
    void applyLocker();
    void playIfLoaded(const std::shared_ptr<IRewardedAd>& video);
    void requestVideo(const char* unit, PromoType type);
    int profileValue(ProfileData key) const;
    void setProfileValue(ProfileData key, int value);
    int playerHearts() const;

    IConsentProvider* _consent = nullptr;
    IAdProvider* _ads = nullptr;
    AdCompleteEvent adCompleteEvent;
    bool manageLockScreen = false;
    bool _manage = false;
    bool _videoAdJustClosed = false;
    bool _requestAudioMute = false;
    bool _handlerAsync = false;
    bool _excutehandler = false;
    bool _playRewardVideoMethod = false;
    bool videoAdFetched = false;
    bool _adsStarting = false;
    std::vector<std::function<void()>> _afterAdsStart;
    Request _request;
    Play _play;
    Safety _safety;
    std::vector<engine::Subscription> _adClosings;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    engine::Subscription _frame;
};

}  // namespace mr
