#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/assembly/SoundWiring.h"
#include "game/services/FastSounds.h"
#include "services/SoundTestGame.h"

using namespace mr;

namespace {

// Every sound a component of a content file names: the fields that hold a sound's name,
// as "<file> <component>.<field> = <name>", with the folder the name must be in.
struct Named {
    std::string where;
    std::string folder;  // "Clips", "Loops", "Music", or "" for a fast-or-clip name
    std::string name;
};

void collect(const nlohmann::json& node, const std::string& file, std::vector<Named>& out) {
    if (node.is_array()) {
        for (const auto& item : node) {
            collect(item, file, out);
        }
        return;
    }
    if (!node.is_object()) {
        return;
    }
    const std::string type = node.contains("type") && node["type"].is_string()
                                 ? node["type"].get<std::string>()
                                 : std::string();
    static const std::set<std::string> kClipFields = {
        "electrocution", "pickingUpTurtle", "gorillaEnterWater", "gorillaChewing", "rebirthGlow"};
    for (const auto& [key, value] : node.items()) {
        if (value.is_string() && !type.empty() && key != "type") {
            const std::string v = value.get<std::string>();
            std::string lower = key;
            for (char& ch : lower) {
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            }
            const std::string where = file + " " + type + "." + key;
            if (type == "SoundManager") {
                out.push_back({where, "Loops", v});
            } else if (type == "MusicManager" || key == "bgMusic") {
                out.push_back({where, "Music", v});
            } else if (key == "bgMusicSecondary") {
                // handed to the music manager, which does not use it
            } else if ((lower.find("sound") != std::string::npos || kClipFields.count(key)) &&
                       !v.empty()) {
                out.push_back({where, "", v});
            }
        } else if (key == "destructionSoundId" && value.is_number_integer()) {
            const auto fast = static_cast<FastSounds>(value.get<int>());
            out.push_back({file + " " + type + ".destructionSoundId", "FastSounds",
                           std::string(fastSoundFileName(fast))});
        }
        collect(value, file, out);
    }
}

std::vector<Named> contentSoundNames() {
    std::vector<Named> names;
    const std::filesystem::path content = test::contentDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        const auto& path = entry.path();
        if (path.extension() != ".json" || path.string().find("/sounds/") != std::string::npos ||
            path.string().find("/localization/") != std::string::npos) {
            continue;
        }
        std::ifstream in(path);
        collect(nlohmann::json::parse(in), std::filesystem::relative(path, content).string(),
                names);
    }
    return names;
}

}  // namespace

// Every effect, clip, loop and track that the code and the content play is in the bank
// the game loaded, under the folder its player looks in.
TEST(SoundNames, EverySoundTheGamePlaysIsInTheBank) {
    test::MainSceneGame g;
    ASSERT_EQ(g.problem, "");
    const auto* library = g.game.find<SoundLibrary>();
    ASSERT_NE(library, nullptr);
    const auto has = [library](const std::string& folder, const std::string& name) {
        return library->contains(folder, name);
    };
    for (int i = 1; i < FAST_SOUNDS_COUNT; ++i) {
        const std::string file(fastSoundFileName(static_cast<FastSounds>(i)));
        EXPECT_TRUE(has("FastSounds", file)) << file;
    }
    // The clips the code names itself.
    for (const char* clip : {"windowSound", "lateralWindowSound", "buySound", "winMission"}) {
        EXPECT_TRUE(has("Clips", clip)) << clip;
    }
    for (const char* role : {"powerDash", "bittenByCrocodile", "gorillaFallLava", "initCheetaSound",
                             "explosionCheetaSound", "crabGrab", "endJumpToSafetyBeach"}) {
        EXPECT_TRUE(has("Clips", std::string(characterSoundClip(role)))) << role;
    }
    const std::vector<Named> named = contentSoundNames();
    EXPECT_GT(named.size(), 40u);
    for (const Named& n : named) {
        if (n.folder.empty()) {
            // The sound links take a fast sound's name or a clip's.
            const FastSounds fast = fastSoundByName(n.name);
            EXPECT_TRUE(fast != FastSounds::None || has("Clips", n.name))
                << n.where << " = " << n.name;
        } else {
            EXPECT_TRUE(!n.name.empty() && has(n.folder, n.name))
                << n.where << " = " << n.folder << "/" << n.name;
        }
    }
}

// The game holds every sound of the catalogue, and no other.
TEST(SoundNames, TheGameHoldsTheCatalogue) {
    test::MainSceneGame g;
    ASSERT_EQ(g.problem, "");
    const auto* library = g.game.find<SoundLibrary>();
    ASSERT_NE(library, nullptr);
    const std::vector<std::string> expected = test::catalogueNames();
    for (const std::string& name : expected) {
        const std::size_t slash = name.find('/');
        EXPECT_TRUE(library->contains(name.substr(0, slash), name.substr(slash + 1))) << name;
    }
    EXPECT_EQ(library->size(), static_cast<int>(expected.size()));
}
