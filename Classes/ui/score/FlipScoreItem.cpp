/*
 * Animates one card made of two fixed halves and two flaps that are visible only during a flip.
 * Every flip goes through flipTo, which puts the old character on the upper flap and the new one
 * on the lower flap and the upper half, then runs the shared flipAction; the lower half follows at
 * the end. flipValue schedules makeFlip to call flipTo once per digit, while singleFlipValue calls
 * it directly. The value field holds the final target from the start of a run, and currentIndex
 * follows the digits in between. init must have succeeded before any other method is used, since
 * they use the parts without null checks.
 */
#include "ui/score/FlipScoreItem.h"

#include "core/Lib.h"
#include "ui/score/FlipScoreItemLabel.h"

#include "engine/actions/Sequence.h"
#include "engine/actions/TargetedAction.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/RotateBy.h"
#include "engine/base/Color4F.h"
#include "engine/base/Create.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"

#include <new>
#include <utility>

namespace zv {
namespace {

// Has to equal the length of kAlphabet, because flipValue and makeFlip wrap their index with it.
constexpr int kAlphabetLength = 10;

// Also serves as the validity test for card types: null means there is no such card.
const char* cardName(int type) {
    switch (type) {
    case 1: return "left";
    case 2: return "middle";
    case 3: return "right";
    default: return nullptr;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const char* const FlipScoreItem::kAlphabet = "0123456789";

FlipScoreItem* FlipScoreItem::create(int type) {
    auto* card = new (std::nothrow) FlipScoreItem();
    return engine::finishCreate(card, card && card->init(type));
}

FlipScoreItem* FlipScoreItem::create(int type, const std::string& upperShadow, const std::string& lowerShadow,
                                     const std::string& upper, const std::string& lower, const std::string& pin) {
    auto* card = new (std::nothrow) FlipScoreItem();
    return engine::finishCreate(card, card && card->init(type, upperShadow, lowerShadow, upper, lower, pin));
}

// Defined here, where engine::Sequence is a complete type; the header only declares it for
// flipAction.
FlipScoreItem::~FlipScoreItem() = default;

bool FlipScoreItem::init(int cardType) {
    const char* name = cardName(cardType);
    if (!name) return false;
    const std::string base = std::string("flipscore-") + name;
    return init(cardType, base + "-upper-shadow.png", base + "-lower-shadow.png", base + "-upper.png",
                base + "-lower.png", "flipscore-pin.png");
}

bool FlipScoreItem::init(int cardType, const std::string& upperShadow, const std::string& lowerShadow,
                         const std::string& upper, const std::string& lower, const std::string& pinFrame) {
    if (!Node::init() || !cardName(cardType)) return false;
    type = cardType;
    value = " ";
    // Type 1 gives kinds 1 and 2, type 2 gives 3 and 4, type 3 gives 5 and 6.
    const int kind = 2 * cardType - 1;  // the upper half kind of the card type
    upperHalf = FlipScoreItemLabel::create(kind, upperShadow);
    lowerHalf = FlipScoreItemLabel::create(kind + 1, lowerShadow);
    upperFlap = FlipScoreItemLabel::create(kind, upper);
    lowerFlap = FlipScoreItemLabel::create(kind + 1, lower);
    separator = engine::DrawNode::create(2);
    if (!upperHalf || !lowerHalf || !upperFlap || !lowerFlap || !separator) return false;
    FlipScoreItemLabel* halves[] = {upperHalf, lowerHalf, upperFlap, lowerFlap};

    const float width = upperHalf->getWidth();
    // On outer cards the character sits 0.4 of the width from the inner edge: at -20 or 20 for a
    // width of 50. Middle cards keep the half width chosen by the label's setType.
    if (type != 2) {
        const float x = (type == 1 ? -0.4f : 0.4f) * width;
        for (FlipScoreItemLabel* half : halves) half->setTextPositionX(x);
    }
    upperFlap->setVisible(false);
    lowerFlap->setVisible(false);
    const float textHeight = upperFlap->getLettersRealHeight();
    // Scales the letters to 1.44 times the height of one half, as a character spans both. A half
    // of 50 with letters 90 high gives 72 / 90 = 0.8. A label without height keeps scale 1 rather
    // than dividing by zero.
    const float scale = textHeight > 0 ? upperFlap->getHeight() * 1.44f / textHeight : 1.0f;
    for (FlipScoreItemLabel* half : halves) half->setLettersScale(scale);
    addChild(upperHalf);
    addChild(lowerHalf);

    // Has to run before the next line, which reads the content size it sets: 2% of a half's
    // height, so 1 for a half of 50.
    drawSeparator(1.0f);
    const float t = separator->getContentSize().height;
    separator->setPositionY(-t / 2);
    addChild(separator);

    upperHalf->setPositionY(t / 2);
    lowerHalf->setPositionY(-t / 2);
    const float h = upperFlap->getHeight();
    // The anchors put both flaps' turning axis on the centre line of the card instead of on their
    // own edges. With h = 50 and t = 1 they are -0.01 and 0.01, half a point outside the upper
    // flap's lower edge and inside the lower flap's box.
    if (h > 0) {
        upperFlap->setAnchorPoint(engine::Vec2(0, -t / (2 * h)));
        lowerFlap->setAnchorPoint(engine::Vec2(0, t / (2 * h)));
    }
    // The character stays whole across the gap.
    upperHalf->setTextPositionY(upperHalf->getTextPositionY() - t / 2);
    upperFlap->setTextPositionY(upperFlap->getTextPositionY() - t / 2);
    lowerHalf->setTextPositionY(lowerHalf->getTextPositionY() + t / 2);
    lowerFlap->setTextPositionY(lowerFlap->getTextPositionY() + t / 2);

    if (type != 2) {
        pin = engine::Sprite::createWithSpriteFrameName(pinFrame);
        if (!pin) return false;
        if (type == 1) {
            pin->setAnchorPoint(engine::Vec2(0.35f, 0.65f));
            pin->setPositionX(-width);
            // The separator is drawn rightwards from its x, while a left card extends leftwards,
            // so it starts at the far edge.
            separator->setPositionX(-width);
        } else {
            pin->setAnchorPoint(engine::Vec2(0.7f, 0.65f));
            pin->setPositionX(width);
        }
        addChild(pin);
    }
    addChild(upperFlap);
    addChild(lowerFlap);
    // Needs the flaps to exist, since the action targets lowerFlap. The duration equals the
    // default, so it is the null flipAction that makes this first call build it.
    setTurnDuration(kFlipDuration / 2);
    setContentSize(engine::Size(width, upperHalf->getHeight() + lowerHalf->getHeight()));
    return flipAction != nullptr;
}

void FlipScoreItem::drawSeparator(float alpha) {
    const engine::Size size(upperHalf->getWidth(), upperHalf->getHeight() * 0.02f);
    separator->clear();
    separator->drawSolidRect(engine::Vec2(), engine::Vec2(size.width, size.height),
                             engine::Color4F(96 / 255.0f, 40 / 255.0f, 6 / 255.0f, alpha));
    separator->setContentSize(size);
}

void FlipScoreItem::setTurnDuration(float seconds) {
    if (flipAction && seconds == turnDuration) return;
    turnDuration = seconds;
    const engine::Vec3 quarter(90, 0, 0);
    // Runs on the upper flap, which turns away by 90 degrees before the lower flap turns for the
    // rest of kFlipDuration. The final call reads the upper half's text when it runs, not when it
    // is built, so one action serves every character.
    flipAction.reset(engine::Sequence::create(
        engine::RotateBy::create(turnDuration, quarter),
        engine::TargetedAction::create(lowerFlap, engine::RotateBy::create(kFlipDuration - turnDuration, quarter)),
        engine::Call::create([this] {
            lowerHalf->setText(upperHalf->getText());
            upperFlap->setVisible(false);
            lowerFlap->setVisible(false);
        })));
}

void FlipScoreItem::drawNewStepDuration() {
    // The random part is at most 0.0533 s either way. Half of the result, 0.0533 to 0.1067 s, goes
    // to the upper flap, which leaves the lower flap a positive share of the 0.16 s. An interval
    // shorter than 0.16 s means the next step cuts the flip before it ends.
    stepDuration = kFlipDuration + Lib::randFloat(-1, 1) * 0.08f / 1.5f;
    setTurnDuration(stepDuration / 2);
}

void FlipScoreItem::flipTo(const std::string& text, const Callback& callback) {
    // Read before the upper half is overwritten below. If a flip is being cut, this is the
    // character it was turning to.
    const std::string old = upperHalf->getText();
    upperFlap->setText(old);
    lowerFlap->setText(text);
    Callback cut;
    if (upperFlap->isRunning()) {
        upperFlap->stopAllActions();
        // The flip being cut no longer reaches its final call, so its character is put on the
        // lower half here.
        lowerHalf->setText(old);
        cut = std::move(pendingCallback);
        pendingCallback = nullptr;
    }
    if (lowerFlap->isRunning()) lowerFlap->stopAllActions();
    // The turns in flipAction are relative, so both flaps need their starting angles again, above
    // all after a cut: the upper goes from 0 to 90, the lower from -90 to 0.
    upperFlap->setRotation3D(engine::Vec3(0, 0, 0));
    lowerFlap->setRotation3D(engine::Vec3(-90, 0, 0));
    upperFlap->setVisible(true);
    lowerFlap->setVisible(true);
    // Hidden behind the upper flap until that falls, and the source from which the action later
    // fills the lower half.
    upperHalf->setText(text);
    pendingCallback = callback;
    upperFlap->runAction(engine::Sequence::create(flipAction.get(),
                                                  engine::Call::create([this] { finishFlip(); })));
    // Called last, when the new flip is fully set up, because the callback may itself start
    // another flip on this card.
    if (cut) cut(nullptr);
}

void FlipScoreItem::finishFlip() {
    // Taken out of the field before the call, so that a flip started by the callback can store its
    // own without losing it.
    Callback done = std::move(pendingCallback);
    pendingCallback = nullptr;
    if (done) done(nullptr);
}

void FlipScoreItem::endStepping() {
    if (!stepping) return;
    stepping = false;
    unschedule(&FlipScoreItem::makeFlip);
}

void FlipScoreItem::flipValue(const std::string& text) {
    if (text == value) {
        if (flipValueCallback) flipValueCallback(nullptr);
        return;
    }
    // Blanks and other non-digits have no place in the alphabet to step to, so they take a single
    // flip.
    if (text.empty() || !isDigit(text[0])) {
        endStepping();
        value = text;
        flipTo(text, flipValueCallback);
        return;
    }
    endStepping();
    const size_t current = alphabet.find(value);
    currentIndex = current == std::string::npos ? -1 : static_cast<int>(current);
    targetIndex = static_cast<int>(alphabet.find(text[0]));
    // From 8 to 3 gives -5, plus 10 is 5 flips: 9, 0, 1, 2, 3. A blank counts as -1, so reaching 4
    // also takes 5 flips, starting at 0.
    int steps = targetIndex - currentIndex;
    if (steps <= 0) steps += kAlphabetLength;
    drawNewStepDuration();
    stepping = true;
    // The count is of repeats after the first call, hence one less than the steps.
    schedule(&FlipScoreItem::makeFlip, stepDuration, static_cast<unsigned>(steps - 1), 0.0f);
    value = text;
}

void FlipScoreItem::makeFlip(float) {
    // Moves a blank's -1 to 0 and wraps 9 to 0.
    currentIndex = (currentIndex + 1) % kAlphabetLength;
    const std::string character(1, alphabet[static_cast<size_t>(currentIndex)]);
    if (currentIndex == targetIndex) {
        // The run is closed before flipTo, which may call the callback of a cut flip; a new run
        // started from there must not be unscheduled afterwards.
        stepping = false;
        unschedule(&FlipScoreItem::makeFlip);
        flipTo(character, flipValueCallback);
    } else {
        flipTo(character);
    }
}

void FlipScoreItem::singleFlipValue(const std::string& text, const Callback& callback) {
    if (text == upperHalf->getText()) {
        if (callback) callback(nullptr);
        return;
    }
    // Steps left over from a run would otherwise flip the card away from the new character.
    endStepping();
    value = text;
    drawNewStepDuration();
    flipTo(text, callback);
}

void FlipScoreItem::setValue(const std::string& text) {
    endStepping();
    value = text;
    // Flaps already turning are left alone; their action ends by copying the upper half to the
    // lower, so the card still settles on this text.
    upperHalf->setText(text);
    lowerHalf->setText(text);
}

void FlipScoreItem::stopFlipAnimation() {
    // Stops further steps and hides the flaps, but does not stop the action of a flip under way,
    // which can still fill the lower half and call its callback.
    endStepping();
    upperFlap->setVisible(false);
    lowerFlap->setVisible(false);
}

float FlipScoreItem::getWidgetWidth() const { return upperHalf->getWidth(); }

void FlipScoreItem::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (FlipScoreItemLabel* half : {upperHalf, lowerHalf, upperFlap, lowerFlap}) half->setOpacity(opacity);
    if (pin) pin->setOpacity(opacity);
    // The separator's alpha is part of its drawn rectangle, so it is redrawn, with 255 becoming
    // 1.0.
    drawSeparator(opacity / 255.0f);
}

}  // namespace zv
