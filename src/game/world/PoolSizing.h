#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/core/eArea.h"
#include "game/objects/MRId.h"
#include "game/objects/MRParticleId.h"

namespace mr {

class MRScene;

// How many instances the pools need at once, worked out from the scene library before a
// run starts, so that a run never has to build a scene tree, an object or a particle.
//
// The laid-out world is a row of library pieces of one area. A live object of an id lies
// within a stretch around the camera (from the left edge less the store margin to the right
// edge plus the spawn margin); a stretch of width V overlaps at most two pieces in part and
// pieces of total length V or less in full, so the pieces of an id in any stretch are at
// most twice the most any one piece holds plus the most that pieces of total length V hold
// (a knapsack over the library's pieces, lengths rounded down to CELL). Ids that are not in
// scene data (the score banana, the trail bananas, the animals, the toucan's piranhas) and
// particles are sized from what makes them, in PoolPlan below. Every count is range-checked.
class PoolSizing {
  public:
    using IdSet = std::bitset<MRID_POOL_SLOTS>;

    // The widest view the sizing allows for: the camera's extents before it fits the
    // screen (an aspect ratio of about 3.1:1 at the narrowest zoom); a wider camera is
    // sized for as it is.
    static constexpr float WIDEST_VIEW = 20.48f;
    static constexpr float CELL = 0.05f;
    // Widths longer than this are refused (a broken camera or library).
    static constexpr float MAX_STRETCH = 400.0f;
    static constexpr int MAX_SCENE_COPIES = 16;
    static constexpr int MAX_OBJECTS_PER_ID = 1000;
    static constexpr int MAX_PARTICLES_PER_ID = 128;

    // A library piece as the sizing sees it: its area, its length (the cursor's advance)
    // and the ids of what it spawns at their x from where the piece starts.
    struct Layout {
        eArea area = eArea::JUNGLE;
        float length = 0.0f;
        std::vector<std::pair<MRId, float>> objects;
    };
    // The tiles (not under water: that area draws none), the Jungle's possible grass tufts
    // and the pieces of a scene.
    static Layout layoutOf(const MRScene& scene);

    // Adds a library piece. Pieces of length 0 are never laid out and add nothing.
    void addPiece(const MRScene& scene) { addPiece(layoutOf(scene)); }
    void addPiece(const Layout& piece);

    // The most pieces with an id of `ids` that a stretch of `width` of the laid-out world
    // of `area` can hold.
    int maxInStretch(eArea area, const IdSet& ids, float width) const;
    int maxInStretch(eArea area, MRId id, float width) const;
    // The longest piece of the area (0 without pieces).
    float longestPiece(eArea area) const;
    // Laid-out copies of a piece of `length` that can be in use at once with a view of
    // `viewWidth`: those starting within the view plus one unit, one reaching in from the
    // left, and the two a clearing places beyond the right edge.
    static int sceneCopies(float length, float viewWidth);
    // Clamps `count` to 0..limit; `clamped` is set when it was out of range.
    static int checked(long count, int limit, bool& clamped);

  private:
    struct Piece {
        eArea area = eArea::JUNGLE;
        float length = 0.0f;
        std::array<std::uint16_t, MRID_POOL_SLOTS> counts{};
    };
    static int areaSlot(eArea area);

    std::vector<Piece> _pieces;
    std::array<float, 5> _overhang{};  // how far pieces reach outside their own length
};

// The sizes the pools are grown to at start.
struct PoolPlan {
    // Objects per id and area (platform tiles are reused only in their own area; any other
    // id takes the largest area's count, as its instances serve every area).
    std::array<std::array<int, 5>, MRID_POOL_SLOTS> objects{};
    std::array<int, MRPARTICLE_POOL_SLOTS> particles{};
    // Ids and particles whose count was clamped to its limit.
    std::vector<std::string> clamped;

    int objectsFor(MRId id, eArea area) const;
};

// What a plan needs besides the library.
struct PoolPlanInput {
    float viewWidth = PoolSizing::WIDEST_VIEW;
    // Half sizes and persistence of the ids (the pool's spawn data).
    std::array<float, MRID_POOL_SLOTS> halfSize{};
    std::array<bool, MRID_POOL_SLOTS> persistent{};
    // Lifetimes of the particles in seconds (0: no template).
    std::array<float, MRPARTICLE_POOL_SLOTS> particleTime{};
};

PoolPlan planPools(const PoolSizing& sizing, const PoolPlanInput& input);

}  // namespace mr
