// A layout the interface cannot use refuses the start, naming the file and where in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "support/TestSupport.h"

using namespace mr;
namespace fs = std::filesystem;

namespace {

// The shipped content with its own copy of ui/, in which `file` is replaced by `text`.
void contentWithLayout(const fs::path& dir, const std::string& file, const std::string& text) {
    // Walks only the top level of the shipped content. Everything except ui/ is linked, so each
    // case costs one small copy instead of a full one.
    for (const auto& entry : fs::directory_iterator(test::contentDir())) {
        const fs::path name = entry.path().filename();
        // ui/ has to be a real copy: through a link, the write at the end would land in the
        // shipped layouts and change them for every other test.
        if (name == "ui") {
            fs::copy(entry.path(), dir / name, fs::copy_options::recursive);
        } else if (entry.is_directory()) {
            fs::create_directory_symlink(entry.path(), dir / name);
        } else {
            fs::create_symlink(entry.path(), dir / name);
        }
    }
    // Comes after the loop because it replaces a file that the copy has just put there.
    test::writeFile(dir / "ui" / file, text);
}

}  // namespace

TEST(LayoutProblems, RefuseTheStartWithTheFileAndThePlace) {
    struct Case {
        const char* file;
        const char* text;
        // A fragment of the expected message, not the whole of it, so the wording around it may
        // change freely.
        const char* says;
    } cases[] = {
        {"parts/GuiPartPopup.json",
         R"({"name": "GuiPartPopup", "components": [{"type": "GuiPartPopup", "menuPartType": 7}]})",
         "object \"YesButton\" under \"GuiPartPopup\" is missing"},
        {"parts/GuiPartFps.json",
         R"({"name": "GuiPartFps", "components": [{"type": "GuiPartFps", "menuPartType": 5}],
             "children": [{"name": "fpsLabel", "components": [{"type": "UiLabel", "size": [1]}]}]})",
         "/children/0/components/0: size"},
        {"parts/GuiPartFps.json", R"({"name": "Loose", "components": []})",
         "the top object \"Loose\" carries no screen or part component"},
        {"screens/GuiMainMenu.json",
         R"({"name": "GuiMainMenu", "components": [{"type": "GuiMainMenu", "menuType": 40}]})",
         "menuType"},
        {"screens/GuiMainMenu.json", "{\"name\": ", "GuiMainMenu.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // A fresh directory for each case: the links could not be created a second time under the
        // same names, and the previous broken layout would still be in place.
        test::TempDir dir;
        contentWithLayout(dir.path(), c.file, c.text);
        engine::HeadlessPlatform platform;
        Game game(platform, GameOptions{1, {}, dir.path(), false, false}, marimboAssembly());
        // boot() reports by its return value, and an empty string means success. An unexpected
        // start therefore fails both searches below.
        const std::string problem = game.boot();
        EXPECT_NE(problem.find(c.file), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
}
