#include "game/world/PoolSizing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/ConstantsMR.h"
#include "game/world/MRScene.h"
#include "game/world/SpawnManager.h"
#include "game/world/UnderWater.h"

namespace mr {

namespace {

constexpr MRId kBananas[] = {MRId::BANANA, MRId::BANANA_RAINBOW, MRId::BANANA_SPAWN};
// What starts a banana trail: a rope swing with a prize, a water stream.
constexpr MRId kTrailStarters[] = {MRId::ROPE, MRId::STREAM, MRId::STREAM_VERTICAL};
// A trail holds at most this many bananas (the stream's bound; a rope gives 8).
constexpr int TRAIL_BANANAS = 9;
// The toucan's piranhas are at least this far apart (100 x 2 / 100 units).
constexpr float PIRANHA_MIN_SPACING = 2.0f;
// A score banana flies to the counter within this time (its template's speed and
// acceleration get it there in well under a second from anywhere on screen).
constexpr float SCORE_BANANA_FLIGHT = 1.0f;
// The fastest the ape passes the world: a power dash at top speed, for as long as a dash
// lasts, and top speed after it.
constexpr float TOP_SPEED = ConstantsMR::MAX_VELOCITY * ConstantsMR::TACKLE_VELOCITY_FACTOR;
constexpr float DASH_TIME = ConstantsMR::TACKLE_TIME + ConstantsMR::TACKLE_EXTRA_TIME;
// How far from the ape's centre it touches an object (its size and the largest halves).
constexpr float APE_REACH = 2.0f;

float distanceCovered(float seconds) {
    const float dash = std::min(seconds, DASH_TIME);
    return TOP_SPEED * dash + ConstantsMR::MAX_VELOCITY * std::max(0.0f, seconds - dash);
}
// Instances of the ids made outside the scene data: an area's animal (placed at most once
// every three scenes, one may still be ridden), the shell a turtle ride leaves, the
// rocket of the run's power-up.
constexpr int ANIMAL_INSTANCES = 3;
constexpr MRId kAnimals[] = {MRId::ANIMAL_CROC, MRId::ANIMAL_TOUCAN, MRId::ANIMAL_PIG,
                             MRId::ANIMAL_TURTLE, MRId::ANIMAL_BEACH};
// An obstacle that pays bananas when smashed throws up to this many score bananas.
constexpr int BANANAS_PER_SMASH = 5;
constexpr int SINGLE_SPAWN_INSTANCES = 2;
// The slowest the background fish fall behind the swimming ape (units a second): the
// swimmer is past 6.3 once the run's first minute is over, the fish swim at most 4.32.
constexpr float BACKGROUND_FISH_DRIFT = 2.0f;

}  // namespace

int PoolSizing::areaSlot(eArea area) {
    return std::clamp(static_cast<int>(area) + 1, 0, 4);
}

PoolSizing::Layout PoolSizing::layoutOf(const MRScene& scene) {
    Layout out;
    out.area = scene.area;
    out.length = scene.maxX;
    // Pieces sit at the scene's origin (cursor + minX) plus their own x.
    auto add = [&](MRId id, float x) { out.objects.emplace_back(id, scene.minX + x); };
    if (scene.area != eArea::UNDERWATER) {
        for (const MRPlatforms& g : scene.platformGroups) {
            for (const MRScenePiece& tile : g.platforms) {
                add(tile.mrId, tile.pos.x);
            }
            // The Jungle may put one tuft of grass on a group that does not break.
            if (scene.area == eArea::JUNGLE && !g.breakable) {
                add(MRId::GRASS, g.posx);
            }
        }
    }
    for (const auto* list : {&scene.obstacles, &scene.bananas, &scene.other,
                             &scene.persistObstacles, &scene.pickups}) {
        for (const MRScenePiece& piece : *list) {
            add(piece.mrId, piece.pos.x);
        }
    }
    return out;
}

void PoolSizing::addPiece(const Layout& layout) {
    if (!(layout.length > 0.0f) || !std::isfinite(layout.length)) {
        return;
    }
    Piece p;
    p.area = layout.area;
    p.length = layout.length;
    float lo = 0.0f;
    float hi = p.length;
    for (const auto& [mrId, x] : layout.objects) {
        const int id = static_cast<int>(mrId);
        if (id < 0 || id >= MRID_POOL_SLOTS) {
            continue;
        }
        auto& n = p.counts[static_cast<std::size_t>(id)];
        n = static_cast<std::uint16_t>(
            std::min<int>(n + 1, std::numeric_limits<std::uint16_t>::max()));
        if (std::isfinite(x)) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
    const int a = areaSlot(p.area);
    _overhang[static_cast<std::size_t>(a)] = std::min(
        MAX_STRETCH, std::max({_overhang[static_cast<std::size_t>(a)], -lo, hi - p.length}));
    _pieces.push_back(p);
}

float PoolSizing::longestPiece(eArea area) const {
    float longest = 0.0f;
    for (const Piece& p : _pieces) {
        if (p.area == area) {
            longest = std::max(longest, p.length);
        }
    }
    return longest;
}

int PoolSizing::maxInStretch(eArea area, MRId id, float width) const {
    IdSet ids;
    const int i = static_cast<int>(id);
    if (i >= 0 && i < MRID_POOL_SLOTS) {
        ids.set(static_cast<std::size_t>(i));
    }
    return maxInStretch(area, ids, width);
}

int PoolSizing::maxInStretch(eArea area, const IdSet& ids, float width) const {
    if (!(width >= 0.0f) || width > MAX_STRETCH) {
        return 0;
    }
    // The pieces' value (how many of the ids they hold) and length in whole cells.
    struct Item {
        int cells;
        int value;
    };
    std::vector<Item> items;
    int most = 0;
    for (const Piece& p : _pieces) {
        if (p.area != area) {
            continue;
        }
        int value = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids.test(i)) {
                value += p.counts[i];
            }
        }
        if (value == 0) {
            continue;
        }
        most = std::max(most, value);
        items.push_back({std::max(1, static_cast<int>(std::floor(p.length / CELL))), value});
    }
    if (items.empty()) {
        return 0;
    }
    // Pieces whose objects reach outside their own length widen the stretch on both sides.
    const float span = width + 2.0f * _overhang[static_cast<std::size_t>(areaSlot(area))];
    const int cells = static_cast<int>(std::ceil(span / CELL));
    std::vector<int> best(static_cast<std::size_t>(cells) + 1, 0);
    for (int c = 1; c <= cells; ++c) {
        int b = best[static_cast<std::size_t>(c - 1)];
        for (const Item& it : items) {
            if (it.cells <= c) {
                b = std::max(b, best[static_cast<std::size_t>(c - it.cells)] + it.value);
            }
        }
        best[static_cast<std::size_t>(c)] = b;
    }
    return 2 * most + best[static_cast<std::size_t>(cells)];
}

int PoolSizing::sceneCopies(float length, float viewWidth) {
    if (!(length > 0.0f) || !(viewWidth >= 0.0f)) {
        return 1;
    }
    const double starts = std::ceil((static_cast<double>(viewWidth) + 1.0) / length);
    bool clamped = false;
    return checked(static_cast<long>(std::min(starts, 1e6)) + 3, MAX_SCENE_COPIES, clamped);
}

int PoolSizing::checked(long count, int limit, bool& clamped) {
    if (count < 0) {
        clamped = true;
        return 0;
    }
    if (count > limit) {
        clamped = true;
        return limit;
    }
    return static_cast<int>(count);
}

int PoolPlan::objectsFor(MRId id, eArea area) const {
    const int i = static_cast<int>(id);
    if (i < 0 || i >= MRID_POOL_SLOTS) {
        return 0;
    }
    return objects[static_cast<std::size_t>(i)]
                  [static_cast<std::size_t>(std::clamp(static_cast<int>(area) + 1, 0, 4))];
}

PoolPlan planPools(const PoolSizing& sizing, const PoolPlanInput& in) {
    PoolPlan plan;
    const float view = std::max(in.viewWidth, 0.0f);
    const float live =
        view + SpawnManager::STORE_BEHIND_MARGIN + SpawnManager::PLATFORM_AHEAD_MARGIN;
    auto set = [&](int id, int area, long count, const char* why) {
        bool clamped = false;
        auto& slot = plan.objects[static_cast<std::size_t>(id)][static_cast<std::size_t>(area)];
        slot = std::max(slot, PoolSizing::checked(count, PoolSizing::MAX_OBJECTS_PER_ID, clamped));
        if (clamped) {
            plan.clamped.push_back(std::string(why) + " " + mrIdName(static_cast<MRId>(id)));
        }
    };
    PoolSizing::IdSet bananas;
    for (MRId id : kBananas) {
        bananas.set(static_cast<std::size_t>(id));
    }
    PoolSizing::IdSet trailStarters;
    for (MRId id : kTrailStarters) {
        trailStarters.set(static_cast<std::size_t>(id));
    }
    PoolSizing::IdSet anyObject;
    for (int id = 1; id < MRID_POOL_SLOTS; ++id) {
        if (!isPlatformTile(static_cast<MRId>(id))) {
            anyObject.set(static_cast<std::size_t>(id));
        }
    }
    for (int a = 0; a < 5; ++a) {
        const eArea area = static_cast<eArea>(a - 1);
        const float longest = sizing.longestPiece(area);
        // 1. The ids of the scene data, over the stretch where they are live: from the
        //    right edge (a persistent one from where its scene is laid out, up to a piece
        //    beyond it) to the store margin behind the left edge.
        for (int id = 1; id < MRID_POOL_SLOTS; ++id) {
            const float h = std::max(in.halfSize[static_cast<std::size_t>(id)], 0.0f);
            const float width =
                in.persistent[static_cast<std::size_t>(id)]
                    ? view + 1.0f + longest + SpawnManager::STORE_BEHIND_MARGIN + 2.0f * h
                    : live + 2.0f * h;
            set(id, a, sizing.maxInStretch(area, static_cast<MRId>(id), width), "scene data");
        }
        // 2. Trails: every trail starter in reach may leave a full trail.
        const int trails = 1 + sizing.maxInStretch(area, trailStarters, live);
        set(static_cast<int>(MRId::BANANA_SPAWN), a,
            plan.objects[static_cast<int>(MRId::BANANA_SPAWN)][static_cast<std::size_t>(a)] +
                static_cast<long>(trails) * TRAIL_BANANAS,
            "trail");
        // 3. Score bananas: one for every banana picked while earlier ones still fly, and
        //    a handful for every obstacle smashed on the way.
        const float flight = distanceCovered(SCORE_BANANA_FLIGHT);
        set(static_cast<int>(MRId::BANANA_SCORE), a,
            sizing.maxInStretch(area, bananas, view + flight) +
                static_cast<long>(trails) * TRAIL_BANANAS +
                static_cast<long>(
                    sizing.maxInStretch(area, anyObject & ~bananas, flight + APE_REACH)) *
                    BANANAS_PER_SMASH,
            "score bananas");
        // 4. The animals an area can place.
        for (MRId animal : kAnimals) {
            set(static_cast<int>(animal), a, ANIMAL_INSTANCES, "animal");
        }
    }
    // 5. The toucan's piranhas, spaced at least PIRANHA_MIN_SPACING apart along its flight;
    //    a piece's are all placed with it, ahead of the window. The background fish under
    //    water, one every FISH_TIME_MIN at most, while they drift out of the window.
    {
        const float stretch = live + sizing.longestPiece(eArea::JUNGLE);
        const long n = static_cast<long>(std::ceil(stretch / PIRANHA_MIN_SPACING)) + 1;
        const long fish = static_cast<long>(
            std::ceil(live / (BACKGROUND_FISH_DRIFT * UnderWater::FISH_TIME_MIN)));
        for (int a = 0; a < 5; ++a) {
            set(static_cast<int>(MRId::PIRANHA_TOUCAN), a, n, "toucan piranhas");
            set(static_cast<int>(MRId::LITTLE_FISH), a, fish, "background fish");
        }
    }
    for (int a = 0; a < 5; ++a) {
        set(static_cast<int>(MRId::NAKED_TURTLE), a, SINGLE_SPAWN_INSTANCES, "turtle shell");
        set(static_cast<int>(MRId::BEACH_ROCKET), a, SINGLE_SPAWN_INSTANCES, "rocket");
    }
    // 6. Ids other than platform tiles serve every area: the largest area's count.
    for (int id = 1; id < MRID_POOL_SLOTS; ++id) {
        if (isPlatformTile(static_cast<MRId>(id)) &&
            id != static_cast<int>(MRId::PLATFORM_BREAKABLE) &&
            id != static_cast<int>(MRId::PLATFORM_BREAKABLE_FLOOR)) {
            continue;
        }
        auto& row = plan.objects[static_cast<std::size_t>(id)];
        const int most = *std::max_element(row.begin(), row.end());
        row.fill(most);
    }
    // 7. Particles: each comes from one thing the ape meets while it lives: a banana
    //    (picked on its way or pulled in from the screen by the magnet) for the banana
    //    skin, any other object within its reach along the way it covers for the rest
    //    (an obstacle smashed, a platform broken, a creature hit).
    PoolSizing::IdSet others = anyObject & ~bananas;
    for (int p = 1; p < MRPARTICLE_POOL_SLOTS; ++p) {
        const float t = in.particleTime[static_cast<std::size_t>(p)];
        if (!(t > 0.0f)) {
            continue;
        }
        const bool skin = p == static_cast<int>(MRParticleId::BananaSkinParticleNormal);
        const float way = std::min(distanceCovered(t), PoolSizing::MAX_STRETCH);
        long most = 0;
        for (int a = 0; a < 5; ++a) {
            const eArea area = static_cast<eArea>(a - 1);
            most = std::max<long>(most, skin ? sizing.maxInStretch(area, bananas, view + way)
                                             : sizing.maxInStretch(area, others, way + APE_REACH));
        }
        bool clamped = false;
        plan.particles[static_cast<std::size_t>(p)] =
            PoolSizing::checked(most + 1, PoolSizing::MAX_PARTICLES_PER_ID, clamped);
        if (clamped) {
            plan.clamped.push_back(std::string("particle ") +
                                   mrParticleIdName(static_cast<MRParticleId>(p)));
        }
    }
    return plan;
}

}  // namespace mr
