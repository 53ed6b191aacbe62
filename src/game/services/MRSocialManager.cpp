/*
 * Gives the game one front for its social services and draws the other players' distances as
 * markers during a run. It owns a single MRSocialInterface and forwards to it; without one, most
 * calls do nothing or return false or null. onAwake picks the implementation and builds the marker
 * pool, onEnable waits for the late start, and initManager then starts the sign-in and subscribes
 * updateFriendMarkers to the frame update. The markers depend on that order, since they need the
 * pool, the main character and the loaded scores.
 */
#include "game/services/MRSocialManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/MenuSupport.h"
#include "game/player/MRCamera.h"
#include "game/progression/MRAchievement.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/services/LocalGameServices.h"
#include "game/services/MRLocalSocialManager.h"

namespace mr {

namespace {
constexpr const char* DISTANCE_BOARD = "leaderboard_marimbo_distance";
}

MRSocialManager::MRSocialManager(Game& game) : Singleton(game) {}

MRSocialManager::~MRSocialManager() = default;

void MRSocialManager::readFields(engine::FieldReader& fields) {
    // A pool size of 0 is allowed and turns the markers off, as buildPool then makes nothing.
    fields.optional("friendScorePool", friendScorePoolSize, 0, MAX_POOL)
        .optional("markerHeight", markerHeight, -400.0f, 400.0f);
}

void MRSocialManager::setActiveSocialManager(std::unique_ptr<MRSocialInterface> implementation) {
    // Takes ownership and destroys the implementation held before.
    _active = std::move(implementation);
    // Listeners may be registered before an implementation exists; SetSnapshotListeners parks them
    // and they are handed over here.
    if (_active && (_pendingLoad || _pendingSave)) {
        _active->SetSaveGameListeners(std::move(_pendingLoad), std::move(_pendingSave));
        // A move need not leave a callback empty, so both are cleared by hand; otherwise a later
        // implementation could be given spent ones.
        _pendingLoad = nullptr;
        _pendingSave = nullptr;
    }
}

void MRSocialManager::onAwake() {
    // The cast gives null both for a missing service and for one of another kind; the local
    // manager is made only when both are there, since it holds references to them.
    auto* saved = dynamic_cast<LocalSavedGames*>(game().find<ISavedGames>());
    auto* services = dynamic_cast<LocalGameServices*>(game().find<IGameServices>());
    if (!_active && saved && services) {
        setActiveSocialManager(std::make_unique<MRLocalSocialManager>(game(), *saved, *services));
    }
    if (!_active) {
        game().log().line("MRSocialManager: no game services on the scene; signed out for good");
    }
    buildPool();
}

void MRSocialManager::buildPool() {
    engine::SceneObject* root = game().interfaceObject();
    if (!root || friendScorePoolSize <= 0) {
        return;
    }
    nlohmann::json data;
    const std::string problem =
        engine::readJsonFile(game().options().contentDir / MARKER_FILE, data);
    // An empty string means the file was read. A bad marker file refuses the start instead of
    // leaving the game without markers.
    if (!problem.empty()) {
        game().refuseStart("MRSocialManager: cannot make the friend markers: " + problem);
        return;
    }
    _markerParent = &game().scene().createObject("FriendMarkers", root);
    _markerParent->setLocalPosition({0.0f, markerHeight, 0.0f});
    // Hidden until the first friend comes within reach in updateFriendMarkers.
    _markerParent->setActive(false);
    _pool.reserve(static_cast<std::size_t>(friendScorePoolSize));
    for (int i = 0; i < friendScorePoolSize; ++i) {
        // The name must be in the data before the template is built from it, so that each marker
        // gets its own.
        data["name"] = "FriendMarker" + std::to_string(i);
        std::string error;
        engine::Template tmpl("FriendMarker", data);
        engine::SceneObject* object =
            tmpl.instantiate(game().scene(), game().factory(), _markerParent, error);
        if (!object) {
            game().refuseStart(std::string(MARKER_FILE) + ": " + error);
            return;
        }
        FriendTabElement marker{object, findComponent<engine::ui::UiLabel>(*object, "nameLabel"),
                                findComponent<engine::ui::UiLabel>(*object, "scoreLabel"), 0};
        // Checked once here, because updateFriendMarkers uses both labels without testing them.
        if (!marker.playerNameLabel || !marker.scoreLabel) {
            game().refuseStart(std::string(MARKER_FILE) +
                               ": a marker needs the labels \"nameLabel\" and \"scoreLabel\"");
            return;
        }
        // An inactive marker is a free one; this is how the pool keeps track of use.
        object->setActive(false);
        _pool.push_back(marker);
    }
}

void MRSocialManager::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        _lateStart = logic->onLateGameStart.subscribe([this] { initManager(); });
    }
    // Frees markers left showing from before and starts the friend list from its beginning.
    resetSocialElements();
}

void MRSocialManager::onDisable() {
    _lateStart.reset();
    // The frame subscription comes back only through initManager, so enabling the object again
    // waits for the next late start.
    _frame.reset();
    if (_active) {
        _active->onDisable();
    }
}

void MRSocialManager::onDestroy() {
    // The subscriptions go first, so no event can arrive while the implementation is being
    // destroyed.
    _frame.reset();
    _lateStart.reset();
    _active.reset();
}

void MRSocialManager::initManager() {
    _lateStart.reset();  // once per launch
    ProfileManager* profile = game().find<ProfileManager>();
    // A small device keeps no cloud copy.
    if (profile && !game().quality().useHQ && game().quality().hasLowMemory) {
        // Must come before init(): the sign-in started there reads cloudEnabled in
        // loginSucceedEvent to decide whether to end the wait without a cloud load.
        profile->setData(ProfileData::cloudEnabled, ProfileManager::Configuration::TURNED_OFF);
    }
    if (_active) {
        _active->init();
    }
    auto* logic = game().find<GameLogic>();
    _mainCharacter = logic ? logic->mainCharacterObject() : nullptr;
    // Read once, at the late start: the markers stay off if the tutorial is still enabled then, or
    // if there is no profile.
    showIngameScoreTabs = profile && profile->getData(ProfileData::tutorialEnabled) ==
                                         ProfileManager::Configuration::TURNED_OFF;
    if (logic) {
        // Unscaled time keeps the wait for the scores running when game time is slowed or stopped.
        _frame = logic->onUpdate.subscribe([this] {
            updateFriendMarkers(static_cast<float>(game().clock().unscaledDeltaTime()));
        });
    }
}

bool MRSocialManager::isAuthenticated() const {
    return _active && _active->isAuthenticated();
}
void MRSocialManager::authenticate() {
    if (_active) {
        _active->authenticate();
    }
}
void MRSocialManager::login() {
    if (_active) {
        _active->login();
    }
}
void MRSocialManager::signIn(Game& game) {
    // Prefers the social manager, whose login also raises the wait popup; without an active
    // implementation the saved games are asked directly.
    if (auto* social = game.find<MRSocialManager>(); social && social->_active) {
        social->login();
    } else if (ISavedGames* saved = game.find<ISavedGames>()) {
        saved->login();
    }
}
void MRSocialManager::logout() {
    if (_active) {
        _active->logout();
    }
}
void MRSocialManager::onFinishCloudLoad() {
    if (_active) {
        _active->onFinishCloudLoad();
    }
}

// The local services know the game's own identifiers: the table from the game's names to
// the service's is the identity there.
void MRSocialManager::publishScore(std::int64_t score, const std::string& leaderboardName) {
    if (_active) {
        _active->publishScore(score, leaderboardName);
    }
}

void MRSocialManager::showLeaderboards() {
    // Signed out, the request turns into a sign-in; the screen does not open afterwards by itself,
    // so the player has to ask again.
    if (!isAuthenticated()) {
        login();
        return;
    }
    // isAuthenticated() is false without an implementation, so _active is set here.
    _active->showLeaderboards();
}

void MRSocialManager::showLeaderboard(const std::string& leaderboardName) {
    if (!isAuthenticated()) {
        login();
        return;
    }
    _active->showLeaderboard(leaderboardName);
}

void MRSocialManager::showAchievements() {
    if (!isAuthenticated()) {
        login();
        return;
    }
    _active->showAchievements();
}

const MRAchievementData* MRSocialManager::getAchievementData(const std::string& id) const {
    return _active ? _active->getAchievementData(id) : nullptr;
}

bool MRSocialManager::isAchievementComplete(const std::string& id) const {
    // Without an implementation the achievement counts as complete, in line with the local
    // manager's answer for an unknown id.
    return !_active || _active->isAchievementComplete(id);
}

bool MRSocialManager::isAchievementComplete(const MRAchievement& achievement) const {
    const MRAchievementData* data = getAchievementData(achievement.serviceID);
    // Unlike the overload that takes an id, missing data here means not complete.
    return data && data->completedSteps >= 100.0;
}

bool MRSocialManager::updateAchievementStatus(const MRAchievement& achievement,
                                              double currentValue) {
    return _active && _active->updateAchievementStatus(achievement.serviceID, currentValue);
}

bool MRSocialManager::unlockAchievement(const MRAchievement& achievement) {
    return _active && _active->unlockAchievement(achievement.serviceID);
}

void MRSocialManager::SetSnapshotListeners(ISavedGames::LoadSnapshotCallback load,
                                           ISavedGames::SaveSnapshotCallback save) {
    if (_active) {
        _active->SetSaveGameListeners(std::move(load), std::move(save));
        return;
    }
    // Held until setActiveSocialManager takes them; a second call before that replaces the first
    // pair.
    _pendingLoad = std::move(load);
    _pendingSave = std::move(save);
}

void MRSocialManager::LoadSnapshot(const std::string& fileName) {
    if (_active) {
        _active->LoadSnapshot(fileName);
    }
}

void MRSocialManager::SaveSnapshot(const std::string& fileName, const std::string& description,
                                   std::vector<std::uint8_t> savedata) {
    if (_active) {
        _active->SaveSnapshot(fileName, description, std::move(savedata));
    }
}

void MRSocialManager::DeleteSnapshot(const std::string& fileName) {
    if (_active) {
        _active->DeleteSnapshot(fileName);
    }
}

void MRSocialManager::resetSocialElements() {
    // The loaded scores are kept, so the next run goes through the same list from the lowest score
    // without asking again.
    _scoreTabCurrentIndex = 0;
    for (FriendTabElement& marker : _pool) {
        marker.object->setActive(false);
    }
    if (_markerParent) {
        _markerParent->setActive(false);
    }
}

float MRSocialManager::interfacePixelsPerWorldPixel() const {
    const MRCamera* camera = game().find<MRCamera>();
    const engine::Camera2D* ui = game().uiRoot().camera();
    // Guards the division below; a result of 0 puts the markers on their parent.
    if (!camera || !ui || ui->pixelsPerUnit() <= 0.0f) {
        return 0.0f;
    }
    // A world pixel is a hundredth of a world unit. If the world camera drew 50 pixels per unit,
    // the interface camera 100, and kPixelsPerUnit were 100, the factor would be 50 / 100 * 100 /
    // 100 = 0.5.
    return camera->mainCamera().pixelsPerUnit() / ui->pixelsPerUnit() *
           engine::ui::UiRoot::kPixelsPerUnit / 100.0f;
}

float MRSocialManager::interfaceX(float worldX) const {
    const MRCamera* camera = game().find<MRCamera>();
    const engine::Camera2D* ui = game().uiRoot().camera();
    if (!camera || !ui) {
        return 0.0f;
    }
    // The two cameras have the screen in common, so the position goes from world to screen and
    // from there into the interface's world, then is taken relative to the interface root.
    const float screenX = camera->mainCamera().worldToScreen(engine::Vec2{worldX, 0.0f}).x;
    const float uiWorldX = ui->screenToWorld(engine::Vec2{screenX, 0.0f}).x;
    const engine::SceneObject* root = game().interfaceObject();
    const float rootX = root ? root->position().x : 0.0f;
    return (uiWorldX - rootX) * engine::ui::UiRoot::kPixelsPerUnit;
}

void MRSocialManager::updateFriendMarkers(float unscaledDt) {
    if (!_active) {
        return;
    }
    // 1. Until the friends' scores are held, ask again every few seconds of real time.
    if (!_currentScores) {
        _currentWait -= unscaledDt;
        if (_currentWait <= 0.0f) {
            // Any list, even an empty one, ends the polling; no value leads to another try after
            // FRIEND_SCORE_WAIT.
            _currentScores = _active->getFriendScores(DISTANCE_BOARD);
            _currentWait = FRIEND_SCORE_WAIT;
            if (_currentScores) {
                game().log().line("Friend scores: " + std::to_string(_currentScores->size()) +
                                  " other players");
            }
        }
        return;
    }
    const MRCamera* camera = game().find<MRCamera>();
    if (!camera || !_markerParent) {
        return;
    }
    const GuiController* gui = game().find<GuiController>();
    // Without a GUI the game counts as being in a run.
    const bool inRun = !gui || gui->getCurrentMenuType() == MenuType::Hud;
    const double left = camera->cameraLeft;
    const double right = camera->cameraRight;
    const double width = right - left;
    const float apeX = _mainCharacter ? _mainCharacter->position().x : 0.0f;
    // 2. The next friend comes within reach of the camera: a marker from the pool.
    if (showIngameScoreTabs && inRun) {
        const auto& scores = *_currentScores;
        // The reach is one screen width past the right edge: with left 10 and right 26 it is (26 +
        // 16) * 100 = 4200 pixels. Scores come lowest first, so testing the next one is enough,
        // and at most one friend is added per frame.
        if (_scoreTabCurrentIndex < static_cast<int>(scores.size()) &&
            (right + width) * 100.0 >
                friendScorePixels(scores[static_cast<std::size_t>(_scoreTabCurrentIndex)].score)) {
            const MRLeaderboardData& friendScore =
                scores[static_cast<std::size_t>(_scoreTabCurrentIndex)];
            for (FriendTabElement& marker : _pool) {
                if (marker.shown()) {
                    continue;
                }
                marker.score = friendScore.score;
                marker.playerNameLabel->setText(friendScore.name);
                marker.scoreLabel->setNumber(friendScore.score, " m");
                marker.object->setActive(true);
                _markerParent->setActive(true);
                game().log().line("Friend marker: " + friendScore.name + " at " +
                                  std::to_string(friendScore.score) + " m");
                break;
            }
            // Advances even when no marker was free; that friend is then passed over and the list
            // does not stall.
            ++_scoreTabCurrentIndex;
        }
        // The parent stands where the ape is; each marker at its distance from him.
        const float scale = interfacePixelsPerWorldPixel();
        engine::Vec3 parent = _markerParent->localPosition();
        // Recomputed each frame, since the ape moves across the screen as well as through the
        // world.
        parent.x = interfaceX(apeX);
        _markerParent->setLocalPosition(parent);
        for (FriendTabElement& marker : _pool) {
            if (!marker.shown()) {
                continue;
            }
            engine::Vec3 p = marker.object->localPosition();
            // With the friend at 5000 pixels, the ape at x = 30 and a scale of 0.5, the marker
            // stands (5000 - 3000) * 0.5 = 1000 to the right; a friend already passed gives a
            // negative offset.
            p.x = static_cast<float>((friendScorePixels(marker.score) - apeX * 100.0) * scale);
            marker.object->setLocalPosition(p);
        }
    }
    // 3. Markers far behind the camera go back to the pool.
    for (FriendTabElement& marker : _pool) {
        // The margin is 300 pixels, or 3 world units: with the left edge at 50, a marker is freed
        // once its position is below 4700. This runs outside a run too.
        if (marker.shown() && friendScorePixels(marker.score) < left * 100.0 - 300.0) {
            marker.object->setActive(false);
        }
    }
    // Leaving the run hides all markers through their parent without freeing them. Coming back
    // shows it again only if some friend has been reached since the last reset.
    if (_markerParent->activeSelf() != inRun && (!inRun || _scoreTabCurrentIndex > 0)) {
        _markerParent->setActive(inRun);
    }
}

}  // namespace mr
