#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace mr::engine {

class Scene;

struct Transform {
    Vec3 localPosition;
    float localRotation = 0.0f;  // degrees, counter-clockwise
    Vec2 localScale{1.0f, 1.0f};
};

// A named, tagged node of the scene with a transform, a parent and components.
class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // World position: parents' positions and scales applied (rotation is local only).
    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 localPosition() const { return transform_.localPosition; }
    void setLocalPosition(Vec3 p) { transform_.localPosition = p; }
    Vec2 lossyScale() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    void setParent(SceneObject* parent, bool keepWorldPosition = false);
    const std::vector<SceneObject*>& children() const { return children_; }
    // Room for `count` children, so an object that takes pooled children in and out
    // does not allocate in a steady frame.
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    SceneObject* findChild(const std::string& name) const;

    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        adopt(std::move(owned));
        return ref;
    }

    template <typename T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }

    template <typename T>
    T* getComponentInChildren() const {
        if (T* t = getComponent<T>()) {
            return t;
        }
        for (SceneObject* child : children_) {
            if (T* t = child->getComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    template <typename T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (T* t = o->getComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;

    void adopt(std::unique_ptr<Component> component);
    // Called when this object's effective activity changed; walks the subtree. Enabling
    // goes parent first, first child to last; disabling mirrors it: children last to
    // first, then this object's components last to first. Components or children added
    // on the way are handled as they arrive and never visited twice; a handler that flips
    // the activity again ends the walk, so nothing is enabled on an inactive object.
    void propagateActivation(bool nowActive);
    // This object's components, last to first: onDisable of the live ones, then onDestroy.
    void destroyComponents();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    bool activeSelf_ = true;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool destroyQueued_ = false;  // Scene::destroy was called; torn down at the frame's end
    bool tornDown_ = false;       // its teardown has begun; freed when the flush ends
};

}  // namespace mr::engine
