/*
 * Builds the television from layered sprites, a FadableImage and a label, all sized and placed
 * from the frame picture. Pictures change either at once or by a cross-fade, and each change fits
 * the new sprite to the logo's rectangle. The text has fades of its own, run as actions on the
 * label, so picture and text can change independently.
 */
#include "quizscreens/question/TV.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "ui/FadableImage.h"
#include "ui/LabelRichTTF.h"

#include <new>

namespace zv {
namespace {

// An empty sprite replaces a picture that cannot be loaded, so one missing file does not stop the
// television from being built.
engine::Sprite* spriteOf(const char* name) {
    engine::Sprite* sprite = engine::Sprite::create(name);
    return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

TV* TV::create() {
    auto* node = new (std::nothrow) TV();
    return engine::finishCreate(node, node && node->init());
}

bool TV::init() {
    if (!engine::Node::init()) return false;
    protector.protectAndCacheImageFromDisk(kTextBackground);
    border = spriteOf("tv-border-without-shadow.png");
    shadow = spriteOf("tv-border-shadow-black.png");
    logo = spriteOf("tv-logo-2.png");
    image = FadableImage::create();
    text = LabelRichTTF::create();
    if (!border || !shadow || !logo || !image || !text) return false;
    const engine::Size size = border->getContentSize();
    const engine::Vec2 c(0.5f * size.width, 0.5f * size.height);

    border->setPosition(c);
    // The shadow sits lower than the frame by a fortieth of its own height: 10 for a shadow 400
    // high.
    shadow->setPosition(c + engine::Vec2(0, -0.025f * shadow->getContentSize().height));
    // Children of equal order are drawn as they are added, so the sequence of addChild calls from
    // here on sets the layers.
    addChild(shadow);
    setContentSize(size);
    logo->setPosition(c);
    addChild(logo);

    const Config* config = Config::getInstance();
    image->setFadeDuration(config->widgetFadeTime);
    const engine::Size logoSize = logo->getContentSize();
    // The picture's node starts at the logo's lower left corner: a 400 by 300 logo centred at
    // (250, 200) puts it at (50, 50).
    image->setPosition(logo->getPosition() - engine::Vec2(0.5f * logoSize.width, 0.5f * logoSize.height));
    addChild(image);

    const FontConfigTTF& font = config->fonts.largeTextFont;
    text->setFont(font, font);
    text->initLineHeightFromFont();
    text->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    text->setPosition(c);
    text->setSize(engine::Size(0.7f * size.width, 0.9f * size.height));
    // Six capital letters fill a quarter of the panel.
    const float letters = text->getStringWidth("ASDFGH");
    // On a panel 800 wide, letters measuring 100 get scale 2 and cover 200. The check avoids
    // dividing by a zero width.
    if (letters > 0) text->setLettersScale(0.25f * size.width / letters);
    text->setOpacity(0);
    addChild(text);

    // The frame covers the picture's edges.
    addChild(border);
    return true;
}

void TV::setOpacity(uint8_t opacity) {
    engine::Node::setOpacity(opacity);
    border->setOpacity(opacity);
    logo->setOpacity(opacity);
    text->setOpacity(opacity);
    image->setOpacity(opacity);
}

// Each axis has its own scale, so proportions are not kept: a 200 by 100 picture on a 400 by 300
// logo gets 2 and 3. A picture without size keeps its scale, as there is nothing to divide by.
void TV::fillLogo(engine::Node* picture) const {
    const engine::Size own = picture->getContentSize();
    if (own.width <= 0 || own.height <= 0) return;
    const engine::Size target = logo->getContentSize();
    picture->setScaleX(target.width / own.width);
    picture->setScaleY(target.height / own.height);
}

void TV::setImage(const std::string& name) {
    imageName = name;
    image->setImageFromImageCache(name);
    // The scale depends on the picture's own size, so it is worked out again after every change.
    fillLogo(image->getImage());
}

void TV::showImage(const std::string& name) {
    // Stored before the cache is asked, so getImage returns the requested name even if the cache
    // lacks it.
    imageName = name;
    if (name.empty() || !engine::TextureCache::getInstance()->getTextureForKey(name)) {
        // The incoming sprite still holds an older picture: fade out instead of showing that.
        ZV_LOG("FadableImage::setNewImageFromImageCache: cannot get texture from cache: %s", name.c_str());
        image->hideImage();
        return;
    }
    image->setNewImageFromImageCache(name);
    // The incoming sprite gets its picture and then its scale before the fade starts, so it never
    // appears at the previous picture's scale.
    fillLogo(image->getNewImage());
    image->fade();
}

void TV::hideImage() { image->hideImage(); }

void TV::setImageHidden() {
    // Fades stop first, since a running one would overwrite the zero opacity at its next step.
    // Both sprites are treated because either can be visible during a cross-fade.
    image->getImage()->stopAllActions();
    image->getNewImage()->stopAllActions();
    image->getImage()->setOpacity(0);
    image->getNewImage()->setOpacity(0);
    text->stopAllActions();
    text->setOpacity(0);
}

void TV::setImageText(const std::string& value) {
    text->setString(value);
    text->setOpacity(255);
}

void TV::showImageText(const std::string& value) {
    const float time = Config::getInstance()->textFadeTime;
    text->stopAllActions();
    if (text->getString().empty()) {
        text->setString(value);
        text->setOpacity(0);
        text->runAction(engine::FadeIn::create(time));
        return;
    }
    // The text is swapped between the two fades, while it is transparent: with a fade time of 0.5
    // the swap comes at 0.5 and the end at 1. The lambda holds its own copy of the string because
    // it runs long after this call has returned.
    LabelRichTTF* label = text;
    text->runAction(engine::Sequence::create(engine::FadeOut::create(time),
                                             engine::Call::create([label, value] { label->setString(value); }),
                                             engine::FadeIn::create(time)));
}

void TV::hideImageText() {
    LabelRichTTF* label = text;
    // Also drops a pending text change from showImageText, which would otherwise bring text back.
    // The string is emptied at the end so that the next showImageText fades straight in.
    text->stopAllActions();
    text->runAction(engine::Sequence::create(engine::FadeOut::create(Config::getInstance()->textFadeTime),
                                             engine::Call::create([label] { label->setString(""); })));
}

}  // namespace zv
