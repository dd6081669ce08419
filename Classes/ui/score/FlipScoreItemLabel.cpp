/*
 * Shows one character through the outline of a half's picture, so that an upper and a lower half
 * together make up the whole character. The picture is placed by its anchor according to the half
 * kind, while the text keeps its own position and scale. FlipScoreItem adjusts both after
 * creation, and gives matching halves the same text.
 */
#include "ui/score/FlipScoreItemLabel.h"

#include "core/config/Config.h"

#include "engine/app/Director.h"
#include "engine/base/Create.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <new>

namespace zv {

FlipScoreItemLabel* FlipScoreItemLabel::create(int halfKind, const std::string& frameName) {
    auto* half = new (std::nothrow) FlipScoreItemLabel();
    return engine::finishCreate(half, half && half->initWithConfiguration(halfKind, frameName));
}

bool FlipScoreItemLabel::initWithConfiguration(int halfKind, const std::string& frameName) {
    if (!Node::init()) return false;
    image = engine::Sprite::createWithSpriteFrameName(frameName);
    // The picture is both the mask and, added below, the visible content, so moving its anchor in
    // setType moves the two together.
    clipping = engine::ClippingNode::create(image);
    textLabel = engine::Label::create();
    if (!image || !clipping || !textLabel) return false;
    setContentSize(image->getContentSize());
    clipping->setContentSize(image->getContentSize());
    clipping->addChild(image);
    addChild(clipping);

    textLabel->setString(" ");
    Config::getInstance()->fonts.flipScoreFont.configureLabel(textLabel);
    textLabel->setAlignment(engine::TextHAlignment::CENTER);
    textLabel->setAnchorPoint(engine::Vec2(0.5f, 0.46f));
    // Read after the font is configured, since the height depends on it.
    const float height = textLabel->getContentSize().height;
    // Makes the text 3.4% of the visible height: 0.034 * 1000 / 40 = 0.85 for a label 40 high on a
    // height of 1000. FlipScoreItem::init later replaces this scale through setLettersScale.
    if (Config::getInstance()->needAdaptation && height > 0)
        textLabel->setScale(0.034f * engine::Director::getInstance()->getVisibleSize().height / height);
    clipping->addChild(textLabel);
    // Comes after the picture and label are created, as setType uses both unchecked.
    setType(halfKind);
    return true;
}

void FlipScoreItemLabel::setType(int halfKind) {
    const float width = image->getContentSize().width;
    // The anchor is the picture's corner at the card's origin: lower right for kind 1, upper right
    // for 2, lower left for 3 and 5, upper left for 4 and 6. Kinds 1 and 2 leave the text's x
    // alone, and an unknown kind changes nothing.
    switch (halfKind) {
    case 1: image->setAnchorPoint(engine::Vec2(1, 0)); break;
    case 2: image->setAnchorPoint(engine::Vec2(1, 1)); break;
    case 3:
    case 5:
        image->setAnchorPoint(engine::Vec2(0, 0));
        textLabel->setPositionX(width / 2);
        break;
    case 4:
    case 6:
        image->setAnchorPoint(engine::Vec2(0, 1));
        textLabel->setPositionX(width / 2);
        break;
    default: break;
    }
}

void FlipScoreItemLabel::setText(const std::string& text) { textLabel->setString(text); }
std::string FlipScoreItemLabel::getText() const { return textLabel->getString(); }
void FlipScoreItemLabel::setTextPositionX(float x) { textLabel->setPositionX(x); }
float FlipScoreItemLabel::getTextPositionX() const { return textLabel->getPositionX(); }
void FlipScoreItemLabel::setTextPositionY(float y) { textLabel->setPositionY(y); }
float FlipScoreItemLabel::getTextPositionY() const { return textLabel->getPositionY(); }
// Measured on the picture, so neither the character nor its scale affects the card's layout.
float FlipScoreItemLabel::getWidth() const { return image->getContentSize().width; }
float FlipScoreItemLabel::getHeight() const { return image->getContentSize().height; }
float FlipScoreItemLabel::getLettersRealHeight() const { return textLabel->getContentSize().height; }
void FlipScoreItemLabel::setLettersScale(float scale) { textLabel->setScale(scale); }

void FlipScoreItemLabel::setOpacity(uint8_t opacity) {
    // Goes straight to the two visible parts; the opacity of the node itself is not changed.
    image->setOpacity(opacity);
    textLabel->setOpacity(opacity);
}

}  // namespace zv
