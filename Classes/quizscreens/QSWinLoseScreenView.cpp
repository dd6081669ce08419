/*
 * Builds the widgets of the win/lose screen and animates them into either of two result layouts.
 * initWidgets creates and measures them and records each with a position and a scale in the tool
 * from getScreenWidgets; the slide and fade methods later run actions on those same widgets. Both
 * transform methods send the TV away first, then give their other steps to runSteps, which starts
 * one per timer tick. Without built widgets a call animates nothing and runs the callback it was
 * given at once.
 */
#include "quizscreens/QSWinLoseScreenView.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/FadeOut.h"
#include "engine/actions/interval/MoveBy.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/app/Director.h"
#include "engine/text/Label.h"
#include "engine/textures/TextureCache.h"
#include "quizscreens/Answers.h"
#include "quizscreens/PlayerPanel.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/question/QuestionCounter.h"
#include "quizscreens/question/TV.h"
#include "quizscreens/results/TotalPointsScore.h"
#include "ui/score/FlipScore.h"

#include <memory>
#include <utility>

namespace zv {
namespace {

void call(const Callback& done) {
    if (done) done(nullptr);
}

engine::Size shown(const engine::Node* node) {
    return engine::Size(node->getContentSize().width * node->getScaleX(),
                        node->getContentSize().height * node->getScaleY());
}

// The scale that brings length b to length a: 50 to 100 gives 2. A zero or negative b gives 1,
// which avoids dividing by zero.
float ratio(float a, float b) { return b > 0 ? a / b : 1.0f; }

}  // namespace

std::string QSWinLoseScreenView::getId() const { return "QSWinLoseScreen"; }

void QSWinLoseScreenView::initTv(float w, float h, bool adapted) {
    tv = TV::create();
    if (!tv) return;
    tv->setCascadeOpacityEnabled(true);
    const engine::Size frame = tv->getContentSize();
    tvHeight = 0.35f * h;
    if (adapted && frame.height > 0) {
        float ts = 0.35f * h / frame.height;
        // Height decides first, width caps it. With w and h at 1000, a 600 by 200 frame would get
        // 350 / 200 = 1.75 and be 1050 wide, over the limit of 920, so the scale drops to about
        // 1.53 and tvHeight to about 307.
        if (ts * frame.width > 0.92f * w) ts = 0.92f * w / frame.width;
        tv->setScale(ts);
        tvHeight = ts * frame.height;
    }
}

void QSWinLoseScreenView::initWidgets() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    const Config* config = Config::getInstance();
    const bool adapted = config->needAdaptation;
    const float background = config->backgroundScale.x > 0 ? config->backgroundScale.x : 1.0f;
    const ConfigFonts& fonts = config->fonts;

    questionCounter = QuestionCounter::create();
    if (questionCounter) questionCounter->setScale(ratio(w, questionCounter->getContentSize().width));
    initTv(w, h, adapted);
    playersPanel = PlayersPanel::create();
    resultLabel = engine::Label::create();
    resultLabel2 = engine::Label::create();
    resultLabel3 = engine::Label::create();
    messageLabel = engine::Label::create();
    totalPoints = TotalPointsScore::create();
    totalPointsLabel = engine::Label::create();
    // Only measured: the verdict stands where the answers were.
    Answers* answers = Answers::create();
    // One failed widget ends the set-up before anything is recorded, so the code below uses them
    // all without null checks.
    if (!questionCounter || !tv || !playersPanel || !resultLabel || !resultLabel2 || !resultLabel3 || !messageLabel || !totalPoints ||
        !totalPointsLabel || !answers) {
        ZV_LOG("--- win/lose screen: widgets could not be built");
        return;
    }
    playersPanel->setSize(engine::Size(0.94f * w, 0.11f * h));
    playersPanel->setHourglassVisible(false);

    const engine::Size answersSize = answers->getContentSize();
    float sa = 1;
    if (adapted && answersSize.height > 0) {
        sa = 0.335f * h / answersSize.height;
        if (sa * answersSize.width > w) sa = w / answersSize.width;
    }
    const float answersHeight = answersSize.height * sa;

    fonts.largeTextFont.configureLabel(resultLabel);
    // A blank is set after the font so that the label can be measured before any verdict is known;
    // s1 then makes the line a tenth of the screen high.
    resultLabel->setString(" ");
    const float s1 = ratio(0.1f * h, resultLabel->getContentSize().height);
    resultLabel->setScale(s1);
    for (engine::Label* label : {resultLabel2, resultLabel3, messageLabel}) {
        (label == resultLabel3 ? fonts.categoryFont : fonts.largeTextFont).configureLabel(label);
        label->setString(" ");
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        label->setScale(0.5f * s1);
    }
    // Anchored at the top centre, so the recorded y of these two lines is their upper edge and
    // longer text grows downwards.
    resultLabel2->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    resultLabel3->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    resultLabel3->setVerticalAlignment(engine::TextVAlignment::CENTER);

    totalPoints->setScale(1.7f * background);
    totalPoints->setValue("");
    totalPoints->setOpacity(0);
    const engine::Size score = shown(totalPoints);
    // Number and caption start left of the screen and transparent; slideInTotalPointsFromLeft
    // makes them opaque and moves them to their second positions.
    totalPointsStartPosition = engine::Vec2(-0.5f * w, 0.66f * h);
    totalPointsPosition = engine::Vec2(0.5f * w, 0.66f * h);
    totalPointsLabelStartPosition = engine::Vec2(-0.5f * w, 0.66f * h + 0.7f * score.height);
    totalPointsLabelPosition = engine::Vec2(0.5f * w - 0.02f * score.width, 0.66f * h + 0.7f * score.height);
    totalPoints->setPosition(totalPointsStartPosition);
    fonts.panelFont.configureLabel(totalPointsLabel);
    totalPointsLabel->setString("Total Points");
    totalPointsLabel->setScale(ratio(0.28f * score.height, totalPointsLabel->getContentSize().height));
    totalPointsLabel->setOpacity(0);

    // 0.47 w is the middle of the strip, which is 0.94 w wide; a quarter of that width to the left
    // gives 0.235 w.
    leftPanelTargetPosition = engine::Vec2(0.47f * w - 0.25f * 0.94f * w, 0.1f * h);
    leftPanelTargetScale = 1.5f;

    const float counterHeight = shown(questionCounter).height;
    const float tvWidth = tv->getContentSize().width * tv->getScale();
    // Counts up from the bottom: 0.01 h, the strip's 0.11 h, then 0.855 of the answers' height.
    // With h 1000 and answers 335 high, y1 is about 406, and y2, half a shown line lower, about
    // 356.
    const float y1 = 0.01f * h + 0.11f * h + 0.855f * answersHeight;
    const float y2 = y1 - 0.5f * resultLabel->getContentSize().height * s1;

    ScreenViewTool& tool = getScreenWidgets();
    // Node, position and scale are added in one go so that the three stay in step. The scale is
    // read here, so it must be final before a widget is recorded.
    const auto record = [&tool](engine::Node* node, const engine::Vec2& position) {
        tool.addNode(node);
        tool.addPosition(position);
        tool.addScale(node->getScale());
    };
    record(questionCounter, engine::Vec2(0, h - counterHeight));
    // Centres the TV and leaves 0.005 h between it and the counter: with h 1000, a counter of 100
    // and a TV of 350, y is 545.
    record(tv, engine::Vec2(0.5f * (w - tvWidth), h - tvHeight - counterHeight - 0.005f * h));
    record(playersPanel, engine::Vec2(0.03f * w, 0));
    record(resultLabel, engine::Vec2(0.5f * w, y1));
    record(resultLabel2, engine::Vec2(0.5f * w, y2));
    record(resultLabel3, engine::Vec2(0.5f * w, y2 - 0.5f * s1 * resultLabel2->getContentSize().height));
    record(messageLabel, engine::Vec2(0.5f * w, 0.5f * (y1 + y2)));
    record(totalPoints, totalPointsStartPosition);
    record(totalPointsLabel, totalPointsLabelStartPosition);
}

bool QSWinLoseScreenView::showImage(const std::string& name) {
    TV* screen = getTv();
    if (!screen) return false;
    // Only a texture already cached is accepted; nothing is loaded here. Otherwise the previous
    // picture is taken down.
    if (name.empty() || !engine::TextureCache::getInstance()->getTextureForKey(name)) {
        if (!name.empty()) ZV_LOG("--- win/lose screen: picture %s is not in the texture cache", name.c_str());
        screen->hideImage();
        return false;
    }
    screen->showImage(name);
    return true;
}

void QSWinLoseScreenView::slideToRightTV() {
    engine::Node* frame = getTv();
    if (!frame) return;
    const float w = engine::Director::getInstance()->getVisibleSize().width;
    auto* move = engine::Ease::create(
        engine::Easing::In,
        engine::MoveTo::create(Config::getInstance()->slideTime, engine::Vec2(1.1f * w, frame->getPositionY())), 2.5f);
    // The frame turns transparent only after the move; it is not removed, so the step timer that
    // runSteps puts on it can go on.
    frame->runAction(engine::Sequence::create(move, engine::Call::create([frame] { frame->setOpacity(0); })));
}

void QSWinLoseScreenView::hideResultLabel() {
    if (!isInited()) return;
    const float fade = Config::getInstance()->textFadeTime;
    for (engine::Label* label : {resultLabel, resultLabel2, resultLabel3}) label->runAction(engine::FadeOut::create(fade));
}

void QSWinLoseScreenView::hideQuestionCounter() {
    engine::Node* strip = getQuestionCounter();
    if (!strip) return;
    // initWidgets recorded the strip at h minus its shown height, so moving up by that height
    // brings its y to h, the top edge.
    strip->runAction(
        engine::MoveBy::create(Config::getInstance()->slideTime, engine::Vec2(0, shown(strip).height)));
}

void QSWinLoseScreenView::hideRightPlayerPanel() {
    if (PlayersPanel* strip = getPlayersPanel()) strip->hideRightPlayerPanel();
}

void QSWinLoseScreenView::moveLeftPlayerPanelToCenter(const Callback& done) {
    PlayersPanel* strip = getPlayersPanel();
    if (!strip) {
        // Without a panel there is no arrival to wait for, so the callback runs now and the
        // caller's flow goes on.
        call(done);
        return;
    }
    strip->moveAndScaleLeftPlayerPanel(leftPanelTargetPosition, leftPanelTargetScale, done);
}

void QSWinLoseScreenView::slideInTotalPointsFromLeft() {
    if (!isInited()) return;
    const float time = Config::getInstance()->slideTime;
    totalPoints->setOpacity(255);
    totalPointsLabel->setOpacity(255);
    totalPoints->runAction(engine::Ease::create(engine::Easing::In, engine::MoveTo::create(time, totalPointsPosition), 2.5f));
    totalPointsLabel->runAction(
        engine::Ease::create(engine::Easing::In, engine::MoveTo::create(time, totalPointsLabelPosition), 2.5f));
}

// Needs at least one step, as the timer's repeats are one less than the steps: five steps mean one
// first run and four repeats.
void QSWinLoseScreenView::runSteps(const std::string& key, std::vector<Callback> steps) {
    auto list = std::make_shared<std::vector<Callback>>(std::move(steps));
    auto next = std::make_shared<size_t>(0);
    const unsigned repeats = static_cast<unsigned>(list->size() - 1);
    tv->schedule(
        [list, next](float) {
            if (*next >= list->size()) return;
            // The step is copied and the index advanced before the call, so the callback stays
            // alive and is not run twice even if it ends the timer.
            const Callback step = (*list)[(*next)++];
            call(step);
        },
        0.01f, repeats, 0.0f, key);
}

void QSWinLoseScreenView::transformFromWinLoseScreenToResultScreen(const Callback& done) {
    if (!isInited()) {
        call(done);
        return;
    }
    slideToRightTV();
    // Each step merely starts its animation, so they overlap, one tick apart. `done` goes to the
    // last one alone and waits for the panel, not for the others.
    runSteps(kToResultKey, {[this](void*) { hideResultLabel(); }, [this](void*) { hideRightPlayerPanel(); },
                            [this](void*) { slideInTotalPointsFromLeft(); }, [this](void*) { hideQuestionCounter(); },
                            [this, done](void*) { moveLeftPlayerPanelToCenter(done); }});
}

void QSWinLoseScreenView::transformFromWinLoseScreenToResultWithFriendScreen(const engine::Vec2& leftTarget,
                                                                            const engine::Vec2& rightTarget,
                                                                            float leftScale, float rightScale,
                                                                            const Callback& done) {
    if (!isInited()) {
        call(done);
        return;
    }
    slideToRightTV();
    PlayerPanel* left = playersPanel->getLeftPlayerPanel();
    PlayerPanel* right = playersPanel->getRightPlayerPanel();
    runSteps(kToResultWithFriendKey,
             {[this](void*) { hideResultLabel(); },
              [left, right, leftTarget, rightTarget, leftScale, rightScale](void*) {
                  left->moveAndScaleAvatarFrame(leftTarget, leftScale, Callback());
                  right->moveAndScaleAvatarFrame(rightTarget, rightScale, Callback());
              },
              [left, right, done](void*) {
                  // The left panel gets an empty callback so that `done` runs once, from the right
                  // panel.
                  left->scaleDownFlipScoreAndNickname(Callback());
                  right->scaleDownFlipScoreAndNickname(done);
              }});
}

}  // namespace zv
