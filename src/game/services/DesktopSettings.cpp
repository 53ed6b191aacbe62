/*
 * Keeps the program's options as an array of whole numbers, ruled by one table of keys, defaults
 * and ranges. load() fills the array from the store, set() changes it, flush() copies it back and
 * writes the file, and apply() carries it into a running game. A set() alone therefore changes
 * neither the file nor the game. A small helper for filling words into shown texts lives here too.
 */
#include "game/services/DesktopSettings.h"

#include <algorithm>
#include <climits>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/Game.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiMenuPartBase.h"

namespace mr {

namespace {

using engine::KeyBindings;

// Indexed by Option, so the rows must stay in the enum's order; a misplaced row would give an
// option another one's key and range. The key rows start at 1, which makes 0 an invalid key.
constexpr DesktopSettings::Entry kEntries[DesktopSettings::OPTION_COUNT] = {
    {"fullscreen", 0, 0, 1},
    {"windowWidth", 1280, 320, 16384},
    {"windowHeight", 720, 200, 16384},
    {"musicVolume", 100, 0, 100},
    {"effectsVolume", 100, 0, 100},
    {"language", DesktopSettings::LANGUAGE_DESKTOP, DesktopSettings::LANGUAGE_DESKTOP,
     DesktopSettings::LANGUAGE_SPANISH},
    {"reducedShake", 0, 0, 1},
    {"reducedFlashing", 0, 0, 1},
    {"showFps", 0, 0, 1},
    {"keyJump", KeyBindings::KEY_SPACE, 1, INT_MAX},
    {"keyGlide", KeyBindings::KEY_UP, 1, INT_MAX},
    {"keyFastFall", KeyBindings::KEY_DOWN, 1, INT_MAX},
    {"keyPowerDash", KeyBindings::KEY_RIGHT, 1, INT_MAX},
    {"keyBack", KeyBindings::KEY_ESCAPE, 1, INT_MAX},
};

}  // namespace

// Makes a single pass, so braces inside an inserted word are not replaced in turn. "{0} of {1}"
// with "3" and "5" gives "3 of 5". A number without a word stays as written, and so does "{10}",
// because only one digit is recognised.
std::string fillInText(std::string_view text, std::initializer_list<std::string_view> words) {
    std::string out;
    out.reserve(text.size() + 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test comes first, so a brace near the end of the text never leads to a read
        // past it.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '0' &&
            text[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '0');
            if (n < words.size()) {
                out += *(words.begin() + n);
                // Skips the digit and the closing brace; the loop's own step passes the opening
                // one.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

const DesktopSettings::Entry& DesktopSettings::entry(Option o) {
    return kEntries[o];
}

DesktopSettings::DesktopSettings() {
    for (int i = 0; i < OPTION_COUNT; ++i) {
        _values[i] = kEntries[i].defaultValue;
    }
}

DesktopSettings::DesktopSettings(const std::filesystem::path& dataDir, engine::Log* log)
    : _store(dataDir.empty() ? engine::SettingsStore()
                             : engine::SettingsStore(dataDir / FILE_NAME, log)),
      _log(log) {
    for (int i = 0; i < OPTION_COUNT; ++i) {
        _values[i] = kEntries[i].defaultValue;
    }
}

int DesktopSettings::load() {
    if (_store.file().empty()) {
        return 0;
    }
    std::error_code ec;
    // Asked before load(), which may set a damaged file aside and so make this look like a first
    // start. A backup alone counts as existing too. The `ec` overloads report trouble without
    // throwing.
    const bool existed = std::filesystem::exists(_store.file(), ec) ||
                         std::filesystem::exists(_store.file().string() + ".bak", ec);
    _store.load();  // a damaged file is set aside with its own log line
    int fellBack = 0;
    for (int i = 0; i < OPTION_COUNT; ++i) {
        const Entry& e = kEntries[i];
        // The default goes in first, so both `continue` paths below leave a valid value behind.
        _values[i] = e.defaultValue;
        if (!_store.has(e.key)) {
            if (existed) {
                ++fellBack;
                if (_log) {
                    _log->line(std::string("Options: no value for ") + e.key + "; using " +
                               std::to_string(e.defaultValue));
                }
            }
            continue;
        }
        const int v = _store.get(e.key, e.defaultValue);
        // An outside value is replaced by the default here, not clamped as in set(): a stored
        // windowWidth of 100 becomes 1280, whereas set() would make it 320.
        if (v < e.min || v > e.max) {
            ++fellBack;
            if (_log) {
                _log->line(std::string("Options: ") + e.key + " = " + std::to_string(v) +
                           " is outside " + std::to_string(e.min) + ".." + std::to_string(e.max) +
                           "; using " + std::to_string(e.defaultValue));
            }
            continue;
        }
        _values[i] = v;
    }
    // Two actions on one key would leave one of them unreachable: the later one falls back.
    for (int a = KEY_JUMP; a <= KEY_BACK; ++a) {
        for (int b = KEY_JUMP; b < a; ++b) {
            // Both actions of a clashing pair go back to their defaults, and the pair adds one to
            // the count. If jump and glide are both stored as 65, jump returns to KEY_SPACE and
            // glide to KEY_UP.
            if (_values[a] == _values[b]) {
                ++fellBack;
                if (_log) {
                    _log->line(std::string("Options: ") + kEntries[a].key + " is the key of " +
                               kEntries[b].key + " too; using the default keys for both");
                }
                _values[a] = kEntries[a].defaultValue;
                _values[b] = kEntries[b].defaultValue;
            }
        }
    }
    return fellBack;
}

void DesktopSettings::set(Option o, int value) {
    const Entry& e = kEntries[o];
    _values[o] = std::clamp(value, e.min, e.max);
}

bool DesktopSettings::flush() {
    for (int i = 0; i < OPTION_COUNT; ++i) {
        // Options the store already holds with the same value are left alone. The has() test makes
        // sure a missing key is written even if its value is the default, so afterwards the store
        // has an entry for each option.
        if (!_store.has(kEntries[i].key) || _store.get(kEntries[i].key) != _values[i]) {
            _store.set(kEntries[i].key, _values[i]);
        }
    }
    return _store.flush();
}

engine::KeyBindings DesktopSettings::keyBindings() const {
    engine::KeyBindings b;
    for (int a = 0; a < engine::kKeyActionCount; ++a) {
        // Relies on the key options following each other in KeyAction order: KEY_JUMP is 9, so
        // action 2 reads option 11, KEY_FAST_FALL. setKeyBindings() uses the same offset in
        // reverse.
        b.set(static_cast<engine::KeyAction>(a), _values[KEY_JUMP + a]);
    }
    return b;
}

void DesktopSettings::setKeyBindings(const engine::KeyBindings& bindings) {
    for (int a = 0; a < engine::kKeyActionCount; ++a) {
        set(static_cast<Option>(KEY_JUMP + a), bindings.key(static_cast<engine::KeyAction>(a)));
    }
}

std::string DesktopSettings::languageName() const {
    switch (get(LANGUAGE)) {
        case LANGUAGE_ENGLISH:
            return "ENGLISH";
        case LANGUAGE_SPANISH:
            return "SPANISH";
        default:
            return "";
    }
}

// Can be called again after each change of options. The stored window size is not applied here;
// only fullscreen is.
void DesktopSettings::apply(Game& game) const {
    engine::Platform& platform = game.platform();
    platform.audio().setBusVolume(engine::AudioBus::Music, musicVolume());
    platform.audio().setBusVolume(engine::AudioBus::Effects, effectsVolume());
    platform.setKeyBindings(keyBindings());
    // Switches only on a difference, so applying an unrelated option does not disturb the window.
    if (platform.isFullscreen() != (get(FULLSCREEN) != 0)) {
        platform.setFullscreen(get(FULLSCREEN) != 0);
    }
    InterfaceOptions& ui = game.interfaceOptions();
    ui.reducedShake = get(REDUCED_SHAKE) != 0;
    ui.reducedFlashing = get(REDUCED_FLASHING) != 0;
    // For LANGUAGE_DESKTOP the name is empty and the game keeps the language it has.
    if (const std::string language = languageName(); !language.empty()) {
        game.setLanguage(language);
    }
    if (auto* gui = game.find<GuiController>()) {
        if (GuiMenuPartBase* fps = gui->menuPart(MenuPartType::Fps)) {
            // Any one of the three switches shows the readout, so turning SHOW_FPS off does not
            // hide it while `ui.showFps` or `useFps` is on.
            fps->gameObject().setActive(ui.showFps || gui->useFps || get(SHOW_FPS) != 0);
        }
    }
}

// Stores the windowed size even in fullscreen, so leaving fullscreen later can restore it. The
// values pass through set() and its limits: a window 300 wide is remembered as 320.
void DesktopSettings::rememberWindow(const engine::Platform& platform) {
    set(FULLSCREEN, platform.isFullscreen() ? 1 : 0);
    set(WINDOW_WIDTH, platform.windowedWidth());
    set(WINDOW_HEIGHT, platform.windowedHeight());
}

}  // namespace mr
