#pragma once

#include "core/flow/Callback.h"

#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Label;
class MenuItemLabel;
}  // namespace engine

namespace zv {

class FontConfigTTF;
class MenuScrollViewAware;

// A tappable TrueType text. A tap calls the touch listener with the link as
// argument; a disabled link ignores taps and looks the same. Inside a
// scroll view it takes only touches that begin within the view's window.
// Main thread only.
class Link : public engine::Node {
public:
    static Link* createWithTTF(const FontConfigTTF& font, const std::string& text);
    virtual bool init(const FontConfigTTF& font, const std::string& text);

    void setTouchListener(const Callback& listener) { touchListener = listener; }
    void setEnabled(bool enabled);
    bool isEnabled() const;
    // Not owned; null forgets it.
    void setScrollView(engine::Node* scrollView);
    // The text only: the link and its menu keep their sizes.
    void setText(const std::string& text);

    engine::Label* getLabel() const { return label; }
    engine::MenuItemLabel* getMenuItem() const { return menuItem; }

protected:
    Link() = default;

private:
    using engine::Node::init;

    engine::Label* label = nullptr;
    engine::MenuItemLabel* menuItem = nullptr;
    MenuScrollViewAware* menu = nullptr;
    Callback touchListener;
};

}  // namespace zv
