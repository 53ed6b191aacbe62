#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/physics/BoxTrigger.h"
#include "game/core/GameComponent.h"
#include "game/core/eArea.h"

namespace mr {

class MainCharacter;
class Obstacle;

// The role a world collider's tag gives it for the ape.
enum class ColliderRole : int {
    None = 0,                 // any other tag: ignored
    Platform,                 // "Platform": landed on from above, passed from below
    BreakablePlatform,        // "BreakablePlatform"
    GroundPlatform,           // "GroundPlatform": solid ground
    BreakableGroundPlatform,  // "BreakableGroundPlatform"
    PlatformObstacle,         // "PlatformObstacle": top = surface, sides = obstacle
    Obstacle,                 // "Obstacle": a hit from any side
};
ColliderRole colliderRole(std::string_view tag);

// Where the ape's box touches an obstacle that can be stood on.
enum class ObstacleContact : int {
    Top = 0,    // lands on it
    Left = 1,   // ran into its left side
    Right = 2,  // touched its right side
};
ObstacleContact platformObstacleContact(const engine::Rect& ape, const engine::Rect& obstacle);

// Decides what one contact of the ape's box with a world collider means: a landing on a
// platform or the ground, a landing on or a run into an obstacle that can be stood on, or
// a hit on an obstacle, which the character turns into a trip, a crash, a lost ride or a
// spent extra life. Contacts are reported when they begin and on every physics step while
// they last, so each rule holds when applied again; an obstacle that was hit switches its
// collider off. It keeps no state: it reads and writes the character's.
class ContactDispatch {
  public:
    // Feet this far or more below a floating platform's top come from below.
    static constexpr float PLATFORM_COLLISION_THRESHOLD = 0.4f;
    // Extra room for a top contact on an obstacle over the smaller side overlap.
    static constexpr float TOP_CONTACT_MARGIN = 0.05f;
    // Reaching this far below or above an obstacle only clips it: a trip, not a crash.
    static constexpr float CLIP_MARGIN = 0.3f;

    explicit ContactDispatch(MainCharacter& character) : _character(&character) {}

    void hitSomething(engine::BoxTrigger& collider);

  private:
    void hitPlatform(const engine::Rect& c, bool canIgnore, bool breakable);
    void hitPlatformObstacle(engine::BoxTrigger& collider, const engine::Rect& p,
                             const engine::Rect& c);
    void hitObstacle(engine::BoxTrigger& collider);
    bool riding() const;
    static bool isSurface(ColliderRole role);
    // The platforms and ground of an area the run has left hold nothing: the ape drops
    // through the Jungle's floor into the Cave while that floor is still on screen.
    static bool ofCurrentArea(const engine::BoxTrigger& collider, eArea current);

    MainCharacter* _character;
};

// On the child object that carries the ape's box: hands every contact, when it begins and
// on every physics step while it lasts, to the main character on the parent.
class MainCharacterTrigger : public GameComponent, public engine::TriggerListener {
  public:
    explicit MainCharacterTrigger(Game& game) : GameComponent(game) {}

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    void onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    MainCharacter* character() const { return _character; }

  protected:
    void start() override;

  private:
    void forward(engine::BoxTrigger& other);

    MainCharacter* _character = nullptr;
};

}  // namespace mr
