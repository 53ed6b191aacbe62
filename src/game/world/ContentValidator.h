#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mr {

// Checks the world content before a game relies on it: the object and particle tables,
// every template (its structure and every component's fields, by building it), the scene
// library (every scene's fields, its platform groups and their joins, its length, the
// width of its ground gaps against the ape's reach at the speeds its difficulty is met),
// and that every scene key the world generator can ask for exists. Every problem names the
// file, the JSON path and what is wrong.
struct ContentReport {
    std::vector<std::string> errors;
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
    static PlayabilityReport checkPlayability(const std::filesystem::path& contentDir);
};

}  // namespace mr
