/*
 * Small helpers shared by the end-of-run screens: finding objects by name, reading and writing
 * alpha, and formatting text. The alpha and label helpers accept null, so a screen can pass on a
 * widget it did not find.
 */
#include "game/gui/RunScreenSupport.h"

#include <cstdio>

#include "engine/ui/UiLabel.h"
#include "engine/ui/UiWidget.h"

namespace mr {

// Tests the root itself first, then each child's whole subtree in order, so with duplicate names
// the first in that order wins.
engine::SceneObject* findDescendant(engine::SceneObject& root, std::string_view name) {
    if (root.name() == name) {
        return &root;
    }
    for (engine::SceneObject* child : root.children()) {
        if (engine::SceneObject* found = findDescendant(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

engine::SceneObject* WidgetFinder::object(const std::string& name) {
    engine::SceneObject* o = findDescendant(_root, name);
    if (!o) {
        fail(name, "is missing");
    }
    return o;
}

// Does not stop the search: the caller gets nullptr and can go on, so one pass can log several
// missing objects, while ok() stays false from the first.
void WidgetFinder::fail(const std::string& name, const std::string& what) {
    _ok = false;
    const std::string line = _file + ": object \"" + name + "\" " + what;
    _game.log().line(line);
    _game.refuseStart(line);
}

void setObjectAlpha(engine::SceneObject* o, float alpha) {
    if (!o) {
        return;
    }
    if (auto* w = o->getComponent<engine::ui::UiWidget>()) {
        w->alpha = alpha;
        return;
    }
    for (engine::SceneObject* child : o->children()) {
        if (auto* w = child->getComponent<engine::ui::UiWidget>()) {
            w->alpha = alpha;
        }
    }
}

// Mirrors setObjectAlpha: the object's own widget decides, else the first direct child that has
// one. Null reads as 0 and an object without widgets as 1.
float objectAlpha(const engine::SceneObject* o) {
    if (!o) {
        return 0.0f;
    }
    if (const auto* w = o->getComponent<engine::ui::UiWidget>()) {
        return w->alpha;
    }
    for (const engine::SceneObject* child : o->children()) {
        if (const auto* w = child->getComponent<engine::ui::UiWidget>()) {
            return w->alpha;
        }
    }
    return 1.0f;
}

void setLabel(engine::ui::UiLabel* label, std::string_view text) {
    if (label && label->text() != text) {
        label->setText(text);
    }
}

// Hours are neither padded nor wrapped: 3661 gives "1:01:01" and 90000 gives "25:00:00".
std::string formatCountdown(long long seconds) {
    if (seconds < 0) {
        return "00:00:00";
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60,
                  seconds % 60);
    return buf;
}

std::string replaceNumber(std::string text, long long value) {
    const std::string number = std::to_string(value);
    // The search resumes behind the inserted digits, so they are not scanned again.
    for (std::size_t at = text.find("%d"); at != std::string::npos;
         at = text.find("%d", at + number.size())) {
        text.replace(at, 2, number);
    }
    return text;
}

}  // namespace mr
