#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Callback.h"

namespace zv {

class Api;

namespace newclass {

// One "sendQuizLogs" of the stored quiz logs in args["data"] (only one of
// them after a refusal that named none; QuizLogRefusals::oneAtATime). Taken: the
// reply's "result" passes QuizLogRefusals::isTaken; then exactly the
// quizzes of "data" are removed (those dropped while it was assembled are
// gone already) and `ok` follows with the result. A refusal (another
// result, a fault) counts against the refused quizzes (QuizLogRefusals)
// and, like a call that got no answer, calls `fail` and keeps the logs. A
// refused result calls `fail` with a pointer to its integer "code" (0 when
// it has none), as the server did answer; a fault or no answer with null,
// and the network-failure handling takes over.
class QuizLogSender {
public:
    static void send(Api& api, const ApiObject& args, const ApiCallback& ok, const Callback& fail);
};

}  // namespace newclass
}  // namespace zv
