/*
 * Matches the worn hat to a scene picture by name and announces the result through
 * onPictureChanged. start() gathers the pictures, then applies a hat chosen earlier. Hats and
 * pictures are held as plain pointers and never deleted here.
 */
#include "game/progression/HatManager.h"

#include "engine/core/FieldReader.h"
#include "engine/scene/Scene.h"
#include "game/core/Game.h"
#include "game/progression/Hat.h"

namespace mr {

HatManager::HatManager(Game& game) : Singleton(game) {}

void HatManager::readFields(engine::FieldReader& fields) {
    fields.optional("hatList", hatList)
        .optional("gorilaIntro", gorilaIntro)
        .optional("gorilaIntro2", gorilaIntro2)
        .optional("gorilaNormal", gorilaNormal)
        .optional("gorilaHog", gorilaHog)
        .optional("gorilaToucan", gorilaToucan)
        .optional("gorilaWater", gorilaWater)
        .optional("gorilaTurtle", gorilaTurtle)
        .optional("gorilaBoost", gorilaBoost)
        .optional("gorilaCanopy", gorilaCanopy);
}

HatManager* HatManager::find(const Game& game) {
    // Checking hasInstance first lets callers treat a missing manager as normal.
    return game.hasInstance<HatManager>() ? game.instance<HatManager>() : nullptr;
}

std::vector<std::string> HatManager::poseSlotNames() const {
    return {gorilaIntro, gorilaIntro2, gorilaNormal, gorilaHog,   gorilaToucan,
            gorilaWater, gorilaTurtle, gorilaBoost,  gorilaCanopy};
}

void HatManager::start() {
    collectPictures();
    // The shop may have put a hat on before the pictures were known.
    if (currentHat) {
        // An earlier call searched an empty list and announced nullptr, so the same hat is set
        // again to find its picture.
        setCurrentHat(currentHat);
    }
}

void HatManager::collectPictures() {
    if (_collected) {
        return;
    }
    // Set before the lookup, so a missing list is neither searched for nor logged twice.
    _collected = true;
    if (hatList.empty()) {
        return;
    }
    engine::SceneObject* list = game().scene().find(hatList);
    if (!list) {
        game().log().line("HatManager: no hat list object " + hatList);
        return;
    }
    _hatRenderList = list->children();
}

void HatManager::setCurrentHat(Hat* hat) {
    currentHat = hat;
    // Reset first, so a hat without a matching picture does not keep the previous one.
    _picture = nullptr;
    if (hat) {
        for (engine::SceneObject* picture : _hatRenderList) {
            if (picture->name() == hat->ingameAssetUrl) {
                _picture = picture;
                break;
            }
        }
    }
    onPictureChanged.fire(_picture);
}

}  // namespace mr
