/*
 * Sends the player's answer with the session id as a single API call and ignores the reply.
 */
#include "quizscreens/next/ReviewRequestAnswer.h"

#include "account/session/Session.h"
#include "api/Api.h"
#include "core/json/ApiObject.h"

namespace zv {
namespace {

// A plain pointer that owns nothing: a test's object must outlive the sends made through it, or be
// taken out with null first.
Api* testApi = nullptr;
std::function<void(const std::string&)> testObserver;

}  // namespace

void ReviewRequestAnswer::send(const std::string& answer) {
    if (testObserver) testObserver(answer);
    ApiObject args;
    args["sid"] = Session::getSid();
    args["answer"] = answer;
    Api* api = testApi ? testApi : Api::getInstance();
    api->call("Auth", "saveReviewRequestAnswer", args, [](const ApiObject&) {}, Callback());
}

void ReviewRequestAnswer::setApiForTesting(Api* api) { testApi = api; }

void ReviewRequestAnswer::setObserverForTesting(std::function<void(const std::string&)> observer) {
    testObserver = std::move(observer);
}

}  // namespace zv
