/*
 * Loads a level piece from JSON, lays it out through the spawner and cuts it at the camera edge.
 * readJson checks the data and fills the lists, awake builds the collision boxes, and Activate
 * restores the range and queues the pieces at the scene's position. A cut switches boxes off and
 * names the groups to the spawner by index, so the order of platformGroups must not change between
 * layout and cut. The functions at the end edit the stored lists directly, and belong before
 * awake, which derives the boxes from them.
 */
#include "game/world/MRScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/BoxTrigger.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/player/MRCamera.h"
#include "game/world/SpawnManager.h"

namespace mr {

namespace {

// Reads the scene data with JSON paths in the messages.
class SceneReader {
  public:
    // Holds the first problem as "/path: problem"; readJson strips the leading slash before
    // returning it.
    std::string error;

    // An absent optional field returns true and leaves out untouched, so the member keeps its
    // default.
    bool number(const nlohmann::json& obj, const char* name, float& out, bool required,
                const std::string& at) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            return required ? fail(at + "/" + name, "is missing") : true;
        }
        if (!it->is_number()) {
            return fail(at + "/" + name, "must be a number");
        }
        out = it->get<float>();
        // Checked after the conversion to float, so a number that fits a double but not a float is
        // caught too.
        if (!std::isfinite(out)) {
            return fail(at + "/" + name, "must be finite");
        }
        return true;
    }
    bool integer(const nlohmann::json& obj, const char* name, int& out, bool required,
                 const std::string& at, int lo, int hi) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            return required ? fail(at + "/" + name, "is missing") : true;
        }
        // Compared as long long before narrowing, so 3000000000 is refused instead of wrapping to
        // a negative int.
        if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi) {
            return fail(at + "/" + name, "must be a whole number from " + std::to_string(lo) +
                                             " to " + std::to_string(hi));
        }
        out = it->get<int>();
        return true;
    }
    bool boolean(const nlohmann::json& obj, const char* name, bool& out, const std::string& at) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            return true;
        }
        if (!it->is_boolean()) {
            return fail(at + "/" + name, "must be true or false");
        }
        out = it->get<bool>();
        return true;
    }
    bool vec(const nlohmann::json& v, engine::Vec3& out, const std::string& at, bool allowZ) {
        if (!v.is_array() || v.size() < 2 || v.size() > (allowZ ? 3u : 2u)) {
            return fail(at, allowZ ? "must be [x, y] or [x, y, z]" : "must be [x, y]");
        }
        // Starts at zero, so a two-number position gets z = 0.
        float c[3] = {0, 0, 0};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number() || !std::isfinite(v[i].get<float>())) {
                return fail(at, "must hold finite numbers");
            }
            c[i] = v[i].get<float>();
        }
        out = {c[0], c[1], c[2]};
        return true;
    }
    bool pieces(const nlohmann::json& obj, const char* name, std::vector<MRScenePiece>& out,
                const std::string& at) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            return true;
        }
        const std::string here = at + "/" + name;
        if (!it->is_array()) {
            return fail(here, "must be an array");
        }
        out.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& p = (*it)[i];
            const std::string pat = here + "/" + std::to_string(i);
            if (!p.is_object()) {
                return fail(pat, "must be an object");
            }
            MRScenePiece piece;
            int id = 0;
            // The range check comes before the cast, so the highest id a piece can carry is
            // MRID_POOL_SLOTS - 1.
            if (!integer(p, "mrId", id, true, pat, 0, MRID_POOL_SLOTS - 1)) {
                return false;
            }
            piece.mrId = static_cast<MRId>(id);
            auto pos = p.find("pos");
            if (pos == p.end()) {
                return fail(pat + "/pos", "is missing");
            }
            if (!vec(*pos, piece.pos, pat + "/pos", true)) {
                return false;
            }
            out.push_back(piece);
        }
        return true;
    }
    bool fail(const std::string& at, const std::string& what) {
        // Later failures do not overwrite the first one. Returning false lets callers chain reads
        // with || and stop at the first problem.
        if (error.empty()) {
            error = at + ": " + what;
        }
        return false;
    }
};

constexpr const char* kSceneFields[] = {
    "type",        "area",       "index",       "category",         "difficulty",
    "minX",        "maxX",       "noPlatforms", "entrance",         "platformGroups",
    "obstacles",   "bananas",    "other",       "persistObstacles", "pickups",
    "canopyRopes", "canopyPoles"};
constexpr const char* kGroupFields[] = {
    "platforms", "posx", "posy", "size", "realSize", "realSizeMinusRight", "section", "breakable"};

// N is deduced from the array, so a field can be added to a list without updating a count.
template <std::size_t N>
bool known(const std::string& key, const char* const (&names)[N]) {
    for (const char* n : names) {
        if (key == n) {
            return true;
        }
    }
    return false;
}

// Counts the piece's objects before any list is read, so a huge piece is refused at once;
// names the list where the count passes MRScene::MAX_OBJECTS.
std::string checkObjectCount(const nlohmann::json& data) {
    // Shared by all calls of add, so the limit applies to the sum and not to each list. Groups
    // count as well as their tiles: two groups of five tiles make 12. Exactly MAX_OBJECTS still
    // passes.
    std::size_t total = 0;
    auto add = [&](const nlohmann::json& list, const std::string& at) -> std::string {
        if (!list.is_array()) {
            return {};  // the list's own reader says what is wrong with it
        }
        total += list.size();
        if (total > MRScene::MAX_OBJECTS) {
            return at + ": the piece holds " + std::to_string(total) +
                   " objects up to here, more than the " + std::to_string(MRScene::MAX_OBJECTS) +
                   " one piece may hold";
        }
        return {};
    };
    if (auto g = data.find("platformGroups"); g != data.end() && g->is_array()) {
        if (std::string problem = add(*g, "platformGroups"); !problem.empty()) {
            return problem;
        }
        for (std::size_t i = 0; i < g->size(); ++i) {
            const auto& grp = (*g)[i];
            // find returns end for a value that is not an object, so a malformed group is passed
            // over here and reported later by readJson.
            if (auto p = grp.find("platforms"); p != grp.end()) {
                const std::string at = "platformGroups/" + std::to_string(i) + "/platforms";
                if (std::string problem = add(*p, at); !problem.empty()) {
                    return problem;
                }
            }
        }
    }
    for (const char* name : {"obstacles", "bananas", "other", "persistObstacles", "pickups",
                             "canopyRopes", "canopyPoles"}) {
        if (auto it = data.find(name); it != data.end()) {
            if (std::string problem = add(*it, name); !problem.empty()) {
                return problem;
            }
        }
    }
    return {};
}

}  // namespace

// Fills the members as it goes and appends to the lists, so it expects a freshly made scene. After
// a non-empty result the scene is only partly filled.
std::string MRScene::readJson(const nlohmann::json& data) {
    SceneReader r;
    if (!data.is_object()) {
        return "must be an object";
    }
    // Refusing unknown keys turns a misspelt optional field into an error; otherwise its default
    // would be used silently.
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!known(it.key(), kSceneFields)) {
            return it.key() + ": unknown field";
        }
    }
    int a = 0;
    int e = 0;
    if (!r.integer(data, "area", a, true, "", -1, 3) ||
        !r.integer(data, "index", index, true, "", 0, 1000000) ||
        !r.integer(data, "category", category, true, "", -1, 1000) ||
        !r.integer(data, "difficulty", difficulty, true, "", -1, TUTORIAL_LAST_KEY) ||
        !r.number(data, "minX", minX, false, "") || !r.number(data, "maxX", maxX, true, "") ||
        !r.boolean(data, "noPlatforms", noPlatforms, "") ||
        !r.integer(data, "entrance", e, false, "", 0, 2)) {
        // Top-level paths are built from an empty prefix, so "/area: is missing" becomes "area: is
        // missing".
        return r.error.substr(1);
    }
    // The tutorial's pieces (category 0) are keyed 0 to 12 by their difficulty; every
    // other piece has one of the generator's difficulties.
    if (category != 0 && difficulty > 4) {
        return "difficulty: must be a whole number from -1 to 4 (up to " +
               std::to_string(TUTORIAL_LAST_KEY) + " in the tutorial's category 0)";
    }
    area = static_cast<eArea>(a);
    entrance = static_cast<eEntrance>(e);
    if (std::string problem = checkObjectCount(data); !problem.empty()) {
        return problem;
    }
    if (auto g = data.find("platformGroups"); g != data.end()) {
        if (!g->is_array()) {
            return "platformGroups: must be an array";
        }
        platformGroups.reserve(g->size());
        for (std::size_t i = 0; i < g->size(); ++i) {
            const auto& grp = (*g)[i];
            const std::string at = "/platformGroups/" + std::to_string(i);
            if (!grp.is_object()) {
                return at.substr(1) + ": must be an object";
            }
            for (auto it = grp.begin(); it != grp.end(); ++it) {
                if (!known(it.key(), kGroupFields)) {
                    return at.substr(1) + "/" + it.key() + ": unknown field";
                }
            }
            MRPlatforms group;
            if (!r.number(grp, "posx", group.posx, true, at) ||
                !r.number(grp, "posy", group.posy, true, at) ||
                !r.integer(grp, "size", group.size, true, at, 1, 1000) ||
                !r.number(grp, "realSize", group.realSize, true, at) ||
                !r.number(grp, "realSizeMinusRight", group.realSizeMinusRight, true, at) ||
                !r.integer(grp, "section", group.section, false, at, -1000, 1000) ||
                !r.boolean(grp, "breakable", group.breakable, at) ||
                !r.pieces(grp, "platforms", group.platforms, at)) {
                return r.error.substr(1);
            }
            platformGroups.push_back(std::move(group));
        }
    }
    if (!r.pieces(data, "obstacles", obstacles, "") || !r.pieces(data, "bananas", bananas, "") ||
        !r.pieces(data, "other", other, "") ||
        !r.pieces(data, "persistObstacles", persistObstacles, "") ||
        !r.pieces(data, "pickups", pickups, "") ||
        !r.pieces(data, "canopyPoles", canopyPoles, "")) {
        return r.error.substr(1);
    }
    if (auto ropes = data.find("canopyRopes"); ropes != data.end()) {
        if (!ropes->is_array()) {
            return "canopyRopes: must be an array";
        }
        for (std::size_t i = 0; i < ropes->size(); ++i) {
            const auto& rope = (*ropes)[i];
            const std::string at = "/canopyRopes/" + std::to_string(i);
            if (!rope.is_object() || !rope.contains("startPos") || !rope.contains("endPos")) {
                return at.substr(1) + ": must be {\"startPos\": [x, y], \"endPos\": [x, y]}";
            }
            engine::Vec3 s;
            engine::Vec3 en;
            // Rope ends take exactly two numbers; the z that vec leaves at 0 is dropped by xy()
            // below.
            if (!r.vec(rope["startPos"], s, at + "/startPos", false) ||
                !r.vec(rope["endPos"], en, at + "/endPos", false)) {
                return r.error.substr(1);
            }
            canopyRopes.push_back({s.xy(), en.xy()});
        }
    }
    // Kept apart from minX and maxX because a cut shortens maxX and Activate needs the full length
    // again.
    _initialMinX = minX;
    _initialMaxX = maxX;
    return {};
}

void MRScene::awake() {
    _node = &gameObject();
    // Taken again here, which picks up a minX set by findMin; that function does not update the
    // stored value itself.
    _initialMinX = minX;
    _initialMaxX = maxX;
    // A cut records at most one index per group, so this capacity lets cuts run without
    // allocating.
    _cutIndices.reserve(platformGroups.size());
    // One collision box per platform group, as a child of the scene.
    for (std::size_t i = 0; i < platformGroups.size(); ++i) {
        MRPlatforms& g = platformGroups[i];
        // A group that already has a box keeps it, so no second one is made.
        if (g.collision) {
            continue;
        }
        const float depth = g.isGround() ? MRPlatforms::GROUND_DEPTH : MRPlatforms::FLOATING_DEPTH;
        engine::SceneObject& box =
            game().scene().createObject("Collision_" + std::to_string(i), _node);
        box.setTag(g.collisionTag());
        // The position is the box's centre, lowered by half the depth so that its top stays at
        // posy. With posx 2, posy 1, realSize 5.12 and the floating depth 0.3, the centre is
        // (4.56, 0.85).
        box.setLocalPosition({g.posx + g.realSize * 0.5f, g.posy - depth * 0.5f, 0.0f});
        box.addComponent<engine::BoxTrigger>(game().engine().triggers(), engine::Vec2{0.0f, 0.0f},
                                             engine::Vec2{g.realSize, depth});
        g.collision = &box;
    }
}

void MRScene::Activate() {
    gameObject().setActive(true);
    // Undoes the shortening left by an earlier cut; without this a reused scene would stay at its
    // cut length.
    minX = _initialMinX;
    maxX = _initialMaxX;
    buildScene();
}

void MRScene::buildScene() {
    auto* spawner = game().instance<SpawnManager>();
    if (!spawner) {
        return;
    }
    const engine::Vec3 scenePos = gameObject().position();
    // Underwater scenes skip the platform groups altogether, tiles and boxes alike, but the lists
    // further down are still queued.
    if (area != eArea::UNDERWATER) {
        const bool hq = game().quality().useHQ;
        for (std::size_t gi = 0; gi < platformGroups.size(); ++gi) {
            MRPlatforms& g = platformGroups[gi];
            for (const MRScenePiece& piece : g.platforms) {
                // Each tile is queued with its scene and group index, which is how a later cut can
                // name the tiles to drop.
                spawner->addPlatformWaitingList(piece, scenePos, area, *this, static_cast<int>(gi));
            }
            // An earlier cut may have switched this box off.
            if (g.collision) {
                g.collision->setActive(true);
            }
            // About three in ten qualifying groups get grass. The random draw stands last, so
            // other groups use up no random numbers; moving it would change the sequence that
            // later draws see.
            if (hq && area == eArea::JUNGLE && !g.breakable && game().rng().value01() > 0.7f) {
                const float r = game().rng().value01();
                // Keeps the grass 0.2 inside both ends. A group at posx 0 with size 4 is 5.12
                // wide, so the grass lands between 0.2 and 4.92.
                const MRScenePiece grass{
                    MRId::GRASS,
                    {g.posx + 0.2f +
                         r * (static_cast<float>(g.size) * MRPlatforms::TILE_WIDTH - 0.4f),
                     g.posy, 0.0f}};
                spawner->addWaitingList(grass, scenePos);
            }
        }
    }
    // These pieces are queued without scene or group index, unlike the platform tiles above.
    for (const auto* list : {&obstacles, &bananas, &other, &persistObstacles, &pickups}) {
        for (const MRScenePiece& piece : *list) {
            spawner->addWaitingList(piece, scenePos);
        }
    }
    for (const MRSceneCanopyRope& rope : canopyRopes) {
        // The rope and pole handlers are optional callables; while one is unset, its pieces are
        // skipped. Ropes are placed in x and y only, poles keep their z.
        if (spawner->addCanopyRope) {
            spawner->addCanopyRope(rope.startPos + scenePos.xy(), rope.endPos + scenePos.xy());
        }
    }
    for (const MRScenePiece& pole : canopyPoles) {
        if (spawner->addCanopyPole) {
            spawner->addCanopyPole(scenePos + pole.pos);
        }
    }
}

// Decides by each group's left end, so a group that starts before the edge is kept whole even if
// it reaches past it. With the scene at x 10 and the edge at 20, a group at posx 12 starts at 22
// and is cut. One at posx 8 with realSizeMinusRight 4 stays and moves the end to 22, so maxX
// becomes at most 12.
void MRScene::cutGroups(bool all) {
    const auto* camera = game().find<MRCamera>();
    // Without a camera the edge counts as world x 0.
    const float right = camera ? camera->cameraRight : 0.0f;
    const float x = gameObject().position().x;
    float result = right;
    _cutIndices.clear();
    // Runs from the last group to the first, so the spawner receives the indices in descending
    // order.
    for (std::size_t i = platformGroups.size(); i-- > 0;) {
        MRPlatforms& g = platformGroups[i];
        if (all || x + g.posx > right) {
            if (g.collision) {
                g.collision->setActive(false);
            }
            _cutIndices.push_back(static_cast<int>(i));
        } else {
            result = std::max(result, x + g.posx + g.realSizeMinusRight);
        }
    }
    if (auto* spawner = game().instance<SpawnManager>()) {
        spawner->clearOffscreenObjects(*this, _cutIndices);
    }
    // result is in world space and maxX is relative to the scene, hence the subtraction. The min
    // means a cut can shorten the scene but never lengthen it.
    maxX = std::min(maxX, result - x);
    _cutResult = result;
}

float MRScene::clearOffscreenObjects() {
    cutGroups(false);
    return _cutResult;
}

// No group is kept, so the end stays at the camera edge and maxX is limited to that.
void MRScene::clearAllPlatforms() {
    cutGroups(true);
}

// Names every group to the spawner but, unlike a cut, leaves the collision boxes and maxX as they
// are.
void MRScene::dropQueuedTiles() {
    _cutIndices.clear();
    for (std::size_t i = 0; i < platformGroups.size(); ++i) {
        _cutIndices.push_back(static_cast<int>(i));
    }
    if (auto* spawner = game().find<SpawnManager>()) {
        spawner->clearOffscreenPlatforms(*this, _cutIndices);
    }
}

// Affects the boxes only: maxX stays cut and no tiles are queued again, which is the work of
// Activate.
void MRScene::resetColliderList() {
    for (MRPlatforms& g : platformGroups) {
        if (g.collision) {
            g.collision->setActive(true);
        }
    }
}

// Takes the x of the leftmost canopy pole, so poles at 3.2 and 1.5 give 1.5; a scene without poles
// starts at 0.
void MRScene::findMin() {
    if (canopyPoles.empty()) {
        minX = 0.0f;
        return;
    }
    float m = std::numeric_limits<float>::max();
    for (const MRScenePiece& p : canopyPoles) {
        m = std::min(m, p.pos.x);
    }
    minX = m;
}

// Sets the stored length too, otherwise the next Activate would bring the old one back.
void MRScene::setMax(float max) {
    maxX = max;
    _initialMaxX = max;
}

// For each ground tile, looks for the nearest ground tile to its right and treats a wide enough
// gap between the two as a hole. Caves get lava bubbles in every hole, the jungle at most one croc
// per scene.
void MRScene::findHoles(const std::function<MRId(const std::string&)>& templateId) {
    // Drops everything in the list, not just earlier lava and crocs, so other pieces of this kind
    // have to be added after this call.
    other.clear();
    std::vector<float> ground;
    for (const MRPlatforms& g : platformGroups) {
        for (const MRScenePiece& p : g.platforms) {
            if (isGroundTile(p.mrId)) {
                ground.push_back(p.pos.x);
            }
        }
    }
    bool haveHole = false;
    float lastHoleMiddle = 0.0f;
    for (float x : ground) {
        float next = std::numeric_limits<float>::max();
        // Searches all tiles because the groups need not be sorted by x. Tiles at the same x are
        // not neighbours of each other.
        for (float y : ground) {
            if (y > x && y < next) {
                next = y;
            }
        }
        // The rightmost tile has no neighbour, so the end of the scene is not a hole. Adjoining
        // tiles lie 1.28 apart and pass as solid ground; with one tile missing the distance is
        // 2.56, which counts.
        if (next == std::numeric_limits<float>::max() || next - x <= 2.0f) {
            continue;
        }
        if (area == eArea::CAVE) {
            const MRId lava = templateId(LAVA_BUBBLE_TEMPLATE);
            // A hole from 0 to 5.12 gets bubbles at about 1.6, 3.2 and 4.8, each shifted by up to
            // 0.1 and sunk by up to 0.1 below 0.32.
            for (float bx = x + 1.6f; bx < next; bx += 1.6f) {
                const float dx = game().rng().range(-0.1f, 0.1f);
                addPiece(eType::OTHER, lava,
                         {bx + dx, 0.32f - 0.1f * game().rng().value01(), 0.0f});
            }
            game().log().line("lava in scene " + std::to_string(index));
        }
        haveHole = true;
        lastHoleMiddle = (x + next) * 0.5f;
    }
    // Uses the middle of the last hole found, which follows the order of the tiles in the groups
    // and is not necessarily the rightmost hole.
    if (haveHole && area == eArea::JUNGLE && entrance != eEntrance::PIPE) {
        addPiece(eType::OTHER, templateId(JUNGLE_CROC_TEMPLATE), {lastHoleMiddle, -3.0f, 0.0f});
        game().log().line("croc in scene " + std::to_string(index));
    }
}

// Joins a group to one that ends just before it in the same section, by moving it left and
// removing its left caps so that no edge shows in the seam.
void MRScene::orderPlatforms() {
    for (std::size_t b = 0; b < platformGroups.size(); ++b) {
        MRPlatforms& B = platformGroups[b];
        for (std::size_t a = 0; a < platformGroups.size(); ++a) {
            const MRPlatforms& A = platformGroups[a];
            if (a == b || A.section != B.section) {
                continue;
            }
            // The reach is A's full width plus half a tile. With A at 0 and size 3 it is 3.84 +
            // 0.64 = 4.48, so a group B at 3.84 is joined and moves to 3.52.
            const float end = A.posx + static_cast<float>(A.size) * MRPlatforms::TILE_WIDTH + 0.64f;
            if (B.posx > A.posx && B.posx <= end) {
                B.posx -= 0.32f;
                // Tiles hold their own x relative to the scene, so they must move together with
                // the group's posx.
                for (MRScenePiece& p : B.platforms) {
                    p.pos.x -= 0.32f;
                }
                B.platforms.erase(
                    std::remove_if(B.platforms.begin(), B.platforms.end(),
                                   [](const MRScenePiece& p) { return isLeftCap(p.mrId); }),
                    B.platforms.end());
                // Stops at the first match, so a group is moved at most once even if several
                // others reach it.
                break;
            }
        }
    }
}

void MRScene::addCanopyRope(engine::Vec2 start, engine::Vec2 end) {
    canopyRopes.push_back({start, end});
}

void MRScene::addCanopyPole(engine::Vec3 position) {
    canopyPoles.push_back({MRId::CANOPY_POLE_VISUAL, position});
}

// Separate from addPiece because eType has no kind for the persistent list.
void MRScene::addPersistPiece(MRId id, engine::Vec3 pos) {
    persistObstacles.push_back({id, pos});
}

void MRScene::addPiece(eType kind, MRId id, engine::Vec3 pos) {
    if (id == MRId::NOT_ASSIGNED) {
        game().log().line("MRScene: piece template missing in scene " + std::to_string(index));
    }
    switch (kind) {
        case eType::PICKUP:
            pickups.push_back({id, pos});
            break;
        case eType::BANANA:
            bananas.push_back({id, pos});
            break;
        case eType::OBSTACLE:
            obstacles.push_back({id, pos});
            break;
        // Platform tiles live in platformGroups, which this method does not touch, so a PLATFORM
        // piece goes to the general list.
        case eType::PLATFORM:
        case eType::OTHER:
            other.push_back({id, pos});
            break;
    }
}

}  // namespace mr
