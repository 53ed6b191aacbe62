/*
 * Plays a headless game frame by frame and turns what happens into run reports, a checksum and
 * printable lines. run() puts in the input from the replay or the bot, steps the game, then passes
 * the frame to frameDone(), which records, hashes, checks and opens or closes the current run.
 * Reports are stored in endRun() alone, whether the game or a limit ended the run. The text
 * helpers decode the bit masks that frameDone() fills, so both sides must agree on the bit layout.
 */
#include "game/bot/HeadlessRunner.h"

#include <malloc.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/MRObject.h"
#include "game/objects/PoolManager.h"
#include "game/player/MainCharacter.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"

namespace mr {

namespace {

bool isRide(PlayerState s) {
    return s == PlayerState::Toucan || s == PlayerState::Hog || s == PlayerState::Turtle ||
           s == PlayerState::Snake;
}

// A NaN makes ordinary range comparisons false, so limits alone would let it through; it has to be
// tested for by itself.
bool finite(engine::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

MainCharacter* findApe(const Game& game) {
    const auto* logic = game.find<GameLogic>();
    const engine::SceneObject* o = logic ? logic->mainCharacterObject() : nullptr;
    return o ? o->getComponent<MainCharacter>() : nullptr;
}

// Blocks that malloc maps directly are not part of uordblks, so hblkhd is added; otherwise growth
// in large allocations would go unseen.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

template <typename T>
T median(std::vector<T> v) {
    if (v.empty()) {
        return T{};
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // An even count averages the two middle values, and with int the fraction is dropped: 3 and 8
    // give 11 / 2 = 5.
    return n % 2 ? v[n / 2] : static_cast<T>((v[n / 2 - 1] + v[n / 2]) / 2);
}

}  // namespace

std::string areasText(unsigned areas) {
    std::string out;
    // Areas start at -1, so each is shifted up by one to get a valid bit: mask 5 has bits 0 and 2
    // set and names areas -1 and 1.
    for (int a = -1; a < static_cast<int>(eArea::NUMBER_OF_FLOORS) - 1; ++a) {
        if (areas & (1u << (a + 1))) {
            if (!out.empty()) {
                out += ',';
            }
            out += areaName(static_cast<eArea>(a));
        }
    }
    return out.empty() ? "-" : out;
}

// Names come out in table order, not in the order ridden. The table has to list the same states as
// isRide(), or a ride would be counted without being named.
std::string riddenText(unsigned ridden) {
    static constexpr struct {
        PlayerState state;
        const char* name;
    } kRides[] = {{PlayerState::Toucan, "toucan"},
                  {PlayerState::Hog, "boar"},
                  {PlayerState::Turtle, "turtle"},
                  {PlayerState::Snake, "snake"}};
    std::string out;
    for (const auto& ride : kRides) {
        if (ridden & (1u << static_cast<int>(ride.state))) {
            if (!out.empty()) {
                out += ',';
            }
            out += ride.name;
        }
    }
    return out.empty() ? "-" : out;
}

const char* deathText(const RunReport& r) {
    // Tested first because endRun() copies the ape's death type into a cut-off run too, where it
    // does not tell why the run ended.
    if (r.limited) {
        return "limit";
    }
    switch (r.death) {
        case DeathType::None:
            return "none";
        case DeathType::BananaBall:
            return "banana_wave";
        case DeathType::Water:
            return "water";
        case DeathType::Crash:
            return "crash";
    }
    return "unknown";
}

std::string formatRunLine(const RunReport& r) {
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "run %d seed=%" PRIu64
                  " meters=%d bananas=%d score=%d death=%s areas=%s "
                  "rides=%d ridden=%s frames=%ld ended_in=%s area_frames=%ld",
                  r.index, r.seed, r.meters, r.bananas, r.score, deathText(r),
                  areasText(r.areas).c_str(), r.rides, riddenText(r.ridden).c_str(), r.frames,
                  areaName(r.endArea), r.endAreaFrames);
    return buf;
}

std::string formatSummary(const std::vector<RunReport>& runs, long frames, double gameSeconds) {
    std::vector<int> meters;
    std::vector<int> bananas;
    std::vector<int> scores;
    long total = 0;
    int deaths[5] = {0, 0, 0, 0, 0};  // none, wave, water, crash, limit
    for (const RunReport& r : runs) {
        meters.push_back(r.meters);
        bananas.push_back(r.bananas);
        scores.push_back(r.score);
        total += r.meters;
        // A limited run goes to slot 4 whatever its death type. The clamp keeps an unexpected
        // value inside slots 0 to 3, and the printed labels depend on DeathType numbering none,
        // wave, water and crash from 0.
        deaths[r.limited ? 4 : std::clamp(static_cast<int>(r.death), 0, 3)]++;
    }
    const int minM = meters.empty() ? 0 : *std::min_element(meters.begin(), meters.end());
    const int maxM = meters.empty() ? 0 : *std::max_element(meters.begin(), meters.end());
    // The cast comes before the division so the fraction survives: 250 meters over 4 runs give
    // 62.5.
    const double mean = runs.empty() ? 0.0 : static_cast<double>(total) / runs.size();
    unsigned areas = 0;
    unsigned ridden = 0;
    int rides = 0;
    for (const RunReport& r : runs) {
        areas |= r.areas;
        ridden |= r.ridden;
        rides += r.rides;
    }
    char buf[640];
    std::snprintf(buf, sizeof buf,
                  "summary runs=%zu median_meters=%d mean_meters=%.1f min_meters=%d max_meters=%d "
                  "median_bananas=%d median_score=%d deaths: banana_wave=%d water=%d crash=%d "
                  "none=%d limit=%d frames=%ld game_seconds=%.1f areas=%s rides=%d ridden=%s",
                  runs.size(), median(meters), mean, minM, maxM, median(bananas), median(scores),
                  deaths[1], deaths[2], deaths[3], deaths[0], deaths[4], frames, gameSeconds,
                  areasText(areas).c_str(), rides, riddenText(ridden).c_str());
    return buf;
}

// ---------------------------------------------------------------------------------------

std::string SoakChecker::check(const Game& game, long frame) {
    auto fail = [frame](const std::string& what) {
        return "frame " + std::to_string(frame) + ": " + what;
    };
    const auto* logic = game.find<GameLogic>();
    if (!logic) {
        return fail("no run loop");
    }
    const int state = static_cast<int>(logic->gameState());
    if (state < LOADING || state > SHOWING_GAME_TUTORIAL) {
        return fail("game state " + std::to_string(state));
    }
    if (!std::isfinite(logic->meters) || logic->meters < 0.0f) {
        return fail("distance is not a finite number >= 0");
    }
    if (const MainCharacter* ape = findApe(game)) {
        if (!finite(ape->gameObject().position().xy())) {
            return fail("the ape's position is not finite");
        }
        const int ps = static_cast<int>(ape->getPlayerState());
        if (ps < 0 || ps > static_cast<int>(PlayerState::Rocket)) {
            return fail("player state " + std::to_string(ps));
        }
        if (const MoveController* mc = ape->moveController()) {
            if (!finite(mc->position()) || !finite(mc->getVelocity()) ||
                !std::isfinite(mc->getDesiredVelocity())) {
                return fail("the movement controller's position or velocity is not finite");
            }
            const int ms = static_cast<int>(mc->getMoveState());
            if (ms < 0 || ms > static_cast<int>(PlayerStates::Dead)) {
                return fail("move state " + std::to_string(ms));
            }
        }
    }
    if (const auto* pool = game.find<PoolManager>()) {
        std::size_t instances = 0;
        for (int id = 0; id < MRID_POOL_SLOTS; ++id) {
            // The limit applies to the sum over the slots, so growth spread over many ids is
            // caught as well as one swollen pool.
            instances += pool->instances(static_cast<MRId>(id)).size();
        }
        if (instances > MAX_POOL_INSTANCES) {
            return fail("pools hold " + std::to_string(instances) + " instances");
        }
    }
    if (const auto* spawner = game.find<SpawnManager>()) {
        if (spawner->activeList().size() > MAX_LIVE_OBJECTS) {
            return fail(std::to_string(spawner->activeList().size()) + " live world objects");
        }
        if (spawner->waitingList().size() + spawner->platformWaitingList().size() > MAX_WAITING) {
            return fail("the spawner's waiting lists hold too many pieces");
        }
        for (const MRObject* o : spawner->activeList()) {
            if (o->node() && !finite(o->node()->position().xy())) {
                return fail("a world object's position is not finite");
            }
        }
    }
    if (const auto* scenes = game.find<SceneManager>()) {
        if (scenes->activeSceneList().size() > MAX_ACTIVE_SCENES) {
            return fail(std::to_string(scenes->activeSceneList().size()) + " laid-out scenes");
        }
    }
    // The baseline is taken only when this exact frame number is passed in, so frames must be
    // given without gaps. If it is missed, _heapAtWarmup stays 0 and the growth test below is off.
    if (frame == _warmup) {
        _heapAtWarmup = heapInUse();
        _heapPeak = _heapAtWarmup;
    } else if (frame > _warmup && frame % 600 == 0) {
        // With a warm-up of 6000 the samples fall on frames 6600, 7200 and so on; the peak is the
        // highest sample, not the true maximum between them.
        const std::size_t heap = heapInUse();
        _heapPeak = std::max(_heapPeak, heap);
        if (_heapAtWarmup > 0 && heap > _heapAtWarmup + MAX_HEAP_GROWTH) {
            return fail("heap grew from " + std::to_string(_heapAtWarmup) + " to " +
                        std::to_string(heap) + " bytes after the warm-up");
        }
    }
    return {};
}

// ---------------------------------------------------------------------------------------

HeadlessRunner::HeadlessRunner(Game& game, engine::HeadlessPlatform& platform,
                               RunnerOptions options)
    : _game(game), _platform(platform), _options(options) {
    // A replay takes precedence over autoplay, which is on by default, so the two do not compete
    // for input. Recording is independent and works with either.
    if (_options.replay) {
        _player = std::make_unique<ReplayPlayer>(*_options.replay, _platform);
    } else if (_options.autoplay) {
        _bot = std::make_unique<AutoPlayer>(_game, _platform.gestures());
    }
    if (_options.record) {
        _recorder = std::make_unique<ReplayRecorder>(*_options.record);
    }
}

HeadlessRunner::~HeadlessRunner() = default;

RunnerResult HeadlessRunner::run() {
    RunnerResult result;
    const auto* logic = _game.find<GameLogic>();
    long frame = 0;
    for (;;) {
        if (_options.maxFrames >= 0 && frame >= _options.maxFrames) {
            break;
        }
        if (_player) {
            if (_player->finished(frame)) {
                break;
            }
            _player->queue(frame);
        } else if (_bot) {
            _bot->step();
        }
        _game.frame();
        frameDone(result, frame);
        // Counted before the failure test, so the broken frame is included: a failure at frame 41
        // leaves result.frames at 42.
        ++frame;
        if (!result.failure.empty()) {
            break;
        }
        // After the last wanted run the loop goes on until the game leaves its game-over state,
        // which lets the end-of-run flow finish. A replay ignores the run count and goes on until
        // its input ends.
        const bool enough = static_cast<long>(result.runs.size()) >= _options.runs;
        if (!_player && enough && logic && !logic->IsOnGameOver()) {
            break;
        }
    }
    // A run still open here was cut short, for instance by the frame limit, the end of a replay or
    // a broken invariant, so it is reported as limited.
    if (_inRun) {
        endRun(result, true);
    }
    result.frames = frame;
    result.checksum = _checksum.value();
    return result;
}

void HeadlessRunner::frameDone(RunnerResult& result, long frame) {
    if (_recorder) {
        _recorder->capture(frame, _game.input());
    }
    _checksum.add(_game);
    result.gameSeconds += _game.clock().deltaTime();
    if (_options.checkInvariants) {
        if (std::string problem = _checker.check(_game, frame); !problem.empty()) {
            result.failure = std::move(problem);
            return;
        }
    }
    auto* logic = _game.find<GameLogic>();
    if (!logic) {
        return;
    }
    if (logic->isGameRunning()) {
        // The first running frame opens a run. Resetting _lastState to Normal lets a ride be
        // counted again even if the previous run ended on one.
        if (!_inRun) {
            _inRun = true;
            _current = RunReport{};
            _current.index = static_cast<int>(result.runs.size()) + 1;
            _current.seed = _game.options().seed;
            _lastState = PlayerState::Normal;
        }
        ++_current.frames;
        _current.areas |= 1u << (static_cast<int>(logic->currentAreaType) + 1);
        // The counter restarts on each change of area, even back to one seen before: 200 frames in
        // the jungle, 50 in the cave and 30 in the jungle again leave endAreaFrames at 30.
        if (_current.frames == 1 || logic->currentAreaType != _current.endArea) {
            _current.endArea = logic->currentAreaType;
            _current.endAreaFrames = 0;
        }
        ++_current.endAreaFrames;
        if (const MainCharacter* ape = findApe(_game)) {
            const PlayerState s = ape->getPlayerState();
            // Counts the step from a state off a ride to one on it, so 300 frames on the toucan
            // add one ride.
            if (isRide(s) && !isRide(_lastState)) {
                ++_current.rides;
                _current.ridden |= 1u << static_cast<int>(s);
            }
            _lastState = s;
        }
        // Uses the latest delta for the whole run, which equals game time when the step is
        // constant: 600 frames of 0.02 s make 12 s.
        const double seconds = static_cast<double>(_current.frames) * _game.clock().deltaTime();
        if (_options.maxRunSeconds > 0.0 && seconds >= _options.maxRunSeconds) {
            // Comes before GameOver(): it clears _inRun, so the game-over branch below cannot
            // store the same run twice, and the figures are those at the limit.
            endRun(result, true);
            logic->GameOver();  // the runner's time limit ends the run the usual way
        }
        return;
    }
    if (_inRun && logic->IsOnGameOver()) {
        endRun(result, false);
    }
}

void HeadlessRunner::endRun(RunnerResult& result, bool limited) {
    _inRun = false;
    _current.limited = limited;
    if (const auto* stats = _game.find<GameStats>()) {
        _current.meters = stats->getMeters();
        _current.bananas = stats->getBananas();
        _current.score = stats->getScore();
    }
    if (const MainCharacter* ape = findApe(_game)) {
        _current.death = ape->deathType();
    }
    result.runs.push_back(_current);
    if (onRunEnded) {
        // The callback gets a reference into result.runs, which a later push_back may invalidate,
        // so it must copy what it keeps.
        onRunEnded(result.runs.back());
    }
}

}  // namespace mr
