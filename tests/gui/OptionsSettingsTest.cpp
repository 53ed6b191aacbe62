/*
 * Tests the stored options at two levels. The DesktopSettings tests write a settings file by hand,
 * load it and check the values, the number load() returns and the captured log. The Options tests
 * boot a whole game on a headless platform through SettingsGame, tap the buttons of the settings
 * page and send key codes, then look at the platform and the game for the effect. The data
 * directory is the only thing passed from one game to the next, so a restart is played by
 * destroying one SettingsGame and building another on the same TempDir.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/UiLabel.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiOptions.h"
#include "game/gui/MenuSupport.h"
#include "game/gui/PopupManager.h"
#include "game/player/InputManager.h"
#include "game/services/DesktopSettings.h"
#include "support/GuiTaps.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

using Opt = DesktopSettings;

// A good settings file (right format and checksum) holding these values.
void writeOptions(const std::filesystem::path& dir, const engine::SettingsStore::Values& values) {
    test::writeFile(dir / DesktopSettings::FILE_NAME, engine::SettingsStore::encode(values));
}

// Builds the full set of values by walking the option indexes from 0 to OPTION_COUNT - 1, so a new
// option joins these tests by itself as long as the enum has no gaps. Tests then change or erase
// single keys, which keeps every other option free of complaints.
engine::SettingsStore::Values allDefaults() {
    engine::SettingsStore::Values v;
    for (int i = 0; i < Opt::OPTION_COUNT; ++i) {
        const Opt::Entry& e = Opt::entry(static_cast<Opt::Option>(i));
        v[e.key] = e.defaultValue;
    }
    return v;
}

// Counts log lines, not occurrences: a line that holds the text twice still adds one. The text may
// be any part of a line, so callers can leave out prefixes and endings.
int linesWith(const engine::Log& log, const std::string& text) {
    int n = 0;
    for (const std::string& l : log.captured()) {
        n += l.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

}  // namespace

// Each case breaks exactly one option in an otherwise good file. musicVolume = 150, for example,
// must come back as its default, with a single line that names the value and the range 0..100.
TEST(DesktopSettings, ABrokenOrMissingValueFallsBackToItsDefaultWithOneLogLine) {
    struct Case {
        const char* key;
        int value;  // what the file holds; kMissing: the key is not there
        Opt::Option option;
        const char* logged;  // what the one line says
    };
    // A marker that no row uses as a real file value, so the loop can tell "erase this key" from
    // "write this bad number".
    constexpr int kMissing = -99999;
    // The texts are matched as substrings, and some stop early on purpose of the match:
    // "windowHeight = 99999 is outside" passes whatever bounds follow it, while the musicVolume
    // row also pins the bounds.
    const Case cases[] = {
        {"musicVolume", 150, Opt::MUSIC_VOLUME, "musicVolume = 150 is outside 0..100"},
        {"effectsVolume", -1, Opt::EFFECTS_VOLUME, "effectsVolume = -1 is outside 0..100"},
        {"fullscreen", 2, Opt::FULLSCREEN, "fullscreen = 2 is outside 0..1"},
        {"windowWidth", 10, Opt::WINDOW_WIDTH, "windowWidth = 10 is outside 320..16384"},
        {"windowHeight", 99999, Opt::WINDOW_HEIGHT, "windowHeight = 99999 is outside"},
        {"language", 7, Opt::LANGUAGE, "language = 7 is outside 0..2"},
        {"reducedShake", -3, Opt::REDUCED_SHAKE, "reducedShake = -3"},
        {"showFps", kMissing, Opt::SHOW_FPS, "no value for showFps"},
        {"keyPowerDash", 0, Opt::KEY_POWER_DASH, "keyPowerDash = 0 is outside"},
        {"keyBack", kMissing, Opt::KEY_BACK, "no value for keyBack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new directory and a new log for each case, so neither a file nor a line from the case
        // before can count here.
        test::TempDir dir;
        engine::SettingsStore::Values values = allDefaults();
        values["reducedFlashing"] = 1;  // a good value next to the broken one stays
        if (c.value == kMissing) {
            values.erase(c.key);
        } else {
            values[c.key] = c.value;
        }
        writeOptions(dir.path(), values);
        engine::Log log;
        log.setEchoToStderr(false);
        log.setCapture(true);
        DesktopSettings settings(dir.path(), &log);
        // The return value goes with the number of problems found: one broken value gives 1, just
        // as a missing file gives 0 in the next test.
        EXPECT_EQ(settings.load(), 1);
        EXPECT_EQ(settings.get(c.option), Opt::entry(c.option).defaultValue);
        // The first captured line is printed when the check fails; the empty() test keeps the
        // index 0 from reading an empty list.
        EXPECT_EQ(linesWith(log, c.logged), 1) << (log.captured().empty() ? "" : log.captured()[0]);
        // Together with the check above this proves that the expected line is the only one, so the
        // good values next to it raised no complaint.
        EXPECT_EQ(log.captured().size(), 1u);
        EXPECT_EQ(settings.get(Opt::REDUCED_FLASHING), 1);
    }
}

// Uses one directory twice. While it is empty, load() returns 0 and logs nothing, because a
// missing file is the normal first start. Then a file arrives that binds two actions to the same
// key.
TEST(DesktopSettings, TwoActionsOnOneKeyBothFallBackAndAFirstStartIsQuiet) {
    test::TempDir dir;
    {
        engine::Log log;
        log.setEchoToStderr(false);
        log.setCapture(true);
        DesktopSettings fresh(dir.path(), &log);
        EXPECT_EQ(fresh.load(), 0);
        EXPECT_TRUE(log.captured().empty());
    }
    engine::SettingsStore::Values values = allDefaults();
    // 'w' is an allowed key for either action by itself; only the pair is wrong. Both actions lose
    // it, yet load() reports 1 and not 2, since the clash is a single problem.
    values["keyJump"] = 'w';
    values["keyGlide"] = 'w';
    writeOptions(dir.path(), values);
    engine::Log log;
    log.setEchoToStderr(false);
    log.setCapture(true);
    DesktopSettings settings(dir.path(), &log);
    EXPECT_EQ(settings.load(), 1);
    EXPECT_EQ(settings.keyBindings().key(engine::KeyAction::Jump), engine::KeyBindings::KEY_SPACE);
    EXPECT_EQ(settings.keyBindings().key(engine::KeyAction::Glide), engine::KeyBindings::KEY_UP);
    EXPECT_EQ(linesWith(log, "keyGlide is the key of keyJump"), 1);
}

TEST(DesktopSettings, ADamagedFileGivesTheDefaults) {
    test::TempDir dir;
    engine::SettingsStore::Values values = allDefaults();
    values["musicVolume"] = 30;
    std::string bytes = engine::SettingsStore::encode(values);
    // "musicVolume=" takes 12 characters, so offset 12 is the '3' and offset 13 the '0'; the file
    // now reads 37. The length is the same and 37 lies inside 0..100, so the range check cannot be
    // what rejects it.
    bytes[bytes.find("musicVolume=30") + 13] = '7';  // the checksum no longer matches
    test::writeFile(dir.path() / DesktopSettings::FILE_NAME, bytes);
    engine::Log log;
    log.setEchoToStderr(false);
    log.setCapture(true);
    DesktopSettings settings(dir.path(), &log);
    settings.load();
    // The expected 100 is the default, distinct from both the 30 that was encoded and the 37 now
    // in the file.
    EXPECT_EQ(settings.get(Opt::MUSIC_VOLUME), 100);
    EXPECT_FALSE(log.captured().empty());
}

namespace {

// The game as the program starts it in a window: the settings store in the data
// directory, registered before boot and put into effect after it.
struct SettingsGame {
    explicit SettingsGame(const std::filesystem::path& dir)
        : settings(dir, nullptr),
          game(platform, GameOptions{3, dir, test::contentDir(), false, false}, marimboAssembly()) {
        // Loading comes before boot() so that whatever looks up the registered instance during
        // boot already finds the file's values.
        settings.load();
        game.registerInstance<DesktopSettings>(&settings);
        game.log().setCapture(true);
        // The result is kept rather than asserted because the ASSERT macros cannot be used in a
        // constructor. Tests compare it with "" before they go on.
        problem = game.boot();
        settings.apply(game);
        game.frame();
        controller = game.find<GuiController>();
        // The main menu's questions (notifications, a cloud copy found) go unanswered.
        auto* popups = game.find<PopupManager>();
        // The frames run even when no popup is open, since a question may come up late or follow
        // another one. The inner loop closes whatever is open before the next frame.
        for (int i = 0; i < 300; ++i) {
            while (popups && popups->isPopupActive()) {
                popups->closePopup();
            }
            game.frame();
        }
    }
    // Returns the menu only if the tap on pageButton succeeded, otherwise null, so callers must
    // check the pointer before using it.
    GuiOptions* openSettingsPage() {
        controller->changeToMenu(MenuType::Options);
        // The wait is limited to 240 frames, so an animation that never ends leads to a failed
        // test and not to a hang.
        for (int i = 0; i < 240 && controller->isMenuAnimating(); ++i) {
            game.frame();
        }
        auto* options = controller->menuAs<GuiOptions>(MenuType::Options);
        if (options && tap("pageButton")) {
            return options;
        }
        return nullptr;
    }
    bool tap(std::string_view name) { return test::tapButton(game, platform, name); }
    // Press and release are queued in separate frames, so the game gets a frame with the key down
    // before it sees the key go up.
    void key(int code) {
        platform.queueKeyCode(code, true);
        game.frame();
        platform.queueKeyCode(code, false);
        game.frame();
    }

    // The order of these members matters: game is built on platform and is handed the address of
    // settings, so both must be constructed before it and destroyed after it.
    engine::HeadlessPlatform platform;
    DesktopSettings settings;
    Game game;
    std::string problem;
    // Belongs to the game and is valid only as long as it lives.
    GuiController* controller = nullptr;
};

}  // namespace

// Every option is set through the settings page, takes effect at once, and is the same
// after a restart.
TEST(Options, EverySettingTakesEffectAndSurvivesARestart) {
    // Declared outside the inner block, so the directory survives the first game and the second
    // one starts from the file left there.
    test::TempDir dir;
    {
        SettingsGame g(dir.path());
        ASSERT_EQ(g.problem, "");
        GuiOptions* options = g.openSettingsPage();
        ASSERT_NE(options, nullptr);
        EXPECT_TRUE(options->settingsPageShown());
        // Each tap lowers the volume by 10 points: music goes 100, 90, 80 and reaches its bus as
        // 0.8, effects go 100, 90 and arrive as 0.9.
        ASSERT_TRUE(g.tap("musicVolumeDown"));
        ASSERT_TRUE(g.tap("musicVolumeDown"));
        ASSERT_TRUE(g.tap("effectsVolumeDown"));
        EXPECT_FLOAT_EQ(g.platform.audio().busVolume(engine::AudioBus::Music), 0.8f);
        EXPECT_FLOAT_EQ(g.platform.audio().busVolume(engine::AudioBus::Effects), 0.9f);
        ASSERT_TRUE(g.tap("_toggleFullscreen"));
        EXPECT_TRUE(g.platform.isFullscreen());
        ASSERT_TRUE(g.tap("languageButton"));  // as the desktop -> English
        ASSERT_TRUE(g.tap("languageButton"));  // -> Spanish
        EXPECT_EQ(g.game.localization().language(), "SPANISH");
        ASSERT_TRUE(g.tap("_toggleReducedShake"));
        ASSERT_TRUE(g.tap("_toggleReducedFlashing"));
        EXPECT_TRUE(g.game.interfaceOptions().reducedShake);
        EXPECT_TRUE(g.game.interfaceOptions().reducedFlashing);
        ASSERT_TRUE(g.tap("_toggleFps"));
        GuiMenuPartBase* fps = g.controller->menuPart(MenuPartType::Fps);
        ASSERT_NE(fps, nullptr);
        EXPECT_TRUE(fps->gameObject().activeSelf());
        // A key button waits for the next key.
        ASSERT_TRUE(g.tap("keyJumpButton"));
        // While a key button waits, capturingKey() gives the index of its action; -1 means that
        // nothing is waiting.
        EXPECT_EQ(options->capturingKey(), static_cast<int>(engine::KeyAction::Jump));
        g.key('w');
        EXPECT_EQ(options->capturingKey(), -1);
        EXPECT_EQ(g.platform.keyBindings().key(engine::KeyAction::Jump), 'w');
        // Escape gives up choosing and changes nothing.
        ASSERT_TRUE(g.tap("keyFastFallButton"));
        g.key(engine::KeyBindings::KEY_ESCAPE);
        EXPECT_EQ(options->capturingKey(), -1);
        EXPECT_EQ(g.platform.keyBindings().key(engine::KeyAction::FastFall),
                  engine::KeyBindings::KEY_DOWN);
        // Back from the settings page is to the first page, then out.
        g.platform.queueBackKey();
        g.game.frame();
        EXPECT_FALSE(options->settingsPageShown());
        EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::Options);
    }
    // The restarted game is checked twice over: first the numbers in the settings, such as 80,
    // then what they do, such as a bus volume of 0.8.
    SettingsGame g(dir.path());
    ASSERT_EQ(g.problem, "");
    EXPECT_EQ(g.settings.get(Opt::MUSIC_VOLUME), 80);
    EXPECT_EQ(g.settings.get(Opt::EFFECTS_VOLUME), 90);
    EXPECT_EQ(g.settings.get(Opt::FULLSCREEN), 1);
    EXPECT_EQ(g.settings.get(Opt::LANGUAGE), Opt::LANGUAGE_SPANISH);
    EXPECT_EQ(g.settings.get(Opt::REDUCED_SHAKE), 1);
    EXPECT_EQ(g.settings.get(Opt::REDUCED_FLASHING), 1);
    EXPECT_EQ(g.settings.get(Opt::SHOW_FPS), 1);
    EXPECT_EQ(g.settings.keyBindings().key(engine::KeyAction::Jump), 'w');
    // In effect again after the restart.
    EXPECT_FLOAT_EQ(g.platform.audio().busVolume(engine::AudioBus::Music), 0.8f);
    EXPECT_EQ(g.game.localization().language(), "SPANISH");
    EXPECT_TRUE(g.game.interfaceOptions().reducedShake);
    EXPECT_EQ(g.platform.keyBindings().key(engine::KeyAction::Jump), 'w');
    ASSERT_NE(g.controller->menuPart(MenuPartType::Fps), nullptr);
    EXPECT_TRUE(g.controller->menuPart(MenuPartType::Fps)->gameObject().activeSelf());
    auto* options = g.openSettingsPage();
    ASSERT_NE(options, nullptr);
    // The switch on the page must also agree with the stored value, otherwise the first tap on it
    // would seem to do nothing.
    const auto* fullscreen =
        findComponent<engine::ui::UiToggle>(options->gameObject(), "_toggleFullscreen");
    ASSERT_NE(fullscreen, nullptr);
    EXPECT_TRUE(fullscreen->toggle);
}

// The key rows of the settings page name the bound keys in the shown language.
TEST(Options, TheKeyRowsNameTheKeysInTheShownLanguage) {
    test::TempDir dir;
    SettingsGame g(dir.path());
    ASSERT_EQ(g.problem, "");
    GuiOptions* options = g.openSettingsPage();
    ASSERT_NE(options, nullptr);
    // A missing label yields a readable text instead of a null access, so the failing comparison
    // says which row was not found.
    auto row = [&](const char* name) {
        const auto* label =
            findComponent<engine::ui::UiLabel>(options->gameObject(), std::string(name) + "Value");
        return label ? label->text() : std::string("(no row ") + name + ")";
    };
    // The three lists are matched by index, so a row added here needs its English and Spanish
    // names at the same position.
    const char* rows[] = {"keyJump", "keyGlide", "keyFastFall", "keyPowerDash", "keyBack"};
    const std::vector<std::string> english = {"Space", "Up", "Down", "Right", "Esc"};
    const std::vector<std::string> spanish = {"Espacio", "Arriba", "Abajo", "Derecha", "Esc"};
    for (std::size_t i = 0; i < english.size(); ++i) {
        EXPECT_EQ(row(rows[i]), english[i]);
    }
    ASSERT_TRUE(g.tap("languageButton"));  // as the desktop -> English
    ASSERT_TRUE(g.tap("languageButton"));  // -> Spanish
    ASSERT_EQ(g.game.localization().language(), "SPANISH");
    g.game.frame();
    for (std::size_t i = 0; i < spanish.size(); ++i) {
        EXPECT_EQ(row(rows[i]), spanish[i]);
    }
    ASSERT_TRUE(g.tap("keyJumpButton"));
    g.key(engine::KeyBindings::KEY_RIGHT);  // the power dash's key: the two swap
    // Jump held Space and the power dash held Right, so each now shows the other's old key. The
    // page keeps keys unique by swapping, while a clash in the file sends both actions back to
    // their defaults.
    EXPECT_EQ(row("keyJump"), "Derecha");
    EXPECT_EQ(row("keyPowerDash"), "Espacio");
}

// The bound keys make the gestures the game hears, through the same input path as a finger;
// a key bound to nothing makes none. Keys chosen on the settings page hold after a restart.
TEST(Options, BoundKeysMakeTheGesturesThroughTheInputPath) {
    struct Case {
        int code;
        int taps, downs, rights;
    };
    // Starts a run and counts the gestures each key causes. A failed ASSERT in here leaves only
    // the lambda, not the test that called it.
    auto checkInARun = [](SettingsGame& g, const std::vector<Case>& cases) {
        auto* input = g.game.find<InputManager>();
        auto* logic = g.game.find<GameLogic>();
        ASSERT_NE(input, nullptr);
        ASSERT_NE(logic, nullptr);
        logic->startPlaying(true);
        for (int i = 0; i < 600 && !logic->isGameRunning(); ++i) {
            g.game.frame();
        }
        ASSERT_TRUE(logic->isGameRunning());
        int taps = 0;
        int downs = 0;
        int rights = 0;
        // The subscriptions are declared after the counters their handlers write to, so they are
        // destroyed before them.
        engine::Subscription tap = input->onTapEvent.subscribe([&](engine::Vec2) { ++taps; });
        engine::Subscription down = input->onSwipeEventDown.subscribe([&] {
            ++downs;
            return false;
        });
        engine::Subscription right = input->onSwipeEventRight.subscribe([&] {
            ++rights;
            return false;
        });
        for (const Case& c : cases) {
            taps = downs = rights = 0;
            g.key(c.code);
            // With the two frames inside key() this makes five per key, which gives a late or
            // doubled gesture time to show up in the counts.
            for (int i = 0; i < 3; ++i) {
                g.game.frame();
            }
            EXPECT_EQ(taps, c.taps) << c.code;
            EXPECT_EQ(downs, c.downs) << c.code;
            EXPECT_EQ(rights, c.rights) << c.code;
        }
    };
    test::TempDir dir;
    {
        SettingsGame g(dir.path());
        ASSERT_EQ(g.problem, "");
        // Space and Up both count as a tap, as jump and glide share that gesture; 'w' is not bound
        // yet and must give nothing.
        checkInARun(g, {{engine::KeyBindings::KEY_SPACE, 1, 0, 0},
                        {engine::KeyBindings::KEY_UP, 1, 0, 0},
                        {engine::KeyBindings::KEY_DOWN, 0, 1, 0},
                        {engine::KeyBindings::KEY_RIGHT, 0, 0, 1},
                        {'w', 0, 0, 0}});
    }
    {
        // Jump on W, fast fall on S, back on Q, chosen on the settings page.
        SettingsGame g(dir.path());
        auto* options = g.openSettingsPage();
        ASSERT_NE(options, nullptr);
        ASSERT_TRUE(g.tap("keyJumpButton"));
        g.key('w');
        ASSERT_TRUE(g.tap("keyFastFallButton"));
        g.key('s');
        ASSERT_TRUE(g.tap("keyBackButton"));
        g.key('q');
        // Choosing 'q' as the back key must not also act as a back press, so the page is still
        // open at this point.
        ASSERT_TRUE(options->settingsPageShown());
        g.key(engine::KeyBindings::KEY_ESCAPE);  // no longer the back key
        EXPECT_TRUE(options->settingsPageShown());
        g.key('q');
        EXPECT_FALSE(options->settingsPageShown());
    }
    SettingsGame g(dir.path());
    // The old keys Space and Down must now be silent, while Right still works because the power
    // dash was never rebound.
    checkInARun(g, {{'w', 1, 0, 0},
                    {'s', 0, 1, 0},
                    {engine::KeyBindings::KEY_SPACE, 0, 0, 0},
                    {engine::KeyBindings::KEY_DOWN, 0, 0, 0},
                    {engine::KeyBindings::KEY_RIGHT, 0, 0, 1}});
}
