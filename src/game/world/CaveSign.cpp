/*
 * Shows or hides two child objects according to the state of other managers, which it asks anew on
 * each update. The child names read from the scene are looked up once in awake, and a name that is
 * empty or not found simply leaves that part out. While enabled, the component is subscribed to
 * the game logic's update event, and each update works out the sign and the tutorial object
 * separately.
 */
#include "game/world/CaveSign.h"

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/objects/PowerupManager.h"
#include "game/progression/ProfileManager.h"

namespace mr {

void CaveSign::readFields(engine::FieldReader& fields) {
    fields.optional("signRelated", _signRelated, SignRelated::Cave, SignRelated::Pipe)
        .optional("signSprite", signSpriteName)
        .optional("tutorial", tutorialName);
}

void CaveSign::awake() {
    if (!signSpriteName.empty()) {
        _signSprite = gameObject().findChild(signSpriteName);
    }
    if (!tutorialName.empty()) {
        _tutorial = gameObject().findChild(tutorialName);
    }
}

void CaveSign::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        // The callback captures this, so the token has to be released in onDisable.
        _updateToken = logic->onUpdate.subscribe([this] { signUpdate(); });
    }
    // Brings both children up to date at once instead of at the next update event.
    signUpdate();
}

void CaveSign::onDisable() {
    _updateToken.reset();
}

bool CaveSign::isRelevant() const {
    const auto* profile = game().find<ProfileManager>();
    const ProfileData key =
        _signRelated == SignRelated::Cave ? ProfileData::caveShowMsg : ProfileData::pipeShowMsg;
    // Without a profile the hint counts as not yet seen, so it stays relevant.
    return !profile || profile->getData(key) == 0;
}

bool CaveSign::signShown() const {
    return _signSprite && _signSprite->activeSelf();
}

bool CaveSign::tutorialShown() const {
    return _tutorial && _tutorial->activeSelf();
}

void CaveSign::signUpdate() {
    const bool relevant = isRelevant();
    const auto* powerups = game().find<PowerupManager>();
    const bool ready = powerups && powerups->isPowerDashReady();
    const auto* gui = game().find<GuiController>();
    const bool hudReady = gui && gui->isTackleIconReady();
    // While the bar is on its way down but the icon still says ready, the sign waits.
    if (_signSprite && !(relevant && !ready && hudReady)) {
        _signSprite->setActive(relevant && ready);
    }
    const auto* logic = game().find<GameLogic>();
    const bool tutorial = logic && logic->isShowingGameTutorial();
    if (_tutorial) {
        // Text and font are fetched when the object goes from hidden to shown, not on each frame,
        // so they stay as they were while it is visible.
        if (tutorial && !_tutorial->activeSelf()) {
            _tutorialText = std::string(game().localization().get(TUTORIAL_TEXT));
            _tutorialFont = game().localization().font();
        }
        _tutorial->setActive(tutorial);
    }
}

}  // namespace mr
