#pragma once

#include "core/flow/Callback.h"

#include "engine/scene/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class FlipScoreItem;

// A row of split-flap cards (a left card, middle cards, a right card)
// showing a text right-aligned, one character a card. Texts longer than the
// row lose their left characters; shorter ones leave blank cards.
class FlipScore : public engine::Node {
public:
    // The default skin of the "flipscore.plist" sheet; null below 2 cards.
    static FlipScore* create(int count);
    // A skin of 13 frames already in the frame cache: left, middle and right
    // upper and lower flaps, the same six shadows (the halves that stay),
    // then the pin.
    static FlipScore* create(int count, const std::string& leftUpper, const std::string& leftLower,
                             const std::string& middleUpper, const std::string& middleLower,
                             const std::string& rightUpper, const std::string& rightLower,
                             const std::string& leftUpperShadow, const std::string& leftLowerShadow,
                             const std::string& middleUpperShadow, const std::string& middleLowerShadow,
                             const std::string& rightUpperShadow, const std::string& rightLowerShadow,
                             const std::string& pin);

    using engine::Node::init;
    virtual bool init(int count);
    virtual bool init(int count, const std::vector<std::string>& frames);

    void setScale(float scale) override { Node::setScale(scale); }
    void setOpacity(uint8_t opacity) override;

    // At once; nothing when the text is the one shown.
    void setValue(const std::string& text);
    // Every card steps to its character; `callback` (with null) once every
    // card has finished, at once when the text is the one shown.
    void flipValue(const std::string& text, const Callback& callback);
    void flipValue(const std::string& text) { flipValue(text, Callback()); }
    void flipValue(int number) { flipValue(number, Callback()); }
    void flipValue(int number, const Callback& callback);
    // Every changed card flips once, straight to its character.
    void singleFlipValue(const std::string& text, const Callback& callback);
    void singleFlipValue(const std::string& text) { singleFlipValue(text, Callback()); }
    void singleFlipValue(int number);
    void stopFlipAnimation();
    // Every card blank, no animation.
    void clear();

    const std::string& getValueStr() const { return value; }
    int getValueInt() const;
    const std::vector<FlipScoreItem*>& getCards() const { return cards; }
    void updateFlipCardsPositions();

protected:
    FlipScore() = default;

private:
    // The character of each card for the text, left card first.
    std::vector<std::string> charactersFor(const std::string& text) const;

    std::string value;
    std::vector<FlipScoreItem*> cards;  // children
};

}  // namespace zv
