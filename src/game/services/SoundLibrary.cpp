/*
 * Keeps four folders of sounds, each a vector sorted by name, and finds clips in them by binary
 * search. add keeps the order that every lookup relies on, and find is indexOf followed by clipAt.
 * An unknown folder or name comes back as -1, 0 or kNoClip rather than as an error.
 */
#include "game/services/SoundLibrary.h"

#include <algorithm>

namespace mr {

namespace {

// Folder is deduced as const or not, so add gets an iterator it can insert at and indexOf a
// read-only one.
template <typename Folder>
auto lowerBound(Folder& entries, std::string_view name) {
    return std::lower_bound(entries.begin(), entries.end(), name,
                            [](const auto& entry, std::string_view n) { return entry.first < n; });
}

}  // namespace

const SoundLibrary::Folder* SoundLibrary::folder(std::string_view name) const {
    if (name == FAST) {
        return &fast_;
    }
    if (name == CLIPS) {
        return &clips_;
    }
    if (name == LOOPS) {
        return &loops_;
    }
    if (name == MUSIC) {
        return &music_;
    }
    return nullptr;
}

SoundLibrary::Folder* SoundLibrary::folder(std::string_view name) {
    return const_cast<Folder*>(static_cast<const SoundLibrary*>(this)->folder(name));
}

// Splits at the first slash, so "Clips/a/b" is the sound "a/b" in Clips. kNoClip is refused
// because find returns it for a missing sound. A name added again takes the new clip and keeps its
// place.
bool SoundLibrary::add(std::string_view fullName, engine::ClipId clip) {
    const std::size_t slash = fullName.find('/');
    if (slash == std::string_view::npos || clip == engine::kNoClip) {
        return false;
    }
    Folder* entries = folder(fullName.substr(0, slash));
    const std::string_view name = fullName.substr(slash + 1);
    if (!entries || name.empty()) {
        return false;
    }
    auto it = lowerBound(*entries, name);
    if (it != entries->end() && it->first == name) {
        it->second = clip;
    } else {
        // Inserting moves the later names up by one, so an index taken before this may then mean
        // another sound.
        entries->emplace(it, std::string(name), clip);
    }
    return true;
}

int SoundLibrary::indexOf(std::string_view folderName, std::string_view name) const {
    const Folder* entries = folder(folderName);
    if (!entries) {
        return -1;
    }
    auto it = lowerBound(*entries, name);
    if (it == entries->end() || it->first != name) {
        return -1;
    }
    return static_cast<int>(it - entries->begin());
}

engine::ClipId SoundLibrary::find(std::string_view folderName, std::string_view name) const {
    // A missing name gives -1, which clipAt turns into kNoClip.
    return clipAt(folderName, indexOf(folderName, name));
}

int SoundLibrary::count(std::string_view folderName) const {
    const Folder* entries = folder(folderName);
    return entries ? static_cast<int>(entries->size()) : 0;
}

engine::ClipId SoundLibrary::clipAt(std::string_view folderName, int index) const {
    const Folder* entries = folder(folderName);
    if (!entries || index < 0 || index >= static_cast<int>(entries->size())) {
        return engine::kNoClip;
    }
    return (*entries)[static_cast<std::size_t>(index)].second;
}

int SoundLibrary::size() const {
    return static_cast<int>(fast_.size() + clips_.size() + loops_.size() + music_.size());
}

}  // namespace mr
