#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/input/KeyBindings.h"
#include "engine/storage/SettingsStore.h"

namespace mr::engine {
class Log;
class Platform;
}  // namespace mr::engine

namespace mr {

class Game;

// A shown text with "{0}", "{1}", ... replaced by the given words.
std::string fillInText(std::string_view text, std::initializer_list<std::string_view> words);

// The options a desktop player sets for the program itself (not the profile): window,
// volumes, language, comfort switches, the frame-rate readout and the keys. They live in
// "options.txt" in the data directory, a settings store of their own (written atomically
// and read through the safe file reader like the profile's). Every value is checked when
// read: one that is missing or outside its range falls back to its default with one log
// line naming it. A first start (no file at all) takes the defaults in silence.
class DesktopSettings {
  public:
    static constexpr const char* FILE_NAME = "options.txt";

    enum Option {
        FULLSCREEN,
        WINDOW_WIDTH,
        WINDOW_HEIGHT,
        MUSIC_VOLUME,    // percent
        EFFECTS_VOLUME,  // percent
        LANGUAGE,        // LANGUAGE_DESKTOP, LANGUAGE_ENGLISH or LANGUAGE_SPANISH
        REDUCED_SHAKE,
        REDUCED_FLASHING,
        SHOW_FPS,
        KEY_JUMP,  // the five keys, in engine::KeyAction order
        KEY_GLIDE,
        KEY_FAST_FALL,
        KEY_POWER_DASH,
        KEY_BACK,
        OPTION_COUNT
    };
    enum Language { LANGUAGE_DESKTOP = 0, LANGUAGE_ENGLISH = 1, LANGUAGE_SPANISH = 2 };

    struct Entry {
        const char* key;
        int defaultValue;
        int min;
        int max;
    };
    static const Entry& entry(Option o);

    // An in-memory set (the defaults; nothing is written).
    DesktopSettings();
    // The set kept in `dataDir`/options.txt (an empty path: in memory only).
    DesktopSettings(const std::filesystem::path& dataDir, engine::Log* log);

    // Reads the file; every value is checked (see above). Returns how many fell back.
    int load();
    int get(Option o) const { return _values[o]; }
    // Clamps to the option's range; the file is written at the next flush().
    void set(Option o, int value);
    bool flush();

    engine::KeyBindings keyBindings() const;
    void setKeyBindings(const engine::KeyBindings& bindings);
    // The language name the texts' tables know, or "" to follow the desktop.
    std::string languageName() const;
    float musicVolume() const { return static_cast<float>(get(MUSIC_VOLUME)) / 100.0f; }
    float effectsVolume() const { return static_cast<float>(get(EFFECTS_VOLUME)) / 100.0f; }

    // Puts the options into effect in a running game: volumes, keys, fullscreen, comfort
    // switches, language, the frame-rate readout. Call once the game has booted.
    void apply(Game& game) const;
    // Takes the window's state (fullscreen, the windowed size) from the platform.
    void rememberWindow(const engine::Platform& platform);

    const engine::SettingsStore& store() const { return _store; }

  private:
    engine::SettingsStore _store;
    engine::Log* _log = nullptr;
    int _values[OPTION_COUNT] = {};
};

}  // namespace mr
