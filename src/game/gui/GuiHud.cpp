/*
 * Looks up the HUD's widgets once at wake, then copies changed run values into them frame by frame
 * and runs the HUD's own timers. Until bindElements has succeeded, initHUD, setHudVisible and the
 * frame work return at once. initHUD prepares a new run or, without a full reset, a revive;
 * setHudVisible then decides from _canShowBars and _showingPowerbarOnly which groups may appear.
 * Labels and bars are redrawn only when a value differs from the last one drawn, so those stored
 * values and the widgets have to change together. showResuscitateHearts and leaveForRevive lead
 * from the run to the next screen.
 */
#include "game/gui/GuiHud.h"

#include <charconv>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/gui/GuiController.h"
#include "game/objects/PowerupManager.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

// Indexed by Element, so the order must match the enum exactly: entry 11 is "boarBar" because
// Element boarBar is 11. A name too few would still compile and leave a null pointer at the end.
const std::array<const char*, GuiHud::ElementCount> GuiHud::kElementNames = {
    "bananaCounter",        "bananaHUD",       "metersCounter",        "scoreLabel",
    "multiplierLabel",      "multiplierBG",    "powerDashAllElements", "tackleProgressBar",
    "tackleProgressBarRed", "tackleReady",     "tackleReadyRed",       "boarBar",
    "boarEnergy",           "waterBounceIcon", "bananaDashIcon",       "magnetIcon",
    "buttonHeart",          "heartNumber",     "buttonCheetah1",       "cheetah1Number",
    "buttonCheetah2",       "cheetah2Number",  "pauseButton",          "hudLeftElements",
    "scorePanel",           "metersPanel",
};

GuiHud::GuiHud(Game& game) : GuiMenuBase(game) {
    menuType = MenuType::Hud;
}

void GuiHud::readFields(engine::FieldReader& fields) {
    GuiMenuBase::readFields(fields);
}

namespace {

// Passes a null object through as a null component, so callers need only one check.
template <typename T>
T* componentOf(engine::SceneObject* object) {
    return object ? object->getComponent<T>() : nullptr;
}

}  // namespace

// Fills _elements by name, then fetches the typed components, and stops at the first one missing.
// _bound is set only after everything was found, which lets the other methods use the label
// pointers without checking them.
bool GuiHud::bindElements() {
    if (_bound) {
        return true;
    }
    const std::string file = (game().options().contentDir / LAYOUT_FILE).string();
    for (int i = 0; i < ElementCount; ++i) {
        _elements[static_cast<std::size_t>(i)] =
            gameObject().findChild(kElementNames[static_cast<std::size_t>(i)]);
        if (!_elements[static_cast<std::size_t>(i)]) {
            game().refuseStart(file + ": the HUD has no object \"" +
                               kElementNames[static_cast<std::size_t>(i)] + "\"");
            return false;
        }
    }
    // These three helpers store the component in out and report a missing one themselves, so the
    // chain below only has to combine their results.
    auto label = [&](Element e, engine::ui::UiLabel*& out) {
        out = componentOf<engine::ui::UiLabel>(_elements[e]);
        if (!out) {
            game().refuseStart(file + ": the HUD's \"" + kElementNames[e] + "\" has no UiLabel");
        }
        return out != nullptr;
    };
    auto sprite = [&](Element e, engine::ui::UiSprite*& out) {
        out = componentOf<engine::ui::UiSprite>(_elements[e]);
        if (!out) {
            game().refuseStart(file + ": the HUD's \"" + kElementNames[e] + "\" has no UiSprite");
        }
        return out != nullptr;
    };
    auto button = [&](Element e, engine::ui::UiButton*& out) {
        out = componentOf<engine::ui::UiButton>(_elements[e]);
        if (!out) {
            game().refuseStart(file + ": the HUD's \"" + kElementNames[e] + "\" has no UiButton");
        }
        return out != nullptr;
    };
    engine::ui::UiButton* pause = nullptr;
    engine::ui::UiButton* heart = nullptr;
    engine::ui::UiButton* cheetah1 = nullptr;
    engine::ui::UiButton* cheetah2 = nullptr;
    // The && chain stops at the first failure, leaving the later pointers null. No click is
    // subscribed before the whole chain has passed.
    const bool ok =
        label(bananaCounter, _bananaLabel) && label(metersCounter, _metersLabel) &&
        label(scoreLabel, _scoreLabel) && label(multiplierLabel, _multiplierLabel) &&
        label(heartNumber, _heartNumber) && label(cheetah1Number, _cheetah1Number) &&
        label(cheetah2Number, _cheetah2Number) && sprite(tackleProgressBar, _tackleBar) &&
        sprite(tackleProgressBarRed, _tackleBarRed) && sprite(boarEnergy, _boarEnergy) &&
        button(pauseButton, pause) && button(buttonHeart, heart) &&
        button(buttonCheetah1, cheetah1) && button(buttonCheetah2, cheetah2);
    if (!ok) {
        return false;
    }
    _bananaCounterObject = _elements[bananaCounter];
    _pauseClick = pause->onClick.subscribe([this] { onClickPause(); });
    _heartClick = heart->onClick.subscribe([this] { onClickHeart(); });
    _cheetah1Click = cheetah1->onClick.subscribe([this] { onClickSimpleCheeta(); });
    _cheetah2Click = cheetah2->onClick.subscribe([this] { onClickDoubleCheeta(); });
    _bound = true;
    return true;
}

// The managers are looked up before initHUD runs. Each may be null, and the code that uses them
// checks for that.
void GuiHud::onAwake() {
    GuiMenuBase::onAwake();
    _logic = game().find<GameLogic>();
    _stats = game().find<GameStats>();
    _powerups = game().find<PowerupManager>();
    _shop = game().find<ShopManager>();
    if (bindElements()) {
        initHUD(true);
    }
}

// Only arriving from the main menu counts as a new run. Coming back from another screen, such as
// pause, keeps the counters and the used-up offers.
void GuiHud::onEnableActions() {
    GuiMenuBase::onEnableActions();
    const GuiController* gui = controller();
    if (gui && gui->getLastMenuType() == MenuType::MainMenu) {
        initHUD(true);
    }
    if (analyticsScreen) {
        analyticsScreen("Hud");
    }
}

// Returns null for an unknown name, and also for a known one that has not been bound.
engine::SceneObject* GuiHud::element(std::string_view name) const {
    for (int i = 0; i < ElementCount; ++i) {
        if (name == kElementNames[static_cast<std::size_t>(i)]) {
            return _elements[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

// Calls setActive only on a real change and ignores an unbound element, so it can be called every
// frame and before binding.
void GuiHud::show(Element e, bool visible) {
    engine::SceneObject* object = _elements[e];
    if (object && object->activeSelf() != visible) {
        object->setActive(visible);
    }
}

// Reads the object's own active flag; an unbound element counts as hidden.
bool GuiHud::shown(Element e) const {
    const engine::SceneObject* object = _elements[e];
    return object && object->activeSelf();
}

float GuiHud::bananaScale() const {
    return _bananaCounterObject ? _bananaCounterObject->transform().localScale.x : 1.0f;
}

// Takes the ShopItems value as an int and casts it back. Without a shop every item has level 0,
// which keeps the item buttons hidden.
int GuiHud::itemLevel(int item) const {
    return _shop ? _shop->getItemLevel(static_cast<ShopItems>(item)) : 0;
}

void GuiHud::setTackleBar(float value) {
    if (_tackleBar) {
        _tackleBar->fillAmount = value;
    }
}

void GuiHud::setTackleBarRed(float value) {
    if (_tackleBarRed) {
        _tackleBarRed->fillAmount = value;
    }
}

// Timers, the magnet state and the boost icon flag are cleared in both modes. A full reset also
// zeroes the counters, makes the once-per-run offers available again and holds the bars back until
// _canShowBars is set; a revive allows the bars at once.
void GuiHud::initHUD(bool fullReset) {
    if (!_bound) {
        return;
    }
    _resuscitateRemaining = 0.0f;
    _reviveStandInRemaining = 0.0f;
    _newBananaScaleTimer = 0.0f;
    _showingPowerbarOnly = false;
    _redTackleBarActive = false;
    _lastTackleValue = 0.0f;
    _showingBoostIcon = false;
    // The boosts and the full power bar are offered once per run: a revive keeps them used.
    if (fullReset) {
        _simpleBoostUsed = false;
        _doubleBoostUsed = false;
        _fullPowerDashUsed = false;
    }
    _magnetIconShow = false;
    _magnetIconBlinkState = false;
    _magnetIconBlinkTimer = 0.0f;
    _bananaCounterObject->transform().localScale = {1.0f, 1.0f};

    // The stored values and the label texts are zeroed together. frameStep compares only with the
    // stored values, so resetting just one side would leave an old number on screen.
    if (fullReset) {
        _lastMeters = 0;
        _lastScore = 0;
        _score = 0;
        _metersLabel->setNumber(0, "m");
        _scoreLabel->setNumber(0);
        _bananaLabel->setNumber(0);
        const int multiplier =
            game().find<RewardManager>() ? game().find<RewardManager>()->getMultiplier() : 1;
        // Builds the text in place behind the leading 'x': a multiplier of 12 gives "x12" with a
        // length of 3. The 15 characters left are enough for any 32-bit int with its sign.
        char text[16] = {'x'};
        const auto end = std::to_chars(text + 1, text + sizeof text, multiplier).ptr;
        _multiplierLabel->setText(std::string_view(text, static_cast<std::size_t>(end - text)));
        setTackleBar(0.0f);
        setTackleBarRed(0.0f);
        show(tackleProgressBarRed, false);
        _canShowBars = false;
        _oneTimePerRun = true;
        _firstTimeShowingHUD = true;
    } else {
        _canShowBars = true;
    }

    // Hiding tackleReady goes with _lastTackleValue being 0: if the power dash is still full after
    // a revive, the next frame sees a change from 0 to 1 and shows the icon again.
    for (Element e : {waterBounceIcon, bananaDashIcon, magnetIcon, buttonHeart, buttonCheetah1,
                      buttonCheetah2, boarBar, tackleReady, tackleReadyRed, hudLeftElements}) {
        show(e, false);
    }
    for (Element e : {powerDashAllElements, bananaCounter, metersCounter, bananaHUD}) {
        show(e, true);
    }
}

// The pause button and the power dash group follow visible directly; everything after them also
// needs _canShowBars. In power-bar-only mode it stops early, so it neither touches the other
// widgets nor spends a FullPowerBar item.
void GuiHud::setHudVisible(bool visible) {
    if (!_bound) {
        return;
    }
    show(pauseButton, visible);
    show(powerDashAllElements, visible);
    if (_showingPowerbarOnly) {
        return;
    }
    const bool visibleBars = visible && _canShowBars;
    show(hudLeftElements, visibleBars);
    show(bananaDashIcon, visibleBars && _powerups && _powerups->hasBananaDash());
    show(waterBounceIcon, visibleBars && _powerups && _powerups->hasWaterBounce());
    show(magnetIcon, visibleBars && _magnetIconShow);
    show(buttonHeart, visibleBars && _resuscitateRemaining > 0.0f);

    // Using either boost withdraws both buttons for the rest of the run.
    const bool anyBoostUsed = _simpleBoostUsed || _doubleBoostUsed;
    const int simpleLevel = itemLevel(static_cast<int>(ShopItems::SimpleBoost));
    const int doubleLevel = itemLevel(static_cast<int>(ShopItems::DoubleBoost));
    const bool simple = visibleBars && simpleLevel > 0 && !anyBoostUsed;
    const bool twice = visibleBars && doubleLevel > 0 && !anyBoostUsed;
    // The number is written only when the button's visibility changes, so a level that changes
    // while the button is up is not redrawn here.
    if (shown(buttonCheetah1) != simple) {
        show(buttonCheetah1, simple);
        _cheetah1Number->setNumber(simpleLevel);
        _showingBoostIcon = simple;
    }
    if (shown(buttonCheetah2) != twice) {
        show(buttonCheetah2, twice);
        _cheetah2Number->setNumber(doubleLevel);
        _showingBoostIcon = twice;
    }

    // An owned full power bar is spent by itself the first time the bars become visible in a run.
    // _fullPowerDashUsed keeps later calls, for example after a pause or a revive, from spending
    // another.
    if (visibleBars && !_fullPowerDashUsed &&
        itemLevel(static_cast<int>(ShopItems::FullPowerBar)) > 0) {
        if (_stats) {
            _stats->setValue(Stats::USED_FULL_POWER_BAR, 1);
        }
        _fullPowerDashUsed = true;
        if (_powerups) {
            _powerups->setPowerDashFull();
        }
        if (_shop) {
            _shop->useItem(ShopItems::FullPowerBar, 1);
        }
    }
}

// The two steps use different clocks: the HUD's timers follow the game's customDt, while the wait
// that replaces the revive screen counts unscaled time.
void GuiHud::onUpdate(float unscaledDt) {
    GuiMenuBase::onUpdate(unscaledDt);
    if (_bound) {
        frameStep(game().globals().customDt);
        stepReviveStandIn(unscaledDt);
    }
}

// Polls the managers and runs the magnet, heart and banana timers. A missing manager skips its own
// part only.
void GuiHud::frameStep(float dt) {
    // showCompleteHUD only sets a flag; this is where the bars then appear, once per full reset.
    if (_canShowBars && _firstTimeShowingHUD) {
        setHudVisible(true);
        _firstTimeShowingHUD = false;
    }
    if (_stats) {
        const int meters = _stats->getMeters();
        if (meters != _lastMeters) {
            _metersLabel->setNumber(meters, "m");
            _lastMeters = meters;
        }
        const int score = _stats->getScore();
        if (score != _lastScore) {
            _scoreLabel->setNumber(score);
            _lastScore = score;
        }
    }
    // The blink timer stands still until MAGNET_BLINK_FROM is reached. With 5 seconds left it
    // starts from 0.2, so the icon first goes dark about 0.2 seconds later and then toggles at
    // that pace. The icon is dropped as soon as the game is not running.
    if (_magnetIconShow) {
        const float remaining = _powerups ? _powerups->magnetTimeRemaining() : 0.0f;
        if (remaining <= 0.0f || !_logic || !_logic->isGameRunning()) {
            deactivateMagnetHud();
        } else if (remaining <= MAGNET_BLINK_FROM) {
            _magnetIconBlinkTimer -= dt;
            if (_magnetIconBlinkTimer <= 0.0f) {
                // Without flashing the icon stays up to the end instead of blinking.
                _magnetIconBlinkState =
                    !_magnetIconBlinkState || game().interfaceOptions().reducedFlashing;
                show(magnetIcon, _magnetIconBlinkState);
                _magnetIconBlinkTimer = MAGNET_BLINK_TIME;
            }
        }
    }
    if (_powerups) {
        const float tackle = _powerups->getPowerDashValue();
        // The ready icon is raised only on a change to 1 or more. If it is hidden while the value
        // stays full, it does not come back by itself.
        if (tackle != _lastTackleValue) {
            setTackleBar(tackle);
            if (_redTackleBarActive) {
                setTackleBarRed(tackle);
            }
            _lastTackleValue = tackle;
            if (tackle >= 1.0f) {
                showTackleReady();
            }
        }
    }
    // Zero means no offer is open. When the time runs out unused, the heart goes and the run moves
    // on as if none had been owned.
    if (_resuscitateRemaining > 0.0f) {
        _resuscitateRemaining -= dt;
        if (_resuscitateRemaining <= 0.0f) {
            show(buttonHeart, false);
            _resuscitateRemaining = 0.0f;
            leaveForRevive();
        }
    }
    // The buttons survive up to and including 40 metres and go at 41. Both boosts are marked used
    // so that a later setHudVisible cannot bring them back.
    if (_showingBoostIcon && _stats && _stats->getMeters() > BOOST_BUTTON_DISSAPEAR_DISTANCE) {
        show(buttonCheetah1, false);
        show(buttonCheetah2, false);
        _showingBoostIcon = false;
        _simpleBoostUsed = true;
        _doubleBoostUsed = true;
    }
    if (_stats) {
        // _score holds the last banana count drawn, not the run's score, which is in _lastScore.
        const int bananas = _stats->getBananas();
        if (bananas != _score) {
            _bananaLabel->setNumber(bananas);
            _score = bananas;
            _newBananaScaleTimer = TIME_UPDATING_LABEL_SIZE;
        }
    }
    // The counter jumps up and shrinks back: with half the time left the scale is 1 + 0.5 x
    // 1.2566, about 1.63. Setting exactly 1 at the end keeps a timer that fell below zero from
    // leaving the counter slightly too small.
    if (_newBananaScaleTimer > 0.0f) {
        _newBananaScaleTimer -= dt;
        const float scale =
            _newBananaScaleTimer <= 0.0f
                ? 1.0f
                : 1.0f + (_newBananaScaleTimer / TIME_UPDATING_LABEL_SIZE) * BANANA_PULSE_SCALE;
        _bananaCounterObject->transform().localScale = {scale, scale};
    }
}

// Without a controller it still asks leaveTo for the revive screen; the wait is used only when a
// controller exists and has no such menu.
void GuiHud::leaveForRevive() {
    const GuiController* gui = controller();
    if (!gui || gui->menu(MenuType::Revive)) {
        leaveTo(MenuType::Revive);
        return;
    }
    // A build without the revive screen waits out that screen's clock here, then goes on
    // where the clock would lead, so the run still ends.
    _reviveStandInRemaining = REVIVE_STAND_IN_TIME;
}

void GuiHud::stepReviveStandIn(float dt) {
    if (_reviveStandInRemaining <= 0.0f) {
        return;
    }
    _reviveStandInRemaining -= dt;
    if (_reviveStandInRemaining > 0.0f) {
        return;
    }
    // Cleared before leaving, so the change of screen is requested once.
    _reviveStandInRemaining = 0.0f;
    const GuiController* gui = controller();
    leaveTo(gui && gui->menu(MenuType::Missions) ? MenuType::Missions : MenuType::ScoreScreen);
}

// Offers the heart if a OneUp is owned and none was offered since the last full reset; otherwise
// it goes straight on. With 3 owned, a second end in the same run still gets no offer.
void GuiHud::showResuscitateHearts() {
    if (!_bound) {
        return;
    }
    const int owned = itemLevel(static_cast<int>(ShopItems::OneUp));
    if (owned >= 1 && _oneTimePerRun) {
        show(buttonCheetah1, false);
        show(buttonCheetah2, false);
        _showingBoostIcon = false;
        _heartNumber->setNumber(owned);
        show(buttonHeart, true);
        _resuscitateRemaining = RESUCITATE_TIME;
        _oneTimePerRun = false;
        return;
    }
    leaveForRevive();
}

// A click counts only while the countdown is running. Zeroing the timer stops frameStep from also
// leaving for the revive screen, and makes a second click spend nothing.
void GuiHud::onClickHeart() {
    if (isAnimating() || _resuscitateRemaining <= 0.0f) {
        return;
    }
    playButtonSound();
    show(buttonHeart, false);
    _resuscitateRemaining = 0.0f;
    if (_shop) {
        _shop->useItem(ShopItems::OneUp, 1);
    }
    sendEvent("422_Revive_RedHeart");
    if (_logic) {
        _logic->playRebirthAnimation();
    }
}

void GuiHud::onClickSimpleCheeta() {
    onClickCheeta(false);
}

void GuiHud::onClickDoubleCheeta() {
    onClickCheeta(true);
}

// Shared path of both buttons. Unlike the heart, it does not call useItem, because the startCheeta
// link consumes the item; doing it here too would take two.
void GuiHud::onClickCheeta(bool longCheeta) {
    if (isAnimating()) {
        return;
    }
    playButtonSound();
    if (longCheeta ? _simpleBoostUsed : _doubleBoostUsed) {
        return;
    }
    show(buttonCheetah1, false);
    show(buttonCheetah2, false);
    _showingBoostIcon = false;
    (longCheeta ? _doubleBoostUsed : _simpleBoostUsed) = true;
    if (startCheeta) {
        startCheeta(longCheeta);
    }
    if (_stats) {
        _stats->addValue(longCheeta ? Stats::USED_DOUBLE_BOOST : Stats::USED_SIMPLE_BOOST, 1);
        _stats->addValue(Stats::USED_ANY_CHEETAH_BOOST, 1);
    }
    sendEvent(longCheeta ? "421_Use_Cheetah_Advanced" : "420_Use_Cheetah_Normal");
}

void GuiHud::onClickPause() {
    if (isAnimating()) {
        return;
    }
    pauseGame();
    playButtonSound();
    sendEvent("401_Pause", "Pause Run");
}

// Has no animation check, sound or event of its own, so callers other than the button pause
// without them.
void GuiHud::pauseGame() {
    if (GuiController* gui = controller(); gui && gui->playMenuMusic) {
        gui->playMenuMusic();
    }
    if (_logic) {
        _logic->Pause(true);
    }
    leaveTo(MenuType::Pause);
}

// The parameters are label first, but the link receives category, action, label: the pause click
// arrives as "Ingame", "Pause Run", "401_Pause".
void GuiHud::sendEvent(std::string_view label, std::string_view action) {
    if (analyticsEvent) {
        analyticsEvent("Ingame", action, label);
    }
}

void GuiHud::showHogBar() {
    if (!_bound) {
        return;
    }
    // Filled before it is shown, so the bar does not appear with the level left from the previous
    // ride.
    _boarEnergy->fillAmount = 1.0f;
    show(boarBar, true);
}

void GuiHud::hideBoarBar() {
    show(boarBar, false);
}

// Both values are converted before dividing, so 3 of 4 gives 0.75 where integer division would
// give 0. The result is not clamped, and a maximum of zero or less keeps the last fill.
void GuiHud::updateValueBoarBar(int energy, int maxEnergy) {
    if (!_bound || maxEnergy <= 0) {
        return;
    }
    _boarEnergy->fillAmount = static_cast<float>(energy) / static_cast<float>(maxEnergy);
}

// Calling it again while the icon blinks makes it solid and restarts the blink interval.
void GuiHud::showMagnet() {
    _magnetIconShow = true;
    _magnetIconBlinkState = true;
    _magnetIconBlinkTimer = MAGNET_BLINK_TIME;
    show(magnetIcon, true);
}

void GuiHud::deactivateMagnetHud() {
    _magnetIconShow = false;
    _magnetIconBlinkState = false;
    show(magnetIcon, false);
}

// The red bar starts full and follows the real value from the next change that frameStep sees.
void GuiHud::onTackleStart() {
    if (!_bound) {
        return;
    }
    _redTackleBarActive = true;
    setTackleBarRed(1.0f);
    show(tackleProgressBarRed, true);
    show(tackleReadyRed, true);
}

void GuiHud::onTackleEnd() {
    _redTackleBarActive = false;
    show(tackleReady, false);
    show(tackleProgressBarRed, false);
    show(tackleReadyRed, false);
}

void GuiHud::showTackleReady() {
    show(tackleReady, true);
}

bool GuiHud::isTackleIconReady() const {
    return shown(tackleReady);
}

// Clearing _canShowBars keeps a later setHudVisible(true) from bringing the icons and buttons
// back, though it would still show the power dash group.
void GuiHud::hideHudnotPause() {
    _canShowBars = false;
    for (Element e :
         {powerDashAllElements, hudLeftElements, bananaHUD, bananaCounter, metersCounter,
          scoreLabel, multiplierLabel, multiplierBG, boarBar, scorePanel, metersPanel}) {
        show(e, false);
    }
    show(pauseButton, true);
}

void GuiHud::hidePauseButton() {
    show(pauseButton, false);
}

// The flag makes setHudVisible leave the hidden widgets alone until showHudEverything or initHUD
// clears it.
void GuiHud::showHudPowerbarOnly() {
    _showingPowerbarOnly = true;
    show(hudLeftElements, true);
    show(powerDashAllElements, true);
    for (Element e : {bananaCounter, metersCounter, scoreLabel, multiplierLabel, multiplierBG,
                      bananaHUD, scorePanel, metersPanel}) {
        show(e, false);
    }
}

// The counterpart of the two tutorial variants above. The score, the multiplier and the two panels
// are shown again only here; initHUD does not do it.
void GuiHud::showHudEverything() {
    _showingPowerbarOnly = false;
    _canShowBars = true;
    for (Element e :
         {hudLeftElements, powerDashAllElements, bananaCounter, metersCounter, scoreLabel,
          multiplierLabel, multiplierBG, bananaHUD, pauseButton, scorePanel, metersPanel}) {
        show(e, true);
    }
}

// The manager's value, the drawn bar and the stored value are all zeroed, so frameStep finds
// nothing to redraw.
void GuiHud::ResetTackleForTutorial() {
    if (_powerups) {
        _powerups->setPowerDashValue(0.0f);
    }
    setTackleBar(0.0f);
    _lastTackleValue = 0.0f;
    show(tackleReady, false);
}

// Reads the drawn fill, so it can trail the power-up manager's value until the next frameStep.
float GuiHud::getTackleProgress() const {
    return _tackleBar ? _tackleBar->fillAmount : 0.0f;
}

}  // namespace mr
