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

namespace mr {

namespace {

template <typename Link, typename Fn>
void bindIfEmpty(Link& link, Fn&& fn) {
    if (!link) {
        link = std::forward<Fn>(fn);
    }
}

void bindLinks(Game& game, RunScreenLinks& links) {
    bindIfEmpty(links.registerEvent, [&game](const std::string& category,
                                             const std::string& action, const std::string& label,
                                             long long value) {
        game.log().line("Analytics: " + category + " / " + action + " / " + label +
                        (value >= 0 ? " / " + std::to_string(value) : std::string()));
    });
    bindIfEmpty(links.registerScreen,
                [&game](const std::string& name) { game.log().line("Analytics: screen " + name); });
    bindIfEmpty(links.flushAnalytics, [] {});
    bindIfEmpty(links.isPopupOpen, [] { return false; });
    bindIfEmpty(links.showContinuePopup, [&game](const std::string& key, bool) {
        game.log().line("Popup: " + key);
    });
    bindIfEmpty(links.showTextButtonPopup,
                [&game](const std::string& key, const std::string&, const std::string&,
                        std::function<void(bool)>) { game.log().line("Popup: " + key); });
    bindIfEmpty(links.showYesNoPopup,
                [&game](const std::string& key, std::function<void(bool)> answer) {
                    if (auto* popups = game.find<IPopupPresenter>()) {
                        popups->showYesNo(key, std::move(answer));
                    } else {
                        game.log().line("Popup: " + key);
                    }
                });
    // The local game services keep nothing per run.
    bindIfEmpty(links.resetSocialElements, [] {});
    bindIfEmpty(links.publishScore, [&game](const std::string& id, long long score) {
        game.log().line("Leaderboard " + id + ": " + std::to_string(score));
    });
    bindIfEmpty(links.showLeaderboard,
                [&game](const std::string& id) { game.log().line("Leaderboard: " + id); });
    bindIfEmpty(links.text, [](std::string_view key) { return std::string(key); });
}

}  // namespace

// The screens are built when the screen controller wakes, after the wiring: they are
// connected when the game starts, before any of them is shown.
void bindRunScreens(Game& game) {
    // Advertising is not built: every rewarded-video offer of these screens stays hidden.
    const bool ads = false;
    if (auto* pause = game.find<GuiPause>()) {
        bindLinks(game, pause->links);
        bindIfEmpty(pause->playPauseThreeTwo, [] {});
        bindIfEmpty(pause->playPauseOne, [] {});
    }
    if (auto* revive = game.find<GuiRevive>()) {
        bindLinks(game, revive->links);
    }
    if (auto* hearts = game.find<GuiMoreHeartsPopup>()) {
        bindLinks(game, hearts->links);
        hearts->advertisingAvailable = ads;
        bindIfEmpty(hearts->showReviveHeartVideo, [](std::function<void()>) { return false; });
        bindIfEmpty(hearts->resetPromoCycle, [] {});
    }
    if (auto* missions = game.find<GuiMissions>()) {
        bindLinks(game, missions->links);
        missions->advertisingAvailable = ads;
        bindIfEmpty(missions->showSkipVideo, [](std::function<void()>) { return false; });
        if (ObjectThrower* thrower = missions->bananaThrower()) {
            bindIfEmpty(thrower->bananaSound, [] {});
        }
    }
    if (auto* score = game.find<GuiScoreScreen>()) {
        bindLinks(game, score->links);
        bindIfEmpty(score->showPromos, [] { return false; });
    }
    if (!ads) {
        game.log().line(
            "Run screens: advertising is not built; the free golden heart video, the free "
            "mission skip and the score screen's video offer are hidden");
    }
}

void wireRunScreens(Game& game) {
    if (auto* logic = game.find<GameLogic>()) {
        logic->onGameStart.add([&game] { bindRunScreens(game); });
    }
}

}  // namespace mr
