/*
 * Builds a switch whose highlight is a full-width picture seen through a clipping window one third
 * wide. The highlight is composed once, off screen, during init; after that a choice just moves
 * the window and shifts the picture back by the same amount. Touches and the two setters all go
 * through select, which refuses bad or unchanged indices, so the listener hears of real changes
 * only.
 */
#include "ui/buttons/TripleToggleButton.h"

#include "core/config/Config.h"

#include "engine/app/Director.h"
#include "engine/base/Create.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include <cmath>
#include <new>
#include <vector>

namespace zv {

namespace {
constexpr const char* kButton = "hs-button.png";
constexpr const char* kStrip = "toggle-selected-right.png";
constexpr float kThird = 0.3333f;
// The share of a third a caption may fill, so neighbouring captions keep a gap.
constexpr float kCaptionFill = 0.9f;
// The strips keep the highlight only where the button picture is opaque.
constexpr unsigned kDstAlpha = 0x0304;
}  // namespace

TripleToggleButton* TripleToggleButton::create() {
    auto* toggle = new (std::nothrow) TripleToggleButton();
    return engine::finishCreate(toggle, toggle && toggle->init());
}

bool TripleToggleButton::init() {
    if (!Node::init()) return false;
    background = engine::Sprite::create(kButton);
    highlight = engine::Sprite::create(kButton);
    if (!background || !highlight) return false;
    const engine::Size size = highlight->getContentSize();
    const float w = size.width;
    const float h = size.height;
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(engine::Vec2(w / 2, h / 2));
    addChild(background);

    window = engine::ClippingNode::create();
    window->setContentSize(engine::Size(kThird * w, h));
    window->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    window->setPosition(engine::Vec2(w / 2, h / 2));
    addChild(window);
    // The stencil, not the window's content size, decides what shows. It is a rectangle of that
    // size in the window's own space.
    auto* stencil = engine::DrawNode::create();
    const float ww = window->getContentSize().width;
    const engine::Color4F white(1, 1, 1, 1);
    stencil->drawPolygon({engine::Vec2(0, 0), engine::Vec2(ww, 0), engine::Vec2(ww, h), engine::Vec2(0, h)}, white, 1,
                         white);
    window->setStencil(stencil);

    highlight->setAnchorPoint(engine::Vec2(0, 0));
    // The highlight must sit at the origin, corner anchored, before renderHighlight draws it, so
    // that it lines up with the texture and the strips.
    highlight->setPosition(engine::Vec2(0, 0));
    if (!renderHighlight()) return false;
    window->addChild(highlight);

    const FontConfigTTF& font = Config::getInstance()->fonts.buttonFont;
    for (size_t j = 0; j < labels.size(); ++j) {
        engine::Label* label = engine::Label::create();
        font.configureLabel(label);
        // For a width of 300 the captions start near 50, 150 and 250; the outer two are then
        // nudged inwards to about 56 and 245.5.
        label->setPosition(engine::Vec2(0.16666667f * w + kThird * w * static_cast<float>(j), 0.52f * h));
        addChild(label);
        labels[j] = label;
    }
    labels[0]->setPositionX(labels[0]->getPositionX() + 0.02f * w);
    labels[2]->setPositionX(labels[2]->getPositionX() - 0.015f * w);

    selectedIndex = 1;
    // Called directly because select would refuse an index equal to the current one.
    placeHighlight(selectedIndex);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Draws the button picture and over it three strips of the selected colour
// that keep its alpha; the highlight then shows that picture.
bool TripleToggleButton::renderHighlight() {
    const engine::Size size = highlight->getContentSize();
    const engine::Size windowSize = window->getContentSize();
    // The strips never get a parent, so these references keep them alive while they are drawn.
    std::vector<engine::RefPtr<engine::Sprite>> strips;
    for (int k = 0; k < 3; ++k) {
        engine::Sprite* strip = engine::Sprite::create(kStrip);
        if (!strip) return false;
        strip->setAnchorPoint(engine::Vec2(0, 0));
        strip->setPosition(engine::Vec2(0, 0));
        engine::Rect rect = strip->getTextureRect();
        // Trims both ends of the strip picture: from one 100 wide, 90 are kept, starting at 4.5.
        rect.size.width *= 0.9f;
        rect.origin.x = 0.05f * rect.size.width;
        strip->setTextureRect(rect);
        // Read after the trim, so the scale stretches the trimmed part to the window. With a
        // window 100 wide the strips start at 0, 100 and 200.
        const engine::Size stripSize = strip->getContentSize();
        strip->setScaleX(windowSize.width / stripSize.width);
        strip->setScaleY(windowSize.height / stripSize.height);
        strip->setPositionX(stripSize.width * strip->getScaleX() * static_cast<float>(k));
        // The strip's colour is multiplied by the alpha already in the target, and the old colour
        // is dropped. Opaque pixels take the strip's colour, and clear ones stay clear.
        strip->setBlendFunc(engine::BlendFunc(kDstAlpha, engine::BlendFunc::kZero));
        strips.emplace_back(strip);
    }
    renderTexture = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!renderTexture) return false;
    renderTexture->begin();
    // The button picture goes first because the strips blend against its alpha.
    highlight->visit();
    for (const auto& strip : strips) strip->visit();
    renderTexture->end();
    // The swap waits until drawing has ended, since the highlight's old texture was the source for
    // it.
    highlight->setTexture(renderTexture->getTexture());
    return true;
}

void TripleToggleButton::setTexts(const std::string& left, const std::string& middle, const std::string& right) {
    labels[0]->setString(left);
    labels[1]->setString(middle);
    labels[2]->setString(right);
    for (engine::Label* label : labels) fitToThird(label);
}

// A caption wider than its third is shrunk to fit; a narrower one keeps its size.
void TripleToggleButton::fitToThird(engine::Label* label) {
    // With a width of 300 the room is about 90, so a caption 120 wide is scaled to 0.75 and one 60
    // wide stays at 1. The measured width leaves out the label's own scale, so repeated calls do
    // not shrink it further.
    const float room = kCaptionFill * kThird * getContentSize().width;
    const float width = label->getContentSize().width;
    label->setScale(width > room ? room / width : 1.0f);
}

void TripleToggleButton::placeHighlight(int index) {
    const float w = window->getContentSize().width;
    // The two moves cancel out. With a window 100 wide and index 2, its left edge is at 200 and
    // the highlight at -200 inside it, so the picture stays still over the background while the
    // window slides.
    window->setPositionX(0.5f * w + w * static_cast<float>(index));
    highlight->setPositionX(-(w * static_cast<float>(index)));
}

bool TripleToggleButton::select(int index) {
    // False means nothing moved, and callers use it to skip the listener.
    if (index < 0 || index > 2 || index == selectedIndex) return false;
    selectedIndex = index;
    placeHighlight(index);
    return true;
}

void TripleToggleButton::setSelected(int index) { select(index); }

void TripleToggleButton::setButtonPressedIndex(int index) {
    // The listener gets the address of the member itself, so a kept pointer would show later
    // choices too.
    if (select(index) && selectedListener) selectedListener(&selectedIndex);
}

bool TripleToggleButton::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    const engine::Rect box = getBoundingBox();
    if (!box.containsPoint(p)) return false;
    // The hit windows are 0.33 of the width each, so the last sliver selects nothing.
    const int i = static_cast<int>(std::floor((p.x - box.getMinX()) / (0.33f * box.size.width)));
    // On a box 300 wide each hit window is 99: an offset of 150 gives 1, while 298 gives 3, which
    // select refuses. The touch is claimed either way.
    if (select(i) && selectedListener) selectedListener(&selectedIndex);
    return true;
}

}  // namespace zv
