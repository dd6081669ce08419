/*
 * Checks the list of games with friends held by GamesModel, the sending of stored quiz logs and
 * the preloading of the result pictures. The helpers zero the shared counters `ok` and `fail`,
 * start a call and wait for either to move, so a test that uses them reads the outcome of its
 * latest call. Quiz logs move through files and a stored list of ids: a test writes them, flushes,
 * then compares what is still listed, what the server received and what lies on disk. The quiz in
 * play, the feed log and the engine's picture caches are shared between tests and are cleared
 * around each one.
 */
#include "account/AccountFixture.h"

#include "account/feed/FeedLoggerCtrl.h"
#include "game/games/GamesModel.h"
#include "game/logs/PlayerQuizLog.h"
#include "game/logs/QuizLog.h"
#include "game/logs/QuizLogCtrl.h"
#include "game/logs/QuizLogRefusals.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace {

using zv::GameModel;
using zv::newclass::QuizLogCtrl;

// The time at which the logged questions are shown, in milliseconds. It does not fit into 32 bits,
// hence the type and the suffix.
constexpr uint64_t kT = 1700000000000ULL;
const char* const kSend = "Game.sendQuizLogs";

class GamesModelTest : public account_test::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        zv::FeedLoggerCtrl::resetForTests();
        // A quiz left in play is held back from a flush, so one remaining from an earlier test
        // would change what is sent.
        QuizLogCtrl::getInstance()->clearQuizInPlay();
    }
    void TearDown() override {
        QuizLogCtrl::getInstance()->clearQuizInPlay();
        zv::FeedLoggerCtrl::resetForTests();
        // The pictures the models put into the engine's caches.
        engine::AutoreleasePool::getInstance().clear();
        // Frames go before textures, since a frame refers to the texture it is cut from.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        AccountFixture::TearDown();
    }
    // True means that the load ended and things settled, not that it succeeded; callers must look
    // at `ok` and `fail` for that.
    bool load(zv::GamesModel& games) {
        ok = fail = 0;
        games.load([this](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++ok;
        }, [this](void*) { ++fail; });
        return waitFor([&] { return ok + fail > 0; }, std::chrono::seconds(60)) && settle();
    }
    bool flush(zv::GamesModel& games) {
        // Zeroed before the call, because with nothing to send the callback may run before
        // sendQuizLogs() returns.
        ok = fail = 0;
        games.sendQuizLogs([this](void*) { ++ok; }, [this](void*) { ++fail; });
        return waitFor([&] { return ok + fail > 0; }, std::chrono::seconds(60)) && settle();
    }
    // Keeps the order of the list and any repeated id, both of which the tests compare.
    static std::vector<std::string> ids(const zv::GamesModel& games) {
        std::vector<std::string> out;
        for (const GameModel& game : games.getGames()) out.push_back(game.getId());
        return out;
    }
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        QuizLogCtrl::getInstance()->getStoredQuizLogsIds(out);
        return out;
    }
    // The quizzes of each "sendQuizLogs" the server received, in order.
    std::vector<std::set<std::string>> sentQuizzes() {
        // Sends are kept in order, but each is a set: the order of the quizzes within one send
        // doesn't matter to the tests.
        std::vector<std::set<std::string>> out;
        for (const auto& request : server.requests(kSend)) {
            zv::ApiObject envelope;
            envelope.parseJSON(request.body);
            const zv::ApiObject data(envelope["args"]["data"]);
            std::set<std::string> quizzes;
            for (int i = 0; i < data.size(); ++i) quizzes.insert(data[i]["idQuiz"].getString());
            out.push_back(quizzes);
        }
        return out;
    }
    // A whole quiz log on disk, as a game leaves it.
    static void playQuiz(const std::string& quiz) {
        // A quiz takes three logs: a header naming both players, and one log for each of them,
        // "77" being the player and "0" the opponent.
        zv::newclass::QuizLog header;
        header.clear(quiz);
        header.set("77", "0", "19000");
        zv::PlayerQuizLog mine;
        zv::PlayerQuizLog theirs;
        mine.clear(quiz, "77");
        theirs.clear(quiz, "0");
        theirs.spareFileOf("77");
        for (zv::PlayerQuizLog* log : {&mine, &theirs}) {
            log->logQuestion("q0", kT);
            log->logAnswerCombo("C1P1B1");
        }
        // Only the player answers, three seconds after the question; the opponent's log holds the
        // question and its combination alone.
        mine.logAnswer("100", 2, kT + 3000);
    }
    // A game record of a roster friend whose picture is `image`.
    std::string record(const std::string& id, const std::string& stage, const std::string& friendId,
                       const std::string& image) {
        // `image` goes in as it is, so an empty one gives a friend without a picture and a load
        // without downloads.
        return R"({"id":")" + id + R"(","stage":")" + stage + R"(","friend":{"id":")" + friendId +
               R"(","image":")" + image + R"("},"text":"","roundNum":1,"declined":false})";
    }
    int ok = 0;
    int fail = 0;
};

TEST_F(GamesModelTest, LoadMakesOneGamePerRecordLeavesOutRemovedOnesAndFetchesEveryPicture) {
    // Marks x2 as dismissed before the load, which is what keeps it out of the list although the
    // server still sends it.
    zv::FeedLoggerCtrl::getInstance()->addGameModel("x2", "dismiss");
    const std::string games3 = "[" + record("x1", "challenged", "p101", picture("ada.jpg")) + "," +
                               record("x2", "results", "p102", picture("bram.png")) + "," +
                               record("x3", "wait", "p103", picture("x/y/cleo.jpg")) + "]";
    ASSERT_TRUE(server.replyResult("GameWithFriend.getCurrentGames", games3, 1));
    zv::GamesModel games(api);
    ASSERT_TRUE(load(games));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(ids(games), (std::vector<std::string>{"x1", "x3"}));
    EXPECT_EQ(games.getGames()[0].getState(), GameModel::Challenged);
    // The avatar keeps only the file name, while the request below still uses the full path with
    // its folders.
    EXPECT_EQ(games.getGames()[1].getOpponent().getAvatar(), "cleo.jpg");
    // Every friend's picture, the removed game's too.
    const std::vector<std::string> requested = pictureRequests();
    const std::set<std::string> fetched(requested.begin(), requested.end());
    EXPECT_EQ(fetched, (std::set<std::string>{picturePath("ada.jpg"), picturePath("bram.png"),
                                              picturePath("x/y/cleo.jpg")}));
    EXPECT_TRUE(onDisk("ada.jpg"));

    // The server's own list: its two seeded games.
    ASSERT_TRUE(load(games));
    // The scripted reply was good for one call, so this load gets the server's own list, and its
    // two games replace x1 and x3 instead of joining them.
    EXPECT_EQ(ids(games).size(), 2u);
    EXPECT_EQ(games.getGames()[0].getState(), GameModel::Challenged);
    EXPECT_EQ(games.getGames()[1].getState(), GameModel::Results);

    // An empty list empties it at once.
    ASSERT_TRUE(server.replyResult("GameWithFriend.getCurrentGames", "[]", 1));
    ASSERT_TRUE(load(games));
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(games.getGames().empty());
}

TEST_F(GamesModelTest, AFailedPictureStillCompletesTheLoadAndABadReplyFailsAndKeepsTheList) {
    const std::string one = "[" + record("g7", "wait", "p104", picture("missing_max-iphone4s.jpg")) + "]";
    ASSERT_TRUE(server.replyResult("GameWithFriend.getCurrentGames", one, 1));
    zv::GamesModel games(api);
    ASSERT_TRUE(load(games));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(ids(games), (std::vector<std::string>{"g7"}));
    // The load succeeds despite the missing picture, so the log line is the only trace of it.
    EXPECT_TRUE(log().contains("a friend's picture did not load"));

    // An object, a number and null: valid JSON, but none of them a list. Each must fail and leave
    // g7 from the first load in place.
    for (const char* reply : {R"({"games":1})", "7", "null"}) {
        SCOPED_TRACE(reply);
        ASSERT_TRUE(server.replyResult("GameWithFriend.getCurrentGames", reply, 1));
        ASSERT_TRUE(load(games));
        EXPECT_EQ(fail, 1);
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(ids(games), (std::vector<std::string>{"g7"}));
    }
    ASSERT_TRUE(server.drop("GameWithFriend.getCurrentGames"));
    ASSERT_TRUE(load(games));
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(ids(games), (std::vector<std::string>{"g7"}));
}

// A reconnection's reload may start while the socket's reload still fetches
// the friends' pictures: each load completes.
TEST_F(GamesModelTest, OverlappingLoadsEachComplete) {
    zv::GamesModel games(api);
    int first = 0;
    int second = 0;
    // Calls the model directly, since the load() helper would wait for the first load to end and
    // the two would never overlap.
    games.load([&first](void*) { ++first; }, {});
    games.load([&second](void*) { ++second; }, {});
    ASSERT_TRUE(waitFor([&] { return first > 0 && second > 0; }, std::chrono::seconds(60)));
    ASSERT_TRUE(settle());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The second load replaces the list rather than adding to it: two seeded games loaded twice
    // are still two.
    EXPECT_EQ(ids(games).size(), 2u);
}

TEST_F(GamesModelTest, EditsByIdAndByFriend) {
    // The id "a" appears twice with different friends, and friend p102 twice with different
    // stages, so that the edits below show which matches they take.
    const std::string list = "[" + record("a", "wait", "p101", "") + "," + record("b", "wait", "p102", "") + "," +
                             record("a", "results", "p103", "") + "," + record("c", "results", "p102", "") + "]";
    ASSERT_TRUE(server.replyResult("GameWithFriend.getCurrentGames", list, 1));
    zv::GamesModel games(api);
    ASSERT_TRUE(load(games));
    ASSERT_EQ(ids(games), (std::vector<std::string>{"a", "b", "a", "c"}));
    // With two games of the same id the first one wins: p101, not p103.
    EXPECT_EQ(games.getGameById("a")->getOpponent().getId(), "p101");
    EXPECT_EQ(games.getGameById("zz"), nullptr);

    // Stage and friend must both match: c goes, while b stays, since it has the same friend but is
    // still waiting.
    games.removeGameWithFriendId(GameModel::Results, "p102");
    EXPECT_EQ(ids(games), (std::vector<std::string>{"a", "b", "a"}));
    // A copy, because the removal takes the game away from under the pointer, and the same game is
    // needed again further down. Removing it drops both entries with the id "a".
    GameModel a = *games.getGameById("a");
    games.removeGame(a);
    EXPECT_EQ(ids(games), (std::vector<std::string>{"b"}));

    GameModel b(api);
    zv::ApiObject newer;
    newer.parseJSON(record("b", "nudged", "p102", ""));
    b.setGameData(newer);
    // A game with a known id is replaced where it stands, so the list keeps its length and the
    // stage changes to nudged.
    games.refreshGame(b);
    ASSERT_EQ(ids(games), (std::vector<std::string>{"b"}));
    EXPECT_EQ(games.getGames()[0].getState(), GameModel::Nudged);
    // The id "a" is no longer in the list, so the same call now adds the game at the end.
    games.refreshGame(a);
    EXPECT_EQ(ids(games), (std::vector<std::string>{"b", "a"}));
}

TEST_F(GamesModelTest, AFlushRemovesExactlyWhatWentOutAndLeavesTheQuizInPlay) {
    zv::GamesModel games(api);
    ASSERT_TRUE(flush(games));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(server.count(kSend), 0u) << "nothing stored, no call";

    playQuiz("501");
    playQuiz("502");
    playQuiz("503");
    // A quiz listed without a header is dropped at assembly.
    QuizLogCtrl::getInstance()->addStoredQuizLogId("504");
    QuizLogCtrl::getInstance()->setQuizInPlay("503");
    // A quiz stored while the call runs stays for the next flush. These
    // quizzes were never handed out: the server's checks would refuse them.
    ASSERT_TRUE(server.script(R"({"target":"Game.sendQuizLogs","result":{"code":1},"hold":30})"));
    games.sendQuizLogs([this](void*) { ++ok; }, [this](void*) { ++fail; });
    // The reply is held by the server until it is released below, so the callback of this call has
    // yet to come and only its outcome is counted.
    ok = fail = 0;
    ASSERT_TRUE(waitForRequests(kSend, 1));
    playQuiz("505");
    ASSERT_EQ(server.release(kSend), 1);
    ASSERT_TRUE(waitFor([&] { return ok + fail > 0; }, std::chrono::seconds(30)));
    EXPECT_EQ(ok, 1);
    // One send with two quizzes: 503 is in play, 504 has no header and 505 was stored after the
    // request had left.
    EXPECT_EQ(sentQuizzes(), (std::vector<std::set<std::string>>{{"501", "502"}}));
    // 504 is missing here although it was never sent, while 503 and 505 wait for a later flush.
    EXPECT_EQ(listed(), (std::vector<std::string>{"503", "505"}));
    EXPECT_FALSE(onDisk("quiz-log-v2-501.json"));
    EXPECT_TRUE(onDisk("quiz-log-v2-503.json"));
    const auto request = server.requests(kSend)[0];
    EXPECT_NE(request.body.find(R"("sid":")" + sid + "\""), std::string::npos);
    // Guards the loop against passing with nothing logged: the session id is looked for in every
    // line, and at least one line must come from the send.
    bool logged = false;
    for (const auto& call : java.calls("crashlyticLog")) {
        const std::string line = call.args.empty() ? "" : call.args[0].asString();
        // rfind() with position 0 tests only the start of the line.
        logged = logged || line.rfind("sendQuizLogs: ", 0) == 0;
        EXPECT_EQ(line.find(sid), std::string::npos) << "the session id is never logged: " << line;
    }
    EXPECT_TRUE(logged);
}

TEST_F(GamesModelTest, ARefusedOrUnansweredFlushKeepsTheLogs) {
    playQuiz("601");
    zv::GamesModel games(api);
    ASSERT_TRUE(server.replyResult(kSend, R"({"code":0})", 1));
    ASSERT_TRUE(flush(games));
    // The counters are zeroed on each flush, so this 1 is the refusal alone and the one further
    // down is the dropped call alone.
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"601"}));
    ASSERT_TRUE(server.drop(kSend));
    ASSERT_TRUE(flush(games));
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(listed(), (std::vector<std::string>{"601"}));
    // A call that got no answer is no refusal.
    EXPECT_EQ(zv::newclass::QuizLogRefusals::count("601"), 1);
    // Lifts the drop, which would otherwise swallow the accepted send as well.
    ASSERT_TRUE(server.reset());
    ASSERT_TRUE(server.replyResult(kSend, R"({"code":1})", 1));
    ASSERT_TRUE(flush(games));
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(listed().empty());
    // The accepted send wipes the count, so earlier refusals don't add up with later ones.
    EXPECT_EQ(zv::newclass::QuizLogRefusals::count("601"), 0);
}

// Only a refusal that can be put down to a quiz counts against it. One of a
// send of several that names none charges nothing, and the sends after it
// carry one quiz at a time so that the next refusal can be put down; a send
// that got no answer charges nothing however often it comes.
TEST_F(GamesModelTest, ALogRefusedThreeSendsInARowIsSetAsideAndTheOthersGoOn) {
    using Sends = std::vector<std::set<std::string>>;
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        const char* fault;  // the server's refusal, three times over; null: no answer at all
        std::vector<std::string> setAside;
        Sends refused;  // what the three refused sends carried (unchecked when empty)
        int charged;    // the refusals in a row of the first quiz stored, afterwards
    };
    // In the third case the first send carries both quizzes and can't be charged to either. The
    // next two carry 701 alone and bring it to 2, one short of the three that set a log aside. In
    // the first case the fault names 702, so it alone reaches three, and 701 stays at 0.
    const Case cases[] = {
        {"names one quiz", {"701", "702"}, "quiz 702: an answer id not among the four shown", {"702"},
         {{"701", "702"}, {"701", "702"}, {"701", "702"}}, 0},
        {"a send of one quiz", {"701"}, "the logs do not check out", {"701"}, {{"701"}, {"701"}, {"701"}}, 0},
        {"names none of several", {"701", "702"}, "the logs do not check out", {},
         {{"701", "702"}, {"701"}, {"701"}}, 2},
        {"no answer", {"701", "702"}, nullptr, {}, {}, 0},
        {"no answer, one quiz", {"701"}, nullptr, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& quiz : c.stored) playQuiz(quiz);
        zv::GamesModel games(api);
        if (c.fault) {
            // The refusal is a fault inside a reply with status 200, so it has to be recognised by
            // its body.
            const std::string body =
                std::string(R"({"type":"jsonwsp/fault","version":"1.0","fault":{"code":"client","string":")") +
                c.fault + R"("}})";
            ASSERT_TRUE(server.replyBody(kSend, body, 200, 3));
        } else {
            ASSERT_TRUE(server.drop(kSend));
        }
        log().clear();
        for (int send = 1; send <= 3; ++send) {
            ASSERT_TRUE(flush(games));
            EXPECT_EQ(fail, 1);
            // Nothing may leave the list before the third refusal; what that one removes is
            // checked after the loop.
            if (send < 3) {
                EXPECT_EQ(listed(), c.stored);
            }
        }
        std::vector<std::string> kept;
        for (const std::string& quiz : c.stored) {
            const bool aside = std::find(c.setAside.begin(), c.setAside.end(), quiz) != c.setAside.end();
            // Setting aside renames rather than deletes: each quiz must have either its usual file
            // or the one with the refused prefix, not both.
            EXPECT_EQ(onDisk("quiz-log-v2-" + quiz + ".json"), !aside) << quiz;
            EXPECT_EQ(onDisk("refused-quiz-log-v2-" + quiz + ".json"), aside) << quiz;
            EXPECT_EQ(onDisk("refused-player-quiz-log-" + quiz + "-77.json"), aside) << quiz;
            if (!aside) kept.push_back(quiz);
        }
        EXPECT_EQ(listed(), kept);
        EXPECT_EQ(log().contains("set aside"), !c.setAside.empty());
        // The cases without an answer give no expected sends, so only their effect on the logs is
        // checked.
        if (!c.refused.empty()) {
            EXPECT_EQ(sentQuizzes(), c.refused);
        }
        EXPECT_EQ(zv::newclass::QuizLogRefusals::count(c.stored.front()), c.charged);
        // Once the server takes them the rest go out, one at a time after a
        // refusal that named none, and a taken quiz leaves no count behind.
        ASSERT_TRUE(server.reset());
        // Given without a count, so that it answers each send of the loop below, however many are
        // needed.
        ASSERT_TRUE(server.replyResult(kSend, R"({"code":1})"));
        // At most one send per stored quiz. The loop ends sooner when both go out together, as
        // after unanswered sends, or when one was set aside.
        for (size_t send = 0; send < c.stored.size() && !listed().empty(); ++send) {
            ASSERT_TRUE(flush(games));
            EXPECT_EQ(ok, 1);
        }
        EXPECT_TRUE(listed().empty());
        std::set<std::string> sent;
        for (const auto& quizzes : sentQuizzes()) sent.insert(quizzes.begin(), quizzes.end());
        // The server was reset after the refusals, so this holds the accepted sends only: the
        // quizzes kept, and none that was set aside.
        EXPECT_EQ(sent, (std::set<std::string>(kept.begin(), kept.end())));
        for (const std::string& quiz : c.stored) EXPECT_EQ(zv::newclass::QuizLogRefusals::count(quiz), 0) << quiz;
        ASSERT_TRUE(server.reset());
        // The next cases use the numbers 701 and 702 again and check that no refused file exists,
        // so those of this case must go.
        for (const std::string& quiz : c.stored)
            for (const std::string& name : {"refused-quiz-log-v2-" + quiz + ".json",
                                            "refused-player-quiz-log-" + quiz + "-77.json",
                                            "refused-player-quiz-log-" + quiz + "-0.json"})
                zv::Files::getInstance()->removeFile(name);
    }
}

TEST_F(GamesModelTest, WinLoseAndTiePicturesOnePreloadServesOneCaller) {
    zv::GamesModel games(api);
    games.loadNewWinLoseImages();
    ASSERT_TRUE(answered("Game.getWinLoseImages", 1));
    // Win, lose and tied: the preload is complete only with all three pictures in the cache.
    ASSERT_TRUE(waitFor([&] { return games.getPicturesCache().cachedCount() == 3; }, std::chrono::seconds(30)));
    EXPECT_EQ(games.getWinImagePath(), picture("result-win.jpg"));
    EXPECT_EQ(games.getTiedImagePath(), picture("result-tied.png"));
    EXPECT_TRUE(games.getPicturesCache().isCached(games.getLoseImagePath()));
    int ready = 0;
    games.getLoadedWinLoseImages([&ready](void*) { ++ready; });
    EXPECT_EQ(ready, 1) << "at once after a finished preload";
    // The preload was used up by the caller before, so this one needs a second call to the server
    // and has to wait.
    games.getLoadedWinLoseImages([&ready](void*) { ++ready; });
    ASSERT_TRUE(answered("Game.getWinLoseImages", 2));
    ASSERT_TRUE(waitFor([&] { return ready == 2; }, std::chrono::seconds(30)));

    // A failed load while a caller waits is reported as a network failure.
    ASSERT_TRUE(server.drop("Game.getWinLoseImages"));
    // Emptied so that the wait below ends on the failure of this load and not on an earlier
    // report.
    reported.clear();
    games.getLoadedWinLoseImages([&ready](void*) { ++ready; });
    ASSERT_TRUE(waitFor([&] { return !reported.empty(); }, std::chrono::seconds(60)));
    EXPECT_EQ(reported.back(), -1);
    // Still 2: the caller of the failed load is never told that the pictures are ready.
    EXPECT_EQ(ready, 2);
}

}  // namespace
