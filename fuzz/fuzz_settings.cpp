// Feeds arbitrary bytes to the settings store as the content of its file, once as they
// are and once framed with a right header and checksum so the entry parser is reached.
// Whatever loads must hold only valid keys and survive a save and a second load.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {

using mr::engine::SettingsStore;
namespace fs = std::filesystem;

// The folder the inputs are written to, removed when the run ends.
struct WorkDirectory {
    WorkDirectory()
        : path(fs::temp_directory_path() / ("fuzz_settings-" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~WorkDirectory() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void clear(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir)) {
        fs::remove_all(e.path());
    }
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void loadAsFile(const fs::path& dir, std::string_view bytes) {
    const fs::path file = dir / "settings.txt";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    SettingsStore::Values decoded;
    const bool wellFormed = SettingsStore::decode(bytes, decoded).empty();

    mr::engine::Log log;
    log.setEchoToStderr(false);
    SettingsStore store(file, &log);
    const bool ok = store.load();
    check(ok == wellFormed);
    check(ok ? store.values() == decoded : store.size() == 0);
    check(store.size() <= SettingsStore::MAX_KEYS);
    for (const auto& [key, value] : store.values()) {
        check(SettingsStore::validKey(key));
    }
    // A damaged file is always set aside; one from a newer version is kept as it is.
    check(ok || (store.isFromNewerVersion() ? fs::exists(file) : !fs::exists(file)));

    if (ok) {
        store.set("fuzz.extra", 1);
        check(store.flush());
        SettingsStore again(file, &log);
        check(again.load());
        SettingsStore::Values expected = decoded;
        expected["fuzz.extra"] = 1;
        check(again.values() == expected);
    }
    clear(dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const WorkDirectory work;
    const fs::path& dir = work.path;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    loadAsFile(dir, bytes);

    std::string body = "marimbo-settings 1\n";
    body.append(bytes);
    if (body.back() != '\n') {
        body += '\n';
    }
    std::size_t lines = 0;
    for (char c : bytes) {
        lines += c == '\n' ? 1 : 0;
    }
    lines += (!bytes.empty() && bytes.back() != '\n') ? 1 : 0;
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", SettingsStore::checksum(body));
    loadAsFile(dir, body + "checksum " + std::to_string(lines) + " " + crc + "\n");
    return 0;
}
