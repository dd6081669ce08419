#pragma once

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {

class Sprite;

namespace ui {

// A slider: a bar picture and a ball on it at the percentage (0 to 100,
// clamped) of the bar's width, with optional pressed and disabled balls.
// Touch is on from the start: a touch that begins on the bar moves the
// ball to it, and a drag moves it along; each change of the percentage is
// reported, with the ball's down, up and cancel events around them. The
// content size is the bar's while adapting.
class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using EventCallback = std::function<void(Ref*, EventType)>;

    ENGINE_CREATE_FUNC(Slider)
    // Null when a named picture cannot be had.
    static Slider* create(const std::string& bar, const std::string& ball,
                          TextureResType texType = TextureResType::LOCAL);

    bool init() override;

    // False with a log line when the picture cannot be had.
    bool loadBarTexture(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    // Empty names leave a ball as it is.
    bool loadSlidBallTextures(const std::string& normal, const std::string& pressed = std::string(),
                              const std::string& disabled = std::string(),
                              TextureResType texType = TextureResType::LOCAL);
    bool loadSlidBallTextureNormal(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    bool loadSlidBallTexturePressed(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    bool loadSlidBallTextureDisabled(const std::string& name, TextureResType texType = TextureResType::LOCAL);

    // Clamped to 0..100; reports nothing.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void addEventListener(const EventCallback& callback) { eventCallback_ = callback; }

    Sprite* getVirtualRenderer() const { return bar_; }
    // The ball: a node in the slider's space holding the three ball pictures.
    Node* getSlidBallRenderer() const { return ball_; }
    Sprite* getSlidBallNormalRenderer() const { return ballNormal_; }
    Sprite* getSlidBallPressedRenderer() const { return ballPressed_; }
    Sprite* getSlidBallDisabledRenderer() const { return ballDisabled_; }

    Size getVirtualRendererSize() const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    Slider() = default;

    void initRenderer() override;
    void adaptRenderers() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;

private:
    bool loadBall(Sprite* renderer, const std::string& name, TextureResType texType, bool& loaded);
    int percentAt(const Vec2& worldPoint) const;
    void placeBall();
    void showBall();
    void changePercentTo(int percent);
    void dispatch(EventType type);

    Sprite* bar_ = nullptr;  // protected child
    Node* ball_ = nullptr;   // protected child holding the three balls
    Sprite* ballNormal_ = nullptr;
    Sprite* ballPressed_ = nullptr;
    Sprite* ballDisabled_ = nullptr;
    bool barLoaded_ = false;
    bool ballPressedLoaded_ = false;
    bool ballDisabledLoaded_ = false;
    int percent_ = 0;
    EventCallback eventCallback_;
};

}  // namespace ui
}  // namespace engine
