#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/gui/GuiMenuPartBase.h"

namespace mr::engine {
class SceneObject;
}
namespace mr::engine::ui {
class UiLabel;
}

namespace mr {

// The shared part with the player's banana and golden-heart totals (the shop's balances
// plus the part's own offsets "bananas" and "hearts"), shown at the top of the menu screens.
// It fills them when it is shown and, after setDirty(), on its next frame. Beside each
// counter sits a button that opens the shop on that currency's category, with a plain twin
// for the screens that must not offer it.
//
// Children, by name: "BananaCounter", "HeartCounter" (labels), "bananaButton",
// "heartButton" (buttons), "bananaNoButton", "heartNoButton".
class GuiPartInfoBar : public GuiMenuPartBase {
  public:
    static constexpr const char* LAYOUT_FILE = "ui/parts/GuiPartInfoBar.json";

    explicit GuiPartInfoBar(Game& game);
    void readFields(engine::FieldReader& fields);

    // Scene-set offsets added to the shown totals.
    int bananas = 0;
    int hearts = 0;

    void setDirty() { _dirty = true; }
    bool isDirty() const { return _dirty; }
    // World positions of the two counters (targets of flying rewards).
    engine::Vec3 getBananaPosition() const;
    engine::Vec3 getHeartPosition() const;
    // Buttons on and their plain twins off (true), or the reverse.
    void showButtons(bool value);
    bool showingButtons() const;

    void onClickMoreBananas();
    void onClickMoreHearts();

    engine::ui::UiLabel* bananaCounter() const { return _bananaCounter; }
    engine::ui::UiLabel* heartCounter() const { return _heartCounter; }

  protected:
    void onAwake() override;
    void onEnableActions() override;
    void onUpdate(float unscaledDt) override;

  private:
    bool bind();
    void refresh();
    void onClickMore(bool hearts);

    engine::ui::UiLabel* _bananaCounter = nullptr;
    engine::ui::UiLabel* _heartCounter = nullptr;
    engine::SceneObject* _bananaButton = nullptr;
    engine::SceneObject* _heartButton = nullptr;
    engine::SceneObject* _bananaNoButton = nullptr;
    engine::SceneObject* _heartNoButton = nullptr;
    bool _bound = false;
    bool _dirty = true;
    engine::Subscription _bananaClick;
    engine::Subscription _heartClick;
};

}  // namespace mr
