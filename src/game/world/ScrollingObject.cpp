#include "game/world/ScrollingObject.h"

namespace mr {

void ScrollingObject::setActive(bool value) {
    _active = value;
}

void ScrollingObject::resetSO() {}

}  // namespace mr
