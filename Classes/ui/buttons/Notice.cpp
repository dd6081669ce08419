/*
 * Shows a picture with rich text and a close mark, and listens for touches on a strip near that
 * mark. The picture sets the content size, from which redraw places the mark and sizes the text
 * box, so a change of picture or letter scale ends in redraw. Closing is left to the listener: the
 * notice reports the touch and does not remove itself.
 */
#include "ui/buttons/Notice.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "ui/LabelRichTTF.h"

#include "engine/app/Director.h"
#include "engine/base/Create.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

#include <new>

namespace zv {

Notice* Notice::create() {
    auto* notice = new (std::nothrow) Notice();
    return engine::finishCreate(notice, notice && notice->init());
}

bool Notice::init() {
    if (!Node::init()) return false;
    image = engine::Sprite::create();
    text = LabelRichTTF::create();
    closeMark = engine::Label::create();
    if (!image || !text || !closeMark) return false;
    addChild(image);
    const FontConfigTTF& font = Config::getInstance()->fonts.listFont;
    text->setFont(font, font);
    text->initLineHeightFromFont();
    addChild(text);
    font.configureLabel(closeMark);
    closeMark->setString("X");
    addChild(closeMark);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return false;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // Returning false leaves the touch to other listeners.
        if (!touch || !isOnCloseStrip(touch->getLocation())) return false;
        ZV_LOG("--- notice touch");
        if (closeListener) {
            // Calling a copy lets the listener replace or clear closeListener while it runs. The
            // strip claims the touch even when no listener is set.
            const Callback listener = closeListener;
            listener(this);
        }
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool Notice::isOnCloseStrip(const engine::Vec2& worldPoint) const {
    // The picture is centred on the node's origin, while this box is measured from its own corner.
    // For a 200x100 notice at scale 1 whose box starts at (0, 0), the strip spans x 80 to 120 and
    // y 0 to 50, around the picture's right edge at 100 and within its upper half.
    engine::Rect strip = getBoundingBox();
    strip.origin.x += 0.4f * getContentSize().width;
    strip.size.width *= 0.2f;
    strip.size.height *= 0.5f;
    // The box is in the parent's space: so is the point.
    const engine::Vec2 point = getParent() ? getParent()->convertToNodeSpace(worldPoint) : worldPoint;
    return strip.containsPoint(point);
}

void Notice::setImage(const std::string& file) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
    if (!texture) {
        ZV_LOG("--- notice: no picture %s", file.c_str());
        return;
    }
    image->setTexture(texture);
    image->setTextureRect(engine::Rect(engine::Vec2(), texture->getContentSize()));
    // redraw reads the content size, so it has to be set first.
    setContentSize(texture->getContentSize());
    redraw();
}

void Notice::setText(const std::string& value) { text->setString(value); }

void Notice::setLettersScale(float scale) {
    text->setLettersScale(scale);
    redraw();
}

void Notice::setShadowShift(const engine::Vec2& shift) {
    shadowShift = shift;
    text->setPosition(shift);
}

void Notice::redraw() {
    const engine::Size size = getContentSize();
    const float s = text->getLettersScale() * 1.2f;
    // The scale comes before the position, which uses the scaled mark. At letter scale 0.5 it is
    // 0.84, so a mark 20 wide on a 200 wide notice sits at x = 100 - 0.6 * 20 * 0.84, about 89.9.
    closeMark->setScaleX(s * 1.4f);
    const engine::Size mark = closeMark->getContentSize();
    closeMark->setPosition(engine::Vec2(size.width / 2 - 0.6f * mark.width * closeMark->getScaleX(),
                                        size.height / 2 - 0.5f * mark.height * closeMark->getScaleY()));
    text->setSize(engine::Size(0.9f * size.width, size.height));
}

}  // namespace zv
