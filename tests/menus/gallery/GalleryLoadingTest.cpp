#include "gallery/GalleryFixture.h"

#include "menus/GalleryScreenView.h"
#include "menus/gallery/GalleryHandle.h"
#include "support/ServerFixture.h"

#include "engine/scene/Scene.h"
#include "engine/textures/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using zv::Gallery;
namespace fs = std::filesystem;

// Galleries downloading from the fake server's picture host into a
// writable folder one level below the test's temporary folder, so that
// anything written beside it shows.
class GalleryLoadingTest : public testing_support::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        countRefs = false;  // the hourglass sheet stays cached
        gallery_test::useBigPhoneResources();
        folder = writablePath() + "/writable/";
        engine::FileUtils::getInstance()->setWritablePath(folder);
        std::ofstream(writablePath() + "/sentinel.png") << "outside";
    }
    void TearDown() override {
        if (gallery) gallery->removeFromParent();
        gallery = nullptr;
        settle();
        pump();
        ServerFixture::TearDown();
    }

    std::string picture(const std::string& name) const { return server.url("/pictures/iphone5/" + name); }
    std::vector<std::string> pictures(const std::vector<std::string>& names) const {
        std::vector<std::string> urls;
        for (const std::string& name : names) urls.push_back(picture(name));
        return urls;
    }
    Gallery* build(const std::vector<std::string>& urls) {
        Gallery* made = Gallery::create(3, 10, 3, urls, zv::GalleryScreenView::kFramePicture, 1, engine::Size(1080, 1600));
        if (made) scene()->addChild(made);
        return made;
    }
    bool loaded(Gallery* g, int count) {
        return waitFor([g, count] { return g->getLoadedCount() == count && !g->isPartInFlight(); },
                       std::chrono::seconds(20));
    }
    // File names the picture host was asked for, in order.
    std::vector<std::string> fetched() const {
        std::vector<std::string> out;
        for (const auto& request : server.requests())
            if (request.path.rfind("/pictures/", 0) == 0) out.push_back(fs::path(request.path).filename().string());
        return out;
    }
    std::set<std::string> entries(const std::string& path) const {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(path)) out.insert(entry.path().filename().string());
        return out;
    }
    bool onDisk(const std::string& name) const { return fs::is_regular_file(folder + name); }

    std::string folder;
    Gallery* gallery = nullptr;
};

TEST_F(GalleryLoadingTest, PartsOfThreeInListOrderAndFilesAlreadyPresentAreNotFetched) {
    gallery_test::writePng(folder + "g-1.png");
    gallery = build(pictures(gallery_test::names(8, "g-")));
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(loaded(gallery, 8));
    const std::vector<std::string> got = fetched();
    ASSERT_EQ(got.size(), 7u);
    // Parts follow one another; within a part the order is free.
    EXPECT_EQ(std::set<std::string>(got.begin(), got.begin() + 2), (std::set<std::string>{"g-0.png", "g-2.png"}));
    EXPECT_EQ(std::set<std::string>(got.begin() + 2, got.begin() + 5),
              (std::set<std::string>{"g-3.png", "g-4.png", "g-5.png"}));
    EXPECT_EQ(std::set<std::string>(got.begin() + 5, got.end()), (std::set<std::string>{"g-6.png", "g-7.png"}));
    EXPECT_EQ(gallery_test::pictureTags(*gallery), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(gallery_test::hourglassCount(*gallery), 0u);
    // The cache never keeps the gallery's pictures.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(folder + "g-0.png"), nullptr);
}

TEST_F(GalleryLoadingTest, EveryPictureStaysInsideItsCell) {
    struct Case {
        const char* name;
        int width, height;
    };
    const std::vector<Case> cases = {{"square.png", 40, 40}, {"tall.png", 40, 120}, {"wide.png", 120, 40},
                                     {"very-wide.png", 360, 40}};
    std::vector<std::string> names;
    for (const Case& c : cases) {
        const test_images::Bytes png = test_images::makePng(c.width, c.height, 6);
        std::ofstream(folder + c.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        names.push_back(c.name);
    }
    gallery = build(pictures(names));
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(loaded(gallery, static_cast<int>(cases.size())));
    const float w = gallery->getCellWidth();
    const float h = gallery->getCellHeight();
    for (size_t i = 0; i < cases.size(); ++i) {
        const engine::Node* shown = gallery->getContainer()->getChildByTag(static_cast<int>(i));
        ASSERT_NE(shown, nullptr) << cases[i].name;
        const engine::Size size = shown->getBoundingBox().size;
        EXPECT_LE(size.width, w + 0.01f) << cases[i].name;
        EXPECT_LE(size.height, 0.8f * h + 0.01f) << cases[i].name;
        // As tall as 0.8 of the cell unless that would make it wider than the cell.
        if (cases[i].width * 0.8f * h / cases[i].height <= w)
            EXPECT_NEAR(size.height, 0.8f * h, 0.01f) << cases[i].name;
        else
            EXPECT_NEAR(size.width, w, 0.01f) << cases[i].name;
        EXPECT_NEAR(shown->getPositionX(), gallery->colToX(static_cast<uint32_t>(i % 3)), 0.01f) << cases[i].name;
    }
    EXPECT_TRUE(fetched().empty());
}

TEST_F(GalleryLoadingTest, AReconnectWhileAPartIsInFlightFetchesItOnce) {
    ASSERT_TRUE(server.hold("/pictures/iphone5/h-0.png"));
    gallery = build(pictures(gallery_test::names(4, "h-")));
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(waitForRequests("/pictures/iphone5/h-0.png", 1));
    zv::GalleryHandle handle;
    handle.startLoadImagesByParts();
    handle.startLoadImagesByParts();
    EXPECT_EQ(handle.getStartLoadCount(), 2);
    EXPECT_EQ(server.release("/pictures/iphone5/h-0.png"), 1);
    ASSERT_TRUE(loaded(gallery, 4));
    const std::vector<std::string> got = fetched();
    EXPECT_EQ(std::count(got.begin(), got.end(), "h-0.png"), 1);
    EXPECT_EQ(got.size(), 4u);
}

TEST_F(GalleryLoadingTest, ACorruptPictureIsDeletedAndLoadingGoesOn) {
    gallery = build(pictures({"c-0.png", "c-1_corrupt.png", "c-2.jpg", "c-3.png", "c-4.jpg"}));
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(loaded(gallery, 5));
    EXPECT_FALSE(onDisk("c-1_corrupt.png"));
    EXPECT_TRUE(onDisk("c-4.jpg"));
    EXPECT_TRUE(gallery->isBroken(1));
    EXPECT_FALSE(gallery->isLoadingStopped());
    // Its cell keeps the empty frame.
    EXPECT_EQ(gallery_test::pictureTags(*gallery), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(gallery_test::hourglassCount(*gallery), 0u);
    EXPECT_TRUE(log().contains("c-1_corrupt.png cannot be shown; deleted"));

    // The next visit fetches it again instead of taking the broken file for loaded.
    gallery->removeFromParent();
    gallery = build(pictures({"c-0.png", "c-1_corrupt.png"}));
    ASSERT_TRUE(loaded(gallery, 2));
    const std::vector<std::string> got = fetched();
    EXPECT_EQ(std::count(got.begin(), got.end(), "c-1_corrupt.png"), 2);
}

TEST_F(GalleryLoadingTest, OddUrlsLeaveEverythingOutsideTheWritableFolderAlone) {
    const std::vector<std::string> urls = {
        picture(".."), picture("."), picture(""), server.url("/pictures/iphone5/..\\sentinel.png"), "sentinel.png",
        "", picture("q-0.png?sid=secret"), picture("q-1.png"),
    };
    gallery = build(urls);
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(loaded(gallery, static_cast<int>(urls.size())));
    // Only the two pictures with usable names were fetched; loading went to the end.
    const std::vector<std::string> got = fetched();
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), (std::set<std::string>{"q-0.png", "q-1.png"}));
    EXPECT_EQ(entries(writablePath()), (std::set<std::string>{"sentinel.png", "writable"}));
    std::ifstream sentinel(writablePath() + "/sentinel.png");
    std::string text;
    sentinel >> text;
    EXPECT_EQ(text, "outside");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(entries(folder), (std::set<std::string>{"q-0.png?sid=secret", "q-1.png"}));
    EXPECT_EQ(gallery_test::pictureTags(*gallery), (std::vector<int>{6, 7}));
    for (uint32_t i = 0; i < 6; ++i) EXPECT_TRUE(gallery->isBroken(i)) << i;
    EXPECT_FALSE(log().contains("secret"));
}

TEST_F(GalleryLoadingTest, ADestroyedGalleryIgnoresALateCompletion) {
    ASSERT_TRUE(server.hold("/pictures/iphone5/d-0.png"));
    Gallery* first = build(pictures(gallery_test::names(3, "d-")));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitForRequests("/pictures/iphone5/d-0.png", 1));
    first->removeFromParent();
    step();  // the scene's release and the autorelease pool free it
    EXPECT_EQ(Gallery::getCurrent(), nullptr);
    // The reconnect finds no gallery to resume.
    zv::GalleryHandle().startLoadImagesByParts();
    EXPECT_EQ(server.release("/pictures/iphone5/d-0.png"), 1);
    ASSERT_TRUE(settle());
    pump();
    step();

    // A new visit loads its own list from the start.
    gallery = build(pictures(gallery_test::names(2, "e-")));
    ASSERT_TRUE(loaded(gallery, 2));
    EXPECT_EQ(gallery_test::pictureTags(*gallery), (std::vector<int>{0, 1}));
}

}  // namespace
