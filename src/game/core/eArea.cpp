/*
 * Maps an area to its enumerator's spelling; NUMBER_OF_FLOORS and a value without an enumerator,
 * such as 4, both reach the final return.
 */
#include "game/core/eArea.h"

namespace mr {

const char* areaName(eArea area) {
    switch (area) {
        case eArea::CAVE:
            return "CAVE";
        case eArea::JUNGLE:
            return "JUNGLE";
        case eArea::TREE_TOP:
            return "TREE_TOP";
        case eArea::UNDERWATER:
            return "UNDERWATER";
        case eArea::BEACH:
            return "BEACH";
        case eArea::NUMBER_OF_FLOORS:
            break;
    }
    return "NUMBER_OF_FLOORS";
}

}  // namespace mr
