#pragma once

#include <cstddef>
#include <vector>

#include "engine/physics/BoxTrigger.h"

namespace mr::engine {

// Computes trigger contacts once per fixed step: a contact begins in the first step of
// overlap (onTriggerEnter), is reported again on every following step while it lasts
// (onTriggerStay) and ends in the first step without overlap (onTriggerExit). Each contact
// is delivered to both boxes' objects, once per step each, the moving box's first; two
// moving boxes make one contact (the one that joined first hears first), whichever way
// they pass each other. Events are collected
// during the sweep and delivered after it. A box that leaves the world (disabled or
// destroyed) ends its contacts silently, also in the middle of a delivery: from then on
// nothing more is delivered about it, nor to its object about it.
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
    void deliver(std::size_t event, bool toFirst);

    std::vector<BoxTrigger*> boxes_;
    std::vector<Entry> sorted_;
    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Pair> events_;
    std::vector<int> eventKinds_;
    unsigned long long joined_ = 0;
};

}  // namespace mr::engine
