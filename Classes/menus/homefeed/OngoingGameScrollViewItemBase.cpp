/*
 * Gives feed rows a standard button and a guard for its callbacks. addRowButton sizes the button
 * from the row, then leaves the text to setCaption, which can be called again for a new caption
 * and refits the letters.
 */
#include "menus/homefeed/OngoingGameScrollViewItemBase.h"

#include "ui/CommonButton.h"
#include "ui/scroll/TableScrollView.h"

namespace zv {

Callback OngoingGameScrollViewItemBase::guarded(const Callback& callback, void* argument) {
    // The list is looked up at the click, so the row may be wrapped before it joins one. The
    // lambda holds a bare this and must not outlive the row.
    return [this, callback, argument](void*) {
        TableScrollView* list = getTableScrollView();
        if (list && list->isItemsAnimating()) return;
        if (callback) callback(argument);
    };
}

CommonButton* OngoingGameScrollViewItemBase::addRowButton(float k, const std::string& caption) {
    CommonButton* button = CommonButton::create();
    if (!button) return nullptr;
    const engine::Size row = getContentSize();
    const engine::Size size = button->getContentSize();
    const float sx = size.width > 0 ? k * row.width / size.width : 1.0f;
    const float sy = size.height > 0 ? 0.5f * row.height / size.height : 1.0f;
    button->setScaleX(sx);
    button->setScaleY(sy);
    // The sy / sx factor undoes the uneven stretch: with sx 0.5 and sy 0.8 the letters get 2.24 by
    // 1.4, which shows as 1.12 both ways.
    button->setLettersScale(1.4f * sy / sx, 1.4f);
    button->setPosition(engine::Vec2(row.width - sx * size.width - 0.2f * row.height,
                                     0.5f * row.height - 0.5f * sy * size.height));
    button->setTouchArea(engine::Size(size.width, size.height * 1.6f));
    setCaption(button, caption);
    addChild(button);
    return button;
}

void OngoingGameScrollViewItemBase::setCaption(CommonButton* button, const std::string& caption) {
    // The row's letters are sized from its height, the button's width from
    // the row's width: a long caption on a narrow row would wrap or spill.
    const float room = 0.9f * button->getContentSize().width;
    const float width = button->getAnswerTextWidth(caption);
    // Captions are only ever narrowed: 240 wide with room for 180 gives 0.75.
    button->setLettersTuneScale(width > room ? room / width : 1.0f);
    button->setText(caption);
}

}  // namespace zv
