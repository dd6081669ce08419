/*
 * Builds and places the fourteen widgets of the two-round result. initWidgets() runs
 * buildWidgets(), which has the base class make the shared widgets, makes the counters and labels
 * itself, works out the rows from their scaled heights and registers everything with the screen's
 * widget tool. New widgets stay in locals until nothing more can fail, so a failed build leaves
 * this view's own pointers null. The base class's hasWidgets() later checks the registered list.
 */
#include "quizscreens/results/QSResultWithFriendScreenView.h"

#include "core/log/ZVLog.h"
#include "ui/UIHelper.h"
#include "ui/AvatarFrame.h"
#include "ui/score/FlipScore.h"

#include "engine/app/Director.h"
#include "engine/text/Label.h"

namespace zv {
namespace {

// A size that is not positive gives scale 1, which avoids a division by zero.
float ratio(float a, float b) { return b > 0 ? a / b : 1.0f; }

float heightOf(const engine::Node* node) { return node->getContentSize().height * node->getScale(); }

}  // namespace

void QSResultWithFriendScreenView::initWidgets() {
    if (buildWidgets()) return;
    ZV_LOG("--- QSResultWithFriendScreenView: widgets could not be built");
    // The shared widgets may already be set when a later one fails; clearing them makes
    // hasWidgets() false.
    forgetCommonWidgets();
}

bool QSResultWithFriendScreenView::buildWidgets() {
    leftRound1Score = leftRound2Score = leftTotalScore = nullptr;
    rightRound1Score = rightRound2Score = rightTotalScore = nullptr;
    round1Label = round2Label = nullptr;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    if (!buildCommonWidgets()) return false;
    FlipScore* leftTotal = makeScore(4, 0.1f * H);
    FlipScore* rightTotal = makeScore(4, 0.1f * H);
    if (!leftTotal || !rightTotal) return false;
    // The round counters' cards are 0.07 H high, as the totals' are 0.1 H.
    const float roundScale = ratio(0.07f * H, leftTotal->getContentSize().height);
    FlipScore* rounds[4] = {};
    for (FlipScore*& score : rounds) {
        score = makeScore(3, 0.07f * H);
        if (!score) return false;
        // Replaces the scale from makeScore(): divided by the total's content height, it is 0.7 of
        // a total's scale, whatever the round counter's own height.
        score->setScale(roundScale);
    }
    engine::Label* label1 = makeTextLabel("Round 1");
    engine::Label* label2 = makeTextLabel("Round 2");
    if (!label1 || !label2) return false;
    for (engine::Label* label : {label1, label2}) label->setScale(ratio(0.04f * H, label->getContentSize().height));

    const float totalH = heightOf(leftTotal);
    const float roundH = heightOf(rounds[0]);
    // With a total 0.1 H and a round counter 0.07 H high, the rows are yT = 0.38 H, y2 = 0.52 H
    // and y1 = 0.618 H.
    const float yT = 0.38f * H;
    const float y2 = yT + 1.4f * totalH;
    const float y1 = y2 + 1.4f * roundH;
    const float yN = yT - (0.65f * totalH + 0.5f * nicknameLineHeight());
    const float yA = yN - 0.65f * avatarHeight();
    const float yR = (y1 + 0.5f * roundH + UIHelper::getInstance()->headerBottomY) / 2;

    leftRound1Score = rounds[0];
    leftRound2Score = rounds[1];
    rightRound1Score = rounds[2];
    rightRound2Score = rounds[3];
    leftTotalScore = leftTotal;
    rightTotalScore = rightTotal;
    round1Label = label1;
    round2Label = label2;
    ScreenViewTool& tool = getScreenWidgets();
    const struct {
        engine::Node* node;
        engine::Vec2 position;
    } widgets[] = {
        {resultLabel, {0.5f * W, yR}},        {leftRound1Score, {0.25f * W, y1}},  {leftRound2Score, {0.25f * W, y2}},
        {leftTotal, {0.25f * W, yT}},         {leftNickname, {0.25f * W, yN}},     {leftAvatar, {0.25f * W, yA}},
        {label1, {0.5f * W, y1}},             {label2, {0.5f * W, y2}},            {rightRound1Score, {0.75f * W, y1}},
        {rightRound2Score, {0.75f * W, y2}},  {rightTotal, {0.75f * W, yT}},       {rightNickname, {0.75f * W, yN}},
        {rightAvatar, {0.75f * W, yA}},       {playAgainHolder, {0.5f * W, yA}},
    };
    // Nodes, positions and scales go in parallel, one of each per widget. The verdict must stay
    // first and the count must match kWidgetCount, or hasWidgets() fails. The button's holder is
    // recorded with scale 0.
    for (const auto& widget : widgets) {
        widget.node->setPosition(widget.position);
        tool.addNode(widget.node);
        tool.addPosition(widget.position);
        tool.addScale(widget.node->getScale());
    }
    return true;
}

}  // namespace zv
