/*
 * Runs the quiz stock against a scripted test server, through background top-ups, failed calls and
 * pictures, updates of a quiz, and play from the stock. A test scripts or holds replies, calls
 * preload or updateQuiz, waits for the work to end, and then compares three records: the requests
 * the server saw, the stock file and the pictures on disk. The stock outlives a single call, so
 * several tests reset the server midway and call preload again to see what is still left to fetch.
 * Checks placed straight after a call, with no wait between, pin down what must happen inside that
 * call.
 */
#include "game/cache/CachedQuizzesCtrl.h"

#include "GameServerFixture.h"
#include "core/Lib.h"
#include "core/config/Files.h"
#include "game/games/GameSingleModel.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using zv::ApiObject;
using zv::CachedQuizzesCtrl;

// A game reply with one question per pair of picture URLs.
std::string gameReply(int quizId, const std::vector<std::pair<std::string, std::string>>& pictures) {
    // The pieces are pasted in without escaping, so a URL holding a quote or a backslash would
    // break the JSON. An empty picture list gives "questions":[].
    std::string questions;
    for (const auto& [question, answer] : pictures) {
        if (!questions.empty()) questions += ",";
        questions += R"({"questionImage":")" + question + R"(","answerImage":")" + answer + R"("})";
    }
    return R"({"quiz":{"id":)" + std::to_string(quizId) + R"(,"questions":[)" + questions + R"(]},"timeout":15000})";
}

// The outcome of the parse is not checked here, so a typing error in a test's JSON shows up later,
// as missing values.
ApiObject parsed(const std::string& json) {
    ApiObject object;
    object.parseJSON(json);
    return object;
}

class QuizStockTopUpTest : public game_test::GameServerFixture {
protected:
    // The base set-up must run first, because client is used right after it.
    void SetUp() override {
        GameServerFixture::SetUp();
        client->busyStartCallback = [this] { ++busyStarts; };
    }
    void TearDown() override {
        GameServerFixture::TearDown();
        // One test sets the batch size to 1 on the shared stock. The value is put back from a
        // newly made Downloader, so the default is not written down a second time here.
        stock()->getDownloader().batchSize = zv::newclass::Downloader().batchSize;
    }

    // The stock file, parsed.
    rapidjson::Document stockFile() {
        // Reads the disk on every call, so a test sees what was really written and not what the
        // stock holds in memory. Index into the result only where a quiz is expected, since a
        // missing or broken file gives no array.
        rapidjson::Document document;
        document.Parse(zv::Files::getInstance()->readStringFromFile(CachedQuizzesCtrl::kFileName).c_str());
        return document;
    }
    // The stock as a restart reads it, calling through this test's facade.
    void restartWith(const std::string& text) {
        // The text is written before the reset, so the new stock finds it. An ASSERT in a helper
        // leaves the helper but not the calling test.
        ASSERT_TRUE(zv::Files::getInstance()->writeStringToFile(text, CachedQuizzesCtrl::kFileName));
        CachedQuizzesCtrl::resetForTests();
        stock()->setApi(&api);
    }
    bool topUpEnded() {
        // Both results are kept in locals before they are combined, so settle and pump still run
        // when the wait times out. Joining the calls with && would skip them.
        const bool ended = waitFor([&] { return !stock()->isPreloading(); }, std::chrono::seconds(60));
        const bool quiet = settle();
        pump();
        return ended && quiet;
    }
    std::set<std::string> pictureRequestSet() const {
        // The set drops order and repeats, as the order of downloads does not matter here. A test
        // that must rule out a second fetch compares pictureRequests itself.
        const std::vector<std::string> paths = pictureRequests();
        return std::set<std::string>(paths.begin(), paths.end());
    }
    std::set<std::string> pathsOf(const std::vector<std::string>& urls) const {
        std::set<std::string> paths;
        // Cuts off the host, so that a URL ending in /pictures/a.jpg compares equal to the path
        // the server recorded. A URL without "/pictures/" makes find return npos, and substr then
        // throws.
        for (const auto& url : urls) paths.insert(url.substr(url.find("/pictures/")));
        return paths;
    }

    // Raised by the client's busy callback. It is atomic, so the count holds whichever thread
    // makes the call.
    std::atomic<int> busyStarts{0};
};

TEST_F(QuizStockTopUpTest, AnEmptyStockGetsOneQuizInTheBackgroundWithItsPictures) {
    stock()->preload();
    // There is no wait before this check: preload has to raise the flag before it returns, or the
    // second call below could start another top-up.
    EXPECT_TRUE(stock()->isPreloading());
    stock()->preload();  // a top-up runs: nothing more
    ASSERT_TRUE(answered("Game.getGameOnBackground", 1));
    ASSERT_TRUE(topUpEnded());
    EXPECT_EQ(server.count("Game.getGameOnBackground"), 1u);

    const rapidjson::Document file = stockFile();
    ASSERT_TRUE(file.IsArray());
    ASSERT_EQ(file.Size(), 1u);
    const std::string id = file[0]["id"].GetString();
    EXPECT_EQ(file[0]["isCached"].GetInt(), 1);
    // The quiz id has to agree in three places: the stock file, the receipt sent to the server,
    // and the server's own list of received quizzes.
    const auto receipts = server.requests("Game.setGameOnBackgroundReceived");
    ASSERT_EQ(receipts.size(), 1u);
    const rapidjson::Document receipt = args(receipts[0]);
    EXPECT_EQ(std::string(receipt["sid"].GetString()), sid);
    EXPECT_EQ(std::string(receipt["idQuiz"].GetString()), id);
    const rapidjson::Document held = state();
    ASSERT_EQ(held["backgroundReceived"].Size(), 1u);
    EXPECT_EQ(std::string(held["backgroundReceived"][0].GetString()), id);

    const std::vector<std::string> urls = CachedQuizzesCtrl::pictureUrls(file[0]["quizData"]);
    ASSERT_FALSE(urls.empty());
    // Equal sets mean that no picture of the quiz was left out and that nothing else was asked
    // for.
    EXPECT_EQ(pictureRequestSet(), pathsOf(urls));
    for (const auto& name : CachedQuizzesCtrl::pictureFiles(file[0]["quizData"])) EXPECT_TRUE(inStock(name)) << name;
    EXPECT_EQ(busyStarts.load(), 0) << "the top-up never counts as busy";
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(reported.empty());

    // A complete stock: nothing to do.
    ASSERT_TRUE(server.reset());
    stock()->preload();
    EXPECT_FALSE(stock()->isPreloading());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(QuizStockTopUpTest, AStockedQuizWithNothingToFetchIsCachedAtOnce) {
    // No mark reads as uncached; gif and empty pictures are never fetched,
    // and a picture on disk is not fetched again.
    restartWith(R"([{"id":"40","quizData":)" +
                gameReply(40, {{picture("x.gif"), ""}, {picture("on-disk.jpg"), ""}}) + "}]");
    // The picture has to be on disk before preload looks for it. Of the four slots one is a GIF,
    // two are empty and this one is present, which leaves nothing to fetch.
    stockPicture("on-disk.jpg");
    stock()->preload();
    // With nothing to download the top-up begins and ends inside the call, so neither the flag nor
    // the file needs a wait.
    EXPECT_FALSE(stock()->isPreloading());
    EXPECT_EQ(stockFile()[0]["isCached"].GetInt(), 1);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(QuizStockTopUpTest, AFailedBackgroundCallEndsTheTopUpQuietly) {
    ASSERT_TRUE(server.drop("Game.getGameOnBackground"));
    stock()->preload();
    ASSERT_TRUE(topUpEnded());
    // At least one, not exactly one, because a dropped call may be sent again before it is given
    // up.
    EXPECT_GE(server.count("Game.getGameOnBackground"), 1u);
    EXPECT_FALSE(stock()->isQuizesCached());
    EXPECT_EQ(failures, 0) << "background calls never reach the global failure handling";
    EXPECT_TRUE(reported.empty());

    // Lifts the drop and starts the counts again, so the wait below is for the second top-up's
    // call. A failed top-up must not block the next one.
    ASSERT_TRUE(server.reset());
    stock()->preload();
    ASSERT_TRUE(answered("Game.getGameOnBackground", 1));
    ASSERT_TRUE(topUpEnded());
    EXPECT_TRUE(stock()->isQuizesCached());
}

TEST_F(QuizStockTopUpTest, ABackgroundReplyWithoutAQuizIdIsNotStocked) {
    ASSERT_TRUE(server.replyResult("Game.getGameOnBackground", R"({"quiz":{"questions":[]},"timeout":15000})", 1));
    stock()->preload();
    ASSERT_TRUE(answered("Game.getGameOnBackground", 1));
    ASSERT_TRUE(topUpEnded());
    EXPECT_FALSE(stock()->isQuizesCached());
    // The receipt carries the quiz id, so a reply without one is neither stocked nor confirmed,
    // although the call itself succeeded.
    EXPECT_EQ(server.count("Game.setGameOnBackgroundReceived"), 0u);
    EXPECT_TRUE(log().contains("has no id"));
}

TEST_F(QuizStockTopUpTest, AFailedPictureLeavesTheQuizUncachedAndTheNextPreloadFetchesOnlyWhatIsMissing) {
    ASSERT_TRUE(server.replyResult(
        "Game.getGameOnBackground",
        gameReply(61, {{picture("good-1.jpg"), picture("bad.jpg")}, {picture("good-2.png"), picture("x.gif")}}), 1));
    // Of the four pictures two can be fetched, this one answers 404 and the GIF is never asked
    // for. One failure must not cost the quiz the two good files.
    ASSERT_TRUE(server.replyStatus(picturePath("bad.jpg"), 404));
    stock()->preload();
    ASSERT_TRUE(answered("Game.getGameOnBackground", 1));
    ASSERT_TRUE(topUpEnded());
    rapidjson::Document file = stockFile();
    ASSERT_EQ(file.Size(), 1u);
    // The quiz stays in the file with its mark at 0. That mark is what lets a later preload take
    // it up again.
    EXPECT_EQ(file[0]["isCached"].GetInt(), 0);
    EXPECT_TRUE(inStock("good-1.jpg"));
    EXPECT_TRUE(inStock("good-2.png"));
    EXPECT_FALSE(inStock("bad.jpg"));
    EXPECT_TRUE(reported.empty());

    ASSERT_TRUE(server.reset());
    stock()->preload();
    // Polls the file and not the preloading flag, so the wait ends when the completed mark has
    // reached the disk.
    ASSERT_TRUE(waitFor([&] { return stockFile()[0]["isCached"].GetInt() == 1; }, std::chrono::seconds(30)));
    ASSERT_TRUE(topUpEnded());
    // Compares the list and not the set: exactly one request, so the good pictures are not fetched
    // again and bad.jpg is not fetched twice.
    EXPECT_EQ(pictureRequests(), std::vector<std::string>{picturePath("bad.jpg")});
    // The unfinished quiz is completed without asking the server for another one.
    EXPECT_EQ(server.count("Game.getGameOnBackground"), 0u);
    EXPECT_TRUE(inStock("bad.jpg"));
}

TEST_F(QuizStockTopUpTest, UpdateQuizOfAQuizNotStockedDownloadsItsPicturesAndReplacesNothing) {
    int ok = 0;
    stock()->updateQuiz(parsed(gameReply(70, {{picture("n-1.jpg"), ""}, {picture("n-2.png"), picture("n.gif")}})),
                        [&ok](void* argument) {
                            EXPECT_EQ(argument, nullptr);
                            ++ok;
                        },
                        [](void*) { ADD_FAILURE() << "the download failed"; });
    ASSERT_TRUE(waitFor([&] { return ok > 0; }, std::chrono::seconds(30)));
    // Waits on after the first callback, so that a second one would still be counted before the
    // check for exactly 1.
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(inStock("n-1.jpg"));
    EXPECT_TRUE(inStock("n-2.png"));
    EXPECT_EQ(pictureRequestSet(), (std::set<std::string>{picturePath("n-1.jpg"), picturePath("n-2.png")}));
    // The pictures are now on disk, but a quiz that was not in the stock is not added to it by an
    // update.
    EXPECT_FALSE(stock()->isQuizesCached());
    EXPECT_TRUE(stock()->getDownloadingQuizId().empty());
}

TEST_F(QuizStockTopUpTest, UpdateQuizDeletesADroppedPictureKeepsASharedOneAndNeverTouchesDotNames) {
    const std::string old = gameReply(80, {{picture("old.jpg"), picture("shared.jpg")}, {picture("other.png"), ""}});
    restartWith(R"([{"id":"80","isCached":1,"quizData":)" + old + "}]");
    for (const char* name : {"old.jpg", "shared.jpg", "other.png"}) stockPicture(name);
    // Files that a server naming "." or ".." must never reach.
    ASSERT_TRUE(zv::Files::getInstance()->writeStringToFile("keep", "keep.txt"));

    // Every picture present: cached at once, nothing fetched.
    int ok = 0;
    stock()->updateQuiz(parsed(old), [&ok](void*) { ++ok; }, {});
    // No wait here either: with every picture on disk the callback must run inside updateQuiz.
    EXPECT_EQ(ok, 1);
    // The old names are old.jpg, shared.jpg and other.png. The new reply still names the last two,
    // with shared.jpg moved to another slot, so old.jpg is the one file to delete.
    const std::string newer = gameReply(80, {{picture("shared.jpg"), server.url("/pictures/iphone5/..")},
                                             {picture("other.png"), server.url("/pictures/.")}});
    stock()->updateQuiz(parsed(newer), [&ok](void*) { ++ok; }, {});
    EXPECT_EQ(ok, 2) << "nothing is missing: the dot names are no pictures";
    EXPECT_FALSE(inStock("old.jpg"));
    EXPECT_TRUE(inStock("shared.jpg"));
    EXPECT_TRUE(inStock("other.png"));
    EXPECT_TRUE(std::filesystem::exists(writablePath() + "/keep.txt"));
    EXPECT_TRUE(std::filesystem::exists(writablePath() + "/" + CachedQuizzesCtrl::kFileName));
    rapidjson::Document file = stockFile();
    ASSERT_EQ(file.Size(), 1u);
    EXPECT_EQ(file[0]["isCached"].GetInt(), 1);
    // The dot names do appear in this list, in question order. Code that uses the list to look up,
    // fetch or delete files therefore has to skip them itself.
    EXPECT_EQ(CachedQuizzesCtrl::pictureFiles(file[0]["quizData"]),
              (std::vector<std::string>{"shared.jpg", "..", "other.png", "."}));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(pictureRequests().empty());

    // The server's own "." and ".." are never looked up or fetched by a top-up either.
    stock()->updateCustomImagesAsync({server.url("/pictures/iphone5/.."), server.url("/pictures/."), "", "plain.jpg"},
                                     [&ok](void*) { ++ok; }, {});
    // The empty text and the bare file name cause no request either, and the callback again comes
    // inside the call, taking ok from 2 to 3.
    EXPECT_EQ(ok, 3);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(pictureRequests().empty());
}

TEST_F(QuizStockTopUpTest, AStockedQuizRevisedOnTheServerIsUpdatedAndThenPlayedFromTheStock) {
    stock()->preload();
    ASSERT_TRUE(answered("Game.getGameOnBackground", 1));
    ASSERT_TRUE(topUpEnded());
    ApiObject stocked = stock()->getCachedQuiz();
    const int id = stocked["quiz"]["id"].getInt();
    const std::vector<std::string> before = CachedQuizzesCtrl::pictureFiles(stocked.getData());
    // Find a question with a picture to drop and one with a picture to replace.
    int dropAt = -1;
    int replaceAt = -1;
    for (int q = 0; q < stocked["quiz"]["questions"].size(); ++q) {
        const std::string picture = stocked["quiz"]["questions"][q]["questionImage"].getString();
        // The empty check must come first: on an empty string size() - 3 wraps round to a huge
        // number and substr throws. GIFs are passed over because they are never stored.
        if (picture.empty() || picture.substr(picture.size() - 3) == "gif") continue;
        (dropAt < 0 ? dropAt : replaceAt) = q;
        if (replaceAt >= 0) break;
    }
    ASSERT_GE(replaceAt, 0) << "the quiz has two question pictures";
    const std::string dropped = zv::getFileNameFromUrl(stocked["quiz"]["questions"][dropAt]["questionImage"].getString());
    const std::string replaced =
        zv::getFileNameFromUrl(stocked["quiz"]["questions"][replaceAt]["questionImage"].getString());
    ASSERT_FALSE(server.reviseQuiz(id, dropAt, "questionImage", "").empty());
    ASSERT_FALSE(server.reviseQuiz(id, replaceAt, "questionImage", "revised.jpg").empty());
    // Clears the recorded requests but leaves the two revisions in place, as the fetch of
    // revised.jpg below shows.
    ASSERT_TRUE(server.reset());

    // As the single-game scenario does before it plays the stocked quiz.
    ApiObject metadataArgs;
    metadataArgs["sid"] = sid;
    metadataArgs["idQuiz"] = std::to_string(id);
    metadataArgs["isLevelUp"].setBool(false);
    ApiObject current;
    bool got = false;
    api.call("Game", "getGameMetadataById", metadataArgs, [&](const ApiObject& reply) {
        current = reply;
        got = true;
    }, {});
    ASSERT_TRUE(waitFor([&] { return got; }, std::chrono::seconds(20)));
    int ok = 0;
    stock()->updateQuiz(current, [&ok](void*) { ++ok; }, [](void*) { ADD_FAILURE() << "the update failed"; });
    EXPECT_EQ(stock()->getDownloadingQuizId(), std::to_string(id));
    ASSERT_TRUE(waitFor([&] { return ok > 0; }, std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    pump();
    // One request for two changes: the emptied slot needs no picture, and the untouched ones are
    // already on disk.
    EXPECT_EQ(pictureRequests(), std::vector<std::string>{picturePath("revised.jpg")});
    EXPECT_FALSE(inStock(dropped));
    EXPECT_FALSE(inStock(replaced));
    EXPECT_TRUE(inStock("revised.jpg"));
    for (const auto& name : before) {
        if (name == dropped || name == replaced) continue;
        EXPECT_TRUE(inStock(name)) << name;
    }
    EXPECT_EQ(stockFile()[0]["isCached"].GetInt(), 1);
    // The stocked data is now the server's reply as a whole, not the old quiz with two fields
    // patched.
    EXPECT_EQ(stock()->getCachedQuiz().getJSONString(), current.getJSONString());

    // The next game plays it from the stock, pictures read from disk.
    zv::GameSingleModel game(api);
    // Recording has to start before the quiz is loaded, because the event is sent during that
    // call.
    auto quizIds = record(zv::GameSingleModel::kQuizIdEvent);
    int loaded = 0;
    game.loadQuizFromCache(stock()->getCachedQuiz(), [&loaded](void*) { ++loaded; });
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(quizIds->events.size(), 1u);
    EXPECT_EQ(quizIds->events[0]["quizId"].getInt(), id);
    EXPECT_TRUE(game.getImagesCache().isCached(server.url(picturePath("revised.jpg"))));
    // The counts match, so the pictures from disk are all in the game's cache by the time the load
    // reports back.
    EXPECT_EQ(game.getImagesCache().cachedCount(), CachedQuizzesCtrl::pictureUrls(current.getData()).size());
}

TEST_F(QuizStockTopUpTest, UpdateQuizDuringATopUpDownloadEndsTheTopUpAndALaterPreloadCompletesIt) {
    ASSERT_TRUE(server.replyResult("Game.getGameOnBackground",
                                   gameReply(90, {{picture("held.jpg"), picture("top-up.jpg")}}), 1));
    // Holding this reply keeps the top-up in the middle of its download for as long as the test
    // needs.
    ASSERT_TRUE(server.hold(picturePath("held.jpg"), 30, 1));
    stock()->preload();
    ASSERT_TRUE(waitForRequests(picturePath("held.jpg"), 1));
    EXPECT_TRUE(stock()->isPreloading());
    EXPECT_EQ(stock()->getDownloadingQuizId(), "90");

    int ok = 0;
    stock()->updateQuiz(parsed(gameReply(91, {{picture("wanted.jpg"), ""}})), [&ok](void*) { ++ok; }, {});
    // Checked without a wait: updateQuiz itself ends the top-up and puts its own quiz id in place
    // of 90.
    EXPECT_FALSE(stock()->isPreloading()) << "the cancelled top-up has ended";
    EXPECT_EQ(stock()->getDownloadingQuizId(), "91");
    stock()->preload();  // the player's pictures come first
    EXPECT_FALSE(stock()->isPreloading());
    // The late reply belongs to the cancelled download. It must not mark quiz 90 as cached, which
    // the check for 0 below confirms.
    server.release(picturePath("held.jpg"));
    ASSERT_TRUE(waitFor([&] { return ok > 0; }, std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    pump();
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(inStock("wanted.jpg"));
    EXPECT_EQ(stockFile()[0]["isCached"].GetInt(), 0);

    ASSERT_TRUE(server.reset());
    stock()->preload();
    // Quiz 90 was stocked before its pictures arrived, so this preload can finish it from the file
    // without a new background call.
    ASSERT_TRUE(waitFor([&] { return stockFile()[0]["isCached"].GetInt() == 1; }, std::chrono::seconds(30)));
    ASSERT_TRUE(topUpEnded());
    EXPECT_TRUE(inStock("held.jpg"));
    EXPECT_TRUE(inStock("top-up.jpg"));
    EXPECT_EQ(server.count("Game.getGameOnBackground"), 0u);
}

TEST_F(QuizStockTopUpTest, TheUpdatesFirstBatchIsAForegroundDownloadAndLaterBatchesBackground) {
    // Splits the three pictures into three batches of one, so the first batch can be told from the
    // later ones.
    stock()->getDownloader().batchSize = 1;
    int ok = 0;
    stock()->updateQuiz(parsed(gameReply(95, {{picture("f-1.jpg"), picture("f-2.jpg")}, {picture("f-3.jpg"), ""}})),
                        [&ok](void*) { ++ok; }, {});
    EXPECT_TRUE(stock()->getDownloader().background) << "switched back as soon as the call returned";
    ASSERT_TRUE(waitFor([&] { return ok > 0; }, std::chrono::seconds(30)));
    ASSERT_TRUE(settle());
    EXPECT_EQ(pictureRequests().size(), 3u);
    // Three requests but one busy start: the first batch counts and the two background batches do
    // not.
    EXPECT_EQ(busyStarts.load(), 1) << "one foreground request, then background ones";
}

}  // namespace
