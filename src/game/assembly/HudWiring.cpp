/*
 * Gives the HUD and the mission popup their analytics and cheetah callbacks, and reports which of
 * their links are still empty. wireHudParts only registers a callback on the run loop's
 * onGameStart; when that fires, it finds the screens through the GuiController and passes them to
 * wireHud and wireMissionPopup. The callbacks look up the character or the analytics service each
 * time they are called, so either may be absent.
 */
#include "game/assembly/HudWiring.h"

#include <string>

#include "game/assembly/LinkCheck.h"
#include "game/assembly/PlayWiring.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiHud.h"
#include "game/gui/GuiPartMissionPopup.h"
#include "game/player/MainCharacter.h"
#include "game/services/IAnalytics.h"

namespace mr {

namespace {

template <typename Link, typename Fn>
void bindIfEmpty(Link& link, Fn&& fn) {
    // A link that already has a target keeps it, so a caller may bind its own function first, and
    // wiring the same HUD twice changes nothing.
    if (!link) {
        link = std::forward<Fn>(fn);
    }
}

GuiHud* findHud(Game& game) {
    auto* gui = game.find<GuiController>();
    // Null means either that there is no controller or that it has no HUD; callers treat both
    // alike.
    return gui ? gui->menuAs<GuiHud>(MenuType::Hud) : nullptr;
}

GuiPartMissionPopup* findMissionPopup(Game& game) {
    auto* gui = game.find<GuiController>();
    return gui ? gui->partAs<GuiPartMissionPopup>(MenuPartType::MissionPopup) : nullptr;
}

// The boost buttons start the character's cheetah ride.
void bindCheetah(Game& game, GuiHud& hud) {
    bindIfEmpty(hud.startCheeta, [&game](bool longCheeta) {
        if (MainCharacter* character = findMainCharacter(game)) {
            character->startCheeta(longCheeta);
        }
    });
}

// The game's analytics, looked up at each event.
auto analyticsEvent(Game& game) {
    return [&game](std::string_view category, std::string_view action, std::string_view label) {
        // An event raised while the game has no analytics service is dropped without a trace.
        if (auto* analytics = game.find<IAnalytics>()) {
            analytics->RegisterEvent(category, action, label);
        }
    };
}

}  // namespace

void wireHud(Game& game, GuiHud& hud) {
    bindIfEmpty(hud.analyticsEvent, analyticsEvent(game));
    bindIfEmpty(hud.analyticsScreen, [&game](std::string_view name) {
        if (auto* analytics = game.find<IAnalytics>()) {
            analytics->RegisterScreen(name);
        }
    });
    bindCheetah(game, hud);
}

void wireMissionPopup(Game& game, GuiPartMissionPopup& popup) {
    bindIfEmpty(popup.analyticsEvent, analyticsEvent(game));
}

void wireHudParts(Game& game) {
    // The controller builds the screens and parts when it wakes, after the parts are wired:
    // they are connected when the game starts, before the first screen shows.
    auto* logic = game.find<GameLogic>();
    // Without a run loop there is no start event to wait for, so nothing gets wired.
    if (!logic) {
        return;
    }
    logic->onGameStart.add([&game] {
        if (GuiHud* hud = findHud(game)) {
            wireHud(game, *hud);
        }
        if (GuiPartMissionPopup* popup = findMissionPopup(game)) {
            wireMissionPopup(game, *popup);
        }
        const auto* gui = game.find<GuiController>();
        if (gui && gui->menu(MenuType::Hud) && !gui->menu(MenuType::Revive)) {
            game.addStandIn("Revive",
                            "The revive screen is not built yet: the HUD holds the run's end "
                            "for that screen's clock, then the run ends");
        }
    });
}

void checkHudLinks(Game& game, UnboundLinks& unbound) {
    // Call this after the game has started; earlier the controller may not have built the screens,
    // and they would be listed as missing.
    if (GuiHud* hud = findHud(game)) {
        unbound.check("GuiHud", *hud);
    } else {
        unbound.missing("GuiHud");
    }
    if (GuiPartMissionPopup* popup = findMissionPopup(game)) {
        unbound.check("GuiPartMissionPopup", *popup);
    } else {
        unbound.missing("GuiPartMissionPopup");
    }
}

}  // namespace mr
