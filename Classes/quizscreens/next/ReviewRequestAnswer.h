#pragma once

#include <functional>
#include <string>

namespace zv {

class Api;

// The player's answers to the review request, sent to the server as
// Auth "saveReviewRequestAnswer" {"sid", "answer"}. The reply is not read; a
// failed call goes where every failed call goes. Main thread.
class ReviewRequestAnswer {
public:
    static constexpr const char* kEnjoyingNo = "enjoying-zevolant-no";
    static constexpr const char* kGiveRatingYes = "give-rating-yes";
    static constexpr const char* kGiveRatingNo = "give-rating-no";

    static void send(const std::string& answer);

    // Tests: the facade to call through (null: the process-wide one), and a
    // function told each answer just before it is sent (empty: none).
    static void setApiForTesting(Api* api);
    static void setObserverForTesting(std::function<void(const std::string&)> observer);
};

}  // namespace zv
