/*
 * Builds a tip row that is sized to its text: text on top, a dismiss link under it and an action
 * button beside them. init first places the children by the base row's height, then measures the
 * wrapped text, sets the final height and places the children again. The button's listener is
 * wrapped with the row's game, the link's with its tip, so the feed sets the tip before the
 * dismiss listener.
 */
#include "menus/homefeed/OngoingGameScrollViewItemUpdateApp.h"

#include "core/config/Config.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/scroll/ScrollView.h"
#include "ui/text/Link.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

OngoingGameScrollViewItemUpdateApp* OngoingGameScrollViewItemUpdateApp::create(const std::string& buttonCaption,
                                                                               const std::string& labelText) {
    auto* row = new (std::nothrow) OngoingGameScrollViewItemUpdateApp();
    return engine::finishCreate(row, row && row->init(buttonCaption, labelText));
}

bool OngoingGameScrollViewItemUpdateApp::init(const std::string& buttonCaption, const std::string& labelText) {
    if (!OngoingGameScrollViewItem::init()) return false;
    avatarFrame->setVisible(false);
    const float height = getContentSize().height;
    // More than seven bytes of caption take the larger factor: "Set" gets 0.25, "Preferences" gets
    // 0.35.
    button = addRowButton(buttonCaption.size() > 7 ? 0.35f : 0.25f, buttonCaption);
    if (!button) return false;
    margin = 0.2f * height;

    text = engine::Label::create();
    if (!text) return false;
    Config::getInstance()->fonts.listFont.configureLabel(text);
    text->setString(" ");
    // Measured with a single space, before the width and the real text are set, so the scale
    // depends on one line and not on how far the text wraps.
    const float lineHeight = text->getContentSize().height;
    const float scale = lineHeight > 0 ? 0.3f * height / lineHeight : 1.0f;
    text->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    text->setAnchorPoint(engine::Vec2(0, 1));
    text->setPosition(margin, 0.8f * height);
    text->setScale(scale);
    text->setWidth((button->getPositionX() - margin) / scale);
    text->setString(labelText);
    addChild(text);

    link = Link::createWithTTF(Config::getInstance()->fonts.listLightFont, "Dismiss");
    if (!link) return false;
    link->setAnchorPoint(engine::Vec2(0, 0.5f));
    link->setPosition(margin, 0.35f * height);
    addChild(link);

    const float linkHeight = link->getContentSize().height;
    // With margin 20, a text 60 high at scale 1.5 and a link 25 high, the height is 90 + 40 + 25 =
    // 155. The text then spans 45 to 135 and the link 20 to 45, so they meet without overlapping.
    const float newHeight = text->getContentSize().height * scale + 2 * margin + linkHeight;
    setHeight(newHeight);
    text->setPositionY(newHeight - margin);
    link->setPositionY(margin + 0.5f * linkHeight);
    button->setPositionY(0.5f * newHeight - 0.5f * button->getScaleY() * button->getContentSize().height);
    return true;
}

void OngoingGameScrollViewItemUpdateApp::setScrollView(ScrollView* view) {
    button->setScrollView(view);
    link->setScrollView(view);
}

void OngoingGameScrollViewItemUpdateApp::setEnable(bool enabled) {
    button->setEnabled(enabled);
    link->setEnabled(enabled);
}

void OngoingGameScrollViewItemUpdateApp::setUpdateListener(const Callback& listener) {
    Callback call = guarded(listener, getGameModel());
    button->setButtonUpListener([call](engine::Ref*) { call(nullptr); });
}

void OngoingGameScrollViewItemUpdateApp::setDismissListener(const Callback& listener) {
    link->setTouchListener(guarded(listener, getTip()));
}

void OngoingGameScrollViewItemUpdateApp::setLinkButtonText(const std::string& value) { link->setText(value); }

}  // namespace zv
