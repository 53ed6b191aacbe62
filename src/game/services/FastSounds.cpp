/*
 * Ties each FastSounds value to a name and a sound file name through one constant table. Lookups
 * by value use the enum's number as the row, while the lookup by name searches the rows in turn.
 * Unusable input gives an empty view or None instead of a read outside the table. The returned
 * views point at string literals, so they stay valid for the whole run and need no owner.
 */
#include "game/services/FastSounds.h"

namespace mr {

namespace {

struct Entry {
    std::string_view name;
    std::string_view file;
};

// The row number is the enum value: row 8 is "Jump", so the sound numbered 8 must be Jump. A row
// inserted in the middle without the same change in the enum shifts each later sound to a wrong
// file. Too many rows fail to compile, but too few leave blank entries at the end without an
// error.
constexpr Entry kTable[FAST_SOUNDS_COUNT] = {
    {"None", ""},
    {"Balloon1", "Balloon_01"},
    {"Balloon2", "Balloon_02"},
    {"Stroke", "brazeada burbujas 1 USAR"},
    {"ObjectFallLava", "Caverna - B - objeto cayendo a la lava 2"},
    {"CoconutCrash", "coconut_crash_02"},
    {"SnakeHitVine", "flower02_snake"},
    {"SolidHit", "golpe 3 PROBAR"},
    {"Jump", "Gorila -  salto +6db ACTUALIZAR"},
    {"Roll", "Gorila -  vuelta carnero 1 PROBAR"},
    {"SwipeDown", "Gorila - swipe down 1.1 PROBAR"},
    {"EatBanana", "GUI - 2.- gorila comiendo banas v1"},
    {"HitButton", "GUI - 4.- boton - 2 v1"},
    {"PauseThreeTwo", "GUI - 6.- numero tres y dos v1"},
    {"PauseOne", "GUI - 6.- numero uno - v1"},
    {"PickPig", "Jabali - B - gorila atrapa"},
    {"BreakRock", "Jungla - F - destruccion piedra"},
    {"BreakWood", "Jungla - G - destruccion madera v1.1 APROBADO"},
    {"FlowerBounce", "Jungla - J - rebotar flor"},
    {"HitSpiderweb", "Jungla - M - telarana 2"},
    {"GiraffeBounce", "Powerup - B - Rebotar Jirafa 2 PROBAR"},
    {"PalmTreeBounce", "rebote palmera 4 PROBAR"},
    {"RocketCrash", "rocket02_crash"},
    {"HitSandCastle", "sand castle_03"},
    {"WaterSwipeDown", "Swipe Down 1 USAR"},
    {"PickBanana", "tomar - varios 1 PROBAR comer una banana"},
    {"ToucanFlap", "tucan - ala B2 APROBADO"},
    {"PickToucan", "Tucan - B - gorila lo atrapa"},
    {"ObjectFallWater", "cocodrilo solo agua 1.1"},
    {"FrogBounce", "frog_bounce"},
    {"SwingVine", "balancearse liana 1 APROBADO"},
    {"CrocodileBite", "cocodrilo mordida bajo agua 1 USAR"},
    {"CrocodileRoar", "cocodrilo roar 1 PROBAR"},
    {"PigHit1", "jabali - D - choca B1"},
    {"PigHit2", "jabali - D - choca obsataculo 2.1 APROBADO - REEMPLAZAR CON ESTE"},
    {"PigHitLava", "Jabali - E - cae a la lava"},
    {"BananaWaveDeath", "Jungla - C - ola bananas cuando muere v1"},
    {"LuckyCharmHit", "Lucky Charm - Atravesar Roca y no perder"},
    {"RedFishScream", "Pez Rojo - Alarma 9 PROBAR"},
    {"UnderwaterPiranhaHit", "Pirana mordiendote el pie (golpe) USAR"},
    {"ToucanHit", "Tucan - C - choca obstaculo"},
    {"OpenChest", "Baul Cracking 4"},
    {"JellyFishHit", "Meduza se pega a la cabeza del gorila USAR"},
    {"SquidHit", "OCTOPUS Through Ink 1.1"},
    {"ExitCave", "Caverna - E - traspasar roca acceder a la jungla"},
    {"HitLeaves", "Caverna - N - traspasar hojas para aceeder treetop"},
    {"CrocodileBite2", "mandibula mascada 1 PROBAR"},
};

// A cast can put any number into a FastSounds, so both ends are tested. FAST_SOUNDS_COUNT itself
// is already outside, as the last row is one below it.
bool inTable(FastSounds sound) {
    return static_cast<int>(sound) >= 0 && static_cast<int>(sound) < FAST_SOUNDS_COUNT;
}

}  // namespace

std::string_view fastSoundName(FastSounds sound) {
    // The view for an outside value has a null data(), so callers should go by its length and not
    // read it as a C string.
    return inTable(sound) ? kTable[static_cast<int>(sound)].name : std::string_view();
}

// Reads the same row as fastSoundName() but a different text: Stroke has the file "brazeada
// burbujas 1 USAR". Only the name can be turned back into a value by fastSoundByName().
std::string_view fastSoundFileName(FastSounds sound) {
    return inTable(sound) ? kTable[static_cast<int>(sound)].file : std::string_view();
}

// Compares whole names with case, so "Jump" is found and "jump" gives None. The search starts at 1
// because None is also the answer for an unknown name; a caller cannot tell the text "None" from a
// misspelling.
FastSounds fastSoundByName(std::string_view name) {
    for (int i = 1; i < FAST_SOUNDS_COUNT; ++i) {
        if (kTable[i].name == name) {
            return static_cast<FastSounds>(i);
        }
    }
    return FastSounds::None;
}

}  // namespace mr
