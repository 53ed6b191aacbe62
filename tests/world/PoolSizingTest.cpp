// The start-up sizing of the pools: the bound on what a stretch of laid-out world holds,
// checked by hand on small libraries and against laid-out rows of pieces, and the plan's
// range checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "game/world/PoolSizing.h"

using namespace mr;

namespace {

// Each pair in `objects` is an id and its x measured from the start of the piece; x may lie
// outside 0 to `length`.
PoolSizing::Layout piece(eArea area, float length, std::vector<std::pair<MRId, float>> objects) {
    return {area, length, std::move(objects)};
}

// Gives `n` objects of one id at even spacing: 3 from 0.2 with step 0.5 stand at 0.2, 0.7 and 1.2.
// A step of 0 puts them all on one spot.
std::vector<std::pair<MRId, float>> row(MRId id, int n, float x0, float step) {
    std::vector<std::pair<MRId, float>> out;
    for (int i = 0; i < n; ++i) {
        out.emplace_back(id, x0 + step * static_cast<float>(i));
    }
    return out;
}

}  // namespace

TEST(PoolSizing, TheBoundOnAStretchFollowsTheLibrary) {
    // NaN compares false with everything, so a check for too small or too large alone would let it
    // through; the expected answer is 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<PoolSizing::Layout> library;
        eArea area;
        MRId id;
        float width;
        int expected;
    };
    // The non-zero results are two end pieces at the highest count plus the best filling of the
    // width. For the overhang, 4 + 1 + 1 = 6 units hold three pieces of length 2, and the two ends
    // make it 5. For the best filling, the ends give 3 + 3 and the inside another 3 + 3, which is
    // 12.
    const std::vector<Case> cases = {
        // Two pieces in part and ten of length 1 in full.
        {"one-unit pieces",
         {piece(eArea::JUNGLE, 1.0f, {{MRId::BANANA, 0.5f}})},
         eArea::JUNGLE,
         MRId::BANANA,
         10.0f,
         12},
        {"another area",
         {piece(eArea::BEACH, 1.0f, {{MRId::BANANA, 0.5f}})},
         eArea::JUNGLE,
         MRId::BANANA,
         10.0f,
         0},
        {"another id",
         {piece(eArea::JUNGLE, 1.0f, {{MRId::LOG, 0.5f}})},
         eArea::JUNGLE,
         MRId::BANANA,
         10.0f,
         0},
        // A banana one unit past the piece's end widens the stretch by one on each side.
        {"overhang",
         {piece(eArea::JUNGLE, 2.0f, {{MRId::BANANA, 3.0f}})},
         eArea::JUNGLE,
         MRId::BANANA,
         4.0f,
         5},
        // The knapsack takes two dense pieces (3 + 3) over four short ones (1 each).
        {"best filling",
         {piece(eArea::JUNGLE, 2.0f, row(MRId::BANANA, 3, 0.2f, 0.5f)),
          piece(eArea::JUNGLE, 1.0f, {{MRId::BANANA, 0.5f}})},
         eArea::JUNGLE,
         MRId::BANANA,
         4.0f,
         12},
        {"pieces of length 0 are never laid out",
         {piece(eArea::JUNGLE, 0.0f, row(MRId::BANANA, 50, 0.0f, 0.0f))},
         eArea::JUNGLE,
         MRId::BANANA,
         10.0f,
         0},
        {"a negative width",
         {piece(eArea::JUNGLE, 1.0f, {{MRId::BANANA, 0.5f}})},
         eArea::JUNGLE,
         MRId::BANANA,
         -1.0f,
         0},
        {"a width that is not a number",
         {piece(eArea::JUNGLE, 1.0f, {{MRId::BANANA, 0.5f}})},
         eArea::JUNGLE,
         MRId::BANANA,
         nan,
         0},
        {"a width past the limit",
         {piece(eArea::JUNGLE, 1.0f, {{MRId::BANANA, 0.5f}})},
         eArea::JUNGLE,
         MRId::BANANA,
         PoolSizing::MAX_STRETCH + 1.0f,
         0},
    };
    for (const Case& c : cases) {
        // A new instance for each case, since pieces added for one library would raise the counts
        // of the next.
        PoolSizing sizing;
        for (const auto& p : c.library) {
            sizing.addPiece(p);
        }
        EXPECT_EQ(sizing.maxInStretch(c.area, c.id, c.width), c.expected) << c.what;
    }
}

// Rows of random pieces laid end to end, every stretch of the row counted: the bound is
// never below what a row really holds.
TEST(PoolSizing, NoLaidOutRowHoldsMoreThanTheBound) {
    // The fixed seed lets a failure be repeated with the same standard library.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int library = 0; library < 20; ++library) {
        PoolSizing sizing;
        std::vector<PoolSizing::Layout> pieces;
        const int n = 1 + static_cast<int>(unit(rng) * 5.0f);
        for (int i = 0; i < n; ++i) {
            // Lengths start at 1, so the cursor below moves on with every piece and the row is
            // finished after a bounded number of them.
            const float length = 1.0f + unit(rng) * 12.0f;
            std::vector<std::pair<MRId, float>> objects;
            const int count = static_cast<int>(unit(rng) * 20.0f);
            for (int k = 0; k < count; ++k) {
                // Some reach a little outside the piece.
                objects.emplace_back(MRId::BANANA, -0.5f + unit(rng) * (length + 1.0f));
            }
            pieces.push_back(piece(eArea::JUNGLE, length, objects));
            sizing.addPiece(pieces.back());
        }
        for (float width : {0.5f, 3.0f, 11.6f, 21.4f}) {
            const int bound = sizing.maxInStretch(eArea::JUNGLE, MRId::BANANA, width);
            int most = 0;
            for (int layout = 0; layout < 40; ++layout) {
                std::vector<float> xs;
                float cursor = 0.0f;
                while (cursor < 120.0f) {
                    // A float draw times `n` can round up to `n` itself; the modulo then wraps the
                    // index to 0 instead of reading past the end.
                    const auto& p = pieces[static_cast<std::size_t>(unit(rng) * n) %
                                           static_cast<std::size_t>(n)];
                    for (const auto& [id, x] : p.objects) {
                        xs.push_back(cursor + x);
                    }
                    cursor += p.length;
                }
                // Objects reaching outside their piece can overlap the neighbour's, so the
                // positions are not in order yet, and the binary search below needs them to be.
                std::sort(xs.begin(), xs.end());
                // It is enough to try stretches that begin at an object: any other stretch can
                // slide right until its left edge meets its first object without losing one.
                for (std::size_t i = 0; i < xs.size(); ++i) {
                    // upper_bound also takes in an object exactly at the far edge. With positions
                    // 0, 1 and 3 and width 3, the stretch from 0 counts all three.
                    const auto end = std::upper_bound(xs.begin(), xs.end(), xs[i] + width);
                    most = std::max(most, static_cast<int>(end - (xs.begin() + i)));
                }
            }
            // Greater or equal, because the bound has to hold for rows that these 40 random
            // layouts may not have produced.
            EXPECT_GE(bound, most) << "library " << library << " width " << width;
        }
    }
}

TEST(PoolSizing, SceneCopiesCoverTheViewAndAreRangeChecked) {
    // ceil((20.48 + 1) / 5.12) = 5 starting within the view, one reaching in, two beyond.
    EXPECT_EQ(PoolSizing::sceneCopies(5.12f, 20.48f), 8);
    // ceil(21.48 / 40) = 1 starting within the view, plus the same one and two, gives 4.
    EXPECT_EQ(PoolSizing::sceneCopies(40.0f, 20.48f), 4);
    // A length of 0 cannot be divided by and yields a single copy.
    EXPECT_EQ(PoolSizing::sceneCopies(0.0f, 20.48f), 1);
    // 21.48 / 0.01 alone asks for 2148 copies, so the limit decides the result.
    EXPECT_EQ(PoolSizing::sceneCopies(0.01f, 20.48f), PoolSizing::MAX_SCENE_COPIES);
    EXPECT_EQ(PoolSizing::sceneCopies(5.0f, std::numeric_limits<float>::infinity()),
              PoolSizing::MAX_SCENE_COPIES);
    bool clamped = false;
    EXPECT_EQ(PoolSizing::checked(5, 10, clamped), 5);
    EXPECT_FALSE(clamped);
    EXPECT_EQ(PoolSizing::checked(-3, 10, clamped), 0);
    EXPECT_TRUE(clamped);
    // The flag is cleared by hand, otherwise the value left by the previous call would satisfy the
    // next check.
    clamped = false;
    EXPECT_EQ(PoolSizing::checked(2000, 1000, clamped), 1000);
    EXPECT_TRUE(clamped);
}

TEST(PoolSizing, ThePlanSizesTilesPerAreaSharesOtherIdsAndClampsItsCounts) {
    PoolSizing sizing;
    sizing.addPiece(
        piece(eArea::JUNGLE, 10.0f,
              {{MRId::PLATFORM_FLOOR, 0.64f}, {MRId::PLATFORM_FLOOR, 1.92f}, {MRId::LOG, 5.0f}}));
    // The 2000 bananas stand between 1.0 and 2.999, so a stretch of only two units can already
    // hold them all, enough to push the count to its limit.
    sizing.addPiece(piece(eArea::BEACH, 10.0f, row(MRId::BANANA, 2000, 1.0f, 0.001f)));
    PoolPlanInput input;
    // This is the one lifetime filled in; HitParticle keeps its default entry and is expected to
    // get no instances.
    input.particleTime[static_cast<std::size_t>(MRParticleId::BananaSkinParticleNormal)] = 0.6f;
    const PoolPlan plan = planPools(sizing, input);
    EXPECT_GT(plan.objectsFor(MRId::PLATFORM_FLOOR, eArea::JUNGLE), 0);
    EXPECT_EQ(plan.objectsFor(MRId::PLATFORM_FLOOR, eArea::BEACH), 0) << "tiles serve one area";
    EXPECT_GT(plan.objectsFor(MRId::LOG, eArea::JUNGLE), 0);
    EXPECT_EQ(plan.objectsFor(MRId::LOG, eArea::BEACH), plan.objectsFor(MRId::LOG, eArea::JUNGLE))
        << "other ids serve every area";
    // No Jungle piece has a banana, yet the Jungle gets the full count, because the need of the
    // Beach is shared by all areas.
    EXPECT_EQ(plan.objectsFor(MRId::BANANA, eArea::JUNGLE), PoolSizing::MAX_OBJECTS_PER_ID);
    EXPECT_EQ(plan.particles[static_cast<std::size_t>(MRParticleId::BananaSkinParticleNormal)],
              PoolSizing::MAX_PARTICLES_PER_ID);
    EXPECT_EQ(plan.particles[static_cast<std::size_t>(MRParticleId::HitParticle)], 0)
        << "no template, no instances";
    // Looks for the name as part of a message. The search is case-sensitive, so the entry for
    // BananaSkinParticleNormal cannot stand in for BANANA.
    const auto named = [&](const std::string& what) {
        return std::any_of(plan.clamped.begin(), plan.clamped.end(),
                           [&](const std::string& c) { return c.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(named("BANANA"));
    EXPECT_TRUE(named("BananaSkinParticleNormal"));
    EXPECT_FALSE(named("LOG"));

    // A persistent id is live from where its scene is laid out: never fewer instances.
    PoolPlanInput persistent = input;
    // Persistence of LOG is the only difference from the first plan, so any change in its count
    // comes from that alone.
    persistent.persistent[static_cast<std::size_t>(MRId::LOG)] = true;
    EXPECT_GE(planPools(sizing, persistent).objectsFor(MRId::LOG, eArea::JUNGLE),
              plan.objectsFor(MRId::LOG, eArea::JUNGLE));
}
