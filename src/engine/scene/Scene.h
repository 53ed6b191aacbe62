#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace mr::engine {

// Owns every SceneObject. Objects are destroyed at the end of the frame in which
// destroy() was called; start() of new components runs before the next frame, and a
// component whose object is destroyed before then never starts.
//
// Teardown mirrors set-up: an object's children are torn down first, last to first, then
// the object itself (its components last to first: onDisable, then onDestroy). Whatever
// a handler creates during a teardown is defined: a component added to a dying object
// never wakes, a child given to one is destroyed in the same flush, an object destroyed
// from a handler is torn down in the same flush.
class Scene {
  public:
    static constexpr std::size_t START_RESERVE = 1024;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Marks an object and its subtree (as it is at the end of the frame) for destruction.
    void destroy(SceneObject& object);
    // Destroys every object now (used when a game shuts down).
    void clear();

    SceneObject* find(const std::string& name) const;
    SceneObject* findWithTag(const std::string& tag) const;
    std::size_t objectCount() const { return objects_.size(); }

    // Engine hooks, once per frame.
    void runPendingStarts();
    void flushDestroyed();

  private:
    friend class Component;
    friend class SceneObject;
    void queueStart(Component& c);
    void tearDown(SceneObject& object);
    void dropDestroyedStarts();
    void freeDoomed();

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> startBatch_;  // swapped with pendingStarts_; both keep capacity
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<SceneObject*> destroyBatch_;             // swapped with pendingDestroy_
    std::vector<std::unique_ptr<SceneObject>> freeing_;  // torn down, being freed
    bool doomed_ = false;  // a flush has torn objects down, not yet freed
};

}  // namespace mr::engine
