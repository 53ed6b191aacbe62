#pragma once

#include <functional>
#include <string_view>

#include "engine/core/FieldReader.h"
#include "game/gui/GuiMenuPartBase.h"

namespace mr::engine::ui {
class UiLabel;
class UiSprite;
}  // namespace mr::engine::ui

namespace mr {

class Mission;

// The in-run popup that announces a completed mission: the mission's icon and its
// localised title. When it is enabled it plays its show tweens and deactivates itself as
// soon as they end.
//
// Children, by name: "missionIcon" (a sprite), "missionText" (a label).
class GuiPartMissionPopup : public GuiMenuPartBase {
  public:
    static constexpr const char* LAYOUT_FILE = "ui/parts/GuiPartMissionPopup.json";

    explicit GuiPartMissionPopup(Game& game);
    void readFields(engine::FieldReader& fields);

    void SetMissionPopupInfo(const Mission& mission);

    // Links connected by the composition root.
    std::function<void()> winMission;  // the popup's win sound
    // category, action, label
    std::function<void(std::string_view, std::string_view, std::string_view)> analyticsEvent;
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        visit("winMission", winMission);
        visit("analyticsEvent", analyticsEvent);
    }

    engine::ui::UiSprite* icon() const { return _icon; }
    engine::ui::UiLabel* text() const { return _text; }

  protected:
    void onAwake() override;
    void onEnableActions() override;

  private:
    bool bind();

    engine::ui::UiSprite* _icon = nullptr;
    engine::ui::UiLabel* _text = nullptr;
    bool _bound = false;
};

}  // namespace mr
