/*
 * Shows one category as a title row with a fold sign and a clipped panel of sliders that opens
 * beneath it. addSubcategory stacks sliders in the panel and keeps panel and clip the same size. A
 * toggle just flips `expanded` and starts the clock; update() then moves the panel frame by frame
 * and tells the parent view how much the height changed. Touches come in through getTouchedSlider
 * at their start and isTouched at their end, and buildJson gives the sliders' current values.
 */
#include "menus/category/CategoryWidget.h"

#include "core/app/ZVAppCtrl.h"
#include "core/config/Config.h"
#include "menus/CategoryScreenView.h"
#include "menus/category/SubcategoryWidget.h"

#include "engine/app/Director.h"
#include "engine/base/Create.h"
#include "engine/input/Touch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/PanelButton.h"

#include <string>

namespace zv {

// Zero or less makes a fold finish in its first update.
float timeExpandAnimation = 0.5f;

namespace {

constexpr int kFoldSound = 2;
const engine::Color3B kLockedColor(150, 150, 150);
const engine::Color3B kWhite(255, 255, 255);

engine::Label* makeLabel(const std::string& text) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    Config::getInstance()->fonts.categoryFont.configureLabel(label);
    label->setString(text);
    // Anchored at the lower left, so a label's position is that corner.
    label->setAnchorPoint(engine::Vec2(0, 0));
    return label;
}

}  // namespace

CategoryWidget* CategoryWidget::create() {
    auto* widget = new (std::nothrow) CategoryWidget();
    return engine::finishCreate(widget, widget && widget->init());
}

bool CategoryWidget::init() {
    if (!Node::init()) return false;
    // The height is a starting value: the first addSubcategory replaces it with the height of the
    // real content.
    const engine::Size panelSize(engine::Director::getInstance()->getVisibleSize().width, 4000);
    foldSign = makeLabel("[+]");
    auto* background = engine::Scale9Sprite::create("empty.png");
    if (!foldSign || !background) return false;
    foldButton = engine::ui::PanelButton::create(background);
    if (!foldButton) return false;
    foldButton->setAnchorPoint(engine::Vec2(0, 0));
    foldButton->setAdjustBackgroundImage(true);
    foldButton->setEnabled(false);
    foldButton->addEventListener([this](engine::Ref* sender, engine::ui::PanelButton::EventType type) {
        onButtonExpandTouched(sender, static_cast<int>(type));
    });
    addChild(foldSign);
    addChild(foldButton);

    titleLabel = makeLabel("...");
    stencil = engine::Sprite::create();
    clipper = engine::ClippingNode::create(stencil);
    panel = engine::Node::create();
    if (!titleLabel || !stencil || !clipper || !panel) return false;
    // Leaves a gap of a tenth of the sign's width between the sign and the title.
    titleLabel->setPositionX(1.1f * foldSign->getContentSize().width);
    addChild(titleLabel);
    // The visible area lies below the row's origin.
    stencil->setAnchorPoint(engine::Vec2(0, 1));
    panel->setContentSize(panelSize);
    resizeClip(panelSize);
    panel->setVisible(false);
    clipper->addChild(panel);
    addChild(clipper);
    scheduleUpdate();
    return true;
}

void CategoryWidget::resizeClip(const engine::Size& size) {
    clipper->setContentSize(size);
    // The stencil's rectangle decides what is visible. With the anchor set in init it covers y
    // from -height to 0 in the row's coordinates.
    stencil->setTextureRect(engine::Rect(0, 0, size.width, size.height));
}

void CategoryWidget::setTitle(const std::string& text) {
    title = text;
    // init makes this label after the fold sign and the fold button, so one check covers all
    // three.
    if (!titleLabel) return;
    titleLabel->setString(text);
    const engine::Rect box = titleLabel->getBoundingBox();
    const float right = box.origin.x + box.size.width;
    setContentSize(engine::Size(right, box.size.height));
    // The invisible button covers the row.
    foldButton->setMargins(static_cast<float>(static_cast<int>((right + foldSign->getContentSize().width) / 2)),
                           static_cast<float>(static_cast<int>(box.size.height / 2)));
}

void CategoryWidget::setLocked(bool value) {
    locked = value;
    // Unlocking sets plain white, whatever colour the font was configured with.
    for (engine::Label* label : {titleLabel, foldSign})
        if (label) label->setColor(locked ? kLockedColor : kWhite);
}

void CategoryWidget::setUnlocksAt(int level) {
    // Only the label changes: `title` stays plain, so buildJson gives the name without the suffix,
    // and a later setTitle removes the suffix again.
    if (titleLabel) titleLabel->setString(title + " (unlock at level " + std::to_string(level) + ")");
}

void CategoryWidget::addSubcategory(int id, const std::string& name, float preference) {
    SubcategoryWidget* widget = SubcategoryWidget::create();
    if (!widget || !panel) return;
    widget->setTitle(name);
    // Each slider goes on top of those before it, so the first one added is the lowest.
    widget->setPositionY(panelHeight);
    widget->setPreference(preference);
    widget->setCategoryWidget(this);
    widget->setJsonId(id);
    const float width = panel->getContentSize().width;
    // A tenth of the width stays free on both sides. With a panel 1000 wide and a slider 400 wide,
    // c is 100 and the scale 2; a slider 100 high then adds 200 to panelHeight.
    const float c = 0.1f * width;
    const float scale = (width - 2 * c) / widget->getContentSize().width;
    widget->setScale(scale);
    widget->setPositionX(c);
    panel->addChild(widget);
    // The panel holds the sliders as its children; this list keeps plain pointers to them, so a
    // slider taken out of the panel must leave the list too.
    subcategories.push_back(widget);

    panelHeight += scale * widget->getContentSize().height;
    panel->setContentSize(engine::Size(width, panelHeight));
    // Folded, the panel lies above the clipped area, out of sight.
    panel->setPositionY(panelHeight);
    resizeClip(panel->getContentSize());
}

// The full open height, whether the row is folded or not.
float CategoryWidget::getFoldSize() const { return panel ? panel->getContentSize().height : 0; }

float CategoryWidget::getWidth() const {
    return titleLabel ? titleLabel->getPositionX() + titleLabel->getContentSize().width * titleLabel->getScaleX() : 0;
}

void CategoryWidget::setNewWidth(float width) {
    if (!clipper || !panel) return;
    const engine::Size old = clipper->getContentSize();
    if (old.width <= 0) return;
    // Height follows width in proportion: 1000 by 400 becomes 500 by 200. Margins and slider
    // scales shrink by the same factor, so the sliders still fill the panel.
    const engine::Size size(width, width / old.width * old.height);
    clipper->setContentSize(size);
    panel->setContentSize(size);
    stencil->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    const float c = 0.1f * width;
    for (size_t i = 0; i < subcategories.size(); ++i) {
        SubcategoryWidget* widget = subcategories[i];
        const float scale = (width - 2 * c) / widget->getContentSize().width;
        widget->setScale(scale);
        // Slider i sits at i times the height of one, which relies on the sliders all having the
        // same size.
        widget->setPosition(engine::Vec2(c, scale * widget->getContentSize().height * static_cast<float>(i)));
    }
}

ApiObject CategoryWidget::buildJson() const {
    ApiObject json;
    json["name"] = title;
    for (const SubcategoryWidget* widget : subcategories) {
        ApiObject item;
        // This is the slider's snapped step, so it can differ from the value passed to
        // addSubcategory.
        item["preference"] = static_cast<double>(widget->getPreference());
        item["name"] = widget->getTitle();
        item["id"] = widget->getJsonId();
        json["subcategories"].pushBack(item);
    }
    return json;
}

void CategoryWidget::onButtonExpandTouched(engine::Ref*, int eventType) {
    if (eventType != static_cast<int>(engine::ui::PanelButton::EventType::TOUCH_UP_INSIDE)) return;
    // A toggle during a running fold would restart the clock midway and make the panel jump, so it
    // is dropped.
    if (!panel || panel->getNumberOfRunningActions() > 0 || animating) return;
    if (ZVAppCtrl* app = ZVAppCtrl::findInstance()) app->audio.playSound(kFoldSound);
    // `expanded` names the target state from here on, and update() takes its direction from it.
    // shownHeight is set to the height visible now, so that the first delta is right.
    if (expanded) {
        foldSign->setString("[+]");
        expanded = false;
        shownHeight = panel->getContentSize().height;
    } else {
        foldSign->setString("[-]");
        // Shown before the opening starts; the reverse step waits in update() until the closing is
        // done.
        panel->setVisible(true);
        expanded = true;
        shownHeight = 0;
    }
    animating = true;
    elapsed = 0;
}

void CategoryWidget::update(float dt) {
    if (!animating) return;
    elapsed += dt;
    // With a time of 0.5 and a panel 300 high, 0.1 seconds into opening p is 0.2 and the height
    // 60; 0.1 seconds into closing p turns into 0.8 and the height is 240.
    float p = timeExpandAnimation > 0 ? elapsed / timeExpandAnimation : 1.0f;
    if (expanded) {
        if (p >= 1) {
            // Clamping lands the last frame on the exact height, so the deltas of one fold add up
            // to the whole panel.
            p = 1;
            animating = false;
        }
    } else {
        p = 1 - p;
        if (p <= 0) {
            p = 0;
            animating = false;
            panel->setVisible(false);
        }
    }
    const float height = p * panel->getContentSize().height;
    // At height 0 the panel's lower edge lies on the row's origin, with the panel above the clip;
    // at full height its top edge lies there.
    panel->setPositionY(-height);
    const float delta = height - shownHeight;
    shownHeight = height;
    if (parentView) parentView->expandCategory(this, delta);
}

bool CategoryWidget::onFoldButton(const engine::Vec2& worldPoint) const {
    return foldButton && foldButton->getBoundingBox().containsPoint(convertToNodeSpace(worldPoint));
}

bool CategoryWidget::inPanel(const engine::Vec2& worldPoint) const {
    // The panel is the clipper's child, so its box is in the clipper's coordinates.
    return panel && panel->getBoundingBox().containsPoint(clipper->convertToNodeSpace(worldPoint));
}

bool CategoryWidget::isTouched(engine::Touch* touch) {
    // While a fold started by the same touch is still running, the end of that touch is ignored
    // and does not toggle again.
    if (!touch || locked || animating) return false;
    const engine::Vec2 location = touch->getLocation();
    if (onFoldButton(location)) {
        onButtonExpandTouched(foldButton, static_cast<int>(engine::ui::PanelButton::EventType::TOUCH_UP_INSIDE));
        return true;
    }
    if (expanded && inPanel(location)) {
        const engine::Vec2 inside = panel->convertToNodeSpace(location);
        for (SubcategoryWidget* widget : subcategories) {
            const engine::Rect box = widget->getBoundingBox();
            if (!box.containsPoint(inside) || box.size.width <= 0) continue;
            // The tap's share of the slider's width: in a box from 100 to 300, a tap at 250 gives
            // 0.75.
            widget->setPreference((inside.x - box.origin.x) / box.size.width);
            reportValueChange();
        }
    }
    // A slider jump also ends here, so it does not stop the caller's walk through the rows.
    return false;
}

SubcategoryWidget* CategoryWidget::getTouchedSlider(engine::Touch* touch, float&) {
    if (!touch) return nullptr;
    const engine::Vec2 location = touch->getLocation();
    if (!locked && onFoldButton(location))
        onButtonExpandTouched(foldButton, static_cast<int>(engine::ui::PanelButton::EventType::TOUCH_UP_INSIDE));
    // The toggle above has already flipped `expanded`, so a row that starts to close gives no
    // slider.
    if (!expanded || !inPanel(location)) return nullptr;
    for (SubcategoryWidget* widget : subcategories)
        if (widget->isOnBall(location)) return widget;
    return nullptr;
}

void CategoryWidget::reportValueChange() {
    if (parentView) parentView->reportValueChange(this);
}

}  // namespace zv
