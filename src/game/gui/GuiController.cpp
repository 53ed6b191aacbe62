/*
 * Builds the interface from layout files, switches between its screens, and routes the back key,
 * focus changes and quitting. onAwake builds the layouts hidden and refuses the start when a
 * screen type is missing; start then opens the main menu. changeToMenu swaps screens at once,
 * while goToNextMenu lets the current screen play its End tweens first. currentMenu and
 * currentMenuType are the shared state behind switching, shared parts and input. frameUpdate runs
 * once per interface frame and drives the animation wait, the focus check and the back key.
 */
#include "game/gui/GuiController.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Hash.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiRoot.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/gui/GuiBase.h"
#include "game/gui/GuiMenuBase.h"
#include "game/gui/GuiMenuPartBase.h"
#include "game/gui/GuiPartPopup.h"
#include "game/gui/GuiRewardPopup.h"
#include "game/gui/PopupManager.h"
#include "game/objects/PowerupManager.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

namespace fs = std::filesystem;

// Only records the press; checkBackButton acts on it later in the same frame.
void BackButtonHandler::BackButtonPressed(engine::Log& log) {
    log.line("BACKBUTTON: setup callback");
    wasPressed = true;
}

// Reading clears the flag, so one press is handled at most once.
bool BackButtonHandler::IsPressed() {
    const bool pressed = wasPressed;
    wasPressed = false;
    return pressed;
}

GuiController::GuiController(Game& game) : Singleton<GuiController>(game) {}

void GuiController::readFields(engine::FieldReader& fields) {
    fields.optional("useFps", useFps)
        .optional("screensFolder", screensFolder)
        .optional("partsFolder", partsFolder);
}

// ---------------------------------------------------------------------------------------
// Creation: every layout of the interface is built under the interface root.

namespace {

void collectGui(engine::SceneObject& object, std::vector<GuiBase*>& out) {
    for (const auto& component : object.components()) {
        if (auto* gui = dynamic_cast<GuiBase*>(component.get())) {
            out.push_back(gui);
        }
    }
    for (engine::SceneObject* child : object.children()) {
        collectGui(*child, out);
    }
}

std::vector<fs::path> layoutFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A folder that does not exist gives an empty list, not an exception.
    if (!fs::is_directory(folder, ec)) {
        return files;
    }
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order. Sorting keeps the build order the same everywhere,
    // which matters because registerMenu lets the later of two screens of one type win.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// Returns an empty string on success, otherwise the problem as text, which onAwake passes to
// refuseStart.
std::string GuiController::buildLayout(const fs::path& file) {
    nlohmann::json data;
    if (std::string problem = engine::readJsonFile(file, data); !problem.empty()) {
        return problem;
    }
    engine::Template layout(file.stem().string(), std::move(data));
    if (std::string problem = layout.validate(); !problem.empty()) {
        return file.string() + ": " + problem;
    }
    engine::SceneObject* root = game().uiRoot().rootObject();
    engine::BuiltObjects built;
    std::string error;
    engine::SceneObject* top = layout.build(game().scene(), game().factory(), root, built, error);
    if (!top) {
        return file.string() + ": " + error;
    }
    // Every object takes the activity its data gives it, except the layout's own top
    // object: screens and parts stay hidden until the controller shows them.
    engine::BuiltObjects hidden;
    for (const engine::BuiltObjects::Entry& e : built.entries()) {
        hidden.add(*e.object, e.object == top ? false : e.active, e.topLevel);
    }
    hidden.activate();
    std::vector<GuiBase*> guis;
    collectGui(*top, guis);
    // collectGui visits an object before its children, so the first entry is the top object's own
    // component when it has one.
    if (guis.empty() || guis.front()->gameObject().name() != top->name()) {
        return file.string() + ": the top object \"" + top->name() +
               "\" carries no screen or part component";
    }
    // The top object is still hidden, so the screens are prepared by hand; a missing widget then
    // shows up at load and not when the screen is first opened.
    for (GuiBase* gui : guis) {
        gui->prepare(file.string());
    }
    _layouts.push_back(top);
    return {};
}

void GuiController::onAwake() {
    const fs::path content = game().options().contentDir;
    for (const std::string& folder : {screensFolder, partsFolder}) {
        for (const fs::path& file : layoutFiles(content / folder)) {
            if (std::string problem = buildLayout(file); !problem.empty()) {
                game().refuseStart(problem);
                return;
            }
        }
    }
    // Every screen the flow can reach must be there: a game without one would stop there.
    for (int t = 1; t < static_cast<int>(MenuType::MAX); ++t) {
        // The count starts at 1 because registerMenu accepts no screen for index 0.
        if (!menu(static_cast<MenuType>(t))) {
            game().refuseStart((content / "ui" / "screens").string() + ": no screen of type " +
                               std::string(menuTypeName(static_cast<MenuType>(t))));
            return;
        }
    }
}

void GuiController::start() {
    if (useFps || game().interfaceOptions().showFps) {
        if (GuiMenuPartBase* fps = menuPart(MenuPartType::Fps)) {
            fps->gameObject().setActive(true);
        }
    }
    changeToMenu(MenuType::MainMenu);
}

void GuiController::onEnable() {
    _update = game().uiRoot().onUpdate.subscribe([this](float dt) { frameUpdate(dt); });
    // A run started without the main menu's Play (a tool, a test, the debug keys) still
    // leaves the menu for the HUD.
    if (auto* logic = game().find<GameLogic>()) {
        _startPlaying = logic->onStartPlaying.subscribe([this] {
            if (currentMenuType == MenuType::MainMenu) {
                changeToMenu(MenuType::Hud);
            }
        });
    }
    _quit = game().engine().onQuit.subscribe([this] { saveRunOnQuit(); });
}

// The subscribed lambdas hold this, so they are dropped whenever the controller is disabled.
void GuiController::onDisable() {
    _update.reset();
    _quit.reset();
    _startPlaying.reset();
}

// ---------------------------------------------------------------------------------------
// Registration

void GuiController::registerMenu(GuiMenuBase& menu) {
    const auto index = static_cast<std::size_t>(menu.menuType);
    if (index == 0 || index >= menusReady.size()) {
        return;
    }
    GuiMenuBase*& slot = menusReady[index];
    // Registering the same screen again is silent; only a different one for the same type is
    // logged.
    if (slot && slot != &menu) {
        game().log().line("Menu type " + std::string(menuTypeName(menu.menuType)) +
                          " registered twice: the later screen is used");
    }
    slot = &menu;
}

// A later part of the same type replaces the earlier one without a log line, unlike registerMenu.
void GuiController::registerMenuPart(GuiMenuPartBase& part) {
    const auto index = static_cast<std::size_t>(part.menuPartType);
    if (index == 0 || index >= menuPartsReady.size()) {
        return;
    }
    menuPartsReady[index] = &part;
}

void GuiController::registerRewardPopup(GuiRewardPopup& popup) {
    _rewardPopup = &popup;
}

// Gives nullptr both for a type out of range and for one with no screen, so callers test a single
// value.
GuiMenuBase* GuiController::menu(MenuType type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < menusReady.size() ? menusReady[index] : nullptr;
}

GuiMenuPartBase* GuiController::menuPart(MenuPartType type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < menuPartsReady.size() ? menuPartsReady[index] : nullptr;
}

void GuiController::logUnregistered(std::string_view name) const {
    game().log().line("Unregistered menu type " + std::string(name));
}

// ---------------------------------------------------------------------------------------
// Screen switching

void GuiController::showPart(MenuPartType type) {
    GuiMenuPartBase* part = menuPart(type);
    if (!part) {
        return;
    }
    engine::SceneObject& object = part->gameObject();
    // A part that is active and not hiding is left alone, so it does not replay its show tweens on
    // every screen change.
    if (!object.activeSelf()) {
        object.setActive(true);
    } else if (part->isHiding()) {
        // It was fading out for the screen before: it stays, shown again.
        part->playTweens(MenuTweenType::Begin, nullptr);
    }
}

void GuiController::changeToMenu(MenuType type) {
    GuiMenuBase* next = menu(type);
    // Tested before anything is touched: an unknown type leaves the current screen and the parts
    // as they were.
    if (!next) {
        logUnregistered(menuTypeName(type));
        return;
    }
    GuiMenuBase* current = currentMenu;
    // A part is brought up only when the screen being left did not use it; between two screens
    // with a back button it stays untouched. Parts the next screen does not want are not hidden
    // here, that is the work of closeGuiParts.
    if (next->showingBackButton() && (!current || !current->showingBackButton())) {
        showPart(MenuPartType::BackButton);
    }
    if (next->showingGreenBackground() && (!current || !current->showingGreenBackground())) {
        showPart(MenuPartType::GreenBackground);
    }
    if (next->showingInfobar() && (!current || !current->showingInfobar())) {
        showPart(MenuPartType::InfoBar);
    }
    if (current) {
        // The old screen goes off before the new one comes on. When both are the same screen it is
        // switched off and on again, which DoForcedPauseFlow uses to restart the pause screen.
        current->gameObject().setActive(false);
    }
    lastMenuType = currentMenuType;  // None when the interface had no screen
    // The current screen is recorded before it is activated, so code that runs on activation
    // already finds it as the current one.
    currentMenu = next;
    currentMenuType = next->menuType;
    next->gameObject().setActive(true);
}

void GuiController::goToNextMenu(MenuType nextMenu) {
    if (GuiMenuBase* current = currentMenu) {
        // The lambda keeps the screen that plays the tweens, so the follow-up goes to that screen
        // even if currentMenu has changed by then.
        current->playTweens(
            MenuTweenType::End, [current] { current->goToNextMenu(); }, nextMenu);
    }
}

void GuiController::closeCurrentMenu() {
    if (currentMenu) {
        currentMenu->gameObject().setActive(false);
    }
    // With no current screen, the next changeToMenu shows every shared part its screen asks for.
    currentMenu = nullptr;
    currentMenuType = MenuType::None;
}

void GuiController::closeGuiParts(MenuType type) {
    // Has to be called while currentMenu is still the screen being left, since its flags say which
    // parts are up.
    if (!currentMenu) {
        return;
    }
    GuiMenuBase* next = nullptr;
    if (type != MenuType::None) {
        next = menu(type);
        if (!next) {
            // An unregistered next screen is treated like none: all three parts the current screen
            // uses are hidden.
            logUnregistered(menuTypeName(type));
        }
    }
    auto hide = [this](MenuPartType partType) {
        GuiMenuPartBase* part = menuPart(partType);
        if (part && part->gameObject().activeSelf()) {
            part->hidePart();
        }
    };
    if (currentMenu->showingBackButton() && !(next && next->showingBackButton())) {
        hide(MenuPartType::BackButton);
    }
    if (currentMenu->showingGreenBackground() && !(next && next->showingGreenBackground())) {
        hide(MenuPartType::GreenBackground);
    }
    if (currentMenu->showingInfobar() && !(next && next->showingInfobar())) {
        hide(MenuPartType::InfoBar);
    }
}

bool GuiController::isMenuAnimating() const {
    return currentMenu && currentMenu->animBlockTimer >= 0.0f;
}

bool GuiController::menuHasBackButton() const {
    return currentMenu && currentMenu->showingBackButton();
}

void GuiController::onPressBackButton() {
    if (playButtonSound) {
        playButtonSound();
    }
    if (currentMenu) {
        currentMenu->onPressBackButton();
    }
}

// ---------------------------------------------------------------------------------------
// Shared parts

void GuiController::showPopup(const PopupConfig& config) {
    auto* part = partAs<GuiPartPopup>(MenuPartType::Popup);
    if (!part) {
        logUnregistered(menuPartTypeName(MenuPartType::Popup));
        return;
    }
    part->gameObject().setActive(true);
    part->setPopupInfo(config);
}

void GuiController::closePopup() {
    if (GuiMenuPartBase* part = menuPart(MenuPartType::Popup)) {
        part->gameObject().setActive(false);
    }
}

void GuiController::blockScreenInput() {
    if (GuiMenuPartBase* part = menuPart(MenuPartType::BlockInputBackground)) {
        part->gameObject().setActive(true);
    }
}

void GuiController::unblockScreenInput() {
    if (GuiMenuPartBase* part = menuPart(MenuPartType::BlockInputBackground)) {
        part->gameObject().setActive(false);
    }
}

void GuiController::showBlackScreen(bool value) {
    // The flag is set even when there is no background part. checkBackButton drops presses while
    // it is true, so each call with true needs a later one with false.
    showingBlackScreen = value;
    if (GuiMenuPartBase* part = menuPart(MenuPartType::BlackBackground)) {
        part->gameObject().setActive(value);
    }
    game().log().line(std::string("Input locker screen active: ") + (value ? "True" : "False"));
}

// ---------------------------------------------------------------------------------------
// Run restart and revive

void GuiController::restartGame(bool startPlaying, bool fullreset) {
    // A full reset clears the stats here; any other restart leaves them and starts the main music
    // again.
    if (fullreset) {
        if (auto* stats = game().find<GameStats>()) {
            stats->reset();
        }
    } else if (playMainMusic) {
        playMainMusic();
    }
    if (auto* logic = game().instance<GameLogic>()) {
        logic->restart(startPlaying, fullreset);
    }
}

void GuiController::endRestartHud(bool fullreset) {
    changeToMenu(MenuType::Hud);
    initHUD(fullreset);
    setHudVisible(true);
}

void GuiController::StartRebirth() {
    moreHeartsPopUpShow(false);
    auto* powerups = game().find<PowerupManager>();
    if (auto* shop = game().find<ShopManager>(); shop && powerups) {
        // The hearts are taken before setNewGolderHeartsPrice, so the player pays the price that
        // applied to this revive and not the next one.
        shop->substractHearts(powerups->getGolderHeartsNeeded());
    }
    if (powerups) {
        powerups->setNewGolderHeartsPrice();
    }
    if (auto* logic = game().instance<GameLogic>()) {
        logic->playRebirthAnimation();
    }
}

// ---------------------------------------------------------------------------------------
// Last-run numbers

void GuiController::commitStats() {
    // Copies the run's numbers into the temp fields before the stats are cleared, so they can
    // still be read afterwards. Zero means not taken yet: a score of 500 fills an empty tempScore,
    // and a second call with the stats at 0 keeps the 500.
    auto* stats = game().instance<GameStats>();
    if (!stats) {
        return;
    }
    if (tempScore == 0) {
        tempScore = stats->getScore();
    }
    if (tempDistance == 0) {
        tempDistance = stats->getMeters();
    }
    if (tempBananas == 0) {
        tempBananas = stats->getBananas();
    }
    // The commit must come before the reset, which would otherwise clear the numbers first.
    stats->commitStats();
    stats->reset();
}

// Has to run between two runs, or the non-zero numbers of the old one stay in place at the next
// commitStats.
void GuiController::ResetTempStats() {
    tempScore = 0;
    tempDistance = 0;
    tempBananas = 0;
}

void GuiController::setNextShopType(ShopType type) {
    // The old value is moved to lastShopType before it is overwritten.
    lastShopType = nextShopType;
    nextShopType = type;
}

void GuiController::saveRunOnQuit() {
    // A run that has ended is in the profile on disk even when the game is closed on it.
    auto* logic = game().find<GameLogic>();
    auto* stats = game().find<GameStats>();
    // Only a run that is over and not yet committed goes on; quitting in the middle of a run
    // commits nothing here.
    if (!logic || !stats || !logic->IsOnGameOver() || stats->isCommitted()) {
        return;
    }
    commitStats();
    if (auto* profile = game().find<ProfileManager>()) {
        profile->saveData(true);
    }
}

// ---------------------------------------------------------------------------------------
// Animation wait

void GuiController::callbackAfterAnimation(std::function<void()> callback,
                                           engine::Animator* animator, std::string state) {
    // There is one wait at a time: a second call replaces the first, whose callback then does not
    // run. The animator must not be null, because stepAnimationWait takes null as no wait and
    // would leave the callback unrun.
    callbackFct = std::move(callback);
    currentAnimator = animator;
    animationState = std::move(state);
    _animationStateHash = engine::hashName(animationState);
    callbackAfterAnimationFailSafeTimer = callbackAfterAnimationFailSafeTime;
}

void GuiController::stepAnimationWait(float unscaledDt) {
    if (!currentAnimator) {
        return;
    }
    callbackAfterAnimationFailSafeTimer -= unscaledDt;
    // The wait ends when the animator is in the state or when the timer drops below 0, so a state
    // that is never reached cannot hold the callback back for good.
    if (!currentAnimator->isInState(_animationStateHash) &&
        callbackAfterAnimationFailSafeTimer >= 0.0f) {
        return;
    }
    // The wait is cleared before the call, so the callback can start a new one.
    std::function<void()> callback = std::move(callbackFct);
    callbackFct = nullptr;
    currentAnimator = nullptr;
    if (callback) {
        callback();
    }
}

// ---------------------------------------------------------------------------------------
// The per-frame step: animation wait, focus, back key

void GuiController::frameUpdate(float unscaledDt) {
    // Focus is handled before the back key, so a press in the same frame already meets the state
    // that the forced pause has left.
    stepAnimationWait(unscaledDt);
    const engine::Input& input = game().input();
    if (input.focusChanged()) {
        DoForcedPauseFlow(!input.hasFocus());
    }
    if (input.backKeyPressed()) {
        _backButtonHandler.BackButtonPressed(game().log());
    }
    checkBackButton();
}

void GuiController::checkBackButton() {
    // IsPressed is evaluated first and clears the flag, so a press made under the input locker is
    // used up and does not fire once the locker is gone.
    if (!_backButtonHandler.IsPressed() || showingBlackScreen) {
        return;  // no press, or dropped while the input locker is up
    }
    // The cases below go from the topmost layer down and each one returns, so a press does one
    // thing at most and an earlier case hides the later ones.
    game().log().line("BACKBUTTON: press detected by GUI");
    // 1. An open popup.
    if (auto* popups = game().find<PopupManager>(); popups && popups->isPopupActive()) {
        switch (popups->getCurrentType()) {
            case PopupType::YES_NO_POPUP:
            case PopupType::CONTINUE_POPUP:
            case PopupType::TEXT_BUTTON_YES_NO_POPUP:
                popups->closePopup();
                break;
            // These popups cannot be closed with the back key; the press is used up and nothing
            // beneath them receives it.
            case PopupType::CONDITIONAL_POPUP:
            case PopupType::BLACK_SCREEN:
                break;
        }
        return;
    }
    // 2. The reward popup.
    if (_rewardPopup && _rewardPopup->isVisible()) {
        _rewardPopup->onClickExit();
        return;
    }
    // 3. A screen on the move.
    if (isMenuAnimating()) {
        // The press is dropped, not queued: the player has to press again once the tweens are
        // over.
        return;
    }
    // 4. A screen with a back button.
    if (menuHasBackButton()) {
        onPressBackButton();
        return;
    }
    auto* logic = game().instance<GameLogic>();
    if (!logic) {
        return;
    }
    // 5. A run.
    if (logic->isGameRunning() || logic->isWaitingForStart()) {
        // Waiting for the start counts as a run, so the game can be paused before the player
        // moves.
        if (logic->isPaused()) {
            clickResume();
        } else {
            clickPause();
        }
        return;
    }
    // 6. The missions screen with its Continue button showing.
    if (currentMenuType == MenuType::Missions && missionsContinueShown()) {
        missionsContinue();
        return;
    }
    // 7. The main menu: the quit question.
    if (logic->isOnMainMenu()) {
        askToQuit();
        return;
    }
    // 8. The score screen after a run: its Home button.
    if (logic->IsOnGameOver() && currentMenuType == MenuType::ScoreScreen) {
        scoreScreenHome();
    }
}

void GuiController::askToQuit() {
    if (auto* popups = game().instance<PopupManager>()) {
        // The quit request is handed over as the popup's callback, so nothing quits in this call.
        // Once the engine raises onQuit, saveRunOnQuit gets its turn.
        popups->showPopup(PopupType::YES_NO_POPUP, "closeGameMessage",
                          [this] { game().engine().requestQuit(); });
    }
}

// On losing focus a run is paused through clickPause, while any other state outside the main menu
// is paused directly in the logic. Regaining focus undoes only the direct pause: a run stays
// paused until the player resumes it.
void GuiController::DoForcedPauseFlow(bool pause) {
    auto* logic = game().instance<GameLogic>();
    if (!logic || logic->isOnMainMenu()) {
        return;
    }
    const bool inRun = logic->isGameRunning() || logic->isWaitingForStart();
    if (pause) {
        if (logic->isPaused()) {
            // An already paused game needs no second pause, except when the pause screen is
            // animating; it is then started afresh so that it does not carry on while the window
            // has no focus.
            if (currentMenuType == MenuType::Pause && isMenuAnimating()) {
                changeToMenu(MenuType::Pause);  // restarts it, countdown included
            }
        } else if (inRun) {
            clickPause();
        } else {
            logic->Pause(true);
        }
        return;
    }
    if (logic->isPaused() && !inRun) {
        logic->Pause(false);
    }
}

}  // namespace mr
