// Feeds arbitrary bytes to the music score parser. A score either parses whole or is
// refused with its file and line; whatever parses stays within the limits, and a short one
// renders to finite samples of exactly its length when it loops.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Score.h"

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
    Score score;
    const std::string problem = parseScore(bytes, "fuzz.score", score);
    if (!problem.empty()) {
        check(problem.rfind("fuzz.score:", 0) == 0);
        check(score.voices.empty() && score.notes.empty());
        return 0;
    }
    check(score.totalSteps > 0);
    check(score.seconds() <= ScoreLimits::kMaxSeconds + 1e-9);
    check(score.notes.size() <= ScoreLimits::kMaxNotes);
    check(score.voices.size() <= static_cast<std::size_t>(ScoreLimits::kMaxVoices));
    for (const ScoreNote& n : score.notes) {
        check(n.voice >= 0 && static_cast<std::size_t>(n.voice) < score.voices.size());
        check(n.step >= 0 && n.step < score.totalSteps);
        check(n.length >= 1 && n.velocity >= 0.0f && n.velocity <= 1.0f);
    }
    if (score.seconds() <= 2.0 && score.notes.size() <= 64) {
        const int rate = 8000;
        const std::vector<float> out = renderScore(score, rate);
        for (float v : out) {
            check(std::isfinite(v) && std::fabs(v) <= 1.0f);
        }
        if (score.loop) {
            check(out.size() == static_cast<std::size_t>(std::llround(score.seconds() * rate)));
        }
    }
    return 0;
}
