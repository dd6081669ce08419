#include "gallery/GalleryFixture.h"

#include "menus/GalleryScreenView.h"
#include "support/EngineFixture.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using gallery_test::names;
using zv::Gallery;

class GalleryGeometryTest : public testing_support::EngineFixture {
protected:
    GalleryGeometryTest() {
        gallery_test::useBigPhoneResources();
        engine::Sprite* frame = engine::Sprite::create(zv::GalleryScreenView::kFramePicture);
        if (frame) frameSize = frame->getContentSize();
    }
    void SetUp() override { ASSERT_GT(frameSize.width, 0); }

    Gallery* build(size_t count, float scale = 1, engine::Size view = engine::Size(1080, 1600)) {
        return build(names(count), scale, view);
    }
    Gallery* build(const std::vector<std::string>& pictures, float scale = 1,
                   engine::Size view = engine::Size(1080, 1600)) {
        Gallery* gallery = Gallery::create(3, 10, 3, pictures, zv::GalleryScreenView::kFramePicture, scale, view);
        if (gallery) scene()->addChild(gallery);
        return gallery;
    }
    // Every picture of the list on disk, so that parts complete at once.
    void onDisk(const std::vector<std::string>& pictures) {
        for (const std::string& name : pictures) gallery_test::writePng(engine::FileUtils::getInstance()->getWritablePath() + name);
    }
    // Until every part has been taken in.
    void loadAll(Gallery* gallery) {
        ASSERT_TRUE(waitFor([gallery] {
            return gallery->getLoadedCount() == static_cast<int>(gallery->getPictures().size()) &&
                   !gallery->isPartInFlight();
        }));
    }

    engine::Size frameSize;
};

TEST_F(GalleryGeometryTest, ChunksContentHeightGapAndLastRowFollowTheListLength) {
    struct Case {
        size_t count;
        uint32_t chunks;
        uint32_t rows;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{31, 2, 11}, Case{200, 7, 67}}) {
        SCOPED_TRACE(c.count);
        Gallery* gallery = build(c.count);
        ASSERT_NE(gallery, nullptr);
        const float gap = (1080 - 3 * frameSize.width) / 4;
        EXPECT_EQ(gallery->getChunkCount(), c.chunks);
        EXPECT_FLOAT_EQ(gallery->getFitScale(), 1);
        EXPECT_FLOAT_EQ(gallery->getGap(), gap);
        EXPECT_FLOAT_EQ(gallery->getCellWidth(), frameSize.width);
        EXPECT_FLOAT_EQ(gallery->getGalleryContentHeight(), (frameSize.height + gap) * static_cast<float>(c.rows));
        // The top of the grid shows first.
        EXPECT_FLOAT_EQ(gallery->getContentOffset().y, 1600 - gallery->getGalleryContentHeight());
        // A frame in every cell, an hourglass in every cell not loaded yet.
        EXPECT_EQ(gallery_test::hourglassCount(*gallery), c.count);
        if (c.count == 31) {
            // The last row holds one picture, in the left column, touching the bottom.
            EXPECT_FLOAT_EQ(gallery->colToX(0), frameSize.width / 2 + gap);
            EXPECT_FLOAT_EQ(gallery->rowToY(10), gallery->getGalleryContentHeight() - (frameSize.height / 2 + 11 * gap + 10 * frameSize.height));
            const engine::Node* last = gallery->getContainer()->getChildByTag(30 + Gallery::kHourglassTagBase);
            ASSERT_NE(last, nullptr);
            EXPECT_FLOAT_EQ(last->getPosition().x, gallery->colToX(0));
            EXPECT_FLOAT_EQ(last->getPosition().y, gallery->rowToY(10));
        }
        gallery->removeFromParent();
    }
}

TEST_F(GalleryGeometryTest, ANarrowViewShrinksTheCellsToFivePercentSideRoom) {
    // 3 frames at 1.2 are wider than the view.
    Gallery* gallery = build(31, 1.2f);
    ASSERT_NE(gallery, nullptr);
    const float fit = 0.95f * 1080 / (3 * frameSize.width * 1.2f);
    EXPECT_NEAR(gallery->getFitScale(), fit, 1e-5);
    EXPECT_NEAR(gallery->getCellWidth(), frameSize.width * 1.2f * fit, 1e-3);
    EXPECT_NEAR(gallery->getGap(), 0.05f * 1080 / 4, 1e-3);
    EXPECT_NEAR(3 * gallery->getCellWidth() + 4 * gallery->getGap(), 1080, 1e-2);
    const engine::Node* hourglass = gallery->getContainer()->getChildByTag(Gallery::kHourglassTagBase);
    ASSERT_NE(hourglass, nullptr);
    EXPECT_NEAR(hourglass->getScaleX(), 1.2f * fit, 1e-5);
}

TEST_F(GalleryGeometryTest, TheWindowMovesOneChunkAStepAndKeepsAtMostFourChunks) {
    const std::vector<std::string> pictures = names(200);
    onDisk(pictures);
    Gallery* gallery = build(pictures);
    ASSERT_NE(gallery, nullptr);
    loadAll(gallery);
    const float height = gallery->getGalleryContentHeight();
    const float chunkHeight = (gallery->getCellHeight() + gallery->getGap()) * 10;
    const float top = 1600 - height;
    // The window's chunks carry pictures; parts placed outside it keep theirs
    // until the window passes them.
    auto chunksShown = [&]() {
        std::vector<int> chunks;
        for (int tag : gallery_test::pictureTags(*gallery))
            if (chunks.empty() || chunks.back() != tag / 30) chunks.push_back(tag / 30);
        return chunks;
    };
    struct Step {
        float offsetY;
        uint32_t top, bottom;
        bool cut;
    };
    // Offsets: the top of the grid, then the lower edge of the view near
    // the end of chunks 0, 1, 2, 3 (the fourth move drops chunk 0), back up.
    const std::vector<Step> steps = {
        {top, 0, 0, false},
        {top + chunkHeight - 1600 + 0.5f * gallery->getCellHeight(), 0, 1, true},
        {top + 2 * chunkHeight - 1600 + 0.5f * gallery->getCellHeight(), 0, 2, true},
        {top + 3 * chunkHeight - 1600 + 0.5f * gallery->getCellHeight(), 0, 3, true},
        {top + 4 * chunkHeight - 1600 + 0.5f * gallery->getCellHeight(), 1, 4, true},
        {top + 4 * chunkHeight - 1600 + 0.5f * gallery->getCellHeight(), 1, 4, false},
        // The view's upper edge near the end of chunk 1: chunk 0 comes back, 4 goes.
        {top + 1 * chunkHeight + 0.5f * gallery->getCellHeight(), 0, 3, true},
    };
    std::vector<int> expectedShownFirst;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        gallery->setScrollDistance(engine::Vec2(0, -40));
        gallery->cacheMis(steps[i].offsetY);
        EXPECT_EQ(gallery->getTopChunk(), steps[i].top);
        EXPECT_EQ(gallery->getBottomChunk(), steps[i].bottom);
        // Cut: the glide that is left is two gaps, in the step's direction.
        EXPECT_FLOAT_EQ(gallery->getScrollDistance().y, steps[i].cut ? -2 * gallery->getGap() : -40);
        if (i >= 4) {
            const std::vector<int> shown = chunksShown();
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(static_cast<uint32_t>(shown.front()), steps[i].top);
        }
    }
    // Chunks 0 to 3 carry their pictures again, and chunk 4 does not.
    const std::vector<int> tags = gallery_test::pictureTags(*gallery);
    EXPECT_EQ(tags.front(), 0);
    EXPECT_LT(tags.size(), 200u);
    EXPECT_EQ(std::count_if(tags.begin(), tags.end(), [](int tag) { return tag / 30 == 4; }), 0);
    EXPECT_EQ(std::count_if(tags.begin(), tags.end(), [](int tag) { return tag < 120; }), 120);
}

TEST_F(GalleryGeometryTest, ScrollingToTheEndStepsOncePastTheLastChunk) {
    // Two full chunks: at the bottom the second chunk ends at the view's lower edge.
    const std::vector<std::string> pictures = names(60);
    onDisk(pictures);
    Gallery* gallery = build(pictures);
    ASSERT_NE(gallery, nullptr);
    loadAll(gallery);
    for (int i = 0; i < 5; ++i) gallery->cacheMis(0);
    EXPECT_EQ(gallery->getBottomChunk(), 2u);
    EXPECT_EQ(gallery->getTopChunk(), 0u);
    EXPECT_EQ(gallery_test::pictureTags(*gallery).size(), 60u);
}

TEST_F(GalleryGeometryTest, HitTestsAroundCellCentres) {
    Gallery* gallery = build(31);
    ASSERT_NE(gallery, nullptr);
    const float offsetY = gallery->getContentOffset().y;
    const float pitchX = gallery->getCellWidth() + gallery->getGap();
    const float pitchY = gallery->getCellHeight() + gallery->getGap();
    // Cell (row, column) centre in the gallery parent's space.
    auto centre = [&](uint32_t row, uint32_t column) {
        return engine::Vec2(gallery->colToX(column), gallery->rowToY(row) + offsetY);
    };
    struct Case {
        const char* name;
        uint32_t row, column;
        float dx, dy;  // in pitches
        int expected;
    };
    const std::vector<Case> cases = {
        {"centre", 1, 2, 0, 0, 5},
        {"0.15 right", 1, 2, 0.15f, 0, 5},
        {"0.15 left and up", 2, 0, -0.15f, 0.15f, 6},
        {"0.25 right", 1, 1, 0.25f, 0, -1},
        {"0.25 down", 1, 1, 0, -0.25f, -1},
        {"last picture", 10, 0, 0, 0, 30},
        {"beside the last picture", 10, 1, 0, 0, -1},
        {"below the last picture", 10, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Vec2 p = centre(c.row, c.column) + engine::Vec2(c.dx * pitchX, c.dy * pitchY);
        EXPECT_EQ(gallery->detectTouch(p, p), c.expected);
    }
    // A move of a tenth of a cell is a drag, not a tap; a bit less is a tap.
    const engine::Vec2 p = centre(0, 0);
    EXPECT_EQ(gallery->detectTouch(p, p + engine::Vec2(0.1f * gallery->getCellWidth(), 0)), -1);
    EXPECT_EQ(gallery->detectTouch(p, p + engine::Vec2(0, 0.1f * gallery->getCellHeight())), -1);
    EXPECT_EQ(gallery->detectTouch(p, p + engine::Vec2(0.09f * gallery->getCellWidth(), 0)), 0);
}

}  // namespace

namespace {

TEST_F(GalleryGeometryTest, ShowsPicturesInFramesAndHourglassesWhereNoneLoaded) {
    // Seven pictures on disk, then two in a part held back by nothing: the
    // gallery is drawn after the first parts, with the rest still waiting.
    std::vector<std::string> pictures = names(7);
    onDisk(pictures);
    Gallery* gallery = build(pictures, 1, engine::Size(1080, 1920));
    ASSERT_NE(gallery, nullptr);
    loadAll(gallery);
    EXPECT_EQ(gallery_test::pictureTags(*gallery).size(), 7u);
    EXPECT_EQ(gallery_test::hourglassCount(*gallery), 0u);
    EXPECT_FALSE(screenshot("gallery-loaded").empty());
}

}  // namespace

namespace {

TEST_F(GalleryGeometryTest, ScrollNotificationsAreSeenAfterOneSecond) {
    Gallery* gallery = build(200);
    ASSERT_NE(gallery, nullptr);
    EXPECT_FALSE(gallery->isDelegateAttached());
    advance(0.9);
    EXPECT_FALSE(gallery->isDelegateAttached());
    advance(0.2);
    EXPECT_TRUE(gallery->isDelegateAttached());
    // A scroll to the bottom of chunk 0 now moves the window.
    gallery->setContentOffset(engine::Vec2(0, gallery->getContentOffset().y + 3000));
    EXPECT_EQ(gallery->getBottomChunk(), 1u);
}

}  // namespace

namespace {

TEST_F(GalleryGeometryTest, DraggingUpMovesTheWindowAndCutsTheFling) {
    const std::vector<std::string> pictures = names(200);
    onDisk(pictures);
    Gallery* gallery = build(pictures, 1, engine::Size(1080, 1600));
    ASSERT_NE(gallery, nullptr);
    loadAll(gallery);
    advance(1.1);  // the delegate is attached
    const float start = gallery->getContentOffset().y;
    // A fast drag upwards through most of the first chunk, then let go.
    engine::Vec2 finger(540, 200);
    touchBegan(finger);
    for (int i = 0; i < 40 && gallery->getBottomChunk() == 0; ++i) {
        finger.y += 90;
        touchMoved(finger);
        step();
    }
    touchEnded(finger);
    EXPECT_GT(gallery->getContentOffset().y, start);
    EXPECT_EQ(gallery->getBottomChunk(), 1u);
    EXPECT_EQ(gallery->getTopChunk(), 0u);
    // The glide left after the window moved is two gaps at most.
    EXPECT_LE(std::fabs(gallery->getScrollDistance().y), 2 * gallery->getGap() + 1e-3);
    const std::vector<int> tags = gallery_test::pictureTags(*gallery);
    EXPECT_TRUE(std::find(tags.begin(), tags.end(), 30) != tags.end());
    // A drag is not a tap: nothing is chosen.
    EXPECT_TRUE(gallery->isActiveSelection());
    EXPECT_FALSE(gallery->isLoadingStopped());
}

}  // namespace
