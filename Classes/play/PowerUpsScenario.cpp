/*
 * Applies the three power-ups during a question, for the player and for the opponent. Requests
 * arrive as bus events, are checked against the logic object of the side that asks, change the
 * screen and are then announced with the ids of the question. Both answers are remembered, so that
 * a copy works whether it is asked for before or after the other side answers. Flags and answers
 * last for one question and the logic objects for one quiz, while power-ups disabled for the game
 * outlast the quiz's reset and are forgotten in endPlay.
 */
#include "play/PowerUpsScenario.h"

#include "core/Lib.h"
#include "game/models/ModelsCtrl.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "game/quiz/QuestionModel.h"
#include "quizscreens/QSQuestionScreenCtrl.h"

#include <algorithm>
#include <map>
#include <memory>

namespace zv {
namespace {

// These strings are compared with the "type" in the event data and are the keys of the maps below,
// so their spelling is part of the data format.
const char* const kRemove2 = "Remove2";
const char* const kCopyCat = "CopyCat";
const char* const kDoubleDown = "DoubleDown";

}  // namespace

PowerUpsScenario::PowerUpsScenario() {
    on("player.powerup.remove2.request", [this](const Event& event) { onPlayerRequest(event, kRemove2); });
    on("player.powerup.copy_cat.request", [this](const Event& event) { onPlayerRequest(event, kCopyCat); });
    on("player.powerup.double_down.request", [this](const Event& event) { onPlayerRequest(event, kDoubleDown); });
    on("quiz.start", [this](const Event&) {
        // Once question 0 has started, another quiz.start must not reset the logic, or power-ups
        // already used in this quiz would be available again.
        if (!firstQuestionStarted) resetQuiz();
    });
    on("question.start", [this](const Event& event) { onQuestionStart(event); });
    on("question.player_answered", [this](const Event& event) {
        hasPlayerAnswer = true;
        playerAnswerData = event.getData();
        // A copying opponent that has answered already keeps its answer.
        if (isOpponentCopyCatting && !hasOpponentAnswer) sendEvent("question.opponent_answered", playerAnswerData);
    });
    on("question.opponent_answered", [this](const Event& event) {
        // The first answer stands. This also ends the exchange when a copied answer comes back as
        // an event for a side that has already answered.
        if (hasOpponentAnswer) return;
        hasOpponentAnswer = true;
        opponentAnswerData = event.getData();
        if (isPlayerCopyCatting) sendEvent("question.player_answered", opponentAnswerData);
    });
    // Turns the general request into the event of one power-up, which the handlers below take up.
    // The data is passed on unchanged, and a request after the opponent's answer is dropped.
    on("opponent.powerup.request", [this](const Event& event) {
        if (hasOpponentAnswer) return;
        const std::string type = stringOf(event.getData(), "type");
        if (type == kRemove2) {
            sendEvent("opponent.powerup.remove2.request", event.getData());
        } else if (type == kCopyCat) {
            sendEvent("opponent.powerup.copy_cat.request", event.getData());
        } else if (type == kDoubleDown) {
            sendEvent("opponent.powerup.double_down.request", event.getData());
        } else {
            ZV_LOG("--- opponent power-up of unknown type \"%s\" ignored", type.c_str());
        }
    });
    on("opponent.powerup.remove2.request", [this](const Event& event) { onOpponentRequest(event, kRemove2); });
    on("opponent.powerup.copy_cat.request", [this](const Event& event) { onOpponentRequest(event, kCopyCat); });
    on("opponent.powerup.double_down.request", [this](const Event& event) { onOpponentRequest(event, kDoubleDown); });
    on("question.player.powerup", [this](const Event& event) { logAnalytics(event.getData()); });
    on("player.powerup.remove2.disable", [this](const Event&) { disableForGame(kRemove2, 0); });
    on("player.powerup.copy_cat.disable", [this](const Event&) { disableForGame(kCopyCat, 1); });
    on("player.powerup.double_down.disable", [this](const Event&) { disableForGame(kDoubleDown, 2); });
    // Holds until the next question.start, which clears the flag; the tutorial's block below ends
    // in the same way.
    on("question.timeout", [this](const Event&) { isPowerUpsBlocked = true; });
    on("block.pawerups", [this](const Event&) { isPowerUpsBlocked = true; });
    on("quiz.ended", [this](const Event&) { endPlay(); });
    // A quiz left by the back key, a reset on return or a network failure
    // never ends: every game's setup ends what the last one left.
    on("push.button.start.game", [this](const Event&) { endPlay(); });
}

// Lowering the flag lets the next quiz.start reset the logic objects, which are not touched here.
// With the set empty, that reset has no bans to put back.
void PowerUpsScenario::endPlay() {
    firstQuestionStarted = false;
    disabledForGame.clear();
}

void PowerUpsScenario::resetQuiz() {
    playerLogic.reset();
    opponentLogic.reset();
    // The bans are put back after the reset, since the logic objects do not keep them across it.
    // They concern the player alone; the opponent's logic gets none.
    for (const std::string& type : disabledForGame) {
        if (type == kRemove2) playerLogic.setRemove2Allowed(false);
        if (type == kCopyCat) playerLogic.setCopyCatAllowed(false);
        if (type == kDoubleDown) playerLogic.setDoubleDownAllowed(false);
    }
    opponentPowerUpButton = -1;
}

void PowerUpsScenario::onQuestionStart(const Event& event) {
    // Question 0 resets the logic even if quiz.start has just done so, and from then on quiz.start
    // leaves it alone. The reset also forgets the opponent's button, so the check further down
    // finds -1 on this question.
    if (intOf(event.getData(), "questionIndex") == 0) {
        resetQuiz();
        firstQuestionStarted = true;
    }
    playerLogic.processQuestionStart();
    opponentLogic.processQuestionStart();
    isPlayerCopyCatting = false;
    isOpponentCopyCatting = false;
    hasPlayerAnswer = false;
    hasOpponentAnswer = false;
    playerAnswerData = ApiObject();
    opponentAnswerData = ApiObject();
    // Turns off the button the opponent used on the question before. After a double-down on
    // question 2, button 5 is disabled when question 3 starts, and -1 again means that none is
    // lit.
    if (opponentPowerUpButton != -1) {
        if (QSQuestionScreenCtrl* screen = questionScreen()) screen->setPowerUpEnabled(opponentPowerUpButton, false);
        opponentPowerUpButton = -1;
    }
    isPowerUpsBlocked = false;
}

bool PowerUpsScenario::isPlayerAvailable(const std::string& type) const {
    if (type == kRemove2) return playerLogic.isRemove2Available();
    if (type == kCopyCat) return playerLogic.isCopyCatAvailable();
    // Whatever is not one of the first two names is taken for a double-down, so callers must pass
    // one of the three constants.
    return playerLogic.isDoubleDownAvailable();
}

bool PowerUpsScenario::isOpponentAvailable(const std::string& type) const {
    if (type == kRemove2) return opponentLogic.isRemove2Available();
    if (type == kCopyCat) return opponentLogic.isCopyCatAvailable();
    return opponentLogic.isDoubleDownAvailable();
}

void PowerUpsScenario::onPlayerRequest(const Event& event, const std::string& type) {
    // A blocked or late request is dropped without a word; the refusals further down tell the
    // player why.
    if (isPowerUpsBlocked || hasPlayerAnswer) return;
    if (!currentQuestion()) {
        ZV_LOG("--- %s request with no question on screen ignored", type.c_str());
        return;
    }
    static const std::map<std::string, std::string> notOwned = {
        {kRemove2, "You don't have a remove-2"},
        {kCopyCat, "You don't have a copy-cat"},
        {kDoubleDown, "You don't have a double-down"},
    };
    QSQuestionScreenCtrl* screen = questionScreen();
    auto refuse = [screen](const std::string& text) {
        if (screen) screen->showAlertInTV(text);
    };
    if (!isPlayerAvailable(type)) return refuse(notOwned.at(type));
    if (!playerLogic.isPowerUpsAllowed()) return refuse("Only one Power-Up can be used per question");
    // Two copiers would each wait for the other's answer and neither would get one.
    // opponentCopyCat guards the opposite order.
    if (type == kCopyCat && isOpponentCopyCatting)
        return refuse("Copying is unavailable because your opponent is copying you");
    if (type == kRemove2) playerRemove2(event.getData());
    if (type == kCopyCat) playerCopyCat(event.getData());
    if (type == kDoubleDown) playerDoubleDown(event.getData());
}

// Asks for two different positions from 0 to 3, with the right answer's index passed as the one to
// leave out. If the right one is 1, the draw may be 0 and 2. It needs a current question, which
// both request handlers check first.
std::vector<int> PowerUpsScenario::drawRemoved() {
    std::vector<int> removed;
    Lib::getRandomNonRepeatSeries(2, 0, 3, currentQuestion()->getRightAnswerIndex(), removed);
    return removed;
}

// Positions on the screen become answer ids, which listeners can use without knowing the layout.
// Copy-cat and double-down pass no positions and still get the key, with an empty array.
void PowerUpsScenario::announce(ApiObject& request, const std::vector<int>& removed) {
    QuestionModel* question = currentQuestion();
    ApiObject ids;
    ids.setArray();
    for (int position : removed) ids.pushBack(question->getIdAnswer(position));
    request["idQuestion"] = question->getId();
    request["affectedAsnwersIds"] = ids;
}

void PowerUpsScenario::playerRemove2(ApiObject request) {
    playerLogic.useRemove2();
    const std::vector<int> removed = drawRemoved();
    QSQuestionScreenCtrl* screen = questionScreen();
    if (screen) {
        for (int position : removed) screen->disableAnswer(position);
        screen->setPowerUpFadedOut(0, true);
        screen->showAlertInTV("Two answers have been removed!");
    }
    // The same draw serves the screen and the announcement; a second one could name other answers
    // than those the player saw disappear.
    announce(request, removed);
    sendEvent("question.player.powerup", request);
    writeLevelUpCount(kRemove2);
}

void PowerUpsScenario::playerCopyCat(ApiObject request) {
    playerLogic.useCopyCat();
    isPlayerCopyCatting = true;
    if (QSQuestionScreenCtrl* screen = questionScreen()) {
        screen->setEnabled(false);
        screen->setPowerUpFadedOut(1, true);
    }
    // If the opponent has answered already, that answer becomes the player's now. Otherwise the
    // flag set above makes the question.opponent_answered handler pass it on when it comes.
    if (hasOpponentAnswer) sendEvent("question.player_answered", opponentAnswerData);
    announce(request, {});
    sendEvent("question.player.powerup", request);
    sendEvent("question.player.powerup.copy_cat", request);
    writeLevelUpCount(kCopyCat);
}

void PowerUpsScenario::playerDoubleDown(ApiObject request) {
    playerLogic.useDoubleDown();
    if (QSQuestionScreenCtrl* screen = questionScreen()) {
        screen->setPowerUpFadedOut(2, true);
        screen->showAlertInTV("Double points for this question!");
    }
    announce(request, {});
    sendEvent("question.player.powerup", request);
    sendEvent("question.player.powerup.double_down", request);
    writeLevelUpCount(kDoubleDown);
}

void PowerUpsScenario::writeLevelUpCount(const std::string& type) {
    Profile& profile = models()->playerProfile;
    if (!profile.isLevelUpActive()) return;
    // Stops at zero: a count of 1 becomes 0, and a count of 0 stays 0.
    if (type == kRemove2) profile.setRemove2Count(std::max(0, profile.getRemove2Count() - 1));
    if (type == kCopyCat) profile.setCopyCatCount(std::max(0, profile.getCopyCatCount() - 1));
    if (type == kDoubleDown) profile.setDoubleDownCount(std::max(0, profile.getDoubleDownCount() - 1));
}

void PowerUpsScenario::onOpponentRequest(const Event& event, const std::string& type) {
    // The opponent passes the same kind of checks as the player, but a refusal shows no text on
    // the screen.
    if (hasOpponentAnswer || !isOpponentAvailable(type) || !opponentLogic.isPowerUpsAllowed()) return;
    if (!currentQuestion()) {
        ZV_LOG("--- opponent %s request with no question on screen ignored", type.c_str());
        return;
    }
    if (type == kRemove2) opponentRemove2(event.getData());
    if (type == kCopyCat) opponentCopyCat(event.getData());
    if (type == kDoubleDown) opponentDoubleDown(event.getData());
}

void PowerUpsScenario::opponentRemove2(ApiObject request) {
    opponentLogic.useRemove2();
    // The removed answers are announced but not disabled on the screen, which shows the player's
    // own choices. The opponent's buttons are 3 to 5, the player's 0 to 2.
    announce(request, drawRemoved());
    sendEvent("question.opponent.powerup", request);
    if (QSQuestionScreenCtrl* screen = questionScreen()) screen->showPowerUp(3, Callback());
    opponentPowerUpButton = 3;
}

void PowerUpsScenario::opponentCopyCat(ApiObject request) {
    // Checked before useCopyCat, so a refused copy does not use up the opponent's power-up.
    if (isPlayerCopyCatting) {
        sendEvent("opponent.powerup.copy_cat.request.player_is_already_copy_cating");
        return;
    }
    opponentLogic.useCopyCat();
    isOpponentCopyCatting = true;
    if (hasPlayerAnswer) sendEvent("question.opponent_answered", playerAnswerData);
    announce(request, {});
    sendEvent("question.opponent.powerup", request);
    if (QSQuestionScreenCtrl* screen = questionScreen()) screen->showPowerUp(4, Callback());
    opponentPowerUpButton = 4;
}

void PowerUpsScenario::opponentDoubleDown(ApiObject request) {
    opponentLogic.useDoubleDown();
    announce(request, {});
    sendEvent("question.opponent.powerup", request);
    sendEvent("question.opponent.powerup.double_down");
    if (QSQuestionScreenCtrl* screen = questionScreen()) screen->showPowerUp(5, Callback());
    opponentPowerUpButton = 5;
}

void PowerUpsScenario::disableForGame(const std::string& type, int button) {
    if (QSQuestionScreenCtrl* screen = questionScreen()) screen->setPowerUpFadedOut(button, true);
    // Remembered as well as applied, because the reset at the first question would otherwise lift
    // the ban.
    disabledForGame.insert(type);
    if (type == kRemove2) playerLogic.setRemove2Allowed(false);
    if (type == kCopyCat) playerLogic.setCopyCatAllowed(false);
    if (type == kDoubleDown) playerLogic.setDoubleDownAllowed(false);
}

void PowerUpsScenario::logAnalytics(const ApiObject& announcement) {
    static const std::map<std::string, std::string> names = {
        {kRemove2, "zv_powerup_used_remove_2"},
        {kCopyCat, "zv_powerup_used_copy"},
        {kDoubleDown, "zv_powerup_used_double_down"},
    };
    // The type has to come with the request, as announce does not add it. An announcement with
    // another type or none is not logged.
    auto name = names.find(stringOf(announcement, "type"));
    if (name == names.end()) return;
    if (analytics) {
        analytics(name->second);
    } else {
        FirebaseManager::logEvent(name->second, {});
    }
}

}  // namespace zv
