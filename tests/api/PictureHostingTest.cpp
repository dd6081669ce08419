// Pictures from the fake game server's device folders: fallbacks to lower
// folders, damaged and slow pictures, and saving for the quiz stock.

#include "api/Downloader.h"
#include "api/ImageDefended.h"
#include "api/ImagesCache.h"

#include "core/config/Config.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "support/ServerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::newclass::Downloader;
using zv::newclass::ImagesCache;

// Runs downloads with a chosen device type and cleans up the engine-wide state they touch. The
// fake server's pictures differ in width from folder to folder, so the width of a cached texture
// tells which folder it came from.
class PictureHostingTest : public testing_support::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The device type lives in a global config, so it is put back in `TearDown` for the tests
        // that follow.
        savedDeviceType_ = zv::Config::getInstance()->getDeviceType();
    }
    void TearDown() override {
        zv::Config::getInstance()->setDeviceType(savedDeviceType_);
        // The caches outlive the test, and pictures left in them would be found by the next one.
        // Pending references go first, then the frames, then the textures the frames use.
        engine::AutoreleasePool::getInstance().clear();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        ServerFixture::TearDown();
    }

    std::string picture(const std::string& folder, const std::string& file) const {
        return server.url("/pictures/" + folder + "/" + file);
    }

    // 0 means that nothing is cached under the name, so a single comparison checks both presence
    // and size.
    static int widthOf(const std::string& name) {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey(name);
        return texture ? texture->getPixelsWide() : 0;
    }

    // Caches the URLs; returns "done" or "fail", and the progress seen.
    std::string cache(ImagesCache& images, const std::vector<std::string>& urls, std::vector<int>& progress) {
        std::string outcome;
        // The progress argument points to an int, which is copied out during the callback.
        images.cacheImagesAsync(
            urls, [&](void*) { outcome = "done"; }, [&](void*) { outcome = "fail"; },
            [&](void* percentage) { progress.push_back(*static_cast<int*>(percentage)); });
        // On a timeout the outcome stays empty, which matches neither word, so the caller's
        // ASSERT_EQ fails.
        waitFor([&] { return !outcome.empty(); }, std::chrono::seconds(60));
        return outcome;
    }

private:
    std::string savedDeviceType_;
};

TEST_F(PictureHostingTest, MissingAndDamagedPicturesComeFromLowerFolders) {
    zv::Config::getInstance()->setDeviceType("iphone6");
    struct Case {
        std::string file;
        int width;                 // of the picture that ends up cached
        std::string answeredFrom;  // folder of the copy that decoded
        bool undecodable;          // a copy came with status 200 and did not decode
    };
    // All are requested from the iphone6 folder, and the file name tells the fake server how to
    // behave. For example, q1_max-ipad.jpg is not found in iphone6 and comes from ipad, 480 wide.
    // q3_cut-iphone6.jpg does arrive from iphone6 but does not decode, so it also ends up as the
    // 480 wide ipad copy, with `undecodable` set.
    const std::vector<Case> cases = {
        {"plain.jpg", 600, "iphone6", false},
        {"plain.png", 600, "iphone6", false},
        {"sized_64x48.jpg", 64, "iphone6", false},
        {"q1_max-ipad.jpg", 480, "ipad", false},
        {"q2_max-iphone4s.png", 300, "iphone4s", false},
        {"q3_cut-iphone6.jpg", 480, "ipad", true},
        {"q4_corrupt-iphone6.jpg", 480, "ipad", true},
        {"q5_corrupt-iphone6.png", 480, "ipad", true},
        {"q6_slow-300.jpg", 600, "iphone6", false},
        // libjpeg warns about the stray bytes; the picture is good where it is.
        {"q7_stray-iphone6.jpg", 600, "iphone6", false},
    };
    std::vector<std::string> urls;
    for (const Case& c : cases) urls.push_back(picture("iphone6", c.file));
    ImagesCache images;
    std::vector<int> progress;
    ASSERT_EQ("done", cache(images, urls, progress));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(100, progress.back());
    // One progress call for each picture, ten here, however many folders it took to find it.
    EXPECT_EQ(cases.size(), progress.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].file);
        // The key is the URL that was asked for, even when a lower folder supplied the picture.
        EXPECT_TRUE(images.isCached(urls[i]));
        EXPECT_EQ(cases[i].width, widthOf(urls[i]));
        EXPECT_EQ(1u, server.count("/pictures/" + cases[i].answeredFrom + "/" + cases[i].file));
        // The log line appears only for a copy that arrived and did not decode; a copy that was
        // merely missing leaves none.
        EXPECT_EQ(cases[i].undecodable, log().contains("--- cannot init image with data from: " + urls[i]));
    }
}

TEST_F(PictureHostingTest, TheHighestDeviceWalksDownEveryFolder) {
    zv::Config::getInstance()->setDeviceType("iphone6plus");
    const std::string url = picture("iphone6plus", "deep_max-iphone5.jpg");
    ImagesCache images;
    std::vector<int> progress;
    ASSERT_EQ("done", cache(images, {url}, progress));
    // 360 is the width of the iphone5 copy, the fourth folder asked.
    EXPECT_EQ(360, widthOf(url));
    for (const char* folder : {"iphone6plus", "iphone6", "ipad", "iphone5"}) {
        EXPECT_EQ(1u, server.count(std::string("/pictures/") + folder + "/deep_max-iphone5.jpg")) << folder;
    }
    // The walk ends at the first copy that decodes, so the folder below is not asked.
    EXPECT_EQ(0u, server.count("/pictures/iphone4s/deep_max-iphone5.jpg"));
}

TEST_F(PictureHostingTest, APictureDamagedEverywhereFails) {
    zv::Config::getInstance()->setDeviceType("iphone5");
    ImagesCache images;
    int listened = 0;
    images.setCacheImagesFailedListener([&](void*) { ++listened; });
    std::vector<int> progress;
    const std::string url = picture("iphone5", "broken_cut.jpg");
    ASSERT_EQ("fail", cache(images, {url, picture("iphone5", "fine.jpg")}, progress));
    EXPECT_EQ(1, listened);
    // Of two pictures only fine.jpg counts, which gives 50; the broken one adds no step of its
    // own.
    EXPECT_EQ((std::vector<int>{50}), progress);
    EXPECT_FALSE(images.isCached(url));
    // iphone5, then iphone4s for every further pass.
    EXPECT_EQ(1u, server.count("/pictures/iphone5/broken_cut.jpg"));
    // iphone4s is the lowest folder, so the remaining passes stay there: 1 + 5 makes six requests
    // before the picture is given up.
    EXPECT_EQ(5u, server.count("/pictures/iphone4s/broken_cut.jpg"));
}

TEST_F(PictureHostingTest, TheQuizStockSavesPicturesIntoQuizes) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Joined without a slash, so this relies on the writable path ending in one. The downloader
    // below gets just the folder's name.
    const std::string folder = files->getWritablePath() + "quizes";
    ASSERT_TRUE(files->createDirectory(folder));
    Downloader downloader;
    downloader.folder = "quizes";
    downloader.background = true;
    const std::vector<std::string> names = {"s1.jpg", "s2.png", "s3_slow-200.jpg"};
    std::vector<std::string> urls;
    for (const std::string& name : names) urls.push_back(picture("iphone6", name));
    std::string outcome;
    downloader.batchDownloadAndSaveToDisk(urls, [&](void*) { outcome = "done"; }, [&](void*) { outcome = "fail"; });
    ASSERT_TRUE(waitFor([&] { return !outcome.empty(); }, std::chrono::seconds(60)));
    EXPECT_EQ("done", outcome);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A picture is saved under the last part of its URL: .../iphone6/s1.jpg becomes
        // quizes/s1.jpg.
        const std::vector<unsigned char> bytes = files->getDataFromFile(folder + "/" + name);
        ImageDefended image;
        // Decoding the saved bytes and checking the full 600 x 400 shows that the slow picture,
        // too, was written as a usable file.
        ASSERT_TRUE(image.initWithImageDataDefended(bytes.data(), static_cast<ssize_t>(bytes.size())));
        EXPECT_EQ(600, image.getWidth());
        EXPECT_EQ(400, image.getHeight());
    }

    // Saved pictures load back into a cache under their URLs.
    ImagesCache images;
    int done = 0;
    images.cacheImagesFromFiles(urls, "quizes", [&](void*) { ++done; }, nullptr, nullptr);
    // Checked without waiting, so loading from files has to finish before the call returns. The
    // callback comes once for the whole list, not once for each file.
    EXPECT_EQ(1, done);
    for (const std::string& url : urls) EXPECT_EQ(600, widthOf(url)) << url;
}

}  // namespace
