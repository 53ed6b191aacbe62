// The one loader of object data: a scene file (objects in order, a "parent" naming an
// object listed before) and a template (a tree with "children") are read by the same code,
// built inactive, and woken together when activated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentFactory.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "support/TestSupport.h"

using namespace mr::engine;

namespace {

using Journal = std::vector<std::string>;

// Notes when it wakes, tagged with its object's name.
class Waker : public Component {
  public:
    // Keeps a reference, so the journal must outlive the component. The tests declare the Journal
    // before the Scene, which makes it the last to be destroyed.
    explicit Waker(Journal& journal) : journal_(journal) {}

  protected:
    // Waking and enabling are noted as separate entries, so a test can see both that each happened
    // and in which order.
    void awake() override { journal_.push_back(gameObject().name() + ".awake"); }
    void onEnable() override { journal_.push_back(gameObject().name() + ".enable"); }

  private:
    Journal& journal_;
};

// The builder captures the journal by reference, so the factory returned may be used only while
// that journal lives. It ignores the component's JSON, and the empty string it returns means
// success.
ComponentFactory wakerFactory(Journal& journal) {
    ComponentFactory factory;
    factory.add("Waker", [&journal](SceneObject& o, const nlohmann::json&) {
        o.addComponent<Waker>(journal);
        return std::string();
    });
    return factory;
}

// One line per object, in creation order: everything the loader sets.
std::vector<std::string> describe(const BuiltObjects& built) {
    // Turns the objects into text so that two builds, or a build and a literal list, can be
    // compared in one step. std::to_string writes six decimals, which is why a 1 in the file reads
    // 1.000000. The active field is the object's own flag, so a child of an inactive parent can
    // still show 1.
    std::vector<std::string> lines;
    for (const BuiltObjects::Entry& e : built.entries()) {
        const SceneObject& o = *e.object;
        const Transform& t = o.transform();
        lines.push_back(
            o.name() + " parent=" + (o.parent() ? o.parent()->name() : "-") + " tag=" + o.tag() +
            " pos=" + std::to_string(t.localPosition.x) + "," + std::to_string(t.localPosition.y) +
            "," + std::to_string(t.localPosition.z) + " scale=" + std::to_string(t.localScale.x) +
            "," + std::to_string(t.localScale.y) + " rot=" + std::to_string(t.localRotation) +
            " active=" + (o.activeSelf() ? "1" : "0") +
            " components=" + std::to_string(o.components().size()));
    }
    return lines;
}

}  // namespace

// A and B are roots with one child each, and B is switched off in the data. The children are
// listed after both roots, so waking in plain list order would be possible here; the journal shows
// that each tree is woken from its root.
TEST(SceneFile, ObjectsWakeOnlyWhenActivatedAndEachTreeAsAWhole) {
    Journal j;
    Scene scene;
    const ComponentFactory factory = wakerFactory(j);
    BuiltObjects built;
    ASSERT_EQ(buildScene(nlohmann::json::parse(R"({"objects": [
                  {"name": "A", "components": [{"type": "Waker"}]},
                  {"name": "B", "active": false, "components": [{"type": "Waker"}]},
                  {"name": "A1", "parent": "A", "components": [{"type": "Waker"}]},
                  {"name": "B1", "parent": "B", "components": [{"type": "Waker"}]}]})"),
                         scene, factory, built),
              "");
    // Stops the test here if the count is wrong, since the lookups below dereference what find()
    // returns.
    ASSERT_EQ(built.entries().size(), 4u);
    // Even A is off at this point, though its data does not say so. The flags the file asks for
    // are applied later by activate(), which lets a whole scene be built before any component
    // runs.
    for (const BuiltObjects::Entry& e : built.entries()) {
        EXPECT_FALSE(e.object->activeSelf()) << e.object->name();
    }
    EXPECT_TRUE(j.empty()) << "nothing wakes before activate()";
    built.activate();
    // A's child wakes with A (its flag was set before A's); B stays asleep with its child.
    EXPECT_EQ(j, (Journal{"A.awake", "A.enable", "A1.awake", "A1.enable"}));
    EXPECT_FALSE(built.find("B")->activeSelf());
    // B1 has its own flag on and is still inactive in the hierarchy, because B is off. It would
    // need B to be switched on to wake.
    EXPECT_TRUE(built.find("B1")->activeSelf());
    EXPECT_FALSE(built.find("B1")->activeInHierarchy());
}

// The flat list is written in the order a walk of the nested tree takes, parent first and then
// each branch to its end: Root, Arm, Hand, Leg, Other. That makes the two descriptions and the two
// journals comparable entry by entry.
TEST(SceneFile, ParentNamesAndNestedChildrenBuildTheSameObjects) {
    // The same objects written the two ways a file may write them.
    const char* flat = R"({"objects": [
        {"name": "Root", "tag": "Player", "position": [1, 2, 3], "scale": [2, 0.5],
         "rotation": 30, "components": [{"type": "Waker"}]},
        {"name": "Arm", "parent": "Root", "position": [0.5, -1], "rotation": -90,
         "active": false, "components": [{"type": "Waker"}]},
        {"name": "Hand", "parent": "Arm", "scale": [3, 3], "components": [{"type": "Waker"}]},
        {"name": "Leg", "parent": "Root", "components": [{"type": "Waker"}]},
        {"name": "Other", "active": false}]})";
    const char* nested = R"({"objects": [
        {"name": "Root", "tag": "Player", "position": [1, 2, 3], "scale": [2, 0.5],
         "rotation": 30, "components": [{"type": "Waker"}], "children": [
            {"name": "Arm", "position": [0.5, -1], "rotation": -90, "active": false,
             "components": [{"type": "Waker"}], "children": [
                {"name": "Hand", "scale": [3, 3], "components": [{"type": "Waker"}]}]},
            {"name": "Leg", "components": [{"type": "Waker"}]}]},
        {"name": "Other", "active": false}]})";
    Journal flatWakes, nestedWakes;
    // Separate scenes, factories and journals keep the two builds apart, so a difference can be
    // traced to one form.
    Scene a, b;
    const ComponentFactory fa = wakerFactory(flatWakes), fb = wakerFactory(nestedWakes);
    BuiltObjects builtA, builtB;
    ASSERT_EQ(buildScene(nlohmann::json::parse(flat), a, fa, builtA), "");
    ASSERT_EQ(buildScene(nlohmann::json::parse(nested), b, fb, builtB), "");
    // Before activation the objects are all still off, so this comparison cannot show a difference
    // in the flags the files ask for. The same check after activate() covers those.
    EXPECT_EQ(describe(builtA), describe(builtB));
    builtA.activate();
    builtB.activate();
    EXPECT_EQ(describe(builtA), describe(builtB));
    // Also pins the defaults: no tag gives "Untagged", a position of two numbers gets z = 0, and a
    // missing scale is 1 by 1. Hand shows active=1 under the inactive Arm because the flag is its
    // own.
    EXPECT_EQ(describe(builtA), (std::vector<std::string>{
                                    "Root parent=- tag=Player pos=1.000000,2.000000,3.000000 "
                                    "scale=2.000000,0.500000 rot=30.000000 active=1 components=1",
                                    "Arm parent=Root tag=Untagged pos=0.500000,-1.000000,0.000000 "
                                    "scale=1.000000,1.000000 rot=-90.000000 active=0 components=1",
                                    "Hand parent=Arm tag=Untagged pos=0.000000,0.000000,0.000000 "
                                    "scale=3.000000,3.000000 rot=0.000000 active=1 components=1",
                                    "Leg parent=Root tag=Untagged pos=0.000000,0.000000,0.000000 "
                                    "scale=1.000000,1.000000 rot=0.000000 active=1 components=1",
                                    "Other parent=- tag=Untagged pos=0.000000,0.000000,0.000000 "
                                    "scale=1.000000,1.000000 rot=0.000000 active=0 components=0"}));
    EXPECT_EQ(flatWakes, nestedWakes);
    // Arm is off, so neither it nor Hand wakes, although both carry a Waker. Other has no
    // component to note anything.
    EXPECT_EQ(flatWakes, (Journal{"Root.awake", "Root.enable", "Leg.awake", "Leg.enable"}));
}

// Each row breaks one rule, and the message must match in full, path included. A parent has to be
// listed earlier, which also means that a flat list cannot describe a cycle.
TEST(SceneFile, ProblemsNameTheJsonPathAndNothingStaysBuilt) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Paths are JSON Pointers: indexes count from 0, and in a key "~" is written ~0 and "/" is
    // written ~1. The key "a/b~" therefore appears as a~1b~0.
    const Case cases[] = {
        {R"([])", "/objects: must be an array"},
        {R"({"objects": {}})", "/objects: must be an array"},
        {R"({"objects": [], "extra": 1})", "/extra: unknown key (a scene has objects)"},
        {R"({"objects": [7]})", "/objects/0: must be an object"},
        {R"({"objects": [{"name": "a"}, {"tag": "t"}]})", "/objects/1/name: must be a string"},
        {R"({"objects": [{"name": "a"}, {"name": "b", "parent": "c"}]})",
         "/objects/1/parent: no object \"c\" is listed before it"},
        {R"({"objects": [{"name": "b", "parent": "a"}, {"name": "a"}]})",
         "/objects/0/parent: no object \"a\" is listed before it"},
        {R"({"objects": [{"name": "a", "parent": 3}]})",
         "/objects/0/parent: must be the name of an object listed before it"},
        {R"({"objects": [{"name": "a", "children": [{"name": "b", "parent": "a"}]}]})",
         "/objects/0/children/0/parent: only the objects listed in a scene name a parent"},
        {R"({"objects": [{"name": "a", "postion": [1, 2]}]})",
         "/objects/0/postion: unknown key (an object has name, tag, active, position, scale, "
         "rotation, components, children)"},
        {R"({"objects": [{"name": "a", "a/b~": 1}]})",
         "/objects/0/a~1b~0: unknown key (an object has name, tag, active, position, scale, "
         "rotation, components, children)"},
        {R"({"objects": [{"name": "a", "active": 1}]})",
         "/objects/0/active: must be true or false"},
        {R"({"objects": [{"name": "a", "position": [1, "2"]}]})",
         "/objects/0/position: must hold numbers"},
        {R"({"objects": [{"name": "a"}, {"name": "b", "rotation": "x"}]})",
         "/objects/1/rotation: must be a number"},
        {R"({"objects": [{"name": "a", "children": [{"name": "b", "scale": [1]}]}]})",
         "/objects/0/children/0/scale: must be [sx, sy]"},
        {R"({"objects": [{"name": "a"}, {"name": "b", "parent": "a",
             "components": [{"type": "Waker"}, {"type": "Missing"}]}]})",
         "/objects/1/components/1: unknown component type \"Missing\""},
    };
    for (const Case& c : cases) {
        // Adds the row's JSON to any failure below, as the checks themselves do not print it.
        SCOPED_TRACE(c.json);
        Journal j;
        Scene scene;
        const ComponentFactory factory = wakerFactory(j);
        BuiltObjects built;
        EXPECT_EQ(buildScene(nlohmann::json::parse(c.json), scene, factory, built), c.expected);
        // The caller gets no half-filled result: after a problem there are no entries left to
        // activate, even when earlier objects had been built.
        EXPECT_TRUE(built.entries().empty());
        // Objects taken down are removed at the flush, so the count is meaningful only after it.
        scene.flushDestroyed();
        EXPECT_EQ(scene.objectCount(), 0u) << "a partly built scene is taken down";
        // The last row is the telling one: b already has its Waker when the type "Missing" fails,
        // and still nothing may have woken.
        EXPECT_TRUE(j.empty());
    }
}

// buildSceneFile() puts the file's path and ": " before the problem, whether it comes from
// reading, from parsing or from the scene's content.
TEST(SceneFile, ProblemsNameTheFile) {
    mr::test::TempDir dir;
    Journal j;
    const ComponentFactory factory = wakerFactory(j);
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no file
        const char* expected;
    };
    const Case cases[] = {
        {"missing.json", nullptr, "cannot be read: No such file or directory"},
        {"broken.json", R"({"objects": [)", "not valid JSON"},
        {"unnamed.json", R"({"objects": [{"name": "a"}, {"position": [0, 0]}]})",
         "/objects/1/name: must be a string"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = dir.path() / c.name;
        // The row with nullptr writes nothing, so its path names a file that does not exist.
        if (c.bytes) {
            mr::test::writeFile(file, c.bytes);
        }
        // A new scene and result for each file, so one failed load cannot affect the next.
        Scene scene;
        BuiltObjects built;
        // The whole text is compared, so broken JSON must give just "not valid JSON", with no
        // detail from the parser after it.
        EXPECT_EQ(buildSceneFile(file, scene, factory, built), file.string() + ": " + c.expected);
    }
}

// A template is a single object, so its paths start at that object: "/parent" here, where a scene
// would say "/objects/0/parent". The last row uses each of the allowed keys once and must pass.
TEST(SceneFile, TemplatesReadTheSameKeysAndNoParent) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"name": "a", "parent": "b"})",
         "/parent: only the objects listed in a scene name a parent"},
        {R"({"name": "a", "child": []})",
         "/child: unknown key (an object has name, tag, active, position, scale, rotation, "
         "components, children)"},
        {R"({"name": "a", "tag": "t", "active": false, "position": [0, 1, 2], "scale": [1, 2],
             "rotation": 5, "components": [], "children": [{"name": "b"}]})",
         ""},
    };
    for (const Case& c : cases) {
        // validate() takes neither a scene nor a factory, so data can be checked without building
        // an object. An empty string means that no problem was found.
        EXPECT_EQ(Template("k", nlohmann::json::parse(c.json)).validate(), c.expected) << c.json;
    }
}
