/*
 * Builds a framed window with two clipped segments and turns them through actions run on the wheel
 * itself. init stacks the parts and sets the rest position; a spin then eases a WheelSelectTurn
 * over the given items. The pointers segment1 and segment2 name roles that swapSegments exchanges,
 * so the other methods act on whichever segment holds the role at that moment. One tag marks a
 * spin for stopping and querying, and wasSpun decides what the counter may show.
 */
#include "quizscreens/WheelSelect.h"

#include "core/Lib.h"
#include "core/config/Config.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Call.h"
#include "engine/base/Create.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "quizscreens/WheelSelectSegment.h"
#include "quizscreens/matching/WheelSelectTurn.h"
#include "ui/score/FlipScore.h"

#include <new>
#include <string>
#include <utility>

namespace zv {
namespace {

// The order is fixed: init passes entries 0 to 12 by position, upper and lower card for left,
// middle and right, the same again as shadows, then the pin. Built once, on the first call.
const std::vector<std::string>& flipCards() {
    static const std::vector<std::string> cards = {
        "flipscore-ms/flipscore-ms-left-upper.png",          "flipscore-ms/flipscore-ms-left-lower.png",
        "flipscore-ms/flipscore-ms-middle-upper.png",        "flipscore-ms/flipscore-ms-middle-lower.png",
        "flipscore-ms/flipscore-ms-right-upper.png",         "flipscore-ms/flipscore-ms-right-lower.png",
        "flipscore-ms/flipscore-ms-left-upper-shadow.png",   "flipscore-ms/flipscore-ms-left-lower-shadow.png",
        "flipscore-ms/flipscore-ms-middle-upper-shadow.png", "flipscore-ms/flipscore-ms-middle-lower-shadow.png",
        "flipscore-ms/flipscore-ms-right-upper-shadow.png",  "flipscore-ms/flipscore-ms-right-lower-shadow.png",
        "flipscore-ms/flipscore-ms-pin.png",
    };
    return cards;
}

engine::IntervalAction* easedTurn(float duration, const std::vector<WheelSelectItemInfo>& items) {
    return engine::Ease::create(engine::Easing::CubicInOut, WheelSelectTurn::create(duration, items));
}

}  // namespace

WheelSelect* WheelSelect::create() {
    auto* wheel = new (std::nothrow) WheelSelect();
    return engine::finishCreate(wheel, wheel && wheel->init());
}

bool WheelSelect::init() {
    if (!engine::Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    window = engine::Sprite::create("searching-window.png");
    if (!window) return false;
    const engine::Size size = window->getContentSize();
    const float w = size.width;
    const float h = size.height;
    setContentSize(size);
    window->setPosition(0.5f * w, 0.5f * h);
    // The window at 3 covers the clipped segments at 0, while the counter and caption at 4 to 6
    // lie above it.
    addChild(window, 3);

    engine::Sprite* stencil = engine::Sprite::create("searching-window-stencil.png");
    if (!stencil) return false;
    stencil->setPosition(0, 0.028f * stencil->getContentSize().height);
    stencil->setScale(0.99f);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    if (!clip) return false;
    clip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    clip->setPosition(0.5f * w, 0.52f * h);
    // Not inverted, so the segments show only inside the stencil.
    clip->setInverted(false);
    clip->setAlphaThreshold(0);
    addChild(clip);

    segment2 = WheelSelectSegment::create();
    segment1 = WheelSelectSegment::create();
    if (!segment1 || !segment2) return false;
    // A segment's picture is centred on its own origin, which its anchor
    // puts half its size below and left of this point: the panel picture is
    // 0.9 of the window's width and 1.04 of its height, so the upright
    // panel fills the window, centred on the clipping node.
    const engine::Vec2 segmentPosition(0.45f * w, 0.52f * h);
    segment2->setPosition(segmentPosition);
    segment1->setPosition(segmentPosition);
    clip->addChild(segment2, 2);
    clip->addChild(segment1, 1);
    // Half is upright, zero is the waiting place to the left; clear restores the same pair.
    segment1->setSegmentRotationInPercent(0.5);
    segment2->setSegmentRotationInPercent(0);

    engine::Sprite* counterBackground = engine::Sprite::create("flipscore-ms-bg.png");
    if (!counterBackground) return false;
    counterBackground->setPosition(0.5f * w, 0.5f * h - 0.225f * h);
    addChild(counterBackground, 4);

    // Comes before the counter, which is created from the same image names.
    Lib::loadIntoSpriteFrameCache(flipCards());
    const std::vector<std::string>& c = flipCards();
    compatibilityScore =
        FlipScore::create(3, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12]);
    if (!compatibilityScore) return false;
    compatibilityScore->setPosition(0.5f * w - 0.01f * w, 0.5f * h - 0.227f * h);
    addChild(compatibilityScore, 5);

    compatibilityLabel = engine::Label::create();
    if (!compatibilityLabel) return false;
    Config::getInstance()->fonts.wheelFont.configureLabel(compatibilityLabel);
    compatibilityLabel->setString("COMPATIBILITY");
    compatibilityLabel->setPosition(0.5f * w, 0.5f * h - 0.34f * h);
    addChild(compatibilityLabel, 6);

    wasSpun = false;
    return true;
}

// Leaves wasSpun alone, so if only this form was used, the counter still shows "0%".
void WheelSelect::wheelItems(float duration, const std::vector<WheelSelectItemInfo>& items) {
    engine::IntervalAction* spin = easedTurn(duration, items);
    if (!spin) return;
    spin->setTag(kSpinTag);
    runAction(spin);
}

void WheelSelect::wheelItems(float duration, const std::vector<WheelSelectItemInfo>& items,
                             const Callback& callback) {
    // The callback is the sequence's last part, so it follows the turn, and stopping the sequence
    // drops it.
    engine::Sequence* spin =
        engine::Sequence::create(easedTurn(duration, items), engine::Call::create([callback] {
                                     if (callback) callback(nullptr);
                                 }));
    if (!spin) return;
    spin->setTag(kSpinTag);
    runAction(spin);
    // Set as the spin starts and kept by clear, so values may show from then on, even during the
    // spin.
    wasSpun = true;
}

void WheelSelect::stopWheelItems() { stopAllActionsByTag(kSpinTag); }

bool WheelSelect::isSpinning() const { return getActionByTag(kSpinTag) != nullptr; }

// At 0.5 segment 1 is upright and segment 2 waits at 0; at 1 segment 1 has turned away and segment
// 2 is upright. After swapSegments, 0.5 keeps that second segment upright, now as segment 1.
void WheelSelect::setSegmentsPositionPercent(double percent) {
    segment1->setSegmentRotationInPercent(percent);
    segment2->setSegmentRotationInPercent(percent - 0.5);
}

void WheelSelect::swapSegments() {
    // Only pointers and drawing order change; angles and pictures stay until a setter changes
    // them.
    std::swap(segment1, segment2);
    segment1->setLocalZOrder(1);
    segment2->setLocalZOrder(2);
}

void WheelSelect::setSegment1MotionBlurWidth(float width) { segment1->setSegmentMotionBlurWidth(width); }

void WheelSelect::setSegment2MotionBlurWidth(float width) { segment2->setSegmentMotionBlurWidth(width); }

void WheelSelect::flipCompatibilityValue(int value) {
    compatibilityScore->flipValue(wasSpun ? std::to_string(value) + "%" : std::string("0%"));
}

void WheelSelect::clear() {
    // Works on the current roles, so earlier swaps do not matter. A spin still running is not
    // stopped here and would turn the segments again.
    segment1->setSegmentRotationInPercent(0.5);
    segment2->setSegmentRotationInPercent(0);
    segment1->clear();
    segment2->clear();
    compatibilityScore->clear();
}

// Belongs to segment 1 as it is now; after swapSegments the same call answers the other segment's
// frame.
AvatarFrame* WheelSelect::getAvatarFrame() const { return segment1->getWidget()->getAvatarFrame(); }

engine::Vec2 WheelSelect::getAvatarFrameGlobalPosition() const { return segment1->getAvatarFrameGlobalPosition(); }

void WheelSelect::setOpacityOfAvatar(uint8_t opacity) { segment1->setOpacityOfAvatar(opacity); }

}  // namespace zv
