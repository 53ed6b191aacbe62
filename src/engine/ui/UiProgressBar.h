#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace mr::engine {
class SceneObject;
}

namespace mr::engine::ui {

class UiSprite;

// A bar that shows `value` (0..1) as the horizontal fill of its foreground sprite, with an
// optional thumb object placed at the end of the fill (its y and z kept). The foreground
// and thumb are given directly or by the name of an object below the bar's (resolved when
// the bar first wakes); without a foreground the bar's own object's sprite is used.
class UiProgressBar : public Component {
  public:
    UiSprite* foreground = nullptr;
    SceneObject* thumb = nullptr;
    std::string foregroundName;
    std::string thumbName;

    float value() const { return value_; }
    // Clamps to 0..1 and shows it.
    void setValue(float value);
    // Shows the value again (after the foreground moved or changed size).
    void apply();

  protected:
    void awake() override;
    void onEnable() override { apply(); }

  private:
    float value_ = 1.0f;
};

}  // namespace mr::engine::ui
