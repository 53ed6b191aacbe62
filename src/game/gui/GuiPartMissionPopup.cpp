/*
 * Puts a mission's icon and localised title into the popup and then fires the win and analytics
 * links. Showing it is a separate step: filling the content does not activate the object, while
 * enabling the part plays the Begin tweens, whose end switches the object off again.
 */
#include "game/gui/GuiPartMissionPopup.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/core/Game.h"
#include "game/progression/Mission.h"
#include "game/progression/Missions.h"

namespace mr {

GuiPartMissionPopup::GuiPartMissionPopup(Game& game) : GuiMenuPartBase(game) {
    menuPartType = MenuPartType::MissionPopup;
}

void GuiPartMissionPopup::readFields(engine::FieldReader& fields) {
    GuiMenuPartBase::readFields(fields);
}

bool GuiPartMissionPopup::bind() {
    if (_bound) {
        return true;
    }
    const std::string file = (game().options().contentDir / LAYOUT_FILE).string();
    engine::SceneObject* icon = gameObject().findChild("missionIcon");
    engine::SceneObject* text = gameObject().findChild("missionText");
    _icon = icon ? icon->getComponent<engine::ui::UiSprite>() : nullptr;
    _text = text ? text->getComponent<engine::ui::UiLabel>() : nullptr;
    if (!_icon) {
        game().refuseStart(file + ": the mission popup has no UiSprite object \"missionIcon\"");
    }
    if (!_text) {
        game().refuseStart(file + ": the mission popup has no UiLabel object \"missionText\"");
    }
    // Both widgets are needed. With either one missing, the next call to bind() searches again.
    _bound = _icon && _text;
    return _bound;
}

void GuiPartMissionPopup::onAwake() {
    GuiMenuPartBase::onAwake();
    bind();
}

// Binds on demand, so it can be called before onAwake has run. If a widget is missing it returns
// early and neither link fires.
void GuiPartMissionPopup::SetMissionPopupInfo(const Mission& mission) {
    if (!bind()) {
        return;
    }
    // An unknown image is only logged: the icon keeps its earlier sprite, and the title and the
    // links still follow.
    if (const engine::Sprite* sprite = game().atlas().find(mission.getImageURL())) {
        _icon->sprite = sprite;
    } else {
        game().log().line("Mission popup: no sprite \"" + mission.getImageURL() + "\" for " +
                          std::string(missionName(mission.getMissionIndex())));
    }
    _text->setText(game().localization().get(mission.getTitleTextKey()));
    // Calling an empty std::function throws, so an unconnected link is skipped.
    if (winMission) {
        winMission();
    }
    if (analyticsEvent) {
        analyticsEvent("Engagement", "Complete Mission", missionName(mission.getMissionIndex()));
    }
}

// Shown for as long as its show tweens last, then gone.
void GuiPartMissionPopup::onEnableActions() {
    playTweens(MenuTweenType::Begin, [this] { gameObject().setActive(false); });
}

}  // namespace mr
