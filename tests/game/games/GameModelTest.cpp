/*
 * Checks a friend game's model: how it reads its record, loads a round's quiz and pictures, and
 * reports results, declines and nudges. Most tests build a model from a JSON record, script the
 * server's reply, start a call and wait for the callback counters of the fixture. Events and Java
 * log calls go into one list, so their order can be checked as well. The models write to
 * process-wide state such as the question time, the quiz in play and the engine's caches, which
 * the fixture puts back after a test.
 */
#include "account/AccountFixture.h"

#include "account/feed/FeedLoggerCtrl.h"
#include "core/events/EventBus.h"
#include "game/games/GameModel.h"
#include "game/logs/PlayerQuizLog.h"
#include "game/logs/QuizLog.h"
#include "game/logs/QuizLogCtrl.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using zv::ApiObject;
using zv::GameModel;
using zv::newclass::QuizLogCtrl;

constexpr uint64_t kT = 1700000000000ULL;

// Holds what the callbacks write to: heard for events, loaded for finished loads and progress for
// percentages. The lambdas capture this, so they must not outlive the test.
class GameModelTest : public account_test::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        zv::FeedLoggerCtrl::resetForTests();
        QuizLogCtrl::getInstance()->clearQuizInPlay();
        // Processing a round overwrites this global setting. It is saved before any model exists
        // and restored in TearDown, so one test's round does not time the next.
        savedQuestionTime = zv::Config::getInstance()->questionTime;
        java.handle(platform::java::kActivityClass, "logEventFirebase", "(Ljava/lang/String;Ljava/util/HashMap;)V",
                    [this](const platform::JavaArgs& args) {
                        // Keeps the first argument and drops the map. The Java method returns
                        // void, hence the empty value below.
                        if (args.size() > 0) heard.push_back(args[0].asString());
                        return platform::JavaValue();
                    });
        quizIds = zv::EventBus::instance()->subscribe("set.quiz.id", [this](const zv::Event& event) {
            // The data is turned into text at once, so the list shows it as it was when the event
            // was sent, whatever happens to the object later.
            heard.push_back("set.quiz.id " + ApiObject(event.getData()).getJSONString());
        });
    }
    // The two listeners that capture this go first, so nothing can write to heard during the rest
    // of the clean-up. The base tear-down comes last, mirroring SetUp.
    void TearDown() override {
        zv::EventBus::instance()->unsubscribe(quizIds, "set.quiz.id");
        platform::clearJavaCallbackHandlers();
        zv::Config::getInstance()->questionTime = savedQuestionTime;
        QuizLogCtrl::getInstance()->clearQuizInPlay();
        zv::FeedLoggerCtrl::resetForTests();
        // The pictures the models put into the engine's caches.
        engine::AutoreleasePool::getInstance().clear();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        AccountFixture::TearDown();
    }
    // Hands the model back by value, so this type has to stay movable or copyable.
    GameModel game(const std::string& json) {
        GameModel made(api);
        ApiObject record;
        record.parseJSON(json);
        made.setGameData(record);
        return made;
    }
    // The picture paths the server was asked for.
    std::set<std::string> fetched() {
        // A set, because pictures may be requested in any order. A repeated request does not show
        // here.
        const std::vector<std::string> paths = pictureRequests();
        return std::set<std::string>(paths.begin(), paths.end());
    }
    // A round reply with two questions and the two result pictures.
    std::string round(const std::string& q1a, const std::string& win) {
        // With real names for both parameters a round has six picture slots and five pictures to
        // load, since r2q.gif is skipped. Passing "" or a GIF lowers that number further. The
        // texts go in unescaped.
        return R"({"quiz":{"id":4711,"questions":[{"questionImage":")" + picture("r1q.jpg") + R"(","answerImage":")" +
               q1a + R"("},{"questionImage":")" + picture("r2q.gif") + R"(","answerImage":")" + picture("r2a.jpg") +
               R"("}]},"timeout":12500,"opponentAnswers":[{"a":1}],"winImage":")" + win + R"(","loseImage":")" +
               picture("lose.png") + R"("})";
    }
    // Writes a header and one log for each of the two players, "77" and "0". The objects die when
    // this returns, so what listed() finds afterwards comes from storage.
    static void playQuiz(const std::string& quiz) {
        zv::newclass::QuizLog header;
        header.clear(quiz);
        header.set("77", "0", "19000");
        zv::PlayerQuizLog mine;
        zv::PlayerQuizLog theirs;
        mine.clear(quiz, "77");
        theirs.clear(quiz, "0");
        theirs.spareFileOf("77");
        // Both players get the same question and answer, so neither log is left empty.
        for (zv::PlayerQuizLog* log : {&mine, &theirs}) {
            log->logQuestion("q0", kT);
            log->logAnswerCombo("C1P1B1");
        }
    }
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        QuizLogCtrl::getInstance()->getStoredQuizLogsIds(out);
        return out;
    }

    std::vector<std::string> heard;
    uint64_t quizIds = 0;
    float savedQuestionTime = 0;
    int loaded = 0;
    std::vector<int> progress;
    // Checks that a finished load passes a null argument, and counts the call. A test can set
    // loaded back to 0 to wait for its next load.
    zv::Callback onLoaded() {
        return [this](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++loaded;
        };
    }
    zv::Callback onProgress() {
        // The argument points to an int. It is copied during the call, so nothing keeps the
        // pointer afterwards.
        return [this](void* argument) { progress.push_back(*static_cast<int*>(argument)); };
    }
};

TEST_F(GameModelTest, EveryStageGivesItsStateAndAnyOtherTextNone) {
    // The match is exact and minds the case, so "Wait" and "RESULTS" fall through to Unknown just
    // as "rematch" does. Creating has no stage text here: startNew sets it.
    const std::pair<const char*, GameModel::State> table[] = {
        {"challenged", GameModel::Challenged},
        {"results", GameModel::Results},
        {"wait", GameModel::Wait},
        {"wait_a_while", GameModel::WaitAWhile},
        {"nudged", GameModel::Nudged},
        {"waittimeout", GameModel::WaitTimeout},
        {"playtimeout", GameModel::PlayTimeout},
        {"friendAwaitingResponse", GameModel::FriendAwaitingResponse},
        {"friendAccept", GameModel::FriendAccept},
        {"friendDidNoAcceptInvitation", GameModel::FriendDidNoAcceptInvitation},
        {"friendAcceptedInvitation", GameModel::FriendAcceptedInvitation},
        {"Wait", GameModel::Unknown},
        {"RESULTS", GameModel::Unknown},
        {"", GameModel::Unknown},
        {"rematch", GameModel::Unknown},
    };
    EXPECT_EQ(GameModel(api).getState(), GameModel::Unknown);
    for (const auto& [stage, state] : table) {
        SCOPED_TRACE(stage);
        GameModel model(api);
        ApiObject record;
        record.parseJSON(std::string(R"({"id":"g1","stage":")") + stage + R"(","text":"hi","roundNum":3})");
        // setGameData returns the state it has just worked out, and getState must agree with it.
        EXPECT_EQ(model.setGameData(record), state);
        EXPECT_EQ(model.getState(), state);
    }
    // A record without the keys reads as empty.
    GameModel bare = game(R"({"stage":7})");
    // The stage is a number here, and a value that is not text counts as no stage at all.
    EXPECT_EQ(bare.getState(), GameModel::Unknown);
    EXPECT_EQ(bare.getId(), "");
    EXPECT_EQ(bare.getRoundNum(), 0);
    EXPECT_FALSE(bare.isDeclined());
    // The getters above looked for keys that are not there. A lookup that added them would change
    // the record that is shared with copies.
    EXPECT_EQ(bare.getGameData().getJSONString(), R"({"stage":7})") << "reading adds nothing";
}

TEST_F(GameModelTest, AccessorsAndCopiesShareTheRecordButNotThePictures) {
    GameModel model = game(R"({"id":"g9","stage":"wait","friend":{"id":"p103","image":"cleo.jpg"},)"
                           R"("text":"Your turn","roundNum":2,"declined":true})");
    EXPECT_EQ(model.getId(), "g9");
    EXPECT_EQ(model.getText(), "Your turn");
    EXPECT_EQ(model.getRoundNum(), 2);
    EXPECT_TRUE(model.isDeclined());
    EXPECT_EQ(model.getOpponent().getId(), "p103");
    // The friend data comes back detached: changing its id leaves the model's own record at p103.
    // The record itself, from getGameData, is shared.
    ApiObject friendData = model.getFriendData();
    friendData["id"] = "changed";
    EXPECT_EQ(model.getGameData()["friend"]["id"].getString(), "p103");

    // An empty round has no pictures to wait for, so it accounts for the first of the two loads
    // counted below.
    model.processGameRoundData(ApiObject(), onLoaded(), {});
    ASSERT_TRUE(server.replyResult("GameWithFriend.getGameQuiz", round(picture("r1a.jpg"), picture("win.jpg")), 1));
    model.loadNextQuiz(onLoaded(), {});
    ASSERT_TRUE(waitFor([&] { return loaded == 2; }, std::chrono::seconds(30)));
    // Both questions' pictures but the GIF, then the win and lose pictures.
    ASSERT_EQ(model.getPicturesCache().cachedCount(), 5u);

    GameModel copy(model);
    EXPECT_EQ(copy.getState(), GameModel::Wait);
    EXPECT_EQ(copy.getPicturesCache().cachedCount(), 5u);
    // Written through the copy and read through the original, so both models hold the same record
    // object.
    copy.getGameData()["text"] = "seen by both";
    EXPECT_EQ(model.getText(), "seen by both");
    EXPECT_EQ(copy.getGameRoundData()["timeout"].getInt(), 12500);
    // The picture caches are separate: emptying the copy's takes it from 5 to 0 and leaves the
    // original's 5 alone.
    copy.clearCache();
    EXPECT_EQ(copy.getPicturesCache().cachedCount(), 0u);
    EXPECT_EQ(model.getPicturesCache().cachedCount(), 5u);
}

TEST_F(GameModelTest, ARoundsPicturesAreEachQuestionsThenWinAndLoseWithoutEmptyOnesAndGifs) {
    using List = std::vector<std::string>;
    // The rows after the first cover what is left out. Empty texts and ".gif" go, but "a2.GIF"
    // stays because the ending is compared with its case. Questions that are not a list, or a
    // picture that is a number, are skipped while the win or lose picture is still taken. A reply
    // without keys, or one that is an array, gives an empty list.
    const struct {
        const char* round;
        List pictures;
    } table[] = {
        {R"({"quiz":{"questions":[{"questionImage":"q1.jpg","answerImage":"a1.jpg"},)"
         R"({"questionImage":"q2.png","answerImage":"a2.jpg"}]},"winImage":"w.jpg","loseImage":"l.png"})",
         {"q1.jpg", "a1.jpg", "q2.png", "a2.jpg", "w.jpg", "l.png"}},
        {R"({"quiz":{"questions":[{"questionImage":"q1.jpg","answerImage":""},)"
         R"({"questionImage":"q2.gif","answerImage":"a2.GIF"}]},"winImage":"w.gif","loseImage":""})",
         {"q1.jpg", "a2.GIF"}},
        {R"({"quiz":{"questions":"none"},"winImage":"w.jpg"})", {"w.jpg"}},
        {R"({"quiz":{"questions":[{"questionImage":7}]},"loseImage":"l.jpg"})", {"l.jpg"}},
        {R"({})", {}},
        {R"([1,2])", {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.round);
        ApiObject round;
        round.parseJSON(row.round);
        EXPECT_EQ(GameModel::roundPictures(round), row.pictures);
    }
}

TEST_F(GameModelTest, ARoundSetsItsQuizAndTimeAndLoadsItsPicturesOnce) {
    GameModel model = game(R"({"id":"g1","stage":"challenged","friend":{"id":"p101"}})");
    // The empty answer, r2q.gif and win.gif drop out of the six slots, which leaves three pictures
    // to fetch.
    ASSERT_TRUE(server.replyResult("GameWithFriend.getGameQuiz", round("", picture("win.gif")), 1));
    model.loadNextQuiz(onLoaded(), onProgress());
    ASSERT_TRUE(answered("GameWithFriend.getGameQuiz", 1));
    ASSERT_TRUE(waitFor([&] { return loaded > 0; }, std::chrono::seconds(30)));
    // Goes on waiting after the first callback, so that a second load report would be caught by
    // the check for exactly 1.
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(loaded, 1);
    // Empty and GIF pictures are never fetched.
    EXPECT_EQ(fetched(), (std::set<std::string>{picturePath("r1q.jpg"), picturePath("r2a.jpg"), picturePath("lose.png")}));
    // Three pictures give thirds cut down to whole percent: 1 of 3 is 33, 2 of 3 is 66 and not 67,
    // and 3 of 3 is 100.
    EXPECT_EQ(progress, (std::vector<int>{33, 66, 100}));
    // The reply's 12500 is divided by 1000 for the global setting, while getTimeout gives the
    // number as it was sent.
    EXPECT_FLOAT_EQ(zv::Config::getInstance()->questionTime, 12.5f);
    EXPECT_FLOAT_EQ(model.getTimeout(), 12500.0f);
    EXPECT_FALSE(model.isWithoutPowerUps());
    EXPECT_EQ(model.getQuizData()["id"].getInt(), 4711);
    EXPECT_EQ(model.getOpponentAnswersData().getJSONString(), R"([{"a":1}])");
    // The quiz id goes out before the log event, and the list order proves it. Loading the next
    // quiz logs an acceptance, where startNew logs an invitation.
    EXPECT_EQ(heard, (std::vector<std::string>{R"(set.quiz.id {"quizId":4711})", "zv_friend_accepted"}));
    const auto asked = server.requests("GameWithFriend.getGameQuiz");
    EXPECT_NE(asked[0].body.find(R"("idGame":"g1")"), std::string::npos);

    // No picture left: loaded at once.
    loaded = 0;
    ApiObject bare;
    bare.parseJSON(R"({"quiz":{"id":5,"questions":[{"questionImage":"","answerImage":"x.gif"}]},)"
                   R"("timeout":19000,"withoutPowerUps":true,"winImage":"","loseImage":""})");
    model.processGameRoundData(bare, onLoaded(), {});
    // No wait: with an empty picture and a GIF there is nothing to fetch, so the callback runs
    // inside processGameRoundData.
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(model.isWithoutPowerUps());
    model.clear();
    // clear drops the round, and with it the flag, which reads as false when the key is absent.
    EXPECT_EQ(model.getGameRoundData().getJSONString(), "{}");
    EXPECT_FALSE(model.isWithoutPowerUps());
}

TEST_F(GameModelTest, StartNewIsCreatingAtOnceAndAMissingPictureReportsAFailure) {
    GameModel model(api);
    ASSERT_TRUE(server.drop("GameWithFriend.startNewGame"));
    model.startNew("p103", onLoaded(), {});
    // The state is set before the call is answered. It also stays at Creating after the failure,
    // so it does not tell whether the game was really made.
    EXPECT_EQ(model.getState(), GameModel::Creating);
    ASSERT_TRUE(waitFor([&] { return failures > 0; }, std::chrono::seconds(60)));
    ASSERT_TRUE(settle());
    EXPECT_EQ(model.getState(), GameModel::Creating);
    EXPECT_EQ(loaded, 0);

    ASSERT_TRUE(server.reset());
    // The failed call may have left entries behind. Both lists are emptied so the exact
    // comparisons below see the second attempt alone.
    reported.clear();
    heard.clear();
    ASSERT_TRUE(server.replyResult("GameWithFriend.startNewGame", round(picture("gone_max-iphone4s.jpg"), picture("w.jpg")), 1));
    model.startNew("p103", onLoaded(), {});
    ASSERT_TRUE(waitFor([&] { return !reported.empty(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(settle());
    pump();
    // The call succeeds here and a picture fails. That is reported once, as -1, and the load never
    // counts as finished.
    EXPECT_EQ(reported, (std::vector<int>{-1}));
    EXPECT_EQ(loaded, 0);
    // The quiz id and the invitation were already sent when the picture failed: the round is taken
    // over first and its pictures are loaded afterwards.
    EXPECT_EQ(heard, (std::vector<std::string>{R"(set.quiz.id {"quizId":4711})", "zv_friend_invited"}));
    const auto asked = server.requests("GameWithFriend.startNewGame");
    EXPECT_NE(asked[0].body.find(R"("idOpponent":"p103")"), std::string::npos);

    // The server's own round: ten questions of hosted pictures.
    ASSERT_TRUE(server.reset());
    loaded = 0;
    model.startNew("p103", onLoaded(), {});
    ASSERT_TRUE(waitFor([&] { return loaded > 0; }, std::chrono::seconds(60)));
    EXPECT_EQ(model.getQuizData()["questions"].size(), 10);
    EXPECT_EQ(model.getState(), GameModel::Creating);
}

TEST_F(GameModelTest, MovesHandOverARunningLoadAndCopiesTakeOnlyWhatIsCached) {
    const std::string held = picturePath("late.jpg");
    ASSERT_TRUE(server.replyResult("GameWithFriend.getGameQuiz", round(picture("r1a.jpg"), picture("late.jpg")), 1));
    ASSERT_TRUE(server.hold(held));
    // The vector matters: when it outgrows its storage it moves its elements only if the move
    // constructor is noexcept, and otherwise copies them. A copy would not carry the running load
    // along, so dropping noexcept could break this test.
    std::vector<GameModel> games;
    games.push_back(game(R"({"id":"g1","stage":"challenged"})"));
    games[0].loadNextQuiz(onLoaded(), {});
    ASSERT_TRUE(waitForRequests(held, 1));
    // Four of the five pictures are in and late.jpg is held. Waiting for exactly this point fixes
    // the number the copy below starts with.
    ASSERT_TRUE(waitFor([&] { return games[0].getPicturesCache().cachedCount() == 4; }, std::chrono::seconds(30)));
    pump();
    GameModel copy(games[0]);
    EXPECT_EQ(copy.getPicturesCache().cachedCount(), 4u);
    // The list grows: its games move.
    for (int i = 2; i < 40; ++i) games.push_back(game(R"({"id":"g)" + std::to_string(i) + R"("})"));
    // Takes the loading model out of the list, and the erase below removes the emptied slot. The
    // load must not depend on the address at which it started.
    GameModel moved(std::move(games[0]));
    games.erase(games.begin());
    ASSERT_EQ(server.release(held), 1);
    ASSERT_TRUE(waitFor([&] { return loaded > 0; }, std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    pump();
    // One callback, although a copy was made in the middle of the load: the copy does not take
    // part in it.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(moved.getPicturesCache().cachedCount(), 5u);
    EXPECT_TRUE(moved.getPicturesCache().isCached(picture("late.jpg")));
    // The copy stays at the four pictures it was given and does not receive the late one.
    EXPECT_EQ(copy.getPicturesCache().cachedCount(), 4u);
    EXPECT_EQ(moved.getQuizData()["id"].getInt(), 4711);

    // A reply still on its way reaches the model it moved to.
    ASSERT_TRUE(server.hold("GameWithFriend.getGameQuiz"));
    loaded = 0;
    ApiObject before;
    // Quiz id 1 serves as a marker. If it is still there after the release, the reply went
    // somewhere other than the moved model.
    before.parseJSON(R"({"quiz":{"id":1}})");
    moved.processGameRoundData(before, {}, {});
    moved.loadNextQuiz(onLoaded(), {});
    // Two, because the server also counts the first load's request: there was no reset in between.
    ASSERT_TRUE(waitForRequests("GameWithFriend.getGameQuiz", 2));
    std::vector<GameModel> more;
    // The move happens while the reply is held, and the growth of the list may then move the model
    // again.
    more.push_back(std::move(moved));
    for (int i = 0; i < 20; ++i) more.push_back(game(R"({"id":"m)" + std::to_string(i) + R"("})"));
    ASSERT_EQ(server.release("GameWithFriend.getGameQuiz"), 1);
    ASSERT_TRUE(waitFor([&] { return loaded > 0; }, std::chrono::seconds(30)));
    // The scripted reply is used up, so the id is the server's own choice. The test can therefore
    // ask no more than that the marker is gone.
    EXPECT_NE(more[0].getQuizData()["id"].getInt(), 1);
    EXPECT_EQ(more[0].getId(), "g1");
}

TEST_F(GameModelTest, CancelLoadingStopsTheLoadAndReleasesThePictures) {
    const std::string held = picturePath("late.jpg");
    ASSERT_TRUE(server.replyResult("GameWithFriend.getGameQuiz", round(picture("r1a.jpg"), picture("late.jpg")), 1));
    ASSERT_TRUE(server.hold(held));
    GameModel model = game(R"({"id":"g1","stage":"challenged"})");
    model.loadNextQuiz(onLoaded(), {});
    // Cancelling too early would prove little. Once this request has arrived the round has been
    // processed and its pictures are on their way.
    ASSERT_TRUE(waitForRequests(held, 1));
    model.cancelLoading();
    // Pictures that had already arrived are dropped too, not just the one still being waited for.
    EXPECT_EQ(model.getPicturesCache().cachedCount(), 0u);
    server.release(held);
    ASSERT_TRUE(settle());
    pump();
    // The late reply was let through and pumped, yet neither callback path fired: a cancelled load
    // counts as neither finished nor failed.
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(GameModelTest, ResultsSumTheRoundsAndBonuses) {
    GameModel model = game(R"({"id":"g2","stage":"results"})");
    int failed = 0;
    model.loadGameResults(onLoaded(), [&failed](void*) { ++failed; });
    ASSERT_TRUE(answered("GameWithFriend.getGameResults", 1));
    EXPECT_EQ(loaded, 1);
    // The seeded game has two rounds: 100 + 110 and bonuses 50 + 20.
    EXPECT_EQ(model.getResultsData().getAnswersPoints(), 210);
    EXPECT_EQ(model.getResultsData().getGamePoints(), 280);
    EXPECT_EQ(model.getResultsData().getBonuses().size(), 2u);
    EXPECT_TRUE(model.getResultsData().isWon());
    ASSERT_TRUE(server.drop("GameWithFriend.getGameResults"));
    model.loadGameResults(onLoaded(), [&failed](void*) { ++failed; });
    ASSERT_TRUE(waitFor([&] { return failed > 0; }, std::chrono::seconds(60)));
    // A failed reload leaves the earlier results standing instead of emptying them.
    EXPECT_EQ(model.getResultsData().getAnswersPoints(), 210);
}

TEST_F(GameModelTest, TheQuizResultSendsTheStoredLogsWithTheRoundsQuizId) {
    GameModel model = game(R"({"id":"g1","stage":"challenged"})");
    int sent = 0;
    int failed = 0;
    // Sets both counters to 0, sends, and gives true once either callback has come and the server
    // is quiet. It can be run again for every case and does not say which way the send went.
    auto send = [&] {
        sent = failed = 0;
        model.sendQuizResult([&sent](void*) { ++sent; }, [&failed](void*) { ++failed; });
        return waitFor([&] { return sent + failed > 0; }, std::chrono::seconds(60)) && settle();
    };
    // Nothing stored: no call, and no result came, so the send fails.
    ApiObject reply;
    reply.parseJSON(R"({"quiz":{"id":88,"questions":[]},"timeout":19000,"winImage":"","loseImage":""})");
    // Gives the model quiz id 88, under which the logs are looked up and sent. There are no
    // pictures, so nothing is left loading.
    model.processGameRoundData(reply, {}, {});
    ASSERT_TRUE(send());
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(failed, 1);
    // The failure comes from the model itself: without stored logs the server is not asked.
    EXPECT_EQ(server.count("Game.sendQuizLogs"), 0u);

    playQuiz("88");
    QuizLogCtrl::getInstance()->setQuizInPlay("88");
    // The order counts. The first two cases must leave the logs stored, or the third would have
    // nothing to send. The third removes them, so a new case that needs logs belongs before it.
    const struct {
        const char* name;
        const char* script;
        bool taken;
    } cases[] = {
        {"code 0", R"({"target":"Game.sendQuizLogs","result":{"code":0},"times":1})", false},
        {"no answer", R"({"target":"Game.sendQuizLogs","drop":true})", false},
        // Quiz 88 was never handed out, so the taking answer is scripted too.
        {"taken", R"({"target":"Game.sendQuizLogs","result":{"code":1},"times":1})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server.reset());
        ASSERT_TRUE(server.script(c.script));
        // Set again for each case, because every send clears it, whether or not the logs were
        // taken.
        QuizLogCtrl::getInstance()->setQuizInPlay("88");
        ASSERT_TRUE(send());
        EXPECT_EQ(sent, c.taken ? 1 : 0);
        EXPECT_EQ(failed, c.taken ? 0 : 1);
        // The logs go away on code 1 alone. After code 0 or no answer quiz 88 is still listed and
        // can be sent again.
        EXPECT_EQ(listed(), c.taken ? std::vector<std::string>{} : std::vector<std::string>{"88"});
        EXPECT_EQ(QuizLogCtrl::getInstance()->getQuizInPlay(), "") << "the game's own send has ended";
        const auto requests = server.requests("Game.sendQuizLogs");
        ASSERT_FALSE(requests.empty());
        // The id goes out as the number 88, although the logs were stored under the text "88".
        EXPECT_NE(requests[0].body.find(R"("idQuiz":88)"), std::string::npos) << requests[0].body;
    }
}

TEST_F(GameModelTest, DeclineKeepsItsFeedRecordWhileInFlightAndNudgeMarksTheGame) {
    GameModel model = game(R"({"id":"g1","stage":"challenged"})");
    // Keeps the decline unanswered, so the state in between can be looked at.
    ASSERT_TRUE(server.hold("GameWithFriend.declineGame"));
    int done = 0;
    model.decline([&done](void*) { ++done; });
    // Read straight after the call: the record is on disk before the server has answered.
    EXPECT_NE(zv::Files::getInstance()->readStringFromFile("feed-logger.json").find(R"({"id":"g1","command":"declineGame"})"),
              std::string::npos);
    ASSERT_TRUE(waitForRequests("GameWithFriend.declineGame", 1));
    EXPECT_EQ(done, 0);
    ASSERT_EQ(server.release("GameWithFriend.declineGame"), 1);
    ASSERT_TRUE(answered("GameWithFriend.declineGame", 1));
    EXPECT_EQ(done, 1);
    // The answer removes the record and leaves the two lists in the file, empty.
    EXPECT_EQ(zv::Files::getInstance()->readStringFromFile("feed-logger.json"), R"({"gameModels":[],"tips":[]})");
    EXPECT_EQ(heard, (std::vector<std::string>{"zv_friend_rejected"}));

    GameModel other = game(R"({"id":"g2","stage":"results"})");
    other.nudge([&done](void*) { ++done; });
    ASSERT_TRUE(answered("GameWithFriend.nudge", 1));
    EXPECT_EQ(done, 2);
    // This text comes from the server and has a space after the colon, unlike the compact JSON the
    // game writes.
    EXPECT_NE(server.sessionState(sid).find(R"("stage": "wait")"), std::string::npos) << server.sessionState(sid);
    // The nudged game g2 is the one that remains.
    EXPECT_EQ(state()["games"].Size(), 1u) << "the declined game is gone";
}

}  // namespace
