/*
 * Checks a content folder without a display and gathers the problems as text instead of stopping
 * at the first. The work is done by a Checker that lives for one validate call: it reads the data
 * files, builds each template and scene in a headless game, and copies what it learns into lookup
 * tables. Later steps compare against those tables, so pools are matched with templates, scene
 * pieces with pools, and areas with scenes. The speed and gap functions at the end give the jump
 * limits that the ground check relies on.
 */
#include "game/world/ContentValidator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/objects/MRObject.h"
#include "game/objects/MRParticle.h"
#include "game/objects/ParticlePoolManager.h"
#include "game/objects/Platform.h"
#include "game/objects/PoolManager.h"
#include "game/world/MRPlatforms.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"

namespace mr {

namespace fs = std::filesystem;

namespace {

// The ape's reach (movement constants): time in the air of a plain jump back to the same
// level, and the extra time a glide from the apex adds.
constexpr float JUMP_AIR_TIME = 2.0f * ConstantsMR::JUMP_STRENGTH / -ConstantsMR::WORLD_GRAVITY;
constexpr float GLIDE_EXTRA_TIME = 0.375f;
// Taken off the jump's reach together with the margin below, 1.006 in all, so the widest permitted
// gap stays short of what a perfectly timed jump would cross.
constexpr float APE_WIDTH = 0.756f;
constexpr float LATE_TAP_MARGIN = 0.25f;
// Tolerance for comparing positions and sizes. It lies just above 0.01, so two values that were
// each rounded to two decimals still compare as equal.
constexpr float EPS = 0.011f;

// What later checks need from one area component of the main scene. The defaults stand when the
// field is absent, so an area without animalCategory is checked for rides of category 10.
struct AreaInfo {
    int type = 0;
    int animalCategory = 10;
    std::string restScene;
    std::string restSceneWater;
};

// Errors go into the error code instead of being thrown, so a folder that cannot be read gives an
// empty or partial list. Sorting makes the order of the report, and which of two clashing files is
// named as the first, independent of the file system.
std::vector<fs::path> jsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The path below the folder without its extension and with forward slashes on every platform,
// because content refers to templates in that form: scenes/a/b.json seen from scenes becomes a/b.
std::string keyOf(const fs::path& file, const fs::path& folder) {
    return fs::relative(file, folder).replace_extension().generic_string();
}

class Checker {
  public:
    explicit Checker(const fs::path& dir)
        : dir_(dir), game_(platform_, GameOptions{1, {}, dir, false, false}, marimboAssembly()) {}

    // The order matters. Templates must be known before the pools that name them, pools fill the
    // id variants that scene pieces are looked up in, and scenes fill the keys that the last step
    // counts. Apart from the art, a step that fails does not stop the rest, so one broken file can
    // cause follow-up errors. The report is moved out, so a Checker runs once.
    ContentReport run() {
        // Templates name sprites of the art, so the art is loaded first and checked too.
        if (std::string problem = game_.loadArt(); !problem.empty()) {
            report_.errors.push_back(problem);
            return std::move(report_);
        }
        checkMainScene();
        readAreas();
        checkMainSceneArt();
        readObjects();
        readParticles();
        checkTemplates();
        checkPools();
        checkScenes();
        checkKeys();
        return std::move(report_);
    }

  private:
    // The main scene built as the game builds it, on a game of its own: every field of
    // every manager read and range-checked, the item catalogue and the scene library
    // loaded, so content the game would refuse at start is refused here.
    void checkMainScene() {
        engine::HeadlessPlatform platform;
        Game game(platform, GameOptions{1, {}, dir_, false, false}, marimboAssembly());
        if (std::string problem = game.boot(); !problem.empty()) {
            report_.errors.push_back(problem);
        }
    }

    // Returns nothing, which lets callers write `return error(...)` to report and leave in one
    // statement.
    void error(const fs::path& file, const std::string& what) {
        report_.errors.push_back(file.generic_string() + ": " + what);
    }

    bool readJson(const fs::path& file, nlohmann::json& out) {
        if (std::string problem = engine::readJsonFile(file, out); !problem.empty()) {
            // The text from the reader is stored as it is, without the file prefix that error()
            // adds.
            report_.errors.push_back(problem);
            return false;
        }
        return true;
    }

    void readAreas() {
        const fs::path file = dir_ / "main_scene.json";
        nlohmann::json doc;
        if (!readJson(file, doc)) {
            return;
        }
        auto objects = doc.find("objects");
        if (!doc.is_object() || objects == doc.end() || !objects->is_array()) {
            return error(file, "/objects: must be an array");
        }
        for (std::size_t i = 0; i < objects->size(); ++i) {
            const auto& o = (*objects)[i];
            if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) {
                continue;
            }
            const auto& comps = o["components"];
            for (std::size_t c = 0; c < comps.size(); ++c) {
                const auto& comp = comps[c];
                const std::string kind = comp.is_object() ? comp.value("type", "") : "";
                // Only these component types count as areas. A new area type has to be added here,
                // or its rides and rest scenes are not checked and, if it is the only one, the
                // scene is reported as having no area.
                if (kind != "Area" && kind != "Jungle" && kind != "Beach" && kind != "Treetop" &&
                    kind != "UnderWater") {
                    continue;
                }
                const std::string at =
                    "/objects/" + std::to_string(i) + "/components/" + std::to_string(c);
                AreaInfo a;
                // Without its type an area cannot be matched with any scene, so it is reported and
                // left out of the later checks.
                if (!comp.contains("area") || !comp["area"].is_number_integer()) {
                    error(file, at + "/area: must be a whole number");
                    continue;
                }
                a.type = comp["area"].get<int>();
                if (comp.contains("animalCategory")) {
                    if (!comp["animalCategory"].is_number_integer()) {
                        error(file, at + "/animalCategory: must be a whole number");
                        continue;
                    }
                    a.animalCategory = comp["animalCategory"].get<int>();
                }
                for (auto [name, out] : {std::pair{"restScene", &a.restScene},
                                         std::pair{"restSceneWater", &a.restSceneWater}}) {
                    if (comp.contains(name)) {
                        if (!comp[name].is_string()) {
                            error(file, at + "/" + name + ": must be a string");
                        } else {
                            *out = comp[name].get<std::string>();
                        }
                    }
                }
                // An area without a rest scene is still kept below, so that its ride and ordinary
                // scenes are checked too. The water rest scene may be left out.
                if (a.restScene.empty()) {
                    error(file, at + "/restScene: every area needs a rest scene");
                }
                // The two lists grow together: the entry at index i of the second says where area
                // i was read, for errors that only show up once the scenes are known.
                areas_.push_back(a);
                areaWhere_.push_back({file, at});
            }
        }
        if (areas_.empty()) {
            error(file, "/objects: no Area component found");
        }
    }

    // Every object of the world is drawn with its art: a flat RectRenderer is placeholder
    // art, and a sprite must be one of the art's. `node` is one object of the main scene or
    // of a template, at JSON path `at`; its children are walked too.
    void checkArtOf(const fs::path& file, const nlohmann::json& node, const std::string& at) {
        if (!node.is_object()) {
            return;
        }
        if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
            for (std::size_t c = 0; c < comps->size(); ++c) {
                const auto& comp = (*comps)[c];
                if (!comp.is_object()) {
                    continue;
                }
                // The path grows with the recursion, so the second component of the first child of
                // object 3 is reported at /objects/3/children/0/components/1.
                const std::string where = at + "/components/" + std::to_string(c);
                const std::string object = node.value("name", std::string("?"));
                const std::string type = comp.value("type", "");
                if (type == "RectRenderer") {
                    error(file, where + ": " + object +
                                    " is drawn as a flat RectRenderer, without art; give it a "
                                    "SpriteRenderer with a sprite of content/art");
                } else if (type == "SpriteRenderer") {
                    auto sprite = comp.find("sprite");
                    // A sprite has to be named in the data itself, even if code would set one
                    // later.
                    if (sprite == comp.end() || !sprite->is_string()) {
                        error(file, where + "/sprite: " + object + " needs a sprite name");
                    } else if (!game_.atlas().contains(sprite->get<std::string>())) {
                        error(file, where + "/sprite: " + object + ": no sprite \"" +
                                        sprite->get<std::string>() + "\" in the art");
                    }
                }
            }
        }
        if (auto children = node.find("children"); children != node.end() && children->is_array()) {
            for (std::size_t i = 0; i < children->size(); ++i) {
                checkArtOf(file, (*children)[i], at + "/children/" + std::to_string(i));
            }
        }
    }

    void checkMainSceneArt() {
        const fs::path file = dir_ / "main_scene.json";
        nlohmann::json doc;
        if (!engine::readJsonFile(file, doc).empty() || !doc.is_object()) {
            return;  // readAreas reports it
        }
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array()) {
            return;
        }
        for (std::size_t i = 0; i < objects->size(); ++i) {
            checkArtOf(file, (*objects)[i], "/objects/" + std::to_string(i));
        }
    }

    void readObjects() {
        const fs::path file = dir_ / "objects.json";
        nlohmann::json doc;
        if (!readJson(file, doc)) {
            return;
        }
        // A parse problem is reported but does not end the step; whatever was read into objects_
        // up to then is still used by the pool and scene checks.
        if (std::string p = parseObjectDataFile(doc, objects_); !p.empty()) {
            error(file, p);
        }
        for (const MRObjectInfo& d : objects_.objectData) {
            // Ids with spawn data, kept as a set because checkPiece looks up each piece of each
            // scene in it.
            hasData_.insert(static_cast<int>(d.id));
        }
    }

    void readParticles() {
        const fs::path file = dir_ / "particles.json";
        nlohmann::json doc;
        if (!readJson(file, doc)) {
            return;
        }
        if (std::string p = parseParticleDataFile(doc, particles_); !p.empty()) {
            error(file, p);
        }
    }

    // Builds one template; the root's components are inspected through `inspect`.
    template <typename F>
    void build(const fs::path& file, const std::string& key, F inspect) {
        nlohmann::json data;
        if (!readJson(file, data)) {
            return;
        }
        // The data is moved into the template, so it must not be read afterwards. Instantiation is
        // tried only on a template that validates, and the inspection runs only when both went
        // well.
        engine::Template t(key, std::move(data));
        std::string problem = t.validate();
        engine::SceneObject* o = nullptr;
        if (problem.empty()) {
            o = t.instantiate(game_.scene(), game_.factory(), holder(), problem);
        }
        if (!problem.empty()) {
            error(file, problem);
        } else if (o) {
            inspect(*o);
        }
        // An object may exist even when a problem was reported, so it is removed in either case.
        // Destroying it after each file keeps one template from piling up behind the next. The
        // inspection must therefore copy the values it wants to keep, since pointers into the
        // object are dead after this.
        if (o) {
            game_.scene().destroy(*o);
            game_.scene().flushDestroyed();
        }
    }

    // Made on first use and shared by all builds. The parent is inactive, so what is built below
    // it is examined without becoming active in the scene.
    engine::SceneObject* holder() {
        if (!holder_) {
            holder_ = &game_.scene().createObject("ValidatorHolder");
            holder_->setActive(false);
        }
        return holder_;
    }

    void checkTemplates() {
        const fs::path folder = dir_ / "templates";
        if (!fs::is_directory(folder)) {
            return error(folder, "/: the templates folder is missing");
        }
        const fs::path particleFolder = folder / "particles";
        for (const fs::path& file : jsonFiles(folder)) {
            ++report_.templatesChecked;
            // (A file that does not parse is reported once, by build below.)
            if (nlohmann::json doc; engine::readJsonFile(file, doc).empty()) {
                checkArtOf(file, doc, "");
            }
            // rfind with start position 0 can match only at the beginning, so this asks whether
            // the path starts with the folder's path.
            const bool particle =
                file.generic_string().rfind(particleFolder.generic_string(), 0) == 0;
            if (particle) {
                // Particle keys are relative to the particles folder, other keys to the templates
                // folder: templates/particles/x.json is x, not particles/x. The particle pools are
                // looked up with the short form.
                const std::string key = keyOf(file, particleFolder);
                build(file, key, [&](engine::SceneObject& o) {
                    if (auto* p = o.getComponent<MRParticle>()) {
                        particleIds_[key] = static_cast<int>(p->mrParticleId);
                    } else {
                        error(file, "/components: a particle template needs an MRParticle");
                    }
                });
                continue;
            }
            // The areas' scenery (tiles, decorations, palm pieces) is drawn, not pooled.
            const fs::path sceneryFolder = folder / "backgrounds";
            if (file.generic_string().rfind(sceneryFolder.generic_string(), 0) == 0) {
                build(file, keyOf(file, folder), [&](engine::SceneObject& o) {
                    if (!o.getComponent<engine::SpriteRenderer>()) {
                        error(file, "/components: a scenery template needs a SpriteRenderer");
                    }
                });
                continue;
            }
            const std::string key = keyOf(file, folder);
            build(file, key, [&](engine::SceneObject& o) {
                auto* obj = o.getComponent<MRObject>();
                if (!obj) {
                    return error(file, "/components: a world object template needs an MRObject");
                }
                TemplateInfo info;
                info.id = static_cast<int>(obj->mrId);
                // Only platforms carry an area that a pool has to agree with; for other objects
                // the area stays 0 and is not compared.
                if (auto* pl = dynamic_cast<Platform*>(obj)) {
                    info.platform = true;
                    info.area = static_cast<int>(pl->area);
                }
                info.hasCollider = o.getComponent<engine::BoxTrigger>() != nullptr;
                info.tag = o.tag();
                // A template that fails to build or has no MRObject never gets here, so a pool
                // that names it is reported as well.
                templates_[key] = info;
                // "Untagged" is treated as having no tag; objects without a collider may keep it.
                if (info.hasCollider && info.tag == "Untagged") {
                    error(file, "/tag: an object with a collider needs a tag");
                }
            });
        }
    }

    // Matches the pool lists with the templates built before. A pool without a template is passed
    // over, while one with a wrong id or area is reported and still registered as a variant, so
    // that the scenes using the id do not repeat the same problem piece by piece.
    void checkPools() {
        const fs::path file = dir_ / "objects.json";
        for (std::size_t i = 0; i < objects_.pools.size(); ++i) {
            const GOPool& p = objects_.pools[i];
            const std::string at = "/pools/" + std::to_string(i);
            auto it = templates_.find(p.resourcesPath);
            if (it == templates_.end()) {
                error(file, at + "/resourcesPath: no template \"" + p.resourcesPath + "\"");
                continue;
            }
            if (it->second.id != static_cast<int>(p.id)) {
                error(file, at + "/id: the template \"" + p.resourcesPath + "\" carries id " +
                                std::to_string(it->second.id));
            }
            // The two breakable kinds are exempt because their templates may serve pools of areas
            // other than their own.
            if (it->second.platform && it->second.area != static_cast<int>(p.area) &&
                p.id != MRId::PLATFORM_BREAKABLE && p.id != MRId::PLATFORM_BREAKABLE_FLOOR) {
                error(file, at + "/area: the template \"" + p.resourcesPath +
                                "\" belongs to area " + std::to_string(it->second.area));
            }
            // Maps an id to the areas it has a pool for. Pools of one id for areas 0 and 2 give
            // the set {0, 2}.
            variants_[static_cast<int>(p.id)].insert(static_cast<int>(p.area));
        }
        for (std::size_t i = 0; i < objects_.preload.size(); ++i) {
            if (!templates_.count(objects_.preload[i].resourcesPath)) {
                error(file, "/preload/" + std::to_string(i) + "/resourcesPath: no template \"" +
                                objects_.preload[i].resourcesPath + "\"");
            }
        }
        const fs::path pfile = dir_ / "particles.json";
        for (std::size_t i = 0; i < particles_.pools.size(); ++i) {
            const auto& p = particles_.pools[i];
            auto it = particleIds_.find(p.resourcesPath);
            if (it == particleIds_.end()) {
                error(pfile, "/pools/" + std::to_string(i) +
                                 "/resourcesPath: no particle template \"" + p.resourcesPath +
                                 "\"");
            } else if (it->second != static_cast<int>(p.id)) {
                error(pfile, "/pools/" + std::to_string(i) + "/id: the template carries id " +
                                 std::to_string(it->second));
            }
        }
    }

    // Says whether a scene may use the id. Platform tiles need a pool for the scene's own area,
    // because their look belongs to it; other objects, and the breakable tiles, are accepted with
    // a pool for any area.
    bool idUsable(MRId id, int area, bool platform) {
        auto it = variants_.find(static_cast<int>(id));
        if (it == variants_.end() || it->second.empty()) {
            return false;
        }
        if (platform && id != MRId::PLATFORM_BREAKABLE && id != MRId::PLATFORM_BREAKABLE_FLOOR) {
            return it->second.count(area) != 0;
        }
        return true;
    }

    void checkPiece(const fs::path& file, const std::string& at, const MRScenePiece& p,
                    const MRScene& s, bool platform) {
        if (p.mrId == MRId::NOT_ASSIGNED) {
            // Ends here, since looking up pools and spawn data for no object would only add noise.
            // The checks below are independent, and one piece can fail several.
            return error(file, at + "/mrId: NOT_ASSIGNED is not an object");
        }
        if (!idUsable(p.mrId, static_cast<int>(s.area), platform)) {
            error(file, at + "/mrId: no template for " + mrIdName(p.mrId) +
                            (platform ? std::string(" in area ") + areaName(s.area) : ""));
        }
        if (!hasData_.count(static_cast<int>(p.mrId))) {
            error(file, at + "/mrId: no spawn data for " + std::string(mrIdName(p.mrId)));
        }
        // Pieces may stick out a little, further on the right than on the left: a scene from 0 to
        // 40 accepts x from -1 to 42.
        if (p.pos.x < s.minX - 1.0f || p.pos.x > s.maxX + 2.0f) {
            error(file, at + "/pos: outside the scene (x " + std::to_string(p.pos.x) + ")");
        }
    }

    void checkGroups(const fs::path& file, const MRScene& s) {
        const std::string base = "/components/0/platformGroups/";
        for (std::size_t i = 0; i < s.platformGroups.size(); ++i) {
            const MRPlatforms& g = s.platformGroups[i];
            const std::string at = base + std::to_string(i);
            // A group of 5 tiles must state a realSize of 5 x 1.28 = 6.4. The size is stored as
            // well as derived, so this keeps the two in step.
            const float expected = static_cast<float>(g.size) * MRPlatforms::TILE_WIDTH;
            if (std::fabs(g.realSize - expected) > EPS) {
                error(file,
                      at + "/realSize: must be size x 1.28 (" + std::to_string(expected) + ")");
            }
            if (g.realSizeMinusRight <= 0.0f || g.realSizeMinusRight > g.realSize + EPS) {
                error(file, at + "/realSizeMinusRight: must be above 0 and at most realSize");
            }
            // Fewer entries than the size are accepted, but not more and not none.
            if (g.platforms.empty() || static_cast<int>(g.platforms.size()) > g.size) {
                error(file, at + "/platforms: must hold 1 to size tiles");
            }
            if (g.posx < s.minX - EPS || g.posx + g.realSize > s.maxX + EPS) {
                error(file, at + "/posx: the group reaches outside the scene");
            }
            const bool ground = g.isGround();
            for (std::size_t k = 0; k < g.platforms.size(); ++k) {
                const MRScenePiece& p = g.platforms[k];
                const std::string pat = at + "/platforms/" + std::to_string(k);
                if (!isPlatformTile(p.mrId)) {
                    error(file, pat + "/mrId: " + mrIdName(p.mrId) + " is not a platform tile");
                    // The remaining tests assume a platform tile, so anything else is reported
                    // just once.
                    continue;
                }
                // The group's kind has to hold for each of its tiles, because checkGround sorts
                // whole groups into ground or floating by isGround alone.
                if (isGroundTile(p.mrId) != ground) {
                    error(file, pat + "/mrId: a group holds either ground or floating tiles");
                }
                const bool breakableTile =
                    p.mrId == MRId::PLATFORM_BREAKABLE || p.mrId == MRId::PLATFORM_BREAKABLE_FLOOR;
                if (breakableTile != g.breakable) {
                    error(file,
                          pat + "/mrId: breakable tiles and the group's breakable flag differ");
                }
                if (p.pos.x < g.posx - EPS || p.pos.x > g.posx + g.realSize + EPS) {
                    error(file, pat + "/pos: the tile lies outside its group");
                }
                if (std::fabs(p.pos.y - g.posy) > EPS) {
                    error(file, pat + "/pos: the tile's height differs from the group's posy");
                }
                checkPiece(file, pat, p, s, true);
            }
            const float rel = g.posy - ConstantsMR::GROUND_HEIGHT;
            // Height above the ground line in levels. A posy of 2.90 gives 2.44 / 1.22 = 2 and
            // passes; 2.00 gives about 1.26 and is refused. The tolerance of 0.02 is in levels,
            // about 0.024 in height.
            const float level = rel / ConstantsMR::PLATFORM_SEPARATION;
            if (std::fabs(level - std::round(level)) > 0.02f) {
                error(file, at + "/posy: must lie on a platform level (0.46 + n x 1.22)");
            }
        }
        // Joins: a group starting within another of its section is joined to it.
        for (std::size_t b = 0; b < s.platformGroups.size(); ++b) {
            const MRPlatforms& B = s.platformGroups[b];
            for (std::size_t a = 0; a < s.platformGroups.size(); ++a) {
                const MRPlatforms& A = s.platformGroups[a];
                if (a == b || A.section != B.section) {
                    continue;
                }
                // Half a tile of slack beyond the right end. Group A at x 0 with 3 tiles reaches
                // to 3.84 + 0.64 = 4.48, so a group at 3.84 is joined to it and one at 5.12 stands
                // alone.
                const float end =
                    A.posx + static_cast<float>(A.size) * MRPlatforms::TILE_WIDTH + 0.64f;
                // The strict comparison makes only the right-hand group of a pair answer for the
                // join; two groups with the same start are not treated as joined.
                if (B.posx > A.posx && B.posx <= end) {
                    const std::string at = base + std::to_string(b);
                    for (const MRScenePiece& p : B.platforms) {
                        if (isLeftCap(p.mrId)) {
                            error(file, at + "/platforms: a group joined to group " +
                                            std::to_string(a) + " of its section keeps a left cap");
                            // One left cap is enough to report this join, but the group can be
                            // reported again for another group it is joined to.
                            break;
                        }
                    }
                    if (std::fabs(A.posy - B.posy) > EPS) {
                        error(file, at +
                                        "/posy: a joined group must stand at the height of group " +
                                        std::to_string(a));
                    }
                }
            }
        }
    }

    void checkGround(const fs::path& file, const MRScene& s) {
        // Running areas only; flights, the treetop and the water have their own ground.
        if (s.area == eArea::UNDERWATER || s.area == eArea::TREE_TOP || s.noPlatforms ||
            s.category == SceneManager::TOUCAN_CATEGORY) {
            return;
        }
        std::vector<std::pair<float, float>> ground;
        std::vector<std::pair<float, float>> floating;
        for (const MRPlatforms& g : s.platformGroups) {
            (g.isGround() ? ground : floating).push_back({g.posx, g.posx + g.realSize});
        }
        // Sorted by left end, so the walk below meets the ground from left to right and a gap can
        // only open between the reach so far and the next start.
        std::sort(ground.begin(), ground.end());
        const std::string at = "/components/0/platformGroups";
        if (ground.empty() || ground.front().first > s.minX + EPS) {
            return error(file, at + ": the scene must start on the ground line");
        }
        float reached = ground.front().second;
        // Negative difficulties are measured as 0, the strictest limit.
        const float widest = ContentValidator::widestGapFor(std::max(s.difficulty, 0));
        for (std::size_t i = 1; i < ground.size(); ++i) {
            const float gap = ground[i].first - reached;
            if (gap > EPS) {
                // One floating group must span the gap by itself, with half a tile of slack at
                // both ends; two groups that cover it together do not count, and the height is not
                // looked at. A gap from 10 to 16 is bridged by a group from 10.64 to 15.36.
                const bool bridged = std::any_of(floating.begin(), floating.end(), [&](auto f) {
                    return f.first <= reached + 0.64f && f.second >= ground[i].first - 0.64f;
                });
                if (!bridged && gap > widest + EPS) {
                    error(file, at + ": a ground gap of " + std::to_string(gap) + " at x " +
                                    std::to_string(reached) + " is wider than difficulty " +
                                    std::to_string(s.difficulty) + " allows (" +
                                    std::to_string(widest) + ")");
                }
            }
            // The maximum is needed because groups may overlap: a short group that lies within a
            // longer one must not pull the reach back and open a false gap.
            reached = std::max(reached, ground[i].second);
        }
        if (reached < s.maxX - EPS) {
            error(file, at + ": the scene must end on the ground line");
        }
    }

    // The hole rule of scene preparation: a step of more than 2 from a ground tile to the
    // nearest one right of it is a hole; in the Cave every hole carries lava bubbles, in the
    // Jungle (but for a pipe entrance) the last hole carries the crocodile.
    void checkHoles(const fs::path& file, const MRScene& s) {
        if (s.area != eArea::CAVE && s.area != eArea::JUNGLE) {
            return;
        }
        std::vector<float> xs;
        for (const MRPlatforms& g : s.platformGroups) {
            for (const MRScenePiece& p : g.platforms) {
                if (isGroundTile(p.mrId)) {
                    xs.push_back(p.pos.x);
                }
            }
        }
        std::sort(xs.begin(), xs.end());
        auto holds = [&](MRId id, float from, float to) {
            // Both ends are exclusive, so a piece standing exactly on the x of a bordering tile
            // does not count as in the hole.
            return std::any_of(s.other.begin(), s.other.end(), [&](const MRScenePiece& p) {
                return p.mrId == id && p.pos.x > from && p.pos.x < to;
            });
        };
        const std::string at = "/components/0/other";
        bool hole = false;
        float from = 0.0f;
        float to = 0.0f;
        for (std::size_t i = 1; i < xs.size(); ++i) {
            // Neighbouring tiles are 1.28 apart and pass; with a single tile left out the step is
            // 2.56 and counts as a hole.
            if (xs[i] - xs[i - 1] <= 2.0f) {
                continue;
            }
            // The borders are declared outside the loop and overwritten by each hole, so after it
            // they describe the last one, which the crocodile test needs. The lava test has to run
            // inside the loop to see them all.
            hole = true;
            from = xs[i - 1];
            to = xs[i];
            if (s.area == eArea::CAVE && !holds(MRId::LAVA, from, to)) {
                error(file, at + ": the lava hole from x " + std::to_string(from) + " to " +
                                std::to_string(to) + " has no lava bubbles");
            }
        }
        if (hole && s.area == eArea::JUNGLE && s.entrance != MRScene::eEntrance::PIPE &&
            !holds(MRId::ANIMAL_CROC, from, to)) {
            error(file, at + ": the pit from x " + std::to_string(from) + " to " +
                            std::to_string(to) + " has no crocodile");
        }
    }

    void checkScenes() {
        const fs::path folder = dir_ / "scenes";
        if (!fs::is_directory(folder)) {
            return error(folder, "/: the scene library is missing");
        }
        std::map<int, fs::path> indices;
        for (const fs::path& file : jsonFiles(folder)) {
            ++report_.scenesChecked;
            const std::string key = keyOf(file, folder);
            build(file, key, [&](engine::SceneObject& o) {
                auto* s = o.getComponent<MRScene>();
                if (!s) {
                    return error(file, "/components: a scene needs an MRScene");
                }
                // Registered before the content checks, so a rest scene with errors of its own is
                // not also reported as absent.
                sceneKeys_.insert(key);
                // emplace keeps the first file for an index, so each later file with the same
                // index is reported against that one.
                if (auto [it, fresh] = indices.emplace(s->index, file); !fresh) {
                    error(file, "/components/0/index: " + std::to_string(s->index) +
                                    " is also the index of " + it->second.generic_string());
                }
                if (s->maxX <= 0.0f) {
                    error(file, "/components/0/maxX: must be above 0");
                }
                if (s->minX > s->maxX) {
                    error(file, "/components/0/minX: must not exceed maxX");
                }
                checkGroups(file, *s);
                checkGround(file, *s);
                checkHoles(file, *s);
                const std::pair<const char*, const std::vector<MRScenePiece>*> lists[] = {
                    {"obstacles", &s->obstacles}, {"bananas", &s->bananas},
                    {"other", &s->other},         {"persistObstacles", &s->persistObstacles},
                    {"pickups", &s->pickups},     {"canopyPoles", &s->canopyPoles}};
                // Platform tiles were checked with their groups; these lists pass false, so a pool
                // for any area is enough for their pieces.
                for (auto [name, list] : lists) {
                    for (std::size_t i = 0; i < list->size(); ++i) {
                        checkPiece(file,
                                   std::string("/components/0/") + name + "/" + std::to_string(i),
                                   (*list)[i], *s, false);
                    }
                }
                // Only scenes that meet these limits count towards the library's coverage. One
                // entrance value is stored per scene, so the length of a key's list is also its
                // number of pieces.
                if (s->category >= 0 && s->difficulty >= 0 && s->maxX > 0.0f) {
                    auto& k = keys_[{static_cast<int>(s->area), s->difficulty, s->category}];
                    k.push_back(static_cast<int>(s->entrance));
                }
            });
        }
    }

    void checkKeys() {
        const fs::path folder = dir_ / "scenes";
        auto need = [&](int area, int category, const std::string& why) {
            // Each category that is needed must have a scene at all five difficulties from 0 to 4,
            // and each gap is an error of its own.
            for (int d = 0; d <= 4; ++d) {
                if (!keys_.count({area, d, category})) {
                    error(folder, "/: no scene for area " +
                                      std::string(areaName(static_cast<eArea>(area))) +
                                      " difficulty " + std::to_string(d) + " category " +
                                      std::to_string(category) + " (" + why + ")");
                }
            }
        };
        // How many distinct pieces a key holds: a single one repeats in every cycle.
        auto count = [&](int area, int category, std::size_t wanted) {
            for (int d = 0; d <= 4; ++d) {
                const auto it = keys_.find({area, d, category});
                const std::size_t n = it == keys_.end() ? 0 : it->second.size();
                // A key without pieces is left to `need` and not listed as thin. With 3 wanted, 1
                // or 2 pieces are noted here. The note goes into thinKeys, not into the errors.
                if (n > 0 && n < wanted) {
                    report_.thinKeys.push_back(std::string(areaName(static_cast<eArea>(area))) +
                                               " difficulty " + std::to_string(d) + " category " +
                                               std::to_string(category) + ": " + std::to_string(n) +
                                               " of " + std::to_string(wanted) + " pieces");
                }
            }
        };
        for (const AreaInfo& a : areas_) {
            const bool treetop = a.type == static_cast<int>(eArea::TREE_TOP);
            // In the treetop the pieces played on foot are in its own category; elsewhere they are
            // the ordinary ones.
            count(a.type,
                  treetop ? SceneManager::TREETOP_CATEGORY : SceneManager::ORDINARY_CATEGORY,
                  ContentReport::PIECES_ON_FOOT);
            if (!treetop) {
                count(a.type, a.animalCategory, ContentReport::PIECES_PER_RIDE);
            }
        }
        for (std::size_t i = 0; i < areas_.size(); ++i) {
            const AreaInfo& a = areas_[i];
            need(a.type, SceneManager::ORDINARY_CATEGORY, "the ordinary run");
            if (a.type == static_cast<int>(eArea::TREE_TOP)) {
                need(a.type, SceneManager::TREETOP_CATEGORY, "the treetop");
            } else {
                need(a.type, a.animalCategory, "the area's ride");
            }
            for (const std::string* rest : {&a.restScene, &a.restSceneWater}) {
                // An empty name is passed over: for the rest scene it was already reported when
                // the areas were read, and the water one is optional.
                if (!rest->empty() && !sceneKeys_.count(*rest)) {
                    error(areaWhere_[i].first, areaWhere_[i].second + "/restScene: no scene \"" +
                                                   *rest + "\" in the library");
                }
            }
        }
        // The guided first run plays the tutorial pieces by key, every one of them.
        for (int key = 0; key <= MRScene::TUTORIAL_LAST_KEY; ++key) {
            bool found = false;
            for (const auto& [k, list] : keys_) {
                // For tutorial pieces the difficulty field serves as the key, and a piece of any
                // area will do.
                found = found || (std::get<1>(k) == key &&
                                  std::get<2>(k) == SceneManager::TUTORIAL_CATEGORY);
            }
            if (!found) {
                error(folder, "/: no tutorial scene piece for key " + std::to_string(key) +
                                  " (category " + std::to_string(SceneManager::TUTORIAL_CATEGORY) +
                                  ", difficulty " + std::to_string(key) +
                                  "): the guided first run needs every key from 0 to " +
                                  std::to_string(MRScene::TUTORIAL_LAST_KEY));
            }
        }
        // The index operator adds an empty list when the key is absent. `need` only asks whether a
        // key exists, so this access has to stay behind those calls or it would hide a difficulty
        // without scenes.
        const auto& entrances = keys_[{static_cast<int>(eArea::JUNGLE), 1, 1}];
        for (auto [kind, name] : {std::pair{MRScene::eEntrance::CAVE, "cave"},
                                  std::pair{MRScene::eEntrance::PIPE, "pipe"}}) {
            if (std::find(entrances.begin(), entrances.end(), static_cast<int>(kind)) ==
                entrances.end()) {
                error(folder, std::string("/: the Jungle has no ") + name +
                                  " entrance scene at difficulty 1, category 1");
            }
        }
    }

    // Values copied from a template's root object, which is destroyed right after its inspection.
    // The pool checks work from these copies.
    struct TemplateInfo {
        int id = 0;
        bool platform = false;
        int area = 0;
        bool hasCollider = false;
        std::string tag;
    };

    fs::path dir_;
    // Has to be declared before game_: members are built in this order and the game is constructed
    // with the platform. In the same way the game is destroyed first.
    engine::HeadlessPlatform platform_;
    Game game_;
    // Owned by the game's scene; null until the first template is built.
    engine::SceneObject* holder_ = nullptr;
    ContentReport report_;
    std::vector<AreaInfo> areas_;
    std::vector<std::pair<fs::path, std::string>> areaWhere_;
    ObjectDataFile objects_;
    ParticleDataFile particles_;
    std::set<int> hasData_;
    std::map<std::string, TemplateInfo> templates_;
    std::map<std::string, int> particleIds_;
    std::map<int, std::set<int>> variants_;
    std::set<std::string> sceneKeys_;
    // From area, difficulty and category to the entrance kinds of the scenes found there.
    std::map<std::tuple<int, int, int>, std::vector<int>> keys_;
};

}  // namespace

// The lowest speed at which pieces of a difficulty are taken to be met, used for the gap limit and
// for the playability trials. Difficulties up to 2, negative ones included, share the initial
// speed, and those above 4 are treated like 4.
float ContentValidator::slowestSpeedFor(int difficulty) {
    if (difficulty >= 4) {
        return 7.1f;
    }
    if (difficulty == 3) {
        return 5.2f;
    }
    return ConstantsMR::INITIAL_VELOCITY;
}

// The distance covered during a jump at the slowest speed, less the ape's width and the margin for
// a late tap. From difficulty 2 on a glide is counted in: at difficulty 3 it adds 5.2 x 0.375 =
// 1.95, at 4 it adds 7.1 x 0.375, about 2.66. Raising a speed or the glide time therefore also
// loosens what checkGround lets through.
float ContentValidator::widestGapFor(int difficulty) {
    const float v = slowestSpeedFor(difficulty);
    float reach = v * JUMP_AIR_TIME;
    if (difficulty >= 2) {
        reach += v * GLIDE_EXTRA_TIME;
    }
    return reach - APE_WIDTH - LATE_TAP_MARGIN;
}

ContentReport ContentValidator::validate(const fs::path& contentDir) {
    // A new Checker for each call, so no tables or errors carry over from one folder to the next.
    Checker checker(contentDir);
    return checker.run();
}

}  // namespace mr
