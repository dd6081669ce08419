/*
 * Builds a row with a centred message above a link, and passes touches on the link to one
 * listener. init lays out both children from the row's size and has to succeed before the setters
 * run, since they rely on the link it creates. The listener is wrapped with null because this row
 * has no game to hand over.
 */
#include "menus/homefeed/OngoingGameScrollViewItemNoGames.h"

#include "core/config/Config.h"
#include "ui/scroll/ScrollView.h"
#include "ui/text/Link.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

OngoingGameScrollViewItemNoGames* OngoingGameScrollViewItemNoGames::create() {
    auto* row = new (std::nothrow) OngoingGameScrollViewItemNoGames();
    return engine::finishCreate(row, row && row->init());
}

bool OngoingGameScrollViewItemNoGames::init() {
    if (!OngoingGameScrollViewItemBase::init()) return false;
    const engine::Size row = getContentSize();
    message = engine::Label::create();
    if (!message) return false;
    Config::getInstance()->fonts.listFont.configureLabel(message);
    message->setString("You have no ongoing games with friends");
    message->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    message->setAnchorPoint(engine::Vec2(0, 0.5f));
    message->setPosition(0, 0.65f * row.height);
    const float height = message->getContentSize().height;
    // For a row 100 high and a label 20 high the scale is 0.3 * 100 / 20 = 1.5. A label without
    // height keeps scale 1, which avoids a division by zero.
    const float scale = height > 0 ? 0.3f * row.height / height : 1.0f;
    message->setScale(scale);
    // The width counts in the label's unscaled units: a row 300 wide at scale 1.5 needs 200.
    message->setWidth(row.width / scale);
    addChild(message);

    link = Link::createWithTTF(Config::getInstance()->fonts.listLightFont, "Play a Friend Now!");
    if (!link) return false;
    link->setAnchorPoint(engine::Vec2(0, 0.5f));
    link->setScale(scale);
    link->setPosition((row.width - link->getContentSize().width) / 2, 0.35f * row.height);
    addChild(link);
    return true;
}

void OngoingGameScrollViewItemNoGames::setScrollView(ScrollView* view) { link->setScrollView(view); }
void OngoingGameScrollViewItemNoGames::setEnable(bool enabled) { link->setEnabled(enabled); }
void OngoingGameScrollViewItemNoGames::setPlayAFriendListener(const Callback& listener) {
    link->setTouchListener(guarded(listener, nullptr));
}

}  // namespace zv
