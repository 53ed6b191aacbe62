/*
 * Redirects ALSA's error messages into the log by installing a handler in the shared library,
 * found at run time so that the program does not link to it. The handler takes no user pointer, so
 * the log and the accepted thread are kept in file-level variables.
 */
#include "engine/platform/sdl/AlsaQuiet.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/Log.h"

namespace mr::engine {

namespace {

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetHandler = int (*)(AlsaErrorHandler);

std::atomic<Log*> alsaLog{nullptr};
std::thread::id alsaThread;

extern "C" void alsaToLog(const char* file, int line, const char* function, int err,
                          const char* fmt, ...) {
    // Loaded once, so the null check and the write below use the same pointer.
    Log* log = alsaLog.load();
    if (log == nullptr || std::this_thread::get_id() != alsaThread || fmt == nullptr) {
        return;
    }
    char message[512];
    va_list args;
    va_start(args, fmt);
    // A message longer than 511 characters is cut, never written past the buffer.
    std::vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    std::string text = "ALSA: ";
    text += message;
    if (err != 0) {
        text += " (error " + std::to_string(err) + ")";
    }
    text += std::string(" [") + (file ? file : "?") + ":" + std::to_string(line) + " " +
            (function ? function : "?") + "]";
    log->line(text);
}

}  // namespace

void quietAlsa(Log* log) {
    // Looked up on the first call only and never closed, so the handler stays installed in a
    // loaded library.
    static void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return;  // no ALSA here: SDL will not use it either
    }
    static auto setHandler =
        reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (setHandler == nullptr) {
        return;
    }
    // Both are set before the handler, so its first message already finds them.
    alsaThread = std::this_thread::get_id();
    alsaLog.store(log);
    setHandler(&alsaToLog);
}

}  // namespace mr::engine
