/*
 * Builds one player's block from four children, an avatar frame, a nickname label, a score and a
 * glowing line, and forwards text, visibility and animation requests to them. create runs init,
 * which makes the children; setSize then scales and places them from the visible height, and
 * should precede nickname texts because fitLabel measures at the label's current scale. Pointing
 * at an answer asks the lookup for the button's world rectangle and grows the line to it. Animated
 * steps that take a callback accept an empty one.
 */
#include "quizscreens/PlayerPanel.h"

#include "core/config/Config.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/interval/FadeIn.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/actions/interval/ScaleTo.h"
#include "engine/app/Director.h"
#include "engine/base/Create.h"
#include "engine/actions/interval/Delay.h"
#include "engine/text/Label.h"
#include "quizscreens/question/ClearPointLine.h"
#include "quizscreens/question/PointLineGlow.h"
#include "quizscreens/question/PointTo.h"
#include "ui/AvatarFrame.h"
#include "ui/score/FlipScore.h"

#include <new>

namespace zv {
namespace {

// The text without its last UTF-8 character.
void dropLastCharacter(std::string& text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    // What is left at the end is an ASCII byte or the lead byte of a longer character. For "é",
    // stored as C3 A9, the loop removes A9 and this line removes C3.
    if (!text.empty()) text.pop_back();
}

float scaledWidth(const engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }

}  // namespace

PlayerPanel* PlayerPanel::create(int side) {
    auto* panel = new (std::nothrow) PlayerPanel();
    return engine::finishCreate(panel, panel && panel->init(side));
}

bool PlayerPanel::init(int panelSide) {
    if (!engine::Node::init()) return false;
    side = panelSide;
    nicknameLabel = engine::Label::create();
    avatarFrame = AvatarFrame::create();
    score = FlipScore::create(3);
    answerLine = PointLineGlow::create();
    if (!nicknameLabel || !avatarFrame || !score || !answerLine) return false;
    Config::getInstance()->fonts.panelFont.configureLabel(nicknameLabel);
    // A blank gives the label a text before any nickname arrives; setSize divides by the label's
    // height and leaves a label of zero height unscaled and unplaced.
    nicknameLabel->setString(" ");
    avatarFrame->setGlobalZOrder(2);
    // Over the panel's pictures: a long nickname reaches the avatar frame
    // and the score cards and must stay readable there.
    addChild(nicknameLabel, 1);
    addChild(avatarFrame);
    addChild(score);
    answerLine->setColor(engine::Color4B(254, 214, 107, 160));
    answerLine->setGlobalZOrder(2);
    addChild(answerLine);
    setContentSize(avatarFrame->getContentSize());
    return true;
}

void PlayerPanel::setSize(const engine::Size& size) {
    setContentSize(size);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size frame = avatarFrame->getContentSize();
    if (frame.height > 0) {
        // Makes the avatar 10.5% of the visible height: with 2000 visible and a frame 300 high, a
        // is 210 / 300 = 0.7. Content sizes are unscaled, so a repeated call does not compound the
        // scale.
        const float a = 0.105f * visible.height / frame.height;
        avatarFrame->setScale(a);
        const float x = side == 1 ? 0.5f * a * frame.width : size.width - 0.5f * a * frame.width;
        avatarFrame->setPosition(x, 0.05f * size.height + 0.5f * a * frame.height);
        // From near the top of the avatar.
        answerLine->setPosition(avatarFrame->getPosition() + engine::Vec2(0, 0.85f * 0.5f * frame.height * a));
    }
    answerLine->setLineWidth(0.05f * visible.width);
    const engine::Size card = score->getContentSize();
    float f = 1;
    if (Config::getInstance()->needAdaptation && card.height > 0) {
        f = 0.0605f * visible.height / card.height;
        score->setScale(f);
    }
    score->setPosition((side == 1 ? 0.6f : 0.4f) * size.width, 0.15f * size.height + 0.5f * f * card.height);
    const float labelHeight = nicknameLabel->getContentSize().height;
    if (labelHeight > 0) {
        const float n = 0.0264f * visible.height / labelHeight;
        nicknameLabel->setScale(n);
        nicknameLabel->setPosition(score->getPositionX() - 0.01f * card.width, size.height - 0.7f * labelHeight * n);
    }
}

void PlayerPanel::setOpacity(uint8_t opacity) {
    engine::Node::setOpacity(opacity);
    nicknameLabel->setOpacity(opacity);
    avatarFrame->setOpacity(opacity);
    score->setOpacity(opacity);
}

void PlayerPanel::setAvatar(const std::string& path) { avatarFrame->setAvatar(path); }

void PlayerPanel::setLevel(const std::string& text) { avatarFrame->setLevel(text); }

void PlayerPanel::fitLabel(const std::string& text) {
    if (text.empty()) return;
    const float limit = kNicknameLimit / 100.0f * engine::Director::getInstance()->getWinSize().width;
    std::string shown = text;
    nicknameLabel->setString(shown);
    bool cut = false;
    while (!shown.empty() && scaledWidth(nicknameLabel) > limit) {
        dropLastCharacter(shown);
        cut = true;
        // The label is measured anew after each cut. When nothing is left it gets a blank rather
        // than an empty string, and the loop then ends on the empty text.
        nicknameLabel->setString(shown.empty() ? " " : shown);
    }
    if (cut) nicknameLabel->setString(shown + "...");
}

void PlayerPanel::showNickname(const std::string& text) {
    fitLabel(text);
    nicknameLabel->setOpacity(0);
    nicknameLabel->runAction(engine::FadeIn::create(Config::getInstance()->widgetFadeTime));
}

void PlayerPanel::showScore(const std::string& text) { score->flipValue(text); }

void PlayerPanel::setScore(const std::string& text) { score->setValue(text); }

void PlayerPanel::singleFlipScore(const std::string& text, const Callback& done) { score->singleFlipValue(text, done); }

void PlayerPanel::setScoreVisible(bool visible) { score->setVisible(visible); }

void PlayerPanel::showBorderGlow() { avatarFrame->showBorderGlow(); }

void PlayerPanel::pointToAnswer(int i) {
    answerLine->clear();
    avatarFrame->showBorderGlow();
    pointGlowLineToAnswer(i);
}

void PlayerPanel::pointGlowLineToAnswer(int i) {
    // Without a lookup, or with a button that has no area, no line grows; pointToAnswer has by
    // then cleared the old line and turned the border glow on.
    if (!answerButtonLookup) return;
    const engine::Rect button = answerButtonLookup(i);
    if (button.size.width <= 0 || button.size.height <= 0) return;
    // The two factors mirror each other. On a button at x 100 and 500 wide, side 1 aims at 139.5
    // and side 2 at 560.5, both at half the button's height.
    const float k = side == 1 ? 0.079f : 0.921f;
    const engine::Vec2 target(button.origin.x + k * button.size.width, button.origin.y + 0.5f * button.size.height);
    answerLine->pointTo(target, engine::Ease::create(engine::Easing::QuadraticOut, PointTo::create(0.3f)));
}

void PlayerPanel::hidePointTo(const Callback& done) {
    avatarFrame->hideBorderGlow();
    auto* withdraw = engine::Ease::create(engine::Easing::QuadraticOut, ClearPointLine::create(0.3f));
    // The callback comes 0.5 seconds after the start: 0.2 of waiting and 0.3 of withdrawing. The
    // lambda holds its own copy of done, since the caller's reference may be gone by then.
    answerLine->hidePointTo(engine::Sequence::create(engine::Delay::create(0.2f), withdraw, engine::Call::create([done] {
        if (done) done(nullptr);
    })));
}

engine::Vec2 PlayerPanel::getAvatarFrameGlobalPosition() const {
    return convertToWorldSpace(avatarFrame->getPosition());
}

void PlayerPanel::copyTo(PlayerPanel* other) const {
    if (!other) return;
    other->setAvatar(avatarFrame->getAvatar());
    other->setLevel(avatarFrame->getLevel());
    other->fitLabel(nicknameLabel->getString());
    other->score->setValue(score->getValueStr());
}

void PlayerPanel::scaleDownFlipScoreAndNickname(const Callback& done) {
    const float time = Config::getInstance()->slideTime;
    engine::Label* label = nicknameLabel;
    FlipScore* flip = score;
    label->runAction(engine::ScaleTo::create(time, 0));
    // Both shrink for the same time, so one callback at the end of the score's sequence serves
    // both. The scales stay at 0 afterwards, so raising the opacity alone does not bring them
    // back.
    score->runAction(engine::Sequence::create(engine::ScaleTo::create(time, 0), engine::Call::create([label, flip, done] {
        label->setOpacity(0);
        flip->setOpacity(0);
        if (done) done(nullptr);
    })));
}

void PlayerPanel::moveAndScaleAvatarFrame(const engine::Vec2& position, float scale, const Callback& done) {
    // The frame's position is relative to this panel, so the world point has to be converted
    // first. The scale is the final value, not a factor on the present one.
    const engine::Vec2 target = convertToNodeSpace(position);
    auto* move = engine::Ease::create(engine::Easing::In, engine::MoveTo::create(0.5f, target), 2.5f);
    auto* grow = engine::Ease::create(engine::Easing::In, engine::ScaleTo::create(0.5f, scale), 2.5f);
    avatarFrame->runAction(engine::Sequence::create(engine::Spawn::create(move, grow), engine::Call::create([done] {
        if (done) done(nullptr);
    })));
}

}  // namespace zv
