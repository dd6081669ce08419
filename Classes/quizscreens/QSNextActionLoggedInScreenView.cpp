/*
 * Builds the ten widgets of the screen, works out their resting places from the visible size and
 * runs their entrance. Building is all or nothing: the widgets are created and checked together
 * before the fields and the widget tool receive them, so a failed build leaves every getter null.
 * The order of registration is a contract, since screen states address widgets by it and
 * hasWidgets looks for the main button in its slot. The animated methods ask hasWidgets first, and
 * those that take a `done` still call it when there is nothing to move.
 */
#include "quizscreens/QSNextActionLoggedInScreenView.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "quizscreens/results/ResultFlipScore.h"
#include "ui/UIHelper.h"
#include "ui/CommonButton.h"
#include "ui/LabelRichTTF.h"
#include "ui/score/FlipScore.h"
#include "ui/text/Link.h"

#include "engine/actions/Ease.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/app/Director.h"
#include "engine/text/Label.h"

#include <memory>
#include <vector>

namespace zv {
namespace {

// The scale that brings a length b to a length a. A b of zero or less gives 1, so an empty label
// cannot cause a division by zero.
float ratio(float a, float b) { return b > 0 ? a / b : 1.0f; }

// A null result is left to buildWidgets, which then gives up the whole build.
engine::Label* makeLabel(const FontConfigTTF& font, const std::string& text) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    font.configureLabel(label);
    label->setString(text);
    return label;
}

CommonButton* makeButton(const std::string& text) {
    CommonButton* button = CommonButton::create();
    if (button) button->setText(text);
    return button;
}

// A move of the common duration, eased in at rate 2.5, then `done`.
engine::FiniteTimeAction* slide(const engine::Vec2& to, const Callback& done) {
    auto* move =
        engine::Ease::create(engine::Easing::In, engine::MoveTo::create(Config::getInstance()->slideTime, to), 2.5f);
    // `done` is captured by copy because the action runs long after this call has returned. An
    // empty one is allowed and simply ends the move.
    return engine::Sequence::create(move, engine::Call::create([done] {
        if (done) done(nullptr);
    }));
}

}  // namespace

std::string QSNextActionLoggedInScreenView::getId() const { return "QSNextActionLoggedInScreen"; }

void QSNextActionLoggedInScreenView::forgetWidgets() {
    totalScore = nullptr;
    totalCaption = nullptr;
    firstLabel = nullptr;
    secondLabel = nullptr;
    mainButton = nullptr;
    friendButton = nullptr;
    noButton = nullptr;
    yesButton = nullptr;
    homeLink = nullptr;
    freeText = nullptr;
}

// Pointers from an earlier build are dropped first, so that a failed rebuild cannot leave the
// getters pointing at old widgets.
void QSNextActionLoggedInScreenView::initWidgets() {
    forgetWidgets();
    if (!buildWidgets()) {
        ZV_LOG("--- next-action screen: widgets could not be built");
        forgetWidgets();
    }
}

bool QSNextActionLoggedInScreenView::buildWidgets() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const Config* config = Config::getInstance();
    const ConfigFonts& fonts = config->fonts;
    // A background scale of zero or less would collapse the total and the buttons, so it counts as
    // 1.
    const float s = config->backgroundScale.x > 0 ? config->backgroundScale.x : 1.0f;

    FlipScore* score = ResultFlipScore::create(4);
    engine::Label* caption = makeLabel(fonts.panelFont, "Total Points");
    engine::Label* first = makeLabel(fonts.largeTextFont, "Great Progress!");
    engine::Label* second = makeLabel(fonts.largeTextFont, "Keep going...");
    LabelRichTTF* text = LabelRichTTF::create();
    CommonButton* main = makeButton("Play Random Opponent");
    CommonButton* friendly = makeButton("Play a Friend");
    CommonButton* no = makeButton("Not Really");
    CommonButton* yes = makeButton("Yes!");
    Link* link = Link::createWithTTF(fonts.largeTextFont, "Return Home");
    // This check comes before any field or the tool is touched; below it the pointers are used
    // without further tests.
    if (!score || !caption || !first || !second || !text || !main || !friendly || !no || !yes || !link) return false;

    // 1, 2: the total and its caption.
    score->setScale(1.7f * s);
    score->setValue("");
    const float f = score->getContentSize().height;
    const float fw = score->getContentSize().width * score->getScale();
    const float fh = f * score->getScale();
    totalScorePosition = engine::Vec2(0.5f * W, 0.66f * H);
    // The caption gets 0.28 of the scaled height of the total: with fh = 200 and a natural height
    // of 40 the scale is 56 / 40 = 1.4.
    caption->setScale(ratio(0.28f * fh, caption->getContentSize().height));
    captionPosition = engine::Vec2(0.5f * W - 0.02f * fw, 0.66f * H + 0.7f * fh);

    // 3-6: the labels and the free text around the line N.
    const float n = (1.5f * 0.11f * H + 0.66f * H - f / 2 + 0.1f * H) / 2;
    // The first label takes 7% of the screen height, and the other texts derive from its scale.
    // With H = 1000 and a natural height of 50 it is 1.4, the second label 0.98 and the free
    // text's letters 0.84.
    const float firstScale = ratio(0.07f * H, first->getContentSize().height);
    first->setScale(firstScale);
    second->setScale(0.7f * firstScale);
    // n lies midway between 0.265 H and the line half the unscaled height f below the total's
    // position. With H = 1000 and f = 100 that is (265 + 610) / 2 = 437.5; one label goes above
    // it, the other below.
    const engine::Vec2 firstPosition(0.5f * W, n + 0.6f * first->getContentSize().height * firstScale);
    const engine::Vec2 secondPosition(0.5f * W, n - 0.6f * second->getContentSize().height * second->getScale());
    text->setFont(fonts.largeTextFont, fonts.largeTextFont);
    text->setSize(engine::Size(0.86f * W, 0.3f * H));
    text->setLettersScale(0.6f * firstScale);
    text->initLineHeightFromFont();
    text->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    text->setString("");
    text->setOpacity(0);
    const engine::Vec2 textPosition(0.5f * W, n);

    // 7, 8: the main and the friend button wait below the screen.
    main->setScale(s);
    friendly->setScale(s);
    const float bw = main->getContentSize().width * s;
    const float bh = main->getContentSize().height * s;
    // x is a left edge: with W = 800 and bw = 500 it is 150, which leaves 150 on both sides. The
    // friend button uses the same x.
    const float x = (W - bw) / 2;
    // Main and friend button lie half a height above and below 0.2 H, so two equally tall buttons
    // stack edge to edge.
    mainButtonPosition = engine::Vec2(x, 0.2f * H + bh / 2);
    mainButtonStartPosition = engine::Vec2(x, -0.1f * H);
    friendButtonPosition = engine::Vec2(x, 0.2f * H - friendly->getContentSize().height * s / 2);
    friendButtonStartPosition = engine::Vec2(x, -0.1f * H);
    // The entrance moves this button but does not change its visibility.
    friendly->setVisible(false);

    // 9: the review answers side by side, centred on 0.28 H.
    engine::Vec2 answerPositions[2];
    CommonButton* answers[2] = {no, yes};
    for (int i = 0; i < 2; ++i) {
        CommonButton* button = answers[i];
        const engine::Size size = button->getContentSize();
        const float sx = ratio(0.42f * W, size.width);
        const float sy = ratio(0.26f * 0.42f * W, size.height);
        button->setScaleX(sx);
        button->setScaleY(sy);
        // The button is stretched unevenly, so the letters are scaled back in x to keep their
        // shape. With W = 1000 and a natural size of 300 x 100, sx is 1.4 and sy 1.092; the
        // letters get 0.858 and 1.1, which is about 1.2 on screen in both directions.
        button->setLettersScale(ratio(sy * 1.1f, sx), 1.1f);
        button->setVisible(false);
        const float w = size.width * sx;
        const float h = size.height * sy;
        // The gap between the answers is 0.02 W: with W = 1000 and w = 420 they span 70 to 490 and
        // 510 to 930.
        answerPositions[i] = engine::Vec2(i == 0 ? 0.49f * W - w : 0.51f * W, 0.28f * H - h / 2);
    }

    // 10: the home link.
    link->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    link->setScale(0.5f * UIHelper::getInstance()->labelScale);
    link->setVisible(false);

    totalScore = score;
    totalCaption = caption;
    firstLabel = first;
    secondLabel = second;
    freeText = text;
    mainButton = main;
    friendButton = friendly;
    noButton = no;
    yesButton = yes;
    homeLink = link;

    // 11: the list, in the order the screen states address it.
    ScreenViewTool& tool = getScreenWidgets();
    // Scales are read back from the nodes, so this table has to follow the scaling above. The two
    // answers differ in x and y scale, which one float cannot hold, and are listed with 1.
    const struct {
        engine::Node* node;
        engine::Vec2 position;
        float scale;
        bool placed;  // else it waits at its start position
    } widgets[] = {
        {score, totalScorePosition, score->getScale(), true},
        {caption, captionPosition, caption->getScale(), true},
        {first, firstPosition, first->getScale(), true},
        {second, secondPosition, second->getScale(), true},
        {text, textPosition, text->getScale(), true},
        {main, mainButtonPosition, main->getScale(), false},
        {friendly, friendButtonPosition, friendly->getScale(), false},
        {no, answerPositions[0], 1, true},
        {yes, answerPositions[1], 1, true},
        {link, engine::Vec2(0.5f * W, 0.18f * H), link->getScale(), true},
    };
    for (const auto& widget : widgets) {
        if (widget.placed) widget.node->setPosition(widget.position);
        // Node, position and scale go into three parallel lists, so each round must add one to
        // each. The position is the resting place even for a button that still waits below the
        // screen.
        tool.addNode(widget.node);
        tool.addPosition(widget.position);
        tool.addScale(widget.scale);
    }
    main->setPosition(mainButtonStartPosition);
    friendly->setPosition(friendButtonStartPosition);
    return true;
}

// Slot 5, counted from 0, is the main button in the table of buildWidgets. A change to that
// table's order or length has to be repeated here, or the entrance falls back to its path without
// widgets.
bool QSNextActionLoggedInScreenView::hasWidgets() const {
    const std::vector<engine::Node*>& nodes = getScreenWidgets().getNodes();
    return mainButton && nodes.size() == 10 && nodes[5] == mainButton;
}

void QSNextActionLoggedInScreenView::transformFromResultScreenToNextActionScreenLoggedIn(const Callback& done) {
    if (!hasWidgets()) {
        ZV_LOG("--- next-action screen: entrance without its widgets");
        setVisible(true);
        if (done) done(nullptr);
        return;
    }
    // Step i runs at tick i: two ticks 0.1 s apart, the first 0.1 s from now.
    std::vector<Callback> steps;
    // The callback is empty because the main button is not the last to arrive; the friend button
    // starts later with the same duration and reports for both.
    steps.push_back([this](void*) { slideInPlayAgainButton(Callback()); });
    // The total and its caption are the morph's to show: it copies them
    // from the screen before.
    const Callback arrived = [done](void*) {
        if (done) done(nullptr);
    };
    steps.push_back([this, arrived](void*) { friendButton->runAction(slide(friendButtonPosition, arrived)); });
    // The counter is shared through a pointer, so it keeps its value between ticks even if the
    // scheduled function is copied.
    auto next = std::make_shared<size_t>(0);
    mainButton->schedule(
        [steps, next](float) {
            const size_t i = (*next)++;
            // A tick beyond the last step does nothing.
            if (i < steps.size()) steps[i](nullptr);
        },
        0.1f, static_cast<unsigned>(steps.size() - 1), 0.0f, kEntranceKey);
}

void QSNextActionLoggedInScreenView::fadeIn(engine::Node* node) {
    if (!node) return;
    // An earlier fade still running would go on changing the opacity against the new one.
    node->stopAllActions();
    node->setOpacity(0);
    node->runAction(engine::FadeIn::create(Config::getInstance()->slideTime));
}

void QSNextActionLoggedInScreenView::showNextScreenLabel1() {
    if (hasWidgets()) fadeIn(firstLabel);
}

void QSNextActionLoggedInScreenView::showNextScreenLabel2() {
    if (hasWidgets()) fadeIn(secondLabel);
}

void QSNextActionLoggedInScreenView::slideInPlayAgainButton(const Callback& done) {
    if (!hasWidgets()) {
        if (done) done(nullptr);
        return;
    }
    mainButton->setOpacity(255);
    mainButton->runAction(slide(mainButtonPosition, done));
    // The button is enabled as soon as the move begins, not when it ends.
    mainButton->setEnabled(true);
}

}  // namespace zv
