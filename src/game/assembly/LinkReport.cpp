/*
 * Walks the link bags of the game's parts and collects the name of each empty entry and each
 * absent owner into one UnboundLinks. collectUnboundLinks starts with the play side, then asks the
 * progression and HUD wiring to check their own bags, and ends with the controller and the
 * tutorial. Nothing is connected or called here; a link is only tested for being empty.
 */
#include "game/assembly/LinkReport.h"

#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/HudWiring.h"
#include "game/assembly/PlayWiring.h"
#include "game/assembly/ProgressionWiring.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/Tutorial.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/Rope.h"
#include "game/player/MainCharacter.h"
#include "game/player/Rebirth.h"
#include "game/world/Area.h"
#include "game/world/BananaWave.h"
#include "game/world/CanopyManager.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"

namespace mr {

namespace {

// For owners that list their links through their own visitLinks, rather than keeping them in a
// separate bag. The name serves both as the prefix of empty entries and as the label when the
// owner is absent.
template <typename Owner>
void checkOwner(Game& game, UnboundLinks& unbound, const char* name) {
    if (Owner* owner = game.find<Owner>()) {
        unbound.check(name, *owner);
    } else {
        unbound.missing(name);
    }
}

}  // namespace

void checkPlayLinks(Game& game, UnboundLinks& unbound) {
    if (MainCharacter* character = findMainCharacter(game)) {
        unbound.check("MoveControllerLinks", character->links);
        unbound.check("MainCharacterLinks", character->characterLinks);
        // A ride without its movement profile is a part not built yet, or forgotten.
        if (!game.hasStandIn("Rides")) {
            for (int i = 0; i < static_cast<int>(CharacterProfileId::Count); ++i) {
                const auto id = static_cast<CharacterProfileId>(i);
                if (!character->profiles().find(id)) {
                    unbound.missing(std::string("CharacterProfile.") + characterProfileName(id));
                }
            }
        }
    } else {
        unbound.missing("MainCharacter");
    }
    if (auto* objects = game.find<ObjectManager>()) {
        unbound.check("ObjectManager.Links", objects->links);
    } else {
        unbound.missing("ObjectManager");
    }
    if (auto* rebirth = game.find<Rebirth>()) {
        unbound.check("Rebirth.Links", rebirth->links);
    } else {
        unbound.missing("Rebirth");
    }
    // The lianas reach the ape through the rope grabber he registers.
    if (!game.find<IRopeGrabber>()) {
        // Only presence is tested, since the grabber is an interface to be found and not a bag of
        // links.
        unbound.missing("IRopeGrabber");
    }
    checkOwner<SpawnManager>(game, unbound, "SpawnManager");
    checkOwner<SceneManager>(game, unbound, "SceneManager");
    checkOwner<BananaWave>(game, unbound, "BananaWave");
    checkOwner<CanopyManager>(game, unbound, "CanopyManager");
    checkOwner<GameLogic>(game, unbound, "GameLogic");
    if (const auto* logic = game.find<GameLogic>()) {
        for (const std::string& name : logic->areaNames) {
            engine::SceneObject* object = game.scene().find(name);
            // An area name that matches no object, or an object without an Area, adds nothing to
            // the report. Found areas are prefixed with their scene name, which tells their
            // entries apart.
            if (Area* area = object ? object->getComponent<Area>() : nullptr) {
                unbound.check(name + ".Links", area->links);
            }
        }
    }
}

void collectUnboundLinks(Game& game, UnboundLinks& unbound) {
    // One check per side of the game, each listing the bags it owns.
    checkPlayLinks(game, unbound);
    checkProgressionLinks(game, unbound);
    checkHudLinks(game, unbound);
    checkOwner<GuiController>(game, unbound, "GuiController");
    checkOwner<Tutorial>(game, unbound, "Tutorial");
}

}  // namespace mr
