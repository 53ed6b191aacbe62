// The local saved-games client that carries the cloud snapshot: where it keeps snapshots,
// results a frame later as the platform delivers them, failures by status, and the local
// player's sign-in.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/services/LocalGameServices.h"
#include "game/services/LocalSavedGames.h"
#include "game/services/MRSocialManager.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

using K = ProfileData;

// One load result as the listener received it. `data` is empty both for a new snapshot and for a
// failure, so only `result` tells them apart.
struct Load {
    std::string result;
    std::vector<std::uint8_t> data;
};

// The client with the profile store and the run loop, on a game whose data directory may
// hold a config file.
struct Client {
    explicit Client(std::filesystem::path dataDir, std::optional<std::string> config = {}) {
        // An empty directory means a game without one, so there is no place for a config file.
        // This has to happen before `dataDir` is moved into the options.
        if (!dataDir.empty() && config) {
            std::filesystem::create_directories(dataDir);
            test::writeFile(dataDir / "config.json", *config);
        }
        GameOptions o;
        o.echoLog = false;
        o.logToFile = false;
        o.dataDir = std::move(dataDir);
        game = std::make_unique<Game>(platform, o, marimboAssembly());
        game->log().setCapture(true);
        objects = &game->scene().createObject("Services");
        // Inactive until start(), so that seeds are in the store before the profile is loaded.
        objects->setActive(false);
        profile = &objects->addComponent<ProfileManager>(*game);
        logic = &objects->addComponent<GameLogic>(*game);
        saved = &objects->addComponent<LocalSavedGames>(*game);
        // The automatic sign-in at the late start is the social manager's, on the local
        // game services.
        game->addService<IGameServices>(
            std::make_unique<LocalGameServices>(std::vector<LocalGameServices::Record>{}));
        objects->addComponent<MRSocialManager>(*game);
        // The listeners capture `this`, so a Client must stay at its address. No cloud manager is
        // added here, which means nothing reacts to the results and nothing is uploaded unless a
        // test does it.
        saved->SetSaveGameListeners(
            [this](const std::string& result, const std::vector<std::uint8_t>& data) {
                loads.push_back({result, data});
            },
            [this](const std::string& result) { saves.push_back(result); });
    }
    // Seeds are written before the activation because the profile reads the store when the scene
    // starts.
    void start(std::initializer_list<std::pair<K, int>> seeds = {}) {
        for (const auto& [k, v] : seeds) {
            game->settings().set(profileDataName(k), v);
        }
        objects->setActive(true);
        game->frame();
    }
    // The first frame completes the sign-in and the second delivers the load that it starts.
    // Clearing that result lets tests count only the loads they ask for themselves.
    void signIn() {
        saved->login();
        game->frame();
        game->frame();
        loads.clear();  // the sign-in's own load of the main snapshot
    }

    engine::HeadlessPlatform platform;
    std::unique_ptr<Game> game;
    engine::SceneObject* objects = nullptr;
    ProfileManager* profile = nullptr;
    GameLogic* logic = nullptr;
    LocalSavedGames* saved = nullptr;
    std::vector<Load> loads;
    std::vector<std::string> saves;
};

std::vector<std::uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(LocalSavedGames, TheCloudFolderComesFromTheConfigFile) {
    test::TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    const std::filesystem::path elsewhere = dir.path() / "Synced" / "Marimbo";
    struct Row {
        const char* name;
        std::optional<std::string> config;
        std::filesystem::path folder;
        bool complains;
    };
    // A relative folder is resolved against the data directory, while an absolute one is used as
    // it is. A missing file or key quietly gives the default; a value that cannot be used gives
    // the same default and a log message.
    const Row rows[] = {
        {"no config file", std::nullopt, data / "cloud", false},
        {"no cloud folder named", "{}", data / "cloud", false},
        {"relative to the data directory", R"({"cloudFolder": "sync/here"})",
         data / "sync" / "here", false},
        {"absolute", "{\"cloudFolder\": \"" + elsewhere.string() + "\"}", elsewhere, false},
        {"not JSON", "cloudFolder = /tmp", data / "cloud", true},
        {"not a path", R"({"cloudFolder": 3})", data / "cloud", true},
        {"empty", R"({"cloudFolder": ""})", data / "cloud", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Otherwise a row without a config file would pick up the one left by an earlier row.
        std::filesystem::remove_all(data);
        // Not started: the folder is already settled once the client is part of the game.
        Client c(data, row.config);
        EXPECT_EQ(c.saved->folder(), row.folder);
        EXPECT_EQ(c.game->log().contains("the cloud folder stays"), row.complains);
    }
}

TEST(LocalSavedGames, SnapshotsAreFilesAndResultsArriveOnTheNextFrame) {
    test::TempDir dir;
    Client c(dir.path());
    c.start();
    c.signIn();

    c.saved->LoadSnapshot("MRSave");
    // Results are held back until the next frame, so a caller never gets its listener called from
    // inside the request.
    EXPECT_TRUE(c.loads.empty());
    c.game->frame();
    ASSERT_EQ(c.loads.size(), 1u);
    EXPECT_EQ(c.loads[0].result, "Success");
    EXPECT_TRUE(c.loads[0].data.empty());  // a new snapshot

    // The length is given because the text holds a zero byte, at which a plain string literal
    // would end: 2 bytes, the 8 letters and 1 more make 11. It shows that snapshots are treated as
    // raw bytes.
    const std::vector<std::uint8_t> data = bytes(std::string("\x00\x01snapshot\xff", 11));
    c.saved->SaveSnapshot("MRSave", "Marimbo main save", data);
    // Only the result waits for the frame. The file itself is written within the call, which is
    // why it can be read below before the next frame.
    EXPECT_TRUE(c.saves.empty());
    // Already on disk, whole, with nothing left over.
    const std::filesystem::path file = dir.path() / "cloud" / "MRSave.snapshot";
    EXPECT_EQ(bytes(test::readFile(file)), data);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    EXPECT_NE(test::readFile(dir.path() / "cloud" / "MRSave.json").find("Marimbo main save"),
              std::string::npos);
    c.game->frame();
    EXPECT_EQ(c.saves, std::vector<std::string>{"Success"});

    c.saved->LoadSnapshot("MRSave");
    c.game->frame();
    ASSERT_EQ(c.loads.size(), 2u);
    EXPECT_EQ(c.loads[1].data, data);
}

TEST(LocalSavedGames, WithoutADataDirectorySnapshotsStayInMemory) {
    Client c({});
    c.start();
    c.signIn();
    EXPECT_TRUE(c.saved->folder().empty());
    // The load is requested in the same frame and already sees these bytes, so the memory store is
    // also updated within the call. Both results then arrive in one frame.
    c.saved->SaveSnapshot("MRSave", "Marimbo main save", bytes("abc"));
    c.saved->LoadSnapshot("MRSave");
    c.game->frame();
    ASSERT_EQ(c.loads.size(), 1u);
    EXPECT_EQ(c.loads[0].data, bytes("abc"));
    EXPECT_EQ(c.saves, std::vector<std::string>{"Success"});
}

TEST(LocalSavedGames, FailuresAreReportedByStatus) {
    test::TempDir dir;
    const std::filesystem::path cloud = dir.path() / "cloud";
    struct Row {
        const char* name;
        bool signedIn;
        std::string fileName;
        std::string expected;
    };
    const Row rows[] = {
        {"signed out", false, "MRSave", "AuthenticationError"},
        {"a path instead of a name", true, "../outside", "BadInputError"},
        {"no name", true, "", "BadInputError"},
        {"a folder where the file should be", true, "Blocked", "InternalError"},
    };
    // A folder with the snapshot's file name can be neither read nor replaced as a file, which
    // makes both requests fail without relying on file permissions.
    std::filesystem::create_directories(cloud / "Blocked.snapshot");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Client c(dir.path());
        // Starting does not sign in by itself here, because the main menu intro is never reported
        // as finished. The signed-out row depends on that.
        c.start();
        if (row.signedIn) {
            c.signIn();
        }
        // Load and save are separate requests, and each must report the failure through its own
        // listener on the next frame.
        c.saved->LoadSnapshot(row.fileName);
        c.saved->SaveSnapshot(row.fileName, "d", bytes("x"));
        c.game->frame();
        ASSERT_EQ(c.loads.size(), 1u);
        EXPECT_EQ(c.loads[0].result, row.expected);
        EXPECT_TRUE(c.loads[0].data.empty());
        EXPECT_EQ(c.saves, std::vector<std::string>{row.expected});
    }
    // "../outside" taken from the cloud folder would end up here, one level above it. The check
    // shows that the name was refused before anything was written.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "outside.snapshot"));
    EXPECT_FALSE(std::filesystem::exists(cloud / "MRSave.snapshot"));
}

TEST(LocalSavedGames, ASnapshotOverThePlatformLimitDoesNotLoad) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "cloud");
    // One byte over the limit, the smallest size that has to be refused.
    test::writeFile(dir.path() / "cloud" / "MRSave.snapshot",
                    std::string(LocalSavedGames::MAX_SNAPSHOT_BYTES + 1, 'x'));
    Client c(dir.path());
    c.start();
    // The sign-in's own load of this file fails as well; signIn() clears that result, so the one
    // counted below is from the explicit request.
    c.signIn();
    c.saved->LoadSnapshot("MRSave");
    c.game->frame();
    ASSERT_EQ(c.loads.size(), 1u);
    EXPECT_EQ(c.loads[0].result, "InternalError");
    EXPECT_TRUE(c.game->log().contains("cannot load the snapshot MRSave"));
}

TEST(LocalSavedGames, SignInOpensTheMainSnapshotUnlessCloudSyncIsOff) {
    struct Row {
        int cloudEnabled;
        int cloudAfter;
        bool loads;
    };
    for (const Row row : {Row{ProfileManager::NEVER_SETTED, ProfileManager::TURNED_ON, true},
                          Row{ProfileManager::TURNED_ON, ProfileManager::TURNED_ON, true},
                          Row{ProfileManager::TURNED_OFF, ProfileManager::TURNED_OFF, false}}) {
        SCOPED_TRACE(row.cloudEnabled);
        test::TempDir dir;
        Client c(dir.path());
        // Avoiding the automatic sign-in makes login() below the only way in. It also gives the
        // last check a 1 that must turn into 0.
        c.start({{K::cloudEnabled, row.cloudEnabled}, {K::avoidStartSignIn, 1}});
        EXPECT_FALSE(c.saved->isAuthenticated());
        c.saved->login();
        EXPECT_FALSE(c.saved->isAuthenticated());
        c.game->frame();
        EXPECT_TRUE(c.saved->isAuthenticated());
        EXPECT_TRUE(c.game->log().contains("loginSucceedEvent"));
        // The sign-in needed one frame, and the load it starts needs another before its result can
        // be counted.
        c.game->frame();
        EXPECT_EQ(c.loads.size(), row.loads ? 1u : 0u);
        // Saved at once.
        EXPECT_EQ(c.game->settings().get("cloudEnabled", -1), row.cloudAfter);
        // A sign-in by the player lifts the block on the automatic one, and this is stored at
        // once. The fallback of -1 would reveal a key that was never written.
        EXPECT_EQ(c.game->settings().get("avoidStartSignIn", -1), 0);
    }
}

TEST(LocalSavedGames, TheLateStartSignsInOnlyWhenNotAvoided) {
    struct Row {
        int avoidStartSignIn;
        bool lowMemory;
        bool signsIn;
    };
    // Only the value 1 avoids the sign-in, so 5 behaves like 0. Low memory prevents it even when
    // the stored value would allow it.
    for (const Row row :
         {Row{0, false, true}, Row{1, false, false}, Row{5, false, true}, Row{0, true, false}}) {
        SCOPED_TRACE(std::to_string(row.avoidStartSignIn) + (row.lowMemory ? " low memory" : ""));
        test::TempDir dir;
        Client c(dir.path());
        c.game->quality().hasLowMemory = row.lowMemory;
        c.start({{K::avoidStartSignIn, row.avoidStartSignIn}});
        // The automatic sign-in waits for the end of the intro; the frame after it delivers the
        // result.
        c.logic->OnMainMenuIntroFinished();
        c.game->frame();
        EXPECT_EQ(c.saved->isAuthenticated(), row.signsIn);
        // A successful sign-in resets the value, so 5 becomes 0. When none happens the stored
        // value is left alone, and 1 stays 1.
        EXPECT_EQ(c.profile->getData(K::avoidStartSignIn), row.signsIn ? 0 : row.avoidStartSignIn);
    }
}

TEST(LocalSavedGames, ALogoutStopsTheAutomaticSignIn) {
    test::TempDir dir;
    Client c(dir.path());
    c.start();
    c.signIn();
    // Unlike a login, this takes effect within the call, and the stored value is written without
    // waiting for a frame or a save.
    c.saved->logout();
    EXPECT_FALSE(c.saved->isAuthenticated());
    EXPECT_EQ(c.game->settings().get("avoidStartSignIn"), 1);
    // Requests after the logout are still answered a frame later, with a failure and not with
    // silence.
    c.saved->LoadSnapshot("MRSave");
    c.game->frame();
    ASSERT_EQ(c.loads.size(), 1u);
    EXPECT_EQ(c.loads[0].result, "AuthenticationError");
}

}  // namespace
}  // namespace mr
