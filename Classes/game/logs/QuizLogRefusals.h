#pragma once

#include "api/ApiObject.h"

#include <string>

namespace zv {
namespace newclass {

// Keeps one bad stored quiz log from holding back every later send: all
// stored logs go out in one call, so the server refusing one refuses them
// all. Counts, per quiz, the sends in a row the server refused
// ("quiz-log-refusals.json"); a quiz refused in kLimit of them is set aside
// (QuizLogCtrl::setAsideStoredQuizLog) and the others go on. A refusal that
// names quizzes of the send counts against those alone, and the others'
// rows end; one that names none counts against every quiz sent. A call that
// got no answer is no refusal.
class QuizLogRefusals {
public:
    static constexpr const char* kFileName = "quiz-log-refusals.json";
    static constexpr int kLimit = 3;

    // A refusal: a JSON-WSP fault, or a "result" whose "code" is not 1.
    static bool isRefusal(const ApiObject& reply);
    // After the server refused the send of `data` with `reply`.
    static void noteRefused(const ApiObject& data, const ApiObject& reply);
    // After the server took the send of `data`: its quizzes' rows end.
    static void noteAccepted(const ApiObject& data);
    // The refusals in a row of that quiz.
    static int count(const std::string& quizId);
};

}  // namespace newclass
}  // namespace zv
