/*
 * Turns a particle id into readable text by using its number as an index into a table of names,
 * with a range check for numbers that were cast from elsewhere.
 */
#include "game/objects/MRParticleId.h"

#include <iterator>

namespace mr {

const char* mrParticleIdName(MRParticleId id) {
    // The order must match the enumeration, since nothing but the position ties a name to its id;
    // a new id needs its name at the same place.
    static constexpr const char* kNames[] = {
        "NOT_ASSIGNED",
        "BananaSkinParticleNormal",
        "BananaSkinParticleTreeTop",
        "BarrelParticle",
        "BonesParticle",
        "Bubbles",
        "Bubbles2",
        "CaparazonParticle",
        "CrabDead",
        "EstalaktitaParticle",
        "FlowerParticle",
        "HitParticle",
        "InkSquid",
        "JellyFish_Dead",
        "MayaRockParticle",
        "OndaExpansivaAnimation",
        "OutCaveParticle",
        "Particle_LavaSplash",
        "Particle_LavaSplashSmall",
        "Particle_WaterSplash",
        "Particle_WaterSplashSmall",
        "ParticulaPlantaCarnivora",
        "PiranhaDead",
        "PlaneParticle",
        "RockBoar",
        "RockBoarLittle",
        "SquidDead",
        "StoneAgeParticle",
        "Thorn",
        "TrunkParticle",
        "WoodParticle",
        "CocoParticle",
        "IntroCaveParticle",
        "BallonParticle",
        "BallonParticle2",
        "OutCaveBeachParticle",
        "BananaSkinParticle_Cave",
        "BushParticle",
        "PiranhaDeadForward",
        "MAX",
    };
    const int i = static_cast<int>(id);
    // MAX has an entry as well, so 39 gives "MAX", while -1 and 40 give "UNKNOWN".
    if (i < 0 || i >= static_cast<int>(std::size(kNames))) {
        return "UNKNOWN";
    }
    return kNames[i];
}

}  // namespace mr
