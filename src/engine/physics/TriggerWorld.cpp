/*
 * Finds overlapping boxes by sorting them on x and sweeping, then turns the difference between
 * this step's pairs and the last step's into enter, stay and exit events. step() fills sorted_,
 * current_ and the two parallel lists events_ and eventKinds_, and deliver() passes each event to
 * the listeners of one side. Listeners may call back into add() and remove() during delivery, so
 * these touch the shared lists only in ways that the running loop tolerates.
 */
#include "engine/physics/TriggerWorld.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace mr::engine {

namespace {
enum Kind { kEnter = 0, kStay = 1, kExit = 2 };
}

TriggerWorld::TriggerWorld() {
    boxes_.reserve(1024);
    sorted_.reserve(1024);
    previous_.reserve(64);
    current_.reserve(64);
    events_.reserve(128);
    eventKinds_.reserve(128);
}

// Adding a box twice changes nothing, so it keeps its number. One that left and comes back gets a
// new, higher number.
void TriggerWorld::add(BoxTrigger& box) {
    if (std::find(boxes_.begin(), boxes_.end(), &box) == boxes_.end()) {
        box.order_ = ++joined_;
        boxes_.push_back(&box);
    }
}

void TriggerWorld::remove(BoxTrigger& box) {
    boxes_.erase(std::remove(boxes_.begin(), boxes_.end(), &box), boxes_.end());
    // A box that leaves ends its contacts silently, like a disabled collider.
    auto involves = [&](const Pair& p) { return p.a == &box || p.b == &box; };
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), involves), previous_.end());
    // The next step compares against current_, so a box that returns while still overlapping gets
    // a fresh enter, not a stay.
    current_.erase(std::remove_if(current_.begin(), current_.end(), involves), current_.end());
    // Blanked, not erased: step() may be walking events_ by index, and the indices must keep
    // matching eventKinds_.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (involves(events_[i])) {
            events_[i] = {nullptr, nullptr};
        }
    }
}

void TriggerWorld::step() {
    sorted_.clear();
    for (BoxTrigger* b : boxes_) {
        sorted_.push_back({b, b->worldRect()});
    }
    std::sort(sorted_.begin(), sorted_.end(),
              [](const Entry& l, const Entry& r) { return l.rect.x < r.rect.x; });

    previous_.swap(current_);
    current_.clear();
    // Sweep on x: for each dynamic box, only boxes whose left edge is before its right edge.
    for (std::size_t i = 0; i < sorted_.size(); ++i) {
        const Entry& d = sorted_[i];
        if (!d.box->dynamic()) {
            continue;
        }
        // Starts at 0, not i + 1: a wide static box further left can reach into this one and never
        // searches for itself.
        for (std::size_t j = 0; j < sorted_.size(); ++j) {
            const Entry& o = sorted_[j];
            // Sorted on x, so nothing later can touch either: with a right edge at 5, a box
            // starting at 6 ends the scan.
            if (o.rect.x > d.rect.right()) {
                break;
            }
            if (j == i) {
                continue;
            }
            if (!d.rect.overlaps(o.rect)) {
                continue;
            }
            if (!o.box->dynamic()) {
                current_.push_back({d.box, o.box});
            } else if (d.box->order_ < o.box->order_) {
                // Two moving boxes: one contact, named the same way in every step even
                // when they swap places on x.
                current_.push_back({d.box, o.box});
            }
        }
    }

    events_.clear();
    eventKinds_.clear();
    for (const Pair& p : current_) {
        const bool had = std::find(previous_.begin(), previous_.end(), p) != previous_.end();
        events_.push_back(p);
        eventKinds_.push_back(had ? kStay : kEnter);
    }
    // Pairs left over from the last step have ended.
    for (const Pair& p : previous_) {
        if (std::find(current_.begin(), current_.end(), p) == current_.end()) {
            events_.push_back(p);
            eventKinds_.push_back(kExit);
        }
    }
    // Deliver after the sweep; a listener may disable boxes, which blanks their events.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        deliver(i, true);
        deliver(i, false);
    }
}

void TriggerWorld::deliver(std::size_t event, bool toFirst) {
    if (!events_[event].a) {
        return;
    }
    BoxTrigger& self = toFirst ? *events_[event].a : *events_[event].b;
    BoxTrigger& other = toFirst ? *events_[event].b : *events_[event].a;
    const int kind = eventKinds_[event];
    // Indexed: a listener may add components to its object.
    const auto& components = self.gameObject().components();
    // The event is checked again before each component, since the previous listener may have
    // removed one of the boxes.
    for (std::size_t k = 0; k < components.size() && events_[event].a; ++k) {
        Component* c = components[k].get();
        auto* listener = dynamic_cast<TriggerListener*>(c);
        if (!listener || !c->isActiveAndEnabled()) {
            continue;
        }
        switch (kind) {
            case kEnter:
                listener->onTriggerEnter(self, other);
                break;
            case kStay:
                listener->onTriggerStay(self, other);
                break;
            default:
                listener->onTriggerExit(self, other);
                break;
        }
    }
}

}  // namespace mr::engine
