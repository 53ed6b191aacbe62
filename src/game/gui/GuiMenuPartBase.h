#pragma once

#include "game/gui/GuiBase.h"

namespace mr {

// A shared part (back button, info bar, backdrop, ...). Field "menuPartType" (its number).
// Plays its Begin set whenever it is enabled; hidePart() plays End and deactivates the
// part when that set has finished.
class GuiMenuPartBase : public GuiBase {
  public:
    explicit GuiMenuPartBase(Game& game) : GuiBase(game) {}
    void readFields(engine::FieldReader& fields);

    MenuPartType menuPartType = MenuPartType::None;

    virtual void hidePart();
    // Playing its End set towards being deactivated.
    bool isHiding() const;

  protected:
    void onAwake() override;
    void onEnableActions() override;
};

}  // namespace mr
