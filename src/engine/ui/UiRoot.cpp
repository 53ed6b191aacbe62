/*
 * Keeps the lists of enabled widgets, buttons and scroll views, and turns touches into presses,
 * clicks, drags and target events. update() drives it: it fires onUpdate, re-places anchored
 * widgets, routes the touches and then advances the scroll views. That order matters, because hit
 * tests need the widgets in place and the scroll views measure their speed from this frame's
 * drags. A followed finger has a Track with plain pointers to widgets, so removing a widget goes
 * through forget(), which clears them even when a callback did the removing.
 */
#include "engine/ui/UiRoot.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiWidget.h"

namespace mr::engine::ui {

namespace {

// The nearest scroll view on the object of `widget` or above it, active and enabled.
UiScrollView* scrollViewOf(UiWidget& widget) {
    // The walk starts at the widget's own object, so a touch on a scroll view's bare background
    // finds that view. A disabled view is passed over, and one further up can take the drag.
    for (SceneObject* o = &widget.gameObject(); o; o = o->parent()) {
        if (auto* view = o->getComponent<UiScrollView>(); view && view->isActiveAndEnabled()) {
            return view;
        }
    }
    return nullptr;
}

// Fills the gap with the last entry instead of shifting the rest, so the list's order is not kept.
template <typename T>
void eraseOne(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

}  // namespace

UiRoot::UiRoot() {
    widgets_.reserve(512);
    buttons_.reserve(128);
    scrollViews_.reserve(16);
}

UiRoot::~UiRoot() {
    // Widgets that outlive the root must not reach back into it.
    for (UiWidget* w : widgets_) {
        w->rootSlot_ = -1;
    }
}

void UiRoot::setRootObject(SceneObject* object) {
    rootObject_ = object;
    if (object != nullptr) {
        // At this scale a child placed at x 160 sits half a world unit from the root.
        object->transform().localScale = {1.0f / kPixelsPerUnit, 1.0f / kPixelsPerUnit};
    }
    layoutDirty_ = true;
}

Rect UiRoot::screenBox() const {
    if (camera_ == nullptr) {
        return {};
    }
    const Rect box = camera_->visibleBox();
    // Without a root object the plain scale applies: a visible box 2 units high gives 640
    // interface pixels.
    if (rootObject_ == nullptr) {
        return {box.x * kPixelsPerUnit, box.y * kPixelsPerUnit, box.w * kPixelsPerUnit,
                box.h * kPixelsPerUnit};
    }
    const Vec3 p = rootObject_->position();
    const Vec2 s = rootObject_->lossyScale();
    // A zero scale cannot be divided out, so the box is empty.
    if (s.x == 0.0f || s.y == 0.0f) {
        return {};
    }
    return {(box.x - p.x) / s.x, (box.y - p.y) / s.y, box.w / std::fabs(s.x),
            box.h / std::fabs(s.y)};
}

Vec2 UiRoot::screenToWorld(Vec2 pixel) const {
    return camera_ ? camera_->screenToWorld(pixel) : Vec2{};
}

void UiRoot::add(UiWidget& widget) {
    if (widget.rootSlot_ >= 0) {
        return;
    }
    widget.rootSlot_ = static_cast<int>(widgets_.size());
    // The sequence tells which of two widgets registered later; the position in the list cannot,
    // because remove() reorders it.
    widget.sequence_ = nextSequence_++;
    widgets_.push_back(&widget);
}

void UiRoot::remove(UiWidget& widget) {
    if (widget.rootSlot_ < 0) {
        return;
    }
    const auto slot = static_cast<std::size_t>(widget.rootSlot_);
    // The last widget moves into the freed slot and learns its new index. The removed widget's
    // slot becomes -1 only afterwards, since it may itself be the last one.
    UiWidget* last = widgets_.back();
    widgets_[slot] = last;
    last->rootSlot_ = static_cast<int>(slot);
    widgets_.pop_back();
    widget.rootSlot_ = -1;
    // A button or scroll view that leaves without its own removal leaves these lists too.
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (static_cast<UiWidget*>(buttons_[i]) == &widget) {
            buttons_[i] = buttons_.back();
            buttons_.pop_back();
            break;
        }
    }
    for (std::size_t i = 0; i < scrollViews_.size(); ++i) {
        if (static_cast<UiWidget*>(scrollViews_[i]) == &widget) {
            scrollViews_[i] = scrollViews_.back();
            scrollViews_.pop_back();
            break;
        }
    }
    forget(&widget);
}

void UiRoot::addButton(UiButton& button) {
    if (std::find(buttons_.begin(), buttons_.end(), &button) == buttons_.end()) {
        buttons_.push_back(&button);
    }
}

void UiRoot::removeButton(UiButton& button) {
    eraseOne(buttons_, &button);
    forget(&button);
}

void UiRoot::addScrollView(UiScrollView& view) {
    if (std::find(scrollViews_.begin(), scrollViews_.end(), &view) == scrollViews_.end()) {
        scrollViews_.push_back(&view);
    }
}

void UiRoot::removeScrollView(UiScrollView& view) {
    eraseOne(scrollViews_, &view);
    forget(&view);
}

void UiRoot::forget(const UiWidget* widget) {
    // The track stays live with its pointers cleared, so the finger is followed to its end but no
    // longer reaches the widget.
    for (Track& t : tracks_) {
        if (t.target == widget) {
            t.target = nullptr;
        }
        if (static_cast<const UiWidget*>(t.button) == widget) {
            t.button = nullptr;
        }
        if (static_cast<const UiWidget*>(t.scroll) == widget) {
            t.scroll = nullptr;
            t.dragging = false;
        }
    }
}

UiWidget* UiRoot::targetAt(Vec2 pixel) const {
    if (camera_ == nullptr) {
        return nullptr;
    }
    const Vec2 world = camera_->screenToWorld(pixel);
    UiWidget* best = nullptr;
    for (UiWidget* w : widgets_) {
        if (!w->raycastTarget) {
            continue;
        }
        // Order is compared before the hit test, so a widget that could not win is skipped early.
        // With depths 5, 3 and 5 under the pixel, the second is skipped and the third wins if its
        // sequence is higher.
        if (best != nullptr && (w->depth() < best->depth() || (w->depth() == best->depth() &&
                                                               w->sequence() < best->sequence()))) {
            continue;
        }
        if (w->hitTest(world)) {
            best = w;
        }
    }
    return best;
}

bool UiRoot::isOverControl(Vec2 pixel) const {
    if (camera_ == nullptr) {
        return false;
    }
    const Vec2 world = camera_->screenToWorld(pixel);
    for (const UiWidget* w : widgets_) {
        // The same test as in targetAt(), so both agree on whether a pixel is taken. Any hit is
        // enough here, so depth plays no part.
        if (w->raycastTarget && w->hitTest(world)) {
            return true;
        }
    }
    return false;
}

void UiRoot::installOverUIQuery(Input& input) const {
    input.setOverUIQuery([this](Vec2 pixel) { return isOverControl(pixel); });
}

void UiRoot::layout() {
    // By index: placing a widget changes no registration, but stay safe if one does.
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        if (widgets_[i]->anchor.active) {
            widgets_[i]->applyAnchor();
        }
    }
}

UiRoot::Track* UiRoot::track(int fingerId) {
    for (Track& t : tracks_) {
        // A free track has finger id 0, so without the live test it would pass for finger 0.
        if (t.live && t.fingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

void UiRoot::routeTouch(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        // A finger that begins again while its track is still live gets the same track back, so it
        // never holds two.
        Track* t = track(touch.fingerId);
        if (t == nullptr) {
            for (Track& free : tracks_) {
                if (!free.live) {
                    t = &free;
                    break;
                }
            }
        }
        if (t == nullptr) {
            return;  // more fingers than the interface follows
        }
        *t = Track{};
        UiWidget* target = targetAt(touch.position);
        // A finger that begins over no target is not followed: its later phases find no track, and
        // sliding onto a button does not press it.
        if (target == nullptr) {
            return;
        }
        t->live = true;
        t->fingerId = touch.fingerId;
        t->start = touch.position;
        t->last = touch.position;
        t->scroll = scrollViewOf(*target);
        t->target = target;
        auto* button = dynamic_cast<UiButton*>(target);
        // A disabled button is not pressed but still counts as the target and is reported.
        if (button != nullptr && button->isEnabled) {
            t->button = button;
            t->over = true;
            button->press();
        }
        // If press() led to the widget's removal, forget() has cleared the target and nothing is
        // fired.
        if (t->target != nullptr) {
            onTargetTouch.fire(touch, *t->target);
        }
        return;
    }
    Track* t = track(touch.fingerId);
    if (t == nullptr) {
        return;
    }
    const Vec2 delta = touch.position - t->last;
    t->last = touch.position;
    if (t->scroll != nullptr && !t->dragging) {
        // The threshold is in interface pixels along the axes the view scrolls.
        const float ppu = camera_->pixelsPerUnit();
        // Dividing by pixels per unit and by the view's scale gives interface pixels. At 640
        // screen pixels per unit and a scale of 1/320, a move of 24 pixels is 12 interface pixels,
        // which passes the threshold of 10.
        const Vec2 s = t->scroll->gameObject().lossyScale();
        const Vec2 moved = touch.position - t->start;
        const float dx = t->scroll->horizontal ? moved.x / (ppu * std::fabs(s.x)) : 0.0f;
        const float dy = t->scroll->vertical ? moved.y / (ppu * std::fabs(s.y)) : 0.0f;
        // A zero scale makes the distance infinite or NaN, and then no drag starts.
        if (std::isfinite(dx) && std::isfinite(dy) &&
            dx * dx + dy * dy > kDragThreshold * kDragThreshold) {
            t->dragging = true;
            // Button and target leave the track before their callbacks run, so the end of this
            // finger can neither click the button nor report the target again.
            if (UiButton* b = t->button) {
                t->button = nullptr;
                b->cancel();
            }
            if (UiWidget* target = t->target) {
                t->target = nullptr;
                onTargetTouch.fire(Touch{touch.fingerId, TouchPhase::Canceled, touch.position},
                                   *target);
            }
            if (t->scroll == nullptr) {
                return;  // a handler took the view away
            }
            t->scroll->beginDrag();
            // The move past the threshold counts from where the finger began.
            t->scroll->drag(moved, *camera_);
            // A finger that passes the threshold in its last phase goes on to the code below, so
            // the drag it has just begun is also ended.
            if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) {
                return;
            }
        }
    } else if (t->dragging && t->scroll != nullptr) {
        t->scroll->drag(delta, *camera_);
    }
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        // These are copied because the track is freed before any callback runs. At most one of
        // scroll and button is set, since starting a drag clears the button.
        UiButton* button = t->button;
        UiScrollView* scroll = t->dragging ? t->scroll : nullptr;
        UiWidget* target = t->target;
        *t = Track{};
        if (scroll != nullptr) {
            scroll->endDrag();
        }
        if (button != nullptr) {
            // A canceled touch never clicks, wherever it lies.
            const bool inside = touch.phase == TouchPhase::Ended &&
                                button->hitTest(camera_->screenToWorld(touch.position));
            if (inside) {
                button->release(true);
            } else {
                button->cancel();
            }
        }
        // After the click: a handler of either may take the target away.
        if (target != nullptr && target->registeredInRoot()) {
            onTargetTouch.fire(touch, *target);
        }
        return;
    }
    if (UiButton* button = t->button) {
        const bool inside = button->hitTest(camera_->screenToWorld(touch.position));
        // Only a change is passed on: sliding off the button cancels the press, and sliding back
        // presses it again.
        if (inside != t->over) {
            t->over = inside;
            if (inside) {
                button->press();
            } else {
                button->cancel();
            }
        }
    }
    if (UiWidget* target = t->target) {
        onTargetTouch.fire(touch, *target);
    }
}

void UiRoot::update(const Input& input, float unscaledDt) {
    // Fired before the camera check, so its listeners keep running while no camera is set.
    onUpdate.fire(unscaledDt);
    if (camera_ == nullptr) {
        return;
    }
    const Rect screen = camera_->visibleBox();
    if (layoutDirty_ || screen.x != lastScreen_.x || screen.y != lastScreen_.y ||
        screen.w != lastScreen_.w || screen.h != lastScreen_.h) {
        lastScreen_ = screen;
        layoutDirty_ = false;
        layout();
    } else {
        // Widgets anchored after they were enabled take their place now.
        for (std::size_t i = 0; i < widgets_.size(); ++i) {
            if (widgets_[i]->anchor.active && !widgets_[i]->anchorCaptured_) {
                widgets_[i]->applyAnchor();
            }
        }
    }
    for (const Touch& touch : input.touches()) {
        routeTouch(touch);
    }
    // By index, because advance() can fire onScroll and a handler may change this list.
    for (std::size_t i = 0; i < scrollViews_.size(); ++i) {
        scrollViews_[i]->advance(unscaledDt);
    }
}

}  // namespace mr::engine::ui
