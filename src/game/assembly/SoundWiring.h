#pragma once

#include <string_view>

namespace mr {

class Game;

// Connects every sound and music call of the other parts to the three sound managers:
// the movement controller's and the main character's effects, the feet and banana-wave
// loops, the revive, the areas' music and ambience, the screens' sounds, the options'
// switches. Each entry looks its manager up when called, so a game without one is
// silent. Also puts the game's sounds (the sound bank) in the SoundLibrary.
void wireSound(Game& game);

// A sound by the name a part gives: a FastSounds name ("Jump") plays through the fast
// pool, any other name is a clip ("batHit").
void playNamedSound(Game& game, std::string_view name);

// The clip a main-character sound role names ("initCheetaSound" -> "cheetahStart");
// the role itself when it is already a clip name.
std::string_view characterSoundClip(std::string_view role);

}  // namespace mr
