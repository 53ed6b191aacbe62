#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/ImageScale.h"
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

    // The cap of the splash and the loading scene on the size the picture is drawn at:
    // the target height is 800 for the splash and with high quality; without it 320 for a
    // screen at most 1.5 times as wide as it is high and 640 for a wider one. A screen
    // taller than the target becomes (whole part of target x width / height) x target; any
    // other keeps its size. A desktop draws the picture at that size and scales it up to
    // the window; its display mode is left alone.
    static constexpr int HQ_TARGET_HEIGHT = 800;
    static constexpr int LQ_NARROW_TARGET_HEIGHT = 320;
    static constexpr int LQ_WIDE_TARGET_HEIGHT = 640;
    static engine::ImageSize cappedResolution(int width, int height, bool useHQ);

    // The loading bar's fill: the load's progress clamped to at most 1, never less than it
    // already shows.
    static float nextFill(float current, float progress);
};

}  // namespace mr
