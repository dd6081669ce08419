#pragma once

#include <string>

namespace zv {
namespace newclass {

// The header of one stored quiz log: which quiz, the two players whose
// files hold its logs and the question time, kept in
// "quiz-log-v2-<quiz>.json" while the quiz is listed as stored.
class QuizLog {
public:
    // A new quiz: empty players and timeout "0"; writes nothing.
    void clear(const std::string& quizId);
    // Sets the players and the question time (decimal text of ms), then
    // saves. An opponent id that is empty or the player's is logged: such a
    // quiz is never sent with the player's log as the opponent's.
    void set(const std::string& playerId, const std::string& opponentId, const std::string& timeout);
    // Writes the header and lists the quiz as stored; an id that may not
    // name a file writes nothing and lists nothing (logged).
    bool saveToDisk() const;
    // Reads the header of that quiz. False, and this header unchanged, when
    // the file is missing, names another quiz or is not an object with
    // string ids (and a string "timeout" when it has one). A header without
    // "timeout" keeps this one's.
    bool loadFromDisk(const std::string& quizId);

    const std::string& getIdQuiz() const { return idQuiz_; }
    const std::string& getIdUserMy() const { return idUserMy_; }
    const std::string& getIdUserOpponent() const { return idUserOpponent_; }
    const std::string& getTimeout() const { return timeout_; }
    // Whether the opponent's log has a file of its own (not the player's).
    bool hasOwnOpponentFile() const { return !idUserOpponent_.empty() && idUserOpponent_ != idUserMy_; }

private:
    std::string idQuiz_;
    std::string idUserMy_;
    std::string idUserOpponent_;
    std::string timeout_;
};

}  // namespace newclass
}  // namespace zv
