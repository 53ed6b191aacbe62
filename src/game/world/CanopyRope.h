#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "game/objects/MRObject.h"

namespace mr {

// One straight rope of the beach's rope line, between a left and a right end, drawn as a
// row of pooled segment pieces turned to the rope's slope. The pieces are tried in order,
// the longest first; the last one is the filler, which may overhang the right end.
//
// Template fields: MRObject's, "ropeSegments" (the segment pieces' ids) and "ropeWidth"
// (the length along the rope each covers, index for index; all above 0).
class CanopyRope : public MRObject {
  public:
    // A rope shorter than this has no direction.
    static constexpr float MIN_LENGTH = 0.00001f;

    explicit CanopyRope(Game& game) : MRObject(game) {}

    // Empty when fine, else "field: what is wrong".
    std::string readJson(const nlohmann::json& data);

    // Stores both ends (the caller orders them left to right) and draws the rope.
    void configureRope(engine::Vec2 start, engine::Vec2 end);
    // The rope's height at x: the start's height plus x's distance from the start times
    // the unit direction's y (a sloped rope rises by the sine of its angle per unit of x).
    float getRopeHigh(float x) const;
    // Every segment piece goes back to its pool.
    void resetRope();
    // Degrees, counter-clockwise; 0 for a level rope or one without length.
    float rotation() const { return _rotation; }

    engine::Vec2 direction() const { return _direction; }
    float length() const { return _length; }
    const std::vector<MRObject*>& ropeParts() const { return _ropeParts; }

    std::vector<MRId> ropeSegments;
    std::vector<float> ropeWidth;
    engine::Vec2 startPoint;
    engine::Vec2 endPoint;

  protected:
    void onAwake() override;

  private:
    void drawRope();

    engine::Vec2 _direction;
    float _length = 0.0f;
    float _rotation = 0.0f;
    std::vector<MRObject*> _ropeParts;
};

}  // namespace mr
