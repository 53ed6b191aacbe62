/*
 * A marker without an object counts as hidden; otherwise the object's own active flag decides.
 */
#include "game/world/FriendMarker.h"

#include "engine/scene/SceneObject.h"

namespace mr {

bool FriendTabElement::shown() const {
    return object && object->activeSelf();
}

}  // namespace mr
