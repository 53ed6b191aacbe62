#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace mr::engine {

// The fixed drawing order of the game, back to front. UI is drawn with its own camera.
enum class SortingLayer : int { Background = 0, Default, World, Player, Foreground, UI };

constexpr int kSortingLayerCount = 6;

constexpr std::array<std::string_view, kSortingLayerCount> kSortingLayerNames = {
    "Background", "Default", "World", "Player", "Foreground", "UI"};

constexpr std::string_view sortingLayerName(SortingLayer layer) {
    const int i = static_cast<int>(layer);
    return i >= 0 && i < kSortingLayerCount ? kSortingLayerNames[static_cast<std::size_t>(i)]
                                            : std::string_view{};
}

constexpr std::optional<SortingLayer> sortingLayerFromName(std::string_view name) {
    for (int i = 0; i < kSortingLayerCount; ++i) {
        if (kSortingLayerNames[static_cast<std::size_t>(i)] == name) {
            return static_cast<SortingLayer>(i);
        }
    }
    return std::nullopt;
}

}  // namespace mr::engine
