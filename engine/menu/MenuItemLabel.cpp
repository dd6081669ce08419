/*
 * Wraps one node as a menu item and animates the item's own scale as feedback. The resting scale
 * is sampled when a selection starts with no zoom running, and both unselection and activation
 * return to it. All zooms share one action tag, so a new one can find and replace the one in
 * flight. Disabling swaps the label's colour and keeps the old one for enabling.
 */
#include "engine/menu/MenuItemLabel.h"

#include "engine/text/Label.h"
#include "engine/actions/interval/ScaleTo.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, MenuCallback()); }

MenuItemLabel* MenuItemLabel::create(Node* label, const MenuCallback& callback) {
    auto* item = new (std::nothrow) MenuItemLabel();
    return finishCreate(item, item && item->initWithLabel(label, callback));
}

bool MenuItemLabel::initWithLabel(Node* label, const MenuCallback& callback) {
    if (!MenuItem::initWithCallback(callback)) return false;
    originalScale_ = 1;
    colorBackup_ = Color3B::white();
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    // Setting the same label again changes nothing, not even the size; setString is what refreshes
    // the size after a text change.
    if (label == label_) return;
    // The old label is removed with cleanup, which also ends its running actions.
    if (label_) removeChild(label_, true);
    label_ = label;
    if (!label) {
        setContentSize(Size());
        return;
    }
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(0, 0));
    addChild(label);
    setContentSize(label->getContentSize());
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(label_)) {
        label->setString(text);
        setContentSize(label->getContentSize());
    }
}

std::string MenuItemLabel::getString() const {
    const auto* label = dynamic_cast<const Label*>(label_);
    return label ? label->getString() : std::string();
}

void MenuItemLabel::activate() {
    if (!isEnabled()) return;
    // The zoom must stop before the scale is set, or its next step would overwrite it. The
    // callback then runs with the item at its resting scale.
    stopAllActionsByTag(kZoomActionTag);
    setScale(originalScale_);
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!isEnabled()) return;
    MenuItem::selected();
    // While a zoom is running, the current scale is an in-between value and must not be taken as
    // the resting one. Sampling 1.1 during a zoom back to 1 would make the next target 1.32
    // instead of 1.2.
    if (Action* zoom = getActionByTag(kZoomActionTag)) {
        stopAction(zoom);
    } else {
        originalScale_ = getScale();
    }
    Action* zoomIn = ScaleTo::create(kZoomSeconds, originalScale_ * kZoomFactor);
    zoomIn->setTag(kZoomActionTag);
    runAction(zoomIn);
}

void MenuItemLabel::unselected() {
    if (!isEnabled()) return;
    MenuItem::unselected();
    stopAllActionsByTag(kZoomActionTag);
    Action* zoomOut = ScaleTo::create(kZoomSeconds, originalScale_);
    zoomOut->setTag(kZoomActionTag);
    runAction(zoomOut);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // This check also protects the saved colour: disabling twice would otherwise store the
    // disabled colour as the label's own.
    if (enabled == isEnabled()) return;
    if (label_) {
        if (!enabled) {
            colorBackup_ = label_->getColor();
            label_->setColor(disabledColor_);
        } else {
            label_->setColor(colorBackup_);
        }
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace engine
