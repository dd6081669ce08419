/*
 * Builds and places the widgets for one round between two friends. initWidgets lets buildWidgets
 * do the work and drops the common widgets if any part is missing. The view's own pointers are
 * cleared first and set only once everything exists, so after a failure its getters answer null.
 * The common widgets must come first, because the layout uses their heights and lines.
 */
#include "quizscreens/QSResultWithFriendScreenOneRoundView.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "ui/AvatarFrame.h"
#include "ui/LabelRichTTF.h"
#include "ui/score/FlipScore.h"

#include "engine/app/Director.h"
#include "engine/text/Label.h"

namespace zv {

void QSResultWithFriendScreenOneRoundView::initWidgets() {
    if (buildWidgets()) return;
    ZV_LOG("--- QSResultWithFriendScreenOneRoundView: widgets could not be built");
    forgetCommonWidgets();
}

bool QSResultWithFriendScreenOneRoundView::buildWidgets() {
    leftScore = rightScore = nullptr;
    bonusPointsLabel = nullptr;
    bonusText = nullptr;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    if (!buildCommonWidgets()) return false;
    FlipScore* left = makeScore(4, 0.1f * H);
    FlipScore* right = makeScore(4, 0.1f * H);
    engine::Label* points = makeTextLabel("+999");
    LabelRichTTF* text = LabelRichTTF::create();
    if (!left || !right || !points || !text) return false;

    points->setOpacity(0);
    const FontConfigTTF& font = Config::getInstance()->fonts.largeTextFont;
    text->setFont(font, font);
    text->setLettersScale(0.5f * points->getScale());
    text->initLineHeightFromFont();
    text->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    text->setSize(engine::Size(0.86f * W, 0.3f * H));
    text->setString("Sample bonus text");
    text->setOpacity(0);

    // Heights hang on each other from the counters' line at 0.38 of the screen. With H = 1000, a
    // verdict line at 700, a counter height of 100, a nickname height of 40 and an avatar height
    // of 200: yB = 171 + 385 = 556, yN = 380 - 85 = 295, yA = 295 - 130 = 165.
    const float yR = resultLineY();
    const float yB = 0.45f * 0.38f * H + 0.55f * yR;
    const float pointsH = points->getContentSize().height * points->getScale();
    const float counterH = left->getContentSize().height * left->getScale();
    const float yN = 0.38f * H - (0.65f * counterH + 0.5f * nicknameLineHeight());
    const float yA = yN - 0.65f * avatarHeight();

    leftScore = left;
    rightScore = right;
    bonusPointsLabel = points;
    bonusText = text;
    ScreenViewTool& tool = getScreenWidgets();
    // The order is a contract with the header: the avatars must stay at entries 5 and 8, and the
    // number of rows must equal kWidgetCount.
    const struct {
        engine::Node* node;
        engine::Vec2 position;
    } widgets[] = {
        {resultLabel, {0.5f * W, yR}},
        {points, {0.5f * W, yB + 0.4f * pointsH}},
        {text, {0.5f * W, yB - 0.75f * pointsH}},
        {left, {0.25f * W, 0.38f * H}},
        {leftNickname, {0.25f * W, yN}},
        {leftAvatar, {0.25f * W, yA}},
        {right, {0.75f * W, 0.38f * H}},
        {rightNickname, {0.75f * W, yN}},
        {rightAvatar, {0.75f * W, yA}},
        {playAgainHolder, {0.5f * W, yA}},
    };
    for (const auto& widget : widgets) {
        widget.node->setPosition(widget.position);
        tool.addNode(widget.node);
        tool.addPosition(widget.position);
        tool.addScale(widget.node->getScale());
    }
    return true;
}

}  // namespace zv
