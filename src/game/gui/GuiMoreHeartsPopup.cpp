/*
 * Runs the popup that offers one heart for a watched video and resumes the revive once the balance
 * covers its price. A click on the offer passes reviveHeartComplete to showReviveHeartVideo as the
 * completion; that method adds the heart, records the use in the profile, hides the offer and
 * compares the balance with the price. If the hearts suffice, the closing animation runs and its
 * callback closes the menu and starts the rebirth; otherwise the popup stays open.
 */
#include "game/gui/GuiMoreHeartsPopup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "game/core/MRUtils.h"
#include "game/gui/GuiController.h"
#include "game/objects/PowerupManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

namespace {

int hearts(Game& game) {
    auto* shop = game.find<ShopManager>();
    return shop ? shop->currentHearts() : 0;
}

}  // namespace

void GuiMoreHeartsPopup::readFields(engine::FieldReader& fields) {
    GuiMenuBase::readFields(fields);
}

void GuiMoreHeartsPopup::onAwake() {
    GuiMenuBase::onAwake();
    WidgetFinder f(game(), gameObject(), "content/ui/screens/GuiMoreHeartsPopup.json");
    heartsTitle = f.object("heartsTitle");
    noFreeHearts = f.object("noFreeHearts");
    mainBg = f.object("mainBg");
    bgExtension = f.object("bgExtension");
    freeHearts = f.object("freeHearts");
    if (auto* b = f.widget<engine::ui::UiButton>("freeHeartsButton", "UiButton")) {
        // The animation check sits in this handler because onClickFreeHearts has none of its own;
        // a direct call to it starts the video at once.
        _buttons.push_back(b->onClick.subscribe([this] {
            if (!isAnimating()) {
                playButtonSound();
                onClickFreeHearts();
            }
        }));
    }
    if (auto* b = f.widget<engine::ui::UiButton>("backButton", "UiButton")) {
        _buttons.push_back(b->onClick.subscribe([this] {
            if (!isAnimating()) {
                playButtonSound();
                onPressBackButton();
            }
        }));
    }
}

void GuiMoreHeartsPopup::onEnableActions() {
    if (!advertisingAvailable) {
        showFreeHeartPromo(false);
    }
    links.screen("More Hearts Popup");
    playTweens(MenuTweenType::Begin, nullptr);
}

bool GuiMoreHeartsPopup::isFreeHeartPromoShown() const {
    return freeHearts && freeHearts->activeSelf();
}

void GuiMoreHeartsPopup::onClickFreeHearts() {
    // An unset link and a refused video both end in the log line. The heart is granted from the
    // completion, so a video that is not watched gives nothing.
    if (!showReviveHeartVideo || !showReviveHeartVideo([this] { reviveHeartComplete(); })) {
        game().log().line("GuiMoreHeartsPopup: no video to show");
    }
}

void GuiMoreHeartsPopup::reviveHeartComplete() {
    if (auto* shop = game().find<ShopManager>()) {
        shop->addHearts(1);
    }
    if (links.showContinuePopup) {
        links.showContinuePopup("msgCongratulationsVideoAdHearts", true);
    }
    if (auto* profile = game().find<ProfileManager>()) {
        profile->setData(ProfileData::videoPromoHeartLastDate,
                         static_cast<int>(MRUtils::getHoursSince1601()));
        profile->setData(ProfileData::usedVideoPromoHeart, 1);
    }
    showFreeHeartPromo(false);
    if (controller()) {
        controller()->setDirtyInfoBar();
    }
    const auto* powerups = game().find<PowerupManager>();
    const int price = powerups ? powerups->getGolderHeartsNeeded() : 1;
    // The balance is read again after addHearts. With a price of 3, a player who had 2 hearts now
    // has 3 and goes on to the rebirth, while one who had 1 stays here.
    if (hearts(game()) >= price) {
        playTweens(MenuTweenType::End, [this] { OnRebirthExitScreen(); });
    }
    if (resetPromoCycle) {
        resetPromoCycle();
    }
}

void GuiMoreHeartsPopup::showFreeHeartPromo(bool val) {
    setVisible(bgExtension, val);
    setVisible(freeHearts, val);
    setVisible(mainBg, true);
    auto place = [](engine::SceneObject* o, float x, bool setY, float y) {
        if (!o) {
            return;
        }
        engine::Vec3 p = o->localPosition();
        p.x = x;
        if (setY) {
            p.y = y;
        }
        o->setLocalPosition(p);
    };
    // With the offer shown, these three shift left by 81, 5 and 95; without it they return to x =
    // 0. The title is also set to y = 152 in both cases.
    place(mainBg, val ? -81.0f : 0.0f, false, 0.0f);
    place(heartsTitle, val ? -5.0f : 0.0f, true, 152.0f);
    place(noFreeHearts, val ? -95.0f : 0.0f, false, 0.0f);
}

void GuiMoreHeartsPopup::OnRebirthExitScreen() {
    if (GuiController* c = controller()) {
        c->closeCurrentMenu();
        c->StartRebirth();
    }
}

void GuiMoreHeartsPopup::onPressBackButton() {
    if (isAnimating()) {
        return;
    }
    leaveTo(MenuType::Missions);
}

}  // namespace mr
