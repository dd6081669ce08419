/*
 * Takes ImagesCache from a list of URLs to pinned textures, by download from the loopback server
 * and from files saved earlier. A test registers the replies, starts a run that records its
 * callbacks in Calls, pumps the main thread until an ending event comes, then checks the events,
 * the server's request counts and the engine's frame and texture caches. A picture that fails is
 * asked for again one device folder lower, so the paths are built around the device type, which
 * set-up makes iphone6. Purging the engine's caches then shows what ImagesCache itself still
 * holds.
 */
#include "api/ImagesCache.h"

#include "PictureTestBase.h"
#include "core/config/Config.h"
#include "engine/app/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::TestReply;
using test_images::Bytes;
using zv::newclass::ImagesCache;

// What a caching run told its caller, in order.
struct Calls {
    std::vector<std::string> events;
    std::vector<int> progress;
    // Counts ending events and leaves progress out. A failed run with onFail adds two, "fail" and
    // "listener", while a successful run, or a failed one without onFail, adds one.
    int ended() const {
        int n = 0;
        for (const auto& e : events) n += (e == "done" || e == "fail" || e == "listener") ? 1 : 0;
        return n;
    }
};

class ImagesCacheTest : public testing_support::PictureTestBase {
protected:
    void SetUp() override {
        PictureTestBase::SetUp();
        // Config is shared by the whole process, so the device type is saved here and put back in
        // tear-down; otherwise later tests would build their folders from this one's value.
        savedDeviceType_ = zv::Config::getInstance()->getDeviceType();
        zv::Config::getInstance()->setDeviceType("iphone6");
    }
    void TearDown() override {
        zv::Config::getInstance()->setDeviceType(savedDeviceType_);
        PictureTestBase::TearDown();
    }

    // The callbacks hold a reference to `calls`, so it has to outlive the run. The failed listener
    // is set before the start because a run can end inside the call, as it does for an empty list.
    // Without `withFail` an empty Callback is passed, which stands for no onFail.
    void cacheAsync(ImagesCache& cache, const std::vector<std::string>& urls, Calls& calls, bool withFail = true) {
        cache.setCacheImagesFailedListener([&calls](void*) { calls.events.push_back("listener"); });
        cache.cacheImagesAsync(
            urls, [&calls](void*) { calls.events.push_back("done"); },
            withFail ? zv::Callback([&calls](void*) { calls.events.push_back("fail"); }) : zv::Callback(),
            [&calls](void* percentage) {
                // The percentage arrives as a pointer to int behind the void pointer, and the
                // value is copied at once.
                calls.events.push_back("progress");
                calls.progress.push_back(*static_cast<int*>(percentage));
            });
    }

    // Pumps the main thread while it waits. Pass 2 for a failed run with onFail, so that the
    // listener's event is in the record too.
    bool ended(const Calls& calls, int count = 1) {
        return waitFor([&] { return calls.ended() >= count; }, std::chrono::seconds(30));
    }

    // The pool is emptied first, because a pending autorelease would keep a picture alive through
    // the purge. What can still be found afterwards is held by someone other than the engine's
    // caches.
    void purge() {
        engine::AutoreleasePool::getInstance().clear();
        director().purgeCachedData();
    }

    // Frames and textures are both filed under the URL that was asked for, so one name serves both
    // lookups.
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    static engine::Texture2D* texture(const std::string& name) {
        return engine::TextureCache::getInstance()->getTextureForKey(name);
    }

    static Bytes jpeg(int width, int height) { return test_images::makeJpeg(width, height, false); }
    static Bytes png(int width, int height) { return test_images::makePng(width, height, 6); }

private:
    std::string savedDeviceType_;
};

TEST_F(ImagesCacheTest, LevelsReplaceTheDeviceFolderByEachLowerOne) {
    struct Case {
        std::string deviceType;
        std::vector<std::string> folders;  // level by level
    };
    // The folders run from high to low: ipadair, iphone6plus, iphone6, ipad, iphone5, iphone4s. A
    // list starts with the device's own folder and goes down from there, so iphone6 has four
    // levels and iphone4s only one.
    const std::vector<Case> cases = {
        {"iphone6plus", {"/iphone6plus/", "/iphone6/", "/ipad/", "/iphone5/", "/iphone4s/"}},
        {"iphone6", {"/iphone6/", "/ipad/", "/iphone5/", "/iphone4s/"}},
        {"iphone5", {"/iphone5/", "/iphone4s/"}},
        {"iphone4s", {"/iphone4s/"}},
        {"ipadair", {"/ipadair/", "/iphone6plus/", "/iphone6/", "/ipad/", "/iphone5/", "/iphone4s/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceType);
        zv::Config::getInstance()->setDeviceType(c.deviceType);
        // The device's picture, one without any device folder, one of
        // another device.
        const std::vector<std::string> urls = {"https://cdn/quiz" + c.folders[0] + "q.jpg", "https://cdn/plain/a.png",
                                               "https://cdn/ipad/b.jpg"};
        // The entry left in here has to be gone afterwards: the result replaces what the vector
        // held and is not appended to it.
        std::vector<std::vector<std::string>> levels = {{"stale"}};
        zv::newclass::getLowerResPaths(urls, levels);
        ASSERT_EQ(c.folders.size(), levels.size());
        EXPECT_EQ(urls, levels[0]);
        for (size_t k = 0; k < levels.size(); ++k) {
            ASSERT_EQ(urls.size(), levels[k].size());
            EXPECT_EQ("https://cdn/quiz" + c.folders[k] + "q.jpg", levels[k][0]);
            EXPECT_EQ(urls[1], levels[k][1]);
            // This URL does contain a known folder, but not the device's own, so it stays the same
            // at each level.
            EXPECT_EQ(urls[2], levels[k][2]);
        }
    }

    zv::Config::getInstance()->setDeviceType("iphone6");
    std::vector<std::vector<std::string>> levels;
    zv::newclass::getLowerResPaths({"https://cdn/iphone6/x/iphone6/b.jpg"}, levels);
    // Four levels again, as for iphone6 in the table: the number depends on the device type and
    // not on the URLs.
    ASSERT_EQ(4u, levels.size());
    // Only the first occurrence moves.
    EXPECT_EQ("https://cdn/ipad/x/iphone6/b.jpg", levels[1][0]);
    EXPECT_EQ("https://cdn/iphone5/x/iphone6/b.jpg", levels[2][0]);
    EXPECT_EQ("https://cdn/iphone4s/x/iphone6/b.jpg", levels[3][0]);

    // An unknown device type has every folder below it; none set, no levels.
    zv::Config::getInstance()->setDeviceType("nexus");
    zv::newclass::getLowerResPaths({"https://cdn/nexus/b.jpg"}, levels);
    // The device's own folder plus the six known ones makes 7, so index 6 is the lowest, iphone4s.
    ASSERT_EQ(7u, levels.size());
    EXPECT_EQ("https://cdn/ipadair/b.jpg", levels[1][0]);
    EXPECT_EQ("https://cdn/iphone4s/b.jpg", levels[6][0]);
    zv::Config::getInstance()->setDeviceType("");
    zv::newclass::getLowerResPaths({"https://cdn/b.jpg"}, levels);
    EXPECT_EQ(1u, levels.size());
}

TEST_F(ImagesCacheTest, APictureMissingAtTheDeviceFolderComesFromTheNextLower) {
    server.reply("/quiz/iphone6/q1.jpg", TestReply(404, "not here"));
    server.reply("/quiz/ipad/q1.jpg", picture(jpeg(64, 48)));
    const std::string url = server.url("/quiz/iphone6/q1.jpg");
    ImagesCache cache;
    Calls calls;
    cacheAsync(cache, {url}, calls);
    ASSERT_TRUE(ended(calls));
    // The miss in the first pass reports nothing to the caller; only the picture that came counts
    // as progress.
    EXPECT_EQ((std::vector<std::string>{"progress", "done"}), calls.events);
    EXPECT_EQ(1u, server.count("/quiz/ipad/q1.jpg"));
    // Under the URL asked for, pinned through the purge.
    purge();
    EXPECT_TRUE(cache.isCached(url));
    ASSERT_NE(nullptr, frame(url));
    ASSERT_NE(nullptr, texture(url));
    EXPECT_EQ(64, texture(url)->getPixelsWide());
    // The lower URL is used for the download alone and does not become a name in the cache.
    EXPECT_EQ(nullptr, texture(server.url("/quiz/ipad/q1.jpg")));
}

TEST_F(ImagesCacheTest, DamagedPicturesAreAskedForOneLevelLower) {
    const Bytes good = jpeg(160, 120);
    // Keeps two thirds of the bytes: the start still looks like a JPEG, but the picture is
    // incomplete.
    const size_t cut = good.size() * 2 / 3;
    struct Case {
        std::string name;
        TestReply reply;
    };
    const std::vector<Case> cases = {
        {"jpeg cut short", picture(Bytes(good.begin(), good.begin() + static_cast<long>(cut)))},
        {"not a picture", TestReply(200, "<html>oops</html>")},
        {"empty body", TestReply(200, "")},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        log().clear();
        // Each case has a path of its own, so a texture from an earlier case cannot pass for this
        // one's.
        const std::string name = "/d/iphone6/p" + std::to_string(i) + ".jpg";
        server.reply(name, cases[i].reply);
        server.reply("/d/ipad/p" + std::to_string(i) + ".jpg", picture(good));
        ImagesCache cache;
        Calls calls;
        cacheAsync(cache, {server.url(name)}, calls);
        ASSERT_TRUE(ended(calls));
        EXPECT_EQ((std::vector<std::string>{"progress", "done"}), calls.events);
        // All three replies have status 200, so it is the decoding that fails and starts the next
        // pass. The log names the URL that was asked for.
        EXPECT_TRUE(log().contains("--- cannot init image with data from: " + server.url(name)));
        ASSERT_NE(nullptr, texture(server.url(name)));
        EXPECT_EQ(160, texture(server.url(name))->getPixelsWide());
        cache.clearCachedAll();
    }
}

TEST_F(ImagesCacheTest, APictureThatNeverComesFailsOnceAfterTheLastPass) {
    server.reply("/static/logo.png", TestReply(404));
    server.reply("/static/iphone6/a.png", picture(png(8, 8), "image/png"));
    ImagesCache cache;
    Calls calls;
    cacheAsync(cache, {server.url("/static/iphone6/a.png"), server.url("/static/logo.png")}, calls);
    // Waits for both ending events, then settles, so that a further one would still show up in the
    // record.
    ASSERT_TRUE(ended(calls, 2));
    settle();
    // onFail, then the failed listener; a URL without the device's folder is
    // asked for unchanged in every pass: 1 + the 5 retries of Config.
    EXPECT_EQ((std::vector<std::string>{"progress", "fail", "listener"}), calls.events);
    EXPECT_EQ(6u, server.count("/static/logo.png"));
    // A picture that came in the first pass is not asked for again in the later ones.
    EXPECT_EQ(1u, server.count("/static/iphone6/a.png"));
    EXPECT_TRUE(cache.isCached(server.url("/static/iphone6/a.png")));

    // Without onFail the listener is still told.
    Calls quiet;
    cacheAsync(cache, {server.url("/static/logo.png")}, quiet, false);
    ASSERT_TRUE(ended(quiet));
    EXPECT_EQ((std::vector<std::string>{"listener"}), quiet.events);
}

TEST_F(ImagesCacheTest, TheLowestDeviceRetriesTheSameUrl) {
    zv::Config::getInstance()->setDeviceType("iphone4s");
    // No folder lies below iphone4s, so the retry goes to the same URL, where the second reply in
    // the sequence is the picture. That makes two requests.
    server.replySequence("/q/iphone4s/a.png", {TestReply(503), picture(png(12, 6), "image/png")});
    ImagesCache cache;
    Calls calls;
    cacheAsync(cache, {server.url("/q/iphone4s/a.png")}, calls);
    ASSERT_TRUE(ended(calls));
    EXPECT_EQ((std::vector<std::string>{"progress", "done"}), calls.events);
    EXPECT_EQ(2u, server.count("/q/iphone4s/a.png"));
    EXPECT_TRUE(cache.isCached(server.url("/q/iphone4s/a.png")));
}

TEST_F(ImagesCacheTest, ProgressCountsEveryDecodedPictureAgainstAllAskedFor) {
    std::vector<std::string> urls;
    for (int i = 0; i < 4; ++i) {
        const std::string path = "/g/iphone6/" + std::to_string(i) + (i % 2 ? ".png" : ".jpg");
        // Even numbers are JPEGs and odd ones PNGs, with widths from 20 to 23, so that the width
        // tells which picture ended up under which URL.
        server.reply(path, i % 2 ? picture(png(20 + i, 10), "image/png") : picture(jpeg(20 + i, 10)));
        urls.push_back(server.url(path));
    }
    {
        ImagesCache cache;
        Calls calls;
        cacheAsync(cache, urls, calls);
        ASSERT_TRUE(ended(calls));
        // Each decoded picture adds one in four. With the final "done" that makes the five events
        // checked below.
        EXPECT_EQ((std::vector<int>{25, 50, 75, 100}), calls.progress);
        EXPECT_EQ("done", calls.events.back());
        EXPECT_EQ(5u, calls.events.size());
        EXPECT_EQ(4u, cache.cachedCount());
        for (int i = 0; i < 4; ++i) EXPECT_EQ(20 + i, texture(urls[static_cast<size_t>(i)])->getPixelsWide());
    }
    {
        SCOPED_TRACE("a picture that arrives in the second pass");
        server.reply("/g/iphone6/late.jpg", TestReply(404));
        server.reply("/g/ipad/late.jpg", picture(jpeg(10, 10)));
        ImagesCache cache;
        Calls calls;
        cacheAsync(cache, {urls[0], server.url("/g/iphone6/late.jpg"), urls[1]}, calls);
        ASSERT_TRUE(ended(calls));
        // Integer division: 1 of 3 gives 33 and 2 of 3 gives 66. The late picture completes the
        // same count with 100; the second pass does not start a new one, although it asks for a
        // single picture.
        EXPECT_EQ((std::vector<int>{33, 66, 100}), calls.progress);
        EXPECT_EQ("done", calls.events.back());
    }
}

TEST_F(ImagesCacheTest, PicturesStayPinnedUntilReleased) {
    server.reply("/r/iphone6/a.jpg", picture(jpeg(10, 10)));
    server.reply("/r/iphone6/b.jpg", picture(jpeg(12, 12)));
    const std::string a = server.url("/r/iphone6/a.jpg");
    const std::string b = server.url("/r/iphone6/b.jpg");
    ImagesCache cache;
    Calls calls;
    cacheAsync(cache, {a, b}, calls);
    ASSERT_TRUE(ended(calls));

    // Removing a name that was not cached changes nothing.
    cache.removeFromCache("https://never/cached.jpg");
    EXPECT_EQ(2u, cache.cachedCount());
    purge();
    EXPECT_NE(nullptr, frame(a));

    // This drops only the pin. The frame and texture go with the purge that follows, when nothing
    // else holds them.
    cache.removeFromCache(a);
    EXPECT_FALSE(cache.isCached(a));
    purge();
    EXPECT_EQ(nullptr, frame(a));
    EXPECT_EQ(nullptr, texture(a));
    EXPECT_NE(nullptr, frame(b));

    // A copy holds its own pins.
    ImagesCache copy(cache);
    // The original lets go of b, so what keeps it through the next purge is the copy alone.
    cache.clearCachedAll();
    EXPECT_EQ(0u, cache.cachedCount());
    purge();
    EXPECT_NE(nullptr, frame(b));
    copy.clearCachedAll();
    purge();
    EXPECT_EQ(nullptr, frame(b));
    // No texture at all is left, which also rules out one kept under some other name.
    EXPECT_EQ(0u, engine::TextureCache::getInstance()->getTextureCount());
}

TEST_F(ImagesCacheTest, ANameAlreadyCachedKeepsItsFirstPicture) {
    server.replySequence("/k/iphone6/a.jpg", {picture(jpeg(10, 10)), picture(jpeg(30, 30))});
    const std::string url = server.url("/k/iphone6/a.jpg");
    ImagesCache cache;
    for (int round = 0; round < 2; ++round) {
        Calls calls;
        cacheAsync(cache, {url}, calls);
        ASSERT_TRUE(ended(calls));
    }
    // The second run does download again, but its 30-pixel picture is dropped in favour of the
    // first, so the width stays 10 and the count stays 1.
    EXPECT_EQ(2u, server.count("/k/iphone6/a.jpg"));
    EXPECT_EQ(1u, cache.cachedCount());
    EXPECT_EQ(10, texture(url)->getPixelsWide());
}

TEST_F(ImagesCacheTest, CancelledDownloadsCallNothing) {
    server.hang("/c/iphone6/a.jpg");
    server.reply("/c/iphone6/b.jpg", picture(jpeg(8, 8)));
    server.reply("/c/iphone6/x.jpg", TestReply(420));
    {
        SCOPED_TRACE("cancelCaching");
        ImagesCache cache;
        Calls calls;
        cacheAsync(cache, {server.url("/c/iphone6/a.jpg"), server.url("/c/iphone6/b.jpg")}, calls);
        // Waits until the server has the request, so that the cancellation meets a transfer under
        // way and not one still in the queue.
        ASSERT_TRUE(server.waitForRequests("/c/iphone6/a.jpg", 1, kArrival));
        cache.cancelCaching();
        // Lets the held reply go after the cancellation; settling then gives a late callback the
        // chance to show itself.
        server.releaseHangs();
        settle();
        EXPECT_EQ(0, calls.ended());
    }
    {
        SCOPED_TRACE("a 420 reply");
        ImagesCache cache;
        Calls calls;
        cacheAsync(cache, {server.url("/c/iphone6/x.jpg"), server.url("/c/iphone6/b.jpg")}, calls);
        ASSERT_TRUE(server.waitForRequests("/c/iphone6/x.jpg", 1, kArrival));
        settle();
        EXPECT_EQ(0, calls.ended());
        // A 420 counts as a cancellation and not as a failure: one request, where a 404 would be
        // retried in further passes, and neither onDone, onFail nor the listener is called.
        EXPECT_EQ(1u, server.count("/c/iphone6/x.jpg"));
    }
}

TEST_F(ImagesCacheTest, BackgroundLoadsNeverCountAsBusy) {
    server.reply("/b/iphone6/a.jpg", picture(jpeg(8, 8)));
    ImagesCache cache;
    // Has to be set before the run starts, as it decides how the requests are sent.
    cache.setBackgroundLoad(true);
    Calls calls;
    cacheAsync(cache, {server.url("/b/iphone6/a.jpg")}, calls);
    ASSERT_TRUE(ended(calls));
    settle();
    EXPECT_EQ(0, busyStarts.load());
    // A copy keeps loading in the background.
    ImagesCache copy(cache);
    cache.clearCachedAll();
    Calls again;
    cacheAsync(copy, {server.url("/b/iphone6/a.jpg")}, again);
    ASSERT_TRUE(ended(again));
    settle();
    // The counter is not reset between the runs, so zero here covers the original and the copy
    // together.
    EXPECT_EQ(0, busyStarts.load());
}

TEST_F(ImagesCacheTest, AnEmptyListIsDoneAtOnce) {
    ImagesCache cache;
    Calls calls;
    cacheAsync(cache, {}, calls);
    // Checked without pumping the main thread: onDone is called inside the call itself, with no
    // progress before it.
    EXPECT_EQ((std::vector<std::string>{"done"}), calls.events);
}

TEST_F(ImagesCacheTest, PicturesSavedEarlierLoadFromFiles) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    ASSERT_TRUE(files->createDirectory(writable + "quizes"));
    const Bytes q1 = png(14, 7);
    const Bytes q2 = jpeg(20, 10);
    ASSERT_TRUE(files->writeDataToFile(q1.data(), q1.size(), writable + "quizes/q1.png"));
    ASSERT_TRUE(files->writeDataToFile(q2.data(), q2.size(), writable + "quizes/q2.jpg"));
    // Only the last part of the URL is used to find the file: q1.png is looked up in the "quizes"
    // folder, while the whole URL stays the name in the cache.
    const std::string u1 = "https://cdn/quiz/iphone6/q1.png";
    const std::string u2 = "https://cdn/quiz/iphone6/q2.jpg";
    const std::string missing = "https://cdn/quiz/iphone6/gone.jpg";
    struct Case {
        std::string name;
        std::vector<std::string> names;
        bool withFail;
        std::vector<std::string> events;
    };
    // No row expects "progress", although a callback for it is passed. With onFail given, a
    // missing file ends the run with "fail" alone; without it the run ends with "done".
    const std::vector<Case> cases = {
        {"all there", {u1, u2}, true, {"done"}},
        {"one missing, onFail given", {u1, missing, u2}, true, {"fail"}},
        // The quiz flows pass no onFail and wait for onDone.
        {"one missing, no onFail", {missing, u2}, false, {"done"}},
        {"empty list", {}, true, {"done"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().clear();
        ImagesCache cache;
        Calls calls;
        cache.cacheImagesFromFiles(
            c.names, "quizes", [&](void*) { calls.events.push_back("done"); },
            c.withFail ? zv::Callback([&](void*) { calls.events.push_back("fail"); }) : zv::Callback(),
            [&](void*) { calls.events.push_back("progress"); });
        // Loading from files is finished when the call returns, so the events can be compared at
        // once.
        EXPECT_EQ(c.events, calls.events);
        for (const std::string& name : c.names) {
            // A missing file does not stop the rest: u2 comes after it in the list and is cached
            // all the same.
            const bool there = name != missing;
            EXPECT_EQ(there, cache.isCached(name));
            EXPECT_EQ(there, frame(name) != nullptr);
        }
        // This condition picks out the two rows that list the missing file.
        if (c.events == std::vector<std::string>{"fail"} || !c.withFail) {
            EXPECT_TRUE(log().contains("--- cannot init image from file: " + writable + "quizes/gone.jpg"));
        }
        cache.clearCachedAll();
        // Clears the engine's caches between rows, so that a frame from the previous row cannot be
        // found in this one.
        purge();
    }

    // With no folder the file name is looked up through the search paths.
    files->addSearchPath(writable + "quizes");
    ImagesCache cache;
    int done = 0;
    // Null is accepted for both onFail and the progress callback.
    cache.cacheImagesFromFiles({u2}, "", [&](void*) { ++done; }, nullptr, nullptr);
    EXPECT_EQ(1, done);
    ASSERT_NE(nullptr, texture(u2));
    EXPECT_EQ(20, texture(u2)->getPixelsWide());
}

}  // namespace
