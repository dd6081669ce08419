/*
 * Lays out the statistics as two text columns whose rows match only by line number. initWidgets()
 * measures the labels, picks one letter scale for both columns, centres the pair and registers the
 * nodes; setStats() later replaces just the text of the values. Both read the profile flags that
 * drop optional row groups, and those flags must agree for labels and values to stay side by side.
 */
#include "menus/StatScreenView.h"

#include "game/models/ModelsCtrl.h"
#include "core/config/Config.h"
#include "ui/UIHelper.h"
#include "ui/LabelRichTTF.h"

#include "engine/app/Director.h"
#include "engine/text/Label.h"

#include <rapidjson/document.h>

namespace zv {

namespace {

// Strings and integers as the server sends them; anything else, or a
// missing key, shows "-".
std::string value(const ApiObject& stats, const char* key) {
    if (!stats.isObject() || !stats.hasMemeber(key)) return "-";
    const ApiObjectItem item = stats[key];
    const rapidjson::Value& v = item.getData();
    // A fraction sent as a bare JSON number, such as 51.5, is neither a string nor an integer and
    // ends as "-"; sent as the string "51.5" it is shown.
    if (v.IsString() || v.IsInt64() || v.IsUint64()) return item.getString();
    return "-";
}

// Without models both flags stay false, so the optional groups are shown.
void profileFlags(bool& withoutPowerups, bool& withoutLevelUp) {
    withoutPowerups = false;
    withoutLevelUp = false;
    if (ModelsCtrl* models = ModelsCtrl::getInstance()) {
        withoutPowerups = models->playerProfile.isWithoutPowerups();
        withoutLevelUp = models->playerProfile.isWithoutLevelUp();
    }
}

}  // namespace

std::string StatScreenView::getId() const { return "StatScreen"; }

// Each optional group is three lines, a blank one and two rows: the full text has 23 lines, and 17
// with both groups left out. A row added here needs its partner at the same place in valuesText().
std::string StatScreenView::labelsText(bool withoutPowerups, bool withoutLevelUp) {
    std::string text =
        "Your Current Level<br>Total Quizzes Won<br>Total Quizzes Lost<br>Total Win Percentage<br>Users with a Higher "
        "Win %<br>";
    if (!withoutPowerups) text += "<br>Total Power-Ups Used<br>Power-Ups Used Per Quiz<br>";
    if (!withoutLevelUp) text += "<br>Wins Against Zevolant<br>Losses Against Zevolant<br>";
    text +=
        "<br>Your Best Category<br>Your Worst Category<br> <br>Total Questions Correct<br>Total Questions "
        "Incorrect<br>Total Questions Attempted<br>Correct Percentage<br>Users with a Higher Correct %<br> <br>Most "
        "Consecutive Questions Right<br>Most Consecutive Quizzes Won";
    return text;
}

std::string StatScreenView::valuesText(const ApiObject& stats, bool withoutPowerups, bool withoutLevelUp) {
    auto v = [&stats](const char* key) { return value(stats, key); };
    // The percent sign is added here, so the statistics must carry the bare number: "40" becomes
    // "40%".
    std::string text = v("level") + "<br>" + v("quizzesWon") + "<br>" + v("quizzesLost") + "<br>" +
                       v("winPercentage") + "%<br>" + v("usersWithHigherWin") + "%<br>";
    if (!withoutPowerups) text += "<br>" + v("totalPowerUpsUsed") + "<br>" + v("powerUpsUsedPerQuiz") + "<br>";
    if (!withoutLevelUp) text += "<br>" + v("winsAgainstZevolant") + "<br>" + v("losesAgainstZevolant") + "<br>";
    text += "<br>" + v("bestCategory") + "<br>" + v("worstCategory") + "<br>" + " <br>" + v("totalQuestionsCorrect") +
            "<br>" + v("totalQuestionsIncorrect") + "<br>" + v("totalAttempts") + "<br>" + v("correctPercentage") +
            "%<br>" + v("usersWithHigherCorrect") + "%<br>" + " <br>" + v("mostConsecutiveQuestionsRight") + "<br>" +
            v("MostConsecutiveQuizzesWon");
    return text;
}

void StatScreenView::initWidgets() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const UIHelper* metrics = UIHelper::getInstance();
    const ConfigFonts& fonts = Config::getInstance()->fonts;
    bool withoutPowerups = false;
    bool withoutLevelUp = false;
    profileFlags(withoutPowerups, withoutLevelUp);

    titleLabel = engine::Label::create();
    labelsColumn = LabelRichTTF::create();
    valuesColumn = LabelRichTTF::create();
    if (!titleLabel || !labelsColumn || !valuesColumn) return;
    fonts.answerFont.configureLabel(titleLabel);
    titleLabel->setString("Your Statistics");
    const float titleScale = 1.3f * 1.3f * metrics->labelScale;
    titleLabel->setScale(titleScale);
    // Anchored at the middle of its top edge, so the title hangs down from the bottom of the
    // header.
    titleLabel->setAnchorPoint(engine::Vec2(0.5f, 1));
    titleLabel->setPosition(engine::Vec2(0.5f * W, metrics->headerBottomY));
    const float titleY = titleLabel->getPositionY();
    const float titleHeight = titleLabel->getContentSize().height;

    labelsColumn->setFont(fonts.answerFont, fonts.answerItalicFont);
    labelsColumn->initLineHeightFromFont();
    labelsColumn->setHorizontalAlignment(engine::TextHAlignment::RIGHT);
    labelsColumn->setSize(engine::Size(W, H));
    labelsColumn->setString(labelsText(withoutPowerups, withoutLevelUp));
    const float l = labelsColumn->getLargestStringWidth();
    const float n = static_cast<float>(labelsColumn->getLinesCount());
    const float h = labelsColumn->getLineHeight();
    // Scales the widest label to 64% of the screen width: 800 wide on a 640 screen gives 409.6 /
    // 800 = 0.512. An empty measurement keeps the scale at 1.
    float k = l > 0 ? 0.64f * W / l : 1.0f;
    // The table ends above the bottom menu.
    const float room = titleY - 1.6f * titleScale * titleHeight - metrics->bottomMenuHeight;
    // When the rows are too tall at that scale, height decides instead: 23 lines of 40 at 0.512
    // take 471, so with a room of 368 the scale drops to 368 / 920 = 0.4.
    if (n * k * h > room && h > 0 && n > 0) k = room / (h * n);
    labelsColumn->setLettersScale(k);
    const float tableHeight = n * k * h;
    // Read again because the letters now have their final scale; the earlier width was measured
    // before it.
    const float F = labelsColumn->getLargestStringWidth();
    // This is the middle of the table, whose top lies 1.1 title heights below the title's top. The
    // room above allowed for 1.6, so a table shrunk to fit ends half a title height above the
    // bottom menu.
    const float y = titleY - 1.1f * titleScale * titleHeight - 0.5f * tableHeight;

    valuesColumn->setFont(fonts.answerFont, fonts.answerItalicFont);
    valuesColumn->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    valuesColumn->setSize(engine::Size(W, H));
    // This text is only measured: its width V reserves space for the values, and the placeholder
    // values replace it below.
    valuesColumn->setString("Cerrent Events");
    valuesColumn->setLettersScale(k);
    // Both columns need the same line height, or the rows would drift apart further down.
    valuesColumn->setLineHeight(labelsColumn->getLineHeight());
    const float V = valuesColumn->getLargestStringWidth();
    const float g = 0.03f * W;
    // The labels end at x and the values start g further right, with the pair centred. For W =
    // 640, F = 400, V = 180.8 and g = 19.2, x is 320 + 100 = 420: labels run from 20 to 420,
    // values from 439.2 to 620.
    const float x = 0.5f * W + (F - V - g) / 2;
    labelsColumn->setPosition(engine::Vec2(x, y));
    valuesColumn->setPosition(engine::Vec2(x + g, y));
    valuesColumn->setString(kPlaceholderValues);

    ScreenViewTool& widgets = getScreenWidgets();
    // Position and scale are copied at this moment, so the layout has to be finished first, and
    // the three calls for a node belong together.
    for (engine::Node* node : {static_cast<engine::Node*>(titleLabel), static_cast<engine::Node*>(labelsColumn),
                               static_cast<engine::Node*>(valuesColumn)}) {
        widgets.addNode(node);
        widgets.addPosition(node->getPosition());
        widgets.addScale(node->getScale());
    }
}

// Does nothing before initWidgets() has made the column. The letter scale is not recalculated, so
// longer values keep the size chosen from the labels.
void StatScreenView::setStats(const ApiObject& stats) {
    if (!valuesColumn) return;
    bool withoutPowerups = false;
    bool withoutLevelUp = false;
    profileFlags(withoutPowerups, withoutLevelUp);
    valuesColumn->setString(valuesText(stats, withoutPowerups, withoutLevelUp));
}

}  // namespace zv
