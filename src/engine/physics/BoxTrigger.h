#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace mr::engine {

class TriggerWorld;
class BoxTrigger;

// Implemented by components that want to hear about their object's trigger contacts.
class TriggerListener {
  public:
    virtual ~TriggerListener() = default;
    virtual void onTriggerEnter(BoxTrigger& /*self*/, BoxTrigger& /*other*/) {}
    virtual void onTriggerStay(BoxTrigger& /*self*/, BoxTrigger& /*other*/) {}
    virtual void onTriggerExit(BoxTrigger& /*self*/, BoxTrigger& /*other*/) {}
};

// An axis-aligned trigger box (offset and size in world units, scaled with the object).
// Contacts are computed only between a dynamic box and any other box, which is all a
// runner needs (the ape and a few movers against a static world).
class BoxTrigger : public Component {
  public:
    BoxTrigger(TriggerWorld& world, Vec2 offset, Vec2 size, bool dynamic = false)
        : world_(&world), offset_(offset), size_(size), dynamic_(dynamic) {}

    Vec2 offset() const { return offset_; }
    Vec2 size() const { return size_; }
    void setOffset(Vec2 o) { offset_ = o; }
    void setSize(Vec2 s) { size_ = s; }
    bool dynamic() const { return dynamic_; }

    // The box in world units at the object's current position.
    Rect worldRect() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class TriggerWorld;

    TriggerWorld* world_;
    unsigned long long order_ = 0;  // when it joined the world: orders a pair of movers
    Vec2 offset_;
    Vec2 size_;
    bool dynamic_;
};

}  // namespace mr::engine
