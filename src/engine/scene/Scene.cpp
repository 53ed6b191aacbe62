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
    if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), &object) ==
        pendingDestroy_.end()) {
        pendingDestroy_.push_back(&object);
    }
    for (SceneObject* child : object.children_) {
        destroy(*child);
    }
}

void Scene::clear() {
    // Children first, so parents outlive the teardown of their subtree.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        (*it)->destroyComponents();
    }
    pendingStarts_.clear();
    pendingDestroy_.clear();
    objects_.clear();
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
    for (Component* c : startBatch_) {
        c->runStart();
    }
    startBatch_.clear();
}

void Scene::flushDestroyed() {
    if (pendingDestroy_.empty()) {
        return;
    }
    std::vector<SceneObject*> batch;
    batch.swap(pendingDestroy_);
    for (SceneObject* o : batch) {
        o->destroyComponents();
        for (auto& c : o->components_) {
            pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), c.get()),
                                 pendingStarts_.end());
        }
    }
    for (SceneObject* o : batch) {
        if (o->parent_ && std::find(batch.begin(), batch.end(), o->parent_) == batch.end()) {
            auto& siblings = o->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
        }
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<SceneObject>& p) {
                                      return std::find(batch.begin(), batch.end(), p.get()) !=
                                             batch.end();
                                  }),
                   objects_.end());
}

}  // namespace mr::engine
