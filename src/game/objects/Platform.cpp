/*
 * Reads the tile's ground type, area and grass flag after the base fields.
 */
#include "game/objects/Platform.h"

namespace mr {

void Platform::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("groundType", groundType)
        .optional("area", area)
        .optional("canHaveGrass", canHaveGrass);
}

}  // namespace mr
