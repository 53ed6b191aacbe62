/*
 * Runs the paid skip dialog: opening it stores the row to act on and the end of the free-skip
 * wait, updates keep the countdown label current, and the skip button either charges bananas and
 * triggers the row or offers the way to the banana shop. The screen's animating flag is shared
 * state: open raises it, close lowers it, and a paid skip raises it again for the row's animation.
 * The countdown takes its clock from the screen, so the screen pointer has to be set before open.
 */
#include "game/gui/GuiSkipPopup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiMissions.h"
#include "game/gui/RunScreenSupport.h"
#include "game/gui/SetNewMissionInfo.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

void GuiSkipPopup::readFields(engine::FieldReader& fields) {
    // A popup of the missions screen, not one of the controller's shared parts: no type.
    GuiBase::readFields(fields);
    fields.optional("bananasNeededToSkip", bananasNeededToSkip, 0, 1000000);
}

void GuiSkipPopup::onAwake() {
    GuiMenuPartBase::onAwake();
    WidgetFinder f(game(), gameObject(), "content/ui/screens/GuiMissions.json");
    skipTime = f.widget<engine::ui::UiLabel>("skipTime", "UiLabel");
    auto* skip = f.widget<engine::ui::UiButton>("skipNowButton", "UiButton");
    auto* closeButton = f.widget<engine::ui::UiButton>("closeButton", "UiButton");
    if (skip) {
        _buttons.push_back(skip->onClick.subscribe([this] {
            if (!isAnimating()) {
                onSkip();
            }
        }));
    }
    if (closeButton) {
        _buttons.push_back(closeButton->onClick.subscribe([this] {
            if (!isAnimating()) {
                close();
            }
        }));
    }
}

bool GuiSkipPopup::isOpen() const {
    return gameObject().activeSelf();
}

void GuiSkipPopup::open(MissionRowAnimator* animator) {
    if (screen) {
        screen->animating = true;
    }
    missionAnimator = animator;
    const auto* profile = game().find<ProfileManager>();
    // A last skip at second 1000 gives an end of 87400; at second 1060 the label then counts from
    // 86340 seconds, shown as 23:59:00. Without a profile manager the last skip counts as second
    // 0.
    endSeconds =
        (profile ? profile->getData(ProfileData::missionSkipedDateSeconds) : 0) + secondsToNextSkip;
    gameObject().setActive(true);
    // Forced, because the clock may still equal currentSeconds from an earlier opening while
    // endSeconds has changed.
    refreshTime(true);
}

void GuiSkipPopup::close() {
    if (gameObject().activeSelf()) {
        gameObject().setActive(false);
    }
    if (screen) {
        screen->animating = false;
    }
}

void GuiSkipPopup::onUpdate(float unscaledDt) {
    GuiMenuPartBase::onUpdate(unscaledDt);
    refreshTime(false);
}

void GuiSkipPopup::refreshTime(bool force) {
    const long long now = screen && screen->nowSeconds ? screen->nowSeconds() : 0;
    // The label is rewritten only when the whole second changes, not on each frame.
    if (!force && now == currentSeconds) {
        return;
    }
    currentSeconds = now;
    setLabel(skipTime, formatCountdown(endSeconds - currentSeconds));
}

void GuiSkipPopup::onSkip() {
    MissionRowAnimator* row = missionAnimator;
    // Closing comes first because it lowers the animating flag; done after the charge it would
    // undo the flag raised for the row.
    close();
    auto* shop = game().find<ShopManager>();
    // A balance equal to the price is enough, and a missing shop manager is handled like too few
    // bananas.
    if (!shop || shop->currentBananas() < bananasNeededToSkip) {
        if (screen && screen->links.showYesNoPopup) {
            screen->links.showYesNoPopup("txtNotEnoughBananasSkip", [this](bool yes) {
                if (!yes || !controller()) {
                    return;
                }
                controller()->setNextShopType(ShopType::MoreBananas);
                if (screen) {
                    screen->leaveTo(MenuType::ShopItems);
                }
            });
        }
        return;
    }
    if (screen) {
        screen->animating = true;
    }
    shop->substractBananas(bananasNeededToSkip);
    if (controller()) {
        controller()->setDirtyInfoBar();
    }
    if (row) {
        row->setTrigger("start");
    }
}

}  // namespace mr
