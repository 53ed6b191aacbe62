// Rewarded videos with consent, booted from the real content: the manager, the screens and
// the desktop's consent dialog and break card are the game's own; only the SDK answers
// (loaded, failed, never showable, closed early, offline) come from doubles of the provider
// interfaces.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/MRUtils.h"
#include "game/gui/GuiConsentDialog.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiMenuPartBase.h"
#include "game/gui/GuiMissions.h"
#include "game/gui/GuiMoreHeartsPopup.h"
#include "game/gui/GuiRewardPopup.h"
#include "game/gui/GuiRewardedBreak.h"
#include "game/gui/GuiScoreScreen.h"
#include "game/gui/PopupManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ShopManager.h"
#include "game/services/DesktopAdProvider.h"
#include "game/services/MRAdManager.h"
#include "support/BootedGame.h"
#include "support/GuiTaps.h"
#include "support/TestSupport.h"

namespace mr::test {
namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::system_clock::time_point;

// 2026-12-25 22:30 UTC: an evening, so a day limit runs across midnight.
TimePoint evening() {
    return TimePoint(std::chrono::seconds(1798237800));
}

class FakeVideo final : public IRewardedAd {
  public:
    bool showable = true;
    int shows = 0;
    bool canShowAd() const override { return showable; }
    std::string describe() const override { return "FakeVideo"; }
    void show() override { ++shows; }
};

class FakeAds final : public IAdProvider {
  public:
    int level = 34;
    bool online = true;
    int starts = 0;
    int consentsTold = 0;
    std::vector<std::string> loadedUnits;
    std::vector<Loaded> pending;
    int apiLevel() const override { return level; }
    bool internetReachable() const override { return online; }
    void initialize(std::function<void()> done) override {
        ++starts;
        done();
    }
    void loadRewarded(const std::string& unitId, Loaded loaded) override {
        loadedUnits.push_back(unitId);
        pending.push_back(std::move(loaded));
    }
    void setGdprConsent(bool, std::string_view version) override {
        consentsTold += version == "v1.0.0" ? 1 : 0;
    }
    void setHasUserConsent(bool) override {}
    // Answers the oldest load still waiting.
    bool answer(std::shared_ptr<IRewardedAd> video) {
        if (pending.empty()) {
            return false;
        }
        Loaded loaded = std::move(pending.front());
        pending.erase(pending.begin());
        loaded(std::move(video));
        return true;
    }
};

// A consent SDK that has its answer already.
class FakeConsent final : public IConsentProvider {
  public:
    int resets = 0;
    void requestConsentInfoUpdate(bool, Done done) override { done(std::nullopt); }
    ConsentStatus consentStatus() const override { return ConsentStatus::Obtained; }
    bool canRequestAds() const override { return true; }
    bool isConsentFormAvailable() const override { return true; }
    void loadAndShowConsentFormIfRequired(Done dismissed) override { dismissed(std::nullopt); }
    void reset() override { ++resets; }
};

struct AdGame : BootedGame {
    // `desktopConsent`: the game's own consent dialog; otherwise a consent double.
    explicit AdGame(bool desktopConsent, std::filesystem::path dir = {}, TimePoint at = evening())
        : BootedGame(5, std::move(dir)) {
        clock = at;
        ad = game.find<MRAdManager>();
        gui = game.find<GuiController>();
        popups = game.find<PopupManager>();
        shop = game.find<ShopManager>();
        if (!ad) {
            return;
        }
        profile->setData(ProfileData::notificationsOn, 1);  // no question at the menu
        ad->now = [this] { return clock; };
        ad->setProviders(desktopConsent ? game.find<IConsentProvider>() : &fakeConsent, &ads);
        ad->Initialize();
        for (int i = 0; i < 20; ++i) {  // the first launch's question goes unanswered
            if (popups->isPopupActive()) {
                popups->closePopup();
            }
            game.frame();
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game.frame();
        }
    }
    template <typename F>
    bool until(F done, int frames = 120) {
        return runUntil(game, done, frames);
    }
    int hour() const { return static_cast<int>(MRUtils::getHoursSince1601(clock)); }
    bool lockerDown() const { return !gui->isShowingBlackScreen() && !ad->lockerWanted(); }
    bool popupShows(const std::string& key) const {
        return popups->isPopupActive() && popups->getCurrentPopup().title == key;
    }
    // The popup is on screen and takes taps.
    bool popupReady(const std::string& key) const {
        const GuiMenuPartBase* part = gui->menuPart(MenuPartType::Popup);
        return popupShows(key) && part && part->gameObject().activeInHierarchy() &&
               !part->isAnimating();
    }
    // The score screen's offer: the request runs until the SDK is asked for a video.
    bool requestFromOffer() {
        ad->promoClicked();
        return until([this] { return !ads.pending.empty(); });
    }

    FakeAds ads;
    FakeConsent fakeConsent;
    TimePoint clock;
    MRAdManager* ad = nullptr;
    GuiController* gui = nullptr;
    PopupManager* popups = nullptr;
    ShopManager* shop = nullptr;
};

TEST(AdManager, ABananaVideoWatchedToItsCloseGrantsOnceAndMovesTheOffer) {
    AdGame g(false);
    ASSERT_EQ(g.problem, "");
    ASSERT_NE(g.ad, nullptr);
    const int bananas = g.shop->currentBananas();
    g.ad->setPromoType(MRAdManager::BANANA_VIDEO);
    ASSERT_TRUE(g.requestFromOffer());
    EXPECT_EQ(g.ads.loadedUnits, std::vector<std::string>{MRAdManager::BANANA_UNIT});
    EXPECT_EQ(g.ads.starts, 1);
    auto video = std::make_shared<FakeVideo>();
    ASSERT_TRUE(g.ads.answer(video));
    ASSERT_TRUE(g.until([&] { return video->shows == 1; }));
    // While it shows, the locker is up and the run loop is paused.
    EXPECT_TRUE(g.gui->isShowingBlackScreen());
    EXPECT_TRUE(g.logic->isPaused());
    EXPECT_EQ(g.shop->currentBananas(), bananas);
    video->closed.fire(true);
    ASSERT_TRUE(g.until([&] { return g.lockerDown() && !g.logic->isPaused(); }));
    EXPECT_EQ(g.shop->currentBananas(), bananas + 250);
    EXPECT_EQ(g.profile->getData(ProfileData::videoPromoBananaLastDate), g.hour());
    EXPECT_EQ(g.ad->getPromoType(), MRAdManager::HEART_VIDEO);
    ASSERT_NE(g.gui->rewardPopup(), nullptr);
    EXPECT_TRUE(g.gui->rewardPopup()->isVisible());
    EXPECT_FALSE(g.ad->hasCompleteEvent());
    // A late second closing grants nothing more.
    video->closed.fire(true);
    g.frames(3);
    EXPECT_EQ(g.shop->currentBananas(), bananas + 250);
    // Another video of the same SDK start does not start it again.
    g.ad->showBananaVideo(true);
    ASSERT_TRUE(g.until([&] { return !g.ads.pending.empty(); }));
    EXPECT_EQ(g.ads.starts, 1);
}

// What the SDK answers, and what the player is left with.
TEST(AdManager, FailedTimedOutClosedEarlyAndOfflineRequestsGrantNothingAndLeaveNoLocker) {
    enum class Answer { NeverLoads, NeverShowable, ClosedEarly, Offline };
    struct Case {
        const char* name;
        Answer answer;
        std::size_t loads;  // how many videos were asked for
        const char* popup;  // the message left on screen, if any
        int consentResets;
    };
    const Case cases[] = {
        {"never loads", Answer::NeverLoads, MRAdManager::MAX_LOAD_ATTEMPTS, nullptr,
         MRAdManager::MAX_LOAD_ATTEMPTS},
        {"never showable", Answer::NeverShowable, 1, "msgFailedToLoadVideoAd", 0},
        {"closed early", Answer::ClosedEarly, 1, nullptr, 0},
        {"offline", Answer::Offline, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        AdGame g(false);
        ASSERT_NE(g.ad, nullptr);
        g.ads.online = c.answer != Answer::Offline;
        const int bananas = g.shop->currentBananas();
        g.ad->promoClicked();
        auto video = std::make_shared<FakeVideo>();
        video->showable = c.answer != Answer::NeverShowable;
        // The locker stays up over every retry of a video that does not load.
        bool lockerHeld = true;
        for (int i = 0;
             i < 2000 && (g.ad->isRequesting() || g.ad->isPlaying() || !g.ads.pending.empty());
             ++i) {
            if (!g.ads.pending.empty()) {
                lockerHeld = lockerHeld && g.gui->isShowingBlackScreen();
                g.ads.answer(c.answer == Answer::NeverLoads ? nullptr : video);
            }
            g.game.frame();
        }
        if (c.answer == Answer::ClosedEarly) {
            ASSERT_TRUE(g.until([&] { return video->shows == 1; })) << c.name;
            video->closed.fire(false);
        }
        ASSERT_TRUE(g.until([&] { return g.lockerDown() && !g.logic->isPaused(); })) << c.name;
        EXPECT_TRUE(lockerHeld) << c.name;
        EXPECT_EQ(g.ads.loadedUnits.size(), c.loads) << c.name;
        EXPECT_EQ(g.fakeConsent.resets, c.consentResets) << c.name;
        EXPECT_EQ(g.shop->currentBananas(), bananas) << c.name;
        if (c.popup) {
            EXPECT_TRUE(g.popupShows(c.popup)) << c.name;
            EXPECT_EQ(g.linesContaining("Video Ad Wait Timeout... Aborting"), 1) << c.name;
        } else {
            EXPECT_FALSE(g.popups->isPopupActive()) << c.name;
        }
        EXPECT_FALSE(g.gui->rewardPopup()->isVisible()) << c.name;
    }
}

// The desktop's own consent form: refused, the request ends with no video and no locker;
// asked again, the form comes back, and accepting starts the advertising SDK once.
TEST(AdManager, ConsentRefusedEndsTheRequestAndTheFormComesBackNextTime) {
    AdGame g(true);
    ASSERT_NE(g.ad, nullptr);
    auto* dialog = g.game.find<GuiConsentDialog>();
    ASSERT_NE(dialog, nullptr);
    const int bananas = g.shop->currentBananas();
    g.ad->promoClicked();
    ASSERT_TRUE(g.until([&] { return dialog->isOpen() && !dialog->isAnimating(); }));
    EXPECT_TRUE(g.gui->isShowingBlackScreen());
    ASSERT_TRUE(tapButton(g, "ConsentRefuseButton"));
    ASSERT_TRUE(g.until([&] { return !g.ad->isRequesting() && g.lockerDown(); }));
    EXPECT_FALSE(g.logic->isPaused());
    EXPECT_TRUE(g.ads.loadedUnits.empty());
    EXPECT_EQ(g.ads.starts, 0);
    EXPECT_FALSE(g.popups->isPopupActive());
    EXPECT_EQ(g.game.settings().get(DesktopAdProvider::CONSENT_KEY),
              DesktopAdProvider::CONSENT_REFUSED);

    g.ad->promoClicked();
    ASSERT_TRUE(g.until([&] { return !g.ads.pending.empty(); }));
    ASSERT_TRUE(g.ads.answer(nullptr));  // nothing to show without consent
    ASSERT_TRUE(g.until([&] { return dialog->isOpen() && !dialog->isAnimating(); }));
    ASSERT_TRUE(tapButton(g, "ConsentAcceptButton"));
    ASSERT_TRUE(g.until([&] { return !g.ads.pending.empty(); }));
    EXPECT_EQ(g.ads.starts, 1);
    EXPECT_GE(g.ads.consentsTold, 1);
    auto video = std::make_shared<FakeVideo>();
    ASSERT_TRUE(g.ads.answer(video));
    ASSERT_TRUE(g.until([&] { return video->shows == 1; }));
    video->closed.fire(true);
    ASSERT_TRUE(g.until([&] { return g.lockerDown(); }));
    EXPECT_EQ(g.shop->currentBananas(), bananas + 250);
}

// The locker pauses a running game and resumes it; a game paused already stays paused.
TEST(AdManager, TheLockerUnpausesOnlyWhatItPaused) {
    for (const bool pausedBefore : {false, true}) {
        AdGame g(false);
        ASSERT_NE(g.ad, nullptr);
        g.startRun();
        ASSERT_TRUE(g.logic->isGameRunning());
        if (pausedBefore) {
            g.logic->Pause(true);
        }
        g.ad->showVideoAd([] {});
        ASSERT_TRUE(g.until([&] { return !g.ads.pending.empty(); }));
        EXPECT_TRUE(g.gui->isShowingBlackScreen());
        EXPECT_TRUE(g.logic->isPaused());
        auto video = std::make_shared<FakeVideo>();
        g.ads.answer(video);
        ASSERT_TRUE(g.until([&] { return video->shows == 1; }));
        video->closed.fire(true);
        ASSERT_TRUE(g.until([&] { return g.lockerDown(); }));
        g.frames(2);
        EXPECT_EQ(g.logic->isPaused(), pausedBefore) << pausedBefore;
    }
}

// The player's mute switches hold over a video: what is muted stays muted, what is not
// is heard again.
TEST(AdManager, TheMuteSwitchesHoldOverAVideo) {
    AdGame g(false);
    ASSERT_NE(g.ad, nullptr);
    engine::AudioDevice& audio = g.platform.audio();
    g.profile->setData(ProfileData::soundMuted, 0);
    g.profile->setData(ProfileData::musicMuted, 1);
    audio.setMuted(engine::AudioBus::Effects, true);  // as a video's audio session leaves it
    audio.setMuted(engine::AudioBus::Music, false);
    g.ad->showVideoAd([] {});
    ASSERT_TRUE(g.until([&] { return !g.ads.pending.empty(); }));
    EXPECT_TRUE(audio.isMuted(engine::AudioBus::Music));
    auto video = std::make_shared<FakeVideo>();
    g.ads.answer(video);
    ASSERT_TRUE(g.until([&] { return video->shows == 1; }));
    video->closed.fire(true);
    ASSERT_TRUE(g.until([&] { return g.lockerDown(); }));
    EXPECT_FALSE(audio.isMuted(engine::AudioBus::Effects));
    EXPECT_TRUE(audio.isMuted(engine::AudioBus::Music));
}

// The score screen's offer for run counts R.. after a reset at R: shown for R..R+4, then away
// until R+10, across midnight and a restart, unless more than 23 hours pass.
TEST(AdManager, TheOfferCycleKeepsItsRunAndDayLimitsAcrossMidnightAndARestart) {
    TempDir temp;
    const std::filesystem::path dir = temp.path();
    const int R = 7;
    auto fill = [](AdGame& g, int timesPlayed) {
        g.profile->setData(ProfileData::timesPlayed, timesPlayed);
        return g.ad->showPromos();
    };
    {
        AdGame g(false, dir);
        ASSERT_NE(g.ad, nullptr);
        ASSERT_TRUE(fill(g, R));  // the first fill ever: the window opens at R
        EXPECT_EQ(g.ad->getPromoUnlockRun(), R);
        for (int run = R + 1; run <= R + 4; ++run) {
            EXPECT_TRUE(fill(g, run)) << run;
        }
        EXPECT_FALSE(fill(g, R + 5));
        EXPECT_EQ(g.ad->getPromoUnlockRun(), R + 10);
        EXPECT_EQ(g.ad->getPromoType(), MRAdManager::HEART_VIDEO);
        g.clock += 3h;  // past midnight: a new calendar day changes nothing
        EXPECT_FALSE(fill(g, R + 6));
        g.profile->saveData();
    }
    {
        AdGame g(false, dir, evening() + 20h);  // a restart, next day
        ASSERT_NE(g.ad, nullptr);
        EXPECT_EQ(g.ad->getPromoUnlockRun(), R + 10);
        EXPECT_FALSE(fill(g, R + 7));
        EXPECT_FALSE(fill(g, R + 9));
        EXPECT_TRUE(fill(g, R + 10));
        g.profile->setData(ProfileData::promoUnlockRun, R + 20);
        g.profile->setData(ProfileData::promoLockedHour, g.hour());
        EXPECT_FALSE(fill(g, R + 11));
        g.clock += 24h;  // more than 23 hours since the last reset: the window opens at once
        EXPECT_TRUE(fill(g, R + 12));
        EXPECT_EQ(g.ad->getPromoUnlockRun(), R + 12);
    }
}

// The shop's free banana stays hidden until more than 24 hours after the last banana video,
// across midnight and a restart; the free heart also until golden hearts have been spent.
TEST(AdManager, TheDailyLimitsHoldAcrossMidnightAndARestart) {
    struct Case {
        std::chrono::hours later;
        bool spendHeart;
        bool banana;
        bool heart;
    };
    const Case cases[] = {
        {3h, true, false, false},   // after midnight
        {24h, true, false, false},  // exactly a day: not yet
        {25h, false, true, false},  // a day has passed, the heart was never spent
        {25h, true, true, true},
    };
    for (const Case& c : cases) {
        TempDir temp;
        {
            AdGame g(false, temp.path());
            ASSERT_NE(g.ad, nullptr);
            EXPECT_TRUE(g.ad->canShowBananaPromo());
            EXPECT_TRUE(g.ad->canShowHeartPromo());
            for (const auto type : {MRAdManager::BANANA_VIDEO, MRAdManager::HEART_VIDEO}) {
                g.ad->setPromoType(type);
                g.ad->videoAdCompleted();
            }
            EXPECT_FALSE(g.ad->canShowBananaPromo());
            EXPECT_FALSE(g.ad->canShowHeartPromo());
        }
        AdGame g(false, temp.path(), evening() + c.later);  // a restart
        ASSERT_NE(g.ad, nullptr);
        if (c.spendHeart) {
            ASSERT_TRUE(g.shop->substractHearts(1));
        }
        EXPECT_EQ(g.ad->canShowBananaPromo(), c.banana) << c.later.count();
        EXPECT_EQ(g.ad->canShowHeartPromo(), c.heart) << c.later.count();
    }
}

TEST(AdManager, WithMoreThan31GoldenHeartsTheOfferIsAlwaysBananas) {
    AdGame g(false);
    ASSERT_NE(g.ad, nullptr);
    g.shop->addHearts(32 - g.shop->currentHearts());
    g.ad->setPromoType(MRAdManager::BANANA_VIDEO);
    for (int i = 0; i < 3; ++i) {
        g.ad->nextPromoIndex();
        EXPECT_EQ(g.ad->getPromoType(), MRAdManager::BANANA_VIDEO);
    }
    g.shop->substractHearts(1);
    g.ad->nextPromoIndex();
    EXPECT_EQ(g.ad->getPromoType(), MRAdManager::HEART_VIDEO);
}

// A revive short of hearts: the free heart's question, the video, the heart granted on the
// frame after the closing, and the revive starts.
TEST(AdManager, AFreeHeartVideoPaysARevive) {
    AdGame g(false);
    ASSERT_NE(g.ad, nullptr);
    g.shop->substractHearts(g.shop->currentHearts());
    g.startRun();
    g.frames(30);
    g.logic->GameOver();
    g.gui->changeToMenu(MenuType::NoGoldenHearts);
    ASSERT_TRUE(g.until([&] { return !g.gui->isMenuAnimating(); }));
    ASSERT_TRUE(tapButton(g, "freeHeartsButton"));
    ASSERT_TRUE(g.until([&] { return g.popupReady("msgVideoAdHeart"); }));
    ASSERT_TRUE(tapButton(g, "TextYesButton"));
    ASSERT_TRUE(g.until([&] { return !g.ads.pending.empty(); }));
    EXPECT_EQ(g.ads.loadedUnits.back(), MRAdManager::HEART_UNIT);
    auto video = std::make_shared<FakeVideo>();
    g.ads.answer(video);
    ASSERT_TRUE(g.until([&] { return video->shows == 1; }));
    video->closed.fire(true);
    EXPECT_EQ(g.shop->currentHearts(), 0);  // deferred to the next frame
    ASSERT_TRUE(g.until([&] { return g.shop->currentHearts() == 1 || g.logic->isGameRunning(); }));
    ASSERT_TRUE(g.until([&] { return g.logic->isGameRunning(); }, 600));
    EXPECT_EQ(g.shop->currentHearts(), 0);  // the free heart paid the revive
    EXPECT_GT(g.profile->getData(ProfileData::videoPromoHeartLastDate), 0);
    EXPECT_FALSE(g.ad->hasCompleteEvent());
    EXPECT_TRUE(g.lockerDown());
}

// The mission skip's video: the missions screen's completion runs once it has been watched,
// and the advertising completion is cleared.
TEST(AdManager, AMissionSkipVideoCompletesTheSkip) {
    AdGame g(false);
    ASSERT_NE(g.ad, nullptr);
    auto* missions = g.game.find<GuiMissions>();
    ASSERT_NE(missions, nullptr);
    ASSERT_TRUE(missions->showSkipVideo);
    int skipped = 0;
    ASSERT_TRUE(missions->showSkipVideo([&] { ++skipped; }));
    ASSERT_TRUE(g.until([&] { return !g.ads.pending.empty(); }));
    EXPECT_EQ(g.ads.loadedUnits.back(), MRAdManager::MISSION_SKIP_UNIT);
    auto video = std::make_shared<FakeVideo>();
    g.ads.answer(video);
    ASSERT_TRUE(g.until([&] { return video->shows == 1; }));
    EXPECT_EQ(skipped, 0);
    video->closed.fire(true);
    EXPECT_EQ(skipped, 1);
    EXPECT_FALSE(g.ad->hasCompleteEvent());
    ASSERT_TRUE(g.until([&] { return g.lockerDown(); }));
}

// The desktop's whole path, no double: the offer on the score screen, the consent form, the
// break card's countdown, and 250 bananas once it has run out; a card closed early pays
// nothing.
TEST(AdManager, TheDesktopRewardedBreakGrantsBananasWhenItRunsOut) {
    for (const bool closeEarly : {false, true}) {
        BootedGame g(9);
        ASSERT_EQ(g.problem, "");
        auto* gui = g.game.find<GuiController>();
        auto* popups = g.game.find<PopupManager>();
        auto* shop = g.game.find<ShopManager>();
        auto* ad = g.game.find<MRAdManager>();
        auto* card = g.game.find<GuiRewardedBreak>();
        ASSERT_NE(card, nullptr);
        g.profile->setData(ProfileData::notificationsOn, 1);
        for (int i = 0; i < 20; ++i) {
            if (popups->isPopupActive()) {
                popups->closePopup();
            }
            g.game.frame();
        }
        g.startRun();
        for (int i = 0; i < 30; ++i) {
            g.game.frame();
        }
        g.logic->GameOver();
        gui->commitStats();
        gui->changeToMenu(MenuType::ScoreScreen);
        ASSERT_TRUE(runUntil(
            g.game, [&] { return !gui->isMenuAnimating(); }, 120));
        const int bananas = shop->currentBananas();
        ASSERT_EQ(ad->getPromoType(), MRAdManager::BANANA_VIDEO);
        ASSERT_TRUE(tapButton(g, "promoButtonBanana"));
        auto* dialog = g.game.find<GuiConsentDialog>();
        ASSERT_TRUE(runUntil(
            g.game, [&] { return dialog->isOpen() && !dialog->isAnimating(); }, 60));
        ASSERT_TRUE(tapButton(g, "ConsentAcceptButton"));
        ASSERT_TRUE(runUntil(
            g.game, [&] { return card->isPlaying() && !card->isAnimating(); }, 60));
        EXPECT_TRUE(gui->isShowingBlackScreen());
        const float first = card->secondsLeft();
        for (int i = 0; i < 60; ++i) {
            g.game.frame();
        }
        EXPECT_LT(card->secondsLeft(), first);  // it counts down while the game is paused
        if (closeEarly) {
            ASSERT_TRUE(tapButton(g, "BreakCloseButton"));
        }
        ASSERT_TRUE(runUntil(
            g.game, [&] { return !card->isPlaying(); }, 600));
        ASSERT_TRUE(runUntil(
            g.game, [&] { return !gui->isShowingBlackScreen(); }, 30));
        EXPECT_EQ(shop->currentBananas(), bananas + (closeEarly ? 0 : 250)) << closeEarly;
        EXPECT_EQ(gui->rewardPopup()->isVisible(), !closeEarly);
    }
}

}  // namespace
}  // namespace mr::test
