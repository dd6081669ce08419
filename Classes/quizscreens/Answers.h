#pragma once

#include "core/flow/Callback.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "ui/AnswerButtonData.h"

#include <array>
#include <functional>
#include <string>

namespace engine {
class Sprite;
}  // namespace engine

namespace zv {

class AnswerButton;

// The panel of the four answer buttons of the question screen, button 0 at
// the top. A press with a down listener set turns all four off before it is
// reported, so one press per question reaches the owner until the buttons
// are enabled again. Knows nothing of questions: the question screen drives
// it. Main thread only.
class Answers : public engine::Node {
public:
    using Listener = std::function<void(AnswerButtonData&)>;

    static Answers* create();
    void setScale(float scale) override { Node::setScale(scale); }
    bool init() override;
    virtual void setEnabled(bool enabled);

    // The texts of buttons 0-3 fade in under one common letters scale; all
    // four buttons enabled.
    void showAnswers(const std::string& a, const std::string& b, const std::string& c, const std::string& d);
    void setAnswersData(const AnswerButtonData& first, const AnswerButtonData& second, const AnswerButtonData& third,
                        const AnswerButtonData& fourth);
    // Button k in the accent fonts, the others at half opacity; any other k
    // dims all four.
    void accentAnswer(int k);
    void disableAnswer(int i);
    void hideAnswers();
    void setTouchEnabled(bool enabled);
    void showPlayer1Marker(int i, int kind);
    void showPlayer2Marker(int i, int kind);
    void hidePlayersMarkers();
    void setAnswerUpListener(const Listener& listener) { answerUpListener = listener; }
    void setAnswerDownListener(const Listener& listener) { answerDownListener = listener; }
    // The buttons leave to the right one after the other; `done` once the
    // last has gone. They never come back: the screen builds a fresh panel.
    void slideToRightAnswerButtons(const Callback& done);

    // Zero for an index outside 0-3.
    engine::Size getAnswerButtonSize(int i) const;
    // Where the layout put button i, in world coordinates, even while it
    // slides away.
    engine::Vec2 getAnswerButtonPosition(int i) const;

    // Chooses the tune scale that lets the four texts fit the buttons;
    // false (tune scales kept) when they cannot be made to fit.
    bool tuneLettersScale(const std::array<std::string, 4>& texts);

    AnswerButton* getButton(int i) const;
    engine::Sprite* getBackground() const { return background; }

protected:
    Answers() = default;

private:
    void pressed(int i);
    void released(int i);

    engine::Sprite* background = nullptr;
    std::array<AnswerButton*, 4> buttons{};
    std::array<engine::Vec2, 4> buttonPositions{};
    Listener answerUpListener;
    Listener answerDownListener;
};

}  // namespace zv
