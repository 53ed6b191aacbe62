#include "game/assembly/StandIns.h"

#include <memory>
#include <utility>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/PlayWiring.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/Tutorial.h"
#include "game/player/MainCharacter.h"
#include "game/player/Rebirth.h"
#include "game/world/Area.h"
#include "game/world/BananaWave.h"

namespace mr {

namespace {

// A test may have put its own listener on an entry (to hear the sounds): it stays.
template <typename Link, typename Fn>
void bindIfEmpty(Link& link, Fn&& fn) {
    // The link is tested as a bool, so an empty std::function takes the lambda and a filled one is
    // left alone; a second call therefore changes nothing.
    if (!link) {
        link = std::forward<Fn>(fn);
    }
}

void silentSound(Game& game, MainCharacter* character) {
    // Without a character its links are passed over, but the other parts below are still bound.
    if (character) {
        MoveControllerLinks& links = character->links;
        bindIfEmpty(links.playFastSound, [](std::string_view) {});
        bindIfEmpty(links.playCharacterSound, [](std::string_view) {});
        bindIfEmpty(links.setRunningFeetLoop, [](bool) {});
        bindIfEmpty(links.playDeathMusic, [] {});
        bindIfEmpty(character->characterLinks.playMusicLoop, [](bool) {});
        bindIfEmpty(character->characterLinks.playElectrocutionSound, [] {});
        bindIfEmpty(character->characterLinks.playTurtlePickSound, [] {});
    }
    if (auto* rebirth = game.find<Rebirth>()) {
        bindIfEmpty(rebirth->links.playSound, [](std::string_view) {});
    }
    if (auto* wave = game.find<BananaWave>()) {
        bindIfEmpty(wave->toggleMovingSound, [](bool) {});
        bindIfEmpty(wave->setMovingSoundVolume, [](float) {});
    }
    if (auto* tutorial = game.find<Tutorial>()) {
        bindIfEmpty(tutorial->playCheckSound, [] {});
    }
    if (auto* gui = game.find<GuiController>()) {
        gui->visitLinks([](const char*, std::function<void()>& link) { bindIfEmpty(link, [] {}); });
    }
    if (const auto* logic = game.find<GameLogic>()) {
        for (const std::string& name : logic->areaNames) {
            // Areas are looked up by name; a name with no object, or an object without an Area, is
            // skipped.
            engine::SceneObject* object = game.scene().find(name);
            if (Area* area = object ? object->getComponent<Area>() : nullptr) {
                bindIfEmpty(area->links.playMusic, [](const std::string&, const std::string&) {});
                bindIfEmpty(area->links.setBackgroundLoop, [](std::string_view, bool) {});
                bindIfEmpty(area->links.playSound, [](std::string_view) {});
            }
        }
    }
    // Registered whatever was found above, even if no link was empty.
    game.addStandIn("Sound",
                    "Sound is not built yet: a silent stand-in plays the effects and "
                    "the music");
}

}  // namespace

void bindStandIns(Game& game) {
    MainCharacter* character = findMainCharacter(game);
    silentSound(game, character);
}

}  // namespace mr
