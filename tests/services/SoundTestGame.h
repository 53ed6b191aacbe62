#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assembly/MainSceneGame.h"
#include "engine/audio/NullAudioDevice.h"
#include "game/services/FastSoundsManager.h"
#include "game/services/MusicManager.h"
#include "game/services/SoundLibrary.h"
#include "game/services/SoundManager.h"
#include "support/TestSupport.h"

namespace mr::test {

// Every name of content/sounds/catalogue.json with its folder ("Clips/buySound").
inline std::vector<std::string> catalogueNames() {
    std::ifstream in(contentDir() / "sounds" / "catalogue.json");
    const nlohmann::json catalogue = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const auto& name : catalogue.at("fast")) {
        names.push_back("FastSounds/" + name.get<std::string>());
    }
    const std::pair<const char*, const char*> folders[] = {
        {"clips", "Clips/"}, {"loops", "Loops/"}, {"music", "Music/"}};
    for (const auto& [key, folder] : folders) {
        for (const auto& [name, about] : catalogue.at(key).items()) {
            names.push_back(folder + name);
        }
    }
    return names;
}

// The shipped game, headless, with its three sound managers. Sounds the bank did not
// render (none, once every definition exists) are stood in for by clips of `seconds`
// made on the silent device, so the managers' rules can be watched on it.
struct SoundTestGame : MainSceneGame {
    explicit SoundTestGame(double seconds = 1.0) {
        sound = game.find<SoundManager>();
        fast = game.find<FastSoundsManager>();
        music = game.find<MusicManager>();
        library = game.find<SoundLibrary>();
        if (!library) {
            return;
        }
        const std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 8000.0), 1000);
        bool added = false;
        for (const std::string& name : catalogueNames()) {
            const std::size_t slash = name.find('/');
            if (!library->contains(name.substr(0, slash), name.substr(slash + 1))) {
                library->add(name, device().createClip(samples.data(), samples.size(), 1, 8000));
                added = true;
            }
        }
        if (added) {
            sound->resolveSounds();
            fast->loadSounds();
            music->resolveSounds();
            if (music->currentMusic() == engine::kNoClip) {
                music->playMenuLoop();  // as at the game's start
            }
        }
    }

    engine::NullAudioDevice& device() { return platform.nullAudio(); }
    engine::ClipId clip(std::string_view folder, std::string_view name) const {
        return library->find(folder, name);
    }
    int played(std::string_view folder, std::string_view name) {
        return device().timesPlayed(clip(folder, name));
    }
    // Whether some voice plays (or holds paused) this clip, and which.
    engine::VoiceId voiceOf(engine::ClipId c) {
        for (engine::VoiceId v = 0; v < device().voiceCount(); ++v) {
            if (device().voiceClip(v) == c) {
                return v;
            }
        }
        return engine::kNoVoice;
    }

    SoundManager* sound = nullptr;
    FastSoundsManager* fast = nullptr;
    MusicManager* music = nullptr;
    SoundLibrary* library = nullptr;
};

}  // namespace mr::test
