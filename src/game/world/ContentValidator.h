#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mr {

// Checks the world content before a game relies on it: the object and particle tables,
// every template (its structure and every component's fields, by building it), the scene
// library (every scene's fields, its platform groups and their joins, its length, the
// width of its ground gaps against the ape's reach at the speeds its difficulty is met),
// that every hole carries its lava bubbles (Cave) or its crocodile (Jungle), that every
// scene key the world generator can ask for exists, and which keys hold fewer pieces than
// the library aims at. Every problem names the file, the JSON path and what is wrong.
struct ContentReport {
    // The variety the library aims at: distinct pieces per key of the run in an area (its
    // category 1, the Treetop's 12) and per key of a ride category.
    static constexpr std::size_t PIECES_ON_FOOT = 3;
    static constexpr std::size_t PIECES_PER_RIDE = 2;

    std::vector<std::string> errors;
    // Keys that hold a piece but fewer than the numbers above ("AREA difficulty d category
    // c: n of m pieces"); not errors: the game plays, the same piece only comes back sooner.
    std::vector<std::string> thinKeys;
    std::size_t templatesChecked = 0;
    std::size_t scenesChecked = 0;
    bool ok() const { return errors.empty(); }
};

class ContentValidator {
  public:
    // The speeds a difficulty must survive: the lowest run speed at which it is first met.
    static float slowestSpeedFor(int difficulty);
    // The widest ground gap (without a platform above it) that a difficulty may hold.
    static float widestGapFor(int difficulty);

    static ContentReport validate(const std::filesystem::path& contentDir);

    // Playability: the autoplay bot runs every scene piece on its own (a rest scene before
    // and after it) in its area (moved into through the run loop's switch) and, for a
    // ride's category, on that ride, at the lowest speed its difficulty is met with and at
    // the top speed; a piece the bot cannot get through at either speed is reported with
    // the speed, how the ape died (or fell out of the area, or lost the ride) and where. A
    // piece whose area or ride this build cannot play yet is counted as skipped, with why.
    struct PlayabilityReport {
        std::vector<std::string> failures;
        std::vector<std::string> skipped;
        std::vector<std::string> played;  // "scenes/<key>.json on <ride or foot>"
        std::size_t piecesChecked = 0;
        std::size_t piecesSkipped = 0;
        bool ok() const { return failures.empty(); }
    };
    // `only`, when not empty, names the pieces to play ("jungle/c1_d0_01", as under scenes/
    // without the extension); the library is still loaded whole, so a piece that does not
    // build is reported either way.
    static PlayabilityReport checkPlayability(const std::filesystem::path& contentDir,
                                              const std::vector<std::string>& only = {});
};

}  // namespace mr
