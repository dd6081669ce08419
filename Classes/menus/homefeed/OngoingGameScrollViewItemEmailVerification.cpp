/*
 * Builds a row with two fixed lines of text to the left of a single button. The lines are placed
 * from the button's position, so init has to create the button before it calls addLine. Scroll
 * view, enabled state and listener all go straight to the button, so they need an init that
 * succeeded.
 */
#include "menus/homefeed/OngoingGameScrollViewItemEmailVerification.h"

#include "core/config/Config.h"
#include "ui/CommonButton.h"
#include "ui/scroll/ScrollView.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

OngoingGameScrollViewItemEmailVerification* OngoingGameScrollViewItemEmailVerification::create() {
    auto* row = new (std::nothrow) OngoingGameScrollViewItemEmailVerification();
    return engine::finishCreate(row, row && row->init());
}

engine::Label* OngoingGameScrollViewItemEmailVerification::addLine(const std::string& text, float y) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    Config::getInstance()->fonts.listFont.configureLabel(label);
    // The height is measured on a blank, so the scale rests on one line whatever text follows. In
    // a row of 200, a blank 40 high gives 60 / 40 = 1.5.
    label->setString(" ");
    label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    label->setAnchorPoint(engine::Vec2(1, 0.5f));
    // The button's x is its left edge, so the right-anchored line ends 0.03 of the row's width
    // before it.
    label->setPosition(button->getPositionX() - 0.03f * getContentSize().width, y);
    const float height = label->getContentSize().height;
    label->setScale(height > 0 ? 0.3f * getContentSize().height / height : 1.0f);
    label->setString(text);
    addChild(label);
    return label;
}

bool OngoingGameScrollViewItemEmailVerification::init() {
    if (!OngoingGameScrollViewItemBase::init()) return false;
    const float height = getContentSize().height;
    button = addRowButton(0.35f, "Play now");
    if (!button) return false;
    textLine1 = addLine("Please click the link", 0.65f * height);
    textLine2 = addLine("in your email to confirm", 0.35f * height);
    if (!textLine1 || !textLine2) return false;
    // Going through setCaption refits the letters, which were sized for the caption given at
    // creation.
    setCaption(button, "Send again");
    return true;
}

void OngoingGameScrollViewItemEmailVerification::setScrollView(ScrollView* view) { button->setScrollView(view); }
void OngoingGameScrollViewItemEmailVerification::setEnable(bool enabled) { button->setEnabled(enabled); }
void OngoingGameScrollViewItemEmailVerification::setResendEmailListener(const Callback& listener) {
    // guarded fixes the argument to null, so the button's own argument never reaches the listener.
    Callback call = guarded(listener, nullptr);
    button->setButtonUpListener([call](engine::Ref*) { call(nullptr); });
}

}  // namespace zv
