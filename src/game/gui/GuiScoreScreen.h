#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/gui/GuiMenuBase.h"
#include "game/gui/RunScreenSupport.h"

namespace mr::engine::ui {
class UiLabel;
}

namespace mr {

// The run's result: the death image, the score, a new best, the bananas, the shop's
// counter; play again, home, missions, shop, leaderboard, share and rate. Buttons:
// "PlayAgainButton", "HomeButton", "missionsButton", "shopButton", "leaderboardButton",
// "shareButton", "promoButtonBanana" and "promoButtonHeart" (the rewarded-video offers, one
// per offer type, hidden without advertising).
class GuiScoreScreen : public GuiMenuBase {
  public:
    static constexpr int RATE_REWARD_BANANAS = 500;
    static constexpr int RUNS_BEFORE_RATING = 5;
    static constexpr const char* DISTANCE_LEADERBOARD = "leaderboard_marimbo_distance";
    static constexpr const char* BANANAS_LEADERBOARD = "leaderboard_marimbo_bananas";

    explicit GuiScoreScreen(Game& game) : GuiMenuBase(game), _registration(game, this) {}
    void readFields(engine::FieldReader& fields);

    // Scene data: the project's page that "rate" opens.
    std::string storePageUrl;

    void initScoreScreen();
    bool rateProcess();
    void setPromotionActive(bool active);
    void onClickPlayAgain();
    void onClickHome();
    void onClickMission();
    void onClickShop();
    void onClickScoreGameCenter();
    void onClickScoreTwitter();
    void onClickShare();
    void onClickPromoBuy();
    void restartGameHud();
    void onPressBackButton() override { onClickHome(); }

    // The text "share" puts on the clipboard: the localised result with the metres.
    std::string shareText() const;
    bool isRestarting() const { return _restartingGUI; }
    bool isScoreScreenLoaded() const { return _scoreScreenLoaded; }
    bool isNewBestShown() const;

    RunScreenLinks links;
    // Whether advertising offers a video now.
    std::function<bool()> showPromos;
    // Advertising: shows or hides the offer button of the current type, names that type,
    // and plays its video.
    std::function<void(bool)> setPromoActive;
    std::function<std::string()> promoName;
    std::function<void()> promoClicked;
    template <typename Visitor>
    void visitLinks(Visitor&& visit) {
        links.visitLinks(visit);
        visit("showPromos", showPromos);
        visit("setPromoActive", setPromoActive);
        visit("promoName", promoName);
        visit("promoClicked", promoClicked);
    }

  protected:
    void onAwake() override;
    void onEnableActions() override;

  private:
    SelfRegistration<GuiScoreScreen> _registration;
    bool ready() const { return !isAnimating() && !_restartingGUI; }
    void buttonSound();
    void rateAnswer(bool rate);

    engine::SceneObject* deathImgBananaBall = nullptr;
    engine::SceneObject* deathImgWater = nullptr;
    engine::SceneObject* deathImgCrash = nullptr;
    engine::ui::UiLabel* titleGameOverDistance = nullptr;
    engine::SceneObject* titleGameOverNewBest = nullptr;
    engine::ui::UiLabel* bananasValue = nullptr;
    engine::ui::UiLabel* bestScoreValue = nullptr;
    engine::ui::UiLabel* scoreShopCounter = nullptr;
    engine::SceneObject* shopRedIndicator = nullptr;
    engine::SceneObject* shopButtonAnimation = nullptr;
    engine::SceneObject* shareButton = nullptr;
    engine::SceneObject* promoButtonBanana = nullptr;
    engine::SceneObject* promoButtonHeart = nullptr;
    std::vector<engine::Subscription> _buttons;
    bool _restartingGUI = false;
    bool _scoreScreenLoaded = false;
};

}  // namespace mr
