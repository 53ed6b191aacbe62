#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Event.h"

namespace mr {

// The game's sounds by folder and name ("Clips" / "buySound"), as the sound bank handed
// them to the audio device. Filled once at start; a lookup is a binary search over
// names that allocates nothing, so a frame may look a sound up by the name content gives.
class SoundLibrary {
  public:
    static constexpr std::string_view FAST = "FastSounds";
    static constexpr std::string_view CLIPS = "Clips";
    static constexpr std::string_view LOOPS = "Loops";
    static constexpr std::string_view MUSIC = "Music";

    // `fullName` is "<folder>/<name>"; a name without a folder is ignored (false).
    bool add(std::string_view fullName, engine::ClipId clip);
    engine::ClipId find(std::string_view folder, std::string_view name) const;
    bool contains(std::string_view folder, std::string_view name) const {
        return find(folder, name) != engine::kNoClip;
    }
    // A sound's place in its folder (0..count-1), -1 when there is none by that name:
    // managers keep per-sound records in arrays of that size.
    int indexOf(std::string_view folder, std::string_view name) const;
    int count(std::string_view folder) const;
    // The clip at a place of a folder (kNoClip outside it).
    engine::ClipId clipAt(std::string_view folder, int index) const;
    int size() const;

    // Hears every sound the managers start: a fast sound's name ("Jump"), a clip's or a
    // loop's name, a track's name (a trace of what played, for recordings).
    engine::Event<std::string_view> onPlayed;

  private:
    using Folder = std::vector<std::pair<std::string, engine::ClipId>>;
    const Folder* folder(std::string_view name) const;
    Folder* folder(std::string_view name);

    Folder fast_, clips_, loops_, music_;
};

}  // namespace mr
