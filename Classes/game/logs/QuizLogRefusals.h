#pragma once

#include "core/json/ApiObject.h"

#include <string>

namespace zv {
namespace newclass {

// Keeps one bad stored quiz log from holding back every later send: all
// stored logs go out in one call, so the server refusing one refuses them
// all. Counts, per quiz, the sends in a row the server refused
// ("quiz-log-refusals.json"); a quiz refused in kLimit of them is set aside
// (QuizLogCtrl::setAsideStoredQuizLog) and the others go on. Only a refusal
// that can be put down to a quiz counts: one that names quizzes of the send
// counts against those alone (the others' rows end), one of a send of a
// single quiz against that quiz; one that names none of a send of several
// counts against none, but its quizzes become suspects: while one of them
// is stored, a send that holds it carries one quiz alone (oneAtATime), so
// the next refusal can be put down to a quiz. A call that got no answer is
// no refusal.
class QuizLogRefusals {
public:
    static constexpr const char* kFileName = "quiz-log-refusals.json";
    static constexpr int kLimit = 3;

    // Whether the server took a send whose reply's "result" is `result`: an
    // object without "code" or with the integer "code" 1. Every sender of
    // quiz logs reads a reply by this one rule.
    static bool isTaken(const ApiObject& result);
    // A reply without "result" that is a JSON-WSP fault: the server refused.
    static bool isFault(const ApiObject& reply);
    // After the server refused the send of `data` with `reply`.
    static void noteRefused(const ApiObject& data, const ApiObject& reply);
    // After the server took the send of `data`: its quizzes' rows end.
    static void noteAccepted(const ApiObject& data);
    // The quiz is no longer stored: its row ends, it is no suspect.
    static void forget(const std::string& quizId);
    // When `data` holds several quizzes and a suspect among them, keeps one
    // quiz: `ownQuiz` (a game's own) when it is there, else the first
    // suspect; true when `data` changed.
    static bool oneAtATime(ApiObject& data, const std::string& ownQuiz);
    static bool isSuspect(const std::string& quizId);
    // The refusals in a row of that quiz.
    static int count(const std::string& quizId);
};

}  // namespace newclass
}  // namespace zv
