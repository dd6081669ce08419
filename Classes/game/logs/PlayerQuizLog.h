#pragma once

#include "core/json/ApiObject.h"
#include "game/logs/PlayerQuizLogItem.h"
#include "game/logs/QuizLogPowerUp.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zv {

// One player's timeline in one quiz: per question when it was shown, the
// shown combo and the answer, and every power-up used. Every logging call
// rewrites the whole file "player-quiz-log-<quiz>-<user>.json" at once, so
// the disk holds everything logged so far when the app dies. The file's
// text is the packed form sent to the server, every number as decimal text.
// Main thread; the lock keeps a write and a read of the file apart.
class PlayerQuizLog {
public:
    PlayerQuizLog() = default;
    PlayerQuizLog(const PlayerQuizLog&) = delete;
    PlayerQuizLog& operator=(const PlayerQuizLog&) = delete;

    // A new quiz: sets both ids and drops everything; writes nothing.
    void clear(const std::string& quizId, const std::string& playerId);
    // An opponent's log never writes the file of `playerId`: with an empty
    // or equal own id its writes are dropped (logged). Kept until the next
    // call, across clear.
    void spareFileOf(const std::string& playerId) {
        spares_ = true;
        sparedPlayerId_ = playerId;
    }

    // A timestamp of 0 stands for now.
    void logQuestion(const std::string& questionId, uint64_t timestamp);
    // These change the last question; without one they are ignored (logged).
    void logAnswerCombo(const std::string& combo);
    void logAnswersComboIds(const ApiObject& ids);
    void logExplanationDisplayedTime(int milliseconds);
    void logAnswer(const std::string& answerId, int clicked, uint64_t timestamp);
    void logPowerUp(const std::string& questionId, const std::string& type, uint64_t timestamp,
                    const std::vector<std::string>& affectedIds);

    // False when the file was not written (an id that may not name a file,
    // a spared file, a failed write); the old file then stays.
    bool saveToDisk();
    // Reads the file of that quiz and player; the ids inside it become this
    // log's. False, and the log unchanged, when there is no file or its text
    // is not a packed log with numbers as decimal text.
    bool loadFromDisk(const std::string& quizId, const std::string& playerId);

    void pack(ApiObject& target) const;
    // Text that is not decimal reads as 0.
    void unpack(const ApiObject& source);
    static std::string getJSON(const PlayerQuizLog& log);
    static void parseJSON(const std::string& text, PlayerQuizLog& log);
    static void packPowerUps(const std::vector<QuizLogPowerUp>& powerUps, ApiObject& target);
    // Appends to `powerUps`.
    static void unpackPowerUps(const ApiObject& source, std::vector<QuizLogPowerUp>& powerUps);
    // Whether `packed` is a whole packed log: the members and their kinds,
    // every number as decimal text in its range.
    static bool isPackedLog(const ApiObject& packed);

    const std::string& getQuizId() const { return quizId_; }
    const std::string& getPlayerId() const { return playerId_; }
    const std::vector<PlayerQuizLogItem>& getItems() const { return items_; }
    const std::vector<QuizLogPowerUp>& getPowerUps() const { return powerUps_; }

private:
    // The last item, or null (logged) when the log has none.
    PlayerQuizLogItem* lastItem(const char* operation);

    std::mutex lock_;
    std::string quizId_;
    std::string playerId_;
    bool spares_ = false;
    std::string sparedPlayerId_;
    std::vector<PlayerQuizLogItem> items_;
    std::vector<QuizLogPowerUp> powerUps_;
};

}  // namespace zv
