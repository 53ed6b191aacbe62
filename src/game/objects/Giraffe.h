#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/objects/MRObject.h"

namespace mr::engine {
class Animator;
class SpriteRenderer;
}  // namespace mr::engine

namespace mr {

// The treetop's safety net: while it has bounces left it stays under the ape, and when
// the ape falls out of the treetop it throws him back up. The treetop area sets its
// bounces from the shop item at the first treetop entry of a run.
//
// Its figure reaches up from far below with a long neck: the object's position is the
// crown of its head, where the ape lands, and the neck, body and legs hang below it, past
// the bottom of the treetop's view. While the camera is still gliding up to the treetop
// (the throw into it) the giraffe waits out of sight; once the camera has arrived its head
// and neck rise into view under the ape, just below the floor he runs on; the head gives
// way under an ape falling onto it, comes up to the ground line with him at the bounce,
// and after its last bounce the giraffe sinks out of view again.
class Giraffe : public MRObject {
  public:
    static constexpr float BOUNCE_FACTOR = 1.6f;
    // How far below the treetop's ground line the crown waits out of sight: the view never
    // reaches lower than 3.3 under the camera's height, which in the treetop is 1.16 under
    // the ground line, and the figure reaches 0.18 above the crown.
    static constexpr float HIDDEN_DEPTH = 1.6f;
    // Seconds to rise into view or to sink out of it.
    static constexpr float RISE_TIME = 0.4f;
    // Waiting under the ape, the crown sits this far below the ground line, so that its
    // horns stay behind the floor he runs on; it meets him there when he drops below it.
    static constexpr float WAITING_DROP = 0.18f;
    // Units per second at which the head settles back there after a bounce.
    static constexpr float SETTLE_SPEED = 0.6f;
    // How far the head gives way under an ape falling onto it.
    static constexpr float MAX_DIP = 0.6f;
    // The camera's glide to the treetop counts as done this close to its height.
    static constexpr float CAMERA_ARRIVED = 0.05f;

    explicit Giraffe(Game& game) : MRObject(game) {}

    // Scene fields: MRObject's and "bounces".
    void readFields(engine::FieldReader& fields);

    // The ape fell out of the treetop: false with no bounce left; otherwise the ape is put
    // on the treetop's ground line, on the giraffe's head, and bounced up.
    bool tryBounce();
    void giraffeUpdate();

    int bounces = 1;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void findParts();
    float groundLine() const;
    bool cameraArrived() const;
    // Puts the crown `_belowGround` under the ground line, lowered further while not risen.
    void place();
    void updateAnimation();

    engine::Animator* _animator = nullptr;
    engine::SpriteRenderer* _renderer = nullptr;
    float _rise = 0.0f;                 // 0 while waiting out of sight, 1 with the head up in view
    float _belowGround = WAITING_DROP;  // the crown's depth under the ground line when risen
    engine::Subscription _updateToken;
    engine::Subscription _animationToken;
};

}  // namespace mr
