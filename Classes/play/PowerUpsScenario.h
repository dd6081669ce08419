#pragma once

#include "game/logic/PowerUpsLogic.h"
#include "play/PlayScenario.h"

#include <functional>
#include <set>
#include <utility>
#include <vector>
#include <string>

namespace zv {

// Applies the three power-ups, "Remove2", "CopyCat" and "DoubleDown", for
// both sides: each once a quiz and at most one a question. It refuses the
// player's requests with an alert on the question screen, carries out the
// effects, lets a copy-cat take over the other side's answer and announces
// every granted power-up ("question.player.powerup",
// "question.opponent.powerup" and their follow-ups). Built once for the
// whole run.
class PowerUpsScenario : public PlayScenario {
public:
    using Analytics = std::function<void(const std::string& name)>;

    PowerUpsScenario();

    // Replaces the analytics log of the player's power-ups (empty: the platform's).
    void setAnalytics(Analytics log) { analytics = std::move(log); }

private:
    void onPlayerRequest(const Event& event, const std::string& type);
    bool isPlayerAvailable(const std::string& type) const;
    void playerRemove2(ApiObject request);
    void playerCopyCat(ApiObject request);
    void playerDoubleDown(ApiObject request);
    void writeLevelUpCount(const std::string& type);

    void onOpponentRequest(const Event& event, const std::string& type);
    bool isOpponentAvailable(const std::string& type) const;
    void opponentRemove2(ApiObject request);
    void opponentCopyCat(ApiObject request);
    void opponentDoubleDown(ApiObject request);

    // Two wrong positions' answer ids under "affectedAsnwersIds", in the order drawn.
    std::vector<int> drawRemoved();
    void announce(ApiObject& request, const std::vector<int>& removed);

    void resetQuiz();
    // Play is over: what the game took away comes back for the next one.
    void endPlay();
    void onQuestionStart(const Event& event);
    void disableForGame(const std::string& type, int button);
    void logAnalytics(const ApiObject& announcement);

    PowerUpsLogic playerLogic;
    PowerUpsLogic opponentLogic;
    bool isPlayerCopyCatting = false;
    bool isOpponentCopyCatting = false;
    bool hasPlayerAnswer = false;
    bool hasOpponentAnswer = false;
    ApiObject playerAnswerData;
    ApiObject opponentAnswerData;
    int opponentPowerUpButton = -1;
    bool isPowerUpsBlocked = false;
    // The quiz's first question has started since play last ended: its
    // reset is done and "quiz.start", which the standing quiz flow handles
    // first, must not re-open what was granted there.
    bool firstQuestionStarted = false;
    // Power-ups the game took away before its quiz; kept until play ends.
    std::set<std::string> disabledForGame;
    Analytics analytics;
};

}  // namespace zv
