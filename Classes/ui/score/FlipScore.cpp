/*
 * Builds a row of cards and spreads a text over them from the right, padding with blanks. The
 * three ways to change the text (setting, stepping, single flip) share one path: compare with the
 * stored value, split the text with charactersFor, store it, then hand each card its character.
 * The animated ways join the cards' completions into one callback, which works because a card with
 * nothing to change reports too. The cards are created once in init and are positioned from the
 * width of the first middle card.
 */
#include "ui/score/FlipScore.h"

#include "core/Lib.h"
#include "core/flow/AsyncTools.h"
#include "ui/score/FlipScoreItem.h"

#include "engine/base/Create.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace zv {
namespace {

// The default skin, in the order of init's frames.
const std::vector<std::string>& defaultFrames() {
    // init reads these by index, so the order is fixed: flaps at 0 to 5, their shadows six places
    // further on at 6 to 11, the pin at 12.
    static const std::vector<std::string> frames = {
        "flipscore-left-upper.png",          "flipscore-left-lower.png",          "flipscore-middle-upper.png",
        "flipscore-middle-lower.png",        "flipscore-right-upper.png",         "flipscore-right-lower.png",
        "flipscore-left-upper-shadow.png",   "flipscore-left-lower-shadow.png",   "flipscore-middle-upper-shadow.png",
        "flipscore-middle-lower-shadow.png", "flipscore-right-upper-shadow.png", "flipscore-right-lower-shadow.png",
        "flipscore-pin.png"};
    return frames;
}

}  // namespace

FlipScore* FlipScore::create(int count) {
    auto* row = new (std::nothrow) FlipScore();
    return engine::finishCreate(row, row && row->init(count));
}

FlipScore* FlipScore::create(int count, const std::string& leftUpper, const std::string& leftLower,
                             const std::string& middleUpper, const std::string& middleLower,
                             const std::string& rightUpper, const std::string& rightLower,
                             const std::string& leftUpperShadow, const std::string& leftLowerShadow,
                             const std::string& middleUpperShadow, const std::string& middleLowerShadow,
                             const std::string& rightUpperShadow, const std::string& rightLowerShadow,
                             const std::string& pin) {
    auto* row = new (std::nothrow) FlipScore();
    // Same index order as defaultFrames, not the argument order of FlipScoreItem::create, which
    // takes the shadows first.
    const std::vector<std::string> frames = {leftUpper,         leftLower,         middleUpper,     middleLower,
                                             rightUpper,        rightLower,        leftUpperShadow, leftLowerShadow,
                                             middleUpperShadow, middleLowerShadow, rightUpperShadow,
                                             rightLowerShadow,  pin};
    return engine::finishCreate(row, row && row->init(count, frames));
}

bool FlipScore::init(int count) {
    // Tested here as well as in the other init, so that a refused count does not load the sheet.
    if (count < 2) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("flipscore.plist", "flipscore.png");
    return init(count, defaultFrames());
}

bool FlipScore::init(int count, const std::vector<std::string>& f) {
    // Exactly 13 frames are needed, since the cards below read up to f[12] without further checks.
    if (count < 2 || f.size() != 13 || !Node::init()) return false;
    // Each card: upper shadow, lower shadow, upper flap, lower flap, pin.
    auto add = [this, &f](int type, size_t flap, size_t shadow) {
        // For the left card, flap 0 and shadow 6 give f[6] and f[7] as the halves that stay, f[0]
        // and f[1] as the flaps.
        FlipScoreItem* card = FlipScoreItem::create(type, f[shadow], f[shadow + 1], f[flap], f[flap + 1], f[12]);
        if (!card) return false;
        addChild(card);
        cards.push_back(card);
        return true;
    };
    if (!add(1, 0, 6)) return false;
    // A count of 2 makes no middle cards; a count of 5 makes three.
    for (int i = 0; i < count - 2; ++i)
        if (!add(2, 2, 8)) return false;
    if (!add(3, 4, 10)) return false;
    updateFlipCardsPositions();
    return true;
}

void FlipScore::updateFlipCardsPositions() {
    const size_t n = cards.size();
    // Two cards have no middle card to measure. Both keep their position, the left one extending
    // left of its origin and the right one to the right, and the content size is not set here.
    if (n < 3) return;
    // Middle cards extend right from their x. With 5 cards 30 wide, c is 90 and d is 45, so they
    // stand at -45, -15 and 15, and the outer cards at -44 and 44.
    const float b = cards[1]->getWidgetWidth();
    const float c = b * static_cast<float>(n - 2);
    const float d = std::floor(c / 2);
    for (size_t i = 1; i + 1 < n; ++i) cards[i]->setPositionX(b * static_cast<float>(i - 1) - d);
    // The outer cards overlap their neighbours by about a point.
    cards.front()->setPositionX(1 - d);
    cards.back()->setPositionX(d - 1);
    setContentSize(engine::Size(c + cards.front()->getContentSize().width + cards.back()->getContentSize().width,
                                cards.front()->getContentSize().height));
}

std::vector<std::string> FlipScore::charactersFor(const std::string& text) const {
    const size_t n = cards.size();
    const size_t shown = std::min(n, text.size());
    std::vector<std::string> characters(n, " ");
    // Filled from the last character backwards. On 5 cards "42" gives three blanks, "4" and "2",
    // while "1234567" gives "34567". An empty text leaves every card blank.
    for (size_t j = 0; j < shown; ++j) characters[n - 1 - j] = std::string(1, text[text.size() - 1 - j]);
    return characters;
}

void FlipScore::setValue(const std::string& text) {
    if (text == value) return;
    const std::vector<std::string> characters = charactersFor(text);
    value = text;
    for (size_t i = 0; i < cards.size(); ++i) cards[i]->setValue(characters[i]);
}

void FlipScore::flipValue(const std::string& text, const Callback& callback) {
    if (text == value) {
        if (callback) callback(nullptr);
        return;
    }
    // The join waits for as many calls as there are cards, so each card has to report exactly
    // once, including those whose character stays the same.
    const Callback join =
        callback ? AsyncTools::createWaitCallback(callback, static_cast<int32_t>(cards.size())) : Callback();
    // Set on all cards before the first one flips, because a card that already has its character
    // calls it from inside flipValue. An empty join is set too, replacing the one from an earlier
    // run.
    for (FlipScoreItem* card : cards) card->setFlipValueCallback(join);
    const std::vector<std::string> characters = charactersFor(text);
    // Stored before the cards start, as the callback can run within the loop below. Going from "5"
    // to " 5" changes the text but no card, so all of them report at once, and getValueStr already
    // returns the new text.
    value = text;
    for (size_t i = 0; i < cards.size(); ++i) cards[i]->flipValue(characters[i]);
}

void FlipScore::flipValue(int number, const Callback& callback) { flipValue(zv::to_string(number), callback); }

void FlipScore::singleFlipValue(const std::string& text, const Callback& callback) {
    if (text == value) {
        if (callback) callback(nullptr);
        return;
    }
    const Callback join =
        callback ? AsyncTools::createWaitCallback(callback, static_cast<int32_t>(cards.size())) : Callback();
    const std::vector<std::string> characters = charactersFor(text);
    value = text;
    // The join travels with the call here, so the callback stored for stepping runs stays as it
    // was.
    for (size_t i = 0; i < cards.size(); ++i) cards[i]->singleFlipValue(characters[i], join);
}

void FlipScore::singleFlipValue(int number) { singleFlipValue(zv::to_string(number)); }

void FlipScore::stopFlipAnimation() {
    for (FlipScoreItem* card : cards) card->stopFlipAnimation();
}

void FlipScore::clear() {
    // Setting the value ends the stepping but leaves flaps visible, and does nothing if the text
    // is already empty, so the stop that follows is needed in both cases.
    setValue("");
    stopFlipAnimation();
}

void FlipScore::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    // Passed on by hand because each card has to redraw its separator with the new alpha.
    for (FlipScoreItem* card : cards) card->setOpacity(opacity);
}

// Converts the whole stored text, including left characters that had no card to show them.
int FlipScore::getValueInt() const { return zv::stoi(value); }

}  // namespace zv
