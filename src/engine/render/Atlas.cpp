/*
 * Keeps sprites by name in a map, replacing them in place so pointers handed out stay valid.
 */
#include "engine/render/Atlas.h"

namespace mr::engine {

const Sprite& Atlas::add(Sprite sprite) {
    auto it = sprites_.find(sprite.name);
    if (it != sprites_.end()) {
        it->second = std::move(sprite);
        return it->second;
    }
    // Copied first, because the sprite itself is moved in the same call.
    std::string key = sprite.name;
    return sprites_.emplace(std::move(key), std::move(sprite)).first->second;
}

const Sprite* Atlas::find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace mr::engine
