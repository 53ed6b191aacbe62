/*
 * Chooses the backend from the build and the settings: a window needs SDL, while a headless run
 * works in every build and can borrow SDL's audio device.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"

#ifdef MARIMBO_HAVE_SDL
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "engine/platform/sdl/SdlPlatform.h"
#endif

namespace mr::engine {

std::unique_ptr<Platform> createPlatform(const PlatformSettings& settings,
                                         [[maybe_unused]] Log& log) {
#ifdef MARIMBO_HAVE_SDL
    if (!settings.headless) {
        return SdlPlatform::create(settings, log);
    }
#endif
    if (!settings.headless) {
        return nullptr;  // this build has no windowed backend
    }
    auto headless = std::make_unique<HeadlessPlatform>(settings);
    if (settings.headlessSound) {
#ifdef MARIMBO_HAVE_SDL
        // When the device cannot be opened, the headless platform keeps its own silent one, so a
        // missing sound card does not stop the run.
        if (auto device = SdlAudioDevice::open(settings.audioVoices, log)) {
            headless->useAudio(std::move(device));
        }
#else
        log.line("No sound: this build has no audio backend; the run is silent");
#endif
    }
    return headless;
}

}  // namespace mr::engine
