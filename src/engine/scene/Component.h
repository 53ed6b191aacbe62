#pragma once

namespace mr::engine {

class SceneObject;

// Behaviour attached to a SceneObject. The lifecycle, in order:
//   awake      once, when the object is first active in the hierarchy
//   onEnable   each time the component becomes active and enabled
//   start      once, before the first frame in which it is active and enabled
//   onDisable  each time it stops being active and enabled
//   onDestroy  once, when the object is destroyed (after onDisable)
// A component ticks only through the events it subscribes to in onEnable.
class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& gameObject() const { return *object_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

  protected:
    Component() = default;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

  private:
    friend class SceneObject;
    friend class Scene;

    void attach(SceneObject& object) { object_ = &object; }
    void runAwake();
    void runEnable();
    void runDisable();
    void runStart();

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // onEnable ran without a matching onDisable
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace mr::engine
