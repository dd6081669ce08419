#pragma once

#include "ui/scroll/TableScrollViewItem.h"

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine

namespace zv {

// A plain row: one of the three row backgrounds with a separator line at
// its foot. The lists fill the view with these below their rows.
class TableScrollViewEmptyItem : public TableScrollViewItem {
public:
    static TableScrollViewEmptyItem* create();

    bool init() override;
    // Stretches the background to the height.
    void setHeight(float height) override;
    int getType() override { return kEmpty; }

    engine::Sprite* getBackground() const { return background; }
    float getBaseHeight() const { return baseHeight; }

protected:
    TableScrollViewEmptyItem() = default;

private:
    engine::Sprite* background = nullptr;
    engine::LayerColor* separator = nullptr;
    float baseHeight = 0;
};

}  // namespace zv
