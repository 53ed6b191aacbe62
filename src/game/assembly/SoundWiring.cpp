/*
 * Loads the game's sounds into the SoundLibrary and connects the sound and music links of the
 * character, areas, screens and shop to the managers that play them. wireSound does the loading
 * and binds the parts already on the scene, while wireScreens waits for the game's start. Most
 * links end in playClip, playFast or a withSound or withMusic wrapper, and these look their
 * manager up at each call and stay silent without one. Links are filled only when empty; the shop
 * and reward events instead gain one more listener.
 */
#include "game/assembly/SoundWiring.h"

#include <memory>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/PlayWiring.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiHud.h"
#include "game/gui/GuiMissions.h"
#include "game/gui/GuiOptions.h"
#include "game/gui/GuiPartMissionPopup.h"
#include "game/gui/GuiPause.h"
#include "game/gui/ObjectThrower.h"
#include "game/gui/Tutorial.h"
#include "game/player/MainCharacter.h"
#include "game/player/Rebirth.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"
#include "game/services/FastSoundsManager.h"
#include "game/services/MusicManager.h"
#include "game/services/RenderedSounds.h"
#include "game/services/SoundLibrary.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundVoices.h"
#include "game/world/Area.h"
#include "game/world/BananaWave.h"
#include "game/world/UnderWater.h"

namespace mr {

namespace {

// A listener a test put on an entry before the wiring (to hear the sounds) stays.
template <typename Link, typename Fn>
void bindIfEmpty(Link& link, Fn&& fn) {
    if (!link) {
        link = std::forward<Fn>(fn);
    }
}

// Turns a function that takes the manager first into a link without that argument. Calling
// setRunningFeetLoop(true), for example, finds the SoundManager and runs ToggleFeetLoop(true) on
// it. The wrapper accepts any argument list, so it suits links with no arguments as well as those
// with several.
template <typename Fn>
auto withSound(Game& game, Fn&& fn) {
    // The lambda is not mutable, so the stored fn is const and has to be callable as such.
    // Arguments are passed on as lvalues, so nothing is moved out of them.
    return [&game, fn = std::forward<Fn>(fn)](auto&&... args) {
        if (auto* sound = game.find<SoundManager>()) {
            fn(*sound, args...);
        }
    };
}

// The same wrapper for the MusicManager. It returns nothing, so it suits only links whose result
// is not used.
template <typename Fn>
auto withMusic(Game& game, Fn&& fn) {
    return [&game, fn = std::forward<Fn>(fn)](auto&&... args) {
        if (auto* music = game.find<MusicManager>()) {
            fn(*music, args...);
        }
    };
}

void playFast(Game& game, FastSounds sound) {
    if (auto* fast = game.find<FastSoundsManager>()) {
        fast->playFastSound(sound);
    }
}

void playClip(Game& game, std::string_view clip) {
    if (auto* sound = game.find<SoundManager>()) {
        sound->playSound(clip, false);
    }
}

void wireCharacter(Game& game, MainCharacter& character) {
    MoveControllerLinks& links = character.links;
    // A name given here may reach the fast pool or a clip, as playNamedSound decides. A role given
    // to the next link is translated to a clip name first and never goes to the fast pool.
    bindIfEmpty(links.playFastSound,
                [&game](std::string_view name) { playNamedSound(game, name); });
    bindIfEmpty(links.playCharacterSound,
                [&game](std::string_view role) { playClip(game, characterSoundClip(role)); });
    bindIfEmpty(links.setRunningFeetLoop,
                withSound(game, [](SoundManager& s, bool on) { s.ToggleFeetLoop(on); }));
    bindIfEmpty(links.playDeathMusic, withMusic(game, [](MusicManager& m) { m.playDeathSound(); }));
    MainCharacterLinks& own = character.characterLinks;
    // One link covers both loops: true starts the animal loop and false goes back to the main one.
    bindIfEmpty(own.playMusicLoop, withMusic(game, [](MusicManager& m, bool animal) {
                    if (animal) {
                        m.playAnimalLoop();
                    } else {
                        m.playMainLoop();
                    }
                }));
    // The underwater area names these two sounds.
    const auto underwaterSound = [&game](std::string UnderWater::*field) {
        // The field is captured by value because the outer call's parameter is gone by the time
        // the link runs.
        return [&game, field] {
            const auto* logic = game.find<GameLogic>();
            const auto* area =
                logic ? dynamic_cast<const UnderWater*>(logic->getArea(eArea::UNDERWATER))
                      : nullptr;
            if (area) {
                playClip(game, area->*field);
            }
        };
    };
    bindIfEmpty(own.playElectrocutionSound, underwaterSound(&UnderWater::_electrocution));
    bindIfEmpty(own.playTurtlePickSound, underwaterSound(&UnderWater::_pickingUpTurtle));
}

void wireAreas(Game& game) {
    const auto* logic = game.find<GameLogic>();
    if (!logic) {
        return;
    }
    // A name with no scene object, or an object with no Area, is skipped and the remaining areas
    // are still connected.
    for (const std::string& name : logic->areaNames) {
        engine::SceneObject* object = game.scene().find(name);
        Area* area = object ? object->getComponent<Area>() : nullptr;
        if (!area) {
            continue;
        }
        bindIfEmpty(
            area->links.playMusic,
            withMusic(game, [](MusicManager& m, const std::string& main,
                               const std::string& secondary) { m.setAreaMusic(main, secondary); }));
        bindIfEmpty(area->links.setBackgroundLoop,
                    withSound(game, [](SoundManager& s, std::string_view loop, bool on) {
                        // Only these two loop names are known; any other is ignored without a log
                        // line, so a new ambience needs its own branch.
                        if (loop == "jungle") {
                            s.ToggleJungleBackgroundLoop(on);
                        } else if (loop == "treetop") {
                            s.ToggleTreetopBackgroundLoop(on);
                        }
                    }));
        bindIfEmpty(area->links.playSound,
                    [&game](std::string_view clip) { playClip(game, clip); });
    }
}

// The controller itself is already on the scene at wiring time, unlike the screens it builds, so
// its links can be bound at once.
void wireController(Game& game, GuiController& gui) {
    bindIfEmpty(gui.playButtonSound, [&game] { playFast(game, FastSounds::HitButton); });
    bindIfEmpty(gui.playWindowSound, [&game] { playClip(game, "windowSound"); });
    bindIfEmpty(gui.playLateralWindowSound, [&game] { playClip(game, "lateralWindowSound"); });
    bindIfEmpty(gui.playBuySound, [&game] { playClip(game, "buySound"); });
    bindIfEmpty(gui.playMenuMusic, withMusic(game, [](MusicManager& m) { m.playMenuLoop(); }));
    bindIfEmpty(gui.playMainMusic, withMusic(game, [](MusicManager& m) { m.playMainLoop(); }));
    bindIfEmpty(gui.resumeGameMusic, withMusic(game, [](MusicManager& m) { m.resumeGameMusic(); }));
}

// The screens and parts are built when the screen controller wakes (after the wiring):
// they are connected when the game starts, before any of them shows.
void wireScreens(Game& game) {
    auto* gui = game.find<GuiController>();
    if (!gui) {
        return;
    }
    // Each screen is looked up on its own, so one that is absent does not stop the others from
    // being connected.
    if (auto* hud = gui->menuAs<GuiHud>(MenuType::Hud)) {
        bindIfEmpty(hud->playSound, [&game](std::string_view clip) { playClip(game, clip); });
    }
    if (auto* popup = gui->partAs<GuiPartMissionPopup>(MenuPartType::MissionPopup)) {
        bindIfEmpty(popup->winMission, [&game] { playClip(game, "winMission"); });
    }
    if (auto* tutorial = game.find<Tutorial>()) {
        bindIfEmpty(tutorial->playCheckSound, [&game] { playClip(game, "tutorialCheck"); });
    }
    if (auto* pause = game.find<GuiPause>()) {
        bindIfEmpty(pause->playPauseThreeTwo,
                    [&game] { playFast(game, FastSounds::PauseThreeTwo); });
        bindIfEmpty(pause->playPauseOne, [&game] { playFast(game, FastSounds::PauseOne); });
    }
    if (auto* missions = game.find<GuiMissions>()) {
        // The thrower belongs to the missions screen and may be null, in which case there is no
        // link to fill.
        if (ObjectThrower* thrower = missions->bananaThrower()) {
            bindIfEmpty(thrower->bananaSound, [&game] { playFast(game, FastSounds::PickBanana); });
        }
    }
    if (auto* options = gui->menuAs<GuiOptions>(MenuType::Options)) {
        // The screen stores the switch in the profile and saves; the managers follow it.
        bindIfEmpty(options->links.setSoundMuted, withSound(game, [](SoundManager& s, bool muted) {
                        // The manager offers only a toggle, while the link gives the wanted state.
                        // Without the comparison, asking for muted when the sound is already muted
                        // would turn it back on.
                        if (s.isSoundMuted() != muted) {
                            s.muteUnmuteSound();
                        }
                    }));
        bindIfEmpty(options->links.setMusicMuted, withMusic(game, [](MusicManager& m, bool muted) {
                        // The same guard for the music: the toggle runs only when the wanted state
                        // differs from the current one.
                        if (m.isMusicMuted() != muted) {
                            m.muteUnmuteMusic();
                        }
                    }));
    }
}

}  // namespace

// Searches the short table in order and falls back to its argument: "explosionCheetaSound" gives
// "cheetahExplosion", while "batHit" comes back unchanged. In the second case the view still
// points into the caller's string and is valid only as long as that string is.
std::string_view characterSoundClip(std::string_view role) {
    struct Role {
        std::string_view role;
        std::string_view clip;
    };
    static constexpr Role kRoles[] = {
        {"initCheetaSound", "cheetahStart"},
        {"explosionCheetaSound", "cheetahExplosion"},
    };
    for (const Role& r : kRoles) {
        if (r.role == role) {
            return r.clip;
        }
    }
    return role;
}

// The fast pool is tried first, so a name known to both plays there. FastSounds::None is the sign
// that the name is not a fast sound, and the name is then used unchanged as a clip name.
void playNamedSound(Game& game, std::string_view name) {
    const FastSounds fast = fastSoundByName(name);
    if (fast != FastSounds::None) {
        playFast(game, fast);
    } else {
        playClip(game, name);
    }
}

// Renders the sounds of content/sounds into the audio device. A bad definition stops the
// start like any broken content; without a sound card the platform's device is a silent
// one (it said so in its one line) and takes the clips all the same.
void loadSounds(Game& game, SoundLibrary& library) {
    const std::filesystem::path dir = game.options().contentDir / "sounds";
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined is handled like a
    // missing folder: one log line, and the library stays empty.
    if (!std::filesystem::is_directory(dir, ec)) {
        game.log().line("Sound: no sound definitions in " + dir.string() + "; the game is silent");
        return;
    }
    const std::shared_ptr<const RenderedSounds> rendered = renderedSounds(dir);
    if (!rendered->error.empty()) {
        game.refuseStart("sounds: " + rendered->error);
    }
    engine::AudioDevice& device = game.platform().audio();
    for (const RenderedSound& sound : rendered->sounds) {
        // A sound without samples is never offered to the device. It gets kNoClip directly and so
        // takes the same refusal path as a clip the device turned down.
        const engine::ClipId clip =
            sound.pcm.empty()
                ? engine::kNoClip
                : device.createClip(sound.pcm.data(), sound.pcm.size(), 1, sound.rate);
        if (clip == engine::kNoClip) {
            game.refuseStart("sounds: " + sound.name + ": the audio device refused it");
            // Keeps an invalid clip id out of the library.
            continue;
        }
        library.add(sound.name, clip);
    }
}

// Sounds are loaded before anything is bound. The parts after that are independent of one another,
// and each is connected only if it is on the scene.
void wireSound(Game& game) {
    // A scene without the sound managers (a test's own small scene) needs no sounds.
    const bool managers =
        game.find<SoundManager>() || game.find<FastSoundsManager>() || game.find<MusicManager>();
    // A SoundLibrary that is already registered is kept as it is, so its clips are not rendered
    // and added a second time.
    if (!game.find<SoundLibrary>() && managers) {
        // The game takes ownership of the new library, and loadSounds fills it through the
        // reference that addService returns.
        loadSounds(game, game.addService<SoundLibrary>(std::make_unique<SoundLibrary>()));
    }
    const int voices = game.platform().audio().voiceCount();
    // Too few voices is only reported; the start goes on with what the device has.
    if (managers && voices < SoundVoices::WANTED) {
        game.log().line("Sound: the audio device has " + std::to_string(voices) + " voices of " +
                        std::to_string(SoundVoices::WANTED) + "; sounds beyond them stay silent");
    }
    if (MainCharacter* character = findMainCharacter(game)) {
        wireCharacter(game, *character);
    }
    if (auto* rebirth = game.find<Rebirth>()) {
        bindIfEmpty(rebirth->links.playSound,
                    [&game](std::string_view clip) { playClip(game, clip); });
    }
    // The wave's sound has two links, one to switch it on or off and one for its volume, and both
    // pass their value on unchanged.
    if (auto* wave = game.find<BananaWave>()) {
        bindIfEmpty(wave->toggleMovingSound, withSound(game, [](SoundManager& s, bool on) {
                        s.ToggleBananaWaveMovingSound(on);
                    }));
        bindIfEmpty(wave->setMovingSoundVolume, withSound(game, [](SoundManager& s, float volume) {
                        s.setVolumeBananaWaveMovingSound(volume);
                    }));
    }
    wireAreas(game);
    if (auto* gui = game.find<GuiController>()) {
        wireController(game, *gui);
    }
    if (auto* shop = game.find<ShopManager>()) {
        // This adds a listener instead of filling an empty link, so calling wireSound twice on one
        // game would play the sound twice for each purchase.
        shop->onBuySound.add([&game] { playClip(game, "buySound"); });
    }
    if (auto* rewards = game.find<RewardManager>()) {
        // The reward's contents are ignored: every reward popup plays the same clip as a purchase.
        rewards->onShowRewardPopup.add(
            [&game](const RewardManager::Reward&) { playClip(game, "buySound"); });
    }
    if (auto* logic = game.find<GameLogic>()) {
        // Repeats at each game start, which does no harm because wireScreens fills only empty
        // links.
        logic->onGameStart.add([&game] { wireScreens(game); });
    }
}

}  // namespace mr
