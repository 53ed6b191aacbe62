#pragma once

#include <cstddef>
#include <vector>

#include "engine/physics/BoxTrigger.h"

namespace mr::engine {

// Computes trigger contacts once per fixed step: a contact begins in the first step of
// overlap and is reported again on every step while it lasts; an exit is reported in the
// first step without overlap. Events are collected during the sweep and delivered after it.
class TriggerWorld {
  public:
    TriggerWorld();

    void add(BoxTrigger& box);
    void remove(BoxTrigger& box);
    void step();

    std::size_t boxCount() const { return boxes_.size(); }
    std::size_t contactCount() const { return current_.size(); }

  private:
    struct Pair {
        BoxTrigger* a;  // the dynamic box
        BoxTrigger* b;
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct Entry {
        BoxTrigger* box;
        Rect rect;
    };
    static void deliver(BoxTrigger& self, BoxTrigger& other, int kind);

    std::vector<BoxTrigger*> boxes_;
    std::vector<Entry> sorted_;
    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Pair> events_;
    std::vector<int> eventKinds_;
};

}  // namespace mr::engine
