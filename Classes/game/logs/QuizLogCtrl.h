#pragma once

#include "core/json/ApiObject.h"
#include "game/logs/QuizLog.h"

#include <string>
#include <vector>

namespace zv {
namespace newclass {

// The quizzes whose logs wait on disk for the server: the list
// "quiz-log-v2-ids.plist" (key and value the quiz id), each quiz's header
// and its two player logs. Holds nothing in memory but the quiz in play, so
// every operation works on what the disk holds now and a restart loses
// nothing. The list is read, changed and written under one process-wide
// lock that is never held while a player log's lock is taken.
class QuizLogCtrl {
public:
    static QuizLogCtrl* getInstance();

    // Appends every listed quiz id, in the list's order.
    void getStoredQuizLogsIds(std::vector<std::string>& out);
    // Lists the quiz; nothing is written when it is listed already.
    void addStoredQuizLogId(const std::string& quizId);
    // Unlists a listed quiz and deletes its header and both player files
    // and its refusal count. An id that is not listed deletes nothing.
    void removeStoredQuizLog(const std::string& quizId);
    // One header per listed quiz, read from disk.
    void getStoredUnsentQuizLogs(std::vector<QuizLog>& headers);
    // `data` becomes the "data" array of the server's "sendQuizLogs": one
    // {"idQuiz", "timeout", "myLog", "opponentsLog"} per quiz whose header
    // and both logs can be read. A quiz without a readable header or player
    // log is dropped with its files; one without a readable opponent log
    // of its own can never be sent and is set aside.
    void getStoredUnsentQuizLogs(ApiObject& data);
    // The same, leaving out the quiz in play.
    void getStoredUnsentQuizLogsExceptInPlay(ApiObject& data);
    // After a successful send: removes exactly the quizzes of `data`, so a
    // quiz stored while the call ran, or left out of it, stays.
    void removeSentQuizLogs(const ApiObject& data);
    // Unlists a listed quiz and keeps its header and both player files under
    // the prefix "refused-", which no send reads; its refusal count ends.
    void setAsideStoredQuizLog(const std::string& quizId);
    // Removes every listed quiz, sent or not.
    void removeStoredUnsentQuizLogs();

    // The quiz being played, from its "quiz.start" until its game's own
    // result send has ended; empty when none.
    void setQuizInPlay(const std::string& quizId) { quizInPlay_ = quizId; }
    void clearQuizInPlay() { quizInPlay_.clear(); }
    // Play ended without the game's own result send (the back key, a reset,
    // a network failure): the quiz goes out with the next flush.
    void leavePlay(const char* why);
    const std::string& getQuizInPlay() const { return quizInPlay_; }

private:
    QuizLogCtrl() = default;

    void assemble(ApiObject& data, const std::string& leaveOut);
    // The list and file work of removeStoredQuizLog and
    // setAsideStoredQuizLog; false when the quiz was not listed.
    bool unlist(const std::string& quizId);
    bool moveAside(const std::string& quizId);

    std::string quizInPlay_;
};

}  // namespace newclass
}  // namespace zv
