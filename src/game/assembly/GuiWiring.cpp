/*
 * Points the callbacks held by the character, the revive, the run loop and the mission manager at
 * the GuiController, so those parts reach the interface without holding it. wireGui installs
 * lambdas and calls nothing on the controller itself; each lambda looks the controller up again
 * when it fires and does nothing if there is none. The lambdas keep a reference to the Game, so
 * the Game has to outlive every part that stores one.
 */
#include "game/assembly/GuiWiring.h"

#include <cmath>
#include <memory>

#include "game/assembly/PlayWiring.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"
#include "game/player/Rebirth.h"
#include "game/progression/MissionManager.h"
#include "game/services/RecordingAnalytics.h"

namespace mr {

namespace {

// Calls `fn` on the controller when there is one.
template <typename Fn>
auto onController(Game& game, Fn&& fn) {
    // Arguments are handed on as lvalues, so a Mission& link reaches the controller with the
    // caller's own object, not a copy. Nothing is returned, so this helper fits only links without
    // a result.
    return [&game, fn = std::forward<Fn>(fn)](auto&&... args) {
        if (auto* c = game.find<GuiController>()) {
            fn(*c, args...);
        }
    };
}

void wireCharacter(Game& game, MainCharacter& character) {
    character.links.hudOnTackleStart =
        onController(game, [](GuiController& c) { c.hudOnTackleStart(); });
    character.links.hudOnTackleEnd =
        onController(game, [](GuiController& c) { c.hudOnTackleEnd(); });
    // The ride bar comes full when a ride starts and is refilled on each hit.
    character.characterLinks.showBoarBar = onController(game, [](GuiController& c, float fill) {
        // A fill of 1.0 or more shows the bar rather than updating it. Below that the fraction
        // becomes whole steps: 0.25 gives lround(250.0), so 250 of 1000.
        if (fill >= 1.0f) {
            c.hudShowBoarBar();
        } else {
            constexpr int kSteps = 1000;
            c.hudUpdateValueBoarBar(static_cast<int>(std::lround(fill * kSteps)), kSteps);
        }
    });
    character.characterLinks.hideBoarBar =
        onController(game, [](GuiController& c) { c.hudHideBoarBar(); });
}

}  // namespace

void wireGui(Game& game) {
    if (auto* camera = game.find<MRCamera>()) {
        game.uiRoot().setCamera(&camera->guiCamera());
    }
    if (MainCharacter* character = findMainCharacter(game)) {
        wireCharacter(game, *character);
    }
    if (auto* rebirth = game.find<Rebirth>()) {
        // A game without the interface (a tool, a harness of the run core) restarts from
        // the run loop itself.
        rebirth->links.restartGame = [&game](bool play, bool fullreset) {
            // Only one branch runs: while a controller exists, the run loop's restart is not
            // called from here.
            if (auto* c = game.find<GuiController>()) {
                c->restartGame(play, fullreset);
            } else if (auto* logic = game.find<GameLogic>()) {
                logic->restart(play, fullreset);
            }
        };
        rebirth->links.endRestartHud = onController(
            game, [](GuiController& c, bool fullreset) { c.endRestartHud(fullreset); });
    }
    if (auto* logic = game.find<GameLogic>()) {
        logic->hudShowResuscitateHearts =
            onController(game, [](GuiController& c) { c.hudShowResuscitateHearts(); });
        logic->hudshowCompleteHUD =
            onController(game, [](GuiController& c) { c.hudshowCompleteHUD(); });
        logic->setHudVisible =
            onController(game, [](GuiController& c, bool value) { c.setHudVisible(value); });
    }
    if (auto* missions = game.find<MissionManager>()) {
        missions->links().showMissionPopup = onController(
            game, [](GuiController& c, Mission& mission) { c.showMissionPopup(mission); });
    }
}

}  // namespace mr
