#include "engine/scene/Scene.h"

#include <algorithm>

namespace mr::engine {

Scene::Scene() {
    // Components wait here for start() until the next frame: room for a busy frame's
    // worth, so that first activations in play do not grow the lists.
    pendingStarts_.reserve(START_RESERVE);
    startBatch_.reserve(START_RESERVE);
}

Scene::~Scene() {
    clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.setParent(parent);
    }
    return o;
}

void Scene::destroy(SceneObject& object) {
    if (object.destroyQueued_ || object.tornDown_) {
        return;
    }
    object.destroyQueued_ = true;
    pendingDestroy_.push_back(&object);
}

void Scene::clear() {
    // Roots last to first, each subtree children first; repeated for whatever the
    // teardown itself creates, until every object has been torn down.
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = objects_.size(); i-- > 0;) {
            SceneObject& o = *objects_[i];
            if (!o.tornDown_ && (!o.parent_ || o.parent_->tornDown_)) {
                tearDown(o);
                again = true;
            }
        }
    }
    pendingStarts_.clear();
    startBatch_.clear();
    pendingDestroy_.clear();
    doomed_ = false;
    freeing_.swap(objects_);
    freeDoomed();
}

SceneObject* Scene::find(const std::string& name) const {
    for (const auto& o : objects_) {
        if (o->name() == name) {
            return o.get();
        }
    }
    return nullptr;
}

SceneObject* Scene::findWithTag(const std::string& tag) const {
    for (const auto& o : objects_) {
        if (o->tag() == tag && o->activeInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

void Scene::queueStart(Component& c) {
    pendingStarts_.push_back(&c);
}

void Scene::runPendingStarts() {
    // start() may create further components; those start on the next frame.
    if (pendingStarts_.empty()) {
        return;
    }
    startBatch_.clear();
    startBatch_.swap(pendingStarts_);
    // Indexed: a start() that clears the scene empties the batch.
    for (std::size_t i = 0; i < startBatch_.size(); ++i) {
        startBatch_[i]->runStart();
    }
    startBatch_.clear();
}

void Scene::tearDown(SceneObject& object) {
    if (object.tornDown_) {
        return;
    }
    object.tornDown_ = true;
    doomed_ = true;
    for (std::size_t i = object.children_.size(); i-- > 0;) {
        if (i < object.children_.size()) {
            tearDown(*object.children_[i]);
        }
    }
    object.destroyComponents();
}

void Scene::dropDestroyedStarts() {
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [](const Component* c) { return c->destroyed_; }),
                         pendingStarts_.end());
}

void Scene::flushDestroyed() {
    if (pendingDestroy_.empty()) {
        return;
    }
    // Handlers may destroy further objects; those are torn down in this flush too.
    while (!pendingDestroy_.empty()) {
        destroyBatch_.clear();
        destroyBatch_.swap(pendingDestroy_);
        for (SceneObject* o : destroyBatch_) {
            tearDown(*o);
        }
    }
    destroyBatch_.clear();
    if (!doomed_) {
        return;
    }
    doomed_ = false;
    dropDestroyedStarts();
    for (const auto& o : objects_) {
        SceneObject* parent = o->parent_;
        if (o->tornDown_ && parent && !parent->tornDown_) {
            auto& siblings = parent->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o.get()), siblings.end());
        }
    }
    std::size_t kept = 0;
    for (auto& o : objects_) {
        if (o->tornDown_) {
            freeing_.push_back(std::move(o));
        } else {
            objects_[kept++] = std::move(o);
        }
    }
    objects_.resize(kept);
    freeDoomed();
}

void Scene::freeDoomed() {
    // Outside objects_ and last to first (children usually after their parents), so a
    // destructor sees a consistent scene and parents outlive their children.
    while (!freeing_.empty()) {
        freeing_.pop_back();
    }
}

}  // namespace mr::engine
