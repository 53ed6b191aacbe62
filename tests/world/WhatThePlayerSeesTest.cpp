// What the player sees of the real game (content/main_scene.json on the headless backend,
// which keeps every drawing query working): the ape stands at the start from the menu on,
// on ground tiles across the screen; into the Cave he drops to its ground and stays on
// screen; the water crocodile's sparks appear at its head.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxTrigger.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/MRObject.h"
#include "game/objects/MRParticle.h"
#include "game/player/MRCamera.h"
#include "game/player/MainCharacter.h"
#include "game/progression/ProfileManager.h"
#include "game/world/Area.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"
#include "game/world/WaterCrocodile.h"
#include "support/GuiTaps.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

engine::PlatformSettings screen(int width, int height) {
    engine::PlatformSettings s;
    s.headless = true;
    s.width = width;
    s.height = height;
    return s;
}

struct BootedGame {
    explicit BootedGame(int width = 1280, int height = 720)
        : platform(screen(width, height)),
          game(platform, GameOptions{5, {}, test::contentDir(), false, false}, marimboAssembly()) {
        game.log().setCapture(true);
        problem = game.boot();
        game.frame();  // the scene starts: the game is on its menu
        // A player who has done the guided first run: the run is the generated world.
        if (auto* profile = game.find<ProfileManager>()) {
            profile->setData(ProfileData::tutorialEnabled, ProfileManager::TURNED_OFF);
        }
        logic = game.find<GameLogic>();
        camera = game.find<MRCamera>();
        scenes = game.find<SceneManager>();
        spawner = game.find<SpawnManager>();
        if (logic && logic->mainCharacterObject()) {
            apeObject = logic->mainCharacterObject();
            ape = apeObject->getComponent<MainCharacter>();
        }
        introApe = game.scene().find("IntroApe");
    }
    // The player starts a run from the menu: a first question answered, then Play.
    void tap() { test::playFromMainMenu(game, platform); }
    engine::Rect view() const { return camera->mainCamera().visibleBox(); }

    engine::HeadlessPlatform platform;
    Game game;
    std::string problem;
    GameLogic* logic = nullptr;
    MRCamera* camera = nullptr;
    SceneManager* scenes = nullptr;
    SpawnManager* spawner = nullptr;
    engine::SceneObject* apeObject = nullptr;
    MainCharacter* ape = nullptr;
    engine::SceneObject* introApe = nullptr;
};

// The sprites drawn for one object and its children this frame.
void drawnSprites(const engine::SceneObject* o, std::vector<engine::Rect>& out) {
    if (!o || !o->activeInHierarchy()) {
        return;
    }
    for (const auto& c : o->components()) {
        const auto* sr = dynamic_cast<const engine::SpriteRenderer*>(c.get());
        engine::Rect r;
        if (sr && sr->isActiveAndEnabled() && sr->visible && sr->worldBounds(r)) {
            out.push_back(r);
        }
    }
    for (const engine::SceneObject* child : o->children()) {
        drawnSprites(child, out);
    }
}

bool contains(const engine::Rect& r, float x, float y) {
    return x >= r.left() && x <= r.right() && y >= r.bottom() && y <= r.top();
}

// A drawn figure of `o` whose centre is inside the camera's visible box, or null.
const engine::Rect* figureOnScreen(const engine::SceneObject* o, const engine::Rect& view,
                                   std::vector<engine::Rect>& scratch) {
    scratch.clear();
    drawnSprites(o, scratch);
    for (const engine::Rect& r : scratch) {
        if (contains(view, r.x + 0.5f * r.w, r.y + 0.5f * r.h)) {
            return &r;
        }
    }
    return nullptr;
}

// The ground tiles drawn this frame: the spawner's live platform tiles and the start
// objects.
std::vector<engine::Rect> groundSprites(BootedGame& g) {
    std::vector<engine::Rect> out;
    for (const MRObject* o : g.spawner->activeList()) {
        drawnSprites(&o->gameObject(), out);
    }
    drawnSprites(g.game.scene().find("StartObjects"), out);
    return out;
}

// The top of an active ground collider of a laid-out scene under x at about height y, or NaN.
float groundColliderAt(BootedGame& g, float x, float y) {
    for (const MRScene* s : g.scenes->activeSceneList()) {
        for (const MRPlatforms& group : s->platformGroups) {
            const auto* box =
                group.collision ? group.collision->getComponent<engine::BoxTrigger>() : nullptr;
            if (!box || !box->isActiveAndEnabled() ||
                group.collision->tag() != std::string("GroundPlatform")) {
                continue;
            }
            const engine::Rect r = box->worldRect();
            // (Between physics steps a running ape sinks a little; the next step puts it
            // back on top.)
            if (x >= r.left() && x <= r.right() &&
                std::fabs(r.top() - y) < ConstantsMR::RUNNING_PLATFORM_COLLISION_THRESHOLD) {
                return r.top();
            }
        }
    }
    return std::nanf("");
}

struct Screen {
    int width;
    int height;
};
const Screen kScreens[] = {{1280, 720}, {800, 600}, {1920, 1080}};

}  // namespace

TEST(WhatThePlayerSees, TheApeStandsAtTheStartFromTheMenuUntilHeRuns) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        BootedGame g(s.width, s.height);
        ASSERT_EQ(g.problem, "");
        ASSERT_NE(g.introApe, nullptr);
        std::vector<engine::Rect> scratch;
        // Exactly one ape is drawn, on screen: the start figure until the run begins, then
        // the running ape; until then he stands on the ground line at the ape's place.
        auto check = [&](const char* phase, int frame) {
            const engine::Rect* intro = figureOnScreen(g.introApe, g.view(), scratch);
            const bool introShown = intro != nullptr;
            const float introFeet = intro ? intro->bottom() : NAN;
            const float introX = intro ? intro->x + 0.5f * intro->w : NAN;
            const bool apeShown = figureOnScreen(g.apeObject, g.view(), scratch) != nullptr;
            EXPECT_NE(introShown, apeShown) << phase << " frame " << frame;
            if (!g.logic->isGameRunning()) {
                const float ground = g.logic->currentYoffset + ConstantsMR::GROUND_HEIGHT;
                ASSERT_TRUE(introShown) << phase << " frame " << frame;
                EXPECT_NEAR(introFeet, ground, 0.05f) << phase << " frame " << frame;
                EXPECT_NEAR(introX, g.apeObject->position().x, 0.1f) << phase;
            }
        };
        for (int f = 0; f < 60; ++f) {
            g.game.frame();
            ASSERT_TRUE(g.logic->isOnMainMenu());
            check("menu", f);
        }
        g.tap();
        ASSERT_TRUE(g.logic->isWaitingForStart());
        int waiting = 0;
        for (; g.logic->isWaitingForStart() && waiting < 600; ++waiting) {
            check("start timer", waiting);
            g.game.frame();
        }
        EXPECT_GE(waiting, 140);  // the 2.4 s of the start timer, less the tap's frame
        ASSERT_TRUE(g.logic->isGameRunning());
        for (int f = 0; f < 180; ++f) {
            check("running", f);
            g.game.frame();
        }
    }
}

TEST(WhatThePlayerSees, TheRunStartsOnGroundTilesAcrossTheScreen) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        BootedGame g(s.width, s.height);
        ASSERT_EQ(g.problem, "");
        const float ground = g.logic->currentYoffset + ConstantsMR::GROUND_HEIGHT;
        // The whole width of the screen shows ground at the start.
        auto groundAcrossTheScreen = [&](const char* phase) {
            const std::vector<engine::Rect> tiles = groundSprites(g);
            const engine::Rect v = g.view();
            for (float x = v.left(); x <= v.right(); x += 0.2f) {
                bool covered = false;
                for (const engine::Rect& t : tiles) {
                    covered = covered || contains(t, x, ground - 0.05f);
                }
                EXPECT_TRUE(covered) << phase << ": no ground drawn at x " << x;
            }
        };
        // The ape's feet on a ground collider with a tile drawn under them.
        auto feetOnTiledGround = [&](const char* phase, int frame) {
            const engine::Vec3 feet = g.apeObject->position();
            EXPECT_FALSE(std::isnan(groundColliderAt(g, feet.x, feet.y)))
                << phase << " frame " << frame << ": no ground under x " << feet.x;
            bool tile = false;
            for (const engine::Rect& t : groundSprites(g)) {
                tile = tile || contains(t, feet.x, feet.y - 0.05f);
            }
            EXPECT_TRUE(tile) << phase << " frame " << frame << ": no tile under x " << feet.x;
        };
        groundAcrossTheScreen("menu");
        feetOnTiledGround("menu", 0);
        g.tap();
        for (int f = 0; g.logic->isWaitingForStart() && f < 600; ++f) {
            g.game.frame();
        }
        groundAcrossTheScreen("start of the run");
        // The first 15 m: he runs on the start's own ground.
        for (int f = 0; g.logic->meters < 15.0f && f < 600; ++f) {
            g.game.frame();
            ASSERT_TRUE(g.logic->isGameRunning());
            ASSERT_EQ(g.ape->getMoveState(), PlayerStates::Run) << "frame " << f;
            feetOnTiledGround("running", f);
        }
        EXPECT_GE(g.logic->meters, 15.0f);
    }
}

TEST(WhatThePlayerSees, IntoTheCaveTheApeDropsToItsGroundAndStaysOnScreen) {
    BootedGame g;
    ASSERT_EQ(g.problem, "");
    g.tap();
    for (int f = 0; !g.logic->isGameRunning() && f < 600; ++f) {
        g.game.frame();
    }
    for (int f = 0; f < 60; ++f) {
        g.game.frame();
    }
    ASSERT_EQ(g.ape->getMoveState(), PlayerStates::Run);
    // What a cave entrance does when the ape dashes into it: he drops in from 0.8 under the
    // Jungle's floor offset.
    const float jungleBottom = g.logic->currentYoffset;
    g.logic->switchArea(eArea::CAVE);
    EXPECT_NEAR(g.apeObject->position().y, jungleBottom - 0.8f, 0.01f);
    const float caveGround = g.logic->getArea(eArea::CAVE)->AreaBottom + ConstantsMR::GROUND_HEIGHT;
    std::vector<engine::Rect> scratch;
    int landedAt = -1;
    for (int f = 0; f < 300 && g.ape->isAlive(); ++f) {
        g.game.frame();
        EXPECT_NE(figureOnScreen(g.apeObject, g.view(), scratch), nullptr)
            << "frame " << f << ": ape at y " << g.apeObject->position().y << ", view "
            << g.view().bottom() << ".." << g.view().top();
        if (landedAt < 0 && g.ape->getMoveState() == PlayerStates::Run &&
            std::fabs(g.apeObject->position().y - caveGround) < 0.02f) {
            landedAt = f;
        }
    }
    EXPECT_GE(landedAt, 0) << "the ape never reached the cave's ground";
    EXPECT_LT(landedAt, 60);
}

TEST(WhatThePlayerSees, TheWaterCrocodilesSparksAppearAtItsHead) {
    BootedGame g;
    ASSERT_EQ(g.problem, "");
    engine::SceneObject* crocObject = g.game.scene().find("WaterCrocodile");
    ASSERT_NE(crocObject, nullptr);
    auto* croc = crocObject->getComponent<WaterCrocodile>();
    ASSERT_NE(croc, nullptr);
    crocObject->setActive(true);
    crocObject->setPosition({40.0f, -14.0f, 0.0f});
    croc->collideWithWaterEnemy();
    const MRParticle* sparks = nullptr;
    for (const engine::SceneObject* child : crocObject->children()) {
        if (const auto* p = child->getComponent<MRParticle>(); p && child->activeInHierarchy()) {
            sparks = p;
        }
    }
    ASSERT_NE(sparks, nullptr) << "no hit sparks on the crocodile";
    const engine::Vec3 at = sparks->gameObject().position();
    EXPECT_NEAR(at.x, 40.0f + 0.9f, 1e-4f);  // headX, headY of the main scene
    EXPECT_NEAR(at.y, -14.0f + 0.15f, 1e-4f);
}
