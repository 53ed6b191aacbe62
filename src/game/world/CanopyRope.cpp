/*
 * Builds a straight rope out of pooled pieces and gives them back. readJson fills the piece ids
 * and widths of a template and rejects data that the drawing loop could not handle. configureRope
 * then derives length, direction and slope from two end points and ends by drawing, so the derived
 * values are ready when the pieces are placed. The pieces are appended to a list that resetRope
 * empties, so a rope has to be reset before it is configured again, or the old pieces stay beside
 * the new ones.
 */
#include "game/world/CanopyRope.h"

#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/objects/PoolManager.h"

namespace mr {

namespace {

constexpr float RAD_TO_DEG = 180.0f / 3.14159265358979f;
// Room for the pieces of the longest rope a scene brings, so reuse never allocates.
constexpr std::size_t RESERVED_PARTS = 32;

}  // namespace

std::string CanopyRope::readJson(const nlohmann::json& data) {
    engine::FieldReader fields(data);
    MRObject::readFields(fields);
    if (!fields.ok()) {
        return fields.error();
    }
    const auto segments = data.find("ropeSegments");
    const auto widths = data.find("ropeWidth");
    if (segments == data.end() || !segments->is_array() || segments->empty()) {
        return "ropeSegments: must be a non-empty array of object ids";
    }
    if (widths == data.end() || !widths->is_array() || widths->size() != segments->size()) {
        return "ropeWidth: must be an array with one width per rope segment";
    }
    for (std::size_t i = 0; i < segments->size(); ++i) {
        const auto& id = (*segments)[i];
        // The type test comes first because get<int> throws on a value that is not a number.
        if (!id.is_number_integer() || id.get<int>() <= 0 ||
            id.get<int>() >= static_cast<int>(MRId::MAX)) {
            return "ropeSegments/" + std::to_string(i) + ": must be an object id";
        }
        const auto& w = (*widths)[i];
        // Finiteness is tested after the conversion to float, since a large double can turn
        // infinite there. A width of 0 would keep drawRope from ever covering the length.
        if (!w.is_number() || !std::isfinite(w.get<float>()) || w.get<float>() <= 0.0f) {
            return "ropeWidth/" + std::to_string(i) + ": must be a width above 0";
        }
        ropeSegments.push_back(static_cast<MRId>(id.get<int>()));
        ropeWidth.push_back(w.get<float>());
    }
    return {};
}

void CanopyRope::onAwake() {
    _ropeParts.reserve(RESERVED_PARTS);
    gameObject().reserveChildren(RESERVED_PARTS);
}

void CanopyRope::configureRope(engine::Vec2 start, engine::Vec2 end) {
    startPoint = start;
    endPoint = end;
    const engine::Vec2 d = end - start;
    _length = std::sqrt(d.x * d.x + d.y * d.y);
    _direction = _length > MIN_LENGTH ? engine::Vec2{d.x / _length, d.y / _length}
                                      : engine::Vec2{0.0f, 0.0f};
    // A vertical rope (x 0) has no finite slope; a rope without length has none at all.
    _rotation = _direction.x != 0.0f  ? std::atan(_direction.y / _direction.x) * RAD_TO_DEG
                : _direction.y > 0.0f ? 90.0f
                : _direction.y < 0.0f ? -90.0f
                                      : 0.0f;
    drawRope();
}

void CanopyRope::drawRope() {
    auto* pool = game().find<PoolManager>();
    if (_length <= 0.0f || ropeSegments.empty() || !pool) {
        return;
    }
    const std::size_t filler = ropeSegments.size() - 1;
    float covered = 0.0f;
    while (covered < _length) {
        std::size_t pick = filler;
        for (std::size_t i = 0; i < filler; ++i) {
            // With widths 4 and 1.5 and a length of 6, the 4 is laid first. The remaining 2 takes
            // the filler, then the last 0.5 takes it again, so 7 is covered and the rope overhangs
            // by 1.
            if (ropeWidth[i] <= _length - covered) {
                pick = i;
                break;
            }
        }
        const float width = ropeWidth[pick];
        const engine::Vec2 at = startPoint + _direction * (covered + width * 0.5f);
        // Advanced before the spawn, so the loop still ends when the pool hands out nothing; such
        // a piece leaves a hole in the row.
        covered += width;
        MRObject* part = pool->spawnObject(ropeSegments[pick], {at.x, at.y, 0.0f}, false);
        if (!part) {
            continue;
        }
        engine::SceneObject& node = part->gameObject();
        node.setParent(&gameObject(), true);
        // Set after the parent, so the angle is relative to the rope object.
        node.transform().localRotation = _rotation;
        _ropeParts.push_back(part);
    }
}

float CanopyRope::getRopeHigh(float x) const {
    // x is not limited to the rope's ends; beyond them the line simply goes on.
    return startPoint.y + (x - startPoint.x) * _direction.y;
}

void CanopyRope::resetRope() {
    auto* pool = game().find<PoolManager>();
    for (MRObject* part : _ropeParts) {
        part->onStore();
        if (pool) {
            // Back under the pool's root, so a rope's children are only the pieces it shows.
            part->gameObject().setParent(pool->root, true);
            pool->store(*part);
        }
    }
    _ropeParts.clear();
}

}  // namespace mr
