#pragma once

#include "api/ApiObject.h"
#include "core/flow/Callback.h"

namespace zv {

class Api;

namespace newclass {

// One "sendQuizLogs" of the stored quiz logs in args["data"]. Taken: the
// reply is a "result" without "code" or with "code" 1; then exactly the
// quizzes of "data" are removed (those dropped while it was assembled are
// gone already) and `ok` follows. A refusal (another code, a fault) counts
// against the refused quizzes (QuizLogRefusals) and, like a call that got no
// answer, calls `fail` and keeps the logs. `ok` gets the result.
class QuizLogSender {
public:
    static void send(Api& api, const ApiObject& args, const ApiCallback& ok, const Callback& fail);
};

}  // namespace newclass
}  // namespace zv
