/*
 * Runs the timed revive offer of a finished run. Enabling the screen resets the clock and the
 * heart numbers, and updates then drain the clock until the player presses revive or time runs
 * out. A press leads either to the screen for missing hearts or, after the closing tweens, to the
 * controller's rebirth; running out leads to the missions screen.
 */
#include "game/gui/GuiRevive.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/core/GameLogic.h"
#include "game/core/MRUtils.h"
#include "game/gui/GuiController.h"
#include "game/objects/PowerupManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

namespace {

// Counts as 0 without a shop, which with the fallback price of 1 sends a press to the
// missing-hearts screen.
int hearts(Game& game) {
    auto* shop = game.find<ShopManager>();
    return shop ? shop->currentHearts() : 0;
}

}  // namespace

void GuiRevive::readFields(engine::FieldReader& fields) {
    GuiMenuBase::readFields(fields);
}

void GuiRevive::onAwake() {
    GuiMenuBase::onAwake();
    WidgetFinder f(game(), gameObject(), "content/ui/screens/GuiRevive.json");
    rebirthTime = f.widget<engine::ui::UiSprite>("rebirthTime", "UiSprite");
    reviveCost = f.widget<engine::ui::UiLabel>("reviveCost", "UiLabel");
    currentHearts = f.widget<engine::ui::UiLabel>("currentHearts", "UiLabel");
    if (auto* b = f.widget<engine::ui::UiButton>("reviveButton", "UiButton")) {
        _buttons.push_back(b->onClick.subscribe([this] { onClickRebirth(); }));
    }
}

int GuiRevive::revivePrice() const {
    const auto* powerups = game().find<PowerupManager>();
    return powerups ? powerups->getGolderHeartsNeeded() : 1;
}

float GuiRevive::clockFill() const {
    return rebirthTime ? rebirthTime->fillAmount : 0.0f;
}

void GuiRevive::onEnableActions() {
    showDeathGUI();
    playTweens(MenuTweenType::Begin, nullptr);
    links.screen("Revive");
}

// Clears the state of an earlier offer, since the same screen object can be enabled again.
void GuiRevive::showDeathGUI() {
    _isOnRebirth = false;
    _rebirthTimer = 0.0f;
    if (rebirthTime) {
        rebirthTime->fillMethod = engine::ui::FillMethod::Radial360;
        rebirthTime->fillAmount = 1.0f;
    }
    if (reviveCost) {
        reviveCost->setNumber(revivePrice());
    }
    if (currentHearts) {
        currentHearts->setNumber(hearts(game()));
    }
}

void GuiRevive::onUpdate(float dt) {
    GuiMenuBase::onUpdate(dt);
    // The offer stands only while the run is over (a run restarted some other way takes
    // the clock with it).
    const auto* logic = game().find<GameLogic>();
    if (_isOnRebirth || isAnimating() || !logic || !logic->IsOnGameOver()) {
        return;
    }
    // The clock advances by the game's customDt, not by the dt passed in. After 1.5 of the 3
    // seconds, fill is 1 - 1.5 / 3 = 0.5.
    _rebirthTimer += game().globals().customDt;
    const float fill = 1.0f - _rebirthTimer / POPUP_REBIRTH_TIME;
    if (rebirthTime) {
        rebirthTime->fillAmount = fill < 0.0f ? 0.0f : fill;
    }
    if (fill <= 0.0f) {
        leaveTo(MenuType::Missions);
        // From zero, a further update here would begin with a full clock instead of expiring a
        // second time.
        _rebirthTimer = 0.0f;
        game().find<GameLogic>()->Pause(true);
    }
}

void GuiRevive::onClickRebirth() {
    if (isAnimating() || _isOnRebirth) {
        return;
    }
    playButtonSound();
    rebirth();
}

// Repeats the guard of onClickRebirth because it can be called directly. Hearts equal to the price
// are enough: 2 hearts pay a price of 2, while 1 opens the missing-hearts screen. The hearts are
// only compared here, not deducted.
void GuiRevive::rebirth() {
    if (isAnimating() || _isOnRebirth) {
        return;
    }
    _rebirthTimer = 0.0f;
    if (hearts(game()) < revivePrice()) {
        moreHeartsScene();
    } else {
        onRebirth();
    }
}

void GuiRevive::moreHeartsScene() {
    leaveTo(MenuType::NoGoldenHearts);
}

void GuiRevive::onRebirth() {
    // Set before the tweens start, so that the clock stops and further presses are ignored until
    // showDeathGUI clears it.
    _isOnRebirth = true;
    playTweens(MenuTweenType::End, [this] { OnRebirthExitScreen(); });
}

void GuiRevive::OnRebirthExitScreen() {
    if (GuiController* c = controller()) {
        // The menu is closed before the rebirth starts.
        c->closeCurrentMenu();
        c->StartRebirth();
    }
    links.event("Ingame", "Press Revive Button", "431_Revive_GoldenHeart");
}

}  // namespace mr
