/*
 * Builds a game row with only the avatar and a text, which may run almost to the right edge.
 */
#include "menus/homefeed/OngoingGameScrollViewItemWithoutButton.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

OngoingGameScrollViewItemWithoutButton* OngoingGameScrollViewItemWithoutButton::create() {
    auto* row = new (std::nothrow) OngoingGameScrollViewItemWithoutButton();
    return engine::finishCreate(row, row && row->init());
}

bool OngoingGameScrollViewItemWithoutButton::init() {
    if (!OngoingGameScrollViewItem::init()) return false;
    const engine::Size row = getContentSize();
    text = addTextLabel("Waiting for your friend", 0.65f * row.height);
    if (!text) return false;
    // A fifth of the row's height stays free on the right: for a row 400 by 100, the text at 90
    // and scale 0.5, the width is (400 - 90 - 20) / 0.5 = 580.
    text->setWidth((row.width - text->getPositionX() - 0.2f * row.height) / text->getScale());
    return true;
}

void OngoingGameScrollViewItemWithoutButton::setGameModel(const GameModel& game) {
    OngoingGameScrollViewItem::setGameModel(game);
    showFeedText(text, game);
}

}  // namespace zv
