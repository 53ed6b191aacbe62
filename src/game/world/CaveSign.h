#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr::engine {
class SceneObject;
}

namespace mr {

// The hint before a cave entrance or a pipe: until the player has been in (the profile key
// caveShowMsg or pipeShowMsg is set by the area's first visit) its sign shows whenever the
// power dash is ready, telling him to dash in; while the game tutorial is on, its tutorial
// object shows the text "inUsePowerDash".
//
// Scene fields: "signRelated" (0 cave, 1 pipe), "signSprite", "tutorial" (child names).
class CaveSign : public GameComponent {
  public:
    enum class SignRelated : int { Cave = 0, Pipe = 1 };
    static constexpr const char* TUTORIAL_TEXT = "inUsePowerDash";

    explicit CaveSign(Game& game) : GameComponent(game) {}

    void readFields(engine::FieldReader& fields);

    // Once per frame while the sign is in the world.
    void signUpdate();

    bool isRelevant() const;
    bool signShown() const;
    bool tutorialShown() const;
    // What the tutorial object shows, and in which font.
    const std::string& tutorialText() const { return _tutorialText; }
    const std::string& tutorialFont() const { return _tutorialFont; }

    SignRelated _signRelated = SignRelated::Cave;
    std::string signSpriteName;
    std::string tutorialName;

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    engine::SceneObject* _signSprite = nullptr;
    engine::SceneObject* _tutorial = nullptr;
    std::string _tutorialText;
    std::string _tutorialFont;
    engine::Subscription _updateToken;
};

}  // namespace mr
