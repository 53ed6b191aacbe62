// The main scene is built by the engine's object loader: every object of
// content/main_scene.json comes out with the name, parent, transform and activity the file
// gives it, and a main scene may use every key a template may.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

// Reads one component of a value that may be absent, a single number or an array. `i` only matters
// for arrays: "position": [1, 2] gives 2 for i = 1 and `fallback` for i = 2, while a plain
// "scale": 2 would give 2 for every i. An element that isn't a number makes get<float>() throw.
float number(const nlohmann::json& o, const char* key, std::size_t i, float fallback) {
    auto it = o.find(key);
    if (it == o.end()) {
        return fallback;
    }
    return it->is_array() ? (i < it->size() ? (*it)[i].get<float>() : fallback) : it->get<float>();
}

// Tallies how many objects of the file use a feature, so the caller can tell a real comparison
// from one where only defaults met defaults.
struct Seen {
    int children = 0;
    int inactive = 0;
    int placed = 0;
};

// Compares every object of the file with the scene's object of that name. `built`: right
// after the loader built them (all still inactive, nothing woken); otherwise after boot,
// when components may have turned themselves (the banana balls do).
Seen expectAsTheFileSays(const nlohmann::json& doc, const engine::Scene& scene, bool built) {
    Seen seen;
    // Walks the top-level list only; an object nested under "children" would be neither compared
    // nor counted.
    for (const nlohmann::json& o : doc["objects"]) {
        const std::string name = o["name"];
        SCOPED_TRACE(name);
        const engine::SceneObject* obj = scene.find(name);
        if (!obj) {
            // A non-fatal failure lets the remaining objects still be compared. ASSERT_* can't be
            // used here, since it needs a function returning void.
            ADD_FAILURE() << "not built";
            continue;
        }
        const std::string parent = o.value("parent", "");
        // A root object has a null parent, which is matched with the empty string standing for an
        // absent "parent" key.
        EXPECT_EQ(obj->parent() ? obj->parent()->name() : "", parent);
        seen.children += parent.empty() ? 0 : 1;
        EXPECT_EQ(obj->tag(), o.value("tag", "Untagged"));
        const engine::Transform& t = obj->transform();
        EXPECT_FLOAT_EQ(t.localPosition.x, number(o, "position", 0, 0.0f));
        EXPECT_FLOAT_EQ(t.localPosition.y, number(o, "position", 1, 0.0f));
        EXPECT_FLOAT_EQ(t.localPosition.z, number(o, "position", 2, 0.0f));
        seen.placed += o.contains("position") ? 1 : 0;
        EXPECT_FLOAT_EQ(t.localScale.x, number(o, "scale", 0, 1.0f));
        EXPECT_FLOAT_EQ(t.localScale.y, number(o, "scale", 1, 1.0f));
        if (built) {
            EXPECT_FLOAT_EQ(t.localRotation, number(o, "rotation", 0, 0.0f));
            // Holds whatever "active" says, because the flag shows only after boot.
            EXPECT_FALSE(obj->activeSelf());
            EXPECT_EQ(obj->components().size(),
                      o.value("components", nlohmann::json::array()).size());
        } else {
            EXPECT_EQ(obj->activeSelf(), o.value("active", true));
            // At least as many, not exactly: the comparison leaves room for components added
            // during boot.
            EXPECT_GE(obj->components().size(),
                      o.value("components", nlohmann::json::array()).size());
        }
        seen.inactive += o.value("active", true) ? 0 : 1;
    }
    return seen;
}

}  // namespace

TEST(MainSceneLoad, EveryObjectComesOutAsTheFileDescribesIt) {
    const std::filesystem::path file = test::contentDir() / "main_scene.json";
    const nlohmann::json doc = nlohmann::json::parse(test::readFile(file));
    // Guards against an empty or tiny list, over which the comparison loop would pass without
    // checking much.
    ASSERT_GT(doc["objects"].size(), 20u);
    {
        // What the loader builds, before anything wakes.
        engine::HeadlessPlatform platform;
        Game game(platform, GameOptions{1, {}, test::contentDir(), false, false},
                  marimboAssembly());
        ASSERT_EQ(game.loadArt(), "");  // the figures name sprites and animations
        engine::BuiltObjects built;
        ASSERT_EQ(engine::buildSceneFile(file, game.scene(), game.factory(), built), "");
        // Looking up by name finds missing objects; the count also catches surplus ones.
        EXPECT_EQ(built.entries().size(), doc["objects"].size());
        expectAsTheFileSays(doc, game.scene(), true);
    }
    // What the game's boot leaves.
    engine::HeadlessPlatform platform;
    Game game(platform, GameOptions{1, {}, test::contentDir(), false, false}, marimboAssembly());
    ASSERT_EQ(game.boot(), "");
    const Seen seen = expectAsTheFileSays(doc, game.scene(), false);
    // The file exercises what is compared.
    EXPECT_GT(seen.children, 5);
    EXPECT_GT(seen.inactive, 5);
    EXPECT_GT(seen.placed, 5);
}

TEST(MainSceneLoad, AMainSceneMayUseChildrenScaleAndRotation) {
    test::TempDir dir;
    test::writeFile(dir.path() / "main_scene.json", R"({"objects": [
        {"name": "Root", "position": [1, 2], "scale": [2, 3], "rotation": 45,
         "children": [{"name": "Kid", "active": false, "position": [0.5, 0]}]},
        {"name": "Late", "parent": "Kid", "rotation": -10, "tag": "Late"}]})");
    engine::HeadlessPlatform platform;
    Game game(platform, GameOptions{1, {}, dir.path(), false, false}, marimboAssembly());
    ASSERT_EQ(game.boot(), "");
    const engine::SceneObject* root = game.scene().find("Root");
    const engine::SceneObject* kid = game.scene().find("Kid");
    const engine::SceneObject* late = game.scene().find("Late");
    // Fatal, because the lines below dereference all three pointers.
    ASSERT_TRUE(root && kid && late);
    EXPECT_EQ(kid->parent(), root);
    // "Late" sits at the top level yet names a nested object, so children listed earlier count as
    // possible parents.
    EXPECT_EQ(late->parent(), kid);
    EXPECT_FLOAT_EQ(root->transform().localScale.y, 3.0f);
    EXPECT_FLOAT_EQ(root->transform().localRotation, 45.0f);
    EXPECT_FLOAT_EQ(late->transform().localRotation, -10.0f);
    EXPECT_EQ(late->tag(), "Late");
    // Root's 45 degree rotation leaves the offset unturned: turning it would give 1 + cos 45°,
    // about 1.71.
    EXPECT_FLOAT_EQ(kid->position().x, 2.0f);  // 1 + 0.5 scaled by 2
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_FALSE(kid->activeSelf());
    // Late has no "active" key and is inactive only through its parent Kid.
    EXPECT_FALSE(late->activeInHierarchy());
}

TEST(MainSceneLoad, ProblemsNameTheFileAndTheJsonPath) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // In order: an unknown parent, a wrong element type, and a fault inside a nested child.
    // Indices in the paths count from zero, so object "B" of the first case is /objects/1.
    const Case cases[] = {
        {R"({"objects": [{"name": "A"}, {"name": "B", "parent": "Nobody"}]})",
         "main_scene.json: /objects/1/parent: no object \"Nobody\" is listed before it"},
        {R"({"objects": [{"name": "A", "scale": [1, "x"]}]})",
         "main_scene.json: /objects/0/scale: must be [sx, sy]"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{}]}]}]})",
         "main_scene.json: /objects/0/children/0/components/0: \"type\" is missing or not a "
         "string"},
    };
    // Each case gets its own directory, platform and game, so no scene or file carries over to the
    // next.
    for (const Case& c : cases) {
        test::TempDir dir;
        test::writeFile(dir.path() / "main_scene.json", c.json);
        engine::HeadlessPlatform platform;
        Game game(platform, GameOptions{1, {}, dir.path(), false, false}, marimboAssembly());
        const std::string problem = game.boot();
        // The whole message must match, including the directory in front of the file name; an
        // empty string would mean that boot succeeded.
        EXPECT_EQ(problem, dir.str() + "/" + c.expected) << c.json;
    }
}
