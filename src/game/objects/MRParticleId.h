#pragma once

namespace mr {

// Identifies a pooled particle effect. The particle pool has one slot per value below MAX.
enum class MRParticleId : int {
    NOT_ASSIGNED = 0,
    BananaSkinParticleNormal = 1,
    BananaSkinParticleTreeTop = 2,
    BarrelParticle = 3,
    BonesParticle = 4,
    Bubbles = 5,
    Bubbles2 = 6,
    CaparazonParticle = 7,
    CrabDead = 8,
    EstalaktitaParticle = 9,
    FlowerParticle = 10,
    HitParticle = 11,
    InkSquid = 12,
    JellyFish_Dead = 13,
    MayaRockParticle = 14,
    OndaExpansivaAnimation = 15,
    OutCaveParticle = 16,
    Particle_LavaSplash = 17,
    Particle_LavaSplashSmall = 18,
    Particle_WaterSplash = 19,
    Particle_WaterSplashSmall = 20,
    ParticulaPlantaCarnivora = 21,
    PiranhaDead = 22,
    PlaneParticle = 23,
    RockBoar = 24,
    RockBoarLittle = 25,
    SquidDead = 26,
    StoneAgeParticle = 27,
    Thorn = 28,
    TrunkParticle = 29,
    WoodParticle = 30,
    CocoParticle = 31,
    IntroCaveParticle = 32,
    BallonParticle = 33,
    BallonParticle2 = 34,
    OutCaveBeachParticle = 35,
    BananaSkinParticle_Cave = 36,
    BushParticle = 37,
    PiranhaDeadForward = 38,
    MAX = 39,
};

constexpr int MRPARTICLE_POOL_SLOTS = 39;

// The id's name ("Bubbles"), or "UNKNOWN" for a value outside the enumeration.
const char* mrParticleIdName(MRParticleId id);

}  // namespace mr
