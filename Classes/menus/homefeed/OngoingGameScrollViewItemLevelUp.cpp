/*
 * Extends the two-line avatar row with a second frame for the character and a play button. That
 * frame gets the same picture, scale and position as the inherited one and is added after it.
 * setLevel writes to the character's frame, while the inherited setGameModel fills the other. The
 * setters need an init that succeeded.
 */
#include "menus/homefeed/OngoingGameScrollViewItemLevelUp.h"

#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/LabelRichTTF.h"
#include "ui/scroll/ScrollView.h"

#include "engine/base/Create.h"

#include <new>

namespace zv {

OngoingGameScrollViewItemLevelUp* OngoingGameScrollViewItemLevelUp::create() {
    auto* row = new (std::nothrow) OngoingGameScrollViewItemLevelUp();
    return engine::finishCreate(row, row && row->init());
}

bool OngoingGameScrollViewItemLevelUp::init() {
    if (!OngoingGameScrollViewItem::init()) return false;
    const float height = getContentSize().height;
    characterAvatar = AvatarFrame::create("user-border-wood.png");
    if (!characterAvatar) return false;
    const float frameHeight = characterAvatar->getContentSize().height;
    // Both frames use this 0.7 rule, so they match in size as long as they share a picture.
    characterAvatar->setScale(frameHeight > 0 ? 0.7f * height / frameHeight : 1.0f);
    characterAvatar->setPosition(0.5f * height, 0.5f * height);
    addChild(characterAvatar);
    button = addRowButton(0.35f, "Play now");
    if (!button) return false;
    characterAvatar->setAvatar("zevolant-avatar.png");
    setTextLine1("You crossed");
    setTextLine2("10k points");
    // A wider caption box keeps the long caption on one line; the toolkit's
    // setAnswerLabelScale would reset that box, so the label itself is scaled.
    button->setAnswerLabelWidth(1.5f * button->getAnswerLabelWidth());
    // This scale belongs to the label alone and comes on top of the letter scales set by
    // addRowButton and setCaption.
    button->getAnswerLabel()->setScale(0.9f);
    // The letter fit was computed for the short first caption, so the longer one must go through
    // setCaption too.
    setCaption(button, "Try to Level Up");
    return true;
}

void OngoingGameScrollViewItemLevelUp::setScrollView(ScrollView* view) { button->setScrollView(view); }
void OngoingGameScrollViewItemLevelUp::setEnable(bool enabled) { button->setEnabled(enabled); }
void OngoingGameScrollViewItemLevelUp::setLevel(const std::string& level) { characterAvatar->setLevel(level); }
void OngoingGameScrollViewItemLevelUp::setPlayListener(const Callback& listener) {
    // The null bound here is what the listener receives; the button's argument is dropped.
    Callback call = guarded(listener, nullptr);
    button->setButtonUpListener([call](engine::Ref*) { call(nullptr); });
}

}  // namespace zv
