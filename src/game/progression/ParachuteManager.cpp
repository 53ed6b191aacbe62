/*
 * Keeps the worn parachute and finds its picture by matching the in-run asset name against the
 * children of a scene object. The list is filled at start; each later change searches it again and
 * tells the listeners of onPictureChanged.
 */
#include "game/progression/ParachuteManager.h"

#include "engine/core/FieldReader.h"
#include "engine/scene/Scene.h"
#include "game/core/Game.h"
#include "game/progression/Parachute.h"

namespace mr {

ParachuteManager::ParachuteManager(Game& game) : Singleton(game) {}

void ParachuteManager::readFields(engine::FieldReader& fields) {
    fields.optional("parachuteList", parachuteList)
        .optional("gorilaNormal", gorilaNormal)
        .optional("gorilaCanopy", gorilaCanopy);
}

ParachuteManager* ParachuteManager::find(const Game& game) {
    return game.hasInstance<ParachuteManager>() ? game.instance<ParachuteManager>() : nullptr;
}

void ParachuteManager::start() {
    collectPictures();
    // A parachute set before start was searched for in an empty list and got no picture. Setting
    // it again finds the picture and fires the event once more.
    if (currentParachute) {
        setCurrentParachute(currentParachute);
    }
}

void ParachuteManager::collectPictures() {
    if (_collected) {
        return;
    }
    // Marked before the lookup, so a missing list object is logged once and not searched for
    // again.
    _collected = true;
    if (parachuteList.empty()) {
        return;
    }
    engine::SceneObject* list = game().scene().find(parachuteList);
    if (!list) {
        game().log().line("ParachuteManager: no parachute list object " + parachuteList);
        return;
    }
    _parachuteRenderList = list->children();
}

void ParachuteManager::setCurrentParachute(Parachute* parachute) {
    // Cleared first, so that a null parachute or a name without a match reaches the listeners as
    // nullptr instead of the previous picture.
    _picture = nullptr;
    currentParachute = parachute;
    if (parachute) {
        for (engine::SceneObject* picture : _parachuteRenderList) {
            if (picture->name() == parachute->ingameAssetUrl) {
                _picture = picture;
                break;
            }
        }
    }
    onPictureChanged.fire(_picture);
}

}  // namespace mr
