/*
 * Builds a tappable text from nested nodes: a label inside a menu item inside a menu that is the
 * link's child. The setters below forward to these nodes, so init must have run first.
 */
#include "ui/text/Link.h"

#include "core/fonts/FontConfigTTF.h"
#include "ui/MenuScrollViewAware.h"

#include "engine/base/Create.h"
#include "engine/menu/MenuItemLabel.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

Link* Link::createWithTTF(const FontConfigTTF& font, const std::string& text) {
    auto* link = new (std::nothrow) Link();
    return engine::finishCreate(link, link && link->Node::init() && link->init(font, text));
}

bool Link::init(const FontConfigTTF& font, const std::string& text) {
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label = engine::Label::create();
    label->setString(text);
    // The font is applied before the size is read, since the link and its menu take their size
    // from the finished label.
    font.configureLabel(label);
    setContentSize(label->getContentSize());

    menuItem = engine::MenuItemLabel::create(label, [this](engine::Ref*) {
        // Read at the tap, so a listener set or replaced after init is the one called.
        if (touchListener) touchListener(this);
    });
    // A disabled link looks as an enabled one.
    menuItem->setDisabledColor(label->getColor());

    menu = MenuScrollViewAware::create(menuItem, nullptr);
    menu->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    menu->setContentSize(getContentSize());
    menu->setPosition(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(menu);
    return true;
}

void Link::setEnabled(bool enabled) { menuItem->setEnabled(enabled); }

bool Link::isEnabled() const { return menuItem->isEnabled(); }

void Link::setScrollView(engine::Node* scrollView) { menu->setScrollView(scrollView); }

void Link::setText(const std::string& text) { label->setString(text); }

}  // namespace zv
