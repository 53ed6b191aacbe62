#include "game/assembly/RunScreenWiring.h"

#include <string>

#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiMissions.h"
#include "game/gui/GuiMoreHeartsPopup.h"
#include "game/gui/GuiPause.h"
#include "game/gui/GuiRevive.h"
#include "game/gui/GuiScoreScreen.h"
#include "game/gui/IPopupPresenter.h"
#include "game/gui/ObjectThrower.h"
#include "game/gui/PopupManager.h"
#include "game/services/GameServices.h"
#include "game/services/IAnalytics.h"
#include "game/services/MRAdManager.h"

namespace mr {

namespace {

// Leaves a link that is already set untouched, so running the wiring again at another game start
// changes nothing.
template <typename Link, typename Fn>
void bindIfEmpty(Link& link, Fn&& fn) {
    if (!link) {
        link = std::forward<Fn>(fn);
    }
}

// Shared by all five screens. The lambdas hold the game by reference, so no link may be called
// once the game is gone.
void bindLinks(Game& game, RunScreenLinks& links) {
    bindIfEmpty(links.registerEvent, [&game](const std::string& category, const std::string& action,
                                             const std::string& label, long long value) {
        if (auto* analytics = game.find<IAnalytics>()) {
            // A negative value means the event has no value: 0 is sent as a real value, while -1
            // takes the overload without one.
            if (value >= 0) {
                analytics->RegisterEvent(category, action, label, static_cast<long>(value));
            } else {
                analytics->RegisterEvent(category, action, label);
            }
        }
    });
    bindIfEmpty(links.registerScreen, [&game](const std::string& name) {
        if (auto* analytics = game.find<IAnalytics>()) {
            analytics->RegisterScreen(name);
        }
    });
    bindIfEmpty(links.flushAnalytics, [&game] {
        if (auto* analytics = game.find<IAnalytics>()) {
            analytics->Flush();
        }
    });
    bindIfEmpty(links.isPopupOpen, [&game] {
        const auto* popups = game.find<PopupManager>();
        // Without a popup manager the answer is false, the same as no popup open.
        return popups && popups->isPopupActive();
    });
    bindIfEmpty(links.showContinuePopup, [&game](const std::string& key, bool replace) {
        if (auto* popups = game.find<PopupManager>()) {
            popups->showPopup(PopupType::CONTINUE_POPUP, key, nullptr, nullptr, nullptr, replace);
        }
    });
    bindIfEmpty(links.showTextButtonPopup,
                [&game](const std::string& key, const std::string& yesKey, const std::string& noKey,
                        std::function<void(bool)> answer) {
                    if (auto* popups = game.find<PopupManager>()) {
                        // The popup takes two callbacks and the link has one, so the yes button
                        // calls answer(true) and the no button answer(false). Each lambda holds
                        // its own copy of answer. Without a popup manager neither is ever called.
                        popups->showTextButtonPopup(
                            key, yesKey, noKey, [answer] { answer(true); },
                            [answer] { answer(false); });
                    }
                });
    bindIfEmpty(links.showYesNoPopup,
                [&game](const std::string& key, std::function<void(bool)> answer) {
                    // Goes through the IPopupPresenter interface, so it depends on a different
                    // registration from the popup links above.
                    if (auto* popups = game.find<IPopupPresenter>()) {
                        popups->showYesNo(key, std::move(answer));
                    }
                });
    // The local game services keep nothing per run.
    bindIfEmpty(links.resetSocialElements, [] {});
    bindIfEmpty(links.publishScore, [&game](const std::string& id, long long score) {
        if (auto* services = game.find<IGameServices>()) {
            // The link takes the id first and the service takes the score first, so the arguments
            // change places here.
            services->publishScore(score, id);
        }
    });
    bindIfEmpty(links.showLeaderboard,
                [&game](const std::string& id) { game.log().line("Leaderboard: " + id); });
    bindIfEmpty(links.text, [&game](std::string_view key) {
        // Copies the text into a string of its own, so the caller does not depend on how long the
        // localization's storage lives.
        return std::string(game.localization().get(key));
    });
}

}  // namespace

// The screens are built when the screen controller wakes, after the wiring: they are
// connected when the game starts, before any of them is shown.
void bindRunScreens(Game& game) {
    // The lambdas below capture this pointer instead of looking it up again, so the manager has to
    // outlive the screens that hold them.
    MRAdManager* ad = game.find<MRAdManager>();
    const bool ads = ad != nullptr;
    if (auto* pause = game.find<GuiPause>()) {
        bindLinks(game, pause->links);
        // The sound wiring fills these same two links at game start, also only when they are
        // empty, so whichever handler runs first decides what they do.
        bindIfEmpty(pause->playPauseThreeTwo, [] {});
        bindIfEmpty(pause->playPauseOne, [] {});
    }
    if (auto* revive = game.find<GuiRevive>()) {
        bindLinks(game, revive->links);
    }
    if (auto* hearts = game.find<GuiMoreHeartsPopup>()) {
        bindLinks(game, hearts->links);
        // A plain flag, not a link: it is written at each game start, whatever it held before.
        hearts->advertisingAvailable = ads;
        if (ad) {
            bindIfEmpty(hearts->showReviveHeartVideo, [ad](std::function<void()> done) {
                ad->ShowReviveHeartVideoPopUp(std::move(done));
                return true;
            });
            // After the free heart: the completion is cleared and the offer cycle restarts.
            bindIfEmpty(hearts->resetPromoCycle, [ad] {
                ad->removeCompleteEvent();
                ad->resetPromoCycle(MRAdManager::RUNS_BETWEEN_VIDEO_WATCHED);
            });
        }
        // Takes effect only when the link is still empty, which after the block above means there
        // is no advertising manager.
        bindIfEmpty(hearts->showReviveHeartVideo, [](std::function<void()>) { return false; });
        bindIfEmpty(hearts->resetPromoCycle, [] {});
    }
    if (auto* missions = game.find<GuiMissions>()) {
        bindLinks(game, missions->links);
        missions->advertisingAvailable = ads;
        if (ad) {
            bindIfEmpty(missions->showSkipVideo, [&game, ad](std::function<void()> done) {
                // The caller's completion moves into the inner lambda so that it lives until the
                // video reports back. It runs first, then the manager's completion is cleared, and
                // the popup is closed last.
                ad->showVideoAd([&game, ad, done = std::move(done)] {
                    done();
                    ad->removeCompleteEvent();
                    if (auto* popups = game.find<PopupManager>()) {
                        popups->closePopup();
                    }
                });
                return true;
            });
        }
        bindIfEmpty(missions->showSkipVideo, [](std::function<void()>) { return false; });
        if (ObjectThrower* thrower = missions->bananaThrower()) {
            bindIfEmpty(thrower->bananaSound, [] {});
        }
    }
    if (auto* score = game.find<GuiScoreScreen>()) {
        bindLinks(game, score->links);
        if (ad) {
            bindIfEmpty(score->showPromos, [ad] { return ad->showPromos(); });
            bindIfEmpty(score->setPromoActive, [ad](bool active) { ad->setPromoActive(active); });
            bindIfEmpty(score->promoName, [ad] {
                return std::string(MRAdManager::promoTypeName(ad->getPromoType()));
            });
            bindIfEmpty(score->promoClicked, [ad] { ad->promoClicked(); });
        }
        bindIfEmpty(score->showPromos, [] { return false; });
        bindIfEmpty(score->setPromoActive, [](bool) {});
        bindIfEmpty(score->promoName, [] { return std::string(); });
        bindIfEmpty(score->promoClicked, [] {});
    }
    if (!ads) {
        game.log().line(
            "Run screens: no advertising manager on the scene; the free golden heart video, the "
            "free mission skip and the score screen's video offer are hidden");
    }
}

// Without a GameLogic there is no start event to wait for, so the screens stay unconnected.
void wireRunScreens(Game& game) {
    if (auto* logic = game.find<GameLogic>()) {
        logic->onGameStart.add([&game] { bindRunScreens(game); });
    }
}

}  // namespace mr
