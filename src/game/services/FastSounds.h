#pragma once

#include <string_view>

namespace mr {

// The frequent short effects played through the fast voice pool. The numbers are the
// game's own and stay fixed (content names an obstacle's crash sound by number).
enum class FastSounds : int {
    None = 0,
    Balloon1 = 1,
    Balloon2 = 2,
    Stroke = 3,
    ObjectFallLava = 4,
    CoconutCrash = 5,
    SnakeHitVine = 6,
    SolidHit = 7,
    Jump = 8,
    Roll = 9,
    SwipeDown = 10,
    EatBanana = 11,
    HitButton = 12,
    PauseThreeTwo = 13,
    PauseOne = 14,
    PickPig = 15,
    BreakRock = 16,
    BreakWood = 17,
    FlowerBounce = 18,
    HitSpiderweb = 19,
    GiraffeBounce = 20,
    PalmTreeBounce = 21,
    RocketCrash = 22,
    HitSandCastle = 23,
    WaterSwipeDown = 24,
    PickBanana = 25,
    ToucanFlap = 26,
    PickToucan = 27,
    ObjectFallWater = 28,
    FrogBounce = 29,
    SwingVine = 30,
    CrocodileBite = 31,
    CrocodileRoar = 32,
    PigHit1 = 33,
    PigHit2 = 34,
    PigHitLava = 35,
    BananaWaveDeath = 36,
    LuckyCharmHit = 37,
    RedFishScream = 38,
    UnderwaterPiranhaHit = 39,
    ToucanHit = 40,
    OpenChest = 41,
    JellyFishHit = 42,
    SquidHit = 43,
    ExitCave = 44,
    HitLeaves = 45,
    CrocodileBite2 = 46,
};

constexpr int FAST_SOUNDS_COUNT = 47;  // None included

// The value's name ("Jump"); empty outside the table.
std::string_view fastSoundName(FastSounds sound);
// The file the sound is loaded from, without folder or extension
// ("Gorila -  salto +6db ACTUALIZAR"); empty for None and outside the table.
std::string_view fastSoundFileName(FastSounds sound);
// The value named `name` ("Jump"); None when no value has that name.
FastSounds fastSoundByName(std::string_view name);

}  // namespace mr
