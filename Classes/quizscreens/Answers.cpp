/*
 * Builds the four-button answer panel and passes texts, data, markers and effects on to its
 * buttons. init lays the buttons out once and remembers their places; after that the owner sets
 * listeners and gives the buttons data and texts. A touch comes back through pressed or released,
 * which hand the touched button's data to the matching listener. Enabled state, fonts and opacity
 * live in the buttons, while the panel keeps pointers, layout positions and listeners.
 */
#include "quizscreens/Answers.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/app/Director.h"
#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"
#include "ui/AnswerButton.h"

#include <algorithm>
#include <memory>
#include <new>

namespace zv {
namespace {

bool valid(int i) { return i >= 0 && i < 4; }

}  // namespace

Answers* Answers::create() {
    auto* panel = new (std::nothrow) Answers();
    return engine::finishCreate(panel, panel && panel->init());
}

bool Answers::init() {
    if (!engine::Node::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    background = engine::Sprite::create("ans-panel.png");
    if (!background) {
        ZV_LOG("--- answers: \"ans-panel.png\" is missing");
        // An empty sprite takes the place of the missing picture, so the size query below and the
        // later fade-out still have a sprite to work on.
        background = engine::Sprite::create();
    }
    const engine::Size panel = background->getContentSize();
    background->setPosition(0.5f * panel.width, 0.5f * panel.height);
    addChild(background);
    setContentSize(panel);
    for (int i = 0; i < 4; ++i) {
        AnswerButton* button = AnswerButton::create();
        // Other methods use the entries of buttons without a null check, so a panel short of one
        // button must not be created.
        if (!button) return false;
        const float height = button->getContentSize().height;
        // Rows count up from the bottom, and neighbours overlap by 0.004 of the visible height.
        // With a height of 1000 and buttons 100 high the step is 96, giving y = 293, 197, 101 and
        // 5 for buttons 0 to 3.
        const engine::Vec2 position(0.009f * visible.width,
                                    0.005f * visible.height + (3 - i) * (height - 0.004f * visible.height));
        button->setPosition(position);
        button->setButtonDownListener([this, i](engine::Ref*) { pressed(i); });
        button->setButtonUpListener([this, i](engine::Ref*) { released(i); });
        button->setTag(i);
        addChild(button);
        buttons[i] = button;
        buttonPositions[i] = position;
    }
    setScale(1);
    return true;
}

void Answers::pressed(int i) {
    if (!answerDownListener) return;
    setTouchEnabled(false);
    // The copy keeps the function alive during the call, even if the owner sets another down
    // listener from inside it.
    const Listener listener = answerDownListener;
    listener(buttons[i]->getData());
}

void Answers::released(int i) {
    if (!answerUpListener) return;
    const Listener listener = answerUpListener;
    listener(buttons[i]->getData());
}

AnswerButton* Answers::getButton(int i) const { return valid(i) ? buttons[i] : nullptr; }

void Answers::setEnabled(bool enabled) {
    for (AnswerButton* button : buttons) button->setEnabled(enabled);
}

void Answers::setTouchEnabled(bool enabled) {
    for (AnswerButton* button : buttons) button->setTouchEnabled(enabled);
}

// Compares t, the widest text measured in button 0's accent font, with the label width l. For l =
// 200, a t of 150 gives 1, 220 gives 200 / 220 = 0.91, 300 gives 1 again, 440 gives 380 / 440 =
// 0.86, and 500 returns false.
bool Answers::tuneLettersScale(const std::array<std::string, 4>& texts) {
    AnswerButton* first = buttons[0];
    first->accentAnswer(true);
    const float l = first->getAnswerLabelWidth();
    float t = 0;
    for (const std::string& text : texts) t = std::max(t, first->getAnswerTextWidth(text));
    float s = 1;
    if (t < l) {
        s = 1;
    } else if (1.22f * l > t) {
        s = l / t;
    } else if (2 * l > t) {
        s = 1;
    } else if (2.3f * l > t) {
        s = 1.9f * l / t;
    } else {
        return false;
    }
    for (AnswerButton* button : buttons) button->setLettersTuneScale(s);
    return true;
}

void Answers::showAnswers(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    const std::array<std::string, 4> texts{a, b, c, d};
    // The result is not checked: texts too wide for any scale are still shown, at the scale the
    // buttons already had.
    tuneLettersScale(texts);
    for (int i = 0; i < 4; ++i) buttons[i]->showAnswer(texts[i]);
    setEnabled(true);
}

void Answers::setAnswersData(const AnswerButtonData& first, const AnswerButtonData& second,
                             const AnswerButtonData& third, const AnswerButtonData& fourth) {
    buttons[0]->setData(first);
    buttons[1]->setData(second);
    buttons[2]->setData(third);
    buttons[3]->setData(fourth);
}

void Answers::accentAnswer(int k) {
    for (int i = 0; i < 4; ++i) {
        if (i == k) {
            buttons[i]->accentAnswer(true);
        } else {
            buttons[i]->fadeHalfAnswer();
        }
    }
}

void Answers::disableAnswer(int i) {
    if (!valid(i)) {
        ZV_LOG("--- answers: no button %d", i);
        return;
    }
    buttons[i]->setEnabled(false);
    buttons[i]->fadeHalfAnswer();
}

void Answers::hideAnswers() {
    for (AnswerButton* button : buttons) button->hideAnswer();
}

void Answers::showPlayer1Marker(int i, int kind) {
    if (valid(i)) {
        buttons[i]->showPlayer1Marker(kind);
    } else {
        ZV_LOG("--- answers: no button %d", i);
    }
}

void Answers::showPlayer2Marker(int i, int kind) {
    if (valid(i)) {
        buttons[i]->showPlayer2Marker(kind);
    } else {
        ZV_LOG("--- answers: no button %d", i);
    }
}

void Answers::hidePlayersMarkers() {
    for (AnswerButton* button : buttons) {
        button->showPlayer1Marker(AnswerButton::kNoMarker);
        button->showPlayer2Marker(AnswerButton::kNoMarker);
    }
}

void Answers::slideToRightAnswerButtons(const Callback& done) {
    background->runAction(engine::FadeOut::create(0.2f));
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    // The counter is shared with the scheduled function because it must outlive this call; each
    // tick takes the next button, and a tick past button 3 does nothing.
    auto run = std::make_shared<int>(0);
    schedule(
        [this, run, width, done](float) {
            const int k = (*run)++;
            if (!valid(k)) return;
            AnswerButton* button = buttons[k];
            const engine::Vec2 target(1.1f * width, button->getPositionY());
            auto* move = engine::Ease::create(engine::Easing::In,
                                              engine::MoveTo::create(Config::getInstance()->slideTime, target), 2.5f);
            button->runAction(engine::Sequence::create(move, engine::Call::create([button, k, done] {
                button->setOpacity(0);
                button->setEnabled(false);
                // All buttons slide for the same time, so button 3, which starts last, also
                // arrives last and reports the end.
                if (k == 3 && done) done(nullptr);
            })));
        },
        0.05f, 3, 0, "1");
}

engine::Size Answers::getAnswerButtonSize(int i) const {
    if (!valid(i)) {
        ZV_LOG("--- answers: no button %d", i);
        return engine::Size(0, 0);
    }
    const engine::Size size = buttons[i]->getContentSize();
    // Only the panel's own scale counts, not its parents': a 300 by 80 button in a panel scaled
    // 0.5 gives 150 by 40.
    return engine::Size(size.width * getScale(), size.height * getScale());
}

engine::Vec2 Answers::getAnswerButtonPosition(int i) const {
    if (!valid(i)) {
        ZV_LOG("--- answers: no button %d", i);
        return engine::Vec2(0, 0);
    }
    return convertToWorldSpace(buttonPositions[i]);
}

}  // namespace zv
