#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Label;
class Scale9Sprite;
class Touch;

namespace ui {

// A button over a nine-slice background, with an optional title label at
// its centre. The background either follows the title (the title's size
// plus the margins on each side; the default with a title), or takes the
// preferred size (the background's own size until one is set). The
// button's content size is the union of the two, both centred; the anchor
// is (0.5, 0.5).
//
// Enabled, it takes and swallows every touch that begins in its box (while
// it and its ancestors are visible) and reports touch down, then touch up
// inside or outside (by where the finger is lifted), or touch cancel.
// Disabled, it takes none.
class PanelButton : public Node {
public:
    enum class EventType { TOUCH_DOWN, TOUCH_UP_INSIDE, TOUCH_UP_OUTSIDE, TOUCH_CANCEL };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kDefaultHorizontalMargin = 24;
    static constexpr float kDefaultVerticalMargin = 12;

    // Null without a background.
    static PanelButton* create(Scale9Sprite* background);
    static PanelButton* create(Label* title, Scale9Sprite* background);
    using Node::init;
    bool init(Label* title, Scale9Sprite* background, bool adjustBackgroundToTitle);

    void addEventListener(const EventCallback& callback) { eventCallback_ = callback; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);

    Scale9Sprite* getBackground() const { return background_; }
    // Null when the button has no title.
    Label* getTitleLabel() const { return title_; }
    void setTitleLabel(Label* title);

    void setMargins(float horizontal, float vertical);
    float getHorizontalMargin() const { return marginH_; }
    float getVerticalMargin() const { return marginV_; }
    // The background's size from now on; a zero size lets it follow the
    // title again.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return adjustBackground_; }
    // The same as a preferred size: the background is laid out to it.
    void setContentSize(const Size& size) override;

    bool isTouchInside(const Touch* touch) const;
    // Lays the background and the title out again.
    void needsLayout();

protected:
    PanelButton() = default;

private:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    bool isAncestorsVisible() const;
    void dispatch(EventType type);

    Scale9Sprite* background_ = nullptr;  // children
    Label* title_ = nullptr;
    float marginH_ = kDefaultHorizontalMargin;
    float marginV_ = kDefaultVerticalMargin;
    Size preferredSize_;
    bool adjustBackground_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    EventListenerTouchOneByOne* listener_ = nullptr;  // owned by the dispatcher
    EventCallback eventCallback_;
};

}  // namespace ui
}  // namespace engine
