#include "quizscreens/QSQuestionScreenCtrl.h"

#include "core/flow/Scenario.h"
#include "game/quiz/QuestionModel.h"

#include <utility>

namespace zv {
namespace {

std::string flag(bool value) { return value ? "true" : "false"; }

bool inRange(int index, int size) { return index >= 0 && index < size; }

}  // namespace

void QSQuestionScreenCtrl::record(const std::string& line) { journal.push_back(line); }

void QSQuestionScreenCtrl::later(const Callback& done) {
    if (!done) return;
    Scenario::runOnMainThreadUnowned([done] { done(nullptr); });
}

void QSQuestionScreenCtrl::setAllAnswers(bool enabled) { answerEnabled.fill(enabled); }

void QSQuestionScreenCtrl::setEnabled(bool enabled) {
    record("setEnabled(" + flag(enabled) + ")");
    setAllAnswers(enabled);
}

void QSQuestionScreenCtrl::setAnswerListener(const Callback& listener) { answerListener = listener; }

void QSQuestionScreenCtrl::setPowerUpListener(Callback listener) { powerUpListener = std::move(listener); }

void QSQuestionScreenCtrl::setButtonPowerUpsTutorialOkListener(Callback listener) {
    buttonPowerUpsTutorialOkListener = std::move(listener);
}

void QSQuestionScreenCtrl::showQuestion(QuestionModel& question) {
    record("showQuestion(" + question.getId() + ")");
    setAllAnswers(true);
}

void QSQuestionScreenCtrl::hideQuestion(const Callback& done) {
    record("hideQuestion()");
    later(done);
}

void QSQuestionScreenCtrl::setAnswersTouchEnabled(bool enabled) {
    record("setAnswersTouchEnabled(" + flag(enabled) + ")");
    setAllAnswers(enabled);
}

void QSQuestionScreenCtrl::accentAnswer(int index) { record("accentAnswer(" + std::to_string(index) + ")"); }

void QSQuestionScreenCtrl::disableAnswer(int index) {
    record("disableAnswer(" + std::to_string(index) + ")");
    if (inRange(index, 4)) answerEnabled[index] = false;
}

void QSQuestionScreenCtrl::showPlayer1Marker(int index, AnswerButtonMarker marker) {
    record("showPlayer1Marker(" + std::to_string(index) + "," + std::to_string(marker) + ")");
}

void QSQuestionScreenCtrl::showPlayer2Marker(int index, AnswerButtonMarker marker) {
    record("showPlayer2Marker(" + std::to_string(index) + "," + std::to_string(marker) + ")");
}

void QSQuestionScreenCtrl::showQuestionActiveMarker(int index) {
    record("showQuestionActiveMarker(" + std::to_string(index) + ")");
}

void QSQuestionScreenCtrl::showQuestionMarker(int index, QuestionCounterState state) {
    record("showQuestionMarker(" + std::to_string(index) + "," + std::to_string(state) + ")");
}

void QSQuestionScreenCtrl::showImage(const std::string& path) { record("showImage(" + path + ")"); }

void QSQuestionScreenCtrl::showTextOnImage(std::string text) { record("showTextOnImage(" + text + ")"); }

void QSQuestionScreenCtrl::hideTextOnImage() { record("hideTextOnImage()"); }

void QSQuestionScreenCtrl::showAlertInTV(const std::string& text) { record("showAlertInTV(" + text + ")"); }

void QSQuestionScreenCtrl::setLeftPlayerAvatar(const std::string& path) { record("setLeftPlayerAvatar(" + path + ")"); }

void QSQuestionScreenCtrl::setLeftPlayerLevel(const std::string& level) { record("setLeftPlayerLevel(" + level + ")"); }

void QSQuestionScreenCtrl::showLeftPlayerNickname(const std::string& nickname) {
    record("showLeftPlayerNickname(" + nickname + ")");
}

void QSQuestionScreenCtrl::showRightPlayerNickname(const std::string& nickname) {
    record("showRightPlayerNickname(" + nickname + ")");
}

void QSQuestionScreenCtrl::setLeftPlayerScore(const std::string& text) { record("setLeftPlayerScore(" + text + ")"); }

void QSQuestionScreenCtrl::setRightPlayerScore(const std::string& text) { record("setRightPlayerScore(" + text + ")"); }

void QSQuestionScreenCtrl::showLeftPlayerScore(const std::string& text) { record("showLeftPlayerScore(" + text + ")"); }

void QSQuestionScreenCtrl::showRightPlayerScore(const std::string& text) {
    record("showRightPlayerScore(" + text + ")");
}

void QSQuestionScreenCtrl::setRightPlayerScoreVisible(bool visible) {
    record("setRightPlayerScoreVisible(" + flag(visible) + ")");
}

void QSQuestionScreenCtrl::showRightPlayerBorderGlow() { record("showRightPlayerBorderGlow()"); }

void QSQuestionScreenCtrl::showLeftPlayerAnswerWithAnswerLine(int index) {
    record("showLeftPlayerAnswerWithAnswerLine(" + std::to_string(index) + ")");
}

void QSQuestionScreenCtrl::hideAnswerLineFromLeftPlayer() { record("hideAnswerLineFromLeftPlayer()"); }

void QSQuestionScreenCtrl::showRightPlayerAnswerLine(int index, const Callback& done) {
    record("showRightPlayerAnswerLine(" + std::to_string(index) + ")");
    later(done);
}

void QSQuestionScreenCtrl::setTimer(int milliseconds) { record("setTimer(" + std::to_string(milliseconds) + ")"); }

void QSQuestionScreenCtrl::runTimer() { record("runTimer()"); }

void QSQuestionScreenCtrl::pauseTimer() { record("pauseTimer()"); }

void QSQuestionScreenCtrl::resetTimer() { record("resetTimer()"); }

void QSQuestionScreenCtrl::wiggleHourglass(double duration) {
    record("wiggleHourglass(" + std::to_string(duration) + ")");
}

void QSQuestionScreenCtrl::wiggleTwiceHourglass(double duration) {
    record("wiggleTwiceHourglass(" + std::to_string(duration) + ")");
}

void QSQuestionScreenCtrl::showLeftPowerUps() { record("showLeftPowerUps()"); }

void QSQuestionScreenCtrl::hideLeftPowerUps(Callback done) {
    record("hideLeftPowerUps()");
    later(done);
}

void QSQuestionScreenCtrl::hideRightPowerUps(Callback done) {
    record("hideRightPowerUps()");
    later(done);
}

void QSQuestionScreenCtrl::setLeftPowerUpsHidden() {
    record("setLeftPowerUpsHidden()");
    ++setLeftPowerUpsHiddenCount;
}

void QSQuestionScreenCtrl::showPowerUp(int index, Callback done) {
    record("showPowerUp(" + std::to_string(index) + ")");
    later(done);
}

void QSQuestionScreenCtrl::setPowerUpEnabled(int index, bool enabled) {
    record("setPowerUpEnabled(" + std::to_string(index) + "," + flag(enabled) + ")");
}

void QSQuestionScreenCtrl::setPowerUpFadedOut(int index, bool fadedOut) {
    record("setPowerUpFadedOut(" + std::to_string(index) + "," + flag(fadedOut) + ")");
    if (inRange(index, 6)) powerUpFaded[index] = fadedOut;
}

void QSQuestionScreenCtrl::showPowerUpsTutorial() { record("showPowerUpsTutorial()"); }

void QSQuestionScreenCtrl::hidePowerUpsTutorial() { record("hidePowerUpsTutorial()"); }

bool QSQuestionScreenCtrl::pressAnswer(int index) {
    if (!inRange(index, 4) || !answerEnabled[index] || !answerListener) return false;
    // The first press takes all four out before it is reported.
    setAllAnswers(false);
    int pressed = index;
    Callback listener = answerListener;
    listener(&pressed);
    return true;
}

bool QSQuestionScreenCtrl::releasePowerUp(int index) {
    if (!inRange(index, 6) || !powerUpListener) return false;
    PowerUpPress press;
    press.buttonIndex = index;
    press.isFadedOut = powerUpFaded[index] ? 1 : 0;
    Callback listener = powerUpListener;
    listener(&press);
    return true;
}

void QSQuestionScreenCtrl::releaseTutorialOk() {
    if (buttonPowerUpsTutorialOkListener) buttonPowerUpsTutorialOkListener(nullptr);
}

bool QSQuestionScreenCtrl::isAnswerEnabled(int index) const { return inRange(index, 4) && answerEnabled[index]; }

bool QSQuestionScreenCtrl::isPowerUpFadedOut(int index) const { return inRange(index, 6) && powerUpFaded[index]; }

}  // namespace zv
