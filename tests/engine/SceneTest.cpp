/*
 * Checks the order in which a scene calls its components' hooks, then world positions, and finally
 * building objects from JSON templates and finding templates by key. In the lifecycle tests, Probe
 * components append "object.hook" strings to a Journal while the test changes the scene, and the
 * journal is compared whole, so a missing, extra or reordered call fails. Tree supplies a started
 * hierarchy with an emptied journal, and callbacks on its probes let a test change the scene from
 * inside a hook. Destruction takes two calls: destroy() queues an object and flushDestroyed()
 * carries it out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ComponentFactory.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

using namespace mr::engine;

namespace {

// Records its lifecycle calls into a shared journal, tagged with its object's name (and
// its label, when an object has more than one); `then` runs after each note.
class Probe : public Component {
  public:
    explicit Probe(std::vector<std::string>& journal, std::string label = {})
        : journal_(journal), label_(std::move(label)) {}
    int value = 0;
    // The argument refers to the journal's last element. Read it before doing anything that makes
    // a probe report again, because a push_back may reallocate the vector and leave the reference
    // dangling.
    std::function<void(const std::string& note)> then;

  protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

  private:
    void note(const char* what) {
        // The label sits between the name and the dot: object "p" with label "A" gives
        // "pA.enable".
        journal_.push_back(gameObject().name() + label_ + "." + what);
        // The note is already in the journal when the callback runs, so whatever the callback sets
        // off is recorded after it.
        if (then) {
            then(journal_.back());
        }
    }
    std::vector<std::string>& journal_;
    std::string label_;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST(Scene, LifecycleRunsInOrderAndParentsEnableFirstDisableLast) {
    Journal j;  // outlives the scene, whose teardown still reports
    Scene scene;
    auto& parent = scene.createObject("p");
    // The parent goes inactive before any component exists, so both probes join an inactive
    // branch. The child's own flag is untouched; it is held back through its parent.
    parent.setActive(false);
    auto& child = scene.createObject("c", &parent);
    parent.addComponent<Probe>(j);
    child.addComponent<Probe>(j);
    EXPECT_TRUE(j.empty());  // nothing wakes while inactive
    parent.setActive(true);
    // Awake and enable come as a pair for each object, not as one pass of awakes followed by one
    // of enables.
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
    EXPECT_EQ(j, (Journal{"c.disable", "c.destroy", "p.disable", "p.destroy"}));
}

TEST(Scene, ComponentDisabledBeforeStartNeverStartsUntilEnabled) {
    Journal j;  // outlives the scene, whose teardown still reports
    Scene scene;
    auto& o = scene.createObject("o");
    auto& probe = o.addComponent<Probe>(j);
    // The probe was enabled on being added, so this disable is reported, but its start is still
    // outstanding and must wait until the component is enabled again.
    probe.setEnabled(false);
    scene.runPendingStarts();
    EXPECT_EQ(j, (Journal{"o.awake", "o.enable", "o.disable"}));
    j.clear();
    probe.setEnabled(true);
    scene.runPendingStarts();
    EXPECT_EQ(j, (Journal{"o.enable", "o.start"}));
}

namespace {

// p (probes A and B) with children c1 and c2; c2 has a child g; o is a second root.
// Everything is awake, enabled and started; the journal starts empty.
struct Tree {
    Journal j;  // outlives the scene, whose teardown still reports
    // Members are built in this order and destroyed in reverse: the scene must exist before the
    // pointers below call createObject(), and must go before the journal.
    Scene scene;
    SceneObject* p = &scene.createObject("p");
    SceneObject* c1 = &scene.createObject("c1", p);
    SceneObject* c2 = &scene.createObject("c2", p);
    SceneObject* g = &scene.createObject("g", c2);
    SceneObject* o = &scene.createObject("o");

    Tree() {
        // Two labelled probes on one object make the order among an object's own components
        // visible.
        p->addComponent<Probe>(j, "A");
        p->addComponent<Probe>(j, "B");
        for (SceneObject* x : {c1, c2, g, o}) {
            x->addComponent<Probe>(j);
        }
        // Uses up the pending starts here, so that no start note turns up in a test's journal
        // later.
        scene.runPendingStarts();
        j.clear();
    }
    // The cast is unchecked: component `k` must exist and be a Probe. `k` follows the order of
    // adding, so on p 0 is A and 1 is B.
    Probe& probe(SceneObject* x, std::size_t k = 0) {
        return static_cast<Probe&>(*x->components()[k]);
    }
    // Runs `action` once, when the journal first notes `when`.
    void on(SceneObject* x, std::size_t k, const std::string& when, std::function<void()> action) {
        // `done` lives in the stored lambda and is set before the action runs, because the same
        // note can come again, from within the action or later. For example, c1.disable is noted
        // once more when the scene is torn down at the end of a case.
        probe(x, k).then = [when, action, done = false](const std::string& note) mutable {
            if (!done && note == when) {
                done = true;
                action();
            }
        };
    }
    // The probe is added after the object is linked to its parent, so whether it wakes at once
    // depends on the parent's state at that moment.
    SceneObject& addChild(const char* name, SceneObject* parent) {
        SceneObject& n = scene.createObject(name, parent);
        n.addComponent<Probe>(j);
        return n;
    }
};

// Children go last to first, so c2 precedes c1, and g goes before its parent c2. A child is
// disabled and destroyed before its next sibling is touched. On p itself, both components are
// disabled, B then A, before either is destroyed.
const Journal kTreeTeardown = {"g.disable",  "g.destroy",  "c2.disable", "c2.destroy",
                               "c1.disable", "c1.destroy", "pB.disable", "pA.disable",
                               "pB.destroy", "pA.destroy"};

// Takes the left side by value, so the shared constant can be passed there and stays unchanged.
Journal plus(Journal a, const Journal& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(Scene, TeardownGoesChildrenLastToFirstThenTheObjectItself) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> act;
        Journal expected;
        // Tree holds five objects: destroying p takes p, c1, c2 and g and leaves 1, while
        // destroying c2 takes c2 and g and leaves 3.
        std::size_t objectsLeft;
    };
    const Case cases[] = {
        {"destroying the root",
         [](Tree& t) {
             t.scene.destroy(*t.p);
             t.scene.flushDestroyed();
         },
         kTreeTeardown, 1},
        {"a child queued before its parent",
         [](Tree& t) {
             // c2 is now queued in its own right and also lies below p, yet its hooks must appear
             // once only.
             t.scene.destroy(*t.c2);
             t.scene.destroy(*t.p);
             t.scene.flushDestroyed();
         },
         kTreeTeardown, 1},
        {"a subtree",
         [](Tree& t) {
             t.scene.destroy(*t.c2);
             t.scene.flushDestroyed();
             // The flush must also take the destroyed child out of its parent's list, or p would
             // keep a dangling pointer.
             EXPECT_EQ(t.p->children(), (std::vector<SceneObject*>{t.c1}));
         },
         {"g.disable", "g.destroy", "c2.disable", "c2.destroy"},
         3},
        {"an inactive child is destroyed without a second onDisable",
         [](Tree& t) {
             // This call notes c1.disable at the head of the journal; later, in the teardown,
             // c1.destroy stands alone.
             t.c1->setActive(false);
             t.scene.destroy(*t.p);
             t.scene.flushDestroyed();
         },
         {"c1.disable", "g.disable", "g.destroy", "c2.disable", "c2.destroy", "c1.destroy",
          "pB.disable", "pA.disable", "pB.destroy", "pA.destroy"},
         1},
        {"clearing the scene: roots last to first", [](Tree& t) { t.scene.clear(); },
         plus({"o.disable", "o.destroy"}, kTreeTeardown), 0},
        {"deactivating, the same walk without onDestroy",
         [](Tree& t) { t.p->setActive(false); },
         {"g.disable", "c2.disable", "c1.disable", "pB.disable", "pA.disable"},
         5},
    };
    for (const Case& c : cases) {
        Tree t;
        c.act(t);
        // The comparison comes while the tree is still alive; its destruction at the end of the
        // pass would add more notes.
        EXPECT_EQ(t.j, c.expected) << c.name;
        EXPECT_EQ(t.scene.objectCount(), c.objectsLeft) << c.name;
    }
}

TEST(Scene, ChangesWhileActivityPropagatesAreAppliedAsTheyArrive) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> act;
        Journal expected;
        std::size_t objectsLeft;
    };
    const Case cases[] = {
        {"a component added to the parent in its onEnable",
         [](Tree& t) {
             t.p->setActive(false);
             t.j.clear();
             // p is already active inside its own onEnable, so L wakes and is enabled on the spot,
             // ahead of pB. The walk must then not enable it a second time.
             t.on(t.p, 0, "pA.enable", [&t] { t.p->addComponent<Probe>(t.j, "L"); });
             t.p->setActive(true);
         },
         {"pA.enable", "pL.awake", "pL.enable", "pB.enable", "c1.enable", "c2.enable", "g.enable"},
         5},
        {"a child added to the parent in its onEnable",
         [](Tree& t) {
             t.p->setActive(false);
             t.j.clear();
             // As above, but for a whole object: n wakes inside the callback, and the walk over
             // p's children must pass it by afterwards.
             t.on(t.p, 0, "pA.enable", [&t] { t.addChild("n", t.p); });
             t.p->setActive(true);
         },
         {"pA.enable", "n.awake", "n.enable", "pB.enable", "c1.enable", "c2.enable", "g.enable"},
         6},
        {"a child's onEnable deactivating the parent ends the walk",
         [](Tree& t) {
             t.p->setActive(false);
             t.j.clear();
             // The walk down stops at c1. c2 and g never got their onEnable, so they get no
             // onDisable either; what was enabled is undone in reverse order.
             t.on(t.c1, 0, "c1.enable", [&t] { t.p->setActive(false); });
             t.p->setActive(true);
             EXPECT_FALSE(t.probe(t.g).isActiveAndEnabled());
         },
         {"pA.enable", "pB.enable", "c1.enable", "c1.disable", "pB.disable", "pA.disable"},
         5},
        {"a component added to the parent in a child's onDisable",
         [](Tree& t) {
             // L reports nothing during the deactivation. On reactivation its awake comes before
             // pA.enable, but its enable waits its turn behind pB.
             t.on(t.c1, 0, "c1.disable", [&t] { t.p->addComponent<Probe>(t.j, "L"); });
             t.p->setActive(false);
             t.p->setActive(true);
         },
         {"g.disable", "c2.disable", "c1.disable", "pB.disable", "pA.disable", "pL.awake",
          "pA.enable", "pB.enable", "pL.enable", "c1.enable", "c2.enable", "g.enable"},
         5},
        {"a child added in the parent's onDisable",
         [](Tree& t) {
             // Here the newcomer is an object of its own, so both its notes come in the children's
             // turn, after g, because n is p's last child.
             t.on(t.p, 1, "pB.disable", [&t] { t.addChild("n", t.p); });
             t.p->setActive(false);
             t.p->setActive(true);
         },
         {"g.disable", "c2.disable", "c1.disable", "pB.disable", "pA.disable", "pA.enable",
          "pB.enable", "c1.enable", "c2.enable", "g.enable", "n.awake", "n.enable"},
         6},
        {"a component added to a dying object never wakes",
         [](Tree& t) {
             // At this point p's own probes are still enabled, but p is already being destroyed. L
             // leaves no note at all, not even a destroy.
             t.on(t.c1, 0, "c1.destroy", [&t] { t.p->addComponent<Probe>(t.j, "L"); });
             t.scene.destroy(*t.p);
             t.scene.flushDestroyed();
         },
         kTreeTeardown, 1},
        {"a child given to a dying object dies in the same flush",
         [](Tree& t) {
             // pA.destroy is the last note of p's teardown, so n arrives after p's children were
             // dealt with. It still wakes normally, and the same flush must pick it up.
             t.on(t.p, 0, "pA.destroy", [&t] { t.addChild("n", t.p); });
             t.scene.destroy(*t.p);
             t.scene.flushDestroyed();
         },
         plus(kTreeTeardown, {"n.awake", "n.enable", "n.disable", "n.destroy"}), 1},
        {"a child added after destroy() and before the flush goes first",
         [](Tree& t) {
             // destroy() only queues, so p is still active here and n wakes at once. As the last
             // child it then leads the teardown.
             t.scene.destroy(*t.p);
             t.addChild("n", t.p);
             t.scene.flushDestroyed();
         },
         plus({"n.awake", "n.enable", "n.disable", "n.destroy"}, kTreeTeardown), 1},
        {"an object destroyed from onDestroy goes in the same flush",
         [](Tree& t) {
             // Adds to the queue while the flush is working through it; o goes after p's teardown
             // is complete.
             t.on(t.c1, 0, "c1.destroy", [&t] { t.scene.destroy(*t.o); });
             t.scene.destroy(*t.p);
             t.scene.flushDestroyed();
         },
         plus(kTreeTeardown, {"o.disable", "o.destroy"}), 0},
    };
    for (const Case& c : cases) {
        Tree t;
        c.act(t);
        EXPECT_EQ(t.j, c.expected) << c.name;
        EXPECT_EQ(t.scene.objectCount(), c.objectsLeft) << c.name;
    }
}

TEST(Scene, AComponentDestroyedInTheFrameItWasCreatedNeverStarts) {
    // One frame as the engine runs it: pending starts, the frame's work, the flush.
    auto frame = [](Scene& scene, const std::function<void()>& work) {
        // Starts run ahead of the work, so a component created by the work is first due to start
        // in the next frame, after this frame's flush.
        scene.runPendingStarts();
        work();
        scene.flushDestroyed();
    };
    struct Case {
        const char* name;
        std::function<void(Scene&, Journal&)> run;
        Journal expected;
    };
    const Case cases[] = {
        {"created and destroyed in one frame",
         [&](Scene& s, Journal& j) {
             frame(s, [&] {
                 s.createObject("o").addComponent<Probe>(j);
                 s.destroy(*s.find("o"));
             });
             // A second, empty frame gives a start left pending by mistake the chance to show up
             // in the journal.
             frame(s, [] {});
         },
         {"o.awake", "o.enable", "o.disable", "o.destroy"}},
        {"disabled, enabled again and destroyed in one frame",
         [&](Scene& s, Journal& j) {
             frame(s, [&] {
                 auto& probe = s.createObject("o").addComponent<Probe>(j);
                 probe.setEnabled(false);
                 // Enabling again could register the pending start a second time; neither
                 // registration may outlast the flush.
                 probe.setEnabled(true);
                 s.destroy(*s.find("o"));
             });
             frame(s, [] {});
         },
         {"o.awake", "o.enable", "o.disable", "o.enable", "o.disable", "o.destroy"}},
        {"created in another's start() and destroyed in that frame",
         [&](Scene& s, Journal& j) {
             frame(s, [&] {
                 s.createObject("o");
                 // This runs in the second frame, while the pending starts are being worked
                 // through. The probe added to o must not start in that same pass, and since o is
                 // flushed at the end of the frame, the third frame must not start it either.
                 s.createObject("s").addComponent<Probe>(j).then = [&](const std::string& note) {
                     if (note == "s.start") {
                         s.find("o")->addComponent<Probe>(j);
                         s.destroy(*s.find("o"));
                     }
                 };
             });
             frame(s, [] {});
             frame(s, [] {});
         },
         {"s.awake", "s.enable", "s.start", "o.awake", "o.enable", "o.disable", "o.destroy"}},
        {"destroyed in the frame after it was created: it started",
         [&](Scene& s, Journal& j) {
             frame(s, [&] { s.createObject("o").addComponent<Probe>(j); });
             frame(s, [&] { s.destroy(*s.find("o")); });
         },
         {"o.awake", "o.enable", "o.start", "o.disable", "o.destroy"}},
    };
    for (const Case& c : cases) {
        Journal j;
        Scene scene;
        c.run(scene, j);
        EXPECT_EQ(j, c.expected) << c.name;
    }
}

TEST(Scene, WorldPositionFollowsParentPositionAndScale) {
    Scene scene;
    auto& p = scene.createObject("p");
    p.setLocalPosition({10, 5});
    p.transform().localScale = {2, 2};
    auto& c = scene.createObject("c", &p);
    c.setLocalPosition({1, 1});
    // The parent's position plus its scale times the local position: 10 + 2 * 1 = 12 and 5 + 2 * 1
    // = 7.
    EXPECT_EQ(c.position(), (Vec3{12, 7, 0}));
    c.setPosition({0, 0});
    // Setting a world position inverts that sum: (0 - 10) / 2 = -5 and (0 - 5) / 2 = -2.5.
    EXPECT_EQ(c.localPosition(), (Vec3{-5, -2.5f, 0}));
}

TEST(Template, BuildsTheTreeAndWakesComponentsTogether) {
    Journal j;  // outlives the scene, whose teardown still reports
    Scene scene;
    ComponentFactory factory;
    factory.add("Probe", [&j](SceneObject& o, const nlohmann::json& data) {
        auto& p = o.addComponent<Probe>(j);
        // The value falls back to 0 where the JSON has none, as for Wing and Eye.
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
    // Wing is inactive, so its probe leaves no note, while its sibling Eye wakes after the parent.
    EXPECT_EQ(j, (Journal{"Bat.awake", "Bat.enable", "Eye.awake", "Eye.enable"}));
}

TEST(Template, ProblemsNameTheJsonPath) {
    Scene scene;
    // Left empty on purpose, so that whichever component type a template names is unknown.
    ComponentFactory factory;
    struct Case {
        const char* json;
        const char* expected;
    };
    // The path leads to the nearest faulty element, with array positions counted from 0: the first
    // child's scale is /children/0/scale. Leaving out "name" altogether is reported as "must be a
    // string".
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
    // The template's key and the "name" in its JSON differ, so this shows that the lookup goes by
    // the key, prefix included.
    EXPECT_EQ(library.find("animals/crocJungle")->data()["name"], "b");
    EXPECT_EQ(library.find("Others/Particle_LavaBubble")->key(), "Others/Particle_LavaBubble");
    EXPECT_EQ(library.find(""), nullptr);
}
