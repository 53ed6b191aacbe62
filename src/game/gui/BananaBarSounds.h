#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

class GuiHud;

// The banana bar's animation hooks: each plays its own sound object (field "sound") through
// the HUD's sound link, when called directly or when the object's animator raises the
// event named after the hook's operation.
class BananaBarSound : public GameComponent {
  public:
    void readFields(engine::FieldReader& fields) { fields.optional("sound", sound); }
    std::string sound;

  protected:
    BananaBarSound(Game& game, const char* eventName) : GameComponent(game), _event(eventName) {}
    void play();
    void onEnable() override;
    void onDisable() override;

  private:
    const char* _event;
    engine::Subscription _animationEvent;
};

class BananaBarConsume : public BananaBarSound {
  public:
    explicit BananaBarConsume(Game& game) : BananaBarSound(game, "playBananaBarConsumeSound") {}
    void playBananaBarConsumeSound() { play(); }
};

class BananaBarGlow : public BananaBarSound {
  public:
    explicit BananaBarGlow(Game& game) : BananaBarSound(game, "playBananaBarGlowSound") {}
    void playBananaBarGlowSound() { play(); }
};

class BananaBarNew : public BananaBarSound {
  public:
    explicit BananaBarNew(Game& game) : BananaBarSound(game, "playBananaBarNewSound") {}
    void playBananaBarNewSound() { play(); }
};

}  // namespace mr
