/*
 * Shows one subcategory as a title above a slider with three captions, and limits its value to
 * five steps. The slider is the store of the value: setPreference snaps a share from 0 to 1 to a
 * percent, and getPreference reads it back. Dragging is driven from outside: isOnBall tells a
 * caller whether a touch may start a drag, and touchMove turns later positions into values and
 * reports them to the category row.
 */
#include "menus/category/SubcategoryWidget.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "menus/category/CategoryWidget.h"

#include "engine/base/Create.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Slider.h"

namespace zv {

namespace {

engine::Label* makeLabel(const std::string& text, const engine::Vec2& anchor) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    Config::getInstance()->fonts.categoryFont.configureLabel(label);
    label->setString(text);
    label->setAnchorPoint(anchor);
    return label;
}

}  // namespace

SubcategoryWidget* SubcategoryWidget::create() {
    auto* widget = new (std::nothrow) SubcategoryWidget();
    return engine::finishCreate(widget, widget && widget->init());
}

bool SubcategoryWidget::init() {
    if (!Node::init()) return false;
    slider = engine::ui::Slider::create("category-screen/slider-bg.png", "powerup-screen/ps-powerup-badge.png");
    titleLabel = makeLabel("", engine::Vec2(0.5f, 1));
    fewLabel = makeLabel("few", engine::Vec2(0, 1));
    normalLabel = makeLabel("normal", engine::Vec2(0.5f, 1));
    lotsLabel = makeLabel("lots!", engine::Vec2(1, 1));
    if (!slider || !titleLabel || !fewLabel || !normalLabel || !lotsLabel) return false;
    slider->setAnchorPoint(engine::Vec2(0, 0.5f));
    // Values are meant to pass through setPreference, which keeps them on the steps.
    slider->setTouchEnabled(false);

    const float w = slider->getContentSize().width;
    const float sliderHeight = slider->getContentSize().height;
    // With a slider 500 wide and 40 high the widget is 570 by 150, the slider starts at x 35 with
    // its centre at y 60, and the captions hang down from y 20.
    setContentSize(engine::Size(1.14f * w, 0.3f * w));
    const engine::Size size = getContentSize();
    slider->setPosition(engine::Vec2(0.07f * w, 0.4f * size.height));
    const float below = slider->getPositionY() - sliderHeight;
    titleLabel->setPosition(engine::Vec2(0.5f * size.width, 0.9f * size.height));
    // The anchors 0, 0.5 and 1 given above line the captions up with the slider's left end, middle
    // and right end.
    fewLabel->setPosition(engine::Vec2(slider->getPositionX(), below));
    normalLabel->setPosition(engine::Vec2(0.5f * size.width, below));
    lotsLabel->setPosition(engine::Vec2(slider->getPositionX() + w, below));
    for (engine::Label* small : {fewLabel, normalLabel, lotsLabel}) small->setScale(0.8f);
    for (engine::Node* child : {static_cast<engine::Node*>(titleLabel), static_cast<engine::Node*>(fewLabel),
                                static_cast<engine::Node*>(normalLabel), static_cast<engine::Node*>(lotsLabel),
                                static_cast<engine::Node*>(slider)})
        addChild(child);
    return true;
}

void SubcategoryWidget::setTitle(const std::string& text) {
    title = text;
    if (titleLabel) titleLabel->setString(text);
}

void SubcategoryWidget::setPreference(float preference) {
    if (preference > 1.0f) {
        ZV_LOG("SubcategoryWidget::setPreference: preference > 1.0f: %f", static_cast<double>(preference));
        preference = 1.0f;
    } else if (preference < 0.0f) {
        ZV_LOG("SubcategoryWidget::setPreference: preference < 0.0f: %f", static_cast<double>(preference));
        preference = 0.0f;
    }
    // The cast drops the fraction: 0.875 gives 87 and ends at 75 percent, while 0.9 ends at 100. A
    // value of 0.4 becomes 50 and 0.1 becomes 0.
    const int n = static_cast<int>(preference * 100);
    int percent = 0;
    if (n > 87)
        percent = 100;
    else if (n > 62)
        percent = 75;
    else if (n > 37)
        percent = 50;
    else if (n > 13)
        percent = 25;
    if (slider) slider->setPercent(percent);
}

float SubcategoryWidget::getPreference() const { return slider ? slider->getPercent() / 100.0f : 0.0f; }

void SubcategoryWidget::touchMove(engine::Touch* touch) {
    if (!touch || !getParent()) return;
    const engine::Vec2 location = getParent()->convertToNodeSpace(touch->getLocation());
    const engine::Rect box = getBoundingBox();
    // A finger outside the widget's box changes nothing, so the slider keeps its last value until
    // the finger comes back.
    if (!box.containsPoint(location) || box.size.width <= 0) return;
    // The share is taken over the whole widget, side margins included: the slider's ends lie at
    // about 6 and 94 percent, which snap to 0 and 100.
    setPreference((location.x - box.origin.x) / box.size.width);
    if (categoryWidget) categoryWidget->reportValueChange();
}

engine::Rect SubcategoryWidget::getBallBoundingBox() const {
    if (!slider || !slider->getSlidBallRenderer() || !slider->getSlidBallNormalRenderer()) return engine::Rect();
    // The ball node holds the pictures; the normal one gives the size.
    engine::Rect ball = slider->getSlidBallNormalRenderer()->getBoundingBox();
    // Moves the box from the ball node's coordinates into the slider's, in which isOnBall tests
    // its point.
    ball.origin = ball.origin + slider->getSlidBallRenderer()->getPosition();
    // Three times the picture's size around the same centre, so touches close to the ball count
    // too: a ball 40 wide at x 100 answers from 60 to 180.
    return engine::Rect(ball.origin.x - ball.size.width, ball.origin.y - ball.size.height, 3 * ball.size.width,
                        3 * ball.size.height);
}

bool SubcategoryWidget::isOnBall(const engine::Vec2& worldPoint) const {
    return slider && getBallBoundingBox().containsPoint(slider->convertToNodeSpace(worldPoint));
}

}  // namespace zv
