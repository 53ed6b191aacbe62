#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/GameComponent.h"

namespace mr::engine {
class SpriteRenderer;
struct Sprite;
}  // namespace mr::engine

namespace mr {

// Draws the worn hat and parachute on a figure of the ape: two child sprites that follow
// the figure's frames. The hat sits on the head in every pose and on every ride; the
// parachute replaces the leaf while the figure shows a gliding frame. Where each sits, per
// frame, is content (content/outfit.json); frames listed there as "hatless" (a ride's
// animal shown without the ape) show no hat. The pictures are the ones the hat and parachute
// managers announce (their in-run sprites).
//
// Fields: "offsets" (the file, relative to the content folder; default "outfit.json"),
// "hat" and "parachute" (whether this figure wears them; default true).
class WornOutfit : public GameComponent {
  public:
    static constexpr int HAT_ORDER_OFFSET = 1;
    static constexpr int PARACHUTE_ORDER_OFFSET = -1;
    static constexpr int COVER_ORDER_OFFSET = 2;

    explicit WornOutfit(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader& fields);

    std::string offsets = "outfit.json";
    bool hat = true;
    bool parachute = true;

    // Places the pictures for the figure's frame now (also run before every drawing).
    void follow();
    // What is shown now (tests).
    const engine::SpriteRenderer* hatRenderer() const { return _hatRenderer; }
    const engine::SpriteRenderer* parachuteRenderer() const { return _parachuteRenderer; }
    const engine::Sprite* hatSprite() const { return _hatSprite; }
    const engine::Sprite* parachuteSprite() const { return _parachuteSprite; }

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    struct Placement {
        const engine::Sprite* frame = nullptr;
        engine::Vec3 offset;  // x, y, degrees
    };
    void load();
    void setHatPicture(engine::SceneObject* picture);
    void setParachutePicture(engine::SceneObject* picture);
    const Placement* find(const std::vector<Placement>& table, const engine::Sprite* frame) const;
    bool isBare(const engine::Sprite* frame) const;
    void place(engine::SpriteRenderer& renderer, const engine::Vec3& offset, bool flip);

    engine::SpriteRenderer* _figure = nullptr;
    engine::SpriteRenderer* _hatRenderer = nullptr;
    engine::SpriteRenderer* _parachuteRenderer = nullptr;
    const engine::Sprite* _hatSprite = nullptr;
    const engine::Sprite* _parachuteSprite = nullptr;
    bool _leafWorn = true;
    std::vector<Placement> _hatPlaces;
    engine::Vec3 _hatDefault{0.16f, 0.95f, 0.0f};
    std::vector<Placement> _parachutePlaces;
    // Frames that do not show the ape (a ride's animal coming or going alone): no hat.
    std::vector<const engine::Sprite*> _hatless;
    // A gliding frame and the same pose without the leaf (none when the art has no such).
    std::vector<std::pair<const engine::Sprite*, const engine::Sprite*>> _glideFrames;
    engine::Subscription _render;
    engine::Subscription _hatChanged;
    engine::Subscription _parachuteChanged;
};

}  // namespace mr
