/*
 * Collects the tagged tweens of an object once, plays one tag's set at a time and calls back when
 * the set is over. prepare runs onAwake, which fills the caches and switches the tweens off.
 * playTweens starts a set and loads animBlockTimer with its length; stepTweens, driven by the
 * interface root while the object is enabled, counts it down and runs the callback. The timer is
 * the state they share: below 0 is idle, 0 or more is animating.
 */
#include "game/gui/GuiBase.h"

#include <algorithm>
#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiTween.h"
#include "game/core/Game.h"
#include "game/gui/GuiController.h"

namespace mr {

namespace {

// Without recurse only the object's own components are looked at; that is how names listed in
// tweenObjects are read, so a tween on a child needs its own entry there.
void collectTweens(engine::SceneObject& object, std::vector<engine::ui::UiTween*>& out, int tag,
                   bool recurse) {
    for (const auto& component : object.components()) {
        if (auto* tween = dynamic_cast<engine::ui::UiTween*>(component.get())) {
            if (tween->tag == tag) {
                out.push_back(tween);
            }
        }
    }
    if (!recurse) {
        return;
    }
    for (engine::SceneObject* child : object.children()) {
        collectTweens(*child, out, tag, true);
    }
}

}  // namespace

void GuiBase::readFields(engine::FieldReader& fields) {
    fields.optional("tweenObjects", tweenObjects);
}

GuiController* GuiBase::controller() const {
    return game().find<GuiController>();
}

void GuiBase::playButtonSound() const {
    if (GuiController* gui = controller(); gui && gui->playButtonSound) {
        gui->playButtonSound();
    }
}

engine::SceneObject* GuiBase::findObject(const std::string& name) const {
    engine::SceneObject& self = gameObject();
    if (self.name() == name) {
        return &self;
    }
    return self.findChild(name);
}

engine::SceneObject* GuiBase::requiredObject(const std::string& name) {
    engine::SceneObject* object = findObject(name);
    if (!object) {
        missingWidget(name);
    }
    return object;
}

void GuiBase::missingWidget(const std::string& name) {
    const std::string file = _sourceFile.empty() ? gameObject().name() : _sourceFile;
    game().refuseStart(file + ": object \"" + name + "\" under \"" + gameObject().name() +
                       "\" is missing or lacks the widget it needs");
}

void GuiBase::prepare(const std::string& file) {
    // prepare and awake both lead here and the first one does the work. A later call changes
    // nothing, not even the file name.
    if (_prepared) {
        return;
    }
    _prepared = true;
    _sourceFile = file;
    onAwake();
}

void GuiBase::awake() {
    prepare(_sourceFile);
}

void GuiBase::onAwake() {
    cacheTweens(MenuTweenType::Begin);
    cacheTweens(MenuTweenType::End);
    for (MenuTweenType tag : extraTags) {
        cacheTweens(tag);
    }
}

void GuiBase::cacheTweens(MenuTweenType type) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= _cached.size()) {
        return;
    }
    if (_cached[index]) {
        game().log().line("tweens for type " + std::string(menuTweenTypeName(type)) +
                          " already cached");
        return;
    }
    // Set before collecting, so a tag with no tweens also counts as cached.
    _cached[index] = true;
    std::vector<engine::ui::UiTween*>& set = _tweensCache[index];
    const int tag = static_cast<int>(type);
    if (tweenObjects.empty()) {
        collectTweens(gameObject(), set, tag, true);
    } else {
        for (const std::string& name : tweenObjects) {
            if (engine::SceneObject* object = findObject(name)) {
                collectTweens(*object, set, tag, false);
            } else {
                missingWidget(name);
            }
        }
    }
    // The longest tween gives the length of the set: totals of 0.2 and 0.5 seconds make it 0.5.
    float length = 0.0f;
    for (engine::ui::UiTween* tween : set) {
        length = std::max(length, tween->totalLength());
        // A tagged tween plays only when its set is played.
        tween->setEnabled(false);
    }
    _tweensCacheDuration[index] = length;
}

float GuiBase::tweensCacheDuration(MenuTweenType type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < _tweensCacheDuration.size() ? _tweensCacheDuration[index] : 0.0f;
}

const std::vector<engine::ui::UiTween*>& GuiBase::tweens(MenuTweenType type) const {
    static const std::vector<engine::ui::UiTween*> none;
    const auto index = static_cast<std::size_t>(type);
    return index < _tweensCache.size() ? _tweensCache[index] : none;
}

void GuiBase::playTweens(MenuTweenType type, simpleDelegate callback, MenuType) {
    // A callback still waiting from an earlier set is replaced here and does not run.
    _onAnimFinish = std::move(callback);
    animTweenType = type;
    animBlockTimer = tweensCacheDuration(type);
    // A set of length 0 ends within this call: its tweens are not started and no frame passes
    // before the callback.
    if (animBlockTimer <= 0.0f) {
        animBlockTimer = -1.0f;
        simpleDelegate done = std::move(_onAnimFinish);
        _onAnimFinish = nullptr;
        if (done) {
            done();
        }
        return;
    }
    // A set that replaces another one stops the other.
    for (std::size_t i = 0; i < _tweensCache.size(); ++i) {
        if (i == static_cast<std::size_t>(type)) {
            continue;
        }
        for (engine::ui::UiTween* tween : _tweensCache[i]) {
            tween->setEnabled(false);
        }
    }
    for (engine::ui::UiTween* tween : tweens(type)) {
        tween->playForward();  // forward first: the start is `from`
        tween->resetToBeginning();
    }
}

void GuiBase::stepTweens(float dt) {
    if (animBlockTimer < 0.0f) {
        return;
    }
    animBlockTimer -= dt;
    if (animBlockTimer > 0.0f) {
        return;
    }
    // The countdown is only the earliest end; the tweens themselves decide whether the set is
    // over.
    const std::vector<engine::ui::UiTween*>& set = tweens(animTweenType);
    // A tween on a hidden object (a variant the screen does not show now) never runs.
    const bool finished = std::all_of(set.begin(), set.end(), [](engine::ui::UiTween* t) {
        return t->isFinished() || !t->gameObject().activeInHierarchy();
    });
    if (!finished) {
        // Exactly 0 still counts as animating, so input stays blocked for callers that ask
        // isAnimating, and the next step passes the idle test above and comes back here.
        animBlockTimer = 0.0f;  // checked again next frame
        return;
    }
    for (engine::ui::UiTween* tween : set) {
        tween->setEnabled(false);
    }
    // The timer and the stored callback are cleared before the call, so the callback can start
    // another set without having its state wiped afterwards.
    animBlockTimer = -1.0f;
    simpleDelegate done = std::move(_onAnimFinish);
    _onAnimFinish = nullptr;
    if (done) {
        done();
    }
}

void GuiBase::onUpdate(float unscaledDt) {
    stepTweens(unscaledDt);
}

void GuiBase::onEnable() {
    // A set cut short by hiding the object is not resumed. The reset comes before onEnableActions,
    // so a set started there keeps its countdown.
    animBlockTimer = -1.0f;
    _update = game().uiRoot().onUpdate.subscribe([this](float dt) { onUpdate(dt); });
    onEnableActions();
}

void GuiBase::onDisable() {
    _update.reset();
    onDisableActions();
}

}  // namespace mr
