#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace mr::engine::ui {

class UiRoot;

enum class TweenKind { Position, Scale, Alpha, Rotation };
enum class TweenCurve { Linear, EaseIn, EaseOut, EaseInOut, BackOut, Bounce };
enum class TweenStyle { Once, Loop, PingPong };

// Animates one property of its object from `from` to `to`: the local position (x, y, z),
// the local scale (x, y), the alpha of the object's UiWidget (x; with no widget, of every
// widget directly below it) or the local rotation (x, degrees). After `delay` seconds it
// runs `duration` seconds along `curve`, on the interface's unscaled time (UiRoot's
// update), and only while the component is enabled. Playing forward goes from `from` to
// `to`, backward from wherever it is back to `from`.
//
// playForward() and playBackward() are play(true) and play(false): they turn the direction
// and go on from the current point; the delay runs once after a reset (and before the first
// play). A tween that is enabled plays: enabling one (or activating its object) starts it
// moving from where it is, so tweens that wait for the game are built disabled. Loop starts
// over at `from`; PingPong turns at each end. onFinished fires for Once only.
//
// `tag` is an integer the game gives meaning to (which set of a screen's tweens this
// one belongs to: show, hide, ...); the toolkit only carries it.
class UiTween : public Component {
  public:
    explicit UiTween(UiRoot& root) : root_(&root) {}

    TweenKind kind = TweenKind::Position;
    Vec3 from;
    Vec3 to;
    float delay = 0.0f;
    float duration = 0.3f;
    TweenCurve curve = TweenCurve::EaseOut;
    TweenStyle style = TweenStyle::Once;
    int tag = 0;
    bool ignoreTimeScale = true;  // kept for data symmetry; the interface always is

    // Sets the property to the start of the current direction and the clock to 0 (the
    // delay runs again).
    void resetToBeginning();
    void playForward();
    void playBackward();
    // Plays forward (true) or backward from the current point without resetting.
    void play(bool forward);
    // Jumps to the end of the current direction at once.
    void finish();
    // A Once tween that has reached the end of its direction; Loop and PingPong never do.
    bool isFinished() const;
    float totalLength() const { return delay + duration; }
    // 0..1 of the way from `from` to `to` now (before the curve).
    float factor() const { return factor_; }
    bool playingForward() const { return forward_; }
    // The curve's value at `t` (0..1): 0 at 0 and 1 at 1 for every curve.
    static float evaluate(TweenCurve curve, float t);
    // Advances by `dt` seconds as UiRoot's update does (tests and tools).
    void advance(float dt) { step(dt); }

    // Fired once each time the tween reaches the end of its direction.
    Event<> onFinished;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void step(float dt);
    void apply();

    UiRoot* root_;
    Subscription update_;
    float elapsed_ = 0.0f;  // seconds since the last reset, the delay included
    float factor_ = 0.0f;
    bool forward_ = true;
    bool finished_ = false;
};

}  // namespace mr::engine::ui
