// Checks the game's content folder: content_validator [content_dir]
// Prints every problem (file: JSON path: what is wrong) and exits with 1 when there is any.
#include <cstdio>
#include <filesystem>

#include "game/world/ContentValidator.h"

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "content";
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "%s: not a folder\n", dir.string().c_str());
        return 2;
    }
    const mr::ContentReport report = mr::ContentValidator::validate(dir);
    for (const std::string& e : report.errors) {
        std::fprintf(stderr, "%s\n", e.c_str());
    }
    std::printf("%zu templates, %zu scenes checked: %zu problem(s)\n", report.templatesChecked,
                report.scenesChecked, report.errors.size());
    return report.ok() ? 0 : 1;
}
