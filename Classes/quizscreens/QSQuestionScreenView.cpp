/*
 * Builds the question screen's widgets for the visible size and animates its power-up buttons and
 * the way to the win/lose screen. initWidgets() scales the large widgets first, because the
 * power-ups are placed from the TV's scale and the tutorial rows from the power-ups' places; then
 * it hands the nodes with positions and scales to the screen's tool. Later calls reach the widgets
 * through getters that answer null while the screen is not initialised. The slides end in a
 * callback, and the group operations pass theirs to the last button of the group.
 */
#include "quizscreens/QSQuestionScreenView.h"

#include "core/config/Config.h"
#include "core/flow/ActionsDelayQueue.h"
#include "core/log/ZVLog.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/app/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "quizscreens/Answers.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/question/QuestionCounter.h"
#include "quizscreens/question/QuestionPanel.h"
#include "quizscreens/question/TV.h"
#include "ui/CommonButton.h"
#include "ui/Hourglass.h"
#include "ui/buttons/BookmarkButton.h"

namespace zv {
namespace {

// Logs an index outside 0-5, unlike getPowerUpButton(), which answers null silently. The
// operations ask here first, so a wrong index leaves a trace in the log while a button that merely
// does not exist now does not.
bool validPowerUp(int i) {
    if (i >= 0 && i < QSQuestionScreenView::kPowerUps) return true;
    ZV_LOG("--- question screen: no power-up button %d", i);
    return false;
}

// Both sides share the three kinds, so the index wraps at 3: button 4 gives 4 % 3 = 1, "copy-cat",
// the same as button 1. `i` must not be negative.
std::string kindOf(int i) {
    static const char* const kinds[] = {"remove-2", "copy-cat", "double-down"};
    return kinds[i % 3];
}

// Runs `done` at once, inside the caller, with a null argument; an unset callback is skipped.
void call(const Callback& done) {
    if (done) done(nullptr);
}

}  // namespace

std::string QSQuestionScreenView::getId() const { return "QSQuestionScreen"; }

// The members are used directly here and not through the getters, which answer null until the
// screen counts as initialised.
void QSQuestionScreenView::initWidgets() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    const bool adapted = Config::getInstance()->needAdaptation;

    questionCounter = QuestionCounter::create();
    questionTV = TV::create();
    alertTV = TV::create();
    playersPanel = PlayersPanel::create();
    answers = Answers::create();
    questionPanel = QuestionPanel::create();
    if (!questionCounter || !questionTV || !alertTV || !playersPanel || !answers || !questionPanel) {
        ZV_LOG("--- question screen: widgets could not be built");
        return;
    }

    const engine::Size counter = questionCounter->getContentSize();
    // Stretches the counter to the full screen width; its scaled height is then taken off the
    // space left for the TV and the question text.
    if (counter.width > 0) questionCounter->setScale(w / counter.width);
    const float counterHeight = counter.height * questionCounter->getScale();

    const engine::Size tv = questionTV->getContentSize();
    // The TV's share is 35% of the height, lowered only when the width limit bites. With w = 600,
    // h = 1000 and an 800 x 500 TV, s starts at 350 / 500 = 0.7, which gives 560, wider than 552;
    // s becomes 552 / 800 = 0.69 and tvHeight 345. Without adaptation the share stays 0.35 * h
    // whatever the TV measures.
    float tvHeight = 0.35f * h;
    if (adapted && tv.height > 0) {
        float s = tvHeight / tv.height;
        if (tv.width * s > 0.92f * w) s = 0.92f * w / tv.width;
        questionTV->setScale(s);
        tvHeight = s * tv.height;
    }
    alertTV->setScale(questionTV->getScale());
    alertTV->setVisible(false);

    playersPanel->getTimer()->setDuration(12000);
    playersPanel->setSize(engine::Size(0.94f * w, 0.11f * h));

    const engine::Size panel = answers->getContentSize();
    // Same pattern as the TV: fit the height to 33.5% of the screen, then fall back to the full
    // width if that would be too wide. The zero test keeps the division valid.
    if (adapted && panel.height > 0) {
        float s = 0.335f * h / panel.height;
        if (panel.width * s > w) s = w / panel.width;
        answers->setScale(s);
    }
    answers->setLocalZOrder(2);

    float letters = 1;
    // Letters are scaled to 4% of the screen height. The panel's width is divided by that scale,
    // so that a line of scaled letters still spans 0.84 * w.
    if (adapted && questionPanel->getLettersHeight() > 0) letters = 0.04f * h / questionPanel->getLettersHeight();
    questionPanel->setLettersScale(letters);
    const auto scaledHeight = [](const engine::Node* node) { return node->getContentSize().height * node->getScale(); };
    // The height is what remains of the screen after the counter, TV, players, answers and the
    // panel's own content height as it stands before this call. The scales of those widgets must
    // therefore be final by now.
    questionPanel->setSize(engine::Size(0.84f * w / letters, h - counterHeight - scaledHeight(questionTV) -
                                                                 scaledHeight(playersPanel) - scaledHeight(answers) -
                                                                 scaledHeight(questionPanel)));
    questionPanel->setLocalZOrder(100);

    // The order matters: the power-ups read the TV's scale, and the tutorial reads the power-ups'
    // scale and shown positions.
    initPowerUps(adapted, tvHeight, counterHeight);
    initTutorial();

    ScreenViewTool& tool = getScreenWidgets();
    // Node, position and scale are added together, so the n-th call of each kind concerns the same
    // widget. Scales must be set before a node is recorded.
    const auto record = [&tool](engine::Node* node, const engine::Vec2& position) {
        tool.addNode(node);
        tool.addPosition(position);
        tool.addScale(node->getScale());
    };
    const float tvBottom = h - tvHeight - counterHeight - 0.005f * h;
    const engine::Vec2 tvPosition(0.5f * (w - tv.width * questionTV->getScale()), tvBottom);
    const float answersHeight = scaledHeight(answers);
    record(questionCounter, engine::Vec2(0, h - counterHeight));
    record(questionTV, tvPosition);
    record(playersPanel, engine::Vec2(0.03f * w, 0));
    const float answersWidth = panel.width * answers->getScale();
    record(answers, engine::Vec2(0.5f * (w - answersWidth), 0.12f * h));
    // Power-ups are recorded at their hidden places, so they start beyond the screen edges and
    // slide in from there.
    for (int i = 0; i < kPowerUps; ++i) record(powerUpButtons[i], powerUpHiddenPositions[i]);
    record(alertTV, tvPosition);
    // Centred between the answers' top and the TV's bottom.
    record(questionPanel, engine::Vec2(0.5f * w, 0.5f * (tvBottom + 0.12f * h + answersHeight)));
    record(tutorialLayer, tutorialLayer->getPosition());
}

void QSQuestionScreenView::initPowerUps(bool adapted, float tvHeight, float counterHeight) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    float t = 1;
    engine::Vec2 shadow;
    for (int i = 0; i < kPowerUps; ++i) {
        BookmarkButton* button = BookmarkButton::create();
        if (!button) {
            ZV_LOG("--- question screen: power-up button %d could not be built", i);
            return;
        }
        // The first button fixes the scale `t` for all six, which keeps both columns the same
        // size. Without adaptation, or for a button without height, it stays 1.
        if (i == 0 && adapted && button->getContentSize().height > 0) t = 0.087148f * h / button->getContentSize().height;
        // The right column mirrors the left: the horizontal shadow shift taken from button 1 is
        // negated, and the picture is flipped below. Buttons 0-2 must be built before this point.
        if (i == 3) shadow = powerUpButtons[1]->getShadowShift();
        if (i >= 3) button->setShadowShift(engine::Vec2(-shadow.x, shadow.y));
        // Placed by their centres.
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        button->setLocalZOrder(10);
        button->setScale(t);
        button->setImage("powerup-" + kindOf(i) + "-active.png");
        if (i >= 3) button->setFlippedHorizontally(true);
        button->setVisible(false);
        powerUpButtons[i] = button;
    }
    const engine::Size size = powerUpButtons[0]->getContentSize();
    const float bw = size.width * t;
    const float bh = size.height * t;
    const float tvBottom = h - tvHeight - counterHeight - 0.005f * h;
    const float mid = tvBottom + 0.5f * questionTV->getContentSize().height * questionTV->getScale();
    // Rows are 1.05 button heights apart around the TV's middle. With mid = 600 and bh = 100 the
    // centres lie at 705, 600 and 495, from the top down.
    const float rows[3] = {mid + 1.05f * bh, mid, mid - 1.05f * bh};
    for (int i = 0; i < kPowerUps; ++i) {
        const bool left = i < 3;
        // Centres sit half a button inside the edge when shown and half a button outside when
        // hidden. For bw = 80 and w = 600, the left column moves between 40 and -40, the right one
        // between 560 and 640.
        powerUpShownPositions[i] = engine::Vec2(left ? 0.5f * bw : w - 0.5f * bw, rows[i % 3]);
        powerUpHiddenPositions[i] = engine::Vec2(left ? -0.5f * bw : w + 0.5f * bw, rows[i % 3]);
    }
    // Widgets are rebuilt with active icons, so flags left from an earlier showing have to go.
    powerUpsFadedOut.fill(false);
}

void QSQuestionScreenView::initTutorial() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    const ConfigFonts& fonts = Config::getInstance()->fonts;
    tutorialLayer = engine::Layer::create();
    tutorialLayer->setLocalZOrder(103);
    tutorialLayer->setCascadeOpacityEnabled(true);

    static const char* const texts[] = {"Remove 2 wrong answers", "Copy opponent's answer",
                                        "Double points for current question"};
    // One row beside each of the player's own buttons, level with its shown position; the loop
    // ends at the first button that does not exist.
    for (int k = 0; k < 3 && powerUpButtons[k]; ++k) {
        const BookmarkButton* button = powerUpButtons[k];
        const float bw = button->getContentSize().width * button->getScale();
        const float bh = button->getContentSize().height * button->getScale();
        engine::Node* row = engine::Node::create();
        row->setCascadeOpacityEnabled(true);
        row->setContentSize(engine::Size(0.97f * w - bw, bh));
        row->setAnchorPoint(engine::Vec2(0, 0.5f));
        row->setPosition(bw, powerUpShownPositions[k].y);
        engine::Sprite* arrow = engine::Sprite::create("tutorial_arrow.png");
        // An empty sprite stands in when the picture cannot be loaded, so the row still has a node
        // to measure and place.
        if (!arrow) arrow = engine::Sprite::create();
        arrow->setAnchorPoint(engine::Vec2(0, 0.5f));
        arrow->setPosition(0, 0.5f * bh);
        arrow->setScale(0.8f);
        row->addChild(arrow);
        engine::Label* label = engine::Label::create();
        fonts.answerFont.configureLabel(label);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        // The label gets the row's width less the arrow's unscaled width. The arrow is drawn at
        // 0.8, so a 100 wide arrow covers 80 and leaves a gap of 20 before the text.
        label->setDimensions(row->getContentSize().width - arrow->getContentSize().width, label->getDimensions().height);
        label->setPosition(arrow->getContentSize().width, 0.5f * bh);
        label->setString(texts[k]);
        row->addChild(label);
        tutorialLayer->addChild(row);
    }

    engine::Label* title = engine::Label::create();
    fonts.startScreenFont.configureLabel(title);
    title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    title->setPosition(0.5f * w, 0.5f * h);
    title->setString("DID YOU KNOW?");
    title->setTextColor(engine::Color4B(255, 255, 255, 255));
    tutorialLayer->addChild(title);

    engine::Label* description = engine::Label::create();
    fonts.matchingFont.configureLabel(description);
    description->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    description->setDimensions(0.95f * w, description->getDimensions().height);
    description->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    description->setString("Everyone (including you) gets 3 free Power-Ups per quiz!");
    description->setTextColor(engine::Color4B(255, 255, 255, 255));
    // Needs both strings set, since the heights depend on them. A title centred at 500 and 60 high
    // with a description 80 high gives 500 - 60 - 40 = 400.
    const float descriptionY =
        title->getPositionY() - title->getContentSize().height - 0.5f * description->getContentSize().height;
    description->setPosition(0.5f * w, descriptionY);
    tutorialLayer->addChild(description);

    buttonPowerUpsTutorialOk = CommonButton::create();
    if (buttonPowerUpsTutorialOk) {
        CommonButton* ok = buttonPowerUpsTutorialOk;
        const engine::Size okSize = ok->getContentSize();
        // Only the width is stretched, to 46% of the screen. Dividing the letters' horizontal
        // scale by `sx` cancels the stretch: with sx = 2 they get 0.6, which shows as 1.2, equal
        // to the vertical scale.
        const float sx = okSize.width > 0 ? 0.46f * w / okSize.width : 1;
        ok->setScaleX(sx);
        ok->setCascadeOpacityEnabled(true);
        ok->setLettersScale(1.2f / sx, 1.2f);
        ok->setText("OK");
        ok->setPosition(0.5f * w - 0.5f * okSize.width * sx,
                        descriptionY - 0.5f * description->getContentSize().height - 1.5f * okSize.height);
        tutorialLayer->addChild(ok);
    }
    tutorialLayer->setVisible(false);
}

BookmarkButton* QSQuestionScreenView::getPowerUpButton(int i) const {
    if (!isInited() || i < 0 || i >= kPowerUps) return nullptr;
    return powerUpButtons[i];
}

engine::Vec2 QSQuestionScreenView::getPowerUpShownPosition(int i) const {
    return i >= 0 && i < kPowerUps ? powerUpShownPositions[i] : engine::Vec2(0, 0);
}

engine::Vec2 QSQuestionScreenView::getPowerUpHiddenPosition(int i) const {
    return i >= 0 && i < kPowerUps ? powerUpHiddenPositions[i] : engine::Vec2(0, 0);
}

// Slides the button from wherever it is to its shown place, then runs `done`. Without a button
// nothing moves and `done` is not called.
void QSQuestionScreenView::showPowerUp(int i, const Callback& done) {
    BookmarkButton* button = validPowerUp(i) ? getPowerUpButton(i) : nullptr;
    if (!button) return;
    button->setVisible(true);
    // Ends a slide still running; otherwise a hide in progress would pull the button back and make
    // it invisible at its end.
    button->stopAllActions();
    auto* move = engine::Ease::create(
        engine::Easing::Out, engine::MoveTo::create(Config::getInstance()->slideTime, powerUpShownPositions[i]), 2.5f);
    button->runAction(engine::Sequence::create(move, engine::Call::create([done] { call(done); })));
}

void QSQuestionScreenView::hidePowerUp(int i, const Callback& done) {
    BookmarkButton* button = validPowerUp(i) ? getPowerUpButton(i) : nullptr;
    if (!button) return;
    // A button already out of sight has nothing to slide, so `done` runs inside this call.
    if (!button->isVisible()) {
        call(done);
        return;
    }
    auto* move = engine::Ease::create(
        engine::Easing::In, engine::MoveTo::create(Config::getInstance()->slideTime, powerUpHiddenPositions[i]), 2.5f);
    // Invisibility comes only after the slide, and before `done`, so the callback finds the button
    // already hidden.
    button->runAction(engine::Sequence::create(move, engine::Call::create([button, done] {
        button->setVisible(false);
        call(done);
    })));
}

void QSQuestionScreenView::showLeftPowerUps() {
    BookmarkButton* anchor = getPowerUpButton(1);
    if (!anchor) return;
    ActionsDelayQueue::getInstance().delay(anchor,
                                           {[this](void*) { showPowerUp(0, Callback()); },
                                            [this](void*) { showPowerUp(1, Callback()); },
                                            [this](void*) { showPowerUp(2, Callback()); }},
                                           0.1f);
}

// Only the step for button 2 carries `done`, so it is reported once and not once per button. If
// button 2 is already invisible, it runs as soon as that step does.
void QSQuestionScreenView::hideLeftPowerUps(const Callback& done) {
    BookmarkButton* anchor = getPowerUpButton(1);
    if (!anchor) return;
    ActionsDelayQueue::getInstance().delay(anchor,
                                           {[this](void*) { hidePowerUp(0, Callback()); },
                                            [this](void*) { hidePowerUp(1, Callback()); },
                                            [this, done](void*) { hidePowerUp(2, done); }},
                                           0.1f);
}

void QSQuestionScreenView::hideRightPowerUps(const Callback& done) {
    BookmarkButton* anchor = getPowerUpButton(1);
    if (!anchor) return;
    ActionsDelayQueue::getInstance().delay(anchor,
                                           {[this](void*) { hidePowerUp(3, Callback()); },
                                            [this](void*) { hidePowerUp(4, Callback()); },
                                            [this, done](void*) { hidePowerUp(5, done); }},
                                           0.1f);
}

void QSQuestionScreenView::setLeftPowerUpsHidden() {
    for (int i = 0; i < 3; ++i) {
        BookmarkButton* button = getPowerUpButton(i);
        if (!button) return;
        button->setVisible(false);
        // The place is reset too, so that the next showPowerUp() slides in from the edge.
        button->setPosition(powerUpHiddenPositions[i]);
    }
}

void QSQuestionScreenView::setPowerUpEnabled(int i, bool enabled) {
    if (!validPowerUp(i)) return;
    // The faded icon follows the touch state here, while setPowerUpFadedOut() alone changes the
    // icon and leaves touch as it was.
    setPowerUpFadedOut(i, !enabled);
    if (BookmarkButton* button = getPowerUpButton(i)) button->setEnabled(enabled);
}

void QSQuestionScreenView::setPowerUpFadedOut(int i, bool faded) {
    if (!validPowerUp(i)) return;
    BookmarkButton* button = getPowerUpButton(i);
    if (!button) return;
    button->setImage("powerup-" + kindOf(i) + "-" + (faded ? "faded" : "active") + ".png");
    // Set only after the icon has changed, so the flag matches what the button shows. Index 5 with
    // `faded` gives "powerup-double-down-faded.png".
    powerUpsFadedOut[i] = faded;
}

bool QSQuestionScreenView::isPowerUpFadedOut(int i) const {
    return i >= 0 && i < kPowerUps && isInited() && powerUpsFadedOut[i];
}

void QSQuestionScreenView::slideToRightAnswerButtons(const Callback& done) {
    if (Answers* panel = getAnswers()) panel->slideToRightAnswerButtons(done);
}

void QSQuestionScreenView::transformFromQuestionScreenToWinLoseScreen(const Callback& done) {
    PlayersPanel* strip = getPlayersPanel();
    Answers* panel = getAnswers();
    // Both widgets are needed for the transition; if one is absent, neither moves and `done` runs
    // at once, so the flow can go on.
    if (!strip || !panel) {
        call(done);
        return;
    }
    strip->slideDownHourglass();
    // The answers start 0.01 s after the hourglass. The lambda holds its own copy of `done`, which
    // goes on to the slide and is not called here.
    panel->scheduleOnce([this, done](float) { slideToRightAnswerButtons(done); }, 0.01f,
                        "transformFromQuestionScreenToWinLoseScreen");
}

}  // namespace zv
