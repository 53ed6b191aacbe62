#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace mr::engine {
class SceneObject;
}

namespace mr::engine::ui {

enum class GridSorting { None, Name };

// Lays out the children of its object in cells of `cellSize` interface pixels, the first
// cell's centre on the object's position, rows going down and columns going right.
// `columns` > 0 fills a row of that many cells before starting the next row; otherwise
// `rows` > 0 fills a column of that many before starting the next column; with both 0 the
// children form one row. Only active children take a cell (all of them with
// `hideInactive` off), in child order or by name (`sorting`). It lays out when enabled and
// on reposition(); the z of each child is kept.
class UiGrid : public Component {
  public:
    UiGrid() { order_.reserve(32); }

    Vec2 cellSize{100.0f, 100.0f};
    int columns = 0;
    int rows = 0;
    GridSorting sorting = GridSorting::None;
    bool hideInactive = true;

    void reposition();

  protected:
    void onEnable() override { reposition(); }

  private:
    std::vector<SceneObject*> order_;
};

}  // namespace mr::engine::ui
