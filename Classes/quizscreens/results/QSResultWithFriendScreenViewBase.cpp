/*
 * Makes, measures and animates the widgets that both friend result views share. A derived view
 * calls buildCommonWidgets() first, since the height helpers read the labels and avatars without a
 * null check, and then registers its widgets with the tool. The show methods ask hasWidgets()
 * before they touch a node, so a call without widgets only logs and, for the button, still reports
 * to its callback.
 */
#include "quizscreens/results/QSResultWithFriendScreenViewBase.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "quizscreens/results/ResultFlipScore.h"
#include "ui/UIHelper.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/score/FlipScore.h"

#include "engine/actions/Sequence.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/ScaleTo.h"
#include "engine/app/Director.h"
#include "engine/text/Label.h"

#include <vector>

namespace zv {
namespace {

float ratio(float a, float b) { return b > 0 ? a / b : 1.0f; }

// The font is applied before the text is set; a label that cannot be created gives null.
engine::Label* makeLabel(const FontConfigTTF& font, const std::string& text) {
    engine::Label* label = engine::Label::create();
    if (!label) return nullptr;
    font.configureLabel(label);
    label->setString(text);
    return label;
}

}  // namespace

std::string QSResultWithFriendScreenViewBase::getId() const { return "QSResultWithFriendScreen"; }

// Only drops the pointers; no node is removed or released here. A null resultLabel is enough to
// make hasWidgets() false.
void QSResultWithFriendScreenViewBase::forgetCommonWidgets() {
    leftNickname = nullptr;
    leftAvatar = nullptr;
    rightNickname = nullptr;
    rightAvatar = nullptr;
    playAgainButton = nullptr;
    playAgainHolder = nullptr;
    resultLabel = nullptr;
}

// The scale is the wanted height over the content height: 70 wanted from 200 gives 0.35. A null
// counter is passed on to the caller.
FlipScore* QSResultWithFriendScreenViewBase::makeScore(int cards, float height) {
    FlipScore* score = ResultFlipScore::create(cards);
    if (score) score->setScale(ratio(height, score->getContentSize().height));
    return score;
}

engine::Label* QSResultWithFriendScreenViewBase::makeTextLabel(const std::string& text) {
    return makeLabel(Config::getInstance()->fonts.largeTextFont, text);
}

bool QSResultWithFriendScreenViewBase::buildCommonWidgets() {
    forgetCommonWidgets();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const ConfigFonts& fonts = Config::getInstance()->fonts;

    engine::Label* verdict = makeTextLabel("You Won!");
    engine::Label* leftName = makeLabel(fonts.panelFont, " ");
    engine::Label* rightName = makeLabel(fonts.panelFont, " ");
    AvatarFrame* left = AvatarFrame::create();
    AvatarFrame* right = AvatarFrame::create();
    CommonButton* button = CommonButton::create();
    engine::Node* holder = engine::Node::create();
    if (!verdict || !leftName || !rightName || !left || !right || !button || !holder) return false;

    // "You Won!" fills 0.6 W.
    verdict->setScale(ratio(0.6f * W, verdict->getContentSize().width));
    // The scale was measured on the sample text and stays as it is, so a verdict wider than "You
    // Won!" also comes out wider than 0.6 W.
    verdict->setString(" ");
    for (engine::Label* name : {leftName, rightName}) name->setScale(ratio(0.025f * H, name->getContentSize().height));
    for (AvatarFrame* avatar : {left, right}) avatar->setScale(ratio(0.11f * H, avatar->getContentSize().height));

    buttonScaleX = ratio(0.24f * W, button->getContentSize().width);
    // The button is stretched to twice its proportional height. The letters get 1.92 across and
    // 0.96 up to even this out: with button scales 0.5 and 1, both directions come to 0.96.
    buttonScaleY = 2 * buttonScaleX;
    button->setScaleX(buttonScaleX);
    button->setScaleY(buttonScaleY);
    button->setLettersScale(ratio(buttonScaleY, buttonScaleX) * 0.96f, 0.96f);
    button->setText("Play Again");
    holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    holder->setContentSize(engine::Size(button->getContentSize().width * buttonScaleX,
                                        button->getContentSize().height * buttonScaleY));
    button->setPosition(engine::Vec2(0, 0));
    holder->addChild(button);
    // Zero keeps the button unseen until showPlayAgain(). Scaling the holder leaves the button's
    // own unequal scales alone, so one uniform value can animate it.
    holder->setScale(0);

    // Members are set only once every widget exists; an earlier return leaves them all null.
    resultLabel = verdict;
    leftNickname = leftName;
    rightNickname = rightName;
    leftAvatar = left;
    rightAvatar = right;
    playAgainButton = button;
    playAgainHolder = holder;
    return true;
}

// Needs a built verdict label. With the header line at 1000, a content height of 80 and a scale of
// 0.5, the result is 960.
float QSResultWithFriendScreenViewBase::resultLineY() const {
    return UIHelper::getInstance()->headerBottomY - resultLabel->getContentSize().height * resultLabel->getScale();
}

// The left label stands for both, as the two are built with the same font, blank text and target
// height.
float QSResultWithFriendScreenViewBase::nicknameLineHeight() const {
    return leftNickname->getContentSize().height * leftNickname->getScale();
}

float QSResultWithFriendScreenViewBase::avatarHeight() const {
    return leftAvatar->getContentSize().height * leftAvatar->getScale();
}

// The pointers alone prove little, because the tool's list can be emptied while they are still
// set. The size test comes before front(), which must not be called on an empty list.
bool QSResultWithFriendScreenViewBase::hasWidgets() const {
    const std::vector<engine::Node*>& nodes = getScreenWidgets().getNodes();
    return resultLabel && nodes.size() == widgetCount() && nodes.front() == resultLabel;
}

void QSResultWithFriendScreenViewBase::showResultText(const std::string& text) {
    if (!hasWidgets()) {
        ZV_LOG("--- friend result: no verdict label for \"%s\"", text.c_str());
        return;
    }
    // A fade still running from an earlier verdict would go on changing the opacity of the new
    // one.
    resultLabel->stopAllActions();
    resultLabel->setOpacity(0);
    resultLabel->setString(text);
    resultLabel->runAction(engine::FadeIn::create(1.0f));
}

void QSResultWithFriendScreenViewBase::showPlayAgain(const Callback& cb) {
    if (!hasWidgets()) {
        ZV_LOG("--- friend result: no \"Play Again\" to show");
        if (cb) cb(nullptr);
        return;
    }
    auto* scale = engine::ScaleTo::create(Config::getInstance()->textFadeTime, 1.0f);
    // The callback is copied into the action, so it may outlive the caller's reference.
    playAgainHolder->runAction(engine::Sequence::create(scale, engine::Call::create([cb] {
        if (cb) cb(nullptr);
    })));
}

}  // namespace zv
