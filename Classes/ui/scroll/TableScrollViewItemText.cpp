/*
 * Adds a label to a plain row and fits it to the row once, in init; setText later swaps the words
 * and keeps that scale.
 */
#include "ui/scroll/TableScrollViewItemText.h"

#include "core/config/Config.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

TableScrollViewItemText* TableScrollViewItemText::create() {
    auto* row = new (std::nothrow) TableScrollViewItemText();
    return engine::finishCreate(row, row && row->init());
}

bool TableScrollViewItemText::init() {
    if (!TableScrollViewEmptyItem::init()) return false;
    label = engine::Label::create();
    if (!label) return false;
    label->setString("asdasd");
    Config::getInstance()->fonts.listFont.configureLabel(label);
    label->setAlignment(engine::TextHAlignment::CENTER);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    const engine::Size row = getContentSize();
    label->setPosition(engine::Vec2(0, row.height / 2));
    const float labelHeight = label->getContentSize().height;
    // Text and font must be set by now, as the height is measured from them. A row 100 high and a
    // label 20 high give 0.3 * 100 / 20 = 1.5.
    const float scale = labelHeight > 0 ? 0.3f * row.height / labelHeight : 1.0f;
    if (scale > 0) {
        label->setScale(scale);
        // The width is in unscaled units: 300 / 1.5 = 200, drawn 300 wide.
        label->setWidth(row.width / scale);
    }
    addChild(label);
    return true;
}

void TableScrollViewItemText::setText(const std::string& text) { label->setString(text); }

}  // namespace zv
