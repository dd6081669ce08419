/*
 * Builds a plain row from a randomly picked background and a separator line, and can stretch it
 * later. The row takes its size from the picture, whose height is kept for setHeight to work from.
 * Subclasses run this init first and lay out their own parts on that size.
 */
#include "ui/scroll/TableScrollViewEmptyItem.h"

#include "core/Lib.h"
#include "core/log/ZVLog.h"

#include "engine/base/Create.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <new>
#include <string>

namespace zv {

TableScrollViewEmptyItem* TableScrollViewEmptyItem::create() {
    auto* row = new (std::nothrow) TableScrollViewEmptyItem();
    return engine::finishCreate(row, row && row->init());
}

bool TableScrollViewEmptyItem::init() {
    if (!TableScrollViewItem::init()) return false;
    setAnchorPoint(engine::Vec2(0, 0));
    const std::string file =
        "table-scroll-view/table-scroll-view-item-" + zv::to_string(Lib::randInt(1, 3)) + ".png";
    background = engine::Sprite::create(file);
    if (!background) {
        ZV_LOG("--- list row: no picture %s", file.c_str());
        background = engine::Sprite::create();
        if (!background) return false;
    }
    const engine::Size size = background->getContentSize();
    setContentSize(size);
    baseHeight = size.height;
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(engine::Vec2(0, getContentSize().height - size.height));
    addChild(background);
    separator = engine::LayerColor::create(engine::Color4B(103, 56, 26, 255), size.width, 0.05f * size.height);
    if (!separator) return false;
    separator->setAnchorPoint(engine::Vec2(0, 0));
    separator->setPosition(engine::Vec2(0, 0));
    addChild(separator);
    return true;
}

// The scale comes from the picture's own height, not the current one, so repeated calls do not add
// up: a picture 60 high gets 1.5 for 90 and 1 again for 60.
void TableScrollViewEmptyItem::setHeight(float height) {
    // A row without its picture keeps the picture's scale.
    if (baseHeight > 0) background->setScaleY(height / baseHeight);
    setContentSize(engine::Size(getContentSize().width, height));
    background->setPosition(engine::Vec2(0, 0));
    separator->setPosition(engine::Vec2(0, 0));
}

}  // namespace zv
