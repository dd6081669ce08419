/*
 * Runs GameSingleModel against the fixture's test server and checks how a single game, its matched
 * opponents and its results are loaded, reported and sent. Most network tests script a reply,
 * start a load with a counting callback, wait for a counter or `reported` to move, then call
 * settle() and pump() so that a late second callback would still be counted. Loads change the
 * question time in Config, and asset tests change the search paths in FileUtils; both are
 * singletons, so the fixture restores them around each test. The result tests first play a server
 * quiz into the stored logs and then send those logs.
 */
#include "game/games/GameSingleModel.h"

#include "GameServerFixture.h"
#include "core/config/Config.h"
#include "core/config/Files.h"
#include "game/logs/QuizLogRefusals.h"

#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using zv::ApiObject;
using zv::GameSingleModel;

// A game reply with one question per pair of picture URLs.
std::string gameReply(int quizId, const std::vector<std::pair<std::string, std::string>>& pictures) {
    // Texts are joined without escaping, so a URL must not hold quotes or backslashes. Two pairs
    // give the ids q1 and q2; no pairs give an empty `questions` array, because the comma is added
    // only once something is there.
    std::string questions;
    int number = 0;
    for (const auto& [question, answer] : pictures) {
        if (!questions.empty()) questions += ",";
        questions += R"({"id":"q)" + std::to_string(++number) + R"(","questionImage":")" + question +
                     R"(","answerImage":")" + answer + R"("})";
    }
    // The timeout is in milliseconds, so 15000 is what the tests later see as a question time of
    // 15 seconds.
    return R"({"quiz":{"id":)" + std::to_string(quizId) + R"(,"questions":[)" + questions +
           R"(]},"timeout":15000,"opponentBehaviour":{"rightPercent":64},"winImage":"w.jpg","loseImage":"l.jpg",)"
           R"("levelUpCounter":3})";
}

// Nothing here checks that the text parsed. Callers pass JSON they built themselves or, like the
// asset case, test for a key afterwards.
ApiObject parsed(const std::string& json) {
    ApiObject object;
    object.parseJSON(json);
    return object;
}

class GameSingleModelTest : public game_test::GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // Any value other than the 15 seconds of gameReply() would do: the difference shows
        // whether and when a load has changed it.
        zv::Config::getInstance()->questionTime = 19;
        // The asset tests replace the search paths, and the singleton outlives the test, so the
        // old ones are kept for TearDown().
        savedSearchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
        zv::Config::getInstance()->questionTime = 19;
        GameServerFixture::TearDown();
    }

    // The pictures of a reply that the game caches, as request paths.
    std::vector<std::string> pathsOf(const std::vector<std::string>& urls) const {
        // Cuts the host off, so a URL ending in /pictures/a.jpg becomes /pictures/a.jpg. A URL
        // without that folder would make substr() throw, since find() returns npos.
        std::vector<std::string> paths;
        for (const auto& url : urls) paths.push_back(url.substr(url.find("/pictures/")));
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    // Downloads may reach the server in any order, so both sides of the comparison are sorted.
    // Repeats are kept: a picture fetched twice makes the lists differ.
    std::vector<std::string> sortedPictureRequests() const {
        std::vector<std::string> paths = pictureRequests();
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    std::vector<std::string> savedSearchPaths_;
};

// Each value selects one entry point of the model in the switch below: load(), loadLevelUp(),
// loadQuizFromCache() or loadHardcodedQuiz().
enum class Source { Server, LevelUp, Stock, Asset };

struct SourceCase {
    const char* name;
    Source source;
    // True where the pictures have to come over the network. False demands that not one picture is
    // requested.
    bool downloads;
};

TEST_F(GameSingleModelTest, TheThreeSourcesAndTheLevelUpLoadPublishTheQuizAndCacheItsPictures) {
    const SourceCase cases[] = {
        {"server", Source::Server, true},
        {"level-up", Source::LevelUp, true},
        {"stock", Source::Stock, false},
        {"asset", Source::Asset, false},
    };
    // Of the four picture slots only a.jpg and b.png count: the gif and the empty URL must be
    // passed over, which leaves two pictures to cache.
    const std::string reply = gameReply(4242, {{picture("a.jpg"), picture("b.png")}, {picture("anim.gif"), ""}});
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one server and one Config. Without the reset and the 19 below, a case
        // would see the requests and the 15 seconds of the case before it.
        ASSERT_TRUE(server.reset());
        zv::Config::getInstance()->questionTime = 19;
        GameSingleModel model(api);
        int loaded = 0;
        int callerProgress = 0;
        // Filled from inside the event handler, because the order of steps can't be read from the
        // final state: they keep how many loads had completed and what the question time was when
        // the id went out.
        std::vector<int> loadedAtQuizId;
        std::vector<float> questionTimeAtQuizId;
        auto quizIds = record(GameSingleModel::kQuizIdEvent, [&] {
            loadedAtQuizId.push_back(loaded);
            questionTimeAtQuizId.push_back(zv::Config::getInstance()->questionTime);
        });
        auto progress = record(GameSingleModel::kProgressEvent);
        const zv::Callback onLoaded = [&loaded](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++loaded;
        };

        std::vector<std::string> expected;
        int expectedId = 4242;
        switch (c.source) {
            case Source::Server:
                ASSERT_TRUE(server.replyResult("Game.getGame", reply, 1));
                model.load(onLoaded);
                break;
            case Source::LevelUp:
                ASSERT_TRUE(server.replyResult("Game.getGameLevelUp", reply, 1));
                // The percentage comes as a pointer to an int behind the void pointer. A failed
                // ASSERT_NE returns from this lambda only, ahead of the dereference, and the test
                // itself goes on.
                model.loadLevelUp(onLoaded, [&callerProgress](void* percentage) {
                    ASSERT_NE(percentage, nullptr);
                    EXPECT_GE(*static_cast<int*>(percentage), 0);
                    EXPECT_LE(*static_cast<int*>(percentage), 100);
                    ++callerProgress;
                });
                break;
            case Source::Stock:
                // Both pictures must be in place before the load starts, since this case allows no
                // download.
                stockPicture("a.jpg");
                stockPicture("b.png");
                model.loadQuizFromCache(parsed(reply), onLoaded);
                break;
            case Source::Asset: {
                // The asset case stands last in the table, so no other case runs with this search
                // path; TearDown() puts the old ones back.
                engine::FileUtils::getInstance()->setSearchPaths({"res"});
                const std::string file = "getGame_-1_iphone5.json";
                ApiObject asset = parsed(engine::FileUtils::getInstance()->getStringFromFile(file));
                ASSERT_TRUE(asset.isKeySet("result"));
                // The expected pictures are taken from the asset itself rather than written out
                // here. The check for an empty list keeps the picture comparisons below from
                // passing with nothing to compare.
                expected = zv::CachedQuizzesCtrl::pictureUrls(ApiObject(asset["result"]).getData());
                ASSERT_FALSE(expected.empty());
                expectedId = -1;
                model.loadHardcodedQuiz(file, onLoaded, [](void*) { ADD_FAILURE() << "the asset quiz failed"; });
                break;
            }
        }
        if (c.source != Source::Asset) expected = {picture("a.jpg"), picture("b.png")};
        ASSERT_TRUE(waitFor([&] { return loaded > 0; }, std::chrono::seconds(30)));
        ASSERT_TRUE(settle());
        pump();

        EXPECT_EQ(loaded, 1);
        ASSERT_EQ(quizIds->events.size(), 1u);
        EXPECT_EQ(quizIds->events[0].getJSONString(), R"({"quizId":)" + std::to_string(expectedId) + "}");
        // The id goes out before the pictures, and the question time follows it.
        EXPECT_EQ(loadedAtQuizId, std::vector<int>{0});
        EXPECT_EQ(questionTimeAtQuizId, std::vector<float>{19.0f});
        // Config holds seconds and the model milliseconds: a timeout of 15000 gives 15.0 here and
        // stays 15000 in getTimeout().
        EXPECT_FLOAT_EQ(zv::Config::getInstance()->questionTime, 15.0f);
        EXPECT_FLOAT_EQ(model.getTimeout(), 15000.0f);
        EXPECT_EQ(model.getQuizData()["id"].getInt(), expectedId);
        for (const auto& url : expected) EXPECT_TRUE(model.getImagesCache().isCached(url)) << url;
        // Together with the loop above, an equal count proves that nothing beyond the expected
        // pictures, such as the gif, was cached.
        EXPECT_EQ(model.getImagesCache().cachedCount(), expected.size());
        if (c.downloads) {
            EXPECT_EQ(sortedPictureRequests(), pathsOf(expected)) << "gif and empty pictures are never fetched";
        } else {
            EXPECT_TRUE(pictureRequests().empty());
        }
        if (c.source == Source::Server) {
            ASSERT_FALSE(progress->events.empty());
            // Only the last event is fixed. How many steps come before 100 is left open.
            EXPECT_EQ(progress->events.back().getJSONString(), R"({"percentage":100})");
        } else {
            EXPECT_TRUE(progress->events.empty()) << "only a download of a single game publishes progress";
        }
        // The level-up load tells its progress to the caller's callback and publishes no event;
        // the plain load publishes events instead.
        EXPECT_EQ(callerProgress > 0, c.source == Source::LevelUp);
        EXPECT_TRUE(reported.empty());
    }
}

TEST_F(GameSingleModelTest, TheGameReplyIsReadThroughTheGetters) {
    GameSingleModel model(api);
    // With no pictures to wait for, the getters can be read as soon as the call returns. The empty
    // callback also shows that a load needs nobody waiting for it.
    model.loadQuizFromCache(parsed(gameReply(7, {})), {});
    EXPECT_EQ(model.getOpponentRightPercent(), 64);
    EXPECT_EQ(model.getWinImage(), "w.jpg");
    EXPECT_EQ(model.getLoseImage(), "l.jpg");
    EXPECT_EQ(model.getLevelUpTryCount(), 3);

    // The server's own games, from the question bank.
    int loaded = 0;
    model.load([&loaded](void*) { ++loaded; });
    ASSERT_TRUE(waitFor([&] { return loaded > 0; }, std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    // The server picks the quiz, so its id is read back from the model and used to fetch the
    // server's own copy, against which the getters are compared.
    const int id = model.getQuizData()["id"].getInt();
    rapidjson::Document served;
    served.Parse(server.game(id).c_str());
    ASSERT_TRUE(served.IsObject()) << "the server remembers the quiz it handed out";
    // The quiz part alone, with its id and questions. The timeout, the opponent's percentage and
    // the images lie beside it in the reply and have their own getters.
    EXPECT_EQ(model.getQuizData().size(), 2);
    EXPECT_EQ(model.getQuizData()["questions"].size(), 10);
    EXPECT_EQ(model.getOpponentRightPercent(), served["opponentBehaviour"]["rightPercent"].GetInt());
    EXPECT_EQ(model.getWinImage(), served["winImage"].GetString());
    EXPECT_EQ(model.getImagesCache().cachedCount(), zv::CachedQuizzesCtrl::pictureUrls(served).size());
    model.clearCache();
    EXPECT_EQ(model.getImagesCache().cachedCount(), 0u);
}

TEST_F(GameSingleModelTest, AQuizWithoutPicturesLoadsOnEveryPath) {
    // Empty URLs and a gif leave nothing to fetch, so completion can't depend on a last picture
    // arriving.
    const std::string reply = gameReply(5, {{"", ""}, {picture("x.gif"), ""}});
    GameSingleModel model(api);
    int loaded = 0;
    const zv::Callback onLoaded = [&loaded](void*) { ++loaded; };
    // Files are read at once: nothing waits for a later frame.
    model.loadQuizFromCache(parsed(reply), onLoaded);
    EXPECT_EQ(loaded, 1);
    model.processHardcodedGame(parsed(reply), onLoaded, {});
    EXPECT_EQ(loaded, 2);
    // Both replies are scripted before either call, because the two loads then run on the same
    // model without waiting for each other. Each must complete once, which takes the counter from
    // 2 to 4.
    ASSERT_TRUE(server.replyResult("Game.getGame", reply, 1));
    ASSERT_TRUE(server.replyResult("Game.getGameLevelUp", reply, 1));
    model.load(onLoaded);
    model.loadLevelUp(onLoaded, {});
    ASSERT_TRUE(waitFor([&] { return loaded == 4; }, std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(loaded, 4);
    EXPECT_TRUE(pictureRequests().empty());
    EXPECT_FLOAT_EQ(zv::Config::getInstance()->questionTime, 15.0f);
}

TEST_F(GameSingleModelTest, AMissingPictureReportsTheNetworkFailureAndNeverLoads) {
    GameSingleModel model(api);
    // One picture that can be had and one that can't: a partly successful download must still
    // count as a failed load.
    ASSERT_TRUE(server.replyResult(
        "Game.getGame", gameReply(9, {{picture("good.jpg"), server.url("/pictures/nofolder/gone.jpg")}}), 1));
    int loaded = 0;
    model.load([&loaded](void*) { ++loaded; });
    ASSERT_TRUE(waitFor([&] { return !reported.empty(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(settle());
    pump();
    // Comparing the whole vector demands exactly one report, not merely that -1 is among them.
    EXPECT_EQ(reported, std::vector<int>{-1});
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(failures, 0) << "the call itself succeeded";
}

TEST_F(GameSingleModelTest, AFailedGameCallCallsNothingOfTheCaller) {
    GameSingleModel model(api);
    // The call itself goes unanswered here, unlike the test above, where the call succeeds and a
    // picture fails.
    ASSERT_TRUE(server.drop("Game.getGame"));
    int loaded = 0;
    model.load([&loaded](void*) { ++loaded; });
    ASSERT_TRUE(waitFor([&] { return failures > 0; }, std::chrono::seconds(60)));
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(loaded, 0);
    // Only some failure is required; how many a single dropped call leads to is not fixed here.
    EXPECT_GT(failures, 0);
}

TEST_F(GameSingleModelTest, CancelLoadingStopsThePictureDownload) {
    GameSingleModel model(api);
    // Holding this reply keeps the download unfinished, so the cancel is sure to land in the
    // middle of it once the request has been seen.
    ASSERT_TRUE(server.hold(picturePath("held.jpg")));
    ASSERT_TRUE(server.replyResult("Game.getGame", gameReply(11, {{picture("held.jpg"), picture("quick.jpg")}}), 1));
    int loaded = 0;
    model.load([&loaded](void*) { ++loaded; });
    ASSERT_TRUE(waitForRequests(picturePath("held.jpg"), 1));
    model.cancelLoading();
    // Released only after the cancel, so that the late picture really arrives and has the chance
    // to complete the load or enter the cache.
    server.release(picturePath("held.jpg"));
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(loaded, 0);
    // Zero covers quick.jpg as well, which was not held and may have arrived before the cancel.
    EXPECT_EQ(model.getImagesCache().cachedCount(), 0u);
    EXPECT_TRUE(reported.empty());
}

TEST_F(GameSingleModelTest, AnAssetFileWithoutAGameFailsAndKeepsTheGame) {
    GameSingleModel model(api);
    // A good game comes first so that the failing loads have something to spoil: id 21 and timeout
    // 15000 must outlast every file below.
    model.loadQuizFromCache(parsed(gameReply(21, {})), {});
    struct BadFile {
        const char* name;
        const char* contents;  // null: no such file
    };
    // The entries get further one by one: no file, no text, text cut short, an object without
    // `result`, and a `result` that is an array. The timeout of 1000 in the fourth differs from
    // 15000, so taking that file for a game would show.
    const BadFile files[] = {
        {"missing.json", nullptr},
        {"empty.json", ""},
        {"broken.json", "{\"result\":"},
        {"no-result.json", R"({"quiz":{"id":5,"questions":[]},"timeout":1000})"},
        {"result-not-object.json", R"({"result":[1,2]})"},
    };
    // Points the asset lookup at the folder where the loop writes its files.
    engine::FileUtils::getInstance()->setSearchPaths({writablePath() + "/"});
    for (const BadFile& file : files) {
        SCOPED_TRACE(file.name);
        if (file.contents) {
            ASSERT_TRUE(zv::Files::getInstance()->writeStringToFile(file.contents, file.name));
        }
        int loaded = 0;
        int failed = 0;
        model.loadHardcodedQuiz(file.name, [&loaded](void*) { ++loaded; }, [&failed](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++failed;
        });
        // Checked without waiting: loadHardcodedQuiz() calls back before it returns. The counters
        // are declared inside the loop, so 1 means this file alone.
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(model.getQuizData()["id"].getInt(), 21);
        EXPECT_FLOAT_EQ(model.getTimeout(), 15000.0f);
        // Without a failure callback the load just stops.
        model.loadHardcodedQuiz(file.name, [&loaded](void*) { ++loaded; }, {});
        EXPECT_EQ(loaded, 0);
    }
}

TEST_F(GameSingleModelTest, MatchedOpponentsAreFlattenedAndTheirPicturesFetched) {
    // The possible matches come as two inner lists, [a, b] and [c], and the model has to join them
    // into [a, b, c]. Fields differ between the entries on purpose: what an opponent lacks must
    // not be filled in.
    ASSERT_TRUE(server.replyResult("Game.getMatchedOpponents",
                                   R"({"realMatch":{"id":"r","nickname":"Rae","level":4,"compatibility":90,"image":")" +
                                       picture("r.jpg") + R"("},"possibleMatches":[[{"id":"a","image":")" +
                                       picture("a.jpg") + R"("},{"id":"b","level":2,"image":")" + picture("b.png") +
                                       R"("}],[{"id":"c","image":")" + picture("c.jpg") + R"("}]]})",
                                   1));
    GameSingleModel model(api);
    int ready = 0;
    model.loadMatchedOpponents([&ready](void* argument) {
        EXPECT_EQ(argument, nullptr);
        ++ready;
    });
    ASSERT_TRUE(waitFor([&] { return ready > 0; }, std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(ready, 1);
    // Each image URL has been cut down to its file name, the name under which the picture is
    // looked for on disk below. The text comparison also fixes the order of the keys.
    EXPECT_EQ(model.getOpponentData().getJSONString(),
              R"({"id":"r","nickname":"Rae","level":4,"compatibility":90,"image":"r.jpg"})");
    EXPECT_EQ(model.getMatchedOpponentsData().getJSONString(),
              R"({"realMatch":{"id":"r","nickname":"Rae","level":4,"compatibility":90,"image":"r.jpg"},)"
              R"("possibleMatches":[{"id":"a","image":"a.jpg"},{"id":"b","level":2,"image":"b.png"},)"
              R"({"id":"c","image":"c.jpg"}]})");
    // Written in alphabetical order, because the requests are sorted and vectors compare element
    // by element.
    std::vector<std::string> expected{picturePath("a.jpg"), picturePath("b.png"), picturePath("c.jpg"),
                                      picturePath("r.jpg")};
    EXPECT_EQ(sortedPictureRequests(), expected);
    for (const char* name : {"r.jpg", "a.jpg", "b.png", "c.jpg"})
        EXPECT_TRUE(std::filesystem::exists(writablePath() + "/" + name)) << name;
    EXPECT_TRUE(reported.empty());
}

TEST_F(GameSingleModelTest, APreloadServesOneLoadAtOnceAndTheNextLoadCallsAgain) {
    GameSingleModel model(api);
    model.preloadMatchedOpponents();
    ASSERT_TRUE(answered("Game.getMatchedOpponents", 1));
    // The server's own opponents: twelve candidates and the match, pictures on its host.
    ASSERT_TRUE(waitFor([&] { return pictureRequests().size() >= 13; }, std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    pump();
    // Sets the counts back to zero, so the checks below see only what the loads after the preload
    // ask for.
    ASSERT_TRUE(server.reset());
    int ready = 0;
    model.loadMatchedOpponents([&ready](void*) { ++ready; });
    // No wait stands before this check: the callback has to run inside loadMatchedOpponents().
    EXPECT_EQ(ready, 1) << "a finished preload serves at once";
    EXPECT_EQ(server.count("Game.getMatchedOpponents"), 0u);
    EXPECT_EQ(model.getMatchedOpponentsData()["possibleMatches"].size(), 12);
    const std::string opponent = model.getOpponentData()["image"].getString();
    // A slash would mean that the URL was kept. The bare file name is what the next check appends
    // to the writable path.
    EXPECT_EQ(opponent.find('/'), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(writablePath() + "/" + opponent));

    model.loadMatchedOpponents([&ready](void*) { ++ready; });
    // The count starts from the reset, so 1 is the call of this second load: the first one used up
    // the preload.
    ASSERT_TRUE(answered("Game.getMatchedOpponents", 1));
    ASSERT_TRUE(waitFor([&] { return ready == 2; }, std::chrono::seconds(30)));
    EXPECT_TRUE(pictureRequests().empty()) << "pictures on disk are not fetched again";
    EXPECT_TRUE(reported.empty());
}

TEST_F(GameSingleModelTest, AFailedOpponentsCallReportsTheFailureAndNeverReadies) {
    GameSingleModel model(api);
    ASSERT_TRUE(server.drop("Game.getMatchedOpponents"));
    int ready = 0;
    model.loadMatchedOpponents([&ready](void*) { ++ready; });
    ASSERT_TRUE(waitFor([&] { return !reported.empty(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(ready, 0);
    // The waiting caller is never called, so this single report is the only word the player's side
    // gets besides the count of failed calls.
    EXPECT_EQ(reported, std::vector<int>{-1});
    EXPECT_GT(failures, 0);
}

// Adds a played quiz to the fixture. playServerQuiz() leaves the id in `quizId`, the logs stored
// and the quiz marked as in play, which is the state sendQuizResult() starts from.
class SendQuizResultTest : public GameSingleModelTest {
protected:
    // A quiz from the server, its first question answered right and the
    // second wrong.
    void playServerQuiz(GameSingleModel& model) {
        // A failed ASSERT in here leaves this helper only, and the calling test runs on.
        int loaded = 0;
        model.load([&loaded](void*) { ++loaded; });
        ASSERT_TRUE(waitFor([&] { return loaded > 0; }, std::chrono::seconds(30)));
        ASSERT_TRUE(settle());
        quizId = model.getQuizData()["id"].getInt();
        rapidjson::Document game;
        // The logs are made from the server's own copy of the game, so that the answers in them
        // belong to the questions it handed out.
        game.Parse(server.game(quizId).c_str());
        ASSERT_TRUE(game.IsObject());
        logServerQuiz(game, state()["profile"]["id"].GetString(), "0", {"R", "B1"});
        // sendQuizResult() sends nothing without this mark, even when logs are stored.
        zv::newclass::QuizLogCtrl::getInstance()->setQuizInPlay(std::to_string(quizId));
        // Clears the requests of the load, so that the tests count the send alone. The quiz handed
        // out stays known: the send is still scored after this.
        ASSERT_TRUE(server.reset());
    }
    int storedLogs() {
        ApiObject data;
        zv::newclass::QuizLogCtrl::getInstance()->getStoredUnsentQuizLogs(data);
        return data.size();
    }
    int quizId = 0;
};

TEST_F(SendQuizResultTest, TheResultAndTheUpdatedProfileComeBackAndTheSentLogsGo) {
    GameSingleModel model(api);
    playServerQuiz(model);
    int sent = 0;
    int failed = 0;
    model.sendQuizResult([&sent](void* argument) {
        EXPECT_EQ(argument, nullptr);
        ++sent;
    }, [&failed](void*) { ++failed; });
    ASSERT_TRUE(answered("Game.sendQuizLogs", 1));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(failed, 0);

    const auto requests = server.requests("Game.sendQuizLogs");
    ASSERT_EQ(requests.size(), 1u);
    const rapidjson::Document sentArgs = args(requests[0]);
    EXPECT_EQ(std::string(sentArgs["sid"].GetString()), sid);
    // The quiz id travels as a number at the top level but as text inside each log.
    ASSERT_TRUE(sentArgs["idQuiz"].IsInt());
    EXPECT_EQ(sentArgs["idQuiz"].GetInt(), quizId);
    ASSERT_TRUE(sentArgs["data"].IsArray());
    ASSERT_EQ(sentArgs["data"].Size(), 1u);
    EXPECT_EQ(std::string(sentArgs["data"][0]["idQuiz"].GetString()), std::to_string(quizId));

    // One right answer within two seconds (90 points) against none, and the win bonus.
    const zv::GameSingleResultModel& result = model.getResultsData();
    EXPECT_EQ(result.getAnswersPoints(), 90);
    ASSERT_EQ(result.getBonuses().size(), 1u);
    EXPECT_EQ(result.getBonuses()[0].points, 50);
    // 90 for the answers plus the bonus of 50 gives 140. The total is also 140, so this player
    // began with no points.
    EXPECT_EQ(result.getGamePoints(), 140);
    EXPECT_EQ(result.getTotalPoints(), 140);
    EXPECT_FALSE(result.isLevelUpAchieved());
    EXPECT_EQ(model.getUpdatedProfile()["totalPoints"].getInt(), 140);

    // The server's profile agrees.
    int profilePoints = -1;
    ApiObject profileArgs;
    profileArgs["sid"] = sid;
    api.call("Auth", "getMyProfile", profileArgs,
             [&profilePoints](const ApiObject& profile) { profilePoints = profile["totalPoints"].getInt(); }, {});
    ASSERT_TRUE(waitFor([&] { return profilePoints >= 0; }, std::chrono::seconds(20)));
    EXPECT_EQ(profilePoints, 140);

    EXPECT_EQ(storedLogs(), 0);
    EXPECT_TRUE(zv::newclass::QuizLogCtrl::getInstance()->getQuizInPlay().empty());

    // Nothing left to send: no success, and the last game's result does not
    // pass for this one's.
    model.sendQuizResult([&sent](void*) { ++sent; }, [&failed](void*) { ++failed; });
    // The first send cleared the quiz in play, so this call fails before it returns: `sent` stays
    // at 1 and `failed` goes from 0 to 1.
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(model.getResultsData().getGamePoints(), 0);
    EXPECT_EQ(model.getResultsData().getData().getJSONString(), "{}");
    EXPECT_EQ(model.getUpdatedProfile().getJSONString(), "{}");
    ASSERT_TRUE(settle());
    // Still the one request of the first send, counted after settling so that a late second one
    // would show.
    EXPECT_EQ(server.count("Game.sendQuizLogs"), 1u);
}

TEST_F(SendQuizResultTest, WithoutAQuizIdNothingIsSentAndTheLogsStay) {
    GameSingleModel model(api);
    // Stores a log but marks no quiz as in play, so the send has data and yet no id to send it
    // for.
    logQuiz("77", {{"q1", "a1"}});
    int failed = 0;
    model.sendQuizResult([](void*) { ADD_FAILURE() << "nothing was sent"; }, [&failed](void*) { ++failed; });
    EXPECT_EQ(failed, 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.count("Game.sendQuizLogs"), 0u);
    EXPECT_EQ(storedLogs(), 1);
}

TEST_F(SendQuizResultTest, ARefusedOrDroppedSendFailsAndKeepsTheLogs) {
    struct Failure {
        const char* name;
        bool drop;
        const char* reply;
    };
    // A reply counts as success only if it is an object with a fitting numeric code. The 500
    // points beside code 0 would show in getGamePoints() if a refused reply were read, and "2"
    // shows that text does not pass for a number.
    const Failure cases[] = {
        {"code 0", false, R"({"code":0,"questionsPoints":500})"},
        {"code as text", false, R"({"code":"2"})"},
        {"not an object", false, "7"},
        {"dropped", true, nullptr},
    };
    GameSingleModel model(api);
    // Played once for all the cases: each one relies on the failure before it having kept the
    // logs.
    playServerQuiz(model);
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server.reset());
        // Each refusal of this one quiz counts against it; each case starts afresh.
        zv::Files::getInstance()->removeFile(zv::newclass::QuizLogRefusals::kFileName);
        if (c.drop) {
            ASSERT_TRUE(server.drop("Game.sendQuizLogs"));
        } else {
            ASSERT_TRUE(server.replyResult("Game.sendQuizLogs", c.reply, 1));
        }
        // Needed in every round, since a failed send clears the quiz in play too, as the last
        // check of the loop shows.
        zv::newclass::QuizLogCtrl::getInstance()->setQuizInPlay(std::to_string(quizId));
        int sent = 0;
        int failed = 0;
        model.sendQuizResult([&sent](void*) { ++sent; }, [&failed](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++failed;
        });
        ASSERT_TRUE(waitFor([&] { return failed > 0; }, std::chrono::seconds(60)));
        ASSERT_TRUE(settle());
        pump();
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(sent, 0);
        EXPECT_EQ(storedLogs(), 1);
        EXPECT_EQ(model.getResultsData().getGamePoints(), 0);
        EXPECT_TRUE(zv::newclass::QuizLogCtrl::getInstance()->getQuizInPlay().empty());
    }
}

}  // namespace
