/*
 * Builds the widgets of the single-player result screen and slides the player's strip away when
 * the screen is left. initWidgets sizes five widgets from the visible size, the configured fonts
 * and the background scale, then records each with its position and scale in the screen's widget
 * tool. It also works out where the strip goes on leaving, so slidePanelOut depends on initWidgets
 * having run. The two bonus lines start transparent and are not faded in here.
 */
#include "quizscreens/QSResultScreenView.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "engine/actions/Ease.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/app/Director.h"
#include "engine/text/Label.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/results/TotalPointsScore.h"
#include "ui/LabelRichTTF.h"
#include "ui/score/FlipScore.h"

namespace zv {

std::string QSResultScreenView::getId() const { return "QSResultScreen"; }

void QSResultScreenView::initWidgets() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    const Config* config = Config::getInstance();
    // A scale that is not positive becomes 1, so the counter and the labels cannot shrink to
    // nothing.
    const float background = config->backgroundScale.x > 0 ? config->backgroundScale.x : 1.0f;
    const ConfigFonts& fonts = config->fonts;

    playersPanel = PlayersPanel::create();
    totalPoints = TotalPointsScore::create();
    totalPointsLabel = engine::Label::create();
    bonusPointsLabel = engine::Label::create();
    bonusTextLabel = LabelRichTTF::create();
    if (!playersPanel || !totalPoints || !totalPointsLabel || !bonusPointsLabel || !bonusTextLabel) {
        ZV_LOG("--- result screen: widgets could not be built");
        return;
    }

    const float panelHeight = 0.11f * h;
    playersPanel->setSize(engine::Size(0.94f * w, panelHeight));
    playersPanel->setHourglassVisible(false);
    playersPanel->setRightPlayerPanelVisible(false);
    playersPanel->setScale(panelScale);
    panelPosition = engine::Vec2(0.47f * w - 0.25f * 0.94f * w, 0.1f * h);
    // Same x as the resting place, so the strip drops straight down. On a screen 1000 high the
    // panel is 110, drawn at 165 with the scale of 1.5, and the exit lies at -181.5, more than the
    // drawn height below the edge.
    panelExitPosition = engine::Vec2(panelPosition.x, -1.1f * panelScale * panelHeight);

    totalPoints->setScale(1.7f * background);
    // The content size leaves out the node's own scale, so it is multiplied in; the caption's size
    // and place follow from these drawn sizes.
    const float scoreWidth = totalPoints->getContentSize().width * totalPoints->getScale();
    const float scoreHeight = totalPoints->getContentSize().height * totalPoints->getScale();
    totalPointsPosition = engine::Vec2(0.5f * w, 0.66f * h);

    fonts.panelFont.configureLabel(totalPointsLabel);
    totalPointsLabel->setString("Total Points");
    const float captionHeight = totalPointsLabel->getContentSize().height;
    // A caption without height keeps its scale instead of dividing by zero. Otherwise it is drawn
    // at 0.28 of the counter's height: a counter of 200 and a raw caption of 40 give a scale of
    // 1.4.
    if (captionHeight > 0) totalPointsLabel->setScale(0.28f * scoreHeight / captionHeight);
    totalPointsLabelPosition = engine::Vec2(0.5f * w - 0.02f * scoreWidth, 0.66f * h + 0.7f * scoreHeight);

    // The bonus lines sit halfway between the top of the players panel and
    // the bottom of the total.
    const float middle =
        (0.1f * h + panelScale * panelHeight + 0.66f * h - 0.5f * totalPoints->getContentSize().height) / 2;
    fonts.largeTextFont.configureLabel(bonusPointsLabel);
    bonusPointsLabel->setString(" ");
    bonusPointsLabel->setScale(background);
    bonusPointsLabel->setOpacity(0);
    const float pointsHeight = bonusPointsLabel->getContentSize().height * background;

    bonusTextLabel->setFont(fonts.largeTextFont, fonts.largeTextFont);
    bonusTextLabel->initLineHeightFromFont();
    bonusTextLabel->setSize(engine::Size(0.86f * w, 0.3f * h));
    bonusTextLabel->setLettersScale(0.5f * background);
    bonusTextLabel->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    bonusTextLabel->setString("Sample bonus text");
    bonusTextLabel->setOpacity(0);

    ScreenViewTool& tool = getScreenWidgets();
    // Adds one entry to three parallel lists, so a node's scale must be final before it is
    // recorded.
    const auto record = [&tool](engine::Node* node, const engine::Vec2& position) {
        tool.addNode(node);
        tool.addPosition(position);
        tool.addScale(node->getScale());
    };
    record(playersPanel, panelPosition);
    record(totalPoints, totalPointsPosition);
    record(totalPointsLabel, totalPointsLabelPosition);
    record(bonusPointsLabel, engine::Vec2(0.5f * w, middle + 0.4f * pointsHeight));
    record(bonusTextLabel, engine::Vec2(0.5f * w, middle - 0.75f * pointsHeight));
}

PlayerPanel* QSResultScreenView::getLeftPlayerPanel() const {
    PlayersPanel* strip = getPlayersPanel();
    return strip ? strip->getLeftPlayerPanel() : nullptr;
}

void QSResultScreenView::slidePanelOut() {
    PlayersPanel* strip = getPlayersPanel();
    if (!strip) return;
    // Ease-in with rate 2.5 starts slowly and speeds up. No completion is attached, so nobody is
    // told from here when the slide ends.
    strip->runAction(engine::Ease::create(
        engine::Easing::In, engine::MoveTo::create(Config::getInstance()->slideTime, panelExitPosition), 2.5f));
}

// The three exits differ only in the screen that follows; the strip leaves in the same way for
// each.
void QSResultScreenView::transformFromResultScreenToNextActionScreenLoggedIn() { slidePanelOut(); }

void QSResultScreenView::transformFromResultScreenToNextActionScreenLoginSoft() { slidePanelOut(); }

void QSResultScreenView::transformFromResultScreenToNextActionScreenLoginHard() { slidePanelOut(); }

}  // namespace zv
