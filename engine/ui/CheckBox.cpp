/*
 * Holds three background sprites and two cross sprites, and expresses the box's state purely by
 * which of them are visible. init() expects the sprites to exist once Widget::init() is done, then
 * loads the named pictures. Loading, selecting and press changes lead to showState(), which works
 * out visibility afresh from the loaded flags, selected_ and the widget's look. A lifted touch
 * arrives in releaseUpEvent(), which flips the selection before telling the listener.
 */
#include "engine/ui/CheckBox.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {
namespace {
constexpr int kBackgroundZ = -1;
constexpr int kCrossZ = 1;
}  // namespace

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType texType) {
    return create(background, std::string(), cross, std::string(), std::string(), texType);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureResType texType) {
    auto* box = new (std::nothrow) CheckBox();
    return finishCreate(box, box && box->init(background, backgroundSelected, cross, backgroundDisabled,
                                              crossDisabled, texType));
}

bool CheckBox::init() {
    return init(std::string(), std::string(), std::string(), std::string(), std::string(), TextureResType::LOCAL);
}

bool CheckBox::init(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                    const std::string& backgroundDisabled, const std::string& crossDisabled,
                    TextureResType texType) {
    // crossDisabled_ stands for all five sprites: initRenderer() assigns it last, and assigns
    // nothing unless every sprite was made.
    if (!Widget::init() || !crossDisabled_) return false;
    if (!loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, texType))
        return false;
    setTouchEnabled(true);
    showState();
    return true;
}

void CheckBox::initRenderer() {
    // Collected in locals first, so a failure part way leaves all the members null rather than
    // some of them set.
    Sprite* sprites[5];
    for (Sprite*& sprite : sprites) {
        sprite = Sprite::create();
        if (!sprite) return;  // init() fails
    }
    background_ = sprites[0];
    backgroundSelected_ = sprites[1];
    cross_ = sprites[2];
    backgroundDisabled_ = sprites[3];
    crossDisabled_ = sprites[4];
    for (Sprite* sprite : {background_, backgroundSelected_, backgroundDisabled_}) addProtectedChild(sprite, kBackgroundZ);
    for (Sprite* sprite : {cross_, crossDisabled_}) addProtectedChild(sprite, kCrossZ);
}

bool CheckBox::load(Sprite* renderer, const std::string& name, TextureResType texType, bool& loaded) {
    // Having no name is not an error: the loaded flag keeps its value, which is how callers leave
    // out optional pictures.
    if (name.empty()) return true;
    if (!loadWidgetPicture(renderer, name, texType, "CheckBox")) return false;
    // Set before the size and visibility calls below, since getVirtualRendererSize() and
    // showState() read these flags.
    loaded = true;
    if (renderer == background_) setContentSize(getCustomSize());
    markRenderersDirty();
    showState();
    return true;
}

bool CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType texType) {
    // Each result is stored before they are combined, so one missing picture does not keep the
    // later ones from loading, as chained calls would.
    const bool a = loadTextureBackGround(background, texType);
    const bool b = loadTextureBackGroundSelected(backgroundSelected, texType);
    const bool c = loadTextureFrontCross(cross, texType);
    const bool d = loadTextureBackGroundDisabled(backgroundDisabled, texType);
    const bool e = loadTextureFrontCrossDisabled(crossDisabled, texType);
    return a && b && c && d && e;
}

bool CheckBox::loadTextureBackGround(const std::string& name, TextureResType texType) {
    return load(background_, name, texType, backgroundLoaded_);
}

bool CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType texType) {
    return load(backgroundSelected_, name, texType, backgroundSelectedLoaded_);
}

bool CheckBox::loadTextureFrontCross(const std::string& name, TextureResType texType) {
    return load(cross_, name, texType, crossLoaded_);
}

bool CheckBox::loadTextureBackGroundDisabled(const std::string& name, TextureResType texType) {
    return load(backgroundDisabled_, name, texType, backgroundDisabledLoaded_);
}

bool CheckBox::loadTextureFrontCrossDisabled(const std::string& name, TextureResType texType) {
    return load(crossDisabled_, name, texType, crossDisabledLoaded_);
}

Size CheckBox::getVirtualRendererSize() const {
    return backgroundLoaded_ && background_ ? background_->getContentSize() : getCustomSize();
}

void CheckBox::adaptRenderers() {
    // Hidden sprites are fitted too, so showState() can switch pictures without another fit. The
    // null test covers calls made before the sprites exist.
    for (Sprite* sprite : {background_, backgroundSelected_, cross_, backgroundDisabled_, crossDisabled_})
        if (sprite) fitWidgetPicture(sprite, getContentSize());
}

void CheckBox::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    showState();
}

// Which pictures show: the background of the current look (the normal one
// when the look has none), and the cross of it while selected.
void CheckBox::showState() {
    if (!crossDisabled_) return;  // still being made
    const bool disabled = !isBright();
    // Without a pressed picture a highlighted box keeps its normal background. Disabled wins over
    // highlighted, so pressed and disabledBackground are never both true and exactly one
    // background shows.
    const bool pressed = !disabled && isHighlighted() && backgroundSelectedLoaded_;
    const bool disabledBackground = disabled && backgroundDisabledLoaded_;
    background_->setVisible(!pressed && !disabledBackground);
    backgroundSelected_->setVisible(pressed);
    backgroundDisabled_->setVisible(disabledBackground);
    // Cross and background fall back separately: a disabled, selected box with only a disabled
    // background loaded shows that background under the normal cross.
    const bool disabledCross = disabled && crossDisabledLoaded_;
    cross_->setVisible(selected_ && !disabledCross);
    crossDisabled_->setVisible(selected_ && disabledCross);
}

void CheckBox::onPressStateChangedToNormal() { showState(); }

void CheckBox::onPressStateChangedToPressed() { showState(); }

void CheckBox::onPressStateChangedToDisabled() { showState(); }

void CheckBox::releaseUpEvent() {
    RefPtr<CheckBox> self(this);  // the callbacks may drop the last other reference
    Widget::releaseUpEvent();
    setSelected(!selected_);
    // setSelected() is virtual, so the listener is given selected_ as read back afterwards, not
    // the value asked for.
    dispatchSelectChangedEvent(selected_);
}

void CheckBox::dispatchSelectChangedEvent(bool selected) {
    // Subclasses can call this without the reference held in releaseUpEvent(), so it holds its own
    // while the callback runs.
    RefPtr<CheckBox> self(this);
    if (eventCallback_) eventCallback_(this, selected ? EventType::SELECTED : EventType::UNSELECTED);
}

}  // namespace ui
}  // namespace engine
