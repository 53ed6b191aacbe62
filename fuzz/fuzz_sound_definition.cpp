// Feeds arbitrary bytes to the sound definition parser. A file either loads whole or is
// refused with its name and a JSON path; whatever loads holds only numbers within the
// limits, renders (briefly) to finite samples within -1..1, and renders the same twice.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/audio/SynthDefinition.h"

namespace {

using namespace mr::engine::synth;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<NamedSound> out;
    const std::string problem = parseSoundDefinitions(bytes, "fuzz.json", out);
    if (!problem.empty()) {
        check(problem.rfind("fuzz.json: ", 0) == 0);
        check(out.empty());
        return 0;
    }
    check(out.size() <= kMaxSoundsPerFile);
    for (NamedSound& named : out) {
        Sound& s = named.sound;
        check(s.seconds >= 0.01f && s.seconds <= Limits::kMaxSeconds);
        check(!s.layers.empty() && s.layers.size() <= static_cast<std::size_t>(Limits::kMaxLayers));
        double layerSeconds = 0.0;
        for (const Layer& l : s.layers) {
            check(l.repeat >= 1 && l.repeat <= Limits::kMaxRepeat);
            check(l.arp.size() <= static_cast<std::size_t>(Limits::kMaxArp));
            check(l.freq >= Limits::kMinFreq && l.freq <= Limits::kMaxFreq);
            layerSeconds += l.repeat * (l.length >= 0.0f ? l.length : s.seconds);
        }
        check(layerSeconds <= kMaxLayerSeconds + 1e-3);
        // A short render at a low rate keeps the run fast and still walks every path.
        s.seconds = std::min(s.seconds, 0.05f);
        for (Layer& l : s.layers) {
            l.start = std::min(l.start, 0.04f);
            l.repeat = std::min(l.repeat, 3);
        }
        const std::vector<float> a = render(s, 8000);
        for (float v : a) {
            check(std::isfinite(v) && std::fabs(v) <= 1.0f);
        }
        check(render(s, 8000) == a);
    }
    return 0;
}
