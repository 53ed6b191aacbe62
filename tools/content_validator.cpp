// Checks the game's content folder:
//   content_validator [--playability [--piece AREA/NAME]...] [content_dir]
// Prints every problem (file: JSON path: what is wrong) and exits with 1 when there is any.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/ContentValidator.h"

int main(int argc, char** argv) {
    // --playability: the autoplay bot runs every scene piece on its own instead, or only the
    // pieces named with --piece (as under scenes/, without ".json").
    const bool playability = argc > 1 && std::string_view(argv[1]) == "--playability";
    int first = playability ? 2 : 1;
    std::vector<std::string> only;
    while (playability && first + 1 < argc && std::string_view(argv[first]) == "--piece") {
        only.emplace_back(argv[first + 1]);
        first += 2;
    }
    if (first < argc && std::string_view(argv[first]).starts_with("--")) {
        std::fprintf(stderr, "%s: unknown option\n", argv[first]);
        return 2;
    }
    const std::filesystem::path dir = argc > first ? argv[first] : "content";
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "%s: not a folder\n", dir.string().c_str());
        return 2;
    }
    if (playability) {
        const mr::ContentValidator::PlayabilityReport report =
            mr::ContentValidator::checkPlayability(dir, only);
        for (const std::string& f : report.failures) {
            std::fprintf(stderr, "%s\n", f.c_str());
        }
        for (const std::string& s : report.skipped) {
            std::printf("skipped %s\n", s.c_str());
        }
        std::printf("%zu pieces played (%zu that this build cannot play skipped): %zu failure(s)\n",
                    report.piecesChecked, report.piecesSkipped, report.failures.size());
        return report.ok() ? 0 : 1;
    }
    const mr::ContentReport report = mr::ContentValidator::validate(dir);
    for (const std::string& e : report.errors) {
        std::fprintf(stderr, "%s\n", e.c_str());
    }
    for (const std::string& k : report.thinKeys) {
        std::printf("few pieces: %s\n", k.c_str());
    }
    std::printf("%zu templates, %zu scenes checked: %zu problem(s), %zu key(s) with few pieces\n",
                report.templatesChecked, report.scenesChecked, report.errors.size(),
                report.thinKeys.size());
    return report.ok() ? 0 : 1;
}
