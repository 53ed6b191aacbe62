/*
 * Fills the result screen after a run, books the run into the profile and handles the buttons that
 * lead away from it. Whenever the screen is enabled, initScoreScreen takes the run's temporary
 * totals from the GuiController, compares them with the profile, writes the widgets and saves. The
 * totals must therefore last until play again or home resets them. Two flags carry state between
 * visits: _scoreScreenLoaded keeps one run from being counted twice, and _restartingGUI turns
 * clicks away once a restart has begun. Saved bests, popups, leaderboards and the video offer are
 * reached through ProfileManager and a set of callbacks, many of them optional.
 */
#include "game/gui/GuiScoreScreen.h"

#include "engine/platform/Platform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/player/MainCharacter.h"
#include "game/progression/MissionManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

void GuiScoreScreen::readFields(engine::FieldReader& fields) {
    GuiMenuBase::readFields(fields);
    fields.optional("storePageUrl", storePageUrl);
}

void GuiScoreScreen::onAwake() {
    GuiMenuBase::onAwake();
    WidgetFinder f(game(), gameObject(), "content/ui/screens/GuiScoreScreen.json");
    deathImgBananaBall = f.object("deathImgBananaBall");
    deathImgWater = f.object("deathImgWater");
    deathImgCrash = f.object("deathImgCrash");
    titleGameOverDistance = f.widget<engine::ui::UiLabel>("titleGameOverDistance", "UiLabel");
    titleGameOverNewBest = f.object("titleGameOverNewBest");
    bananasValue = f.widget<engine::ui::UiLabel>("bananasValue", "UiLabel");
    bestScoreValue = f.widget<engine::ui::UiLabel>("bestScoreValue", "UiLabel");
    scoreShopCounter = f.widget<engine::ui::UiLabel>("scoreShopCounter", "UiLabel");
    shopRedIndicator = f.object("shopRedIndicator");
    shopButtonAnimation = f.object("shopButtonAnimation");
    shareButton = f.object("shareButton");
    promoButtonBanana = f.object("promoButtonBanana");
    promoButtonHeart = f.object("promoButtonHeart");
    // A button that the finder does not return is skipped. The subscriptions are stored in the
    // screen itself because the handlers capture this.
    auto subscribe = [&](const char* name, std::function<void()> fn) {
        if (auto* b = f.widget<engine::ui::UiButton>(name, "UiButton")) {
            _buttons.push_back(b->onClick.subscribe(std::move(fn)));
        }
    };
    subscribe("PlayAgainButton", [this] { onClickPlayAgain(); });
    subscribe("HomeButton", [this] { onClickHome(); });
    subscribe("missionsButton", [this] { onClickMission(); });
    subscribe("shopButton", [this] { onClickShop(); });
    subscribe("leaderboardButton", [this] { onClickScoreGameCenter(); });
    subscribe("shareButton", [this] { onClickShare(); });
    // Both offer buttons share one handler: promoName, not the button pressed, tells which offer
    // is meant.
    subscribe("promoButtonBanana", [this] { onClickPromoBuy(); });
    subscribe("promoButtonHeart", [this] { onClickPromoBuy(); });
}

// The widgets get their values before the opening tweens start.
void GuiScoreScreen::onEnableActions() {
    initScoreScreen();
    playTweens(MenuTweenType::Begin, nullptr);
}

bool GuiScoreScreen::isNewBestShown() const {
    return titleGameOverNewBest && titleGameOverNewBest->activeSelf();
}

void GuiScoreScreen::initScoreScreen() {
    GuiController* c = controller();
    auto* profile = game().find<ProfileManager>();
    // A run that came here straight from the run's screen, without the missions screen
    // (whose end-of-run flow commits it), is committed now, once.
    if (c && c->getLastMenuType() == MenuType::Hud) {
        c->commitStats();
    }
    // 1. The way the run ended.
    DeathType death = DeathType::None;
    // If the logic, the character object or its component is missing, death stays None and the
    // three images below are all hidden.
    if (const auto* logic = game().find<GameLogic>(); logic && logic->mainCharacterObject()) {
        if (const auto* ape = logic->mainCharacterObject()->getComponent<MainCharacter>()) {
            death = ape->deathType();
        }
    }
    setVisible(deathImgBananaBall, death == DeathType::BananaBall);
    setVisible(deathImgWater, death == DeathType::Water);
    setVisible(deathImgCrash, death == DeathType::Crash);
    // 2-3. The score, and a new best.
    const int score = c ? c->TempScore() : 0;
    links.event("Ingame", "Run Score", "Player Score", score);
    if (titleGameOverDistance) {
        titleGameOverDistance->setNumber(score);
    }
    setVisible(titleGameOverNewBest, false);
    // The test is strict, so the badge belongs to the first visit only. With 300 stored and a
    // score of 450, 450 is saved and the badge shows; on a return from the shop 450 > 450 fails
    // and it stays hidden.
    if (profile && score > profile->getData(ProfileData::bestScore)) {
        profile->setData(ProfileData::bestScore, score);
        setVisible(titleGameOverNewBest, true);
        rateProcess();
    }
    // 4-5. The distance, and the leaderboards.
    links.event("Ingame", "End Run", "409_Distance_Reached", c ? c->TempDistance() : 0);
    // The stored bests are published, not this run's values, and again on each visit.
    if (profile && links.publishScore) {
        links.publishScore(DISTANCE_LEADERBOARD, profile->getData(ProfileData::bestDistance));
        links.publishScore(BANANAS_LEADERBOARD, profile->getData(ProfileData::bananaBest));
    }
    // 6. The numbers.
    _restartingGUI = false;
    if (bananasValue) {
        bananasValue->setNumber(c ? c->TempBananas() : 0);
    }
    // Read after the update above, so a new best already appears here.
    if (bestScoreValue && profile) {
        bestScoreValue->setNumber(profile->getData(ProfileData::bestScore));
    }
    // 7. What the shop has for the player now.
    const auto* shop = game().find<ShopManager>();
    const int available = shop ? shop->getAllItemsAvailableCount() : 0;
    // At zero the label keeps its old number, and the indicator and the animation are switched off
    // instead.
    if (available > 0 && scoreShopCounter) {
        scoreShopCounter->setNumber(available);
    }
    setVisible(shopRedIndicator, available > 0);
    setVisible(shopButtonAnimation, available > 0);
    // 8. The video offer.
    const bool promo = showPromos && showPromos();
    // Without a showPromos callback promo is false, which leaves the share button visible.
    setPromotionActive(promo);
    // 9. The next run's missions.
    if (auto* missions = game().find<MissionManager>()) {
        missions->resetCurrentMissions();
    }
    // 10. Once per run.
    if (!_scoreScreenLoaded) {
        // Coming back from the missions or the shop runs this whole method again. The flag,
        // cleared only by play again and home, limits the count and the screen event to one per
        // run.
        if (profile) {
            profile->addData(ProfileData::timesPlayed, 1);
        }
        links.screen(promo ? "Score Screen with Promotion" : "Score Screen");
        _scoreScreenLoaded = true;
    }
    // 11. Save point.
    if (links.flushAnalytics) {
        links.flushAnalytics();
    }
    if (profile) {
        // Saved last, so that the new best and the run count above are included.
        profile->saveData(true);
    }
}

// True means that the conditions for asking were met, even if neither popup callback is set.
bool GuiScoreScreen::rateProcess() {
    const auto* profile = game().find<ProfileManager>();
    // initScoreScreen adds the current run to timesPlayed only after this call, hence the + 1:
    // with 4 stored, 4 + 1 reaches RUNS_BEFORE_RATING (5); with 3 it does not.
    if (!profile || links.popupOpen() || profile->getData(ProfileData::alreadyRated) > 0 ||
        profile->getData(ProfileData::timesPlayed) + 1 < RUNS_BEFORE_RATING) {
        return false;
    }
    if (links.showContinuePopup) {
        links.showContinuePopup("Rateme_new_1", false);
    }
    if (links.showTextButtonPopup) {
        links.showTextButtonPopup("Rate_me_popup2", "msgRateButton", "msgNotNowButton",
                                  [this](bool rate) { rateAnswer(rate); });
    }
    return true;
}

void GuiScoreScreen::rateAnswer(bool rate) {
    auto* profile = game().find<ProfileManager>();
    auto* shop = game().find<ShopManager>();
    // Only a yes raises alreadyRated, so after a no the question can come back with a later new
    // best.
    if (rate && profile) {
        profile->addData(ProfileData::alreadyRated, 1);
    }
    if (shop) {
        shop->addBananas(RATE_REWARD_BANANAS);
    }
    if (controller()) {
        controller()->setDirtyInfoBar();
    }
    // The answer arrives through a popup callback, apart from the save in initScoreScreen, so it
    // needs its own save, made before the store page opens.
    if (profile) {
        profile->saveData(true);
    }
    if (rate && !storePageUrl.empty()) {
        game().platform().openUrl(storePageUrl);
    }
}

// Share and the offer exclude each other: share is visible exactly when active is false. Which
// offer button shows is left to the callback; without one both are hidden.
void GuiScoreScreen::setPromotionActive(bool active) {
    if (setPromoActive) {
        setPromoActive(active);
    } else {
        setVisible(promoButtonBanana, false);
        setVisible(promoButtonHeart, false);
    }
    setVisible(shareButton, !active);
}

void GuiScoreScreen::buttonSound() {
    playButtonSound();
}

void GuiScoreScreen::onClickPlayAgain() {
    if (!ready()) {
        return;
    }
    buttonSound();
    // Makes ready() false, so further clicks are refused until the next initScoreScreen clears the
    // flag.
    _restartingGUI = true;
    links.event("Ingame", "Start Run", "400_Play");
    GuiController* c = controller();
    if (c) {
        c->restartGame(true, true);
    }
    // The HUD part of the restart is handed to the closing tweens as their callback.
    playTweens(
        MenuTweenType::End, [this] { restartGameHud(); }, MenuType::Hud);
    if (c) {
        c->ResetTempStats();
    }
    if (links.resetSocialElements) {
        links.resetSocialElements();
    }
    // Lets the next run be counted when it reaches this screen.
    _scoreScreenLoaded = false;
}

void GuiScoreScreen::restartGameHud() {
    if (controller()) {
        controller()->endRestartHud(true);
    }
}

// Also serves the back button. Unlike play again it leaves _restartingGUI alone, so only
// isAnimating() holds off a second click.
void GuiScoreScreen::onClickHome() {
    if (!ready()) {
        return;
    }
    buttonSound();
    GuiController* c = controller();
    if (c) {
        c->restartGame(false, true);
    }
    leaveTo(MenuType::MainMenu);
    if (c) {
        c->ResetTempStats();
    }
    if (links.resetSocialElements) {
        links.resetSocialElements();
    }
    _scoreScreenLoaded = false;
}

// Neither the totals nor _scoreScreenLoaded are reset here or in onClickShop, so a return to this
// screen shows the same run without counting it again.
void GuiScoreScreen::onClickMission() {
    if (!ready()) {
        return;
    }
    buttonSound();
    leaveTo(MenuType::Missions);
}

void GuiScoreScreen::onClickShop() {
    if (!ready()) {
        return;
    }
    buttonSound();
    leaveTo(MenuType::Shop);
}

void GuiScoreScreen::onClickScoreGameCenter() {
    if (!ready()) {
        return;
    }
    buttonSound();
    if (links.showLeaderboard) {
        links.showLeaderboard(DISTANCE_LEADERBOARD);
    }
    links.event("Flow", "Social Interaction", "504_Visit_Leaderboards");
}

// Uses the live temporary distance, so it has to be called before ResetTempStats; without a
// controller the number is 0.
std::string GuiScoreScreen::shareText() const {
    return replaceNumber(links.tr("lumo_twitter_text_android"),
                         controller() ? controller()->TempDistance() : 0);
}

void GuiScoreScreen::onClickScoreTwitter() {
    onClickShare();
}

void GuiScoreScreen::onClickShare() {
    if (!ready()) {
        return;
    }
    buttonSound();
    // On a desktop the result goes to the clipboard, and a popup says so.
    if (!game().platform().setClipboardText(shareText())) {
        game().log().line("GuiScoreScreen: the result could not be copied to the clipboard");
    } else if (links.showContinuePopup) {
        links.showContinuePopup("txtResultCopied", true);
    }
    // Sent whether or not the copy succeeded.
    links.event("Flow", "Social Interaction", "505_Post_Twitter");
}

void GuiScoreScreen::onClickPromoBuy() {
    // Without a promoClicked callback the click has no effect at all, not even a sound or an
    // event.
    if (!ready() || !promoClicked) {
        return;
    }
    links.event("Transaction", "Press Through Promotion", promoName ? promoName() : std::string());
    buttonSound();
    promoClicked();
}

}  // namespace mr
