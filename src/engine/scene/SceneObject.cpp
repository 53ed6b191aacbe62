/*
 * Keeps the parent and child links of the scene tree and derives world position, scale and
 * activity from them on demand, so nothing cached can go stale. Changes to activity, whether from
 * setActive, setParent or a newly adopted component, end in the runAwake, runEnable and runDisable
 * guards of Component. Handlers run in the middle of these walks and may change the tree, so loops
 * that call them use indices. Teardown by the scene ends in destroyComponents.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace mr::engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

Vec3 SceneObject::position() const {
    if (!parent_) {
        return transform_.localPosition;
    }
    // With a parent at x = 10 and scale 2, a local x of 3 gives 10 + 3 * 2 = 16. Scale is
    // two-dimensional, so z offsets are added unscaled.
    const Vec3 base = parent_->position();
    const Vec2 s = parent_->lossyScale();
    const Vec3& l = transform_.localPosition;
    return {base.x + l.x * s.x, base.y + l.y * s.y, base.z + l.z};
}

void SceneObject::setPosition(Vec3 world) {
    if (!parent_) {
        transform_.localPosition = world;
        return;
    }
    const Vec3 base = parent_->position();
    const Vec2 s = parent_->lossyScale();
    // The inverse of position(): world x 16 under that parent gives (16 - 10) / 2 = 3. On an axis
    // scaled to zero no local value can reach the target, so 0 is stored instead of dividing.
    transform_.localPosition = {s.x != 0.0f ? (world.x - base.x) / s.x : 0.0f,
                                s.y != 0.0f ? (world.y - base.y) / s.y : 0.0f, world.z - base.z};
}

Vec2 SceneObject::lossyScale() const {
    Vec2 s = transform_.localScale;
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        s.x *= p->transform_.localScale.x;
        s.y *= p->transform_.localScale.y;
    }
    return s;
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) {
            return false;
        }
    }
    return true;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Under an inactive parent the object's effective activity stays false either way, so just the
    // flag is stored and no handler runs.
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    if (parentActive) {
        propagateActivation(active);
    }
}

void SceneObject::propagateActivation(bool nowActive) {
    // Indices, not iterators: a handler may add components or children to this object.
    // Each step checks that the walk still applies, since a handler may flip it back.
    if (nowActive) {
        // A separate pass, so that the components present have run awake() before the first
        // onEnable() and may rely on one another there. One added by a handler has already been
        // run by adopt(); the flags in Component make the second call do nothing.
        for (std::size_t i = 0; i < components_.size() && activeInHierarchy(); ++i) {
            components_[i]->runAwake();
        }
        for (std::size_t i = 0; i < components_.size() && activeInHierarchy(); ++i) {
            if (components_[i]->enabled()) {
                components_[i]->runEnable();
            }
        }
        for (std::size_t i = 0; i < children_.size() && activeInHierarchy(); ++i) {
            if (children_[i]->activeSelf_) {
                children_[i]->propagateActivation(true);
            }
        }
        return;
    }
    for (std::size_t i = children_.size(); i-- > 0;) {
        if (activeInHierarchy()) {
            return;
        }
        // The index is checked again because a handler may have moved children away and shortened
        // the list.
        if (i < children_.size() && children_[i]->activeSelf_) {
            children_[i]->propagateActivation(false);
        }
    }
    for (std::size_t i = components_.size(); i-- > 0;) {
        if (activeInHierarchy()) {
            return;
        }
        if (i < components_.size()) {
            components_[i]->runDisable();
        }
    }
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) {
        return;
    }
    // Both values depend on parent_, so they must be read before the link changes.
    const Vec3 world = position();
    const bool wasActive = activeInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (parent_->tornDown_) {
            scene_->destroy(*this);  // a child given to a dying object dies with it
        }
    }
    if (keepWorldPosition) {
        setPosition(world);
    }
    // Compared after the move, so handlers run once and only if the effective activity differs;
    // moving between two active parents triggers none.
    const bool isActive = activeInHierarchy();
    if (wasActive != isActive) {
        propagateActivation(isActive);
    }
}

SceneObject* SceneObject::findChild(const std::string& name) const {
    // Depth first: a child's whole subtree is searched before its next sibling, so a deep match
    // under the first child wins over a direct second child.
    for (SceneObject* child : children_) {
        if (child->name_ == name) {
            return child;
        }
        if (SceneObject* deeper = child->findChild(name)) {
            return deeper;
        }
    }
    return nullptr;
}

void SceneObject::adopt(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.attach(*this);
    components_.push_back(std::move(component));
    if (tornDown_) {
        c.destroyed_ = true;  // added during its object's teardown: it never wakes
        return;
    }
    if (activeInHierarchy()) {
        c.runAwake();
        if (c.enabled()) {
            c.runEnable();
        }
    }
}

void SceneObject::destroyComponents() {
    for (auto& c : components_) {
        c->destroyed_ = true;  // from here on nothing on this object wakes, enables or starts
    }
    // The onDisable calls all finish before the first onDestroy. runDisable tests live_ and not
    // destroyed_, so it still works after the marking above.
    for (std::size_t i = components_.size(); i-- > 0;) {
        components_[i]->runDisable();
    }
    for (std::size_t i = components_.size(); i-- > 0;) {
        // A component that never ran awake() gets no onDestroy() either, which keeps the two
        // paired.
        if (components_[i]->awoken_) {
            components_[i]->onDestroy();
        }
    }
}

}  // namespace mr::engine
