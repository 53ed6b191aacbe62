#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/GameComponent.h"
#include "game/gui/GuiMenuBase.h"

namespace mr::engine::ui {
class UiLabel;
class UiWidget;
}  // namespace mr::engine::ui

namespace mr {

// Moves its object's height from `fromY` to `toY` over `duration` seconds, over and over,
// by itself; while a finger that went down on the object's widget (or on the widget named
// by "dragArea") stays down, it stops and follows vertical drags: a drag of d interface
// pixels moves the progress by d / 100 times the rate (1 / duration per second).
// Fields: "fromY", "toY", "duration", "dragArea".
class DragTweenPosition : public GameComponent {
  public:
    explicit DragTweenPosition(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader& fields);

    float fromY = 0.0f;
    float toY = 0.0f;
    float duration = 30.0f;
    std::string dragArea;

    // Back to the start (progress 0) at once.
    void resetToBeginning();
    float progress() const { return _progress; }
    float rate() const { return duration > 0.0f ? 1.0f / duration : 0.0f; }
    bool isDragging() const { return _dragFinger >= 0; }
    // One step: the finger's vertical move this frame in interface pixels, or none.
    void advance(float unscaledDt);
    void dragBy(float pixels);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void apply();
    void readTouches();

    engine::ui::UiWidget* _area = nullptr;
    float _progress = 0.0f;
    int _dragFinger = -1;
    float _lastY = 0.0f;
    engine::Subscription _update;
};

// The credits: a roll that advances by itself and follows drags, and the version.
// Widgets: "_creditsTween" (the roll, with a DragTweenPosition), "versionLabel".
class GuiCredits : public GuiMenuBase {
  public:
    static constexpr const char* LAYOUT = "content/ui/screens/GuiCredits.json";
    static constexpr float ROLL_START_Y = -185.0f;

    explicit GuiCredits(Game& game) : GuiMenuBase(game) {}
    void readFields(engine::FieldReader& fields) { GuiMenuBase::readFields(fields); }

    void onPressBackButton() override;
    DragTweenPosition* roll() const { return _creditsTween; }

  protected:
    void onAwake() override;
    void onEnableActions() override;

  private:
    DragTweenPosition* _creditsTween = nullptr;
    engine::ui::UiLabel* _versionLabel = nullptr;
};

}  // namespace mr
