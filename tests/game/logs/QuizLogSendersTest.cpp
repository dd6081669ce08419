// Every sender of quiz logs reads the server's reply by one rule: the flush
// of the stored logs, the friend game's result and the single game's result.
#include "GameServerFixture.h"

#include "core/config/Files.h"
#include "game/games/GameModel.h"
#include "game/games/GameSingleModel.h"
#include "game/games/GamesModel.h"
#include "game/logs/QuizLogCtrl.h"
#include "game/logs/QuizLogRefusals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using zv::ApiObject;
using zv::Callback;
using zv::newclass::QuizLogCtrl;
using zv::newclass::QuizLogRefusals;

const char* const kSend = "Game.sendQuizLogs";
const char* const kQuiz = "77";

class QuizLogSendersTest : public game_test::GameServerFixture {
protected:
    std::vector<std::string> listed() {
        std::vector<std::string> ids;
        QuizLogCtrl::getInstance()->getStoredQuizLogsIds(ids);
        return ids;
    }
};

TEST_F(QuizLogSendersTest, TheSameReplyIsTheSameOutcomeWhoeverSendsIt) {
    struct Reply {
        const char* name;
        const char* result;
        bool taken;
    };
    const Reply replies[] = {
        {"code 1", R"({"code":1})", true},
        {"no code", R"({"questionsPoints":0})", true},
        {"code 1 as text", R"({"code":"1"})", false},
        {"code 0", R"({"code":0})", false},
        {"not an object", "7", false},
    };
    zv::GamesModel games(api);
    zv::GameModel friendGame(api);
    ApiObject round;
    round.parseJSON(R"({"quiz":{"id":77,"questions":[]},"timeout":15000,"winImage":"","loseImage":""})");
    friendGame.processGameRoundData(round, {}, {});
    zv::GameSingleModel singleGame(api);
    ApiObject single;
    single.parseJSON(R"({"quiz":{"id":77,"questions":[]},"timeout":15000})");
    singleGame.processHardcodedGame(single, {}, {});
    ASSERT_TRUE(settle());

    struct Sender {
        const char* name;
        bool inPlay;  // a game's own send carries the quiz it just played
        std::function<void(const Callback&, const Callback&)> send;
    };
    const Sender senders[] = {
        {"the flush", false, [&](const Callback& ok, const Callback& fail) { games.sendQuizLogs(ok, fail); }},
        {"the friend game", true,
         [&](const Callback& ok, const Callback& fail) { friendGame.sendQuizResult(ok, fail); }},
        {"the single game", true,
         [&](const Callback& ok, const Callback& fail) { singleGame.sendQuizResult(ok, fail); }},
    };
    for (const Sender& sender : senders) {
        for (const Reply& reply : replies) {
            SCOPED_TRACE(std::string(sender.name) + ", " + reply.name);
            logQuiz(kQuiz, {{"q1", "a1"}});
            if (sender.inPlay) QuizLogCtrl::getInstance()->setQuizInPlay(kQuiz);
            ASSERT_TRUE(server.reset());
            ASSERT_TRUE(server.replyResult(kSend, reply.result, 1));
            int ok = 0;
            int fail = 0;
            sender.send([&ok](void*) { ++ok; }, [&fail](void*) { ++fail; });
            ASSERT_TRUE(waitFor([&] { return ok + fail > 0; }, std::chrono::seconds(30)));
            ASSERT_TRUE(settle());
            EXPECT_EQ(server.count(kSend), 1u);
            EXPECT_EQ(ok, reply.taken ? 1 : 0);
            EXPECT_EQ(fail, reply.taken ? 0 : 1);
            EXPECT_EQ(listed().empty(), reply.taken);
            // A refusal of a send of this one quiz counts against it.
            EXPECT_EQ(QuizLogRefusals::count(kQuiz), reply.taken ? 0 : 1);
            EXPECT_TRUE(QuizLogCtrl::getInstance()->getQuizInPlay().empty());

            // The count goes with the quiz.
            QuizLogCtrl::getInstance()->removeStoredUnsentQuizLogs();
            EXPECT_EQ(QuizLogRefusals::count(kQuiz), 0);
            EXPECT_EQ(zv::Files::getInstance()->readStringFromFile(QuizLogRefusals::kFileName).find(kQuiz),
                      std::string::npos);
        }
    }
}

// After a refusal of several quizzes that named none, a send holding one of
// them carries one quiz: a game's own first, so its result is not held
// back, and the next flushes one each until none of them is left.
TEST_F(QuizLogSendersTest, AfterARefusalThatNamesNoneSendsGoOneQuizAtATime) {
    zv::GamesModel games(api);
    zv::GameSingleModel singleGame(api);
    ApiObject single;
    single.parseJSON(R"({"quiz":{"id":77,"questions":[]},"timeout":15000})");
    singleGame.processHardcodedGame(single, {}, {});
    ASSERT_TRUE(settle());
    int ok = 0;
    int fail = 0;
    auto done = [&] {
        const bool answered = waitFor([&] { return ok + fail > 0; }, std::chrono::seconds(30)) && settle();
        return answered;
    };
    auto sent = [this](size_t index) {
        std::set<std::string> quizzes;
        const auto requests = server.requests(kSend);
        if (index >= requests.size()) return quizzes;
        ApiObject envelope;
        envelope.parseJSON(requests[index].body);
        const ApiObject data(envelope["args"]["data"]);
        for (int i = 0; i < data.size(); ++i) quizzes.insert(data[i]["idQuiz"].getString());
        return quizzes;
    };

    logQuiz("801", {{"q1", "a1"}});
    logQuiz("802", {{"q1", "a1"}});
    ASSERT_TRUE(server.replyResult(kSend, R"({"code":0})", 1));
    games.sendQuizLogs([&ok](void*) { ++ok; }, [&fail](void*) { ++fail; });
    ASSERT_TRUE(done());
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(QuizLogRefusals::count("801"), 0);
    EXPECT_EQ(QuizLogRefusals::count("802"), 0);
    EXPECT_TRUE(QuizLogRefusals::isSuspect("801"));

    ASSERT_TRUE(server.reset());
    ASSERT_TRUE(server.replyResult(kSend, R"({"code":1})"));
    logQuiz(kQuiz, {{"q1", "a1"}});
    QuizLogCtrl::getInstance()->setQuizInPlay(kQuiz);
    ok = fail = 0;
    singleGame.sendQuizResult([&ok](void*) { ++ok; }, [&fail](void*) { ++fail; });
    ASSERT_TRUE(done());
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(sent(0), std::set<std::string>{kQuiz});
    for (size_t flush = 1; flush <= 2; ++flush) {
        ok = fail = 0;
        games.sendQuizLogs([&ok](void*) { ++ok; }, [&fail](void*) { ++fail; });
        ASSERT_TRUE(done());
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(sent(flush).size(), 1u);
    }
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(QuizLogRefusals::isSuspect("801"));
    EXPECT_FALSE(QuizLogRefusals::isSuspect("802"));

    // None of them left: quizzes go out together again.
    logQuiz("803", {{"q1", "a1"}});
    logQuiz("804", {{"q1", "a1"}});
    ok = fail = 0;
    games.sendQuizLogs([&ok](void*) { ++ok; }, [&fail](void*) { ++fail; });
    ASSERT_TRUE(done());
    EXPECT_EQ(sent(3), (std::set<std::string>{"803", "804"}));
}

}  // namespace
