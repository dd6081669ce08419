/*
 * Runs each question as a chain of events around a rules object. Answers, time-outs and power-ups
 * go into questionLogic, whose callbacks bindOutcome turns into events; the reactions to those
 * stop timers, draw answer lines and lead to endQuestion, which sends the points and, after the
 * result time, question.ended. One of the quiz.prepare events must come first, because without it
 * there are no rules and question.start is ignored. The button indexes, the copy-cat flag and the
 * question index are set by the input handlers and read later by the display handlers, many of
 * which wait for the next frame.
 */
#include "play/QuestionScenario.h"

#include "core/app/ZVAppCtrl.h"
#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "game/logic/QuestionLogicOnePlayer.h"
#include "game/quiz/QuestionModel.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "core/services/AudioController.h"

#include <cmath>
#include <utility>

namespace zv {
namespace {

const char* const kTimeout = "Timeout";
const char* const kTimeoutHalf = "TimeoutHalf";
const char* const kTimeoutAlmost = "TimeoutAlmost";
const char* const kTimeoutTicking = "TimeoutTickingSound";
const char* const kTimeoutResult = "TimeoutResult";

}  // namespace

QuestionScenario::QuestionScenario() {
    readDurations();
    on("quiz.prepare_for_two_players", [this](const Event&) { switchToTwoPlayerLogic(); });
    on("quiz.prepare_for_one_player", [this](const Event&) { switchToOnePlayerLogic(); });
    on("question.start", [this](const Event& event) { onQuestionStart(event); });
    on("question.player_answered", [this](const Event& event) {
        if (!questionLogic) return;
        const ApiObject& data = event.getData();
        playerButtonIndex = intOf(data, "buttonIndex");
        questionLogic->onPlayerAnswered(timestampOf(data), isRightAnswer(playerButtonIndex));
    });
    on("question.opponent_answered", [this](const Event& event) {
        if (!questionLogic) return;
        const ApiObject& data = event.getData();
        opponentButtonIndex = intOf(data, "buttonIndex");
        questionLogic->onOpponentAnswered(timestampOf(data), isRightAnswer(opponentButtonIndex));
    });
    on("question.opponent_no_answer", [this](const Event&) {
        if (questionLogic) questionLogic->onOpponentNoAnswer();
    });
    on("question.timeout", [this](const Event&) {
        if (questionLogic) questionLogic->onQuestionTimeout();
    });
    on("question.player.powerup.double_down", [this](const Event&) {
        if (questionLogic) questionLogic->onPlayerDoubleDown();
    });
    on("question.player.powerup.copy_cat", [this](const Event&) {
        copyCatUsed = true;
        if (questionLogic) questionLogic->onPlayerCopyCat();
    });
    on("question.opponent.powerup.double_down", [this](const Event&) {
        if (questionLogic) questionLogic->onOpponentDoubleDown();
    });
    // A question paused past its time ends as its time-out would, at once.
    // A real time-out comes when the other timers have fired, so not every
    // outcome stops them (the opponent's answer alone stops none); the skip
    // comes earlier and stops them and the hourglass, whoever answered.
    on("skip.question.after.pause", [this](const Event&) {
        // Without this check, a skip arriving after the question has ended would send another
        // question.timeout.
        if (!questionLogic || questionLogic->getState() != QuestionLogic::kRunning) return;
        stopTimers();
        sendEvent("question.hourglass.stop");
        onTimeout();
    });
    subscribeOutcomeReactions();
    subscribeDisplay();
}

// Read again at each question start, so a changed configuration counts from the next question. The
// leads are taken from the end: with a 10-second question and a ticking lead of 3, the ticking
// begins at 7 seconds.
void QuestionScenario::readDurations() {
    const Config* config = Config::getInstance();
    questionTime = config->questionTime;
    halfTime = questionTime * 0.5f;
    almostTime = questionTime - config->almostTimeoutLead;
    tickingTime = questionTime - config->tickingSoundLead;
    resultTime = config->explanationTime;
}

// Callbacks are set on one rules object, so they must be bound again after each switch; otherwise
// the new object's outcomes would reach no event and the question would not end.
void QuestionScenario::switchToTwoPlayerLogic() {
    questionLogic = std::make_shared<QuestionLogic>();
    reinitQuestionLogic();
}

void QuestionScenario::switchToOnePlayerLogic() {
    questionLogic = std::make_shared<QuestionLogicOnePlayer>();
    reinitQuestionLogic();
}

// The name is copied into a string that the callback holds, so the callback does not depend on the
// caller's pointer when an outcome comes later.
void QuestionScenario::bindOutcome(void (QuestionLogic::*setter)(Callback), const char* eventName) {
    std::string name = eventName;
    (questionLogic.get()->*setter)([this, name](void*) { sendEvent(name); });
}

void QuestionScenario::reinitQuestionLogic() {
    bindOutcome(&QuestionLogic::setOnStateErrorCallback, "question.state_error");
    bindOutcome(&QuestionLogic::setOnPlayerAnsweredOpponentNotCallback, "question.player_answered_opponent_not");
    bindOutcome(&QuestionLogic::setOnOpponentAnsweredPlayerNotCallback, "question.opponent_answered_player_not");
    bindOutcome(&QuestionLogic::setOnOpponentNoAnswerPlayerNotCallback, "question.opponent_no_answer_player_not");
    bindOutcome(&QuestionLogic::setOnQuestionEndedByPlayerAnswerCallback, "question.question_ended_by_player_answer");
    bindOutcome(&QuestionLogic::setOnQuestionEndedByOpponentAnswerCallback,
                "question.question_ended_by_opponent_answer");
    bindOutcome(&QuestionLogic::setOnQuestionEndedByOpponentNoAnswerCallback,
                "question.question_ended_by_opponent_no_answer");
    bindOutcome(&QuestionLogic::setOnQuestionTimeoutOnPlayerAnswerCallback, "question.timeout_on_player_answer");
    bindOutcome(&QuestionLogic::setOnQuestionTimeoutOnOpponentAnswerCallback, "question.timeout_on_opponent_answer");
    bindOutcome(&QuestionLogic::setOnQuestionTimeoutBothNotAnsweredCallback, "question.timeout_both_not_answered");
}

void QuestionScenario::subscribeOutcomeReactions() {
    on("question.player_answered_opponent_not", [this](const Event&) {
        // kTimeout is left running: if the opponent stays silent, it is what still brings the
        // question to an end.
        stopTimer(kTimeoutHalf);
        stopTimer(kTimeoutAlmost);
        stopTimer(kTimeoutTicking);
        sendEvent("question.show_player_answer_line");
        sendEvent("question.hourglass.stop");
        sendEvent("sound.stop_play_ticking");
    });
    // No timer stops here, since the player can still answer in the time left.
    on("question.opponent_answered_player_not",
       [this](const Event&) { sendEvent("question.show_opponent_avatar_border_glow"); });
    on("question.question_ended_by_player_answer", [this](const Event&) {
        stopTimers();
        sendEvent("question.hourglass.stop");
        sendEvent("sound.stop_play_ticking");
        sendEvent("question.show_player_answer_line");
        // endQuestion is left to showOpponentAnswerLine, which calls it once the line is drawn.
        // Calling it here as well would send question.calc_result twice and count the points
        // twice.
        sendEvent("question.show_opponent_answer_line");
    });
    on("question.question_ended_by_opponent_answer", [this](const Event&) {
        stopTimers();
        sendEvent("question.show_opponent_answer_line");
    });
    on("question.question_ended_by_opponent_no_answer", [this](const Event&) {
        stopTimers();
        endQuestion();
    });
    // When the opponent has not answered, showOpponentAnswerLine skips the drawing and goes
    // straight to endQuestion.
    on("question.timeout_on_player_answer", [this](const Event&) { sendEvent("question.show_opponent_answer_line"); });
    on("question.timeout_on_opponent_answer", [this](const Event&) {
        stopTimers();
        endQuestion();
    });
    on("question.timeout_both_not_answered", [this](const Event&) {
        stopTimers();
        endQuestion();
    });
    on("question.show_opponent_answer_line", [this](const Event&) { showOpponentAnswerLine(); });
}

void QuestionScenario::onQuestionStart(const Event& event) {
    const ApiObject& data = event.getData();
    if (!questionLogic) {
        ZV_LOG("--- question.start before the quiz was prepared: ignored");
        return;
    }
    readDurations();
    // The screen is given milliseconds while the timers run on seconds: 12.5 becomes 12500.
    // Rounding keeps a product that falls just under a whole number from losing a millisecond in
    // the cast.
    if (QSQuestionScreenCtrl* screen = questionScreen())
        screen->setTimer(static_cast<int>(std::lround(questionTime * 1000.0f)));
    copyCatUsed = false;
    // Kept from the event because QuizScenario moves its own index on after sending it: when the
    // result of question 0 is marked, the quiz already stands at 1.
    questionIndex = intOf(data, "questionIndex");
    if (!questionLogic->startQuestion(timestampOf(data))) return;
    sendEvent("question.show");
    sendEvent("question.hourglass.start");
    startTimer([this](float) { onTimeout(); }, questionTime, kTimeout);
    startTimer([this](float) { sendEvent("question.hourglass.wiggle"); }, halfTime, kTimeoutHalf);
    startTimer([this](float) { sendEvent("question.hourglass.wiggle_twice"); }, almostTime, kTimeoutAlmost);
    startTimer([this](float) { sendEvent("sound.play_ticking"); }, tickingTime, kTimeoutTicking);
}

// Shared by the timer and the skip after a pause. Answering is closed first, so that a late tap
// does not reach the rules while the time-out is being judged.
void QuestionScenario::onTimeout() {
    sendEvent("question.disable_answer");
    sendEvent("sound.stop_play_ticking");
    sendEvent("question.timeout");
}

// Leaves kTimeoutResult alone: that timer belongs to the result phase, and stopping it would keep
// question.ended from being sent.
void QuestionScenario::stopTimers() {
    stopTimer(kTimeout);
    stopTimer(kTimeoutHalf);
    stopTimer(kTimeoutAlmost);
    stopTimer(kTimeoutTicking);
}

// The points go out before the result is shown, and question.ended follows after resultTime, which
// makes QuizScenario move on. Without rules both sides get 0.
void QuestionScenario::endQuestion() {
    int playerPoints = 0;
    int opponentPoints = 0;
    if (questionLogic) questionLogic->calcPlayersPoints(playerPoints, opponentPoints);
    ApiObject points;
    points["playerPoints"] = playerPoints;
    points["opponentPoints"] = opponentPoints;
    sendEvent("question.calc_result", points);
    sendEvent("question.show_result");
    startTimer(
        [this](float) {
            sendEvent("question.hide");
            sendEvent("question.ended");
        },
        resultTime, kTimeoutResult);
}

// Each path ends the question, with or without a line, and sends
// question.opponent_answer_line_shown just before, so listeners get it even when nothing was
// drawn.
void QuestionScenario::showOpponentAnswerLine() {
    if (!questionLogic || !questionLogic->isOpponentAnswered()) {
        sendEvent("question.opponent_answer_line_shown");
        endQuestion();
        return;
    }
    const int button = opponentButtonIndex;
    runOnMainThread([this, button] {
        // The line's end comes a frame or more later, when this scenario
        // may be gone.
        Callback done = [this, life = std::weak_ptr<char>(lifeToken)](void*) {
            if (life.expired()) return;
            sendEvent("question.opponent_answer_line_shown");
            endQuestion();
        };
        if (QSQuestionScreenCtrl* screen = questionScreen()) {
            screen->showRightPlayerAnswerLine(button, done);
        } else {
            // Without a screen nothing would call back, so the end is run directly; otherwise the
            // quiz would stop at this question.
            done(nullptr);
        }
    });
}

bool QuestionScenario::isRightAnswer(int buttonIndex) {
    QuestionModel* question = currentQuestion();
    return question && buttonIndex == question->getRightAnswerIndex();
}

AudioController* QuestionScenario::audio() {
    if (audioOverride) return audioOverride;
    // The application's sound effects, which the sound setting switches.
    ZVAppCtrl* app = ZVAppCtrl::findInstance();
    return app ? &app->audio : nullptr;
}

unsigned int QuestionScenario::playSound(int index) {
    AudioController* player = audio();
    if (!player) {
        ZV_LOG("--- no sound player for sound %d", index);
        return 0;
    }
    return player->playSound(index);
}

void QuestionScenario::subscribeDisplay() {
    // Screen work waits for the next frame; the two sound handlers act at once.
    auto deferred = [this](const char* name, void (QuestionScenario::*work)()) {
        on(name, [this, work](const Event&) { runOnMainThread([this, work] { (this->*work)(); }); });
    };
    // Looks the screen up when the work runs, not when the event comes, because it may have closed
    // in between; the work is then dropped. Work that also matters without a screen, such as the
    // sounds of showResult, goes through deferred.
    auto onScreen = [this](const char* name, std::function<void(QSQuestionScreenCtrl&)> work) {
        on(name, [this, work](const Event&) {
            runOnMainThread([this, work] {
                if (QSQuestionScreenCtrl* screen = questionScreen()) work(*screen);
            });
        });
    };
    onScreen("question.show", [this](QSQuestionScreenCtrl& screen) {
        if (QuestionModel* question = currentQuestion()) screen.showQuestion(*question);
    });
    on("question.disable_answer", [this](const Event&) {
        if (QSQuestionScreenCtrl* screen = questionScreen()) screen->setAnswersTouchEnabled(false);
    });
    onScreen("question.show_player_answer_line",
             [this](QSQuestionScreenCtrl& screen) { screen.showLeftPlayerAnswerWithAnswerLine(playerButtonIndex); });
    onScreen("question.show_opponent_avatar_border_glow",
             [](QSQuestionScreenCtrl& screen) { screen.showRightPlayerBorderGlow(); });
    onScreen("question.hourglass.start", [](QSQuestionScreenCtrl& screen) {
        screen.resetTimer();
        screen.runTimer();
    });
    onScreen("question.hourglass.stop", [](QSQuestionScreenCtrl& screen) { screen.pauseTimer(); });
    onScreen("question.hourglass.wiggle", [](QSQuestionScreenCtrl& screen) {
        screen.wiggleHourglass(Config::getInstance()->hourglassWiggleTime);
    });
    onScreen("question.hourglass.wiggle_twice", [](QSQuestionScreenCtrl& screen) {
        screen.wiggleTwiceHourglass(2.0 * Config::getInstance()->hourglassWiggleTime);
    });
    deferred("question.show_result", &QuestionScenario::showResult);
    onScreen("question.hide", [](QSQuestionScreenCtrl& screen) {
        screen.hideQuestion(Callback());
        screen.hideTextOnImage();
    });
    // The id is kept because stopping needs it. A stop can come before this question's ticking has
    // begun, as when the player answers early.
    on("sound.play_ticking", [this](const Event&) { tickingSoundId = playSound(AudioController::kTicking); });
    on("sound.stop_play_ticking", [this](const Event&) {
        if (AudioController* player = audio()) player->stopSound(tickingSoundId);
    });
}

void QuestionScenario::showResult() {
    QuestionModel* question = currentQuestion();
    if (!questionLogic || !question) return;
    const bool playerAnswered = questionLogic->isPlayerAnswered();
    const bool playerRight = playerAnswered && questionLogic->isPlayerWasRight();
    const bool opponentAnswered = questionLogic->isOpponentAnswered();
    if (QSQuestionScreenCtrl* screen = questionScreen()) {
        // A right answer wins over the copy-cat. Otherwise a one-player game with the copy-cat
        // used gives kCounterCurrent, while the same case in a two-player game stays
        // kCounterWrong.
        QSQuestionScreenCtrl::QuestionCounterState state = QSQuestionScreenCtrl::kCounterWrong;
        if (playerRight) {
            state = QSQuestionScreenCtrl::kCounterRight;
        } else if (questionLogic->isOnePlayerLogic() && copyCatUsed) {
            state = QSQuestionScreenCtrl::kCounterCurrent;
        }
        screen->showQuestionMarker(questionIndex, state);
        screen->accentAnswer(question->getRightAnswerIndex());
        // The button indexes are not cleared between questions, so a side that did not answer must
        // be skipped: its index may still be the one from an earlier question.
        if (playerAnswered)
            screen->showPlayer1Marker(playerButtonIndex, playerRight ? QSQuestionScreenCtrl::kMarkerRight
                                                                     : QSQuestionScreenCtrl::kMarkerWrong);
        if (opponentAnswered)
            screen->showPlayer2Marker(opponentButtonIndex, questionLogic->isOpponentWasRight()
                                                               ? QSQuestionScreenCtrl::kMarkerRight
                                                               : QSQuestionScreenCtrl::kMarkerWrong);
        // The picture takes precedence: an answer with both a picture and a text shows the picture
        // and hides the text. With neither, the text is hidden and the image is left as it is.
        if (question->isHaveAnswerImage()) {
            screen->showImage(question->getAnswerImage());
            screen->hideTextOnImage();
        } else if (question->isHaveAnswerTextOnImage()) {
            screen->showTextOnImage(question->getAnswerTextOnImage());
            screen->showImage("text-in-tv-bg.jpg");
        } else {
            screen->hideTextOnImage();
        }
    }
    // Stands outside the screen check, so the sound does not depend on a screen. A player who is
    // not right hears the wrong-answer sound, even after giving no answer, unless the copy-cat was
    // used and the opponent did not answer.
    if (playerRight) {
        playSound(AudioController::kRightAnswer);
    } else if (!(copyCatUsed && !opponentAnswered)) {
        playSound(AudioController::kWrongAnswer);
    }
}

}  // namespace zv
