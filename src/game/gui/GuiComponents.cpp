#include "game/gui/GuiComponents.h"

#include "game/core/ComponentType.h"
#include "game/core/Game.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiMainMenu.h"
#include "game/gui/GuiPartPopup.h"
#include "game/gui/GuiParts.h"
#include "game/gui/GuiRewardPopup.h"
#include "game/gui/GuiStandIns.h"
#include "game/gui/PopupManager.h"

namespace mr {

namespace {

// A part reads its base's fields only.
template <typename T>
void addPart(Game& game, const char* name) {
    game.factory().add(name, [&game](engine::SceneObject& object, const nlohmann::json& data) {
        T& part = object.addComponent<T>(game);
        engine::FieldReader fields(data);
        part.GuiMenuPartBase::readFields(fields);
        return fields.error();
    });
}

template <typename T>
void addMenu(Game& game, const char* name) {
    game.factory().add(name, [&game](engine::SceneObject& object, const nlohmann::json& data) {
        T& menu = object.addComponent<T>(game);
        engine::FieldReader fields(data);
        menu.GuiMenuBase::readFields(fields);
        return fields.error();
    });
}

}  // namespace

void registerGuiComponents(Game& game) {
    engine::ComponentFactory& factory = game.factory();
    addComponentType<GuiController>(factory, game, "GuiController");
    addComponentType<PopupManager>(factory, game, "PopupManager");
    addPart<GuiPartBackButton>(game, "GuiPartBackButton");
    addPart<GuiPartGreenBackground>(game, "GuiPartGreenBackground");
    addPart<GuiPartFps>(game, "GuiPartFps");
    addPart<GuiPartBlackBackground>(game, "GuiPartBlackBackground");
    addPart<GuiPartBlockInput>(game, "GuiPartBlockInput");
    addPart<GuiPartPopup>(game, "GuiPartPopup");
    factory.add("GuiRewardPopup", [&game](engine::SceneObject& object, const nlohmann::json& data) {
        GuiRewardPopup& popup = object.addComponent<GuiRewardPopup>(game);
        engine::FieldReader fields(data);
        popup.readFields(fields);
        return fields.error();
    });
    addMenu<GuiMainMenu>(game, "GuiMainMenu");
    addMenu<GuiRunStandIn>(game, "GuiRunStandIn");
    addMenu<GuiScoreStandIn>(game, "GuiScoreStandIn");
}

}  // namespace mr
