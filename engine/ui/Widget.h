#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

class Camera;
class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

// Where a widget's pictures come from: files, or cached sprite frames.
enum class TextureResType { LOCAL, PLIST };

// Base of the UI widgets: touch handling with touch-event callbacks, and
// the enabled, bright and highlighted states.
//
// With touch enabled, a touch that begins on the widget (its content
// rectangle, while it and its ancestors are visible and it is enabled) is
// taken (and swallowed, unless told otherwise) and reported as BEGAN; moves
// are MOVED and set the highlight to whether the finger is on the widget;
// lifting it on the widget reports ENDED and then the click callback,
// lifting it elsewhere reports CANCELED, as does a cancelled touch.
//
// Content size: a widget that adapts to its content (the default) takes its
// picture's size whatever size is set; otherwise the set (custom) size.
// The anchor is (0.5, 0.5).
//
// Parts: init() makes them through initRenderer(). After a change that
// marks them (a size change, or markRenderersDirty()), adaptRenderers()
// runs before the widget is next drawn; a widget that adapts to its
// content then takes its picture's size again.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class BrightStyle { NONE, NORMAL, HIGHLIGHT };

    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    ENGINE_CREATE_FUNC(Widget)
    bool init() override;

    // Disabled: no touches and the disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Not bright: the disabled look, touches still taken.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return brightStyle_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }

    void addTouchEventListener(const TouchCallback& callback) { touchEventCallback_ = callback; }
    void addClickEventListener(const ClickCallback& callback) { clickEventCallback_ = callback; }

    // Whether a screen point falls on the widget; `local` (when not null)
    // receives it in the widget's space.
    virtual bool hitTest(const Vec2& point, const Camera* camera, Vec2* local) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    const Size& getCustomSize() const { return customSize_; }
    // The size of the widget's picture; a plain widget's is the custom size.
    virtual Size getVirtualRendererSize() const { return customSize_; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;


protected:
    Widget() = default;
    ~Widget() override;

    // Makes the widget's parts; called once by init().
    virtual void initRenderer() {}
    // Lays the parts out again after a change; called before drawing.
    virtual void adaptRenderers() {}
    void markRenderersDirty() { renderersDirty_ = true; }
    bool areRenderersDirty() const { return renderersDirty_; }

    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // The content size changed; lay the parts out again.
    virtual void onSizeChanged() {}

    void pushDownEvent();
    void moveEvent();
    // A touch lifted on the widget: ENDED, then the click callback.
    virtual void releaseUpEvent();
    void cancelUpEvent();
    bool isAncestorsVisible() const;
    bool isAncestorsEnabled() const;

private:
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    BrightStyle brightStyle_ = BrightStyle::NONE;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool ignoreSize_ = true;
    bool renderersDirty_ = true;
    Size customSize_;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
    TouchCallback touchEventCallback_;
    ClickCallback clickEventCallback_;
    EventListenerTouchOneByOne* touchListener_ = nullptr;  // retained
};

}  // namespace ui
}  // namespace engine
