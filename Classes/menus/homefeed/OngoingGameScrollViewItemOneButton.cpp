/*
 * Builds a game row whose text fills the space between the avatar and one button. The base init
 * comes first because the layout reads the avatar frame and the row size it leaves behind. A
 * listener is wrapped with what getGameModel() returns at the moment it is set, and the feed sets
 * the game before it.
 */
#include "menus/homefeed/OngoingGameScrollViewItemOneButton.h"

#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/scroll/ScrollView.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

OngoingGameScrollViewItemOneButton* OngoingGameScrollViewItemOneButton::create() {
    auto* row = new (std::nothrow) OngoingGameScrollViewItemOneButton();
    return engine::finishCreate(row, row && row->init());
}

bool OngoingGameScrollViewItemOneButton::init() {
    if (!OngoingGameScrollViewItem::init()) return false;
    button = addRowButton(0.25f, "Play now");
    if (!button) return false;
    text = addTextLabel("Waiting for your friend", 0.65f * getContentSize().height);
    if (!text) return false;
    const float avatarWidth = avatarFrame->getContentSize().width * avatarFrame->getScale();
    // The button has to exist by now, as its x limits the text. With the button at 300, the text
    // at 80, an avatar 60 wide and scale 0.5, the width is (300 - 80 - 9) / 0.5 = 422.
    text->setWidth((button->getPositionX() - text->getPositionX() - 0.15f * avatarWidth) / text->getScale());
    return true;
}

void OngoingGameScrollViewItemOneButton::setScrollView(ScrollView* view) { button->setScrollView(view); }

void OngoingGameScrollViewItemOneButton::setEnable(bool enabled) { button->setEnabled(enabled); }

void OngoingGameScrollViewItemOneButton::setGameModel(const GameModel& game) {
    OngoingGameScrollViewItem::setGameModel(game);
    if (showFeedText(text, game) < 2) return;
    const float sy = button->getScaleY();
    // Centres the button by its lower edge: a row 120 high and a scaled button height of 40 give y
    // = 40.
    button->setPositionY(0.5f * getContentSize().height - 0.5f * sy * button->getContentSize().height);
}

void OngoingGameScrollViewItemOneButton::setButtonText(const std::string& caption) { setCaption(button, caption); }

void OngoingGameScrollViewItemOneButton::setButtonListener(const Callback& listener) {
    Callback call = guarded(listener, getGameModel());
    button->setButtonUpListener([call](engine::Ref*) { call(nullptr); });
}

}  // namespace zv
