#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace mr::engine {

// Owns every SceneObject. Objects are destroyed at the end of the frame in which
// destroy() was called; start() of new components runs before the next frame.
class Scene {
  public:
    static constexpr std::size_t START_RESERVE = 1024;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Marks an object and its children for destruction at the end of the frame.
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

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> startBatch_;  // swapped with pendingStarts_; both keep capacity
    std::vector<SceneObject*> pendingDestroy_;
};

}  // namespace mr::engine
