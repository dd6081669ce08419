#pragma once

#include "core/flow/Callback.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <string>

namespace engine {
class Sequence;
class DrawNode;
class Sprite;
}  // namespace engine

namespace zv {

class FlipScoreItemLabel;

// One split-flap card. It shows one character; asked for a digit it steps
// through "0123456789" one flip at a time (wrapping after 9) at a slightly
// random interval D of its own, between 0.1067 and 0.2133 s. A flip lasts
// 0.16 s: the upper flap falls (D / 2), then the lower flap comes down.
//
// Card types: 1 left (with a pin), 2 middle, 3 right (with a pin).
class FlipScoreItem : public engine::Node {
public:
    static constexpr float kFlipDuration = 0.16f;
    static const char* const kAlphabet;

    // The default frames of the card type (already in the frame cache).
    static FlipScoreItem* create(int type);
    static FlipScoreItem* create(int type, const std::string& upperShadow, const std::string& lowerShadow,
                                 const std::string& upper, const std::string& lower, const std::string& pin);

    using engine::Node::init;
    virtual bool init(int type);
    virtual bool init(int type, const std::string& upperShadow, const std::string& lowerShadow,
                      const std::string& upper, const std::string& lower, const std::string& pin);

    // Steps to the character; the flip-value callback runs when it is there.
    void flipValue(const std::string& text);
    // One flip straight to the character; `callback` when it is there.
    void singleFlipValue(const std::string& text, const Callback& callback);
    // One flip, no stepping; `callback` (with null) after the flip. A flip
    // cut short by a newer one still calls its callback, at the cut.
    void flipTo(const std::string& text, const Callback& callback = Callback());
    // One step of a stepping run.
    void makeFlip(float dt);
    // Shows the character at once and ends a stepping run.
    void setValue(const std::string& text);
    // Ends the stepping run and hides the flaps.
    void stopFlipAnimation();
    void setFlipValueCallback(const Callback& callback) { flipValueCallback = callback; }
    const std::string& getValue() const { return value; }
    float getWidgetWidth() const;
    void setOpacity(uint8_t opacity) override;

    int getType() const { return type; }
    bool isStepping() const { return stepping; }
    // The step interval of the last run or single flip.
    float getStepDuration() const { return stepDuration; }
    FlipScoreItemLabel* getUpperHalf() const { return upperHalf; }
    FlipScoreItemLabel* getLowerHalf() const { return lowerHalf; }
    FlipScoreItemLabel* getUpperFlap() const { return upperFlap; }
    FlipScoreItemLabel* getLowerFlap() const { return lowerFlap; }
    engine::Sprite* getPin() const { return pin; }

protected:
    FlipScoreItem() = default;
    ~FlipScoreItem() override;

private:
    void drawNewStepDuration();
    // The flip is rebuilt only when the share of the upper turn changes.
    void setTurnDuration(float seconds);
    void endStepping();
    void finishFlip();
    void drawSeparator(float alpha);

    std::string value = " ";
    int type = 0;
    std::string alphabet = kAlphabet;
    FlipScoreItemLabel* upperHalf = nullptr;
    FlipScoreItemLabel* lowerHalf = nullptr;
    FlipScoreItemLabel* upperFlap = nullptr;
    FlipScoreItemLabel* lowerFlap = nullptr;
    engine::DrawNode* separator = nullptr;
    engine::Sprite* pin = nullptr;
    engine::RefPtr<engine::Sequence> flipAction;
    float turnDuration = kFlipDuration / 2;
    float stepDuration = kFlipDuration;
    Callback flipValueCallback;
    // The callback of the flip under way, called once at its end or cut.
    Callback pendingCallback;
    int currentIndex = -1;
    int targetIndex = -1;
    bool stepping = false;
};

}  // namespace zv
