/*
 * Pins down what happens to an event's handlers when the list changes while it is being fired.
 * Handlers given to add are removed by token, and such a change waits for the next firing.
 * Handlers given to subscribe belong to a Subscription, and ending that drops the handler at once,
 * even in the middle of a firing. The last test also reads the shared allocation counter, which it
 * switches on around a single fire.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "support/AllocationCounter.h"

using mr::engine::AnswerEvent;
using mr::engine::Event;
using mr::engine::EventToken;

TEST(Event, HandlersRunInOrderOfAdding) {
    Event<int> e;
    std::vector<int> calls;
    // Each handler records v * 10 plus its own number, so fire(3) yields 31 and then 32, which
    // shows the argument as well as the order.
    e.add([&](int v) { calls.push_back(v * 10 + 1); });
    e.add([&](int v) { calls.push_back(v * 10 + 2); });
    e.fire(3);
    EXPECT_EQ(calls, (std::vector<int>{31, 32}));
}

TEST(Event, ChangesDuringAFiringTakeEffectFromTheNextFiring) {
    Event<> e;
    std::vector<int> calls;
    // Both tokens exist before the first handler because it captures them by reference; they are
    // filled in by the time fire reads them.
    EventToken self = 0;
    EventToken second = 0;
    // The first handler removes itself and the second, and adds a third.
    self = e.add([&] {
        calls.push_back(1);
        e.remove(self);
        e.remove(second);
        e.add([&] { calls.push_back(3); });
    });
    second = e.add([&] { calls.push_back(2); });
    e.fire();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    e.fire();
    EXPECT_EQ(calls, (std::vector<int>{3}));
}

TEST(Event, RemovingAnUnknownTokenChangesNothing) {
    Event<> e;
    int n = 0;
    auto t = e.add([&] { ++n; });
    // Neither a token that was never handed out nor 0 may take the live handler with it, which the
    // count after the next firing proves.
    EXPECT_FALSE(e.remove(t + 100));
    EXPECT_FALSE(e.remove(0));
    e.fire();
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(e.remove(t));
    EXPECT_TRUE(e.empty());
    e.fire();
    EXPECT_EQ(n, 1);
}

TEST(AnswerEvent, LastHandlerAnswerCountsAndEmptyAnswersFalse) {
    AnswerEvent<> e;
    EXPECT_FALSE(e.fire());
    e.add([] { return true; });
    EXPECT_TRUE(e.fire());
    // The later false replaces the earlier true, so the answers are not combined with an "or".
    e.add([] { return false; });
    EXPECT_FALSE(e.fire());
}

TEST(Event, AHandlerAddedAndRemovedWithinOneFiringNeverRuns) {
    Event<> e;
    int late = 0;
    e.add([&] {
        // Every firing adds and removes a fresh handler. The second fire would expose one left
        // over from the first.
        const auto t = e.add([&] { ++late; });
        e.remove(t);
    });
    e.fire();
    e.fire();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(e.size(), 1u);
}

TEST(Event, SizeCountsWhatTheNextFiringCalls) {
    Event<> e;
    std::size_t seen = 0;
    EventToken self = 0;
    self = e.add([&] {
        e.remove(self);
        e.add([] {});
        e.add([] {});
        // Read while the handler is still running: one handler, less itself, plus two new ones
        // gives 2, the same as after the firing.
        seen = e.size();
    });
    e.fire();
    EXPECT_EQ(seen, 2u);
    EXPECT_EQ(e.size(), 2u);
}

TEST(Event, ClearDuringAFiringLetsTheFiringFinish) {
    Event<> e;
    std::vector<int> calls;
    e.add([&] {
        calls.push_back(1);
        e.clear();
    });
    e.add([&] { calls.push_back(2); });
    // The first fire still reaches the second handler after the clear. The second fire finds no
    // handlers, so nothing more is recorded.
    e.fire();
    e.fire();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(e.empty());
}

using mr::engine::Subscription;

TEST(Subscription, EndingDropsTheHandlerAtOnceEvenDuringAFiring) {
    struct Case {
        const char* name;
        // What the first handler does to the second one's subscription.
        void (*end)(Subscription& second);
        std::vector<int> firstFiring;
        std::vector<int> secondFiring;
    };
    const Case cases[] = {
        {"reset", [](Subscription& s) { s.reset(); }, {1}, {1}},
        {"reassigned empty", [](Subscription& s) { s = Subscription(); }, {1}, {1}},
        {"moved into a subscription that ends",
         [](Subscription& s) { Subscription(std::move(s)).reset(); },
         {1},
         {1}},
        {"moved into one that lives on",
         [](Subscription& s) {
             // Static so that it outlives the callback and keeps the handler alive for the second
             // firing. It also outlives this case's event, so an event must be able to go before
             // its subscription.
             static Subscription keeper;
             keeper = std::move(s);
         },
         {1, 2},
         {1, 2}},
    };
    for (const Case& c : cases) {
        Event<> e;
        std::vector<int> calls;
        Subscription second;
        // Limits the ending to the first firing, since the second subscription has been emptied or
        // moved from by then.
        bool ended = false;
        // Subscribed ahead of the second handler, whose turn is therefore still to come when its
        // subscription is ended.
        Subscription first = e.subscribe([&] {
            calls.push_back(1);
            if (!ended) {
                ended = true;
                c.end(second);
            }
        });
        second = e.subscribe([&] { calls.push_back(2); });
        e.fire();
        EXPECT_EQ(calls, c.firstFiring) << c.name;
        calls.clear();
        e.fire();
        EXPECT_EQ(calls, c.secondFiring) << c.name;
    }
}

TEST(Subscription, AnOwnerDestroyedDuringAFiringIsNeverCalledAgain) {
    // Owners hold their subscriptions as members; a handler between them destroys both.
    struct Owner {
        // The id is added to the fired value, so fire(1) records 101 for the first owner and would
        // record 201 for the second.
        Owner(Event<int>& e, std::vector<int>& calls, int id)
            : sub(e.subscribe([&calls, id](int v) { calls.push_back(v + id); })) {}
        Subscription sub;
    };
    Event<int> e;
    std::vector<int> calls;
    std::unique_ptr<Owner> before;
    std::unique_ptr<Owner> after;
    before = std::make_unique<Owner>(e, calls, 100);
    // Its place between the two owners matters: one has already run and the other is still waiting
    // when both are destroyed.
    Subscription killer = e.subscribe([&](int) {
        before.reset();
        after.reset();
    });
    after = std::make_unique<Owner>(e, calls, 200);
    e.fire(1);
    EXPECT_EQ(calls, (std::vector<int>{101}));  // "after" went before its turn came
    e.fire(2);
    EXPECT_EQ(calls, (std::vector<int>{101}));
    EXPECT_EQ(e.size(), 1u);
}

TEST(Subscription, AnEventThatGoesFirstLeavesItsSubscriptionsInactive) {
    // Declared outside the block so that both outlive the event they belong to.
    Subscription a;
    Subscription b;
    {
        Event<> e;
        a = e.subscribe([] {});
        b = e.subscribe([] {});
        EXPECT_TRUE(a.active());
        EXPECT_EQ(e.size(), 2u);
    }
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(b.active());
    a.reset();  // harmless
}

TEST(Subscription, ADestroyedSubscriptionRemovesItsHandler) {
    Event<> e;
    int n = 0;
    {
        Subscription s = e.subscribe([&] { ++n; });
        e.fire();
    }
    e.fire();
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(e.empty());
}

// Once a list has grown to its working size, a handler added while it fires (an area that
// starts waiting from inside the frame event) allocates nothing.
TEST(Event, AddingDuringAFiringAllocatesNothingOnceTheListHasGrown) {
    Event<> event;
    std::vector<mr::engine::Subscription> owned;
    // Both vectors get their room in advance, because their own growth would otherwise be counted
    // as allocations of the firing.
    owned.reserve(8);
    for (int i = 0; i < 4; ++i) {
        owned.push_back(event.subscribe([] {}));
    }
    std::vector<mr::engine::Subscription> added;
    added.reserve(4);
    bool adding = false;
    owned.push_back(event.subscribe([&] {
        if (adding) {
            added.push_back(event.subscribe([] {}));
        }
    }));
    adding = true;
    // Counting covers the fire call alone; setup and the expectations may allocate as they like.
    g_allocations = 0;
    g_counting = true;
    event.fire();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(event.size(), 6u);  // the handler added during the firing is in from now on
}
