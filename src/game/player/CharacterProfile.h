#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mr {

class MoveController;

// The gestures a profile listens to (bits of a GestureSet).
enum Gesture : unsigned {
    GestureJump = 1u << 0,      // tap -> jumpAction(fingerPos)
    GestureGlide = 1u << 1,     // press -> startTouchAction, release -> endTouchAction
    GestureFastFall = 1u << 2,  // swipe down -> fastFallAction
    GestureDash = 1u << 3,      // swipe right -> dashAction
};
using GestureSet = unsigned;

// Which figure the controller moves: the ape on foot or one of the rides.
enum class CharacterProfileId : int { Default = 0, Hog, Toucan, Water, Turtle, Snake, Count };

const char* characterProfileName(CharacterProfileId id);

// How the movement controller behaves for one figure: the gestures it subscribes, the
// per-step velocity handlers, the handlers it assigns to the controller's slots and the
// settings it applies when installed. Handlers are plain functions of the controller, so
// a ride's profile lives in its own file and installing it needs nothing of the core but
// MoveController::changeTo(). An empty handler leaves its slot empty ("nothing").
struct CharacterProfile {
    using Handler = std::function<void(MoveController&)>;
    using EndFallHandler = std::function<void(MoveController&, bool isBreakablePlatform)>;
    using VelocityHandler = std::function<void(MoveController&, float dt)>;

    std::string name;
    GestureSet gestures = 0;
    std::vector<VelocityHandler> onUpdateVelocity;
    Handler onStartFall;
    EndFallHandler onEndFall;
    Handler onStartJump;
    Handler onStartFastFall;
    Handler onStartDash;
    Handler onDeathByWater;
    // Gravity, jump strength, state and whatever else the profile starts with.
    Handler settings;
};

// The profiles of this build, by id. Built once by the main character; read-only after.
class CharacterProfileLibrary {
  public:
    void set(CharacterProfileId id, CharacterProfile profile);
    // nullptr when this build has no such profile.
    const CharacterProfile* find(CharacterProfileId id) const;

  private:
    std::array<std::optional<CharacterProfile>, static_cast<std::size_t>(CharacterProfileId::Count)>
        _profiles;
};

// The ape on foot: jump, glide, fast fall and dash.
CharacterProfile defaultCharacterProfile();

// The ape on the boar: jump, fast fall and dash, no per-step handlers of its own.
CharacterProfile hogCharacterProfile();

// The swimming ape: strokes, dives, held between the sea floor and the water's limit.
CharacterProfile waterCharacterProfile();

// The ape on the turtle: swims like the ape at the turtle's own rhythm of speeds.
CharacterProfile turtleCharacterProfile();

// The ape on the toucan: flaps under a cap above the ground line.
CharacterProfile toucanCharacterProfile();

// The ape on the snake, along the canopy's rope line.
CharacterProfile snakeCharacterProfile();

// Every profile this build has. The rides add their own line here as they land.
CharacterProfileLibrary makeCharacterProfiles();

}  // namespace mr
