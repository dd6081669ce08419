/*
 * Drives a Downloader against a scripted test server and checks what its callbacks report. A
 * typical test scripts replies, starts a pass through the fixture, moves the engine clock while
 * the first batch is out, then waits for the pass to end and compares the recorded outcome with
 * the server's request counts. The clock matters because the time a batch took sets the size of
 * the next one. Server counts add up over a whole test, so tests with several passes subtract an
 * earlier count or expect the running total.
 */
#include "api/Downloader.h"

#include "PictureTestBase.h"
#include "engine/base/Clock.h"
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using zv::newclass::DownloadedItem;
using zv::newclass::Downloader;
using testing_support::TestReply;

// What a pass told its caller.
struct Outcome {
    // Ends are counted rather than flagged, so a pass that reports its end twice shows up as 2.
    int done = 0;
    int failed = 0;
    int batches = 0;
    // Downloader's batch size and requests the server had seen, at each
    // batch callback.
    std::vector<int> sizeAtBatch;
    // Totals since the test began, not per pass: a second list of 30 after a first one of 30
    // records 60.
    std::vector<size_t> sentAtBatch;
    std::vector<std::string> itemUrls;
    // Position in the list of the pass that made the request. A retry pass has a shorter list, so
    // the same URL can come back with another index.
    std::vector<int> itemIndexes;
    // Copies of the bytes, so they can be compared after the item callback has returned.
    std::vector<std::string> bodies;
};

// Adds a recorded pass and a wait for its end to the picture test base, which supplies the server,
// the log, the client and the waiting helpers.
class DownloaderTest : public testing_support::PictureTestBase {
protected:
    // Starts a pass whose callbacks fill `outcome`; the item callback
    // accepts every body unless told otherwise.
    void start(Downloader& downloader, const std::vector<std::string>& urls, Outcome& outcome, int retries,
               std::function<bool(const DownloadedItem&)> accept = nullptr) {
        // The callbacks keep references to `outcome` and `downloader`, so both have to stay alive
        // for as long as a callback can still run.
        downloader.batchDownload(
            urls,
            [&outcome, accept](const DownloadedItem& item) {
                // Recorded before `accept` is asked, so a refused item is listed too, and once
                // more for each time it is fetched again.
                outcome.itemUrls.push_back(item.url);
                outcome.itemIndexes.push_back(item.index);
                outcome.bodies.emplace_back(item.data->begin(), item.data->end());
                return accept ? accept(item) : true;
            },
            [this, &outcome, &downloader](void*) {
                ++outcome.batches;
                // Read after the finished batch has been judged, so this is the size for the next
                // batch: 220 rather than 22 after a quick first one.
                outcome.sizeAtBatch.push_back(downloader.batchSize);
                outcome.sentAtBatch.push_back(server.received().size());
            },
            [&outcome](void*) { ++outcome.done; }, [&outcome](void*) { ++outcome.failed; }, retries);
    }

    bool finished(const Outcome& outcome) {
        // True for either ending, so callers still have to check which of the two counters moved.
        // False means neither came within the 30 seconds.
        return waitFor([&] { return outcome.done + outcome.failed > 0; }, std::chrono::seconds(30));
    }
};

// The size grows tenfold below 2000 ms and fivefold below 3000 ms, stays below 5000 ms, halves
// below 10000 ms and drops to 1 from there on. The result stays between 1 and INT_MAX.
TEST(DownloaderBatchSizeTest, FollowsTheTimeABatchTook) {
    struct Case {
        int size;
        uint64_t elapsed;
        int expected;
    };
    // Times sit on both sides of each limit, such as 1999 and 2000. Halving rounds down but not
    // below 1, so 3 gives 1 and 1 stays 1. A size of 0 is treated as 1 before growing, hence 10.
    const std::vector<Case> cases = {
        {22, 0, 220},     {22, 1999, 220},  {22, 2000, 110},  {22, 2999, 110},  {22, 3000, 22},
        {22, 4999, 22},   {22, 5000, 11},   {22, 9999, 11},   {1, 6000, 1},     {3, 6000, 1},
        {22, 10000, 1},   {22, 60000, 1},   {220, 1500, 2200},
        // Within an int however often it grows.
        {INT_MAX, 0, INT_MAX},              {INT_MAX / 2, 2500, INT_MAX},
        {0, 0, 10},       {-4, 6000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " after " + std::to_string(c.elapsed) + " ms");
        EXPECT_EQ(c.expected, Downloader::adaptBatchSize(c.size, c.elapsed));
    }
}

// With 30 URLs and a starting size of 22, the first batch leaves 8. It took 1500 ms, so the size
// becomes 22 * 10 = 220 and those 8 fit in the second batch.
TEST_F(DownloaderTest, AFastFirstBatchSendsTheRestInOne) {
    const std::vector<std::string> urls = serve(30);
    Downloader downloader;
    Outcome outcome;
    start(downloader, urls, outcome, 0);
    // The replies are judged on the engine clock, 1.5 s after the batch left.
    engine::Clock::advance(1.5);
    ASSERT_TRUE(finished(outcome));
    EXPECT_EQ(1, outcome.done);
    EXPECT_EQ(0, outcome.failed);
    // Fatal on a mismatch, because the lines below index the per-batch vectors.
    ASSERT_EQ(2, outcome.batches);
    EXPECT_EQ(22u, outcome.sentAtBatch[0]);
    // 220; the batch takes the 8 left.
    EXPECT_EQ(220, outcome.sizeAtBatch[0]);
    EXPECT_EQ(30u, outcome.sentAtBatch[1]);
    EXPECT_TRUE(log().contains("--- batch ts: 1500"));
    EXPECT_TRUE(log().contains("--- batch size: 220"));
    ASSERT_EQ(30u, outcome.itemUrls.size());
    // Replies may arrive in any order, so each one is matched to its URL through the reported
    // index and not through its place in the record.
    for (size_t i = 0; i < outcome.itemUrls.size(); ++i) {
        const int index = outcome.itemIndexes[i];
        EXPECT_EQ(urls[static_cast<size_t>(index)], outcome.itemUrls[i]);
        EXPECT_EQ("body of /p/" + std::to_string(index), outcome.bodies[i]);
    }

    // The size is kept for the next list: its 30 items go in one batch.
    Outcome next;
    start(downloader, urls, next, 0);
    ASSERT_TRUE(finished(next));
    EXPECT_EQ(1, next.done);
    ASSERT_EQ(1, next.batches);
    EXPECT_EQ(60u, next.sentAtBatch[0]);
    EXPECT_EQ(220, downloader.batchSize);
}

// After 6 s the size halves to 11, and after 12 s it falls to 1, so the second batch brings the
// requests sent to 33 or 23.
TEST_F(DownloaderTest, SlowBatchesShrinkTheNext) {
    const std::vector<std::string> urls = serve(40);
    struct Case {
        double seconds;
        int nextSize;
    };
    for (const Case& c : {Case{6.0, 11}, Case{12.0, 1}}) {
        SCOPED_TRACE(c.seconds);
        // Both cases share one server, so the 40 requests of the first have to be taken off the
        // counts of the second.
        const size_t before = server.received().size();
        Downloader downloader;
        Outcome outcome;
        start(downloader, urls, outcome, 0);
        engine::Clock::advance(c.seconds);
        ASSERT_TRUE(finished(outcome));
        EXPECT_EQ(1, outcome.done);
        // Only a lower bound, since the size is adapted again after later batches and the number
        // of batches follows from that.
        ASSERT_GE(outcome.batches, 2);
        EXPECT_EQ(22u, outcome.sentAtBatch[0] - before);
        EXPECT_EQ(c.nextSize, outcome.sizeAtBatch[0]);
        EXPECT_EQ(static_cast<size_t>(22 + c.nextSize), outcome.sentAtBatch[1] - before);
        // Exactly one request for each URL: shrinking the batches neither skips an item nor asks
        // for it twice.
        EXPECT_EQ(40u, server.received().size() - before);
    }
}

// A batch that took 1.5 s would normally raise the size to 220, but the 404 inside it leaves the
// size at 22. The failure does not stop the pass: the other 49 items are still delivered.
TEST_F(DownloaderTest, AFailedBatchKeepsItsSize) {
    const std::vector<std::string> urls = serve(50);
    server.reply("/p/3", TestReply(404, "gone"));
    Downloader downloader;
    Outcome outcome;
    start(downloader, urls, outcome, 0);
    engine::Clock::advance(1.5);
    ASSERT_TRUE(finished(outcome));
    EXPECT_EQ(0, outcome.done);
    EXPECT_EQ(1, outcome.failed);
    ASSERT_EQ(2, outcome.batches);
    EXPECT_EQ(22, outcome.sizeAtBatch[0]);
    EXPECT_EQ(22u, outcome.sentAtBatch[0]);
    EXPECT_EQ(44u, outcome.sentAtBatch[1]);
    // The second batch (the 6 left) had no failure: 220.
    EXPECT_EQ(220, outcome.sizeAtBatch[1]);
    EXPECT_EQ(49u, outcome.itemUrls.size());
}

// The last argument of start() is the number of further passes allowed for failed items: 0 ends in
// failure after the first pass, 1 gives a failed item one more try.
TEST_F(DownloaderTest, FailedItemsAreRetriedInLaterPasses) {
    const std::vector<std::string> urls = serve(3);
    {
        SCOPED_TRACE("no pass left");
        server.reply("/p/1", TestReply(404));
        Downloader downloader;
        Outcome outcome;
        start(downloader, urls, outcome, 0);
        ASSERT_TRUE(finished(outcome));
        EXPECT_EQ(1, outcome.failed);
        EXPECT_EQ(0, outcome.done);
        EXPECT_EQ(2u, outcome.itemUrls.size());
        // Leaves time for an unwanted retry or a second failure report to appear before the
        // counter is read again.
        settle();
        EXPECT_EQ(1, outcome.failed);
    }
    {
        SCOPED_TRACE("a 200 on the retry");
        server.replySequence("/p/1", {TestReply(404), TestReply(200, "second try")});
        Downloader downloader;
        Outcome outcome;
        start(downloader, urls, outcome, 1);
        ASSERT_TRUE(finished(outcome));
        EXPECT_EQ(1, outcome.done);
        EXPECT_EQ(0, outcome.failed);
        ASSERT_EQ(3u, outcome.itemUrls.size());
        // The retry pass's list holds the failed URL alone.
        EXPECT_EQ(urls[1], outcome.itemUrls[2]);
        // Index 0, although the URL was second in the original list: indexes restart with each
        // pass's own list.
        EXPECT_EQ(0, outcome.itemIndexes[2]);
        EXPECT_EQ("second try", outcome.bodies[2]);
    }
    {
        SCOPED_TRACE("an item refused by its callback");
        server.reply("/p/1", TestReply(200, "body of /p/1"));
        // The two blocks above have already fetched this path, so only the difference belongs to
        // this pass.
        const size_t before = server.count("/p/2");
        Downloader downloader;
        Outcome outcome;
        int refusals = 0;
        // With -1 the passes go on past the first retry. The first delivers three items and has
        // /p/2 refused, the second has it refused again, the third has it accepted: 3 + 1 + 1 = 5
        // items and three requests for /p/2.
        start(downloader, urls, outcome, -1, [&](const DownloadedItem& item) {
            // The URL is compared first, so `refusals` advances for /p/2 alone.
            return !(item.url == urls[2] && refusals++ < 2);
        });
        ASSERT_TRUE(finished(outcome));
        EXPECT_EQ(1, outcome.done);
        EXPECT_EQ(5u, outcome.itemUrls.size());
        EXPECT_EQ(3u, server.count("/p/2") - before);
    }
}

// A cancelled request is neither a success nor a failure: it is not retried, although five passes
// are allowed, and the pass ends without a batch, done or failed callback. Items that did arrive
// are still delivered.
TEST_F(DownloaderTest, ACancelledReplySilencesThePass) {
    const std::vector<std::string> urls = serve(3);
    {
        SCOPED_TRACE("a 420 reply");
        server.reply("/p/1", TestReply(420));
        Downloader downloader;
        Outcome outcome;
        start(downloader, urls, outcome, 5);
        // No end callback will come, so finished() would time out here; the test waits for the
        // last request to reach the server instead.
        ASSERT_TRUE(server.waitForRequests("/p/2", 1, kArrival));
        settle();
        EXPECT_EQ(2u, outcome.itemUrls.size());
        EXPECT_EQ(0, outcome.done + outcome.failed + outcome.batches);
        EXPECT_EQ(1u, server.count("/p/1"));
    }
    {
        SCOPED_TRACE("cancel-all of the client");
        server.hang("/p/1");
        Downloader downloader;
        Outcome outcome;
        start(downloader, urls, outcome, 5);
        // The second request for this path, as the block above already made one.
        ASSERT_TRUE(server.waitForRequests("/p/1", 2, kArrival));
        // The other two items must be in before the cancel, which would otherwise hit their
        // requests as well.
        ASSERT_TRUE(waitFor([&] { return outcome.itemUrls.size() == 2; }));
        client->cancelAllRunningRequests();
        settle();
        EXPECT_EQ(0, outcome.done + outcome.failed + outcome.batches);
        // Still the one request from each block, so the cancelled one was not sent again.
        EXPECT_EQ(2u, server.count("/p/1"));
    }
}

TEST_F(DownloaderTest, CancelDownloadingDropsLaterReplies) {
    std::vector<std::string> hung;
    for (int i = 0; i < 3; ++i) {
        server.hang("/h/" + std::to_string(i));
        hung.push_back(server.url("/h/" + std::to_string(i)));
    }
    Downloader downloader;
    Outcome outcome;
    start(downloader, hung, outcome, 5);
    // Cancelling only after the requests have reached the server makes sure there are replies left
    // to drop.
    ASSERT_TRUE(server.waitForRequests("/h/2", 1, kArrival));
    downloader.cancelDownloading();
    // Released after the cancel, so the replies come back to a downloader that no longer wants
    // them.
    server.releaseHangs();
    settle();
    EXPECT_TRUE(outcome.itemUrls.empty());
    EXPECT_EQ(0, outcome.done + outcome.failed + outcome.batches);

    // A new pass started while the cancelled replies are still on their way
    // is not disturbed by them.
    server.hang("/h/9");
    const std::vector<std::string> good = serve(2, "/g/");
    Outcome first;
    start(downloader, {server.url("/h/9")}, first, 0);
    ASSERT_TRUE(server.waitForRequests("/h/9", 1, kArrival));
    downloader.cancelDownloading();
    Outcome second;
    // The same downloader is used again at once, so it has to tell replies of the cancelled pass
    // from those of the new one.
    start(downloader, good, second, 0);
    ASSERT_TRUE(finished(second));
    settle();
    EXPECT_EQ(1, second.done);
    EXPECT_EQ(0, second.failed);
    EXPECT_EQ(2u, second.itemUrls.size());
    EXPECT_EQ(0, first.done + first.failed + first.batches);
}

// Starting a pass replaces the running one even without cancelDownloading().
TEST_F(DownloaderTest, RepliesOfAnEarlierPassAreDropped) {
    server.hang("/slow");
    const std::vector<std::string> good = serve(2);
    Downloader downloader;
    Outcome earlier;
    Outcome later;
    start(downloader, {server.url("/slow")}, earlier, 0);
    ASSERT_TRUE(server.waitForRequests("/slow", 1, kArrival));
    start(downloader, good, later, 0);
    ASSERT_TRUE(finished(later));
    // The old reply is let go only once the later pass has ended, so it must neither add an item
    // nor report a second end.
    server.releaseHangs();
    settle();
    EXPECT_EQ(1, later.done);
    EXPECT_EQ(2u, later.itemUrls.size());
    EXPECT_TRUE(earlier.itemUrls.empty());
    EXPECT_EQ(0, earlier.done + earlier.failed);
}

// With nothing to fetch, done is called before the call returns, which is why nothing here waits.
TEST_F(DownloaderTest, AnEmptyListIsDoneAtOnce) {
    Downloader downloader;
    Outcome outcome;
    start(downloader, {}, outcome, 5);
    EXPECT_EQ(1, outcome.done);
    EXPECT_EQ(0, outcome.failed);
    int done = 0;
    // The item, batch and failure callbacks are null: an empty list must reach done without
    // calling them.
    downloader.batchImagesDownload({}, nullptr, nullptr, [&](void*) { ++done; }, nullptr);
    downloader.batchDownloadAndSaveToDisk({}, [&](void*) { ++done; }, nullptr);
    EXPECT_EQ(2, done);
    EXPECT_TRUE(server.received().empty());
}

TEST_F(DownloaderTest, ADownloaderGoneGetsNoReplies) {
    server.hang("/h");
    const std::vector<std::string> good = serve(2);
    auto downloader = std::make_unique<Downloader>();
    Outcome outcome;
    start(*downloader, {good[0], server.url("/h"), good[1]}, outcome, 5);
    ASSERT_TRUE(server.waitForRequests("/h", 1, kArrival));
    // Destroyed with a request still out. The batch callback made by start() refers to this
    // object, so it must not run from here on.
    downloader.reset();
    server.releaseHangs();
    settle();
    // Items are left out of the check, because the quick replies may have been delivered before
    // the downloader went.
    EXPECT_EQ(0, outcome.done + outcome.failed + outcome.batches);
}

// The same three downloads run in both modes, and only the foreground ones may raise the busy
// signal.
TEST_F(DownloaderTest, BackgroundRequestsNeverCountAsBusy) {
    const std::vector<std::string> urls = serve(3);
    for (bool background : {true, false}) {
        SCOPED_TRACE(background ? "background" : "foreground");
        busyStarts = 0;
        Downloader downloader;
        downloader.background = background;
        Outcome outcome;
        start(downloader, urls, outcome, 0);
        ASSERT_TRUE(finished(outcome));
        // Gives a late busy start time to show before the counter is read.
        settle();
        EXPECT_EQ(1, outcome.done);
        if (background) {
            EXPECT_EQ(0, busyStarts.load());
        } else {
            EXPECT_GE(busyStarts.load(), 1);
        }
    }
}

// Each further pass asks the next level for the items that failed. Here b gets a 404 from hi, from
// mid and from lo, then is served by lo on the fourth pass, while a succeeds at hi and is never
// asked for lower down.
TEST_F(DownloaderTest, LowerLevelsServeItemsThatFailed) {
    server.reply("/hi/a.jpg", TestReply(200, "a at hi"));
    server.reply("/hi/b.jpg", TestReply(404));
    server.reply("/mid/b.jpg", TestReply(404));
    server.replySequence("/lo/b.jpg", {TestReply(404), TestReply(200, "b at lo")});
    const std::vector<std::vector<std::string>> levels = {
        {server.url("/hi/a.jpg"), server.url("/hi/b.jpg")},
        {server.url("/mid/a.jpg"), server.url("/mid/b.jpg")},
        {server.url("/lo/a.jpg"), server.url("/lo/b.jpg")},
    };
    Downloader downloader;
    EXPECT_FALSE(downloader.isUseLowerResPaths());
    Outcome outcome;
    downloader.batchImagesDownload(
        levels,
        [&](const DownloadedItem& item) {
            outcome.itemUrls.push_back(item.url);
            outcome.bodies.emplace_back(item.data->begin(), item.data->end());
            return true;
        },
        nullptr, [&](void*) { ++outcome.done; }, [&](void*) { ++outcome.failed; }, 5, 0);
    // Already true when the call returns, before the test has waited for any reply.
    EXPECT_TRUE(downloader.isUseLowerResPaths());
    ASSERT_TRUE(finished(outcome));
    EXPECT_EQ(1, outcome.done);
    // Filed under the level-0 URL, whatever level answered; the last level
    // serves every further pass.
    ASSERT_EQ(2u, outcome.itemUrls.size());
    EXPECT_EQ(levels[0][1], outcome.itemUrls[1]);
    EXPECT_EQ("b at lo", outcome.bodies[1]);
    EXPECT_EQ(1u, server.count("/hi/b.jpg"));
    EXPECT_EQ(1u, server.count("/mid/b.jpg"));
    EXPECT_EQ(2u, server.count("/lo/b.jpg"));
    EXPECT_EQ(0u, server.count("/mid/a.jpg") + server.count("/lo/a.jpg"));
}

TEST_F(DownloaderTest, SavesIntoTheWritableFolderOrItsSubFolder) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    static const char raw[] = "\x89PNG\r\n\x1a\n binary \0 body";
    // The length is given explicitly because the bytes contain a zero, where a plain C string
    // would end; the 1 taken off is the literal's own terminator.
    const std::string bytes(raw, sizeof raw - 1);
    TestReply reply(200, bytes);
    reply.contentType = "image/png";
    server.reply("/pictures/iphone6/q1.png", reply);
    server.reply("/pictures/iphone6/q2.jpg", TestReply(200, "jpeg body"));
    const std::vector<std::string> urls = {server.url("/pictures/iphone6/q1.png"),
                                           server.url("/pictures/iphone6/q2.jpg")};
    // Created beforehand, because saving into a sub-folder that does not exist fails.
    ASSERT_TRUE(files->createDirectory(files->getWritablePath() + "quizes"));
    struct Case {
        std::string folder;
        std::string prefix;
    };
    // An empty folder name saves straight into the writable folder. In both cases the file is
    // named after the last part of the URL.
    for (const Case& c : {Case{"quizes", "quizes/"}, Case{"", ""}}) {
        SCOPED_TRACE(c.folder);
        Downloader downloader;
        downloader.folder = c.folder;
        int done = 0;
        int failed = 0;
        downloader.batchDownloadAndSaveToDisk(urls, [&](void*) { ++done; }, [&](void*) { ++failed; });
        ASSERT_TRUE(waitFor([&] { return done + failed > 0; }, std::chrono::seconds(20)));
        EXPECT_EQ(1, done);
        std::string saved;
        ASSERT_TRUE(files->readFile(files->getWritablePath() + c.prefix + "q1.png", saved));
        EXPECT_EQ(bytes, saved);
        ASSERT_TRUE(files->readFile(files->getWritablePath() + c.prefix + "q2.jpg", saved));
        EXPECT_EQ("jpeg body", saved);
    }
}

// Every request here is answered with a 200, so the failures come from saving alone: a folder that
// does not exist, or a URL that yields no usable name.
TEST_F(DownloaderTest, AnItemThatCannotBeSavedFails) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    server.reply("/pictures/q1.png", TestReply(200, "picture"));
    server.reply("/pictures/", TestReply(200, "a folder listing"));
    server.reply("/", TestReply(200, "the site"));
    struct Case {
        std::string name;
        std::string folder;
        std::string url;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"missing sub-folder", "missing", server.url("/pictures/q1.png"), "--- cannot save"},
        {"no file name", "", server.url("/pictures/"), "no usable file name"},
        // libcurl asks for "/pictures/" and "/"; the names taken from the
        // URLs are "." and "..".
        {"dot", "", server.url("/pictures/."), "no usable file name"},
        {"dot dot", "", server.url("/pictures/.."), "no usable file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three cases expect the same log text, so an earlier one's line would satisfy a later
        // check if it stayed.
        log().clear();
        Downloader downloader;
        downloader.folder = c.folder;
        int done = 0;
        int failed = 0;
        downloader.batchDownloadAndSaveToDisk({c.url}, [&](void*) { ++done; }, [&](void*) { ++failed; });
        ASSERT_TRUE(waitFor([&] { return done + failed > 0; }, std::chrono::seconds(30)));
        EXPECT_EQ(0, done);
        EXPECT_EQ(1, failed);
        EXPECT_TRUE(log().contains(c.logged));
    }
    // The missing folder was not created, and the picture did not land in the writable folder
    // instead.
    EXPECT_FALSE(files->isFileExist(files->getWritablePath() + "missing/q1.png"));
    EXPECT_FALSE(files->isFileExist(files->getWritablePath() + "q1.png"));
}

// Batch size, retries and foreground tag are carried over, while folder and background return to
// their defaults in the copy.
TEST_F(DownloaderTest, CopiesTakeOverSizeAndCallbacksButNotFolderOrFlags) {
    Downloader original;
    original.batchSize = 7;
    original.folder = "quizes";
    original.background = true;
    original.retries = 3;
    Downloader copy(original);
    EXPECT_EQ(7, copy.batchSize);
    EXPECT_EQ(3, copy.retries);
    EXPECT_TRUE(copy.folder.empty());
    EXPECT_FALSE(copy.background);
    EXPECT_EQ(original.foregroundTag, copy.foregroundTag);
    Downloader assigned;
    assigned.folder = "other";
    // Assignment clears the target's own folder too: "other" is neither kept nor replaced by
    // "quizes".
    assigned = original;
    EXPECT_EQ(7, assigned.batchSize);
    EXPECT_TRUE(assigned.folder.empty());

    // A copy downloads on its own.
    const std::vector<std::string> urls = serve(2);
    Outcome outcome;
    start(copy, urls, outcome, 0);
    ASSERT_TRUE(finished(outcome));
    EXPECT_EQ(1, outcome.done);
}

}  // namespace
