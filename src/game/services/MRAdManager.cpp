/*
 * Runs rewarded videos from request to reward and decides when the score screen offers one. A
 * caller stores a completion callback and fills _request; update() then starts the attempt, which
 * passes through consent, SDK start and loading before the video moves into _play. stepPlay()
 * waits until the video can be shown, and its closing event leads to the stored completion. The
 * locker, the deferred completion and the release of a closed video are flags that provider
 * callbacks set and update() acts on, so nothing advances unless update() runs each frame. Offer
 * state and daily limits live in the profile.
 */
#include "game/services/MRAdManager.h"

#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/MRUtils.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiRewardPopup.h"
#include "game/gui/PopupManager.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"
#include "game/services/IAnalytics.h"

namespace mr {

namespace {

const char* boolText(bool value) {
    return value ? "True" : "False";
}

// Depth-first search that tests the root itself before its children and returns the first match,
// so with duplicate names the earliest in child order wins. A null root gives null, which lets
// callers pass a missing interface object.
engine::SceneObject* findUnder(engine::SceneObject* root, const std::string& name) {
    if (!root) {
        return nullptr;
    }
    if (root->name() == name) {
        return root;
    }
    for (engine::SceneObject* child : root->children()) {
        if (engine::SceneObject* found = findUnder(child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

const char* consentStatusName(IConsentProvider::ConsentStatus status) {
    switch (status) {
        case IConsentProvider::ConsentStatus::Unknown:
            return "UNKNOWN";
        case IConsentProvider::ConsentStatus::Required:
            return "REQUIRED";
        case IConsentProvider::ConsentStatus::NotRequired:
            return "NOT_REQUIRED";
        case IConsentProvider::ConsentStatus::Obtained:
            return "OBTAINED";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return "UNKNOWN";
}

MRAdManager::MRAdManager(Game& game) : Singleton<MRAdManager>(game) {}

MRAdManager::~MRAdManager() = default;

void MRAdManager::readFields(engine::FieldReader& fields) {
    // MaxWaitForVideoTime is compared with summed frame time in stepPlay. At 0 a video that is not
    // ready on its first step is given up at once.
    fields.optional("MaxWaitForVideoTime", MaxWaitForVideoTime, 0.0f, 600.0f)
        .optional("promos", promoNames)
        .optional("moreGamesUrl", moreGamesUrl);
}

void MRAdManager::setProviders(IConsentProvider* consent, IAdProvider* ads) {
    _consent = consent;
    _ads = ads;
}

void MRAdManager::onEnable() {
    // The step gets unscaled time, so waits and timeouts keep counting while game time is stopped.
    // Resetting _frame in onDisable ends the subscription and freezes any request or wait where it
    // stands.
    _frame =
        game().engine().onFrame.subscribe([this] { update(game().clock().unscaledDeltaTime()); });
}

void MRAdManager::onDisable() {
    _frame.reset();
}

// Whole hours since 1601, roughly 3.7 million today, so the value fits an int and can be stored as
// a profile entry. The limits below compare these stamps, not exact times.
int MRAdManager::hourStamp() const {
    return static_cast<int>(MRUtils::getHoursSince1601(now()));
}

// Without a ProfileManager each entry reads as 0, which the callers take as banana offer, nothing
// locked, no runs played and sound not muted.
int MRAdManager::profileValue(ProfileData key) const {
    const auto* profile = game().find<ProfileManager>();
    return profile ? profile->getData(key) : 0;
}

void MRAdManager::setProfileValue(ProfileData key, int value) {
    if (auto* profile = game().find<ProfileManager>()) {
        profile->setData(key, value);
    }
}

int MRAdManager::playerHearts() const {
    auto* shop = game().find<ShopManager>();
    return shop ? shop->currentHearts() : 0;
}

// ---------------------------------------------------------------------------------------
// Start-up

void MRAdManager::Initialize() {
    // RequestConsent branches on this number, so Initialize has to run before the first request
    // for the consent form to be considered. Without an ad provider it stays 0.
    osVersion = _ads ? _ads->apiLevel() : 0;
    game().log().line("VERSION: " + std::to_string(osVersion));
    isInitialized = true;
}

// ---------------------------------------------------------------------------------------
// Rewarded videos, by caller

void MRAdManager::playIfLoaded(const std::shared_ptr<IRewardedAd>& video) {
    // A null video means the request ended without one; nothing is played and the stored
    // completion is not called.
    if (video) {
        PlayRewardVideoWhenReady(video);
    }
}

void MRAdManager::ShowBuyBananaAdVideoPopUp(std::function<void()> onYesCallback) {
    // The type is stored before the question appears because videoAdCompleted later reads it from
    // the profile to choose which reward to grant.
    setPromoType(BANANA_VIDEO);
    auto* popups = game().find<PopupManager>();
    if (!popups) {
        return;
    }
    popups->showTextButtonPopup(
        "msgVideoAdBanana", "btnYesVideoAd", "btnNoVideoAd",
        [this, onYes = std::move(onYesCallback)] {
            // Set before the request so the completion is in place whenever the video closes.
            // RequestRewarded only records the request, so the popup closes and onYes runs before
            // any loading starts.
            adCompleteEvent = [this] { videoAdCompleted(); };
            RequestRewarded(BANANA_UNIT,
                            [this](std::shared_ptr<IRewardedAd> v) { playIfLoaded(v); });
            if (auto* p = game().find<PopupManager>()) {
                p->closePopup();
            }
            if (onYes) {
                onYes();
            }
        },
        [] {});
}

void MRAdManager::ShowBuyHeartVideoPopUp(std::function<void()> onYesCallback) {
    setPromoType(HEART_VIDEO);
    auto* popups = game().find<PopupManager>();
    if (!popups) {
        return;
    }
    popups->showTextButtonPopup(
        "msgVideoAdHeart", "btnYesVideoAd", "btnNoVideoAd",
        [this, onYes = std::move(onYesCallback)] {
            game().log().line("ADS: Show Hearts Video Ad");
            adCompleteEvent = [this] { videoAdCompleted(); };
            RequestRewarded(HEART_UNIT, [this](std::shared_ptr<IRewardedAd> v) {
                game().log().line("ADS: Requested heart: " + (v ? v->describe() : std::string()));
                playIfLoaded(v);
            });
            if (auto* p = game().find<PopupManager>()) {
                p->closePopup();
            }
            if (onYes) {
                onYes();
            }
        },
        [] {});
}

// Unlike the two offers above, this leaves the promo type alone: the caller's own callback
// replaces videoAdCompleted as the completion and is responsible for what the player gets.
void MRAdManager::ShowReviveHeartVideoPopUp(AdCompleteEvent reviveHeartCompleteCallback) {
    game().log().line("Show revive video ");
    auto* popups = game().find<PopupManager>();
    if (!popups) {
        return;
    }
    popups->showTextButtonPopup(
        "msgVideoAdHeart", "btnYesVideoAd", "btnNoVideoAd",
        [this, done = std::move(reviveHeartCompleteCallback)] {
            // Makes HandleRewardBasedVideoRewarded postpone the completion to the next update()
            // instead of running it inside the provider's closing event.
            _handlerAsync = true;
            adCompleteEvent = done;
            // The question stays up (under the locker) until the request has returned.
            if (auto* p = game().find<PopupManager>()) {
                p->avoidNextPopupClose();
            }
            RequestRewarded(HEART_UNIT, [this](std::shared_ptr<IRewardedAd> v) {
                // Stricter than playIfLoaded: a video that cannot be shown at this moment is
                // dropped instead of waited for. The question is closed whatever the answer was.
                if (v && v->canShowAd()) {
                    PlayRewardVideoWhenReady(v);
                }
                if (auto* p = game().find<PopupManager>()) {
                    p->closePopup();
                }
            });
        },
        [] {});
}

// The completion belongs to the caller here too, so no banana or heart reward and no promo
// bookkeeping follows unless that callback does it.
void MRAdManager::showVideoAd(AdCompleteEvent completeEvent) {
    adCompleteEvent = std::move(completeEvent);
    RequestRewarded(MISSION_SKIP_UNIT, [this](std::shared_ptr<IRewardedAd> v) { playIfLoaded(v); });
    if (auto* popups = game().find<PopupManager>()) {
        popups->closePopup();
    }
}

void MRAdManager::promoClicked() {
    if (getPromoType() == HEART_VIDEO) {
        showHeartVideo(false);
    } else {
        showBananaVideo(false);
    }
}

// Shared path of the shop and score screen buttons. The type passed in only names the analytics
// event; the reward depends on the type stored in the profile, which callers must have set to
// match.
void MRAdManager::requestVideo(const char* unit, PromoType type) {
    if (auto* popups = game().find<PopupManager>()) {
        popups->closePopup();
    }
    adCompleteEvent = [this] { videoAdCompleted(); };
    RequestRewarded(unit, [this](std::shared_ptr<IRewardedAd> v) { playIfLoaded(v); });
    if (auto* analytics = game().find<IAnalytics>()) {
        analytics->RegisterEvent("", "", promoTypeName(type));
    }
    // Restarts the cycle when the video is asked for. With 12 runs played the unlock run becomes
    // 17, so the offer rests for five runs unless a day passes first.
    resetPromoCycle(RUNS_BETWEEN_VIDEO_WATCHED);
}

void MRAdManager::showBananaVideo(bool fromShop) {
    // From the score screen the stored type already matches, because promoClicked chose this
    // method by it. The shop can ask for either kind, so it has to store its choice.
    if (fromShop) {
        setPromoType(BANANA_VIDEO);
    }
    requestVideo(BANANA_UNIT, BANANA_VIDEO);
}

void MRAdManager::showHeartVideo(bool fromShop) {
    if (fromShop) {
        setPromoType(HEART_VIDEO);
    }
    requestVideo(HEART_UNIT, HEART_VIDEO);
}

// ---------------------------------------------------------------------------------------
// The score screen's offer

const char* MRAdManager::promoTypeName(PromoType type) {
    return type == HEART_VIDEO ? "HEART_VIDEO" : "BANANA_VIDEO";
}

MRAdManager::PromoType MRAdManager::getPromoType() const {
    // Any stored value other than 1 reads as the banana offer, so the result is a valid PromoType
    // whatever the profile holds.
    return profileValue(ProfileData::currentPromoIndex) == HEART_VIDEO ? HEART_VIDEO : BANANA_VIDEO;
}

void MRAdManager::setPromoType(PromoType type) {
    setProfileValue(ProfileData::currentPromoIndex, static_cast<int>(type));
}

int MRAdManager::getPromoLockedHour() const {
    return profileValue(ProfileData::promoLockedHour);
}

int MRAdManager::getPromoUnlockRun() const {
    return profileValue(ProfileData::promoUnlockRun);
}

// Stamps the current hour as the start of the cycle and moves the unlock run. An amount of 0 opens
// the offer at the current run; 5 hides it for five runs.
void MRAdManager::resetPromoCycle(int amountOfRunsToIncrease) {
    setProfileValue(ProfileData::promoLockedHour, hourStamp());
    increasePromoUnlockRun(amountOfRunsToIncrease);
}

void MRAdManager::increasePromoUnlockRun(int amountOfRunsToIncrease) {
    // Counted from the runs played so far, not from the previous unlock run, so repeated calls do
    // not add up.
    setProfileValue(ProfileData::promoUnlockRun,
                    profileValue(ProfileData::timesPlayed) + amountOfRunsToIncrease);
}

void MRAdManager::nextPromoIndex() {
    // Without configured names the two built-in offers still take turns.
    const int count = promoNames.empty() ? 2 : static_cast<int>(promoNames.size());
    int index = static_cast<int>(getPromoType());
    // At most one full turn: with every offer skipped the index comes back where it was.
    for (int step = 0; step < count; ++step) {
        index = (index + 1) % count;
        // Hearts are skipped only above 31. From the banana offer with 40 hearts, index 1 is
        // passed over and index 0 ends the loop, so bananas stay; with exactly 31 hearts the turn
        // goes to the heart offer.
        if (!(index == HEART_VIDEO && playerHearts() > MAX_AMOUNT_OF_HEARTS_FOR_PROMO)) {
            break;
        }
    }
    // Only two types can be stored, so an index of 2 or more from a longer name list becomes the
    // banana offer.
    setPromoType(index == HEART_VIDEO ? HEART_VIDEO : BANANA_VIDEO);
}

// Hides all offer buttons first, then tells whether one may be shown; turning on the right button
// is left to setPromoActive. It also writes the profile when a window opens or ends, so it is more
// than a query.
bool MRAdManager::showPromos() {
    for (const std::string& name : promoNames) {
        if (engine::SceneObject* o = findUnder(game().interfaceObject(), name)) {
            o->setActive(false);
        }
    }
    const int lockedHour = getPromoLockedHour();
    const int currentHour = hourStamp();
    const int unlockRun = getPromoUnlockRun();
    const int timesPlayed = profileValue(ProfileData::timesPlayed);
    // A difference of 24 hour stamps or more opens a new window at the current run. The
    // subtraction is widened so that an extreme stored stamp cannot overflow an int.
    if (static_cast<long long>(currentHour) - lockedHour > 23) {
        resetPromoCycle(0);
    } else if (timesPlayed < unlockRun) {
        return false;
    }
    // The unlock run is read again because the reset above may have moved it. With an unlock run
    // of 20, runs 20 to 24 show the offer.
    if (timesPlayed - getPromoUnlockRun() < AMOUNT_OF_RUNS_TO_SHOW_PROMO) {
        return true;
    }
    // The window is used up. At run 25 the unlock run becomes 30 and the offer changes, so runs 25
    // to 29 stay without one unless the day limit reopens it.
    resetPromoCycle(AMOUNT_OF_RUNS_TO_SHOW_PROMO);
    nextPromoIndex();
    return false;
}

bool MRAdManager::setPromoActive(bool active) {
    const auto index = static_cast<std::size_t>(getPromoType());
    // The stored type is used as the index into promoNames, so the list must keep the order of
    // PromoType. A shorter list or a missing object changes nothing.
    if (index < promoNames.size()) {
        if (engine::SceneObject* o = findUnder(game().interfaceObject(), promoNames[index])) {
            o->setActive(active);
        }
    }
    return false;
}

bool MRAdManager::canShowBananaPromo() const {
    // Strictly more than 24 stamps must have passed: after a video at hour 100, hour 124 is still
    // refused and 125 is allowed. A stored 0, meaning no video yet, passes.
    return static_cast<long long>(profileValue(ProfileData::videoPromoBananaLastDate)) + 24 <
           hourStamp();
}

bool MRAdManager::canShowHeartPromo() const {
    // videoAdCompleted sets this entry to 1 with each heart reward, and while it is 1 the elapsed
    // time does not matter.
    if (profileValue(ProfileData::usedVideoPromoHeart) == 1) {
        return false;
    }
    return static_cast<long long>(profileValue(ProfileData::videoPromoHeartLastDate)) + 24 <
           hourStamp();
}

void MRAdManager::moreGames() {
    // The empty check comes first so that the platform is not asked to open an empty address.
    if (moreGamesUrl.empty() || !game().platform().openUrl(moreGamesUrl)) {
        game().log().line("ADS: the page of more games could not be opened");
    }
}

// ---------------------------------------------------------------------------------------
// Consent

void MRAdManager::RequestConsent(std::function<void()> callback, std::function<void()> refused) {
    // Below API level 21, or without a consent provider, no form is shown and the request goes
    // straight to starting the SDK.
    if (osVersion <= 20 || !_consent) {
        game().log().line("CONSENT: API VERSION IS < 21, SKIP! " + std::to_string(osVersion));
        isOffline = false;
        InitializeAds([this, callback] { ReturnFromConsent(callback); });
        return;
    }
    // Cleared for each attempt so that an earlier offline result does not end this one before it
    // has tried.
    isOffline = false;
    game().log().line("CONSENT: REQUEST CONSENT");
    _consent->requestConsentInfoUpdate(
        false, guarded([this, callback, refused](std::optional<IConsentProvider::Error> error) {
            if (error) {
                game().log().line("CONSENT: AFTER UPDATE GATHER: " + error->message);
                game().log().line("CONSENT: CAN'T OBTAIN CONSENT STATUS: " +
                                  std::to_string(error->code) + " " + error->message);
                // Only this code marks the attempt as offline, which makes startAttempt finish
                // without a video. After other errors the attempt goes on to load.
                if (error->code == 3) {
                    isOffline = true;
                }
                ReturnFromConsent(callback);
                return;
            }
            const IConsentProvider::ConsentStatus status = _consent->consentStatus();
            const std::string name = consentStatusName(status);
            if (status == IConsentProvider::ConsentStatus::Obtained ||
                status == IConsentProvider::ConsentStatus::NotRequired) {
                game().log().line("CONSENT: STATUS: " + name);
                game().log().line("CONSENT: NO NEED TO ACQUIRE CONSENT " + name);
                if (_consent->canRequestAds()) {
                    InitializeAds(callback);
                } else {
                    callback();
                }
                return;
            }
            ManageLockScreen(true);
            game().log().line("CONSENT: MUST BE ACQUIRED " + name);
            if (!_consent->isConsentFormAvailable()) {
                ReturnFromConsent(callback);
                game().log().line("CONSENT: FORM NOT AVAILABLE");
                return;
            }
            _consent->loadAndShowConsentFormIfRequired(
                guarded([this, callback, refused](std::optional<IConsentProvider::Error> e) {
                    if (e) {
                        ReturnFromConsent(callback);
                        game().log().line("CONSENT: FORM LOAD ERROR " + std::to_string(e->code) +
                                          " " + e->message);
                        return;
                    }
                    // The status is fetched again once the form is done. Any error of this second
                    // update is ignored; canRequestAds alone decides between loading and the
                    // refused path.
                    _consent->requestConsentInfoUpdate(
                        false,
                        guarded([this, callback, refused](std::optional<IConsentProvider::Error>) {
                            game().log().line(std::string("CONSENT: FORM DISMISSED, STATUS: ") +
                                              consentStatusName(_consent->consentStatus()));
                            if (_consent->canRequestAds()) {
                                InitializeAds([this, callback] { ReturnFromConsent(callback); });
                                return;
                            }
                            // The player said no: the request ends without a video.
                            game().log().line("CONSENT: ADS NOT ALLOWED, NO VIDEO");
                            ManageLockScreen(false);
                            if (refused) {
                                refused();
                            }
                        }));
                }));
        }));
}

void MRAdManager::ReturnFromConsent(const std::function<void()>& callback) {
    if (_ads) {
        _ads->setGdprConsent(true, CONSENT_MESSAGE_VERSION);
        _ads->setHasUserConsent(true);
    }
    // Lowered before the callback runs, so a callback that still needs the locker has to raise it
    // again, as startAttempt does.
    ManageLockScreen(false);
    if (callback) {
        callback();
    }
}

// Runs the callback at once if the SDK is up, otherwise queues it. Callers arriving during the
// start join the queue, so the SDK is initialized once and all of them are answered together. The
// callback must not be empty, as it is called without a check.
void MRAdManager::InitializeAds(std::function<void()> callback) {
    if (areAdsInitialized) {
        callback();
        return;
    }
    _afterAdsStart.push_back(std::move(callback));
    if (_adsStarting || !_ads) {
        return;
    }
    _adsStarting = true;
    game().log().line("CONSENT: INITIALIZE ADS");
    _ads->initialize(guarded([this] {
        // Both flags change before the queue runs, so a waiting callback that calls InitializeAds
        // again is served immediately instead of being queued.
        areAdsInitialized = true;
        _adsStarting = false;
        std::vector<std::function<void()>> waiting = std::move(_afterAdsStart);
        _afterAdsStart.clear();
        for (auto& fn : waiting) {
            fn();
        }
    }));
}

// ---------------------------------------------------------------------------------------
// Request, play, completion

void MRAdManager::RequestRewarded(std::string id,
                                  std::function<void(std::shared_ptr<IRewardedAd>)> callback) {
    // Only records the request and raises the locker; the next update() starts it. There is one
    // slot, so a new request replaces a pending one, whose callback is then not called.
    ManageLockScreen(true);
    _request.active = true;
    _request.inFlight = false;
    _request.attempts = 0;
    // Makes answers to a replaced request recognizable. If the old request was number 4 and this
    // is 5, a late answer for 4 fails the check in startAttempt and is dropped.
    ++_request.generation;
    _request.id = std::move(id);
    _request.callback = std::move(callback);
}

void MRAdManager::startAttempt() {
    // Keeps update() from starting a second attempt while the provider is still working. It is
    // cleared by finishRequest or by a failed load that may be retried.
    _request.inFlight = true;
    ++_request.attempts;
    const int generation = _request.generation;
    // Tested at the start of each asynchronous answer, because the request may have ended or been
    // replaced in the meantime.
    auto current = [this, generation] {
        return _request.active && _request.generation == generation;
    };
    RequestConsent(
        [this, current] {
            if (!current()) {
                return;
            }
            // Checked after consent, just before loading, so that being offline ends the request
            // at once and uses up no further attempts.
            if (_ads && !_ads->internetReachable()) {
                isOffline = true;
            }
            game().log().line(std::string("CONSENT: RETURN FROM CONSENT ") + boolText(isOffline));
            if (isOffline || !_ads) {
                finishRequest(nullptr);
                return;
            }
            // Raised again because ReturnFromConsent may have lowered it on the way here.
            ManageLockScreen(true);
            _ads->loadRewarded(
                _request.id, guarded([this, current](std::shared_ptr<IRewardedAd> v) {
                    if (!current()) {
                        return;
                    }
                    if (v) {
                        game().log().line("CONSENT: RETURN FROM REWARDED AD GEN: " + v->describe());
                        // The subscription is kept in _adClosings so that it outlives this
                        // callback; update() clears the list on the frame after the video closes.
                        _adClosings.push_back(
                            v->closed.subscribe([this](bool) { HandleOnAdClosed(); }));
                        finishRequest(std::move(v));
                        return;
                    }
                    game().log().line("CONSENT: RETURN FROM REWARDED AD GEN: ");
                    if (_consent) {
                        _consent->reset();
                    }
                    // The count rises when an attempt starts, so with a limit of 3 the third
                    // failed load ends the request with a null video.
                    if (_request.attempts >= MAX_LOAD_ATTEMPTS) {
                        game().log().line("ADS: no video after " +
                                          std::to_string(_request.attempts) + " attempts");
                        finishRequest(nullptr);
                        return;
                    }
                    _request.inFlight = false;  // the next frame asks again, consent first
                }));
        },
        [this, current] {
            // A refusal ends the request without retrying, so the player is not asked again for
            // the same video.
            if (current()) {
                finishRequest(nullptr);
            }
        });
}

void MRAdManager::finishRequest(std::shared_ptr<IRewardedAd> video) {
    _request.active = false;
    _request.inFlight = false;
    // Must come before the callback: PlayRewardVideoWhenReady raises the locker again, and as only
    // the last wish before the next frame counts, the screen does not flicker.
    ManageLockScreen(false);
    // Moved out and cleared before the call, so that a callback which starts a new request does
    // not have its own callback wiped.
    auto callback = std::move(_request.callback);
    _request.callback = nullptr;
    if (callback) {
        callback(std::move(video));
    }
}

void MRAdManager::PlayRewardVideoWhenReady(std::shared_ptr<IRewardedAd> videoAd) {
    _playRewardVideoMethod = true;
    // Any earlier wait is dropped first, so the fields below start from a clean Play and two
    // videos cannot wait at once.
    StopWaitingForAds();
    ManageLockScreen(true);
    if (!videoAd) {
        videoAdFetched = false;
        videoAdNotCompleted();
        return;
    }
    videoAdFetched = true;
    _play.active = true;
    _play.shownNextFrame = false;
    _play.waited = 0.0f;
    _play.video = std::move(videoAd);
}

void MRAdManager::StopWaitingForAds() {
    if (_play.active) {
        game().log().line("Stop Waiting For Ads");
    }
    _play = Play{};
}

// Advances the wait by one frame: keep waiting, give up, or mark the video for showing on the next
// frame.
void MRAdManager::stepPlay(float unscaledDt) {
    if (!_play.active) {
        return;
    }
    // A local copy keeps the video alive while _play is reset below.
    std::shared_ptr<IRewardedAd> video = _play.video;
    if (_play.shownNextFrame) {
        _play = Play{};
        // Started before the show call, so that the timer already runs if the provider never
        // reports the closing.
        ManageDisplayVideoAdSafety(true);
        ShowVideoAd(video);
        return;
    }
    const bool reachable = !_ads || _ads->internetReachable();
    // Waiting ends when the video is ready, the time is used up or the connection is lost. With a
    // limit of 12 seconds and steps of 0.5, it is given up on the 25th step.
    if (!video->canShowAd() && _play.waited < MaxWaitForVideoTime && reachable) {
        _play.waited += unscaledDt;
        return;
    }
    videoAdFetched = false;
    // Readiness decides here, not the elapsed time: a video that becomes ready just as the time
    // runs out is still shown.
    if (!video->canShowAd()) {
        _play = Play{};
        game().log().line("Video Ad Wait Timeout... Aborting");
        videoAdNotCompleted();
        return;
    }
    game().log().line("Show Video Ad: " + video->describe());
    _play.shownNextFrame = true;  // one more frame, then it shows
}

void MRAdManager::ShowVideoAd(const std::shared_ptr<IRewardedAd>& ad) {
    game().log().line("ShowVideoAd " + ad->describe());
    std::weak_ptr<IRewardedAd> weak = ad;
    // The handler leaves _adClosings alone and only sets a flag, because clearing the list here
    // would destroy the subscription whose handler is still running.
    _adClosings.push_back(ad->closed.subscribe([this, weak](bool watched) {
        game().log().line("Full screen content closed");
        if (watched) {
            HandleRewardBasedVideoRewarded();
        } else {
            game().log().line("ADS: the video was closed before its end; no reward");
        }
        _videoAdJustClosed = true;  // the video is released on the next frame
    }));
    _play.video = ad;  // held until it closes
    ad->show();
}

// Runs for watched and abandoned videos alike, so input comes back even when no reward is given.
void MRAdManager::HandleOnAdClosed() {
    game().log().line("On Ad Closed");
    ManageLockScreen(false);
    ManageDisplayVideoAdSafety(false);
}

void MRAdManager::HandleRewardBasedVideoRewarded() {
    game().log().line("On Video Ad Watched sucesfully");
    // The revive path: the flag is consumed and the completion passes to the next update(), which
    // also lowers the locker and stops the timer afterwards.
    if (_handlerAsync) {
        _handlerAsync = false;
        _excutehandler = true;
        return;
    }
    // Called through a copy because videoAdCompleted ends by clearing adCompleteEvent, which would
    // otherwise destroy the function while it runs.
    AdCompleteEvent done = adCompleteEvent;
    if (done) {
        done();
    }
    ManageLockScreen(false);
    ManageDisplayVideoAdSafety(false);
}

void MRAdManager::videoAdCompleted() {
    // Read once at the start, since nextPromoIndex further down replaces the stored type.
    const PromoType type = getPromoType();
    game().log().line(std::string("ADS: Displaying Promo: ") + promoTypeName(type));
    auto* shop = game().find<ShopManager>();
    auto* analytics = game().find<IAnalytics>();
    RewardManager::Reward reward;
    if (type == BANANA_VIDEO) {
        if (shop) {
            shop->addBananas(ConstantsMR::VIDEO_AD_BANANAS);
        }
        if (analytics) {
            analytics->RegisterEvent("", "", "321_Get_Free_Bananas");
        }
        setProfileValue(ProfileData::videoPromoBananaLastDate, hourStamp());
        reward =
            RewardManager::Reward(RewardManager::RewardType::Banana, ConstantsMR::VIDEO_AD_BANANAS);
    } else {
        if (shop) {
            shop->addHearts(HEART_VIDEO_HEARTS);
        }
        if (analytics) {
            analytics->RegisterEvent("", "", "331_Get_Free_GoldenHearts");
        }
        setProfileValue(ProfileData::videoPromoHeartLastDate, hourStamp());
        setProfileValue(ProfileData::usedVideoPromoHeart, 1);
        reward = RewardManager::Reward(RewardManager::RewardType::GoldenHeart, HEART_VIDEO_HEARTS);
    }
    GuiController* gui = game().find<GuiController>();
    if (GuiRewardPopup* popup = gui ? gui->rewardPopup() : nullptr) {
        popup->setPopupInfo(reward, true);
    }
    // Has to come before nextPromoIndex, as it finds the button to hide through the current type.
    // The hearts just granted already count when the next offer is chosen.
    setPromoActive(false);
    nextPromoIndex();
    if (auto* profile = game().find<ProfileManager>()) {
        // Saved after the dates, the used flag and the new offer have been written, so one save
        // covers them all.
        profile->saveData();
    }
    ManageLockScreen(false);
    if (gui) {
        gui->setPromotionActive(false);
        gui->setDirtyInfoBar();
    }
    removeCompleteEvent();
}

void MRAdManager::videoAdNotCompleted() {
    game().log().line("Video ad not completed");
    // Lowered along with the message, since PlayRewardVideoWhenReady had raised the locker for the
    // wait and the popup needs input.
    ManageLockScreen(false);
    if (auto* popups = game().find<PopupManager>()) {
        popups->showPopup(PopupType::CONTINUE_POPUP, "msgFailedToLoadVideoAd", nullptr, nullptr,
                          nullptr, true);
    }
}

// ---------------------------------------------------------------------------------------
// Locker and safety timer

void MRAdManager::ManageLockScreen(bool manage) {
    // Only notes the wish; applyLocker carries it out on the next frame. Of several calls in
    // between the last one wins, which lets callers lower and raise it again without effect on
    // screen.
    game().log().line(std::string("ADDS: Managing lock screen: ") + boolText(manage));
    manageLockScreen = true;
    _manage = manage;
    _requestAudioMute = manage;
}

void MRAdManager::applyLocker() {
    if (!manageLockScreen) {
        return;
    }
    manageLockScreen = false;
    // The screen is switched only when its state differs from the wish, so repeated wishes do not
    // trigger it again.
    if (auto* gui = game().find<GuiController>(); gui && gui->isShowingBlackScreen() != _manage) {
        gui->showBlackScreen(_manage);
    }
    // The audio follows the player's switches again.
    engine::AudioDevice& audio = game().platform().audio();
    const bool soundMuted = profileValue(ProfileData::soundMuted) == 1;
    const bool musicMuted = profileValue(ProfileData::musicMuted) == 1;
    // Raising the locker mutes only the buses the player has switched off, and lowering it unmutes
    // only those left on. With music off and sound on, music stays muted in both cases and effects
    // stay audible.
    if (_requestAudioMute) {
        if (soundMuted && !audio.isMuted(engine::AudioBus::Effects)) {
            audio.setMuted(engine::AudioBus::Effects, true);
        }
        if (musicMuted && !audio.isMuted(engine::AudioBus::Music)) {
            audio.setMuted(engine::AudioBus::Music, true);
        }
    } else {
        if (!soundMuted && audio.isMuted(engine::AudioBus::Effects)) {
            audio.setMuted(engine::AudioBus::Effects, false);
        }
        if (!musicMuted && audio.isMuted(engine::AudioBus::Music)) {
            audio.setMuted(engine::AudioBus::Music, false);
        }
    }
}

void MRAdManager::ManageDisplayVideoAdSafety(bool manage) {
    game().log().line(std::string("Manage Safety Input Enabler for Video Ad: ") + boolText(manage));
    if (manage) {
        game().log().line("Safety Input Enabler, Waiting: 30 Seconds");
        // Starting again resets the elapsed time to zero, so each video gets the full duration.
        _safety = Safety{true, 0.0f};
    } else {
        _safety = Safety{};
    }
}

// ---------------------------------------------------------------------------------------
// The per-frame step

void MRAdManager::update(float unscaledDt) {
    // Comes first, so wishes made later in this step or by provider callbacks take effect on the
    // following frame.
    applyLocker();
    if (_excutehandler) {
        _excutehandler = false;
        // Copied for the same reason as in HandleRewardBasedVideoRewarded: the completion may
        // clear or replace adCompleteEvent.
        AdCompleteEvent done = adCompleteEvent;
        if (done) {
            done();
        }
        ManageLockScreen(false);
        ManageDisplayVideoAdSafety(false);
    }
    if (_videoAdJustClosed) {
        _videoAdJustClosed = false;
        _adClosings.clear();
        // If a new video is already waiting, _play.video belongs to it and must be kept.
        if (!_play.active) {
            _play.video.reset();
        }
    }
    if (_request.active && !_request.inFlight) {
        startAttempt();
    }
    stepPlay(unscaledDt);
    if (_safety.active) {
        _safety.elapsed += unscaledDt;
        // Last resort when no closing event arrives: the locker is lowered so the player regains
        // input. The video and the stored completion are left as they are, so a late closing event
        // can still grant the reward.
        if (_safety.elapsed >= MaxVideoDuration) {
            game().log().line("Safety Input Enabler, Time: " + std::to_string(_safety.elapsed) +
                              " Exceeded, will stop waiting");
            _safety = Safety{};
            ManageLockScreen(false);
        }
    }
}

}  // namespace mr
