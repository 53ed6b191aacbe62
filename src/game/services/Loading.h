#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "game/core/ConstantsMR.h"

namespace mr {

// The start-up's quality decision and its progress, the desktop's splash and loading scene
// (see GuiLoading for what is drawn).
//
// Quality: high quality unless the machine has at most 800 MB of memory; low memory at
// most 512 MB; a machine that reports no size keeps high quality and is not low on memory.
// --low-quality asks for the low-quality path whatever the memory (useHQ off; hasLowMemory
// stays what the memory says, so the sign-in and the cloud copy are not lost by it).
struct Loading {
    static constexpr long long HQ_MEMORY_LIMIT_MB = 800;
    static constexpr long long LOW_MEMORY_LIMIT_MB = 512;

    static QualitySettings decideQuality(long long memoryMB, bool lowQualityOption);
    // The machine's memory in MB: MemTotal of /proc/meminfo, else the physical pages the
    // system reports; 0 when neither says.
    static long long machineMemoryMB();
    // MemTotal of a /proc/meminfo text in MB; 0 when it has none (bounds-checked).
    static long long parseMemTotalMB(std::string_view meminfo);

    // The loading bar's fill: the load's progress clamped to at most 1, never less than it
    // already shows.
    static float nextFill(float current, float progress);
};

}  // namespace mr
