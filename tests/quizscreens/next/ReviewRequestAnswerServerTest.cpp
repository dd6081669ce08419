// The review answers reach the fake game server under the player's session,
// each as Auth "saveReviewRequestAnswer" {"sid", "answer"}, answered {"code": 1}.
#include "quizscreens/next/ReviewRequestAnswer.h"

#include "game/GameServerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

class ReviewRequestAnswerServerTest : public game_test::GameServerFixture {
protected:
    // Answers are sent through a static function, which has no object to take a connection from,
    // so the fixture's api is put in its place for the test.
    void SetUp() override {
        GameServerFixture::SetUp();
        zv::ReviewRequestAnswer::setApiForTesting(&api);
    }
    void TearDown() override {
        // Unset before the base's teardown, so the static pointer does not outlast the api it
        // points to.
        zv::ReviewRequestAnswer::setApiForTesting(nullptr);
        GameServerFixture::TearDown();
    }
};

TEST_F(ReviewRequestAnswerServerTest, EveryAnswerArrivesWithTheSession) {
    std::vector<std::string> answers{zv::ReviewRequestAnswer::kEnjoyingNo, zv::ReviewRequestAnswer::kGiveRatingYes,
                                     zv::ReviewRequestAnswer::kGiveRatingNo};
    for (const std::string& answer : answers) zv::ReviewRequestAnswer::send(answer);
    // Sending returns nothing to wait on, so the test waits until the server has answered as many
    // calls as were sent.
    ASSERT_TRUE(answered("Auth.saveReviewRequestAnswer", answers.size()));
    // Calls travel on threads of their own: the arrival order is the network's.
    std::vector<std::string> arrived;
    for (const auto& request : server.requests("Auth.saveReviewRequestAnswer")) {
        EXPECT_EQ(request.status, "200");
        const rapidjson::Document sent = args(request);
        // Checked before the values are read, because rapidjson asserts on a missing member or a
        // value that is not an object.
        ASSERT_TRUE(sent.IsObject() && sent.HasMember("sid") && sent.HasMember("answer"));
        EXPECT_EQ(std::string(sent["sid"].GetString()), sid);
        arrived.push_back(sent["answer"].GetString());
    }
    // Both lists are sorted, so the comparison asks only that each answer came exactly once.
    std::sort(arrived.begin(), arrived.end());
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(arrived, answers);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(ReviewRequestAnswerServerTest, TheCallCarriesTheSidAndTheAnswer) {
    // The text is written out here, not taken from a constant, so the test fixes what goes over
    // the wire.
    zv::ReviewRequestAnswer::send("give-rating-yes");
    ASSERT_TRUE(answered("Auth.saveReviewRequestAnswer", 1));
    const auto requests = server.requests("Auth.saveReviewRequestAnswer");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].status, "200");
    const rapidjson::Document sent = args(requests[0]);
    ASSERT_TRUE(sent.IsObject());
    EXPECT_EQ(std::string(sent["sid"].GetString()), sid);
    EXPECT_EQ(std::string(sent["answer"].GetString()), "give-rating-yes");
    EXPECT_EQ(failures, 0);
    // The server answered the call's result; a fault would have reached the fail listener.
    zv::ApiObject echo;
    echo["sid"] = sid;
    echo["answer"] = "enjoying-zevolant-no";
    int code = 0;
    // Calls the api directly because send does not hand the server's reply back.
    api.call("Auth", "saveReviewRequestAnswer", echo, [&code](const zv::ApiObject& result) {
        code = result["code"].getInt();
    }, {});
    // Zero means no reply yet. Any other code ends the wait, and the next check decides whether it
    // was the right one.
    ASSERT_TRUE(waitFor([&code] { return code != 0; }, std::chrono::seconds(20)));
    EXPECT_EQ(code, 1);
}

}  // namespace
