/*
 * Loads the profile chooser's layout as a child of a menu screen, wires its buttons and keeps a
 * list of profile names with the index of the one on display. Each time the object is enabled, the
 * list is rebuilt from the game's profile options and the index returns to the running profile.
 * The arrow buttons move the index and redraw the text, and the use button hands the displayed
 * name to the switchProfile callback.
 */
#include "game/gui/GuiProfileChooser.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "game/core/Game.h"
#include "game/gui/GuiMenuBase.h"
#include "game/gui/MenuSupport.h"
#include "game/services/MRSocialProfiles.h"

namespace mr {

// Returns null after refusing the start when the layout can't be read or instantiated, so callers
// must allow for a null result.
GuiProfileChooser* GuiProfileChooser::addTo(GuiMenuBase& screen) {
    Game& game = screen.game();
    nlohmann::json data;
    const std::string problem = engine::readJsonFile(game.options().contentDir / LAYOUT, data);
    if (!problem.empty()) {
        game.refuseStart("GuiProfileChooser: " + problem);
        return nullptr;
    }
    std::string error;
    engine::Template tmpl("GuiProfileChooser", data);
    engine::SceneObject* root =
        tmpl.instantiate(game.scene(), game.factory(), &screen.gameObject(), error);
    if (!root) {
        game.refuseStart(std::string(LAYOUT) + ": " + error);
        return nullptr;
    }
    auto& chooser = root->addComponent<GuiProfileChooser>(game);
    chooser.bind(*root);
    return &chooser;
}

// The clicks are subscribed only once all four widgets are found.
void GuiProfileChooser::bind(engine::SceneObject& root) {
    _label = findComponent<engine::ui::UiLabel>(root, "profileLabel");
    _use = findComponent<engine::ui::UiButton>(root, "profileUseButton");
    auto* prev = findComponent<engine::ui::UiButton>(root, "profilePrevButton");
    auto* next = findComponent<engine::ui::UiButton>(root, "profileNextButton");
    if (!_label || !_use || !prev || !next) {
        game().refuseStart(std::string(LAYOUT) +
                           ": the chooser needs \"profileLabel\", \"profilePrevButton\", "
                           "\"profileNextButton\" and \"profileUseButton\"");
        return;
    }
    _clicks.push_back(prev->onClick.subscribe([this] { step(-1); }));
    _clicks.push_back(next->onClick.subscribe([this] { step(1); }));
    _clicks.push_back(_use->onClick.subscribe([this] { useShown(); }));
}

// Drops the click subscriptions, whose handlers capture this object.
void GuiProfileChooser::onDestroy() {
    _clicks.clear();
}

void GuiProfileChooser::onEnable() {
    refresh();
}

// Searches _choices, so the list must already hold the known names: with "player-1" and "player-3"
// taken it gives "player-2".
std::string GuiProfileChooser::newProfileName() const {
    for (int n = 1; n < 1000; ++n) {
        std::string name = "player-" + std::to_string(n);
        if (std::find(_choices.begin(), _choices.end(), name) == _choices.end()) {
            return name;
        }
    }
    return "player-new";
}

void GuiProfileChooser::refresh() {
    const ProfileOptions& options = game().profileOptions();
    // Entry 0 is the empty name of the default profile, which also keeps the list from being empty
    // when shown() indexes it.
    _choices.assign(1, std::string());
    for (std::string& name : profiles::listProfiles(options.machineDataDir)) {
        _choices.push_back(std::move(name));
    }
    // The running profile may be missing from the listing; adding it lets the search below find
    // it.
    if (!options.profileName.empty() &&
        std::find(_choices.begin(), _choices.end(), options.profileName) == _choices.end()) {
        _choices.push_back(options.profileName);
    }
    // Must come last: the new name has to avoid every name above, and show() recognises it by its
    // final position.
    if (options.switchProfile && !options.machineDataDir.empty()) {
        _choices.push_back(newProfileName());
    }
    _shown = static_cast<std::size_t>(
        std::find(_choices.begin(), _choices.end(), options.profileName) - _choices.begin());
    show();
}

void GuiProfileChooser::step(int direction) {
    if (_choices.empty()) {
        return;
    }
    const auto n = static_cast<long>(_choices.size());
    // Wraps both ways. With 3 names, stepping back from 0 gives -1 % 3 = -1, then (-1 + 3) % 3 =
    // 2; signed arithmetic is needed for that.
    _shown = static_cast<std::size_t>(((static_cast<long>(_shown) + direction) % n + n) % n);
    show();
}

void GuiProfileChooser::show() {
    const ProfileOptions& options = game().profileOptions();
    const std::string& name = shown();
    const bool fresh = options.switchProfile && !options.machineDataDir.empty() &&
                       _shown + 1 == _choices.size() && name != options.profileName;
    std::string text(game().localization().get("ctProfileCurrent"));
    text += ": ";
    text += name.empty() ? profiles::DEFAULT_PROFILE_LABEL : name;
    if (fresh) {
        text += " (";
        text += game().localization().get("ctProfileNew");
        text += ")";
    }
    if (_label) {
        _label->setText(text);
    }
    if (_use) {
        _use->gameObject().setActive(options.switchProfile && name != options.profileName);
    }
}

void GuiProfileChooser::useShown() {
    const ProfileOptions& options = game().profileOptions();
    // Repeats the button's visibility condition because this method is public and can be called
    // without the button.
    if (!options.switchProfile || shown() == options.profileName) {
        return;
    }
    game().log().line("Profile chooser: playing as " +
                      (shown().empty() ? std::string(profiles::DEFAULT_PROFILE_LABEL) : shown()));
    options.switchProfile(shown());
}

}  // namespace mr
