/*
 * Draws a bar with a ball on it and turns touches into a percentage. The percentage is the shared
 * state: placeBall() derives the ball's position from it and the content size, and percentAt()
 * does the reverse for a touch. Touches change it through changePercentTo(), which reports, while
 * setPercent() is silent. Which ball picture shows depends on the widget's bright and highlighted
 * states and on which pictures have been loaded. Each touch handler runs the Widget version first,
 * so the widget's callbacks come before the slider's events.
 */
#include "engine/ui/Slider.h"

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/WidgetPicture.h"

#include <algorithm>

namespace engine {
namespace ui {
namespace {
constexpr int kBarZ = -1;
constexpr int kBallZ = 1;
}  // namespace

Slider* Slider::create(const std::string& bar, const std::string& ball, TextureResType texType) {
    auto* slider = new (std::nothrow) Slider();
    // init() has to come first: it makes the sprites the pictures are loaded into. The chain stops
    // at the first failure.
    return finishCreate(slider, slider && slider->init() && slider->loadBarTexture(bar, texType) &&
                                    slider->loadSlidBallTextureNormal(ball, texType));
}

bool Slider::init() {
    // The ball pointers are set together in initRenderer(), so one of them being null means that
    // the parts were not made.
    if (!Widget::init() || !ballDisabled_) return false;
    setTouchEnabled(true);
    return true;
}

void Slider::initRenderer() {
    Sprite* bar = Sprite::create();
    Node* ball = Node::create();
    Sprite* normal = Sprite::create();
    Sprite* pressed = Sprite::create();
    Sprite* disabled = Sprite::create();
    // Nothing is stored unless all five parts exist. Widget::init() carries on regardless, which
    // is why placeBall() and showBall() check for null.
    if (!bar || !ball || !normal || !pressed || !disabled) return;  // init() fails
    bar_ = bar;
    ball_ = ball;
    ballNormal_ = normal;
    ballPressed_ = pressed;
    ballDisabled_ = disabled;
    addProtectedChild(bar_, kBarZ);
    addProtectedChild(ball_, kBallZ);
    for (Sprite* sprite : {ballNormal_, ballPressed_, ballDisabled_}) ball_->addChild(sprite);
    showBall();
}

bool Slider::loadBarTexture(const std::string& name, TextureResType texType) {
    if (!loadWidgetPicture(bar_, name, texType, "Slider")) return false;
    barLoaded_ = true;
    // Setting the custom size again reruns the sizing: a slider that adapts takes the new bar's
    // size, another keeps its own.
    setContentSize(getCustomSize());
    return true;
}

bool Slider::loadBall(Sprite* renderer, const std::string& name, TextureResType texType, bool& loaded) {
    // An empty name counts as success, which makes the pressed and disabled pictures optional.
    if (name.empty()) return true;
    if (!loadWidgetPicture(renderer, name, texType, "Slider")) return false;
    loaded = true;
    showBall();
    return true;
}

bool Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType texType) {
    // Each load is run before the results are combined, so a failed picture does not keep the
    // later ones from loading.
    const bool a = loadSlidBallTextureNormal(normal, texType);
    const bool b = loadSlidBallTexturePressed(pressed, texType);
    const bool c = loadSlidBallTextureDisabled(disabled, texType);
    return a && b && c;
}

bool Slider::loadSlidBallTextureNormal(const std::string& name, TextureResType texType) {
    // No flag is kept for the normal ball, since it is the fallback whether or not it has a
    // picture.
    bool loaded = false;
    return loadBall(ballNormal_, name, texType, loaded);
}

bool Slider::loadSlidBallTexturePressed(const std::string& name, TextureResType texType) {
    return loadBall(ballPressed_, name, texType, ballPressedLoaded_);
}

bool Slider::loadSlidBallTextureDisabled(const std::string& name, TextureResType texType) {
    return loadBall(ballDisabled_, name, texType, ballDisabledLoaded_);
}

Size Slider::getVirtualRendererSize() const { return barLoaded_ ? bar_->getContentSize() : getCustomSize(); }

void Slider::adaptRenderers() {
    fitWidgetPicture(bar_, getContentSize());
    placeBall();
}

void Slider::onSizeChanged() {
    markRenderersDirty();
    // The ball is moved at once, without waiting for the next draw to fit the bar.
    placeBall();
}

void Slider::placeBall() {
    if (!ball_) return;
    const Size& size = getContentSize();
    // On a 200 by 20 slider, 25 percent puts the ball at (50, 10).
    ball_->setPosition(Vec2(size.width * static_cast<float>(percent_) / 100.0f, size.height / 2));
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    placeBall();
}

// Pressed and disabled show their ball when there is one, else the normal.
void Slider::showBall() {
    if (!ballDisabled_) return;  // still being made
    // At most one of the two flags is true, so exactly one ball is visible. The highlight counts
    // only while the widget is bright.
    const bool disabled = !isBright() && ballDisabledLoaded_;
    const bool pressed = isBright() && isHighlighted() && ballPressedLoaded_;
    ballNormal_->setVisible(!disabled && !pressed);
    ballPressed_->setVisible(pressed);
    ballDisabled_->setVisible(disabled);
}

void Slider::onPressStateChangedToNormal() { showBall(); }

void Slider::onPressStateChangedToPressed() { showBall(); }

void Slider::onPressStateChangedToDisabled() { showBall(); }

int Slider::percentAt(const Vec2& worldPoint) const {
    const float width = getContentSize().width;
    // Without a width there is nothing to divide by, so the percentage stays as it is.
    if (!(width > 0)) return percent_;
    const float x = convertToNodeSpace(worldPoint).x;
    // The fraction is cut off, then clamped: on a width of 200, x = 51 gives 25, x = -10 gives 0
    // and x = 250 gives 100.
    return std::clamp(static_cast<int>(x / width * 100.0f), 0, 100);
}

void Slider::changePercentTo(int percent) {
    // Moves within the same whole percent report nothing.
    if (percent == percent_) return;
    setPercent(percent);
    dispatch(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    // The Widget version refuses a null touch, so the touch can be used below without a check.
    if (!Widget::onTouchBegan(touch, event)) return false;
    RefPtr<Slider> self(this);
    dispatch(EventType::ON_SLIDEBALL_DOWN);
    changePercentTo(percentAt(touch->getLocation()));
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    RefPtr<Slider> self(this);
    Widget::onTouchMoved(touch, event);
    // Followed even when the finger has left the slider; the clamp then holds the ball at an end.
    if (touch) changePercentTo(percentAt(touch->getLocation()));
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<Slider> self(this);
    Widget::onTouchEnded(touch, event);
    // Sent wherever the finger is lifted, even where the widget itself reports CANCELED. The
    // percentage stays at that of the last move.
    dispatch(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<Slider> self(this);
    Widget::onTouchCancelled(touch, event);
    dispatch(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::dispatch(EventType type) {
    if (eventCallback_) eventCallback_(this, type);
}

}  // namespace ui
}  // namespace engine
