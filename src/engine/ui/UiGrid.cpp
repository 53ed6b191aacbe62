/*
 * Places an object's children on a grid by working out a column and a row from each child's index
 * in a list that is rebuilt, filtered and optionally sorted on every call.
 */
#include "engine/ui/UiGrid.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace mr::engine::ui {

void UiGrid::reposition() {
    order_.clear();
    for (SceneObject* child : gameObject().children()) {
        if (!hideInactive || child->activeSelf()) {
            order_.push_back(child);
        }
    }
    // The sort is stable, so children with equal names keep their child order.
    if (sorting == GridSorting::Name) {
        std::stable_sort(
            order_.begin(), order_.end(),
            [](const SceneObject* a, const SceneObject* b) { return a->name() < b->name(); });
    }
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const int index = static_cast<int>(i);
        int col = index;
        int row = 0;
        // With `columns` 3, index 4 gives column 1 and row 1: x 100, y -100 at the default cell
        // size.
        if (columns > 0) {
            col = index % columns;
            row = index / columns;
        } else if (rows > 0) {
            col = index / rows;
            row = index % rows;
        }
        Vec3 p = order_[i]->localPosition();
        p.x = static_cast<float>(col) * cellSize.x;
        p.y = -static_cast<float>(row) * cellSize.y;
        order_[i]->setLocalPosition(p);
    }
}

}  // namespace mr::engine::ui
