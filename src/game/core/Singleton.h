#pragma once

#include "game/core/Game.h"
#include "game/core/GameComponent.h"

namespace mr {

// Base of every single-instance manager. Creating the component registers it as its
// game's instance of T; destroying it clears the registration. `Instance(game)` yields
// the registered manager, or logs "Singleton not on scene <T>" and yields nullptr.
// The registration holds this base (which exists before and after T itself); the game
// casts it down to T only when it is looked up.
template <typename T>
class Singleton : public GameComponent {
  public:
    using SingletonBase = Singleton<T>;

    static T* Instance(const Game& game) { return game.instance<T>(); }

  protected:
    explicit Singleton(Game& game) : GameComponent(game) { game.registerManager<T>(this); }
    ~Singleton() override { game().template unregisterManager<T>(this); }

    // Managers do their own set-up here; runs when the object first becomes active.
    virtual void onAwake() {}

    void awake() override { onAwake(); }
};

}  // namespace mr
