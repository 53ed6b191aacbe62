#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentFactory.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

using namespace mr::engine;

namespace {

// Records its lifecycle calls into a shared journal, tagged with its object's name.
class Probe : public Component {
  public:
    explicit Probe(std::vector<std::string>& journal) : journal_(journal) {}
    int value = 0;

  protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

  private:
    void note(const char* what) { journal_.push_back(gameObject().name() + "." + what); }
    std::vector<std::string>& journal_;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST(Scene, LifecycleRunsInOrderAndParentsEnableFirstDisableLast) {
    Journal j;  // outlives the scene, whose teardown still reports
    Scene scene;
    auto& parent = scene.createObject("p");
    parent.setActive(false);
    auto& child = scene.createObject("c", &parent);
    parent.addComponent<Probe>(j);
    child.addComponent<Probe>(j);
    EXPECT_TRUE(j.empty());  // nothing wakes while inactive
    parent.setActive(true);
    EXPECT_EQ(j, (Journal{"p.awake", "p.enable", "c.awake", "c.enable"}));
    j.clear();
    scene.runPendingStarts();
    EXPECT_EQ(j, (Journal{"p.start", "c.start"}));
    j.clear();
    parent.setActive(false);
    EXPECT_EQ(j, (Journal{"c.disable", "p.disable"}));
    j.clear();
    parent.setActive(true);
    scene.runPendingStarts();  // start runs once only
    EXPECT_EQ(j, (Journal{"p.enable", "c.enable"}));
    j.clear();
    scene.destroy(parent);
    scene.flushDestroyed();
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_EQ(j.size(), 4u);  // both disabled and destroyed
}

TEST(Scene, ComponentDisabledBeforeStartNeverStartsUntilEnabled) {
    Journal j;  // outlives the scene, whose teardown still reports
    Scene scene;
    auto& o = scene.createObject("o");
    auto& probe = o.addComponent<Probe>(j);
    probe.setEnabled(false);
    scene.runPendingStarts();
    EXPECT_EQ(j, (Journal{"o.awake", "o.enable", "o.disable"}));
    j.clear();
    probe.setEnabled(true);
    scene.runPendingStarts();
    EXPECT_EQ(j, (Journal{"o.enable", "o.start"}));
}

TEST(Scene, WorldPositionFollowsParentPositionAndScale) {
    Scene scene;
    auto& p = scene.createObject("p");
    p.setLocalPosition({10, 5});
    p.transform().localScale = {2, 2};
    auto& c = scene.createObject("c", &p);
    c.setLocalPosition({1, 1});
    EXPECT_EQ(c.position(), (Vec3{12, 7, 0}));
    c.setPosition({0, 0});
    EXPECT_EQ(c.localPosition(), (Vec3{-5, -2.5f, 0}));
}

TEST(Template, BuildsTheTreeAndWakesComponentsTogether) {
    Journal j;  // outlives the scene, whose teardown still reports
    Scene scene;
    ComponentFactory factory;
    factory.add("Probe", [&j](SceneObject& o, const nlohmann::json& data) {
        auto& p = o.addComponent<Probe>(j);
        p.value = data.value("value", 0);
        return std::string();
    });
    Template t("Bat", nlohmann::json::parse(R"({
        "name": "Bat", "tag": "Obstacle", "position": [1, 2],
        "components": [{"type": "Probe", "value": 3}],
        "children": [{"name": "Wing", "active": false, "components": [{"type": "Probe"}]},
                     {"name": "Eye", "components": [{"type": "Probe"}]}]})"));
    std::string error;
    SceneObject* bat = t.instantiate(scene, factory, nullptr, error);
    ASSERT_NE(bat, nullptr) << error;
    EXPECT_EQ(bat->tag(), "Obstacle");
    EXPECT_EQ(bat->getComponent<Probe>()->value, 3);
    EXPECT_FALSE(bat->findChild("Wing")->activeSelf());
    EXPECT_EQ(j, (Journal{"Bat.awake", "Bat.enable", "Eye.awake", "Eye.enable"}));
}

TEST(Template, ProblemsNameTheJsonPath) {
    Scene scene;
    ComponentFactory factory;
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"tag": "x"})", "/name: must be a string"},
        {R"({"name": "a", "position": [1]})", "/position: must be [x, y] or [x, y, z]"},
        {R"({"name": "a", "children": [{"name": "b", "scale": 2}]})",
         "/children/0/scale: must be [sx, sy]"},
        {R"({"name": "a", "components": [{"type": "Missing"}]})",
         "/components/0: unknown component type \"Missing\""},
    };
    for (const Case& c : cases) {
        Template t("k", nlohmann::json::parse(c.json));
        std::string error;
        EXPECT_EQ(t.instantiate(scene, factory, nullptr, error), nullptr);
        EXPECT_EQ(error, c.expected) << c.json;
    }
}

TEST(TemplateLibrary, FindsTemplatesByTheirKey) {
    TemplateLibrary library;
    library.add(Template("Others/Particle_LavaBubble", nlohmann::json::parse(R"({"name": "a"})")));
    library.add(Template("animals/crocJungle", nlohmann::json::parse(R"({"name": "b"})")));
    ASSERT_NE(library.find("animals/crocJungle"), nullptr);
    EXPECT_EQ(library.find("animals/crocJungle")->data()["name"], "b");
    EXPECT_EQ(library.find("Others/Particle_LavaBubble")->key(), "Others/Particle_LavaBubble");
    EXPECT_EQ(library.find(""), nullptr);
}
