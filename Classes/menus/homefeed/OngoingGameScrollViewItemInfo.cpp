/*
 * Shows a tip clipped to its row and animates the row between a collapsed and a full height.
 * setTip measures the whole text and decides whether the row can expand; touched starts the
 * animation. update then moves currentHeight, applies it through setHeight, which clips the text
 * anew, and tells the table that the cell changed. expanded flips only when the animation ends, so
 * while it runs it still names the state being left.
 */
#include "menus/homefeed/OngoingGameScrollViewItemInfo.h"

#include "core/config/Config.h"
#include "ui/CommonButton.h"
#include "ui/scroll/ScrollView.h"
#include "ui/scroll/TableScrollView.h"
#include "ui/scroll/TableView.h"

#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <cmath>
#include <new>

namespace zv {

OngoingGameScrollViewItemInfo* OngoingGameScrollViewItemInfo::create() {
    auto* row = new (std::nothrow) OngoingGameScrollViewItemInfo();
    return engine::finishCreate(row, row && row->init());
}

bool OngoingGameScrollViewItemInfo::init() {
    if (!OngoingGameScrollViewItemBase::init()) return false;
    const engine::Size row = getContentSize();
    collapsedHeight = currentHeight = row.height;
    margin = 0.15f * row.height;

    textLabel = engine::Label::create();
    if (!textLabel) return false;
    Config::getInstance()->fonts.listFont.configureLabel(textLabel);
    textLabel->setAnchorPoint(engine::Vec2(0, 0));
    textLabel->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    // In this mode the label takes the height its text needs at the given width. expandedHeight
    // must therefore be read before placeText switches to clamping.
    textLabel->setOverflow(engine::Label::Overflow::RESIZE_HEIGHT);
    textLabel->setDimensions(0.65f * row.width, 0.9f * row.height);
    textLabel->setString(
        "Zevolant is now available on Android and iPhone. Now is the perfect time to play with your friends.");
    expandedHeight = textLabel->getContentSize().height + 2 * margin;
    placeText(row.height);
    addChild(textLabel);

    ellipsisLabel = engine::Label::create();
    if (!ellipsisLabel) return false;
    Config::getInstance()->fonts.listFont.configureLabel(ellipsisLabel);
    ellipsisLabel->setString("...");
    ellipsisLabel->setPosition(0.5f * row.width, margin + separatorHeight());
    addChild(ellipsisLabel);

    dismissButton = addRowButton(0.25f, "Dismiss");
    if (!dismissButton) return false;
    animating = false;
    scheduleUpdate();
    return true;
}

// The collapsed text shows only what fits between the margins.
void OngoingGameScrollViewItemInfo::placeText(float rowHeight) {
    const float width = 0.65f * getContentSize().width;
    // The resizing mode has to go before the dimensions are set, since it would take the height
    // from the text instead.
    textLabel->setOverflow(engine::Label::Overflow::NONE);
    textLabel->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    // A row of 100 with margin 15 leaves 70 for the text; a row lower than both margins gives 0,
    // not a negative height.
    textLabel->setDimensions(width, std::max(0.0f, rowHeight - 2 * margin));
    textLabel->setOverflow(engine::Label::Overflow::CLAMP);
    textLabel->setPosition(0.05f * getContentSize().width, margin + separatorHeight());
}

void OngoingGameScrollViewItemInfo::onEnter() {
    OngoingGameScrollViewItemBase::onEnter();
    scheduleUpdate();
}

void OngoingGameScrollViewItemInfo::setTip(const Tip& value) {
    OngoingGameScrollViewItemBase::setTip(value);
    const engine::Size row = getContentSize();
    textLabel->setOverflow(engine::Label::Overflow::RESIZE_HEIGHT);
    textLabel->setDimensions(0.65f * row.width, 0.9f * row.height);
    textLabel->setString(value.getText());
    expandedHeight = textLabel->getContentSize().height + 2 * margin;
    // Measuring left the label at full height, so it is clipped again to the height the row has
    // now.
    placeText(currentHeight);
    // The 0.93 ignores small overflows: with a collapsed height of 100, a full height of 105 gives
    // 97.65 and stays fixed, while 110 gives 102.3 and can expand.
    expandable = collapsedHeight < 0.93f * expandedHeight;
    ellipsisLabel->setVisible(expandable);
}

void OngoingGameScrollViewItemInfo::touched() {
    if (!expandable) return;
    animating = true;
    // Growing from 100 to 250 in 0.25 seconds takes 600 units a second. A touch during the
    // animation does not turn it round, because expanded has not changed yet.
    speed = std::fabs(expandedHeight - collapsedHeight) / duration;
    // The dots return as soon as the row starts to shrink, but on growing they go only once the
    // full height is reached.
    if (expanded) ellipsisLabel->setVisible(true);
}

void OngoingGameScrollViewItemInfo::update(float dt) {
    if (!expandable || !animating) return;
    if (expanded) {
        currentHeight -= speed * dt;
        // A long frame can overshoot, so the height is set to the exact end value. The negated
        // test also ends the animation if the height is not a number.
        if (!(currentHeight > collapsedHeight)) {
            currentHeight = collapsedHeight;
            animating = false;
            expanded = false;
        }
    } else {
        currentHeight += speed * dt;
        if (!(currentHeight < expandedHeight)) {
            currentHeight = expandedHeight;
            animating = false;
            expanded = true;
            ellipsisLabel->setVisible(false);
        }
    }
    setHeight(currentHeight);
    TableScrollView* list = getTableScrollView();
    if (list && list->getTableView()) list->getTableView()->cellSizeWasChanged();
}

void OngoingGameScrollViewItemInfo::setHeight(float height) {
    TableScrollViewEmptyItem::setHeight(height);
    // Before init creates the label, a height change reaches only the base class.
    if (textLabel) placeText(height);
}

void OngoingGameScrollViewItemInfo::setScrollView(ScrollView* view) { dismissButton->setScrollView(view); }
void OngoingGameScrollViewItemInfo::setEnable(bool enabled) { dismissButton->setEnabled(enabled); }

void OngoingGameScrollViewItemInfo::setDissmisTipCallback(const Callback& callback) {
    // The address of the row's own tip is bound here, so a later setTip shows through without
    // setting the callback again.
    Callback call = guarded(callback, getTip());
    dismissButton->setButtonUpListener([call](engine::Ref*) { call(nullptr); });
}

void OngoingGameScrollViewItemInfo::setOpenListener(const Callback& callback) {
    // This action skips guarded, so it also runs while the list is animating.
    dismissButton->setButtonUpListener([callback](engine::Ref*) {
        if (callback) callback(nullptr);
    });
}

}  // namespace zv
