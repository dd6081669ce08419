/*
 * Draws a push button from three stacked sprites and an optional title label. initRenderer() makes
 * the sprites, the load methods fill them and set a loaded flag each, and the press handlers pick
 * sprite, zoom and grey state from those flags. onSizeChanged() fits all sprites to the content
 * size, shown or not, and centres the title. Title setters create the label on demand and keep
 * font and colour in members, so a label made later starts with them. Setters that touch the
 * sprites need a successful init() first.
 */
#include "engine/ui/Button.h"

#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {
namespace {

// The title has the higher order, so it lies over the pictures.
constexpr int kRendererZ = -2;
constexpr int kTitleZ = -1;

}  // namespace

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disabledImage, TextureResType texType) {
    auto* button = new (std::nothrow) Button();
    return finishCreate(button, button && button->init(normalImage, selectedImage, disabledImage, texType));
}

bool Button::init() { return init(std::string(), std::string(), std::string(), TextureResType::LOCAL); }

void Button::initRenderer() {
    Scale9Sprite* normal = Scale9Sprite::create();
    Scale9Sprite* pressed = Scale9Sprite::create();
    Scale9Sprite* disabled = Scale9Sprite::create();
    // Members are set only once all three exist, so other methods can test normalRenderer_ alone.
    if (!normal || !pressed || !disabled) return;  // init() fails
    for (Scale9Sprite* renderer : {normal, pressed, disabled}) {
        renderer->setScale9Enabled(false);
        addProtectedChild(renderer, kRendererZ);
    }
    normalRenderer_ = normal;
    pressedRenderer_ = pressed;
    disabledRenderer_ = disabled;
}

bool Button::init(const std::string& normalImage, const std::string& selectedImage,
                  const std::string& disabledImage, TextureResType texType) {
    // The sprites must exist before loading; initRenderer() returns no result, so a null
    // normalRenderer_ shows its failure.
    if (!Widget::init() || !normalRenderer_) return false;
    if (!loadTextures(normalImage, selectedImage, disabledImage, texType)) return false;
    setTouchEnabled(true);
    return true;
}

bool Button::loadInto(Scale9Sprite* renderer, const std::string& name, TextureResType texType) {
    return loadWidgetPicture(renderer, name, texType, "Button");
}

bool Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    // Separate variables make all three loads run even when one fails; a chain of && calls would
    // stop at the first failure.
    const bool a = loadTextureNormal(normal, texType);
    const bool b = loadTexturePressed(selected, texType);
    const bool c = loadTextureDisabled(disabled, texType);
    return a && b && c;
}

bool Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    if (normal.empty()) return true;
    if (!loadInto(normalRenderer_, normal, texType)) return false;
    // Set before the calls below, because getVirtualRendererSize() and the press handlers read
    // this flag.
    normalTextureLoaded_ = true;
    setContentSize(getCustomSize());
    setBright(isBright());
    return true;
}

bool Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    if (selected.empty()) return true;
    if (!loadInto(pressedRenderer_, selected, texType)) return false;
    pressedTextureLoaded_ = true;
    // Only the normal picture counts for the button's size, so here the sprites are just fitted to
    // the present size.
    onSizeChanged();
    setBright(isBright());
    return true;
}

bool Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    if (disabled.empty()) return true;
    if (!loadInto(disabledRenderer_, disabled, texType)) return false;
    disabledTextureLoaded_ = true;
    onSizeChanged();
    setBright(isBright());
    return true;
}

// Turning nine-slice off also turns content adapting on, even if it was off before.
void Button::setScale9Enabled(bool enabled) {
    scale9Enabled_ = enabled;
    for (Scale9Sprite* renderer : {normalRenderer_, pressedRenderer_, disabledRenderer_})
        renderer->setScale9Enabled(enabled);
    // A nine-slice button keeps the size it is given.
    ignoreContentAdaptWithSize(!enabled);
}

void Button::setCapInsets(const Rect& capInsets) {
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

void Button::setCapInsetsNormalRenderer(const Rect& capInsets) { normalRenderer_->setCapInsets(capInsets); }

void Button::setCapInsetsPressedRenderer(const Rect& capInsets) { pressedRenderer_->setCapInsets(capInsets); }

void Button::setCapInsetsDisabledRenderer(const Rect& capInsets) { disabledRenderer_->setCapInsets(capInsets); }

Rect Button::getCapInsetsNormalRenderer() const { return normalRenderer_->getCapInsets(); }

Rect Button::getCapInsetsPressedRenderer() const { return pressedRenderer_->getCapInsets(); }

Rect Button::getCapInsetsDisabledRenderer() const { return disabledRenderer_->getCapInsets(); }

void Button::setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }

Size Button::getVirtualRendererSize() const {
    if (normalTextureLoaded_ && normalRenderer_) return normalRenderer_->getOriginalSize();
    if (titleRenderer_) return titleRenderer_->getContentSize();
    return Size();
}

void Button::onSizeChanged() {
    if (!normalRenderer_) return;  // still being made
    const Size& size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    for (Scale9Sprite* renderer : {normalRenderer_, pressedRenderer_, disabledRenderer_}) {
        renderer->setPreferredSize(size);
        renderer->setPosition(centre);
    }
    if (titleRenderer_) titleRenderer_->setPosition(centre);
}

void Button::showOnly(Scale9Sprite* shown) {
    for (Scale9Sprite* renderer : {normalRenderer_, pressedRenderer_, disabledRenderer_})
        renderer->setVisible(renderer == shown);
}

// Resets the other sprites to 1, so no zoom lingers when the look changes; null resets all three.
// The title takes scale in either case.
void Button::setZoom(Scale9Sprite* renderer, float scale) {
    for (Scale9Sprite* each : {normalRenderer_, pressedRenderer_, disabledRenderer_})
        each->setScale(each == renderer ? scale : 1.0f);
    if (titleRenderer_) titleRenderer_->setScale(scale);
}

void Button::onPressStateChangedToNormal() {
    if (!normalRenderer_) return;
    normalRenderer_->setState(Scale9Sprite::State::NORMAL);
    showOnly(normalRenderer_);
    setZoom(normalRenderer_, 1.0f);
}

void Button::onPressStateChangedToPressed() {
    if (!normalRenderer_) return;
    // Clears the grey that the disabled look may have left on the normal sprite.
    normalRenderer_->setState(Scale9Sprite::State::NORMAL);
    if (pressedTextureLoaded_) {
        showOnly(pressedRenderer_);
        // With the default zoom scale of 0.1 this gives 1.1 when the pressed action is on, else 1.
        // Without a pressed picture, below, the zoom ignores that switch, as it is the only sign
        // of the press.
        setZoom(pressedRenderer_, pressedActionEnabled_ ? 1.0f + zoomScale_ : 1.0f);
    } else {
        showOnly(normalRenderer_);
        setZoom(normalRenderer_, 1.0f + zoomScale_);
    }
}

void Button::onPressStateChangedToDisabled() {
    if (!normalRenderer_) return;
    if (disabledTextureLoaded_) {
        normalRenderer_->setState(Scale9Sprite::State::NORMAL);
        showOnly(disabledRenderer_);
    } else {
        // Grey stands in for the missing disabled picture; a button with a title alone has no
        // picture to grey.
        if (normalTextureLoaded_) normalRenderer_->setState(Scale9Sprite::State::GRAY);
        showOnly(normalRenderer_);
    }
    // No sprite is named, so a button disabled during a press keeps neither pictures nor title
    // zoomed.
    setZoom(nullptr, 1.0f);
}

Label* Button::ensureTitle() {
    if (!titleRenderer_) {
        Label* label = Label::createWithSystemFont("", titleFontName_, titleFontSize_);
        if (!label) return nullptr;
        // Goes through setTitleLabel() so that the new label gets the stored colour, its order and
        // its position.
        setTitleLabel(label);
    }
    return titleRenderer_;
}

void Button::setTitleLabel(Label* label) {
    // Setting the same label again must stop here: the removal below would drop the very label
    // about to be added.
    if (label == titleRenderer_) return;
    if (titleRenderer_) removeProtectedChild(titleRenderer_, true);
    titleRenderer_ = label;
    if (label) {
        label->setTextColor(Color4B(titleColor_, 255));
        addProtectedChild(label, kTitleZ);
    }
    titleChanged();
}

void Button::titleChanged() {
    // Without a normal picture the title gives the size.
    if (!normalTextureLoaded_) setContentSize(getCustomSize());
    // Called directly too, because with a normal picture the content size is not set again, yet a
    // new label must be centred.
    onSizeChanged();
}

void Button::setTitleText(const std::string& text) {
    // A missing title reads as empty, so an empty text creates no label.
    if (text == getTitleText()) return;
    Label* label = ensureTitle();
    if (!label) return;
    label->setString(text);
    titleChanged();
}

std::string Button::getTitleText() const { return titleRenderer_ ? titleRenderer_->getString() : std::string(); }

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (Label* label = ensureTitle()) label->setTextColor(Color4B(color, 255));
}

void Button::setTitleFontSize(float size) {
    // Written so that NaN is refused along with zero and negative sizes.
    if (!(size > 0)) return;
    titleFontSize_ = size;
    Label* label = ensureTitle();
    if (!label) return;
    // A label of any other type keeps its size, though the new one is remembered for labels made
    // later. The TrueType branch edits the label's own configuration, so its other settings stay.
    if (label->getLabelType() == Label::LabelType::TTF) {
        TTFConfig config = label->getTTFConfig();
        config.fontSize = size;
        label->setTTFConfig(config);
    } else if (label->getLabelType() == Label::LabelType::STRING_TEXTURE) {
        label->setSystemFontSize(size);
    }
    titleChanged();
}

void Button::setTitleFontName(const std::string& fontName) {
    titleFontName_ = fontName;
    Label* label = ensureTitle();
    if (!label) return;
    if (!fontName.empty() && FileUtils::getInstance()->isFileExist(fontName)) {
        TTFConfig config = label->getTTFConfig();
        config.fontFilePath = fontName;
        config.fontSize = titleFontSize_;
        label->setTTFConfig(config);
    } else {
        label->setSystemFontName(fontName);
        // The size is sent again because the label may have used a font file until now, with its
        // size held in the TTFConfig.
        label->setSystemFontSize(titleFontSize_);
    }
    titleChanged();
}

void Button::setTitleAlignment(TextHAlignment hAlignment) {
    // Alignment is not stored in the button, so a label put in later by setTitleLabel() does not
    // receive it.
    if (Label* label = ensureTitle()) label->setAlignment(hAlignment);
}

void Button::setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (Label* label = ensureTitle()) label->setAlignment(hAlignment, vAlignment);
}

}  // namespace ui
}  // namespace engine
