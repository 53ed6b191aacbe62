/*
 * Checks which enter, stay and exit notes a TriggerWorld delivers, to whom and in what order,
 * while boxes move, are disabled or are destroyed. A Field ties one world and one scene to a
 * shared log; an object made by its box() carries a BoxTrigger built with that world and an Ear
 * that appends to the log. A test places the boxes, calls Field::step() and compares the returned
 * log with what it expects. To act in the middle of a delivery, a test sets the `then` hook of an
 * Ear, which runs while the world is still stepping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxTrigger.h"
#include "engine/physics/TriggerWorld.h"
#include "engine/scene/Scene.h"

using namespace mr::engine;

namespace {

using Log = std::vector<std::string>;

// Notes every contact its object hears as "self>other:kind"; `then` runs after each note.
class Ear : public Component, public TriggerListener {
  public:
    explicit Ear(Log& log) : log_(log) {}
    // Receives a reference to the log's last entry, so it must not append to or clear the log
    // while it still reads the note: either can invalidate the string. Left empty, the Ear only
    // records.
    std::function<void(const std::string& note)> then;

    void onTriggerEnter(BoxTrigger& self, BoxTrigger& other) override {
        note(self, other, "enter");
    }
    void onTriggerStay(BoxTrigger& self, BoxTrigger& other) override { note(self, other, "stay"); }
    void onTriggerExit(BoxTrigger& self, BoxTrigger& other) override { note(self, other, "exit"); }

  private:
    void note(BoxTrigger& self, BoxTrigger& other, const char* kind) {
        log_.push_back(self.gameObject().name() + ">" + other.gameObject().name() + ":" + kind);
        if (then) {
            then(log_.back());
        }
    }
    Log& log_;
};

// Unit boxes at the origin of their objects; `at` moves them between steps.
struct Field {
    // Declared first so that it is destroyed last: the Ears in the scene hold references to it.
    Log log;
    TriggerWorld world;  // outlives the scene, whose teardown takes the boxes out of it
    Scene scene;

    SceneObject& box(const char* name, float x, bool dynamic) {
        SceneObject& o = scene.createObject(name);
        o.setPosition({x, 0.0f, 0.0f});
        o.addComponent<BoxTrigger>(world, Vec2{}, Vec2{1.0f, 1.0f}, dynamic);
        o.addComponent<Ear>(log);
        return o;
    }
    // The lookup is dereferenced unchecked, so the name must belong to an object that box() made
    // and that is still in the scene.
    Ear& ear(const char* name) { return *scene.find(name)->getComponent<Ear>(); }
    void at(const char* name, float x) { scene.find(name)->setPosition({x, 0.0f, 0.0f}); }
    // One fixed step; answers what it delivered, in order.
    Log step() {
        // Clearing first leaves this step's notes alone in the answer, which is a copy and so
        // survives the next clear.
        log.clear();
        world.step();
        // Objects a listener destroyed go away here, after the delivery, not while the world is
        // still calling listeners.
        scene.flushDestroyed();
        return log;
    }
};

}  // namespace

TEST(TriggerWorld, ContactsBeginOnceStayEveryStepAndExitOnce) {
    struct Case {
        const char* name;
        float still;  // x of the still box "s"
        // x of the moving box "m" (and of the second mover "n", when it takes part) per step.
        std::vector<float> m;
        // Empty when "n" stays out; otherwise as long as m, since one step index reads both.
        std::vector<float> n;
        std::vector<Log> expected;  // per step
        // A touching pair counts as one contact although both sides are notified.
        std::size_t contactsAfter;
    };
    const Log none;
    // The mover hears before the still box; of two movers, "m", which was added first, does.
    const Log enter = {"m>s:enter", "s>m:enter"};
    const Log stay = {"m>s:stay", "s>m:stay"};
    const Log exit = {"m>s:exit", "s>m:exit"};
    // Centres 0.5 apart or less touch and those 3 or more apart do not, so no row hangs on the
    // exact edge. The swap row parks "s" at 100 to leave only the pair m-n, whose change of sides
    // from -0.2/0.2 to 0.2/-0.2 must count as a stay, not as an exit and a new enter.
    const Case cases[] = {
        {"passing through a still box",
         0.0f,
         {-3.0f, -0.5f, 0.0f, 0.5f, 3.0f, 5.0f},
         {},
         {none, enter, stay, stay, exit, none},
         0},
        {"overlapping for one step", 0.0f, {-3.0f, 0.2f, 3.0f}, {}, {none, enter, exit}, 0},
        {"leaving and coming back",
         0.0f,
         {0.0f, 0.3f, 3.0f, 0.0f},
         {},
         {enter, stay, exit, enter},
         1},
        {"two movers swapping places while they touch",
         100.0f,
         {-3.0f, -0.2f, 0.2f, 3.0f},
         {3.0f, 0.2f, -0.2f, -3.0f},
         {none, {"m>n:enter", "n>m:enter"}, {"m>n:stay", "n>m:stay"}, {"m>n:exit", "n>m:exit"}},
         0},
        {"two movers over a still box",
         0.0f,
         {-3.0f, -0.2f, -0.2f, -3.0f},
         {3.0f, 0.2f, 0.2f, 3.0f},
         {none,
          {"m>s:enter", "s>m:enter", "m>n:enter", "n>m:enter", "n>s:enter", "s>n:enter"},
          {"m>s:stay", "s>m:stay", "m>n:stay", "n>m:stay", "n>s:stay", "s>n:stay"},
          {"m>s:exit", "s>m:exit", "m>n:exit", "n>m:exit", "n>s:exit", "s>n:exit"}},
         0},
    };
    for (const Case& c : cases) {
        Field f;
        f.box("s", c.still, false);
        f.box("m", c.m[0], true);
        if (!c.n.empty()) {
            f.box("n", c.n[0], true);
        }
        // Step 0 sets the position the box already has, so a pair created overlapping enters on
        // the very first step, as in "leaving and coming back".
        for (std::size_t i = 0; i < c.m.size(); ++i) {
            f.at("m", c.m[i]);
            if (!c.n.empty()) {
                f.at("n", c.n[i]);
            }
            EXPECT_EQ(f.step(), c.expected[i]) << c.name << ", step " << i;
        }
        EXPECT_EQ(f.world.contactCount(), c.contactsAfter) << c.name;
    }
}

TEST(TriggerWorld, RemovingABoxDuringADeliveryEndsItsContactsSilently) {
    struct Case {
        const char* name;
        const char* listener;  // whose Ear acts
        const char* when;      // on which note
        std::function<void(Field&)> act;
        std::vector<Log> expected;  // per step, "m" resting on "s"
        std::size_t boxesLeft;
    };
    // Disabling acts at once: when "m" disables "s" on "m>s:enter", the note "s>m:enter" still due
    // in that delivery is dropped.
    auto disable = [](const char* name) {
        return
            [name](Field& f) { f.scene.find(name)->getComponent<BoxTrigger>()->setEnabled(false); };
    };
    // Destroying waits for the flush in Field::step(), so "s>m:enter" still arrives after "m"
    // destroys "s" on "m>s:enter".
    auto destroy = [](const char* name) {
        return [name](Field& f) { f.scene.destroy(*f.scene.find(name)); };
    };
    // No row expects an exit note, even where both sides had heard the enter. The rows acting on
    // stay need all three steps: one to enter, one to act, one to show the silence.
    const Case cases[] = {
        {"the mover disables the still box on enter",
         "m",
         "m>s:enter",
         disable("s"),
         {{"m>s:enter"}, {}, {}},
         1},
        {"the still box disables itself on enter",
         "s",
         "s>m:enter",
         disable("s"),
         {{"m>s:enter", "s>m:enter"}, {}, {}},
         1},
        {"the mover disables itself on stay",
         "m",
         "m>s:stay",
         disable("m"),
         {{"m>s:enter", "s>m:enter"}, {"m>s:stay"}, {}},
         1},
        {"the still box destroys its object on stay",
         "s",
         "s>m:stay",
         destroy("s"),
         {{"m>s:enter", "s>m:enter"}, {"m>s:stay", "s>m:stay"}, {}},
         1},
        {"the mover destroys the still box's object on enter",
         "m",
         "m>s:enter",
         destroy("s"),
         {{"m>s:enter", "s>m:enter"}, {}, {}},
         1},
    };
    for (const Case& c : cases) {
        Field f;
        f.box("s", 0.0f, false);
        f.box("m", 0.2f, true);
        // `done` lives inside the lambda, hence mutable, and keeps the act to one run. The
        // references to f and c are valid because both outlive the Ear that stores the hook.
        f.ear(c.listener).then = [&f, &c, done = false](const std::string& note) mutable {
            if (!done && note == c.when) {
                done = true;
                c.act(f);
            }
        };
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(f.step(), c.expected[i]) << c.name << ", step " << i;
        }
        EXPECT_EQ(f.world.contactCount(), 0u) << c.name;
        EXPECT_EQ(f.world.boxCount(), c.boxesLeft) << c.name;
    }
}

TEST(TriggerWorld, AListenerMayAddComponentsToItsObjectDuringADelivery) {
    Field f;
    f.box("s", 0.0f, false);
    f.box("m", 0.2f, true);
    constexpr int kAdded = 16;  // enough to make the component list grow
    // The added Ears have no hook of their own, so they record notes without adding more
    // listeners.
    f.ear("s").then = [&f, done = false](const std::string& note) mutable {
        if (!done && note == "s>m:enter") {
            done = true;
            for (int i = 0; i < kAdded; ++i) {
                f.scene.find("s")->addComponent<Ear>(f.log);
            }
        }
    };
    const Log first = f.step();
    // The added listeners are active at once, so they hear the rest of this delivery.
    EXPECT_EQ(first.front(), "m>s:enter");
    // The first Ear of "s" plus 16 added ones give 17 notes; with the single note from "m" the log
    // holds 18.
    EXPECT_EQ(std::count(first.begin(), first.end(), "s>m:enter"), 1 + kAdded);
    EXPECT_EQ(first.size(), 2u + kAdded);
    const Log second = f.step();
    EXPECT_EQ(second.front(), "m>s:stay");
    EXPECT_EQ(std::count(second.begin(), second.end(), "s>m:stay"), 1 + kAdded);
    EXPECT_EQ(second.size(), 2u + kAdded);
}
