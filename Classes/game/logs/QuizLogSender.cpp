/*
 * Sends stored quiz logs and settles them by the reply: sent logs leave storage after an accepted
 * result, while a refusal is noted against them and keeps them.
 */
#include "game/logs/QuizLogSender.h"

#include "api/Api.h"
#include "core/log/ZVLog.h"
#include "game/logs/QuizLogCtrl.h"
#include "game/logs/QuizLogRefusals.h"

namespace zv {
namespace newclass {

void QuizLogSender::send(Api& api, const ApiObject& args, const ApiCallback& ok, const Callback& fail) {
    ApiObject sending;
    sending = args;
    ApiObject data(args["data"]);
    const std::string ownQuiz = args.isKeySet("idQuiz") ? args["idQuiz"].getString() : std::string();
    // Must run before the lambdas below capture data, so that the callbacks settle the same list
    // the request carries.
    if (QuizLogRefusals::oneAtATime(data, ownQuiz)) sending["data"] = data;
    api.call(
        "Game", "sendQuizLogs", sending,
        [data, ok, fail](const ApiObject& result) {
            if (!QuizLogRefusals::isTaken(result)) {
                ZV_LOG("--- sendQuizLogs refused: %s", result.getJSONString().c_str());
                QuizLogRefusals::noteRefused(data, result);
                int code = result.isObject() && result.isKeySet("code") && result["code"].getData().IsInt()
                               ? result["code"].getInt()
                               : 0;
                // The pointer is to a local variable, so fail must read the code before it
                // returns.
                if (fail) fail(&code);
                return;
            }
            // Removal comes before ok, so whatever ok starts finds the sent logs already gone.
            QuizLogCtrl::getInstance()->removeSentQuizLogs(data);
            QuizLogRefusals::noteAccepted(data);
            if (ok) ok(result);
        },
        fail,
        [data](const ApiObject& reply) {
            if (QuizLogRefusals::isFault(reply)) QuizLogRefusals::noteRefused(data, reply);
        });
}

}  // namespace newclass
}  // namespace zv
