#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace mr::engine {

// Named sprites over one or more atlas textures. Sprites keep their address for the life
// of the atlas, so renderers and clips hold plain pointers to them.
class Atlas {
  public:
    // Adds a sprite, or replaces the one of the same name in place.
    const Sprite& add(Sprite sprite);
    const Sprite* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    std::size_t size() const { return sprites_.size(); }

    void addTexture(TextureId texture) { textures_.push_back(texture); }
    const std::vector<TextureId>& textures() const { return textures_; }

    template <typename F>
    void forEach(F&& f) const {
        for (const auto& [name, sprite] : sprites_) {
            f(sprite);
        }
    }

  private:
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::vector<TextureId> textures_;
};

}  // namespace mr::engine
